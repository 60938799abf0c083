// One cell of the 6 × 6 board: the block it holds (kind, id and clip) and its fixed place.
// A plain record: the board's rules read and write it without any display code.
#pragma once

#include <memory>
#include <string>

#include "gyrfal/Geometry.h"

class CustomClip;

class MagicBox {
public:
    // The block's clip, a child of the board sprite; null (or meaningless) while the cell is
    // empty, and null on boards that the rules search without clips.
    std::shared_ptr<CustomClip> object;
    // The block kind (its texture name); "" for an empty cell. Every rule reads this.
    std::string typeName;
    // The block id; written when a block is made or changed by a spell, "" after a swap or fall.
    std::string id;
    // Visit mark of the searches: 0 or 1.
    int verify = 0;
    // (col × 71, row × 71) in the board sprite; fixed.
    gyrfal::Point point;
    int row = 0;
    int col = 0;

    bool empty() const { return typeName.empty(); }
};
