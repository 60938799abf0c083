// The "random" spells: the fire rain burns attack blocks and the water rain washes away
// defence blocks, isolated blocks first, each with a medal of the spell's block; the earth
// drain destroys any cells of the board, each with a "vampire" medal.
#pragma once

#include <memory>
#include <vector>

#include "game/magic/Spells.h"

class SpellRandom : public Spells {
public:
    // Starts the cast; a record block other than attack, defence or earth only hands the turn
    // on (next frame).
    static std::shared_ptr<SpellRandom> create(std::shared_ptr<SpellVO> vo);

    // The cells flashed and the cells drawn of each group, in draw order (for the tests).
    struct Group {
        std::vector<Cell> shown;
        std::vector<Cell> drawn;
        int lit = 0;
        bool done = false;
    };
    const std::vector<Group>& groups() const { return _groups; }
    const std::vector<Cell>& drained() const { return _drained; }

    explicit SpellRandom(std::shared_ptr<SpellVO> vo);

private:
    void animation();
    void calcEffect();
    void calcVampireEffect();
    void lightningBlocks(std::size_t group);
    void selectUsableBlocks(std::size_t group);
    // Kept from the rain's first design and not called: the flashed blocks of a group that were
    // not drawn would go back onto their cells without a filter, grow back to full size over
    // RETURN_TIME, and those tweens be counted down.
    void stopTremorBlocks(std::size_t group);
    void returnScaledBlocks(const std::vector<Cell>& cells);
    void deleteBoxs(const std::shared_ptr<gyrfal::Tween>& tween);
    static constexpr double RETURN_TIME = 0.4;

    std::string _medalId;
    int _scaledBlocks = 0;  // blocks still growing back (returnScaledBlocks)
    std::vector<Group> _groups;
    std::vector<Cell> _drained;
};
