// The custom controls through the real touch path: what fires on a touch's start, the order of
// handler and sound, sounds by the control's name, removal and disposal, upper-case texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitEnv.h"
#include "media/SoundFX.h"
#include "screens/elements/ButtonDefault.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomImage.h"
#include "screens/elements/CustomSprite.h"
#include "screens/elements/ElementsCreator.h"
#include "screens/elements/TextDefault.h"
#include "settings/GV.h"

namespace {

using Kind = runtime::BackendEvent::Kind;

// Builds buttons, clips, sprites, images and texts through the shared elements factory and checks
// how they react to touches, removal and text changes. Most touch tests queue a pointer event, run
// a frame so that it is delivered, and then look at what the handler recorded and which sound
// classes have a channel. The removal tests read the disposed state and the log instead. The
// pointer coordinates depend on where the factory places each named element, so a changed layout
// would make the presses miss.
class ControlsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // These are the sounds the tests ask about by class name: the common one, the one for
        // buying and the one for levels.
        for (const char* s : {"SoundSelect", "SoundBuy", "SoundSelectLevel"}) addSound(s);
    }
    ElementsCreator& factory() { return *GV::elementsCreator; }
    // A press at a point, one frame for it to arrive, then the release.
    void press(float x, float y) {
        pointer(Kind::PointerDown, x, y);
        frames(1);
        pointer(Kind::PointerUp, x, y);
        frames(1);
    }
    // A sound counts as playing while its class has a channel, so a sound left over from an
    // earlier press counts too.
    bool playing(const std::string& cls) const { return SoundFX::channelOf(cls) != nullptr; }
};

TEST_F(ControlsTest, ButtonRunsItsHandlerFirstAndPlaysItsSoundAfter) {
    std::vector<std::string> order;
    // Declared ahead of the call because the handler captures it by reference and compares it with
    // the event's target; it is assigned by the time a touch can run the handler.
    std::shared_ptr<CustomButton> button;
    button = factory().addButton("victory_btn_map", *stage(), [&](gyrfal::TouchEvent& e) {
        // The sound's state is sampled inside the handler, which is what shows the order of the
        // two.
        order.push_back(std::string("handler, sound ") + (playing("SoundSelect") ? "before" : "not yet"));
        EXPECT_EQ(e.currentTarget(), button.get());
    });
    // Only the press is sent here, so the entry checked below cannot come from the release.
    pointer(Kind::PointerDown, 100, 284);
    frames(1);
    ASSERT_EQ(order, (std::vector<std::string>{"handler, sound not yet"}));
    EXPECT_TRUE(playing("SoundSelect"));
    // The release does not fire again.
    pointer(Kind::PointerUp, 100, 284);
    frames(1);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(ControlsTest, ClipPlaysItsSoundBeforeItsHandlerAndSpritePlaysNone) {
    std::vector<std::string> order;
    auto clip = factory().addClip("level1", *stage());
    clip->setName("5");
    auto record = [&](gyrfal::TouchEvent&) {
        // With both sounds already on, the text becomes "clip handler, sound already with level
        // sound", the single entry expected below.
        order.push_back(std::string("clip handler, sound ") + (playing("SoundSelect") ? "already" : "missing") +
                        (playing("SoundSelectLevel") ? " with level sound" : ""));
    };
    clip->setFunc(record);
    clip->setFunc(record);  // a second set keeps one registration
    press(92, 514);
    ASSERT_EQ(order, (std::vector<std::string>{"clip handler, sound already with level sound"}));

    // Clears the clip's SoundSelect, which would otherwise still count as playing in the sprite's
    // check.
    SoundFX::stopAll();
    auto sprite = factory().addSprite("PlacePortraitSlot1", *stage(), [&](gyrfal::TouchEvent&) { order.push_back("sprite"); });
    press(315, 98);
    EXPECT_EQ(order.back(), "sprite");
    EXPECT_FALSE(playing("SoundSelect"));
}

TEST_F(ControlsTest, OnlyTheStartOfATouchFires) {
    int calls = 0;
    auto button = factory().addButton("victory_btn_map", *stage(), [&](gyrfal::TouchEvent&) { ++calls; });
    auto clip = factory().addClip("AssetSelectBox", *stage(), [&](gyrfal::TouchEvent&) { ++calls; }, gyrfal::Point{400, 400});
    for (auto phase : {gyrfal::TouchPhase::Moved, gyrfal::TouchPhase::Ended, gyrfal::TouchPhase::Stationary,
                       gyrfal::TouchPhase::Hover}) {
        // The events go straight to each control, bypassing hit testing: four phases on two
        // controls make eight dispatches, and a single handler run would show in calls.
        for (gyrfal::DisplayObject* target : {static_cast<gyrfal::DisplayObject*>(button.get()),
                                              static_cast<gyrfal::DisplayObject*>(clip.get())}) {
            gyrfal::Touch t;
            t.phase = phase;
            t.target = target->shared_from_this();
            gyrfal::TouchEvent e({t});
            target->dispatchEvent(e);
        }
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(playing("SoundSelect"));
    // An untouchable control gets no touches at all.
    button->setTouchable(false);
    // The same point fires this button in the first test, so the silence here comes from the
    // touchable flag.
    press(100, 284);
    EXPECT_EQ(calls, 0);
}

TEST_F(ControlsTest, AButtonWithoutHandlerIsSilent) {
    factory().addButton("victory_btn_map", *stage());
    // The press lands on the button as in the other tests; without a handler even the default
    // sound stays off.
    press(100, 284);
    EXPECT_FALSE(playing("SoundSelect"));
}

TEST_F(ControlsTest, AButtonRemovedByItsOwnHandlerPlaysTheSoundOfItsNameAndIsDisposedOnce) {
    std::shared_ptr<CustomButton> button;
    // The handler renames the button before removing it, so the sound and the log line reveal
    // which name each of them used.
    button = factory().addButton("victory_btn_map", *stage(), [&](gyrfal::TouchEvent&) {
        button->setName("renamed");
        button->removeFromParent(true);
    });
    button->setName("buy3");  // the shops rename their buy buttons
    std::weak_ptr<CustomButton> weak = button;
    pointer(Kind::PointerDown, 100, 284);
    frames(1);
    // The sound follows "buy3", the name held when the touch arrived, not "renamed", which the
    // handler had set before the sound was played.
    EXPECT_TRUE(playing("SoundBuy"));
    EXPECT_FALSE(playing("SoundSelect"));
    // The test's own shared pointer keeps the object alive after its removal, so its state can
    // still be read.
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(button->disposed());
    EXPECT_EQ(button->parent(), nullptr);
    // The log carries the new name because the removal ran after the renaming; a count of one
    // shows that it was handled once.
    EXPECT_EQ(logCount("ButtonDefault.removeElement(e) renamed"), 1u);
}

TEST_F(ControlsTest, RemovalDisposesTheControlNotOnAChildsRemoval) {
    auto sprite = factory().addSprite("PlacePortraitSlot1", *stage());
    auto image = sprite->getChildAt(0);
    // Taking a child out must not be mistaken for the removal of the sprite itself.
    sprite->removeChild(image);
    EXPECT_FALSE(sprite->disposed());
    auto again = factory().addImage("AssetBackBg", *sprite);
    // No dispose argument is passed, yet the sprite disposes itself on leaving its parent and
    // takes the image still inside it along.
    sprite->removeFromParent();
    EXPECT_TRUE(sprite->disposed());
    EXPECT_TRUE(again->disposed());
    EXPECT_TRUE(logHas("CustomSprite.removeElement(e)"));

    auto img = factory().addImage("PlacePortraitSlot1", *stage());
    auto clip = factory().addClip("level1", *stage());
    img->removeFromParent();
    clip->removeFromParent();
    EXPECT_TRUE(img->disposed());
    EXPECT_TRUE(clip->disposed());
    // The log line names the image AvatarsNoBorder, not the layout key it was created with.
    EXPECT_TRUE(logHas("CustomImage.removeElement(e) AvatarsNoBorder"));

    // A name kept by the global state keeps the control.
    GV::_vecSavedCashingTextures = {"keep"};
    // The same kind of clip was disposed on removal just above; the listed name is what makes the
    // difference here.
    auto kept = factory().addClip("level1", *stage());
    kept->setName("keep");
    kept->removeFromParent();
    EXPECT_FALSE(kept->disposed());
}

TEST_F(ControlsTest, TextsFollowTheUpperCaseModeAndFallBackToLabelOrKey) {
    auto tf = factory().addText("ScreenSlot_tf_level_value1", *stage(), true, "Level ");
    tf->setText("Level 12");
    EXPECT_EQ(tf->text(), "LEVEL 12");
    tf->setUpperCase(false);
    // The text is set again after the mode change, so the check covers text assigned under the new
    // mode.
    tf->setText("Level 12");
    EXPECT_EQ(tf->text(), "Level 12");
    tf->setFontColor(0x123456);
    EXPECT_EQ(tf->color(), 0x123456u);

    struct Case {
        const char* key;
        const char* label;
        bool upper;
        const char* shown;
    };
    // The rows cover three outcomes. The label ScreenSlot_tf_empty is looked up and shows "New
    // Game"; "Fail" shows as it is; an empty label shows the element's key. Upper case is applied
    // last, so even the key fallback becomes SCREENGAME_TFATTACKLEFT.
    const Case cases[] = {
        {"ScreenSlot_tf_empty1", "ScreenSlot_tf_empty", true, "NEW GAME"},
        {"ScreenSlot_tf_empty1", "ScreenSlot_tf_empty", false, "New Game"},
        {"PopupHelp_tf_header", "help", true, "HELP"},
        {"PopupFail_tf_header", "fail", true, "FAIL"},
        {"PopupFail_tf_header", "Fail", false, "Fail"},
        {"ScreenGame_tfAttackLeft", "", false, "ScreenGame_tfAttackLeft"},
        {"ScreenGame_tfAttackLeft", "", true, "SCREENGAME_TFATTACKLEFT"},
    };
    for (const auto& c : cases) {
        auto t = factory().addText(c.key, *stage(), c.upper, c.label);
        // Key and label are printed on failure because several rows share a key and differ only in
        // label or mode.
        EXPECT_EQ(t->text(), c.shown) << c.key << " / " << c.label;
    }
}

}  // namespace
