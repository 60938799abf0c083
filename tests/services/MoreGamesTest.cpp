// The more-games catalogue against a loopback HTTPS asset host: the merge with its seen marks
// over launches, failed downloads that keep what is stored, the version compare, the guard
// between loads, the checks on downloaded entries, and the notices, posted through a private
// session bus to a recording notification service, or not at all without a bus.
#include <cstdlib>

#include "ServicesEnv.h"
#include "SessionBus.h"
#include "backend/sdl/DbusNotifier.h"
#include "framework/extensions/HalcyardMoreGamesModule.h"
#include "framework/extensions/HalcyardNotificationModule.h"

namespace {

const std::string kCataloguePath = "/api/xml/mobile/games.xml";

std::string game(const std::string& id, const std::string& version = "1.0.0", const std::string& group = "web",
                 const std::string& url = "https://www.portal.example/g") {
    return "<game><id>" + id + "</id><image>https://assets.portal.example/" + id + ".png</image><" + group +
           "><version>" + version + "</version><url>" + url + "</url></" + group + "></game>";
}
std::string catalogue(const std::vector<std::string>& games) {
    std::string s = "<games>";
    for (const auto& g : games) s += g;
    return s + "</games>";
}

class MoreGamesTest : public testing_support::ServicesTest {
protected:
    HalcyardMoreGamesModule& more() { return HalcyardMoreGamesModule::instance(); }
    void listen() override {
        more().addEventListener(Events::NOTIFICATION, [this](const runtime::Event&) { ++noticesEvents; });
    }
    // A launch with this catalogue on the host (none: the host answers 404), until merged.
    void launch(const std::optional<std::string>& served) {
        if (served) server.serve(kCataloguePath, *served);
        else server.serve(kCataloguePath, testing_support::LoopbackHttps::Answer{404, ""});
        noticesEvents = 0;
        start();
        ASSERT_TRUE(until([this] { return more().initialized(); }));
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (auto& g : more().games()) out.push_back(g->id() + (g->active() ? "" : "*"));
        return out;
    }
    // The window leaves the screen, as a minimise does.
    void minimise() {
        run->app->injectEvent({runtime::BackendEvent::Kind::Minimized});
        frames(1);
    }
    void restore() {
        run->app->injectEvent({runtime::BackendEvent::Kind::Restored});
        frames(1);
    }
    int sent(const std::string& type) const { return run->count("system sendNotification " + type); }
    int noticesEvents = 0;
};

// Seen marks over launches: a first run sees everything listed; news count as unseen; a
// failed download keeps the stored entries and marks; the built-in copy only stands in when
// nothing is stored. (Unseen games are starred, highest index first.)
TEST_F(MoreGamesTest, TheMergeKeepsSeenMarksAcrossLaunchesAndFailures) {
    launch(catalogue({game("a"), game("b")}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(server.count(kCataloguePath), 1);
    const auto asked = server.requested();
    EXPECT_NE(std::find_if(asked.begin(), asked.end(), [](const std::string& r) { return r.rfind(kCataloguePath + "?0.", 0) == 0; }),
              asked.end()) << "a query fixed for the run";

    launch(catalogue({game("a"), game("c"), game("b")}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c*", "a"}));
    EXPECT_EQ(more().isNewGamesNotification(), 1u);

    launch(std::nullopt);  // the host fails: nothing stored is lost
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c*", "a"}));
    EXPECT_TRUE(run->logged("Error loading "));

    launch(std::string("<games><game>"));  // not a document: the same
    EXPECT_EQ(ids(), (std::vector<std::string>{"b", "c*", "a"}));

    launch(catalogue({game("c")}));  // games no longer listed go
    EXPECT_EQ(ids(), (std::vector<std::string>{"c*"}));

    stores.clear();  // a new machine without network: the built-in copy, all seen
    launch(std::nullopt);
    EXPECT_EQ(more().games().size(), 20u);
    EXPECT_EQ(more().isNewGamesNotification(), 0u);

    // A stored record that does not read is a first run; a bad entry is dropped alone.
    auto& store = *stores["com.halcyard.vardemont_extensions_v0.4"];
    store.data().set("games", runtime::Value("garbage"));
    launch(catalogue({game("a")}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a"}));
    runtime::Map m = *store.data().find("games")->map();
    m["evil"] = runtime::Value(runtime::Map{{"xml", runtime::Value("<game><id>../../x</id></game>")},
                                            {"active", runtime::Value(true)}, {"index", runtime::Value(0)}});
    m["half"] = runtime::Value(runtime::Map{{"xml", runtime::Value("<game><id>half</id></game>")}});
    store.data().set("games", runtime::Value(m));
    launch(catalogue({game("a"), game("d")}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"d*", "a"}));
    EXPECT_TRUE(run->logged("HalcyardMoreGames::dropped a stored entry"));
}

// Only games listed for this system kind, and only entries whose id and links pass: a bad id
// drops the entry, a bad link reads as empty.
TEST_F(MoreGamesTest, DownloadedEntriesAreCheckedBeforeTheyAreKept) {
    launch(catalogue({game("a"), game("only.ios", "1.0.0", "ios"), game("bad id!"), game(std::string(65, 'x')),
                      game("ctl\x01"), game("plain", "1.0.0", "web", "http://www.portal.example/p"),
                      game("user", "1.0.0", "web", "https://me:pw@www.portal.example/p"),
                      game("script", "1.0.0", "web", "javascript:alert(1)"), game("ok_id-1.2")}));
    std::map<std::string, std::string> urls;
    for (auto& g : more().games()) urls[g->id()] = g->url();
    EXPECT_EQ(urls, (std::map<std::string, std::string>{{"a", "https://www.portal.example/g"},
                                                         {"plain", ""},
                                                         {"user", ""},
                                                         {"script", ""},
                                                         {"ok_id-1.2", "https://www.portal.example/g"}}));
    // A catalogue over 512 KiB, or with a document type, is no catalogue.
    launch(catalogue({game("a"), "<!--" + std::string(520 * 1024, ' ') + "-->"}));
    EXPECT_EQ(more().games().size(), 5u);
    launch("<!DOCTYPE games [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + catalogue({game("e")}));
    EXPECT_EQ(more().games().size(), 5u);
}

TEST(MoreGamesVersions, MissingPartsCountAsZero) {
    struct Case {
        const char *mine, *listed;
        bool newer;
    } cases[] = {
        {"1.2.0", "1.10", true}, {"2.0", "1.5", false},  {"1.0", "1.0.1", true}, {"1.0", "1.0", false},
        {"1.0", "1.x", false},   {"1.0.0", "1.0", false}, {"1.0.0", "", false},  {"1", "1.0.0.1", true},
        {"1.x", "1.2", false},   {"1.9", "1.10", true},
    };
    for (auto& c : cases) EXPECT_EQ(HalcyardMoreGamesModule::newerVersion(c.mine, c.listed), c.newer) << c.mine << " " << c.listed;
}

// The guard counts on the runtime's clock: a return 500 ms after a merge loads nothing, one
// after more than 1000 ms does; a focus change alone never does.
TEST_F(MoreGamesTest, ReturnsToTheScreenReloadAtMostOncePerSecond) {
    launch(catalogue({game("a")}));
    const int loads = server.count(kCataloguePath);
    minimise();
    frames(32);  // 0.5 s
    restore();
    EXPECT_FALSE(more().loading());
    EXPECT_EQ(server.count(kCataloguePath), loads);
    run->app->injectEvent({runtime::BackendEvent::Kind::FocusLost});
    frames(40);
    run->app->injectEvent({runtime::BackendEvent::Kind::FocusGained});
    frames(1);
    EXPECT_FALSE(more().loading());
    minimise();
    frames(65);
    restore();
    EXPECT_TRUE(more().loading());
    ASSERT_TRUE(until([this] { return more().initialized(); }));
    EXPECT_EQ(server.count(kCataloguePath), loads + 1);
}

// Notices: posted when the unseen games grow or a newer version is listed, once for what they
// announce; a leave during a load posts after the merge, once.
TEST_F(MoreGamesTest, NoticesAnnounceEachNewsOnce) {
    launch(catalogue({game("a"), game("com.halcyard.vardemont")}));
    minimise();
    EXPECT_EQ(sent("notifications_new_games"), 0) << "a first run has seen everything";
    restore();
    launch(catalogue({game("a"), game("b"), game("c"), game("com.halcyard.vardemont", "1.0.1")}));
    EXPECT_EQ(more().amount_notifications(), 3u);
    minimise();
    EXPECT_EQ(sent("notifications_new_games 2"), 1);
    EXPECT_EQ(sent("notifications_new_game_version 3"), 1);
    EXPECT_EQ(noticesEvents, 1);
    restore();
    frames(70);
    minimise();  // nothing new to say
    EXPECT_EQ(sent("notifications_new_games"), 1);
    EXPECT_EQ(sent("notifications_new_game_version"), 1);
    EXPECT_EQ(noticesEvents, 1);
    server.serve(kCataloguePath, catalogue({game("a"), game("b"), game("c"), game("d"), game("com.halcyard.vardemont", "1.0.1")}));
    frames(70);
    restore();  // a load starts; two leaves during it post once, after the merge
    ASSERT_TRUE(more().loading());
    more().natificate();
    more().natificate();
    ASSERT_TRUE(until([this] { return more().initialized(); }));
    EXPECT_EQ(sent("notifications_new_games 3"), 1);
    EXPECT_EQ(noticesEvents, 2);
    // Seen by the player: nothing more to announce.
    more().clearNewGamesNotifications();
    EXPECT_EQ(more().amount_notifications(), 1u);
}

// On a private session bus the notices reach the notification service, one per kind, a later
// one replacing the earlier; without a bus the module takes its path without the service.
TEST_F(MoreGamesTest, NoticesReachTheSessionBusOnePerKind) {
    testing_support::SessionBus bus;
    std::string error;
    if (!bus.start(error)) GTEST_SKIP() << error;
    testing_support::RecordingNotifications service;
    ASSERT_TRUE(service.start(bus.address(), error)) << error;
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string before = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    notifier = backend::DbusNotifier::connect();
    ASSERT_TRUE(notifier);

    launch(catalogue({game("a")}));
    launch(catalogue({game("a"), game("b")}));
    minimise();
    ASSERT_TRUE(until([&] { return service.calls().size() == 1; }));
    auto first = service.calls()[0];
    EXPECT_EQ(first.app, "Vardemont");
    EXPECT_EQ(first.summary, "New Games");
    EXPECT_EQ(first.body, "Hey guys! We've got new games.");
    EXPECT_EQ(first.actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(first.replaces, 0u);
    EXPECT_EQ(first.expires, 0);
    restore();
    launch(catalogue({game("a"), game("b"), game("c")}));
    minimise();
    ASSERT_TRUE(until([&] { return service.calls().size() == 2; }));
    EXPECT_EQ(service.calls()[1].replaces, first.id) << "the new notice takes the old one's place";
    service.click(first.id);
    ASSERT_TRUE(until([this] { return run->logged("Notification action received. Type: notifications_new_games"); }));

    // No bus at all: the absent path, logged, and nothing posted.
    notifier.reset();
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedDir = runtimeDir ? runtimeDir : "";
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    notifier = backend::DbusNotifier::connect();
    EXPECT_FALSE(notifier);
    launch(catalogue({game("a"), game("b"), game("c"), game("e")}));
    minimise();
    EXPECT_TRUE(run->logged("Error INI Notification System. Exctension should be in PACKAGE"));
    EXPECT_EQ(sent("notifications_new_games 3"), 1);
    frames(10);
    EXPECT_EQ(service.calls().size(), 2u);
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (runtimeDir) setenv("XDG_RUNTIME_DIR", savedDir.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
