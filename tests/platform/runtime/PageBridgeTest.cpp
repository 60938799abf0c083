// The page bridge's JSON, its domain rule and the scripted page tests drive the start paths with.
#include <gtest/gtest.h>

#include <cmath>

#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptedPageBridge.h"
#include "runtime/PageBridge.h"

using runtime::List;
using runtime::Map;
using runtime::Value;

// Covers both ends of the talk between program and web page. Values go to JSON text and back, a
// host is matched against a domain, and the bridge is tried first with no page and then with a
// scripted one. In the scripted test the same object is held twice: `page` plays the web page,
// defining functions and raising events, while `bridge` is what the program gets from the backend.
// Functions and objects must be defined on the page before the program's calls to them can
// succeed.
TEST(PageBridge, JsonKeepsStructureAndRefusesJunk) {
    runtime::Record r;
    r.set("percent", 42);
    r.set("ratio", 0.5);
    r.set("name", "atmixxwqow");
    r.set("flags", List{Value(false), Value(true), Value()});
    std::string text = runtime::toPageJson(Value(r));
    auto back = runtime::fromPageJson(text);
    // A Record is written but a Map comes back, as a JSON object does not say which of the two it
    // was.
    ASSERT_TRUE(back && back->map());
    // The number kind survives the trip: 42 returns as an integer and 0.5 as a real.
    EXPECT_TRUE(back->map()->at("percent").isInteger());
    EXPECT_TRUE(back->map()->at("ratio").isReal());
    EXPECT_EQ(*back->map()->at("name").text(), "atmixxwqow");
    EXPECT_EQ(back->map()->at("flags").list()->size(), 3u);
    EXPECT_FALSE(runtime::fromPageJson("{not json"));
    // JSON has no way to write NaN, so it turns into null instead of text that no parser would
    // accept.
    EXPECT_EQ(runtime::toPageJson(Value(std::nan(""))), "null");
    // Deep nesting from a hostile page is cut, not followed down the stack.
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    // Only the presence of a value is checked here, not how much of the nesting is kept.
    EXPECT_TRUE(runtime::fromPageJson(deep));
    // A number past the signed range stays large and positive; bytes that are not UTF-8 are
    // replaced rather than thrown.
    auto big = runtime::fromPageJson("18446744073709551615");
    // The text is 2^64 - 1, about 1.8e19. Forced into a signed 64-bit integer it would wrap to -1,
    // so it has to become a real.
    ASSERT_TRUE(big && big->isReal());
    EXPECT_GT(*big->number(), 1e19);
    // The largest signed value must stay an integer: a double would round it up to 2^63.
    EXPECT_EQ(*runtime::fromPageJson("9223372036854775807")->integer(), INT64_MAX);
    EXPECT_EQ(runtime::toPageJson(Value(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");
}

TEST(PageBridge, HostsMatchTheirDomainOnly) {
    struct Case {
        const char* host;
        const char* domain;
        bool in;
    };
    // A plain suffix test is not enough: "badexample.org" ends in "example.org" but has no dot
    // before it. An empty host or an empty domain matches nothing.
    const Case cases[] = {
        {"games.example.org", "example.org", true}, {"example.org", "example.org", true},
        {"badexample.org", "example.org", false},   {"example.org.evil.net", "example.org", false},
        {"", "example.org", false},                 {"example.org", "", false},
    };
    for (auto& c : cases) EXPECT_EQ(runtime::hostInDomain(c.host, c.domain), c.in) << c.host << " in " << c.domain;
}

TEST(PageBridge, TheInstalledProgramHasNoPage) {
    backend::HeadlessBackend b;
    auto page = b.pageBridge();
    // The pointer itself is valid even without a page, so callers can use the bridge without a
    // null check and get a refusal from each call.
    EXPECT_FALSE(page->available());
    EXPECT_FALSE(page->call("setPreloaderProgress", {Value(10)}));
    EXPECT_FALSE(page->addCallback("startGame", [](const List&) {}));
    EXPECT_FALSE(page->hasObject("any.Class"));
}

TEST(ScriptedPageBridge, RecordsCallsAndRaisesCallbacksAndEvents) {
    auto page = std::make_shared<backend::ScriptedPageBridge>("https://games.partner.test/vardemont");
    backend::HeadlessBackend b;
    b.setPageBridge(page);
    // The function answers with a null Value inside a filled optional. That still counts as a
    // successful call; an empty optional is the failure.
    page->defineFunction("setPreloaderProgress", [](const List&) { return std::optional<Value>(Value()); });
    page->defineObject("portal.Api", {{"NAME", Value("api")}},
                       {{"ini", [](const List& a) { return std::optional<Value>(Value(a.size() == 2)); }}});

    auto bridge = b.pageBridge();
    EXPECT_TRUE(bridge->call("setPreloaderProgress", {Value(99)}));
    EXPECT_FALSE(bridge->call("showMidRoll", {}));  // the page does not define it
    EXPECT_EQ(*bridge->callObject("portal.Api", "ini", {Value(1), Value(2)})->flag(), true);
    EXPECT_FALSE(bridge->callObject("portal.Api", "navigateTo", {}));
    EXPECT_EQ(*bridge->getMember("portal.Api", "NAME")->text(), "api");
    // ASSERT stops the test here if records are missing, since the next lines index into the list.
    ASSERT_EQ(page->calls().size(), 4u);
    EXPECT_EQ(page->calls()[0].target, "setPreloaderProgress");
    EXPECT_EQ(*page->calls()[0].args[0].integer(), 99);

    int started = 0;
    bridge->addCallback("startGame", [&](const List&) { ++started; });
    // A page call that names no host goes through although no domain has been allowed.
    EXPECT_TRUE(page->pageCalls("startGame", {}));
    EXPECT_FALSE(page->pageCalls("startGame", {}, "games.partner.test"));  // no domain allowed yet
    // Allowing a domain also covers its subdomains and works for callbacks added earlier, so
    // "games.partner.test" now gets through.
    bridge->allowDomain("partner.test");
    EXPECT_TRUE(page->pageCalls("startGame", {}, "games.partner.test"));
    EXPECT_FALSE(page->pageCalls("startGame", {}, "partner.test.evil"));
    // Two of the four page calls were let in; the refused ones never reached the callback.
    EXPECT_EQ(started, 2);

    std::vector<std::string> seen;
    int id = bridge->addObjectListener("portal.Api", "ready", [&](const Value& d) { seen.push_back(*d.text()); });
    // An id of 0 means nothing was registered, here because the page has no such object.
    EXPECT_EQ(bridge->addObjectListener("portal.Missing", "ready", [](const Value&) {}), 0);
    page->raise("portal.Api", "ready", Value("first"));
    bridge->removeObjectListener(id);
    page->raise("portal.Api", "ready", Value("second"));
    EXPECT_EQ(seen, std::vector<std::string>{"first"});

    // A listener removed by an earlier one of the same event is not called.
    int later = 0;
    // `later` is captured by reference because the second listener has no id yet; it is filled in
    // by the next line, before the event is raised.
    bridge->addObjectListener("portal.Api", "ready", [&](const Value&) { bridge->removeObjectListener(later); });
    later = bridge->addObjectListener("portal.Api", "ready", [&](const Value&) { seen.push_back("removed"); });
    page->raise("portal.Api", "ready", Value("third"));
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}
