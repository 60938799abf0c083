// Weighted kinds and random cells over the board's stream.
#include "game/BlockDraw.h"

#include <algorithm>

#include "game/BlockKinds.h"
#include "util/NumberUtilities.h"

namespace {
// Picks block kinds and board cells, taking its random numbers from the Board stream. How many
// numbers are taken, and in what order, therefore shapes all later draws from that stream. The
// list helpers prepare the candidates that draw() chooses from.
double boardRandom() { return NumberUtilities::uniform(NumberUtilities::Stream::Board); }

const std::string& evenPick(const std::vector<std::string>& pool) {
    auto i = static_cast<std::size_t>(boardRandom() * static_cast<double>(pool.size()));
    // The cap guards against an index rounded up to the size. The pool must not be empty, as
    // size() - 1 would wrap around.
    return pool[std::min(i, pool.size() - 1)];
}

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

// The highest weight times random number wins: weights 3 and 1 with 0.3 and 0.8 score 0.9 and 0.8,
// so the first is taken.
std::string BlockDraw::draw(const std::vector<std::string>& candidates, const Weight& weight) {
    if (candidates.empty()) return "";
    const std::string* best = nullptr;
    double bestScore = 0;
    std::vector<std::string> weighted;
    for (const auto& kind : candidates) {
        const double w = weight ? weight(kind) : 0;
        // Drawn even for a weight of zero, so each candidate uses up one number.
        const double r = boardRandom();
        const double score = w > 0 ? w * r : 0;
        if (w > 0) weighted.push_back(kind);
        if (score > bestScore) {
            bestScore = score;
            best = &kind;
        }
    }
    if (best) return *best;
    // Reached only if every weighted kind drew exactly 0.
    if (!weighted.empty()) return evenPick(weighted);
    std::vector<std::string> plain;
    // With no weights at all, EVIL is left out unless it is the sole kind offered.
    for (const auto& kind : candidates)
        if (kind != BlockKinds::EVIL) plain.push_back(kind);
    return evenPick(plain.empty() ? candidates : plain);
}

std::vector<std::string> BlockDraw::drawnIn(const std::vector<std::string>& allowed) {
    std::vector<std::string> out;
    for (const auto& k : BlockKinds::drawn())
        if (contains(allowed, k)) out.push_back(k);
    return out;
}

std::vector<std::string> BlockDraw::drawnNotIn(const std::vector<std::string>& excluded) {
    std::vector<std::string> out;
    for (const auto& k : BlockKinds::drawn())
        if (!contains(excluded, k)) out.push_back(k);
    return out;
}

// Refuses a kind that would complete three in a row with the two cells to the left or the two
// above; cells right and below are not looked at.
std::vector<std::string> BlockDraw::allowedForFill(const BoardMatrix& matrix, int row, int col) {
    std::vector<std::string> refused;
    auto pair = [&](int r1, int c1, int r2, int c2) {
        auto a = matrix.getBoxByField(r1, c1), b = matrix.getBoxByField(r2, c2);
        if (a && b && !a->empty() && a->typeName == b->typeName) refused.push_back(a->typeName);
    };
    pair(row, col - 1, row, col - 2);
    pair(row - 1, col, row - 2, col);
    return drawnNotIn(refused);
}

std::vector<BoardMatrix::Cell> BlockDraw::randomCells(const BoardMatrix& matrix, int count) {
    std::vector<BoardMatrix::Cell> out;
    if (!matrix.built()) return out;
    // The cells are distinct, so no more can be asked for than the board has.
    count = std::clamp(count, 0, BoardMatrix::ROWS * BoardMatrix::COLS);
    for (const auto& p : NumberUtilities::getUniqueNumbersArray2D(0, BoardMatrix::ROWS - 1, 0, BoardMatrix::COLS - 1,
                                                                  count, NumberUtilities::Stream::Board))
        out.push_back(matrix.getBoxByField(static_cast<int>(p.x), static_cast<int>(p.y)));
    return out;
}
