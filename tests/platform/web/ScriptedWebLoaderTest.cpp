// The headless web loader keeps the contract of the real ones: later delivery, once, cancel.
#include <gtest/gtest.h>

#include "backend/headless/ScriptedWebLoader.h"

using runtime::WebRequest;
using runtime::WebResponse;

namespace {

TEST(ScriptedWebLoader, AnswersAtTheNextPollOnlyOnce) {
    std::vector<std::string> logs;
    backend::ScriptedWebLoader web([&](const std::string& l) { logs.push_back(l); });
    web.respond("https://assets.example/promo.xml", "<items/>");
    std::vector<WebResponse> got;
    web.load("https://assets.example/promo.xml", [&](WebResponse& r) { got.push_back(r); });
    web.load("https://assets.example/other.xml", [&](WebResponse& r) { got.push_back(r); });
    // The answer was scripted for the https address alone. This http load still gets its callback,
    // with ok false, but does not count as a request: requested() below lists two addresses for
    // three loads.
    web.load("http://assets.example/promo.xml", [&](WebResponse& r) { got.push_back(r); });
    EXPECT_TRUE(got.empty());
    web.poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].ok);
    EXPECT_EQ(got[0].text(), "<items/>");
    EXPECT_FALSE(got[1].ok);
    EXPECT_FALSE(got[2].ok);
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_EQ(web.requested(), (std::vector<std::string>{"https://assets.example/promo.xml", "https://assets.example/other.xml"}));
    // A second poll finds nothing left to deliver, so the count stays at three.
    web.poll();
    EXPECT_EQ(got.size(), 3u);
}

TEST(ScriptedWebLoader, CapsAndCancelApply) {
    backend::ScriptedWebLoader web([](const std::string&) {});
    web.respond("https://a.example/big", std::string(2000, 'z'));
    WebRequest small;
    // The scripted body is 2000 bytes, so a cap of 100 makes the whole answer a failure; the
    // callback still runs, with ok false.
    small.maxBytes = 100;
    std::optional<WebResponse> big;
    web.load("https://a.example/big", [&](WebResponse& r) { big = r; }, small);
    // Switched on between the two loads on purpose: the poll below still delivers the first one,
    // while the second has to stay undelivered until it is cancelled.
    web.hold(true);
    bool cancelledCalled = false;
    auto id = web.load("https://a.example/big", [&](WebResponse&) { cancelledCalled = true; });
    web.poll();
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->ok);
    web.cancel(id);
    // The hold is lifted before the last poll so that only the cancel can explain why the callback
    // stays silent.
    web.hold(false);
    web.poll();
    EXPECT_FALSE(cancelledCalled);
    EXPECT_EQ(web.pending(), 0u);
}

TEST(ScriptedWebLoader, CallbackMayStartAnotherLoadDeliveredLater) {
    backend::ScriptedWebLoader web([](const std::string&) {});
    web.setFallback([](const std::string& url) -> std::optional<WebResponse> {
        WebResponse r;
        r.ok = true;
        r.status = 200;
        r.body.assign(url.begin(), url.end());
        return r;
    });
    // Stays 0 until the inner load is delivered, then turns 1 for a good answer or -1 for a failed
    // one, so "too early" and "failed" show up differently.
    int second = 0;
    web.load("https://a.example/1", [&](WebResponse&) {
        web.load("https://a.example/2", [&](WebResponse& r) { second = r.ok ? 1 : -1; });
    });
    // This poll delivers the first load, whose callback queues the second; the second must not be
    // answered within the same poll.
    web.poll();
    EXPECT_EQ(second, 0) << "a load started in a callback waits for the next frame";
    web.poll();
    EXPECT_EQ(second, 1);
}

}  // namespace
