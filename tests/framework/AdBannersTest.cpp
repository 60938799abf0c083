// The three ad-banner modules over scripted extensions: the calls each makes of its extension,
// the events and analytics actions each extension answer gives, the begin / finish pairing,
// and the unsupported device, which is asked nothing and logs nothing.
#include <any>

#include "FrameworkFakes.h"
#include "ScriptedServices.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/FrameworkModules.h"

using Events = HalcyardGameFrameworkAddonsEvents;

namespace {

class AdBannersTest : public fakes::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        network->bind(host->registry, network);
        stage->bind(host->registry, stage);
        iad->bind(host->registry, iad);
        iniFacade();
        frames(2);
        host->analytics.clear();
        clearLog();
    }
    // Events as their type, with " #n" where they carry a banner request's number.
    void collect(runtime::EventDispatcher& d, std::initializer_list<const char*> names) {
        for (const char* n : names)
            d.addEventListener(n, [this](const runtime::Event& e) {
                const unsigned* banner = std::any_cast<unsigned>(&e.data());
                events.push_back(e.type() + (banner ? " #" + std::to_string(*banner) : ""));
            });
    }
    // The analytics actions since the last call, without their account and category.
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (const auto& a : host->analytics) out.push_back(a.substr(a.rfind('|') + 1));
        host->analytics.clear();
        return out;
    }
    // The events since the last call.
    std::vector<std::string> taken() {
        auto out = std::move(events);
        events.clear();
        return out;
    }
    using V = std::vector<std::string>;
    // What one notice of a table gave: its analytics action and its event ("": none).
    void expectHeard(int step, const char* action, const char* event) {
        EXPECT_EQ(actions(), *action ? V{action} : V{}) << "step " << step;
        EXPECT_EQ(taken(), *event ? V{event} : V{}) << "step " << step;
    }

    std::shared_ptr<fakes::ScriptedAdNetwork> network = std::make_shared<fakes::ScriptedAdNetwork>();
    std::shared_ptr<fakes::ScriptedStageAd> stage = std::make_shared<fakes::ScriptedStageAd>();
    std::shared_ptr<fakes::ScriptedIAd> iad = std::make_shared<fakes::ScriptedIAd>();
    std::vector<std::string> events;
};

// --- the ad network ------------------------------------------------------------------------------

TEST_F(AdBannersTest, TheAdNetworkShowsEachBannerWithItsKeyAndReportsEveryAnswer) {
    auto& admob = facade().admob();
    collect(admob, {Events::IADS_LOADED, Events::IADS_FAILED});
    ASSERT_TRUE(admob.iniBannerAd("BANNER-1"));
    EXPECT_EQ(network->calls, (V{"key BANNER-1", "banner IAB_MRECT 5 #1"}));
    EXPECT_EQ(admob.banner(), 1u);
    EXPECT_TRUE(taken().empty()) << "nothing until the network answers";

    // Received twice: two events and two actions; then a failure.
    network->say(fakes::ScriptedAdNetwork::Kind::BannerReceived, 1);
    network->say(fakes::ScriptedAdNetwork::Kind::BannerReceived, 1);
    network->say(fakes::ScriptedAdNetwork::Kind::BannerFailed, 1);
    EXPECT_EQ(taken(), (V{"iads_loaded #1", "iads_loaded #1", "iads_failed #1"}));
    EXPECT_EQ(actions(), (V{"ad_action_loaded", "ad_action_loaded", "ad_action_fail"}));

    // A new banner hands the key over again under its own number, at the position and size asked.
    network->calls.clear();
    ASSERT_TRUE(admob.iniBannerAd("BANNER-2", 2, "BANNER"));
    EXPECT_EQ(network->calls, (V{"key BANNER-2", "banner BANNER 2 #2"}));
    admob.hideBanner();
    EXPECT_EQ(network->calls.back(), "hide");
    EXPECT_FALSE(logged("iAds::"));
}

// A full-screen ad is cached, then shown the moment it has arrived, before anyone hears of it.
TEST_F(AdBannersTest, TheAdNetworksFullScreenAdIsShownAsSoonAsItArrives) {
    auto& admob = facade().admob();
    std::vector<std::string> callsWhenHeard;
    admob.addEventListener(Events::IADS_LOADED, [&](const runtime::Event&) { callsWhenHeard = network->calls; });
    collect(admob, {Events::IADS_LOADED, Events::IADS_FAILED});
    ASSERT_TRUE(admob.iniFullScreenAd("FULL-1"));
    EXPECT_EQ(network->calls, (V{"key FULL-1", "cache"}));
    network->say(fakes::ScriptedAdNetwork::Kind::FullScreenReceived);
    EXPECT_EQ(callsWhenHeard, (V{"key FULL-1", "cache", "show full screen"}));
    network->say(fakes::ScriptedAdNetwork::Kind::FullScreenFailed);
    EXPECT_EQ(taken(), (V{"iads_loaded #0", "iads_failed #0"}));
    EXPECT_EQ(actions(), (V{"ad_action_loaded", "ad_action_fail"}));
}

// A device the network does not support: false, no log line, nothing asked of it. An answer
// that comes inside the module's own call is heard at the next frame, not during it.
TEST_F(AdBannersTest, TheAdNetworkOnAnUnsupportedDeviceAndAnAnswerInsideItsCall) {
    auto& admob = facade().admob();
    collect(admob, {Events::IADS_LOADED, Events::IADS_FAILED});
    network->supported = false;
    EXPECT_FALSE(admob.iniBannerAd("K"));
    EXPECT_FALSE(admob.iniFullScreenAd("K"));
    EXPECT_TRUE(network->calls.empty());
    EXPECT_FALSE(logged("iAds::"));
    EXPECT_EQ(admob.banner(), 0u);

    network->supported = true;
    network->answerInsideShow = true;
    ASSERT_TRUE(admob.iniBannerAd("K"));
    EXPECT_TRUE(taken().empty());
    frames(1);
    EXPECT_EQ(taken(), (V{"iads_loaded #1"}));
}

// --- the stage banner ------------------------------------------------------------------------------

TEST_F(AdBannersTest, TheStageBannerDocksByPositionAndFollowsShowAndHide) {
    auto& banner = facade().iads();
    collect(banner, {Events::IADS_BEGIN, Events::IADS_FINISHED});
    banner.iniBannerAd(0);
    EXPECT_TRUE(logged("iAds::Disabled"));
    EXPECT_TRUE(stage->calls.empty());

    banner.iniBannerAd(1);
    EXPECT_EQ(stage->calls, (V{"banner top", "attach"}));
    EXPECT_TRUE(logged("iAds::Banner initialised top"));

    // Hidden before it is made: a bottom banner that stays off the stage until shown.
    stage->calls.clear();
    banner.hide();
    EXPECT_EQ(stage->calls, (V{"detach"}));  // the top banner goes
    stage->calls.clear();
    banner.iniBannerAd(2);
    EXPECT_EQ(stage->calls, (V{"banner bottom", "attach", "detach"}));
    EXPECT_TRUE(logged("iAds::Banner initialised bottom"));
    stage->calls.clear();
    banner.tmpShow(true);  // not wanted on screen: a moment's showing does nothing
    EXPECT_TRUE(stage->calls.empty());
    banner.show();
    EXPECT_TRUE(banner.wanted());
    banner.tmpShow(false);
    banner.tmpShow(true);
    EXPECT_EQ(stage->calls, (V{"attach", "detach", "attach"}));
    EXPECT_TRUE(banner.wanted());

    // Unsupported: the wish is kept, the banner is not touched.
    stage->supported = false;
    stage->calls.clear();
    banner.hide();
    banner.show();
    banner.tmpShow(false);
    EXPECT_TRUE(stage->calls.empty());
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(logged("Exctension should be in PACKAGE"));
}

// Begin and finish pair up; the actions go out on every notice. A banner finishes only with
// its action; a full-screen ad also when it fails to load or goes.
TEST_F(AdBannersTest, TheStageBannersBeginAndFinishPairUp) {
    using K = fakes::ScriptedStageAd::Kind;
    auto& banner = facade().iads();
    collect(banner, {Events::IADS_BEGIN, Events::IADS_FINISHED});
    banner.iniBannerAd(1);
    ASSERT_TRUE(banner.iniFullScreenAd());
    EXPECT_EQ(stage->calls.back(), "full screen");
    EXPECT_TRUE(logged("iAds::Full-screen ad initialised"));
    struct Step {
        K kind;
        bool fullScreen;
        const char* action;  // "" none
        const char* event;   // "" none
    } steps[] = {
        {K::ActionComplete, false, "ad_action_finished", ""},  // a finish with no begin
        {K::ActionStarted, false, "ad_action_begin", "iads_begin"},
        {K::ActionStarted, true, "ad_action_begin", ""},  // a second begin
        {K::LoadFailed, false, "", ""},                   // not a banner's finish
        {K::Unloaded, false, "", ""},
        {K::ActionComplete, false, "ad_action_finished", "iads_finished"},
        {K::ActionComplete, true, "ad_action_finished", ""},
        {K::ActionStarted, true, "ad_action_begin", "iads_begin"},
        {K::LoadFailed, true, "ad_action_finished", "iads_finished"},
        {K::ActionStarted, true, "ad_action_begin", "iads_begin"},
        {K::Unloaded, true, "ad_action_finished", "iads_finished"},
    };
    int n = 0;
    for (const auto& s : steps) {
        clearLog();
        stage->say(s.kind, s.fullScreen);
        expectHeard(++n, s.action, s.event);
        const std::string line = std::string(s.event) == "iads_begin" ? "iAds::Begin" : "iAds::Finished";
        EXPECT_EQ(logged(line), *s.event != '\0') << "step " << n;
    }
}

// --- the phone system's ads -------------------------------------------------------------------------

TEST_F(AdBannersTest, TheIAdModuleAlignsItsBannerAndFallsBackToABannerWithoutFullScreenAds) {
    auto& ads = facade().iadsqerrin();
    collect(ads, {Events::IADS_FAILED, Events::IADS_LOADED});
    ads.iniBannerAd(0);
    EXPECT_TRUE(logged("iAds::Disabled"));
    EXPECT_FALSE(logged("iAds::Initialised"));
    EXPECT_TRUE(iad->calls.empty());
    ads.iniBannerAd(1);
    ads.iniBannerAd(3);
    EXPECT_EQ(iad->calls, (V{"banner top", "banner bottom"}));
    EXPECT_EQ(loggedCount("iAds::Initialised"), 2);

    ads.hideBanner();
    ads.showBanner();
    ads.destroyBannerAd();
    EXPECT_EQ(iad->calls, (V{"banner top", "banner bottom", "visible 0 animated", "visible 1 animated", "destroy"}));

    iad->calls.clear();
    EXPECT_TRUE(ads.iniFullScreenAd());
    EXPECT_EQ(iad->calls, (V{"load full screen 1"}));
    iad->fullScreen = false;
    iad->calls.clear();
    EXPECT_FALSE(ads.iniFullScreenAd());
    EXPECT_EQ(iad->calls, (V{"banner top"}));

    // The service not available: the banner is left alone.
    iad->available = false;
    iad->calls.clear();
    ads.hideBanner();
    ads.showBanner();
    ads.destroyBannerAd();
    EXPECT_TRUE(iad->calls.empty());
    EXPECT_TRUE(taken().empty());
    EXPECT_FALSE(logged("Exctension should be in PACKAGE"));
}

// Every notice sends its action; a banner action that stays in the program begins once and
// finishes once; one that leaves it begins nothing.
TEST_F(AdBannersTest, TheIAdModulesNoticesByTheTable) {
    using K = fakes::ScriptedIAd::Kind;
    auto& ads = facade().iadsqerrin();
    collect(ads, {Events::IADS_BEGIN, Events::IADS_FINISHED, Events::IADS_LOADED, Events::IADS_FAILED,
                  Events::IADS_INTERSITIALS_BEGIN, Events::IADS_INTERSITIALS_FINISHED});
    ads.iniBannerAd(1);
    struct Step {
        K kind;
        bool leaves;
        const char* action;
        const char* event;  // "" none
    } steps[] = {
        {K::BannerActionFinished, false, "ad_action_finished", ""},  // no begin yet
        {K::BannerActionBegan, true, "ad_action_begin", ""},         // leaves the program
        {K::BannerActionFinished, false, "ad_action_finished", ""},
        {K::BannerActionBegan, false, "ad_action_begin", "iads_begin"},
        {K::BannerActionBegan, false, "ad_action_begin", ""},  // a second begin before the finish
        {K::BannerActionFinished, false, "ad_action_finished", "iads_finished"},
        {K::BannerActionFinished, false, "ad_action_finished", ""},
        {K::BannerLoaded, false, "ad_action_loaded", "iads_loaded"},
        {K::FullScreenLoaded, false, "ad_action_loaded", "iads_loaded"},
        {K::BannerFailed, false, "ad_action_fail", "iads_failed"},
        {K::FullScreenFailed, false, "ad_action_fail", "iads_failed"},
        {K::FullScreenActionBegan, false, "ad_inter_action_begin", "iads_intersitials_begin"},
        {K::FullScreenActionFinished, false, "ad_inter_action_finished", "iads_intersitials_finished"},
    };
    int n = 0;
    for (const auto& s : steps) {
        iad->say(s.kind, s.leaves);
        expectHeard(++n, s.action, s.event);
    }
}

}  // namespace
