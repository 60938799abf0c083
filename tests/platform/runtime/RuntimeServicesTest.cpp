// Capabilities, random streams, the class registry, named events and URL opening.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Harness.h"
#include "runtime/Capabilities.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EventDispatcher.h"
#include "runtime/RandomStreams.h"

namespace {

using namespace runtime;

// Exercises small runtime services one by one, through a full headless application or on a bare
// object. The harness tests ask the application and then look at the backend beneath it, which
// holds the fixed clock and the list of opened URLs. The registry tests use Service and GameCentre
// as a base and a derived type, and the event tests use Owner for member function listeners. Each
// test builds its own objects, so none depends on another having run.
TEST(Capabilities, PlayerTypeAndVersionText) {
    testing_support::Harness desktop;
    EXPECT_EQ(desktop.app->capabilities().playerType, "Desktop");
    // rfind with position 0 looks only at the start of the text, so this is a prefix test.
    EXPECT_EQ(desktop.app->capabilities().version.rfind("LNX ", 0), 0u);
    EXPECT_EQ(desktop.app->capabilities().stageWidth, 1024);
    EXPECT_EQ(desktop.app->capabilities().language, "en-US");
    // A bare backend is enough here, as Capabilities::of takes all it needs from it; the player
    // type picks the "WEB " prefix.
    backend::HeadlessBackend page;
    page.setPlayerType("PlugIn");
    EXPECT_EQ(Capabilities::of(page).version.rfind("WEB ", 0), 0u);
}

TEST(Clocks, TheHeadlessCalendarIsFixedAndTheRealOneIsNow) {
    testing_support::Harness h;
    EXPECT_EQ(h.app->epochMilliseconds(), 1767225600000.0);
    h.backend->setEpochMilliseconds(1000);
    EXPECT_EQ(h.app->epochMilliseconds(), 1000);
    // The qualified call steps past the headless override and reaches the base class clock, which
    // would otherwise be hidden in these tests.
    struct Real : backend::HeadlessBackend {
        double epochMilliseconds() const override { return Backend::epochMilliseconds(); }
    } real;
    // Only a lower bound can be checked, because the real clock moves on between runs.
    EXPECT_GT(real.epochMilliseconds(), 1.6e12);
}

TEST(Capabilities, LanguageTags) {
    // Whatever follows a dot or an at sign is dropped, the underscore becomes a hyphen and the
    // region is put in capitals: "pt_BR@euro" gives "pt-BR". "C", "POSIX" and empty text name no
    // language and fall back to "en-US".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en-US"}, {"de_DE", "de-DE"}, {"pt_BR@euro", "pt-BR"}, {"fr", "fr"},
        {"C", "en-US"},          {"POSIX", "en-US"}, {"", "en-US"},           {"zh-cn", "zh-CN"},
    };
    for (auto& [raw, tag] : cases) EXPECT_EQ(normaliseLanguage(raw), tag) << raw;
}

TEST(RandomStreams, ASeedRepeatsAndStreamsDoNotDisturbEachOther) {
    RandomStreams a(42), b(42);
    std::vector<double> boardA, boardB;
    for (int i = 0; i < 100; ++i) {
        boardA.push_back(a.random(RandomStream::Board));
        b.random(RandomStream::Cosmetic);  // extra cosmetic draws in b
        boardB.push_back(b.random(RandomStream::Board));
    }
    EXPECT_EQ(boardA, boardB);
    RandomStreams c(43);
    EXPECT_NE(c.random(RandomStream::Board), boardA[0]);
    // Both values are the first draw of a fresh object with the same seed, so only the stream can
    // make them differ.
    EXPECT_NE(RandomStreams(42).random(RandomStream::ComputerSide1), RandomStreams(42).random(RandomStream::ComputerSide2));
    for (int i = 0; i < 10000; ++i) {
        double v = a.random(RandomStream::Spells);
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    std::set<std::uint32_t> seen;
    // With the bound 6 the results run from 0 to 5. The set comparison fails if one of them is
    // missing and also if a 6 turns up.
    for (int i = 0; i < 1000; ++i) seen.insert(a.below(RandomStream::Board, 6));
    EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // Reseeding starts the Board stream over, although 1100 draws have been taken from it by now.
    a.reseed(42);
    EXPECT_EQ(a.random(RandomStream::Board), boardA[0]);
}

struct Service {
    virtual ~Service() = default;
    // The default name differs from the derived one, so a test can tell which class the factory
    // really built.
    virtual std::string name() const { return "service"; }
};
struct GameCentre : Service {
    std::string name() const override { return "game centre"; }
};

TEST(ClassRegistry, CreatesByFullNameAndAnswersNullForTheAbsent) {
    ClassRegistry r;
    r.registerClass<Service>("com.example.GameCentre", [] { return std::make_shared<GameCentre>(); });
    auto s = r.create<Service>("com.example.GameCentre");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name(), "game centre");
    // `s` is still held, so the new object cannot sit at the same address and pass for the old
    // one.
    EXPECT_NE(r.create<Service>("com.example.GameCentre"), s);  // a new instance each time
    EXPECT_EQ(r.create<Service>("com.example.RateBox"), nullptr);
    // Asking for a type the name was not registered as gives null, not a pointer of the wrong
    // type.
    EXPECT_EQ(r.create<int>("com.example.GameCentre"), nullptr);  // registered as another type
    r.unregisterClass("com.example.GameCentre");
    EXPECT_FALSE(r.has("com.example.GameCentre"));
}

TEST(ClassRegistry, OneNameServesEachTypeItWasRegisteredAs) {
    ClassRegistry r;
    r.registerClass<Service>("AssetBg1", [] { return std::make_shared<GameCentre>(); });
    // Name and type together form the key, so this adds a second entry and leaves the Service one
    // alone.
    r.registerClass<int>("AssetBg1", [] { return std::make_shared<int>(7); });
    ASSERT_TRUE(r.create<Service>("AssetBg1"));
    ASSERT_TRUE(r.create<int>("AssetBg1"));
    EXPECT_EQ(*r.create<int>("AssetBg1"), 7);
    r.registerClass<int>("AssetBg1", [] { return std::make_shared<int>(8); });  // same type: replaced
    EXPECT_EQ(*r.create<int>("AssetBg1"), 8);
    EXPECT_TRUE(r.create<Service>("AssetBg1"));
}

struct Owner {
    // Not owned: the vector must outlive the listener that writes through it.
    std::vector<std::string>* log;
    void onEvent(Event& e) { log->push_back("member:" + e.type()); }
};

TEST(NamedEvents, SnapshotDispatchDedupeAndData) {
    EventDispatcher d;
    std::vector<std::string> log;
    Owner owner{&log};
    // Declared ahead of the listeners because the first one captures both by reference; they are
    // assigned before anything reads them.
    EventDispatcher::Token second, late;
    d.addEventListener("go", [&](Event& e) {
        // any_cast throws when the stored type differs, so each "go" dispatch here has to carry an
        // int.
        log.push_back("first:" + std::to_string(std::any_cast<int>(e.data())));
        d.removeEventListener("go", second);
        // The running dispatch works from the list as it was at the start, so this listener would
        // first be called by the next one.
        late = d.addEventListener("go", [&](Event&) { log.push_back("late"); });
    });
    second = d.addEventListener("go", [&](Event&) { log.push_back("second"); });
    // An object and a member function can be compared, which is how the repeat below is
    // recognised.
    d.addEventListener("go", &owner, &Owner::onEvent);
    d.addEventListener("go", &owner, &Owner::onEvent);  // one registration
    d.dispatchEventWith("go", false, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"first:5", "member:go"}));
    log.clear();
    d.removeEventListener("go", &owner, &Owner::onEvent);
    // Without this the next dispatch would also log "late". That dispatch removes `second` again,
    // which does nothing.
    d.removeEventListener("go", late);
    d.dispatchEventWith("go", false, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"first:6"}));
    EXPECT_FALSE(d.hasEventListener("other"));
    d.dispatchEventWith("other");  // nobody listens: nothing happens
}

TEST(NamedEvents, OwnersAndImmediateStops) {
    EventDispatcher d;
    int a = 0, b = 0, tag = 0;
    // The address of `tag` serves only as an owner key for the bulk removal below; its value is
    // never used.
    d.addEventListener("x", [&](Event& e) { ++a; e.stopImmediatePropagation(); }, &tag);
    d.addEventListener("x", [&](Event&) { ++b; });
    d.dispatchEventWith("x");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    d.removeEventListenersOf(&tag);
    d.dispatchEventWith("x");
    EXPECT_EQ(a, 1);
    // With the stopping listener gone, the second one is reached for the first time.
    EXPECT_EQ(b, 1);
}

TEST(OpenUrl, OnlyWebAddressesGoOut) {
    testing_support::Harness h;
    EXPECT_TRUE(h.app->openUrl("https://example.org/more"));
    EXPECT_TRUE(h.app->openUrl("http://example.org/"));
    EXPECT_FALSE(h.app->openUrl("file:///etc/passwd"));
    EXPECT_FALSE(h.app->openUrl("javascript:alert(1)"));
    // The scheme is fine here; the line break alone is reason enough to refuse.
    EXPECT_FALSE(h.app->openUrl("https://x.org/\n--flag"));
    // Refused addresses never got as far as the backend, and the accepted ones keep their order.
    EXPECT_EQ(h.backend->openedUrls(), (std::vector<std::string>{"https://example.org/more", "http://example.org/"}));
}

}  // namespace
