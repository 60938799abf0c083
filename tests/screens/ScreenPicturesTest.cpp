// The main menu, credits and final victory screens drawn through the GL renderer offscreen with
// the shipped atlases and font; each is written to build/pictures/ for a person to look at and
// checked where its parts must show.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "ScreensTestEnv.h"
#include "language/InitLanguage.h"
#include "saves/SaveGame.h"
#include "screens/elements/CustomSprite.h"
#include "settings/GameSettings.h"
#include "singletons/MoneyManagement.h"
#include "singletons/POPUP.h"
#include "util/GameState.h"

namespace {

using namespace screens_test;

struct Px {
    int r = 0, g = 0, b = 0;
};

class ScreenPicturesTest : public ScreensTest {
public:
    // Shows the screen, lets the gate go, draws one more frame and keeps its pixels.
    void shoot(const std::shared_ptr<IScreens>& screen, const std::string& file) {
        if (screen != manager->getScreen()) {
            manager->setScreen(screen);
            frames(kSwitchFrames);
        }
        frames(2);
        ASSERT_TRUE(backend->readPixels(pixels, width, height));
        ASSERT_EQ(width, 1024);
        std::filesystem::create_directories("build/pictures");
        EXPECT_TRUE(runtime::writePng("build/pictures/" + file, pixels, width, height));
    }
    Px at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // How many pixels of the design rectangle lie within `tolerance` of the colour.
    int count(gyrfal::Rectangle r, unsigned rgb, int tolerance) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                auto p = at(x, y);
                n += std::abs(p.r - static_cast<int>(rgb >> 16)) <= tolerance &&
                     std::abs(p.g - static_cast<int>((rgb >> 8) & 0xff)) <= tolerance &&
                     std::abs(p.b - static_cast<int>(rgb & 0xff)) <= tolerance;
            }
        return n;
    }
    // Distinct colours (to 4 bits a channel) in a rectangle: painted art has many, a hole one.
    int colours(gyrfal::Rectangle r) const {
        std::set<int> seen;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); x += 2) {
                auto p = at(x, y);
                seen.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            }
        return static_cast<int>(seen.size());
    }
    void expectPainted(const std::string& element) {
        auto r = bounds(element);
        EXPECT_GT(colours(r), 12) << element;
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(ScreenPicturesTest, MenuCreditsAndVictoryLookFinished) {
    if (!start(Build::Installed, {}, true)) GTEST_SKIP() << "no offscreen GL: " << glError;
    ASSERT_TRUE(GV::depositary->fontReady());

    shoot(manager->getScreenMainMenu(), "screen_main_menu.png");
    EXPECT_GT(colours({0, 0, 1024, 768}), 200);
    for (auto* name : {"AssetButtonNewgameBig", "BtnCredits", "MainMenuMoreGame", "MainMenuTopScore", "MenuButtonSound",
                       "MenuButtonMusic"})
        expectPainted(name);

    shoot(manager->getScreenCredits(), "screen_credits.png");
    for (auto* name : {"credits_btnClose", "CreditsLogo"}) expectPainted(name);
    // The header and the role lines in their gold, the names in white, inside their boxes.
    EXPECT_GT(count({162, 70, 698, 88}, 0xE09E23, 40), 300);
    EXPECT_GT(count({282, 193, 457, 40}, 0xFFFFFF, 30), 100);
    EXPECT_GT(count({329, 454, 364, 40}, 0xFFFFFF, 30), 100);

    shoot(manager->getScreenVictory(), "screen_victory.png");
    EXPECT_GT(colours({0, 0, 1024, 768}), 200);
    expectPainted("btnVictoryPlay");
}

TEST_F(ScreenPicturesTest, CampaignScreensAndPopupsLookFinished) {
    runtime::Record stored;
    stored.set("total_level", 5);
    stored.set("classPlayerId", "Ork");
    stored.set("coins", 1250);
    if (!start(Build::Installed, {{"AssetSlot1", stored}}, true)) GTEST_SKIP() << "no offscreen GL: " << glError;
    InitLanguage::ini();
    GV::gamesettings = std::make_shared<GameSettings>();
    ASSERT_TRUE(GV::gamesettings->parseXML().ok);

    shoot(manager->getScreenSlot(), "screen_slots.png");
    for (auto* name : {"AssetSlot1", "AssetSlot2", "AssetButtonDeleteSlot1", "PlacePortraitSlot1"}) expectPainted(name);

    shoot(manager->getScreenSelectClass(), "screen_select_class.png");
    for (auto* name : {"Human", "Ork", "Elf", "FrameAvatar1"}) expectPainted(name);

    GV::activeSlot = "AssetSlot1";
    ASSERT_TRUE(SaveGame::instance().loadProfile("AssetSlot1"));
    shoot(manager->getScreenMap(), "screen_map.png");
    for (auto* name : {"ButtonShop", "ButtonMedals", "MapButtonExit", "5", "AlertShop"}) expectPainted(name);

    // The popups once their panels have dropped, over the map.
    auto popup = [&](const std::function<void()>& show, const std::string& file) {
        show();
        frames(64);
        shoot(manager->getScreen(), file);
        auto r = POPUP::instance().panel()->getBounds(nullptr);
        EXPECT_GT(colours(r), 12) << file;
        // The lock dims what lies beside the panel.
        EXPECT_LT(at(4, 4).r + at(4, 4).g + at(4, 4).b, 3 * 110) << file;
    };
    popup([] { POPUP::instance().showHelp(); }, "popup_help.png");
    popup([] { POPUP::instance().showHelpSpell(4); }, "popup_help_spell.png");
    GV::currentLevel = 5;
    GV::enemyClassID = "Human";
    GV::timeLevel = 95;
    MoneyManagement::instance().reset();
    MoneyManagement::instance().addScoreBlock("block_attack", 24);
    popup([] { POPUP::instance().showVictory(); }, "popup_victory.png");
    popup([] { POPUP::instance().showFail(); }, "popup_fail.png");
    GameState::resetAll();
}

}  // namespace
