// What the popups need of the battle screen: the reset that every way out of a finished battle
// runs before the next screen is shown.
#pragma once

class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;

    // Tears the battle down and clears its values, mana pools, spell stacks and slot tables;
    // safe to repeat.
    virtual void resetParams() = 0;
};
