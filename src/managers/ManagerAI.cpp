// The computer's search, thinking pause, choice and swap.
#include "managers/ManagerAI.h"

#include <cmath>

#include "game/Puzzle.h"
#include "game/ScopedClock.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/DebugLog.h"
#include "screens/elements/CustomClip.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "util/NumberUtilities.h"
#include "vo/RuleText.h"

namespace {
// Plays the computer's turn in steps on the battle's clock: a search, a pause, a roll against the
// level's skill, then a swap in the matrix and on the screen. When the swap ends, the board
// manager scans and takes over again. The candidate list is shared with the human's move question,
// so a new search replaces what the last one found.
constexpr auto kStream = runtime::RandomStream::ComputerSide2;
}

ManagerAI::ManagerAI(Token) {}

ManagerAI::~ManagerAI() {
    // The pause and the swap's end capture a bare `this`, so they must not outlive this object.
    if (_clock) _clock->cancelAll();
}

ScopedClock* ManagerAI::clockFor(const std::shared_ptr<ManagerPuzzle>& board) {
    if (!board) return nullptr;
    // A clock belongs to one board's juggler and owner tag. When another board asks, pending calls
    // are cancelled first, so a pause from an earlier battle cannot fire in this one.
    if (!_clock || _clockBoard.lock() != board) {
        if (_clock) _clock->cancelAll();
        _clock = std::make_unique<ScopedClock>(board->juggler(), board->owner());
        _clockBoard = board;
    }
    return _clock.get();
}

void ManagerAI::removeAll() {
    if (_clock) _clock->cancelAll();
    _clock.reset();
    _clockBoard.reset();
    _candidates.clear();
}

void ManagerAI::sortBoxByRowAndCol() {
    // Set before the early return, so the turn is marked even when no search is made.
    GV::isTurnPlayer = false;
    if (GV::valueLifeRight <= 0 || GV::isGameOver) return;
    _candidates = MoveSearch::search(Puzzle::instance().matrix(), 2);
    MoveSearch::sort(_candidates);
}

void ManagerAI::sortHelpBoxByRowAndCol() {
    if (GV::isGameOver) return;
    _candidates = MoveSearch::search(Puzzle::instance().matrix(), 2);
    MoveSearch::sort(_candidates);
}

bool ManagerAI::isTurnPossible() {
    sortHelpBoxByRowAndCol();
    return !_candidates.empty();
}

double ManagerAI::skill() {
    if (!GV::gamesettings) return 0;
    return RuleText::number(GV::gamesettings->getPropertyLevelEnemy(GV::currentLevel, "ai"));
}

const MoveCandidate* ManagerAI::choose(const std::vector<MoveCandidate>& sorted, double roll, double skill) {
    if (sorted.empty()) return nullptr;
    // With skill 0.7, a roll of 0.7 picks the first and 0.71 the last. The pointer leads into the
    // list and is good only until the list changes.
    return roll <= skill ? &sorted.front() : &sorted.back();
}

void ManagerAI::startTurnAI() {
    sortBoxByRowAndCol();
    auto* clock = clockFor(Puzzle::instance().managerPuzzle());
    if (!clock) {
        runtime::debugLog("ManagerAI.startTurnAI() no board: the computer cannot move");
        return;
    }
    // A draw of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7 seconds.
    const double pause = THINK_TIME + NumberUtilities::uniform(kStream) * THINK_TIME;
    // The singleton outlives the call or cancels it as it goes.
    clock->delayedCall([this] { selectBestTurn(); }, pause);
}

void ManagerAI::selectBestTurn() {
    // Checked again because the battle may have ended during the pause.
    if (GV::valueLifeRight <= 0 || GV::isGameOver) return;
    if (_candidates.empty()) return changeToPlayerTurn();
    const MoveCandidate* move = choose(_candidates, NumberUtilities::uniform(kStream), skill());
    visualTurn(*move);
}

void ManagerAI::visualTurn(const MoveCandidate& move) {
    auto board = Puzzle::instance().managerPuzzle();
    auto* clock = clockFor(board);
    if (!clock) return;
    auto clipOne = move.one ? move.one->object : nullptr;
    auto clipTwo = move.two ? move.two->object : nullptr;
    auto& puzzle = Puzzle::instance();
    // The cell is worked out from where the clip stands now: an x of 2.5 box sizes gives column 2.
    auto cellOf = [&](const std::shared_ptr<CustomClip>& clip) {
        return puzzle.getBoxByField(static_cast<int>(std::floor(clip->y() / ManagerPuzzle::boxSize)),
                                    static_cast<int>(std::floor(clip->x() / ManagerPuzzle::boxSize)));
    };
    auto a = clipOne ? cellOf(clipOne) : nullptr;
    auto b = clipTwo ? cellOf(clipTwo) : nullptr;
    if (!a || !b || a == b) {
        // Its blocks have gone since the search: the turn goes on without the swap.
        runtime::debugLog("ManagerAI.visualTurn() the chosen blocks are gone: no swap");
        board->verifyActionStacks();
        return;
    }
    if (auto field = board->field()) {
        for (const auto& clip : {clipTwo, clipOne})
            if (clip->parent() == field.get()) field->setChildIndex(clip, field->numChildren() - 1);
    }
    // The matrix takes the swap at once, while the clips need SWAP_TIME to arrive.
    BoardMatrix::exchange(*a, *b);
    a->id.clear();
    b->id.clear();
    const float ax = clipOne->x(), ay = clipOne->y(), bx = clipTwo->x(), by = clipTwo->y();
    auto ta = clock->tween(clipOne, SWAP_TIME);
    auto tb = clock->tween(clipTwo, SWAP_TIME);
    if (!ta || !tb) return;
    ta->moveTo(bx, by);
    tb->moveTo(ax, ay);
    // Both tweens last equally long, so the end of one stands for both.
    tb->onComplete([this] { moveComplete(); });
}

void ManagerAI::moveComplete() {
    auto board = Puzzle::instance().managerPuzzle();
    if (!board || board->removed() || GV::isGameOver) return;
    // With a line found, the dying blocks move the board on by themselves.
    if (board->startPuzzle() > 0) return;
    // The board changed while the computer thought (a thaw): nothing cleared, and nothing else
    // would move the board on.
    runtime::debugLog("ManagerAI.moveComplete() the swap made no line: the turn goes on");
    board->verifyActionStacks();
}

void ManagerAI::changeToPlayerTurn() {
    // The frozen-blocks flag is never left raised (every freeze is followed by a thaw), so the
    // explosion is the rule for every board without a move.
    Puzzle::instance().explodeRandomBlocks(EXPLODE_COUNT);
}
