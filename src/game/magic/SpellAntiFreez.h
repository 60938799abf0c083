// The thaw: lowers the frozen flag and turns every frozen block back into water after a 0.5 s
// highlight. It is never queued, hands nothing back and runs beside whatever the board does.
#pragma once

#include <memory>

#include "game/magic/Spells.h"

class SpellAntiFreez : public Spells {
public:
    // Starts at once with the frozen blocks on the board now.
    static std::shared_ptr<SpellAntiFreez> create(std::shared_ptr<SpellVO> vo);
    explicit SpellAntiFreez(std::shared_ptr<SpellVO> vo);

    // The frozen cells it found.
    const std::vector<Cell>& targets() const { return _targets; }

private:
    void calcEffect();

    std::vector<Cell> _targets;
};
