// Page opening hands http and https addresses to the backend and refuses the rest with a log
// line; the headless backend records what it was asked to open.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "runtime/Application.h"
#include "runtime/web/PageOpener.h"

namespace {

TEST(PageOpener, OpensWebPagesAndRefusesEverythingElse) {
    auto backend = std::make_unique<backend::HeadlessBackend>();
    auto* headless = backend.get();
    runtime::Application app(std::move(backend), {});
    runtime::DebugLog::Capture log;
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://store.example.com/app/id123", true},
        {"http://portal.example.com/games?from=vardemont", true},
        {"javascript:alert(document.cookie)", false},
        {"file:///home/player/.ssh/id_rsa", false},
        {"https://example.com/; rm -rf ~", false},
        {"https://example.com/\nX-Injected: 1", false},
        {"--help", false},
        {"vardemont.desktop", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        log.clear();
        EXPECT_EQ(app.openUrl(c.url), c.opens);
        EXPECT_EQ(log.lines().size(), c.opens ? 0u : 1u);
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(headless->openedUrls(), expected);
}

TEST(PageOpener, SystemRefusalIsLoggedAndReported) {
    std::vector<std::string> logs, asked;
    runtime::PageOpener pages(
        [&](const std::string& url) {
            asked.push_back(url);
            return false;  // as a browser blocking a pop-up
        },
        [&](const std::string& l) { logs.push_back(l); });
    EXPECT_FALSE(pages.open("https://example.com/"));
    EXPECT_EQ(asked, std::vector<std::string>{"https://example.com/"});
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
