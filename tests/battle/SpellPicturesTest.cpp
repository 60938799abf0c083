// The six spells drawn through the GL renderer offscreen over a battle: each one's intro at the
// armies, its highlight on the board and its effect, written to build/pictures/spell_*.png for
// a person to look at and checked where the picture must change.
#include "SpellFixture.h"

#include "game/magic/SpellAntiFreez.h"
#include "game/magic/SpellBoom.h"

namespace {

using namespace spell_test;

const gyrfal::Rectangle kArmies{0, 60, 1024, 260};
const gyrfal::Rectangle kBoard{299, 328, 426, 426};

class SpellPicturesTest : public SpellFixture {
public:
    // Plays `seconds` more and writes the frame as spell_<name>.png.
    Pixels at(double seconds, const std::string& name) {
        runFor(seconds);
        return shoot("spell_" + name + ".png");
    }
    // The next spell in a battle of its own on the same board (quicker than waiting for the
    // last one's medals and refill).
    void next(const std::vector<std::string>& rows) {
        exitBattle();
        newBattle("Elf", 6, rows);
    }
};

TEST_F(SpellPicturesTest, IntroHighlightAndEffectOfEachSpell) {
    if (!startSpellRun(true, "Elf", 6)) GTEST_SKIP() << "no offscreen GL: " << glError;
    // A board with every target: attack, defence, water and frozen blocks, no line.
    const std::vector<std::string> rows = {"AWFDAE", "DEWFAW", "WFDAED", "EDFWDF", "AAWEFW", "FWEDWA"};
    fillBoard(rows);
    frames(2);
    const auto rest = shoot("spell_rest.png");

    // The fire rain, level 3: the fire clip at the human's army, the attack blocks flashing,
    // five of them dying in bursts.
    cast("fire", "random", 3);
    auto intro = at(0.4, "random_intro");
    EXPECT_GT(changed(rest, intro, kArmies), 2000);
    auto lit = at(0.85, "random_highlight");
    EXPECT_GT(changed(rest, lit, kBoard), 2000);
    at(0.15, "random_effect");

    // The drain (earth random), level 3: the clips over both armies.
    next(rows);
    cast("earth", "random", 3);
    at(0.75, "drain_intro");
    at(0.65, "drain_effect");

    // The fire boom, level 3, by the computer: the bomb on the fullest blast.
    next(rows);
    auto boom = std::dynamic_pointer_cast<SpellBoom>(cast("fire", "boom", 3, 2));
    at(0.4, "boom_intro");
    auto bomb = at(1.0, "boom_highlight");
    EXPECT_TRUE(boom->bomb());
    EXPECT_GT(changed(rest, bomb, kBoard), 2000);
    at(0.55, "boom_effect");
    EXPECT_FALSE(boom->bomb());

    // The changing spells' effects are shot once the dying clips over the changed cells have
    // played, with the highlights fading out.
    // The fire replace, level 3: water to fire.
    next(rows);
    cast("fire", "replace", 3);
    at(0.4, "replace_intro");
    at(0.85, "replace_highlight");
    at(0.55, "replace_effect");

    // The super mana (earth replace), level 3: attack and defence to uni.
    next(rows);
    cast("earth", "replace", 3);
    at(0.75, "supermana_intro");
    at(1.05, "supermana_highlight");
    auto uni = at(0.55, "supermana_effect");
    EXPECT_GT(changed(rest, uni, kBoard), 2000);

    // The freeze (water replace), level 3, by the computer: water blocks freeze.
    next(rows);
    cast("water", "replace", 3, 2);
    at(0.4, "freez_intro");
    at(0.85, "freez_highlight");
    auto frozen = at(0.55, "freez_effect");
    runFor(1);

    // The thaw: no intro; the frozen blocks glow and turn back into water.
    auto thaw = castSpell(thawRecord());
    ASSERT_FALSE(std::dynamic_pointer_cast<SpellAntiFreez>(thaw)->targets().empty());
    at(0.4, "thaw_highlight");
    auto water = at(0.55, "thaw_effect");
    EXPECT_GT(changed(frozen, water, kBoard), 1000);
}

}  // namespace
