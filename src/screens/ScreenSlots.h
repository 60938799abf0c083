// The save-slot screen: the three slots of the store with what each holds, a new game in an
// empty one, a two-tap delete, and the way back to the main menu.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"

class CustomClip;
class CustomTextfield;

class ScreenSlots : public ScreenBase, public IScreens {
public:
    static constexpr int SLOT_COUNT = 3;

    explicit ScreenSlots(ScreensManager& manager);

    std::optional<std::string> id() const override;
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // To the main menu.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Lets go of the visit's elements; nothing of the screen lives outside the display tree.
    void remove() override;

    // A tap on a slot: its profile into GV, the slot becomes the active one, then the map for a
    // stored slot or the side selection for an empty one.
    void slots(gyrfal::TouchEvent& e);
    // The first tap arms the delete clip, the second removes the slot's record; GV is untouched.
    void deleteSlot(gyrfal::TouchEvent& e);

    // "AssetSlot1" to "AssetSlot3" for n = 1 to 3.
    static std::string slotKey(int n);

private:
    struct Slot {
        std::weak_ptr<CustomClip> clip, portrait, del;  // del: the delete clip
        std::weak_ptr<CustomTextfield> level, coins, empty;
    };
    // The slot's own profile into GV: a record's missing fields read as a new profile's, not
    // as those of the slot read before it.
    static bool loadSlot(const std::string& key);
    void showStored(int n);
    // A text of the layer named after its key, which lets taps through.
    std::shared_ptr<CustomTextfield> addLabel(const std::string& key, const std::string& text);
    void showEmpty(int n);
    // 1 to 3 for a control of slot n (its name ends in n); 0 otherwise.
    static int slotOf(const gyrfal::TouchEvent& e);

    std::array<Slot, SLOT_COUNT + 1> _slots;  // index 0 unused
};
