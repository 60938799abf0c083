// The spell shop: nine spells in a grid of three magics by three kinds. A tap on a spell makes
// it the active spell of its kind (a second tap opens its help), a buy button raises its level
// with coins, and the reset takes every level back for a full refund. Every change is saved to
// the active slot before the handler returns, so leaving at once keeps it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"
#include "screens/ShopLooks.h"

class CustomButton;
class CustomClip;
class CustomTextfield;

class ScreenShop : public ScreenBase, public IScreens {
public:
    static constexpr int TOP_LEVEL = 3;

    // Opens the spell help on the page of spell `spellId` (0 to 8).
    using SpellHelp = std::function<void(int spellId)>;

    explicit ScreenShop(ScreensManager& manager);

    std::optional<std::string> id() const override;
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // Back to the level map.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Lets go of the visit's elements, which went with the screen layer.
    void remove() override;

    // The tap handlers, by spell id (0 to 8) or kind (1 to 3).
    void selectSpell(int spellId);
    void showHelpSpell(int category);
    void buyLevel(int spellId);
    void reset();

    // The spell's level plus `step`, at most the top level; with a tag, that rules value of the
    // spell at that level (none when the rules lack it).
    int getSpellMagicLevelParam(int spellId, int step) const;
    std::optional<std::string> getSpellMagicLevelParam(int spellId, int step, const std::string& tag) const;
    // What the next level of the spell costs (the top level's own cost once it is reached).
    double price(int spellId) const;

    // Where the spell help goes; none (the start): the popup layer's spell help.
    void setSpellHelp(SpellHelp help) { _spellHelp = std::move(help); }

private:
    void updateAll();
    void initSpellIcons();
    void setNewSpellParams(int category, int spellId);
    // The id of the active spell of kind `category`; a missing or foreign key is mended first.
    int activeSpellId(int category);
    void showChosen(int spellId);
    void showCoins();
    void openHelp(int spellId);

    SpellHelp _spellHelp;
    ShopLooks _looks;

    // Non-owning: the screen layer of the visit holds them.
    std::weak_ptr<CustomTextfield> _coins;
    std::array<std::weak_ptr<CustomClip>, 3> _icons, _helps;
    std::array<std::weak_ptr<CustomClip>, 9> _frames, _indicators;
    std::array<std::weak_ptr<CustomTextfield>, 9> _prices, _values;
    std::array<std::weak_ptr<CustomButton>, 9> _buy;
};
