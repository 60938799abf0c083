// The facade's loaders and their address rule, its store, analytics, frame delays, preroll and
// borders, GPU context events and readiness.
#include "FrameworkFakes.h"
#include "framework/GyrfalGameGlobal.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/extensions/PlatformExtensions.h"
#include "runtime/Backend.h"
#include "runtime/Embedded.h"

#include <filesystem>


using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

class FacadeTest : public fakes::FrameworkTest {
protected:
    // To be called before `ini`, so that no event is missed. Names are kept in order of arrival,
    // which the tests compare.
    void listen() {
        for (const char* name : {Events::GYRFAL_CONTEXT3D_CREATE, Events::GYRFAL_CONTEXT3D_ERROR, Events::GYRFAL_ACTIVE,
                                 Events::GYRFAL_DIACTIVATE, Events::READY})
            facade().addEventListener(name, [this](const runtime::Event& e) { events.push_back(e.type()); });
    }
    std::vector<std::string> events;
};

TEST_F(FacadeTest, PlatformKindFromTheRuntime) {
    struct Case {
        const char* player;
        const char* version;
        const char* os;
        bool air, browser, ios, android;
    } cases[] = {
        {"Desktop", "LNX 1,0,0", "web", true, false, false, false},
        {"PlugIn", "WEB 1,0", "web", false, true, false, false},
        {"Desktop", "AND 11,0", "android", true, false, false, true},
        {"Desktop", "IOS 7,0 iPad3,1", "ios", true, false, true, false},
        {"ActiveX", "WIN 11,0", "web", false, true, false, false},
    };
    // The player kind decides installed or browser; the start of the version string decides the
    // system. "AND" gives android and "IOS" gives ios, while "LNX", "WEB" and "WIN" all give web.
    // The host must be changed before `relaunch`, which lets a new facade read it.
    for (auto& c : cases) {
        host->player = c.player;
        host->version = c.version;
        relaunch();
        EXPECT_EQ(facade().os(), c.os) << c.version;
        EXPECT_EQ(facade().isAir(), c.air) << c.version;
        EXPECT_EQ(facade().isBrowser(), c.browser) << c.version;
        EXPECT_EQ(facade().isIOs(), c.ios) << c.version;
        EXPECT_EQ(facade().isAndroid(), c.android) << c.version;
    }
}

TEST_F(FacadeTest, DescriptorValuesAndStoreName) {
    // Before `ini` the name is an empty optional, not an empty string.
    EXPECT_FALSE(facade().app_name());
    // The device's language is set before `ini`, which is when it is taken over.
    host->lang = "fr-CA";
    iniFacade();
    EXPECT_EQ(facade().language(), "FRA");  // the phrase table took the device's language
    // The name is the descriptor's id in lower case, and the store's name is built on it.
    // `getAppProperty` gives the id as written, so the two must not be mixed up when looking for
    // saved data.
    EXPECT_EQ(facade().app_name(), "com.halcyard.vardemont");
    EXPECT_EQ(facade().app_version(), "1.0.0");
    EXPECT_EQ(facade().apple_id(), "000000000");
    EXPECT_EQ(facade().getAppProperty("id"), "com.halcyard.Vardemont");
    // A property the descriptor lacks reads as an empty string.
    EXPECT_EQ(facade().getAppProperty("nothing"), "");
    EXPECT_TRUE(facade().landscape());
    EXPECT_TRUE(host->stores.count("com.halcyard.vardemont_extensions_v0.4"));
    EXPECT_EQ(facade().more_games_url(), "https://assets.portal.example/api/xml/mobile/games.xml?0.25");
}

TEST_F(FacadeTest, PrefixedDescriptorNamespaceReadsTheSame) {
    // The elements are found by their local names, whatever prefix the namespace has. The id is
    // put in lower case here as well.
    facade().ini("1", {}, {},
                 "<a:application xmlns:a=\"urn:x\"><a:id>Com.Some.App</a:id><a:versionNumber>2.1</a:versionNumber>"
                 "<a:initialWindow><a:aspectRatio>landscape</a:aspectRatio></a:initialWindow></a:application>");
    EXPECT_EQ(facade().app_name(), "com.some.app");
    EXPECT_EQ(facade().app_version(), "2.1");
    EXPECT_TRUE(facade().landscape());
}

TEST_F(FacadeTest, AddressRule) {
    // No value means the address is refused. A relative path gets "app:/" in front when installed
    // and stays as it is in a browser, and https passes unchanged in both. "a/..b/c.png" is
    // allowed because "..b" is an ordinary name; only a whole ".." segment is refused, with
    // backslashes counting as separators too.
    struct Case {
        const char* path;
        std::optional<std::string> installed, browser;
    } cases[] = {
        {"dep/xml/assets_1.xml", "app:/dep/xml/assets_1.xml", "dep/xml/assets_1.xml"},
        {"https://assets.portal.example/a.xml", "https://assets.portal.example/a.xml",
         "https://assets.portal.example/a.xml"},
        {"a/..b/c.png", "app:/a/..b/c.png", "a/..b/c.png"},
        {"http://assets.portal.example/a.xml", std::nullopt, std::nullopt},
        {"C:\\games\\a.xml", std::nullopt, std::nullopt},
        {"/etc/passwd", std::nullopt, std::nullopt},
        {"\\\\server\\share", std::nullopt, std::nullopt},
        {"../secret.txt", std::nullopt, std::nullopt},
        {"dep/../../x.png", std::nullopt, std::nullopt},
        {"dep\\..\\x.png", std::nullopt, std::nullopt},
        {"file:///etc/passwd", std::nullopt, std::nullopt},
        {"javascript:alert(1)", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(facade().resolveAddress(c.path), c.installed) << c.path;
    // The rule follows the player kind the facade was started with, so the browser column needs a
    // new start.
    host->player = "PlugIn";
    relaunch();
    for (auto& c : cases) EXPECT_EQ(facade().resolveAddress(c.path), c.browser) << c.path;
}

TEST_F(FacadeTest, LoadersCallBackOnceAndNeverInsideTheCall) {
    iniFacade();
    host->files["app:/ok.png"] = fakes::pngBytes(3, 2, 0xff112233);
    // The header has to stay a literal of its own: "c" is a hexadecimal digit, and joined to the
    // text the escape would swallow it.
    host->files["app:/code.swf"] = std::string("FWS\x0a", 4) + "compiled code";
    host->files["app:/bad.xml"] = "<a><b></a>";
    host->files["app:/good.xml"] = "<root><item/></root>";
    int calls = 0;
    framework::PicturePtr ok, code;
    bool okPixelsKept = false;
    HalcyardGameFrameworkAddons::XmlPtr bad, good;
    bool missingAnswered = false;
    // The pixels are looked at inside the callback because they are released once it returns. The
    // kept pointer `ok` stays valid but leads to an empty picture afterwards, so a caller who
    // needs the pixels longer must copy them.
    facade().asyncLoadImage("ok.png", [&](framework::PicturePtr p) {
        ++calls;
        ok = p;
        okPixelsKept = p && p->width == 3 && framework::getPixel32(*p, 1, 1) == 0xff112233;
    });
    facade().asyncLoadImage("code.swf", [&](framework::PicturePtr p) { ++calls, code = p; });
    facade().asynLoadXML("bad.xml", [&](HalcyardGameFrameworkAddons::XmlPtr x) { ++calls, bad = x; });
    facade().asynLoadXML("good.xml", [&](HalcyardGameFrameworkAddons::XmlPtr x) { ++calls, good = x; });
    facade().asyncLoadBytes("missing.bin", [&](std::optional<std::string> b) { ++calls, missingAnswered = !b; });
    bool insecureRefused = false;
    // A refused address answers with none like a failed load, and just as late, so callers need no
    // separate path for it.
    facade().asynLoadXML("http://insecure.example/a.xml", [&](HalcyardGameFrameworkAddons::XmlPtr x) {
        ++calls;
        insecureRefused = !x;
    });
    // Not even the refused address has answered yet. Callers can rely on finishing their own
    // set-up before a callback runs.
    EXPECT_EQ(calls, 0);
    frames(3);
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(okPixelsKept);
    EXPECT_TRUE(framework::isEmpty(*ok));  // released after the callback
    EXPECT_FALSE(code);
    EXPECT_FALSE(bad);
    // The pointer is to the document, so the root element is reached as its child.
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->child("root").child("item"));
    EXPECT_TRUE(missingAnswered);
    EXPECT_TRUE(insecureRefused);
    // The log names the resolved address, "app:/" included, not the one the caller gave.
    EXPECT_EQ(loggedCount("Error, asyncLoadBytes. File is not existe app:/missing.bin"), 1);
    // The refused address never reached the host: the check comes before the request.
    EXPECT_EQ(std::count(host->requested.begin(), host->requested.end(), std::string("http://insecure.example/a.xml")), 0);
}

TEST_F(FacadeTest, APictureWhoseHandOverFailsIsAnsweredAgainWithNone) {
    iniFacade();
    host->files["app:/ok.png"] = fakes::pngBytes(3, 2, 0xff112233);
    std::vector<bool> answers;  // whether each call had a picture
    // A callback that throws is called a second time with null, so it must bear two calls. What it
    // did before throwing is not undone by the loader.
    facade().asyncLoadImage("ok.png", [&](framework::PicturePtr p) {
        answers.push_back(p != nullptr);
        if (p) throw std::runtime_error("no room for it");
    });
    frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(logged("Error asyncLoadImage.  no room for it ok.png"));
}

TEST_F(FacadeTest, RunningOutOfMemoryInTheHandOverIsNoMissingPicture) {
    iniFacade();
    host->files["app:/ok.png"] = fakes::pngBytes(3, 2, 0xff112233);
    std::vector<bool> answers;
    facade().asyncLoadImage("ok.png", [&](framework::PicturePtr p) {
        answers.push_back(p != nullptr);
        // `bad_alloc` is a `std::exception` like the error in the test before, so the loader has
        // to let it pass instead of answering again with none.
        throw std::bad_alloc();
    });
    // It reaches the frame loop, which ends the run; nobody is told of a missing picture.
    EXPECT_THROW(frames(3), std::bad_alloc);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST_F(FacadeTest, XmlByPathesTriesFromTheFront) {
    iniFacade();
    host->files["app:/second.xml"] = "<second/>";
    // The caller's own list is used up: each path tried is taken off the front. The first is
    // missing and the second loads, so just the third remains, and a caller who needs the full
    // list again must keep a copy.
    auto paths = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"first.xml", "second.xml", "third.xml"});
    HalcyardGameFrameworkAddons::XmlPtr got;
    facade().asynLoadXMLByPathes(paths, [&](HalcyardGameFrameworkAddons::XmlPtr x) { got = x; });
    frames(4);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->child("second"));
    EXPECT_EQ(*paths, (std::vector<std::string>{"third.xml"}));
}

TEST_F(FacadeTest, StoreWritesAtEverySetAndLogsARefusedWrite) {
    iniFacade();
    // Found under its full name, and `at` throws if `ini` opened it under another one.
    auto store = host->stores.at("com.halcyard.vardemont_extensions_v0.4");
    int before = store->writes();
    // A key never set gives a null pointer, which callers have to check before reading.
    EXPECT_EQ(facade().getLocalStore("_crash"), nullptr);
    facade().setLocalStore("games", runtime::Map{{"g1", runtime::Value(true)}});
    facade().setLocalStore("other", 3);
    EXPECT_EQ(store->writes(), before + 2);
    // `getLocalStore` hands out the live value, so this changes the memory but writes nothing: the
    // stored copy still has one entry. The next `setLocalStore`, though for another key, writes
    // the whole store and takes the second entry along.
    facade().getLocalStore("games")->map()->emplace("g2", runtime::Value(false));
    EXPECT_EQ(store->stored().find("games")->map()->size(), 1u);
    facade().setLocalStore("other", 4);
    EXPECT_EQ(store->stored().find("games")->map()->size(), 2u);

    store->setRefuseWrites(true);
    clearLog();
    facade().setLocalStore("other", 5);
    // A refused write does not undo the value in memory; it is lost only with the run. The refusal
    // shows as a single log line.
    EXPECT_EQ(facade().getLocalStore("other")->integer(), 5);
    auto log = lines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("system ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("not written"), std::string::npos);
}

TEST_F(FacadeTest, AnalyticsCategoryIsRawIdOsAndVersion) {
    // Before `ini` there is no tracker, so the event goes nowhere and raises no error.
    facade().trackEvent("before ini");
    EXPECT_TRUE(host->analytics.empty());
    iniFacade();
    createContext();
    ASSERT_FALSE(host->analytics.empty());
    // The category joins the id, the system and the version with underscores. The id keeps its
    // capital letter here, unlike `app_name`.
    EXPECT_EQ(host->analytics.back(), "UA-000000-1|com.halcyard.Vardemont_web_1.0.0|initialized");
}

// Our builds' tracker writes its events to the "analytics" log category and nowhere else; a
// build that binds none has its events go nowhere.
TEST_F(FacadeTest, AnalyticsReachTheLocalLogOrNothing) {
    // The fresh registry drops the fake tracker and binds the build's own, which is why the host's
    // list stays empty below.
    host->registry = runtime::ClassRegistry{};
    framework::registerPlatformExtensions(host->registry);
    iniFacade();
    facade().trackEvent("ratebox_open");
    EXPECT_TRUE(logged("analytics com.halcyard.Vardemont_web_1.0.0 ratebox_open"));
    EXPECT_FALSE(logged("UA-000000-1"));
    EXPECT_TRUE(host->analytics.empty());

    // An empty registry binds no tracker at all. The log is cleared after the restart, because the
    // run before wrote the same label.
    host->registry = runtime::ClassRegistry{};
    relaunch();
    clearLog();
    iniFacade();
    facade().trackEvent("ratebox_open");
    EXPECT_FALSE(logged("ratebox_open"));
}

TEST_F(FacadeTest, DelaysCountTheirOwnClock) {
    iniFacade();
    std::vector<std::string> order;
    // Queued before the GPU framework exists: the delay is kept and starts counting with the first
    // GPU frame.
    facade().delay([&] { order.push_back("gpu0"); }, 0);
    facade().delay([&] { order.push_back("gpu3"); }, 3);
    facade().delayNative([&] { order.push_back("native1"); });
    // A delay asked for from inside a callback is added while the delays are being run. It must
    // neither be lost nor disturb the others.
    facade().delayNative([&] {
        order.push_back("native-chain");
        facade().delayNative([&] { order.push_back("native-next"); });
    });
    frames(2);  // no GPU framework yet: GPU delays wait
    EXPECT_EQ(order, (std::vector<std::string>{"native1", "native-chain", "native-next"}));
    createContext();
    frames(1);
    // A delay of 0 still waits for the next GPU frame and is not run inside the call.
    EXPECT_EQ(order.back(), "gpu0");
    // Frames without the GPU do not count. "gpu3" has had one frame so far, the five stopped ones
    // add nothing, and the two after the restart make three.
    gyrfal->running = false;  // deactivated: GPU frames stop
    frames(5);
    EXPECT_EQ(order.back(), "gpu0");
    gyrfal->running = true;
    frames(2);
    EXPECT_EQ(order.back(), "gpu3");
}

TEST_F(FacadeTest, BrowserIsReadyOneGpuFrameAfterTheFirstContextAndOnlyOnce) {
    host->player = "PlugIn";
    host->version = "WEB 1,0";
    listen();
    iniFacade();
    EXPECT_EQ(facade().readinessCount(), 2u);
    createContext();
    // The context event comes inside `createContext`, while readiness is held back for one more
    // GPU frame.
    EXPECT_EQ(events, (std::vector<std::string>{Events::GYRFAL_CONTEXT3D_CREATE}));
    EXPECT_EQ(loggedCount("GameCenter::Error INI GameCenter System"), 1);
    frames(1);
    EXPECT_EQ(events.back(), Events::READY);
    // Every new context is announced again, since its listeners may have to restore what was lost.
    // Readiness and the start of the extensions belong to the launch and are not repeated.
    gyrfal->contextCreated.dispatch();  // a lost context comes back
    frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(Events::READY)), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(Events::GYRFAL_CONTEXT3D_CREATE)), 2);
    EXPECT_EQ(loggedCount("GameCenter::Error INI GameCenter System"), 1);
    EXPECT_TRUE(host->pictures.empty());
    gyrfal->contextError.dispatch();
    EXPECT_EQ(events.back(), Events::GYRFAL_CONTEXT3D_ERROR);
}

TEST_F(FacadeTest, OneDeactivationAndOneActivationEventPerTransition) {
    listen();
    iniFacade();
    createContext();
    // The events of the start are dropped, leaving the transitions alone to be compared.
    events.clear();
    host->activated.dispatch();  // already active: nothing to restore
    // The repeated signals stand for a platform that reports the same change twice; the second of
    // each must cause neither an event nor a change of `running`.
    host->deactivated.dispatch();
    host->deactivated.dispatch();
    EXPECT_FALSE(gyrfal->running);
    host->activated.dispatch();
    host->activated.dispatch();
    EXPECT_TRUE(gyrfal->running);
    EXPECT_EQ(events, (std::vector<std::string>{Events::GYRFAL_DIACTIVATE, Events::GYRFAL_ACTIVE}));
}

TEST_F(FacadeTest, DevicePrerollAndBordersOnAWideScreen) {
    // The height decides the scale: 640 / 768 makes the 1024 wide picture 853 wide. The 283
    // columns left over are shared by the two sides, which puts the preroll at 141.
    host->screen = {1136, 640};
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    // Border picture: left half red, right half green, so each bar shows which end it holds.
    {
        auto border = framework::makePicture(200, 400);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 200; ++x) framework::setPixel32(*border, x, y, x < 100 ? 0xffff0000 : 0xff00ff00);
        host->files["app:/preroll/preroll2.png"] = runtime::encodePng(border->rgba, 200, 400);
    }
    listen();
    auto descriptor = std::string(*runtime::embeddedFile("app/Vardemont-app.xml"));
    facade().ini("1", std::string("preroll/preroll.png"), std::string("preroll/preroll2.png"), descriptor);
    createContext();
    EXPECT_EQ(facade().readinessCount(), 1u);
    frames(1);
    // The first frame shows the preroll alone. The bars follow within the next two, and readiness
    // waits for them.
    ASSERT_EQ(host->pictures.size(), 1u);
    auto& preroll = host->pictures.begin()->second;
    EXPECT_EQ(preroll.x, 141);
    EXPECT_EQ(preroll.picture->width, 853);
    EXPECT_EQ(preroll.picture->height, 640);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(Events::READY)), 0);
    frames(2);
    ASSERT_EQ(host->pictures.size(), 3u);
    EXPECT_EQ(facade().borderCount(), 2);
    std::vector<std::pair<double, int>> bars;
    // The width picks out the bars, since the preroll is 853 wide. The right one was added first,
    // at 141 + 853 = 994.
    for (auto& [handle, shown] : host->pictures)
        if (shown.picture->width == 141) bars.push_back({shown.x, shown.picture->height});
    EXPECT_EQ(bars, (std::vector<std::pair<double, int>>{{994, 640}, {0, 640}}));
    // Everything on the native stage, as a person would see it.
    auto screen = framework::makePicture(1136, 640);
    // Rows are copied over without blending, four bytes a pixel. Each picture must lie wholly
    // inside 1136 by 640, as nothing here clips it.
    for (auto& [handle, shown] : host->pictures)
        for (int y = 0; y < shown.picture->height; ++y)
            std::copy_n(&shown.picture->rgba[static_cast<std::size_t>(y) * shown.picture->width * 4],
                        shown.picture->width * 4,
                        &screen->rgba[(static_cast<std::size_t>(y + shown.y) * 1136 + static_cast<std::size_t>(shown.x)) * 4]);
    std::filesystem::create_directories("build/pictures");
    runtime::writePng("build/pictures/framework_preroll_1136x640.png", screen->rgba, 1136, 640);
    // The three columns lie in the three pictures: 1000 beyond the right bar's start at 994, 70
    // within the left 141, and 568 in the middle. Each bar holds the end of the border picture
    // from the other side.
    EXPECT_EQ(framework::getPixel32(*screen, 1000, 320), 0xffff0000u);  // right bar: the picture's left end
    EXPECT_EQ(framework::getPixel32(*screen, 70, 320), 0xff00ff00u);    // left bar: its right end
    EXPECT_EQ(framework::getPixel32(*screen, 568, 320), 0xff0000ffu);   // the preroll

    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(Events::READY)), 1);
    // This takes away the preroll and not the borders, which go on filling the space beside the
    // stage during the game.
    facade().clearPreroll();
    frames(1);
    EXPECT_EQ(host->pictures.size(), 2u);  // the bars stay
}

TEST_F(FacadeTest, APrerollThatArrivesAfterTheClearIsDropped) {
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    auto descriptor = std::string(*runtime::embeddedFile("app/Vardemont-app.xml"));
    facade().ini("1", std::string("preroll/preroll.png"), {}, descriptor);
    createContext();
    // The picture has been asked for but has not come yet. When it does, it must not be put up
    // over a running game, where nothing would take it away again.
    facade().clearPreroll();  // the game's atlases were quicker
    frames(3);
    EXPECT_TRUE(host->pictures.empty());
    EXPECT_TRUE(logged("arrived after the preroll was cleared"));
    EXPECT_EQ(facade().readinessCount(), 4u);  // ready all the same
}

// The bar as the library draws it: a 724-unit frame with a 716-unit fill "begun" that starts
// out of sight to the left.
std::shared_ptr<fakes::FakeObject> progressBarClip() {
    // The fill is 716 wide inside a frame of 724, 4 units from each side. Its x is 4 - 716 * (1 -
    // p) for progress p: -712 when empty, 4 when full.
    auto bar = std::make_shared<fakes::FakeObject>();
    bar->box = {0, 0, 724, 32};
    auto fill = std::make_shared<fakes::FakeObject>();
    fill->n = "begun";
    fill->box = {0, 0, 716, 24};
    fill->px = -712;
    fill->py = 4;
    bar->kids.push_back(fill);
    return bar;
}

TEST_F(FacadeTest, TheProgressBarFollowsTheDepositariesAndGoesWithThePreroll) {
    // A stage 1044 wide leaves 1024 for the bar after the margins, so its scale is 1024 / 724.
    host->stage = {1044, 600};
    host->screen = {1044, 600};
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    // The library returns this very object, so the test can follow the bar, and go on reading it
    // after the facade has let it go.
    auto made = progressBarClip();
    library->objects["AssetFirstPreroll"] = [made] { return made; };
    auto& manager = HalcyardGameFrameworkDepositaryManager::instance();
    // The queued class makes nothing. It is there so that the queue is not empty when the preroll
    // is placed, as the bar would be hidden otherwise.
    manager.add("AssetsLater", [] { return HalcyardGameFrameworkDepositaryManager::Made{}; });
    facade().ini("1", std::string("preroll/preroll.png"), {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
    frames(1);
    ASSERT_EQ(host->objects.size(), 1u);
    ASSERT_EQ(host->pictures.size(), 1u);
    EXPECT_GT(host->objects.begin()->first, host->pictures.begin()->first);  // drawn over the preroll
    ASSERT_EQ(facade().progressBar(), made);
    EXPECT_TRUE(made->shown);
    EXPECT_DOUBLE_EQ(made->sx, 1024.0 / 724);  // the stage less 10 pixels each side
    EXPECT_DOUBLE_EQ(made->sy, 1024.0 / 724);
    EXPECT_EQ(made->px, 10);
    // Placed from below: the stage's height less the scaled 32 units of the bar and the margin of
    // 10.
    EXPECT_DOUBLE_EQ(made->py, 600 - 32 * 1024.0 / 724 - 10);

    auto& fill = *made->kids[0];
    // For 0.25 the fill goes from -712 to 4 - 537 = -533, and for 1 from there to 4. Halfway it
    // must lie strictly between the two, which rules out both a jump and a late start.
    for (double p : {0.25, 1.0}) {
        manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, p);
        frames(30);  // half way: neither where it was nor where it goes
        EXPECT_GT(fill.px, p == 1.0 ? 4 - 716 * 0.75 : -712);
        EXPECT_LT(fill.px, 4 - 716 * (1 - p));
        frames(31);
        EXPECT_DOUBLE_EQ(fill.px, 4 - 716 * (1 - p));
        EXPECT_DOUBLE_EQ(facade().prerollProgress(), p);
    }
    // A newer progress takes over at once from one still under way.
    manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 0.5);
    frames(2);
    manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 0.75);
    frames(61);
    EXPECT_DOUBLE_EQ(fill.px, 4 - 716 * 0.25);
    // No tween is left over, so the one towards 0.5 was ended and is not still pulling at the
    // fill.
    EXPECT_EQ(host->engine.numTweens(), 0u);

    // Starts a new movement, so that the bar is cleared while its fill is under way.
    manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 0.0);
    frames(2);
    facade().clearPreroll();
    frames(2);
    EXPECT_TRUE(host->objects.empty());
    EXPECT_TRUE(host->pictures.empty());
    EXPECT_FALSE(facade().progressBar());
    EXPECT_EQ(host->engine.numTweens(), 0u);  // the fill's tween went with it
    // The clip outlives its removal through `made`, so its position can still be read. Progress
    // reported after the clear must not move it.
    const double left = fill.px;
    manager.dispatchEventWith(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 1.0);
    frames(70);
    EXPECT_EQ(fill.px, left);
}

// The game's way: the atlas set queued before the preroll is placed, so the bar shows, and
// its fill follows the set's atlases as they come in, then the queue's end.
TEST_F(FacadeTest, TheBarFillsAsAQueuedAtlasSetComesIn) {
    std::vector<HalcyardGameFrameworkAbstractAtlasDepositary::XmlEntry> xmls;
    std::vector<HalcyardGameFrameworkAbstractAtlasDepositary::PictureEntry> pictures;
    // Four pairs in one set make the progress go in quarters.
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        host->files["app:/dep/xml/a" + n + ".xml"] = fakes::atlasXml({"A" + n});
        host->files["app:/dep/png/x2/a" + n + ".png"] = fakes::pngBytes(16, 16, 0xffffffff);
        xmls.push_back("dep/xml/a" + n + ".xml");
        pictures.push_back("dep/png/@/a" + n + ".png");
    }
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    auto made = progressBarClip();
    library->objects["AssetFirstPreroll"] = [made] { return made; };
    facade().ini("1", std::string("preroll/preroll.png"), {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
    auto& manager = HalcyardGameFrameworkDepositaryManager::instance();
    // Added after `ini` but before the first frame, in which the preroll is placed and the queue
    // is looked at to decide whether the bar shows. The set itself is built only when the queue
    // reaches it, so the lists are captured by value.
    manager.add("GameSet", [xmls, pictures] {
        return HalcyardGameFrameworkDepositaryManager::Made(
            std::make_shared<HalcyardGameFrameworkAbstractAtlasDepositary>("game", xmls, pictures));
    });
    std::vector<double> seen;
    manager.addEventListener(HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, [&](const runtime::Event& e) {
        seen.push_back(std::any_cast<double>(e.data()));
    });
    createContext();
    frames(1);
    ASSERT_EQ(facade().progressBar(), made);
    EXPECT_TRUE(made->shown);
    frames(30);
    // A set reports the share of its atlases that are in, and each value comes once: the last
    // atlas and the end of the queue do not both report 1.
    EXPECT_EQ(seen, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_DOUBLE_EQ(facade().prerollProgress(), 1);
    // The progress value is already 1, but the fill glides after it, so only its departure from
    // the empty position can be checked here.
    EXPECT_GT(made->kids[0]->px, -712);  // on its way in
}

TEST_F(FacadeTest, TheBarIsHiddenWhenNothingIsQueued) {
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    auto made = progressBarClip();
    library->objects["AssetFirstPreroll"] = [made] { return made; };
    facade().ini("1", std::string("preroll/preroll.png"), {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
    frames(1);
    // The bar is on the stage all the same, just not shown.
    ASSERT_EQ(host->objects.size(), 1u);
    EXPECT_FALSE(made->shown);
}

TEST_F(FacadeTest, APrerollWithoutTheBarClassStillShowsAndFollowsProgress) {
    // The library is given no "AssetFirstPreroll", so the bar cannot be made. That is logged and
    // the preroll goes up without it.
    host->files["app:/preroll/preroll.png"] = fakes::pngBytes(1024, 768, 0xff0000ff);
    facade().ini("1", std::string("preroll/preroll.png"), {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));
    frames(1);
    EXPECT_EQ(host->pictures.size(), 1u);
    EXPECT_TRUE(host->objects.empty());
    EXPECT_TRUE(logged("no AssetFirstPreroll"));
    HalcyardGameFrameworkDepositaryManager::instance().dispatchEventWith(
        HalcyardGameFrameworkDepositaryManager::DEPOSITARY_PROGRESS, false, 0.5);
    frames(1);
    // The progress is kept by the facade itself and not read off the bar, so it is right without
    // one.
    EXPECT_DOUBLE_EQ(facade().prerollProgress(), 0.5);
}

TEST_F(FacadeTest, TimeFormats) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The second argument says how far up the
    // parts go: 1 stops at minutes and 0 at seconds, and the larger parts are dropped, not carried
    // over, so "2:05" and not "62:05". The leading part has no zero in front. Negative times count
    // as zero.
    EXPECT_EQ(HalcyardGameFrameworkAddons::getTimeFormat(3725), "1:02:05");
    EXPECT_EQ(HalcyardGameFrameworkAddons::getTimeFormat(3725, 1), "2:05");
    EXPECT_EQ(HalcyardGameFrameworkAddons::getTimeFormat(3725, 0), "5");
    EXPECT_EQ(HalcyardGameFrameworkAddons::getTimeFormat(-4), "0:00:00");
}

}  // namespace

namespace {

class RuntimeKindTest : public fakes::FrameworkTest {};

TEST_F(RuntimeKindTest, GameGlobalTellsInstalledFromBrowserAndLogsItsBlockOnce) {
    struct Case {
        const char* player;
        bool air;
    } cases[] = {{"Desktop", true}, {"PlugIn", false}, {"ActiveX", false}};
    for (auto& c : cases) {
        host->player = c.player;
        relaunch();
        // Cleared after the restart, so the counts below cover this launch alone.
        clearLog();
        EXPECT_EQ(GyrfalGameGlobal::instance().isAir(), c.air) << c.player;
        // Asked a second time on purpose of the count below: the block is written on first use,
        // and later calls must not repeat it.
        EXPECT_EQ(GyrfalGameGlobal::instance().isAir(), c.air) << c.player;
        auto log = lines();
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("isAir ") + (c.air ? "true" : "false")), 1) << c.player;
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("screenResolutionX 1024")), 1) << c.player;
    }
}

}  // namespace
