// Page opening passes http and https addresses on and refuses the rest with a log line.
#include <gtest/gtest.h>

#include "backend/headless/RecordingPageOpener.h"

namespace {

TEST(PageOpener, OpensWebPagesAndRefusesEverythingElse) {
    std::vector<std::string> logs;
    backend::RecordingPageOpener pages([&](const std::string& l) { logs.push_back(l); });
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
        {"--help", false},
        {"vardemont.desktop", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        logs.clear();
        EXPECT_EQ(pages.open(c.url), c.opens);
        EXPECT_EQ(logs.size(), c.opens ? 0u : 1u);
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(pages.opened(), expected);
}

TEST(PageOpener, SystemRefusalIsLoggedAndReported) {
    std::vector<std::string> logs;
    backend::RecordingPageOpener pages([&](const std::string& l) { logs.push_back(l); });
    pages.setRefuse(true);
    EXPECT_FALSE(pages.open("https://example.com/"));
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_TRUE(pages.opened().empty());
}

}  // namespace
