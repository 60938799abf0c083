// One cell of the preset board: row, column and a block picture name or "Random".
#pragma once

#include <string>

class PuzzleVO {
public:
    int row = 0;
    int col = 0;
    std::string type;
};
