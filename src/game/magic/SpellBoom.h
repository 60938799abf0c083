// The "boom" spells: a bomb on the block of the target kind whose blast (the level's mask of
// cells around it) reaches most cells of the board; after 1 s of battle time every cell of the
// blast dies, the magic's own mana blocks and uni blocks among them with medals.
#pragma once

#include <memory>
#include <vector>

#include "game/magic/Spells.h"
#include "vo/MaskVO.h"

class SpellBoom : public Spells {
public:
    // Starts the cast; a record block other than attack, defence or earth only hands the turn
    // on (next frame).
    static std::shared_ptr<SpellBoom> create(std::shared_ptr<SpellVO> vo);
    explicit SpellBoom(std::shared_ptr<SpellVO> vo);

    static constexpr float BOMB_FPS = 12;

    const std::vector<MaskVO>& mask() const { return _arrMask; }
    // Per kept candidate: its distinct blast cells in mask order, and the cells as the mask
    // names them (repeats included); the chosen one's index.
    const std::vector<std::vector<Cell>>& bestBlocks() const { return _arrBestBlocks; }
    const std::vector<std::vector<Cell>>& maskTargets() const { return _arrMaskTargets; }
    int idxOfBestBlocks() const { return _idxOfBestBlocks; }
    // The bomb while it shows.
    std::shared_ptr<CustomClip> bomb() const;
    const std::vector<gyrfal::Point>& bombWavesPoints() const { return _bombWavesPoints; }

    // The candidates' blasts on the board as it stands, and the best of them: the longest
    // distinct list, the first on a tie (-1 for none).
    static void calcMaskedBlocks(const std::vector<Cell>& candidates, const std::vector<MaskVO>& mask,
                                 std::vector<std::vector<Cell>>& distinct, std::vector<std::vector<Cell>>& raw);
    static int getIdxBestBlocks(const std::vector<std::vector<Cell>>& distinct);

private:
    void animation();
    void calcEffect();
    void bombShow();
    void boomBlocksAndRunMedal();

    std::string _manaName;
    std::string _medalName;
    std::vector<MaskVO> _arrMask;
    std::vector<std::vector<Cell>> _arrBestBlocks, _arrMaskTargets;
    int _idxOfBestBlocks = -1;
    std::shared_ptr<CustomClip> _bomb;
    std::vector<gyrfal::Point> _bombWavesPoints;
};
