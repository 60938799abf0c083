// The medal shop: six medals with levels 0 to 4. A buy button raises a medal's level with coins
// and the reset takes every level back for a full refund. Every change is saved to the active
// slot before the handler returns, so leaving at once keeps it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "screens/IScreens.h"
#include "screens/ScreenBase.h"
#include "screens/ShopLooks.h"

class CustomButton;
class CustomClip;
class CustomTextfield;

class ScreenMedals : public ScreenBase, public IScreens {
public:
    static constexpr int TOP_LEVEL = 4;
    static constexpr int MEDALS = 6;

    explicit ScreenMedals(ScreensManager& manager);

    std::optional<std::string> id() const override;
    void initScreen() override;
    void play(const gyrfal::TouchEvent* = nullptr) override {}
    // Back to the level map.
    void exit(const gyrfal::TouchEvent* event = nullptr) override;
    // Lets go of the visit's elements, which went with the screen layer.
    void remove() override;

    // The tap handlers, by medal id (0 to 5).
    void buyLevel(int medalId);
    void reset();

    // The rules' cost of the medal at `level`; 0 for a level the rules do not have.
    double getMedalCost(int medalId, int level) const;
    // What the next level costs (the top level's own cost once it is reached).
    double price(int medalId) const;
    // The level the screen sells from, as copied from the profile on entry; 0 for no medal.
    int level(int medalId) const { return medalId >= 0 && medalId < MEDALS ? _levels[medalId] : 0; }

private:
    void updateMedals();
    void changeMedalsLevel(int medalId, int level);
    void showCoins();

    ShopLooks _looks;
    std::array<int, MEDALS> _levels{};

    // Non-owning: the screen layer of the visit holds them.
    std::weak_ptr<CustomTextfield> _coins;
    std::array<std::weak_ptr<CustomClip>, MEDALS> _indicators;
    std::array<std::weak_ptr<CustomTextfield>, MEDALS> _prices;
    std::array<std::weak_ptr<CustomButton>, MEDALS> _buy;
};
