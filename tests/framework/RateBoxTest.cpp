// The rating module without its service, against a scripted service, and over the in-game
// prompt of our builds, whose state lives in the framework store.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "ScriptedServices.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/extensions/HalcyardRateBoxModule.h"
#include "framework/extensions/InGameRateBox.h"
#include "framework/extensions/PlatformExtensions.h"
#include "framework/host/LibraryXml.h"
#include "framework/view/HalcyardRateBoxSprite.h"
#include "OffscreenRun.h"
#include "gyrfal/Quad.h"
#include "settings/EditionSettings.h"

namespace {

using Events = HalcyardGameFrameworkAddonsEvents;
using Notice = framework::RateBoxNotice;

// Takes the rating module from set-up to the answer and checks the log, the tracker, the store and
// the dialog on the way. The start helper builds a new run, lets the caller bind a rating service
// or none, and brings the facade to ready; rate() then asks for a rating. The answer comes from a
// scripted service, from a tap on the in-game dialog, or at once when there is no service.
// RATEBOX_RATED events are counted in rated and tracker records gather in analytics, so both are
// cleared before a step that is to be counted.
class RateBoxTest : public ::testing::Test {
protected:
    // A fresh run whose registry `bindServices` fills; the facade becomes ready, which sets the
    // module up.
    template <class Bind>
    void start(Bind bindServices) {
        // The old run is destroyed before the new one is built; assigning straight over it would
        // have both alive for a moment, since the right side is made first.
        run.reset();
        run = std::make_unique<HeadlessRun>();
        ASSERT_TRUE(LibraryXml::registerClasses(run->app->classes()));
        bindServices(run->app->classes());
        fakes::RecordingTracker::bind(run->app->classes(), analytics);
        analytics.clear();
        rated = 0;
        run->bind();
        rate().addEventListener(Events::RATEBOX_RATED, [this](const runtime::Event&) { ++rated; });
        run->ini();
        run->display();
        run->frames(2);
    }
    // Members die in reverse order of declaration, so without this the run would outlive analytics
    // and rated, which the tracker and the listener write to.
    void TearDown() override { run.reset(); }

    HalcyardRateBoxModule& rate() { return HalcyardRateBoxModule::instance(); }
    bool tracked(const std::string& action) const { return fakes::tracked(analytics, action); }
    std::shared_ptr<HalcyardRateBoxSprite> dialog() const {
        auto stage = run->gyrfal->stage();
        for (int i = 0; i < stage->numChildren(); ++i)
            if (auto d = std::dynamic_pointer_cast<HalcyardRateBoxSprite>(stage->getChildAt(i))) return d;
        return nullptr;
    }
    // Taps the middle of a choice's button through the touch path.
    void choose(HalcyardRateBoxSprite::Choice choice) {
        auto d = dialog();
        ASSERT_TRUE(d);
        auto b = d->button(choice)->getBounds(nullptr);
        run->tap(b.x + b.width / 2, b.y + b.height / 2);
    }

    std::unique_ptr<HeadlessRun> run;
    std::vector<std::string> analytics;
    int rated = 0;
};

TEST_F(RateBoxTest, WithoutTheServiceRateTakesTheNotNowPathAtOnce) {
    start([](runtime::ClassRegistry&) {});
    EXPECT_EQ(run->count("system RateBox::Error INI RateBox System. Exctension should be in PACKAGE"), 1);
    // No frame is run after this call: the event, the log lines and the tracker record must be
    // there when rate() returns.
    rate().rate();
    EXPECT_EQ(rated, 1);
    EXPECT_TRUE(run->logged("system RateBox: rate"));
    EXPECT_TRUE(run->logged("system RateBox: canceled"));
    EXPECT_TRUE(tracked("|ratebox_canceled"));
    EXPECT_FALSE(tracked("|ratebox_open"));
    EXPECT_EQ(run->count("RateBox::Error INI"), 1);
}

// The service is set up with the store's id (none on Android), the five phrases and four zero
// conditions; it prompts only when its conditions are met and this version was not rated.
TEST_F(RateBoxTest, TheServicePromptsOnlyWhenItsConditionsAreMet) {
    auto service = std::make_shared<fakes::ScriptedRateBox>();
    start([service](runtime::ClassRegistry& r) { service->bind(r, service); });
    EXPECT_EQ(service->appId, "1");
    EXPECT_EQ(service->texts.title, "Game Rating");
    EXPECT_EQ(service->texts.message, "Like this game? Please rate it with 5 stars :)");
    EXPECT_EQ(service->texts.dontAskAgain, "Don't Ask Again");
    EXPECT_EQ(service->calls, (std::vector<std::string>{"setUp 0.000000", "autoPrompt off", "launch"}));
    // The columns are conditions met, version already rated, prompt expected. The prompting row
    // has to stand last: calls is cleared on every pass, and the check after the loop reads
    // calls.back(), which needs an entry.
    struct Case {
        bool met, rated, prompt;
    } cases[] = {{false, false, false}, {true, true, false}, {false, true, false}, {true, false, true}};
    for (auto& c : cases) {
        service->calls.clear();
        analytics.clear();
        service->met = c.met;
        service->rated = c.rated;
        rate().rate();
        EXPECT_TRUE(tracked("|ratebox_open"));
        EXPECT_EQ(service->calls.size(), c.prompt ? 1u : 0u) << c.met << c.rated;
        // Showing the prompt is not an answer yet; the event waits for the service's notice.
        EXPECT_EQ(rated, 0);
    }
    EXPECT_EQ(service->calls.back(), "prompt Game Rating");

    struct NoticeCase {
        Notice notice;
        const char *line, *action;
        int events;
    } notices[] = {{Notice::Shown, "system RateBox: displayed", nullptr, 0},
                   {Notice::Rated, "system RateBox: rated", "|ratebox_rated", 1},
                   {Notice::Later, "system RateBox: canceled", "|ratebox_canceled", 1},
                   {Notice::Never, "system RateBox: will never rate", "|ratebox_never_rated", 1}};
    for (auto& n : notices) {
        rated = 0;
        analytics.clear();
        service->say(n.notice);
        EXPECT_TRUE(run->logged(n.line)) << n.line;
        EXPECT_EQ(rated, n.events) << n.line;
        // The whole list is compared, so one notice must leave exactly one record, while Shown,
        // which has no action, leaves none.
        if (n.action) EXPECT_EQ(analytics, (std::vector<std::string>{std::string("UA-000000-1|com.halcyard.Vardemont_web_1.0.0") + n.action}));
        else EXPECT_TRUE(analytics.empty());
    }

    auto android = std::make_shared<fakes::ScriptedRateBox>();
    run.reset();
    run = std::make_unique<HeadlessRun>();
    android->bind(run->app->classes(), android);
    // This host differs from the runtime's own in its version text alone; with it the store id
    // handed to the service is empty instead of "1".
    struct AndroidHost : RuntimeFrameworkHost {
        using RuntimeFrameworkHost::RuntimeFrameworkHost;
        std::string versionText() const override { return "AND 4,0"; }
    };
    auto host = std::make_shared<AndroidHost>(*run->app);
    HalcyardGameFrameworkAddons::bindHost(host, nullptr);
    run->ini();
    // The start helper would bind the run's usual host, so this part sets up by hand; with no
    // display() and no frames the module needs a direct ini().
    rate().ini();
    EXPECT_EQ(android->appId, "");
}

// Our builds' prompt: shown by what the store holds, its three choices kept there, the rating
// page opened for "rate now", and the module's lines and events for each.
TEST_F(RateBoxTest, TheInGamePromptFollowsTheStoredState) {
    // The build's version is 1.0.0: a rating of that version or a "never" keeps the prompt away,
    // while a rating of 0.9.0 does not. Fields of the wrong type, such as 7 for the version or
    // "yes" for never, count as not set, and a record that is no map counts as none.
    struct Case {
        const char* stored;  // JSON of the "ratebox" record, or empty for none
        bool shown;
    } cases[] = {{"", true},
                 {R"({"ratedVersion": "1.0.0", "never": false, "launches": 3})", false},
                 {R"({"ratedVersion": "0.9.0", "never": false, "launches": 3})", true},
                 {R"({"ratedVersion": "", "never": true, "launches": 3})", false},
                 {R"({"ratedVersion": 7, "never": "yes", "launches": -2})", true},
                 {R"("not a map")", true}};
    for (auto& c : cases) {
        start([](runtime::ClassRegistry& r) { framework::registerPlatformExtensions(r); });
        auto& facade = HalcyardGameFrameworkAddons::instance();
        if (*c.stored) {
            auto json = nlohmann::json::parse(c.stored);
            runtime::Value v;
            if (json.is_object()) {
                runtime::Map m;
                for (auto& [k, val] : json.items()) {
                    if (val.is_string()) m[k] = val.get<std::string>();
                    else if (val.is_boolean()) m[k] = val.get<bool>();
                    else m[k] = static_cast<std::int64_t>(val.get<long long>());
                }
                v = m;
            } else {
                v = json.get<std::string>();
            }
            // The record is written after start has set the module up, so the prompt must read the
            // store when rate() is called and not rely on what it saw at set-up.
            facade.setLocalStore(InGameRateBox::STORE_KEY, v);
        }
        rate().rate();
        run->frames(1);
        EXPECT_EQ(dialog() != nullptr, c.shown) << c.stored;
        EXPECT_EQ(run->logged("system RateBox: displayed"), c.shown) << c.stored;
        // No event in either case: a prompt that is shown has no answer yet, and one that is held
        // back stays silent instead of taking the not-now path.
        EXPECT_EQ(rated, 0) << c.stored;
    }
}

TEST_F(RateBoxTest, TheInGamePromptsChoicesAreKept) {
    // The last two flags tell whether the rating page is opened and whether a second rate() in the
    // same run prompts once more. Only "not now" leaves the question open.
    struct Case {
        HalcyardRateBoxSprite::Choice choice;
        const char* line;
        bool opened, askedAgain;
    } cases[] = {{HalcyardRateBoxSprite::Choice::RateNow, "system RateBox: rated", true, false},
                 {HalcyardRateBoxSprite::Choice::NotNow, "system RateBox: canceled", false, true},
                 {HalcyardRateBoxSprite::Choice::Never, "system RateBox: will never rate", false, false}};
    for (auto& c : cases) {
        start([](runtime::ClassRegistry& r) { framework::registerPlatformExtensions(r); });
        rate().rate();
        run->frames(1);
        auto d = dialog();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->title()->text(), "Game Rating");
        EXPECT_EQ(d->button(HalcyardRateBoxSprite::Choice::Never)->label() != nullptr, true);
        choose(c.choice);
        run->frames(1);
        EXPECT_FALSE(dialog());
        // The event means that the question was answered, whatever the answer: it comes once for
        // "not now" and "never" too.
        EXPECT_EQ(rated, 1);
        EXPECT_TRUE(run->logged(c.line));
        const auto& opened = run->backend->openedUrls();
        EXPECT_EQ(!opened.empty() && opened.back() == "https://www.portal.example/games/vardemont/rate", c.opened);
        rate().rate();
        run->frames(1);
        EXPECT_EQ(dialog() != nullptr, c.askedAgain);
        // The launches are counted once per set-up.
        auto* stored = HalcyardGameFrameworkAddons::instance().getLocalStore(InGameRateBox::STORE_KEY);
        ASSERT_TRUE(stored && stored->map());
        EXPECT_EQ(stored->map()->at("launches"), runtime::Value(1));
    }
}

TEST_F(RateBoxTest, AnEditionWithoutARatingPageAsksNoRating) {
    // The override has to be in place before start sets the module up. With the page set to null
    // the module reports the same error as with no service, although the platform extensions are
    // registered.
    EditionSettings::overrideForTests({{"pages", {{"rating", nullptr}}}});
    start([](runtime::ClassRegistry& r) { framework::registerPlatformExtensions(r); });
    EXPECT_TRUE(run->logged("RateBox::Error INI RateBox System"));
    rate().rate();
    EXPECT_EQ(rated, 1);
    EXPECT_FALSE(dialog());
}

// The prompt as a player sees it, drawn by the real renderer offscreen.
TEST_F(RateBoxTest, ThePromptIsDrawnAboveTheGame) {
    OffscreenRun screen;
    std::string error;
    if (!screen.open(1024, 768, error)) GTEST_SKIP() << error;
    ASSERT_TRUE(LibraryXml::registerClasses(screen.app->classes()));
    framework::registerPlatformExtensions(screen.app->classes());
    // A plain quad plays the game. Its blue is 0xa0, or 160, and the dimming check below wants
    // less than 160 / 2 + 8 = 88 at a point outside the panel.
    screen.gyrfal->stage()->addChild(gyrfal::Quad::create(1024, 768, 0x3060a0));
    ASSERT_TRUE(screen.gyrfal->fonts().registerFontFile("Game", "assets/fonts/LinLibertine_RB.otf"));
    screen.ini(true);
    screen.display();
    screen.frames(3);
    HalcyardRateBoxModule::instance().rate();
    screen.frames(3);
    ASSERT_TRUE(screen.read("framework_rating_prompt"));
    // The game is dimmed around the panel; the panel's parchment shows in the middle.
    EXPECT_LT(screen.at(40, 40)[2], 0xa0 / 2 + 8);
    // The quad's red is 0x30, or 48, so a value above 150 has to come from the panel drawn over
    // it.
    EXPECT_GT(screen.at(512, 330)[0], 150);
}

}  // namespace
