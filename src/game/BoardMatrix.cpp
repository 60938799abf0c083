// The board matrix's cell bookkeeping.
#include "game/BoardMatrix.h"

#include <utility>

// Builds the grid of shared cells and moves block contents between them, while each cell keeps its
// row, column and point. Callers hold pointers to cells, so contents travel and the pointers stay
// put: a held cell keeps meaning the same place. Until build() has run there are no cells, and
// lookups give null.
BoardMatrix BoardMatrix::fromKinds(const std::vector<std::vector<std::string>>& kinds) {
    BoardMatrix m;
    m.build();
    for (int r = 0; r < ROWS && r < static_cast<int>(kinds.size()); ++r)
        for (int c = 0; c < COLS && c < static_cast<int>(kinds[r].size()); ++c) m._rows[r][c]->typeName = kinds[r][c];
    return m;
}

void BoardMatrix::build() {
    // Starts from null pointers that the loop fills. Cells held from an earlier build live on but
    // no longer belong to the matrix.
    _rows.assign(ROWS, std::vector<Cell>(COLS));
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) {
            auto cell = std::make_shared<MagicBox>();
            cell->row = r;
            cell->col = c;
            // Column gives x and row gives y: row 2, column 3 lies at (213, 142).
            cell->point = {static_cast<float>(c * BOX_SIZE), static_cast<float>(r * BOX_SIZE)};
            _rows[r][c] = std::move(cell);
        }
}

BoardMatrix::Cell BoardMatrix::getBoxByField(int row, int col) const {
    if (row < 0 || row >= ROWS || col < 0 || col >= COLS || _rows.empty()) return nullptr;
    return _rows[row][col];
}

void BoardMatrix::changeMatrix(int row, int col, const MagicBox& box) {
    auto cell = getBoxByField(row, col);
    if (!cell || cell.get() == &box) return;
    // The source keeps its contents, so both boxes share one clip until the caller clears or
    // refills the source.
    cell->object = box.object;
    cell->typeName = box.typeName;
    cell->id = box.id;
}

// The visit mark stays with the cell, and a second call undoes the first.
void BoardMatrix::exchange(MagicBox& a, MagicBox& b) {
    std::swap(a.object, b.object);
    std::swap(a.typeName, b.typeName);
    std::swap(a.id, b.id);
}

void BoardMatrix::clearVerify() {
    for (auto& row : _rows)
        for (auto& cell : row) cell->verify = 0;
}

std::vector<std::vector<std::string>> BoardMatrix::kinds() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : _rows) {
        out.emplace_back();
        for (const auto& cell : row) out.back().push_back(cell->typeName);
    }
    return out;
}

std::string BoardMatrix::describe() const {
    static const std::string prefix = "AssetPuzzleBox";
    std::string text;
    for (const auto& row : _rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const auto& k = row[c]->typeName;
            if (c) text += ' ';
            text += k.empty() ? "." : k.compare(0, prefix.size(), prefix) == 0 ? k.substr(prefix.size()) : k;
        }
        text += '\n';
    }
    return text;
}
