// The board matrix: 6 rows of 6 cells (MagicBox), addressed [row][col], row 0 at the top. It
// moves block contents between cells and knows nothing of clips beyond carrying them, so the
// rules, the move checks and the tests run on it with or without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vo/MagicBox.h"

class BoardMatrix {
public:
    static constexpr int ROWS = 6;
    static constexpr int COLS = 6;
    static constexpr int BOX_SIZE = 71;

    using Cell = std::shared_ptr<MagicBox>;
    using Rows = std::vector<std::vector<Cell>>;

    // No cells until the first build.
    BoardMatrix() = default;
    // A matrix of kinds, one text per cell, rows from the top ("" for an empty cell); rows
    // or cells that are missing stay empty. Clips stay null. For searches without a display.
    static BoardMatrix fromKinds(const std::vector<std::vector<std::string>>& kinds);

    // Replaces every cell with a new empty one at its fixed place.
    void build();
    bool built() const { return !_rows.empty(); }
    // The rows; empty before the first build.
    Rows& rows() { return _rows; }
    const Rows& rows() const { return _rows; }

    // The cell, or null when row or col lies outside 0..5 or before the first build.
    Cell getBoxByField(int row, int col) const;
    // The same, borrowed (the searches' inner loops).
    MagicBox* at(int row, int col) const {
        if (row < 0 || row >= ROWS || col < 0 || col >= COLS || _rows.empty()) return nullptr;
        return _rows[row][col].get();
    }
    // The cell (row, col) takes the clip, kind and id of `box`; its place stays.
    void changeMatrix(int row, int col, const MagicBox& box);
    // The two cells exchange clip, kind and id.
    static void exchange(MagicBox& a, MagicBox& b);
    // Every cell's visit mark back to 0.
    void clearVerify();

    // The kinds row by row (tests and logs).
    std::vector<std::vector<std::string>> kinds() const;
    // One line per row, each cell's kind without its "AssetPuzzleBox" prefix ("." when empty).
    std::string describe() const;

private:
    Rows _rows;
};
