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

    std::string _medalId;
    std::vector<Group> _groups;
    std::vector<Cell> _drained;
};
