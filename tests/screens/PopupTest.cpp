// The popup machinery on the real factory, layout and atlases: the lock and the dropping panel
// with their timings, one popup at a time, the help pages and the spell help, all driven
// through the touch path.
#include "CampaignTestEnv.h"

#include "gyrfal/Juggler.h"

namespace {

using namespace screens_test;

class PopupTest : public CampaignTest {
public:
    POPUP& popup() { return POPUP::instance(); }
    std::shared_ptr<CustomClip> popupClip(const std::string& name) {
        return std::dynamic_pointer_cast<CustomClip>(popup().control(name));
    }
    // Stage children of that name (the popup's lock and panel).
    int onStage(const std::string& name) const {
        int n = 0;
        for (auto& child : display->stage()->children()) n += child->name() == name;
        return n;
    }
};

TEST_F(PopupTest, PanelDropsIntoTheMiddleWhileTheLockDims) {
    ASSERT_TRUE(begin(Build::Installed));
    popup().showHelp();
    auto panel = popup().panel();
    auto lock = popup().lock();
    ASSERT_TRUE(panel && lock);
    // Lock, then panel, on top of the stage.
    auto& kids = display->stage()->children();
    EXPECT_EQ(kids[kids.size() - 1], panel);
    EXPECT_EQ(kids[kids.size() - 2], lock);
    EXPECT_EQ(lock->getBounds(nullptr).width, 1024);
    EXPECT_EQ(lock->getBounds(nullptr).height, 768);
    auto box = panel->getBounds(panel.get());
    EXPECT_EQ(panel->pivotX(), box.width / 2);
    EXPECT_EQ(panel->pivotY(), box.height / 2);
    EXPECT_EQ(panel->x(), 512);
    EXPECT_EQ(panel->y(), -box.height);
    EXPECT_EQ(lock->alpha(), 0);

    frames(30);  // half-way: the panel is on its way, the lock half dimmed
    EXPECT_GT(panel->y(), -box.height);
    EXPECT_LT(panel->y(), 384);
    EXPECT_NEAR(lock->alpha(), 0.35, 0.03);
    frames(32);
    EXPECT_EQ(panel->x(), 512);
    EXPECT_EQ(panel->y(), 384);
    EXPECT_FLOAT_EQ(lock->alpha(), 0.7f);
    EXPECT_FALSE(display->juggler()->containsTweens(panel.get()));
    EXPECT_FALSE(display->juggler()->containsTweens(lock.get()));
    // The panel sits inside the stage.
    auto onScreen = panel->getBounds(nullptr);
    EXPECT_GE(onScreen.x, 0);
    EXPECT_GE(onScreen.y, 0);
    EXPECT_LE(onScreen.right(), 1024);
    EXPECT_LE(onScreen.bottom(), 768);
}

TEST_F(PopupTest, TheLockTakesEveryTouchThatMissesThePanel) {
    ASSERT_TRUE(begin(Build::Installed));
    popup().showHelp();  // the lock is still transparent
    tapElement("BtnCredits");
    frames(kSwitchFrames);
    EXPECT_EQ(manager->getScreen(), manager->getScreenMainMenu());
    popup().remove();
    EXPECT_FALSE(popup().isShown());
    EXPECT_EQ(onStage("lock") + onStage("panel"), 0);
    popup().remove();  // nothing up: nothing happens
    press("BtnCredits");
    EXPECT_EQ(manager->getScreen(), manager->getScreenCredits());
}

TEST_F(PopupTest, HelpPagesTurnBothWaysWrapAroundAndTheDotsFollow) {
    ASSERT_TRUE(begin(Build::Installed));
    popup().showHelp();
    frames(62);
    auto pages = popupClip("help_images");
    auto dots = popupClip("help_radioButtons");
    ASSERT_TRUE(pages && dots);
    const int n = pages->numFrames();
    ASSERT_GT(n, 1);
    EXPECT_GE(dots->numFrames(), n);
    EXPECT_EQ(pages->currentFrame(), 0);
    // The arrows: one picture, the left one mirrored at its own place.
    auto left = popup().control("left"), right = popup().control("right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->scaleX(), -1);
    EXPECT_EQ(right->scaleX(), 1);
    EXPECT_LT(left->getBounds(nullptr).x, right->getBounds(nullptr).x);

    pressPopup("left");
    EXPECT_EQ(pages->currentFrame(), n - 1);
    EXPECT_EQ(dots->currentFrame(), n - 1);
    pressPopup("right");
    EXPECT_EQ(pages->currentFrame(), 0);
    for (int i = 1; i < n; ++i) {
        pressPopup("right");
        EXPECT_EQ(pages->currentFrame(), i);
        EXPECT_EQ(dots->currentFrame(), i);
    }
    pressPopup("right");
    EXPECT_EQ(pages->currentFrame(), 0);
    EXPECT_EQ(dots->currentFrame(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<CustomTextfield>(popup().control("PopupHelp_tf_header"))->text(), "HELP");
}

TEST_F(PopupTest, ClosingRunsTheCallbackOnceEvenWhileThePanelDrops) {
    ASSERT_TRUE(begin(Build::Installed));
    int started = 0;
    popup().showHelp([&] { ++started; });
    frames(20);  // still dropping
    pressPopup("help_close");
    EXPECT_FALSE(popup().isShown());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(onStage("lock") + onStage("panel"), 0);
    frames(60);
    EXPECT_EQ(started, 1);

    // A spell help opened later in the same battle runs nothing on closing.
    popup().showHelpSpell(4);
    frames(62);
    pressPopup("help_spell_close");
    EXPECT_FALSE(popup().isShown());
    EXPECT_EQ(started, 1);
    // Nor does the help button's popup.
    popup().showHelp();
    frames(62);
    pressPopup("help_close");
    EXPECT_EQ(started, 1);
}

TEST_F(PopupTest, SpellHelpOpensAtEachOfTheNineSpells) {
    ASSERT_TRUE(begin(Build::Installed));
    for (int spell = 0; spell < 9; ++spell) {
        popup().showHelpSpell(spell);
        auto pages = popupClip("help_spell_images");
        ASSERT_TRUE(pages);
        EXPECT_EQ(pages->numFrames(), 9);
        EXPECT_EQ(pages->currentFrame(), spell);
        EXPECT_FALSE(popup().control("left"));
        EXPECT_FALSE(popup().control("help_radioButtons"));
    }
    EXPECT_EQ(onStage("lock"), 1);
    EXPECT_EQ(onStage("panel"), 1);
}

TEST_F(PopupTest, APopupAskedForWhileAnotherDropsInReplacesItCleanly) {
    ASSERT_TRUE(begin(Build::Installed));
    popup().showHelp();
    frames(20);
    auto firstPanel = popup().panel();
    auto firstLock = popup().lock();
    popup().showHelpSpell(2);
    EXPECT_TRUE(firstPanel->disposed());
    EXPECT_TRUE(firstLock->disposed());
    EXPECT_FALSE(display->juggler()->containsTweens(firstPanel.get()));
    EXPECT_FALSE(display->juggler()->containsTweens(firstLock.get()));
    EXPECT_EQ(onStage("lock"), 1);
    EXPECT_EQ(onStage("panel"), 1);
    // The new panel drops its own full second from its own start, untouched by the old tweens.
    auto panel = popup().panel();
    const float top = panel->y();
    frames(40);
    EXPECT_LT(panel->y(), 384);
    EXPECT_GT(panel->y(), top);
    frames(22);
    EXPECT_EQ(panel->y(), 384);
    EXPECT_FLOAT_EQ(popup().lock()->alpha(), 0.7f);
}

TEST_F(PopupTest, APopupLivesOnTheStageAcrossScreenSwitches) {
    ASSERT_TRUE(begin(Build::Installed));
    popup().showHelp();
    goTo(manager->getScreenCredits());
    EXPECT_TRUE(popup().isShown());
    auto& kids = display->stage()->children();
    EXPECT_EQ(kids.back(), popup().panel());
    pressPopup("help_close");
    EXPECT_FALSE(popup().isShown());
}

}  // namespace
