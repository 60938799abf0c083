// Flood fill, grouping and the straight-run check of the board's line search.
#include "game/LineSearch.h"

#include "game/BlockKinds.h"

void LineSearch::clearVerify() {
    _matrix->clearVerify();
    _primary.reset();
}

namespace {
void addToGroup(std::vector<LineSearch::Group>& groups, const LineSearch::Cell& cell, bool byRow) {
    for (auto& g : groups)
        if (!g.empty() && (byRow ? g.front()->row == cell->row : g.front()->col == cell->col)) {
            g.push_back(cell);
            return;
        }
    groups.push_back({cell});
}
}  // namespace

void LineSearch::addBoxHoriz(const Cell& cell) {
    if (cell) addToGroup(arrBoxHoriz, cell, true);
}

void LineSearch::addBoxVert(const Cell& cell) {
    if (cell) addToGroup(arrBoxVert, cell, false);
}

void LineSearch::SearchLines(int row, int col) {
    auto* cell = _matrix->at(row, col);
    if (!cell) return;
    // A uni block never leads a fill, and neither does an empty cell.
    if (!_primary && cell->typeName != BlockKinds::UNI && !cell->empty()) _primary = _matrix->getBoxByField(row, col);
    if (!_primary || cell->verify) return;
    cell->verify = 1;
    static constexpr int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // left, right, up, down
    for (const auto& s : steps) {
        auto* next = _matrix->at(row + s[0], col + s[1]);
        if (!next || next->verify) continue;
        if (next->typeName != _primary->typeName && next->typeName != BlockKinds::UNI) continue;
        auto shared = _matrix->getBoxByField(next->row, next->col);
        addBoxHoriz(shared);
        addBoxVert(shared);
        SearchLines(next->row, next->col);
    }
}

bool LineSearch::joins(const MagicBox& from, const MagicBox& next) {
    // An empty cell holds no block, so no run passes through it (not even after a uni block).
    if (next.empty() || from.empty()) return false;
    return next.typeName == from.typeName || next.typeName == BlockKinds::UNI || from.typeName == BlockKinds::UNI;
}

int LineSearch::runLength(const MagicBox& cell, int dRow, int dCol) const {
    // A straight walk never comes back to a cell, so it needs no visit marks.
    int run = 1;
    for (int sign : {-1, 1}) {
        const MagicBox* from = &cell;
        for (;;) {
            auto* next = _matrix->at(from->row + sign * dRow, from->col + sign * dCol);
            if (!next || !joins(*from, *next)) break;
            ++run;
            from = next;
        }
    }
    return run;
}

void LineSearch::correctArrayBox(const std::string& direction) {
    const bool horiz = direction == "horiz";
    auto& groups = horiz ? arrBoxHoriz : arrBoxVert;
    for (auto& g : groups) {
        bool broken = false;
        for (const auto& cell : g) {
            if (cell->typeName == BlockKinds::UNI) continue;
            if (runLength(*cell, horiz ? 0 : 1, horiz ? 1 : 0) < 3) {
                broken = true;
                break;
            }
        }
        if (broken) g.clear();
    }
}

std::vector<LineSearch::Group> LineSearch::searchFrom(const Cell& start) {
    arrBoxHoriz.clear();
    arrBoxVert.clear();
    clearVerify();
    if (!start) return {};
    addBoxHoriz(start);
    addBoxVert(start);
    SearchLines(start->row, start->col);
    correctArrayBox("horiz");
    correctArrayBox("vert");
    return lines();
}

std::vector<LineSearch::Group> LineSearch::lines() const {
    std::vector<Group> out;
    for (const auto* list : {&arrBoxHoriz, &arrBoxVert})
        for (const auto& g : *list)
            if (g.size() > 2) out.push_back(g);
    return out;
}
