// The main menu, credits and final victory screens on the real factory, layout and atlases:
// what each build shows, its links (touch when installed, native clicks in a browser), the
// sound and music switches with their store record, and the ways between the screens.
#include <set>

#include "ScreensTestEnv.h"
#include "gyrfal/TextField.h"
#include "screens/HudPanel.h"
#include "screens/ScreenCredits.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomTextfield.h"

namespace {

using namespace screens_test;
using K = runtime::BackendEvent::Kind;

// Adds to the shared fixture a typed element lookup, a read of the stored volumes, a check for a
// native click listener and a screen switch run to its end.
class MenuScreensTest : public ScreensTest {
public:
    // Null both when nothing of that name is on show and when the element is of another type, so
    // check the result before using it.
    std::shared_ptr<CustomClip> clip(const std::string& name) const {
        return std::dynamic_pointer_cast<CustomClip>(find(name));
    }
    // Reads the volume back from the save cookie rather than from the sound manager, so a switch
    // that changed the sound without saving it is noticed. Gives nothing when the "sound" value is
    // no record, as in the damaged case below, or lacks the field.
    std::optional<double> storedVolume(const char* field) const {
        auto value = GV::saveCookie->get("sound");
        auto* r = value.record();
        if (!r || !r->find(field)) return std::nullopt;
        return r->find(field)->number();
    }
    // Asks the application, not the button: the browser links hang on its native Click event,
    // while the installed build's links answer touches and leave no listener here.
    bool listensToClicks() const { return app->hasEventListener(runtime::Application::Click); }
    // Runs the frames of the switch as well, so that the lookups after it see the new screen's
    // elements.
    void goTo(const std::shared_ptr<IScreens>& screen) {
        manager->setScreen(screen);
        frames(kSwitchFrames);
    }
};

TEST_F(MenuScreensTest, EachBuildShowsItsOwnLinkButtons) {
    struct Case {
        Build build;
        std::set<std::string> shown, hidden;
        bool clicks;
    };
    const std::set<std::string> always = {"AssetButtonNewgameBig", "BtnCredits", "MenuButtonSound", "MenuButtonMusic"};
    // Installed and Browser show the same buttons and differ in the click listener alone; Partner
    // swaps both links for the walkthrough button.
    const Case cases[] = {
        {Build::Installed, {"MainMenuMoreGame", "MainMenuTopScore"}, {"BtnWalk2"}, false},
        {Build::Browser, {"MainMenuMoreGame", "MainMenuTopScore"}, {"BtnWalk2"}, true},
        {Build::Partner, {"BtnWalk2"}, {"MainMenuMoreGame", "MainMenuTopScore"}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.build));
        start(c.build);
        EXPECT_EQ(manager->getScreen()->id(), GV::SCREEN_MAIN_MENU);
        for (auto& name : always) EXPECT_TRUE(find(name)) << name;
        for (auto& name : c.shown) EXPECT_TRUE(find(name)) << name;
        for (auto& name : c.hidden) EXPECT_FALSE(find(name)) << name;
        EXPECT_EQ(listensToClicks(), c.clicks);
        // The background lies under everything else.
        ASSERT_GT(manager->container()->numChildren(), 0);
        // Child 0 is drawn first and so lies lowest; a width of 1024, the whole design space,
        // tells that it is the background.
        EXPECT_EQ(manager->container()->getChildAt(0)->getBounds(nullptr).width, 1024);
    }
}

TEST_F(MenuScreensTest, InstalledLinksAnswerTouches) {
    start(Build::Installed);
    tapElement("MainMenuMoreGame");
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos")}));
    EXPECT_TRUE(logged("GAME_ENGINE.gotoMoreGame(e)"));
    tapElement("MainMenuTopScore");  // no leaderboard off iOS: nothing opens
    EXPECT_TRUE(logged("GAME_ENGINE.gotoTopScore(e)"));
    // The log line above proves that the handler ran, the unchanged count that it opened no page.
    EXPECT_EQ(host->opened.size(), 1u);

    goTo(manager->getScreenCredits());
    EXPECT_FALSE(listensToClicks());
    tapElement("CreditsLogo");
    EXPECT_TRUE(logged("GAME_ENGINE.gotoLogo(e)"));
    // The list grows over the whole run, so the same page stands in it twice: once from the menu's
    // button, once from the logo.
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("publisherIos"), page("publisherIos")}));
}

TEST_F(MenuScreensTest, BrowserLinksOpenOnlyFromNativeClicksEdgesIncluded) {
    start(Build::Browser);
    auto more = bounds("MainMenuMoreGame");
    auto top = bounds("MainMenuTopScore");

    // A touch that ends elsewhere is no click on the button: nothing opens.
    pointer(K::PointerDown, more.x + 10, more.y + 10);
    // A frame between press and release lets the press be handled on the button before the pointer
    // comes up far away from it.
    frames(1);
    pointer(K::PointerUp, 1010, 10);
    frames(1);
    EXPECT_TRUE(host->opened.empty());

    struct Click {
        float x, y;
        bool opens;
    };
    // The button's bounds are inclusive: a click exactly on the left, top, right or bottom edge
    // opens the page, while 1 px to the left or half a pixel below does not.
    const Click clicks[] = {
        {more.x, more.y, true},
        {more.right(), more.bottom(), true},
        {more.x - 1, more.y + 5, false},
        {more.x + 5, more.bottom() + 0.5f, false},
    };
    for (auto& c : clicks) {
        host->opened.clear();
        tap(c.x, c.y);
        // The count must be exactly one, since a tap also carries touch events and these must not
        // open the page a second time.
        EXPECT_EQ(host->opened.size(), c.opens ? 1u : 0u) << c.x << "," << c.y;
        if (c.opens && !host->opened.empty()) {
            EXPECT_EQ(host->opened[0], page("portalHome"));
        }
    }

    // Top scores go to the portal's score page; without a portal nothing happens.
    host->opened.clear();
    tap(top.x + top.width / 2, top.y + top.height / 2);
    EXPECT_TRUE(host->opened.empty());
    auto portal = std::make_shared<RecordingPortal>();
    // Set while the menu is already up: the links look for the portal at the moment of the click,
    // not when the screen is built.
    Preloader::_PellucorApi = portal;
    tap(top.x + top.width / 2, top.y + top.height / 2);
    tap(more.x + more.width / 2, more.y + more.height / 2);
    // With a portal the more-games link goes through it as well, instead of opening the portalHome
    // page as it did above.
    EXPECT_EQ(portal->calls, (std::vector<std::string>{"navigateTo TO_GAME_SCORE", "navigateTo TO_PORTAL_BY_MORE_GAMES"}));
    EXPECT_TRUE(host->opened.empty());
}

TEST_F(MenuScreensTest, BrowserClicksAreMappedThroughALetterboxedViewport) {
    // Has to be set before the start. 1280 - 1024 leaves 256 px, half on each side, and the design
    // space keeps its scale.
    windowWidth = 1280;  // the design space sits in the middle with 128 px margins
    start(Build::Browser);
    frames(2);
    auto more = bounds("MainMenuMoreGame");
    struct Click {
        float windowX, windowY;
        bool opens;
    };
    // Bounds are in design space and taps in window space, so a hit needs the margin added: window
    // x 128 + more.x + 5 maps back to more.x + 5.
    const Click clicks[] = {
        {128 + more.x + 5, more.y + 5, true},
        {128 + more.right(), more.bottom(), true},
        {more.x + 5, more.y + 5, false},  // where the button would be without the margin
        {60, more.y + 5, false},          // in the margin
    };
    for (auto& c : clicks) {
        host->opened.clear();
        tap(c.windowX, c.windowY);
        EXPECT_EQ(host->opened.size(), c.opens ? 1u : 0u) << c.windowX << "," << c.windowY;
    }
}

TEST_F(MenuScreensTest, BrowserClickListenersLiveOnlyWhileTheirScreenIsShown) {
    start(Build::Browser);
    auto more = bounds("MainMenuMoreGame");
    goTo(manager->getScreenVictory());
    EXPECT_FALSE(listensToClicks());
    // Taps the place where the menu's button stood; a listener left over from the menu would open
    // its page here.
    tap(more.x + 5, more.y + 5);
    EXPECT_TRUE(host->opened.empty());

    goTo(manager->getScreenCredits());
    EXPECT_TRUE(listensToClicks());
    auto logo = bounds("CreditsLogo");
    tap(logo.x + logo.width / 2, logo.y + logo.height / 2);
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("portalHome")}));

    goTo(manager->getScreenMainMenu());
    // Shows the screen that is already up once more. If the listener were added twice, the single
    // tap below would put two entries in the list.
    goTo(manager->getScreenMainMenu());  // replay: still one listener
    host->opened.clear();
    tap(more.x + 5, more.y + 5);
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("portalHome")}));

    // Screens that go away while shown leave no listener behind.
    manager.reset();
    // The fixture and GV each hold the manager, so both have to let go before it and its screens
    // are destroyed.
    GV::screenManager.reset();
    EXPECT_FALSE(listensToClicks());
    tap(more.x + 5, more.y + 5);
    // Still the one page from the tap before; this tap added nothing.
    EXPECT_EQ(host->opened.size(), 1u);
}

TEST_F(MenuScreensTest, PartnerPortalShowsOnlyTheWalkthroughLink) {
    start(Build::Partner);
    auto walk = bounds("BtnWalk2");
    tap(walk.x + walk.width / 2, walk.y + walk.height / 2);
    EXPECT_EQ(host->opened, (std::vector<std::string>{page("walkthrough")}));

    goTo(manager->getScreenCredits());
    auto logo = bounds("CreditsLogo");
    tap(logo.x + logo.width / 2, logo.y + logo.height / 2);
    // The logo is no link in this build, so the count stays at the walkthrough page's one.
    EXPECT_EQ(host->opened.size(), 1u);
}

TEST_F(MenuScreensTest, SwitchesShowTheStoredStateAndSaveEveryPress) {
    using runtime::Record;
    auto volumes = [](double sound, double music) {
        Record r;
        r.set("soundVolume", sound);
        r.set("musicVolume", music);
        return runtime::Value(std::move(r));
    };
    struct Case {
        const char* name;
        std::map<std::string, runtime::Value> stored;
        int soundFrame, musicFrame;
    };
    // Frame 0 is the switch on, frame 1 off. A missing record and a damaged one both start with
    // the two channels on.
    const Case cases[] = {
        {"first run", {}, 0, 0},
        {"music off earlier", {{"sound", volumes(0.7, 0)}}, 0, 1},
        {"both off earlier", {{"sound", volumes(0, 0)}}, 1, 1},
        {"damaged record", {{"sound", runtime::Value("loud")}}, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(Build::Installed, c.stored);
        ASSERT_TRUE(clip("MenuButtonSound") && clip("MenuButtonMusic"));
        EXPECT_EQ(clip("MenuButtonSound")->currentFrame(), c.soundFrame);
        EXPECT_EQ(clip("MenuButtonMusic")->currentFrame(), c.musicFrame);

        // A press flips the channel and is in the store at once.
        tapElement("MenuButtonMusic");
        // Traced for "music off earlier": frame 1 before the press, so music comes on, the frame
        // goes to 0 and both the live and the stored volume become 0.7.
        const bool musicNowOn = c.musicFrame == 1;
        EXPECT_EQ(clip("MenuButtonMusic")->currentFrame(), musicNowOn ? 0 : 1);
        EXPECT_DOUBLE_EQ(SOUND_MANAGER::instance().currentVolumeMusic(), musicNowOn ? 0.7 : 0);
        EXPECT_EQ(storedVolume("musicVolume"), musicNowOn ? 0.7 : 0);
        // Pressing music writes the sound volume too, so even a first run has both fields in the
        // store after one press.
        EXPECT_EQ(storedVolume("soundVolume"), c.soundFrame == 1 ? 0 : 0.7);

        tapElement("MenuButtonSound");
        EXPECT_EQ(clip("MenuButtonSound")->currentFrame(), c.soundFrame == 1 ? 0 : 1);
        EXPECT_EQ(storedVolume("soundVolume"), c.soundFrame == 1 ? 0.7 : 0);

        // The next visit, and the next run, show what was saved.
        goTo(manager->getScreenCredits());
        goTo(manager->getScreenMainMenu());
        EXPECT_EQ(clip("MenuButtonMusic")->currentFrame(), musicNowOn ? 0 : 1);
        // Taken from the cookie before the restart, then handed to the new run as its only stored
        // value.
        auto saved = GV::saveCookie->get("sound");
        start(Build::Installed, {{"sound", saved}});
        EXPECT_EQ(clip("MenuButtonMusic")->currentFrame(), musicNowOn ? 0 : 1);
        EXPECT_EQ(clip("MenuButtonSound")->currentFrame(), c.soundFrame == 1 ? 0 : 1);
    }
}

TEST_F(MenuScreensTest, ButtonsLeadBetweenTheScreens) {
    start(Build::Installed);
    // Held here so that the element outlives its screen and can still be asked whether it was
    // disposed.
    auto newGame = find("AssetButtonNewgameBig");
    tapElement("BtnCredits");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenCredits());
    EXPECT_TRUE(newGame->disposed());  // the menu's elements went with its layer
    EXPECT_EQ(manager->getScreenCredits()->id(), std::nullopt);

    tapElement("credits_btnClose");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());

    goTo(manager->getScreenVictory());
    EXPECT_EQ(manager->getScreenVictory()->id(), std::nullopt);
    EXPECT_TRUE(find("AssetScreenVictory_bg"));
    tapElement("btnVictoryPlay");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());

    // A direct exit() is logged and leaves the menu in place: the tap on new game that follows
    // still works.
    manager->getScreen()->exit();
    EXPECT_TRUE(logged("ScreenMainMenu.exit()"));
    // New game leads to the save slots.
    tapElement("AssetButtonNewgameBig");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenSlot());
}

TEST_F(MenuScreensTest, CreditsShowEveryLineThatHasAPlaceAndNoStrayText) {
    start(Build::Installed);
    goTo(manager->getScreenCredits());
    std::vector<std::string> shown;
    for (auto& child : manager->container()->children()) {
        auto text = std::dynamic_pointer_cast<CustomTextfield>(child);
        if (!text) continue;
        shown.push_back(text->text());
        auto r = text->getBounds(nullptr);
        EXPECT_GT(r.y, 50) << text->text();  // nothing in the top-left corner
        EXPECT_GT(r.width, 100) << text->text();
    }
    // Built from the same credit lines, less those without a layout entry and in upper case.
    // Comparing whole lists checks the order too, and that no extra text is shown.
    std::vector<std::string> expected;
    for (auto& [key, line] : ScreenCredits::creditLines())
        if (GV::getParamByElementName(key)) {
            std::string upper;
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char may hold for bytes outside ASCII.
            for (char ch : line) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            expected.push_back(upper);
        }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.front(), "CREDITS");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "LOCALIZATION"), 0);
    EXPECT_TRUE(logged("ScreenCredits.initScreen() no layout for ScreenCredits_tf_credits7"));

    // The right dragon is the left one mirrored at the right edge.
    std::shared_ptr<gyrfal::DisplayObject> left, right;
    // The first dragon in child order becomes left and the next one right, so this relies on the
    // unmirrored one being added first; the scale check below would catch a swap.
    for (auto& child : manager->container()->children())
        if (child->name() == "AssetDragon") (left ? right : left) = child;
    ASSERT_TRUE(left && right);
    EXPECT_EQ(right->scaleX(), -1);
    EXPECT_NEAR(right->getBounds(nullptr).right(), 1023, 1);
    EXPECT_NEAR(left->getBounds(nullptr).width, right->getBounds(nullptr).width, 0.01);

    // Leaving takes every text field down with the layer.
    goTo(manager->getScreenMainMenu());
    for (auto& child : manager->container()->children()) EXPECT_FALSE(std::dynamic_pointer_cast<CustomTextfield>(child));
}

TEST_F(MenuScreensTest, HudLayerExistsBeforeTheFirstScreenAndStaysAboveIt) {
    start(Build::Installed);
    // Children are drawn in list order, so the HUD panel at index 2 lies above the screen
    // container at index 1.
    auto& kids = display->stage()->children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[1], manager->container());
    EXPECT_EQ(kids[2], manager->hudPanel());
    EXPECT_EQ(manager->getMoreGames()->id(), GV::SCREEN_MORE_GAMES);
    EXPECT_FALSE(logged("initScreen of"));  // every screen built without an error
}

}  // namespace
