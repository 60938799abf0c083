// The board manager of one battle: builds the first board and the touch layer over the board
// sprite, takes the human's taps and drags, swaps blocks (and swaps them back when nothing
// clears), and runs the turn pipeline: the scan that turns lines into `mana` signals, medals and
// achievements, the dying clips, the fall and refill, the cascade, the end-of-board check that
// starts the side's spells or attack, and the hand-over of the turn. Made by the battle screen
// and torn down by removeAll; everything it puts on the frame clock carries the battle's owner
// tag, and once the battle is over or removeAll has run, every pending step does nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/BoardMatrix.h"
#include "game/ScopedClock.h"
#include "gyrfal/Geometry.h"

class CustomClip;
class IBoardComputer;
class IBoardHost;
class IBoardSpells;
namespace gyrfal {
class DisplayObjectContainer;
class Quad;
class Juggler;
}
namespace runtime {
class Event;
}

class ManagerPuzzle : public std::enable_shared_from_this<ManagerPuzzle> {
public:
    using Cell = BoardMatrix::Cell;

    // What the battle gives the board besides its sprite.
    struct Links {
        // The battle screen (see IBoardHost); the board only borrows it.
        std::weak_ptr<IBoardHost> host;
        // The screen layer the touch layer goes on; none: the screen manager's layer, else the
        // board sprite's parent.
        std::shared_ptr<gyrfal::DisplayObjectContainer> layer;
        // The frame clock; none: the display framework's.
        std::shared_ptr<gyrfal::Juggler> juggler;
        // The battle's owner tag for everything the board puts on the clock; none: the manager.
        const void* owner = nullptr;
    };

    static constexpr int boxSize = BoardMatrix::BOX_SIZE;
    // Seconds: a swap (and its undo), a fall or refill, the human's move check into his turn.
    static constexpr double SWAP_TIME = 0.3;
    static constexpr double SHIFT_TIME = 0.2;
    static constexpr double MOVE_CHECK_DELAY = 1.0;
    static constexpr float DEAD_FPS = 30;
    static constexpr int SELECT_FPS = 60;

    // Builds the board on the board sprite (the first fill, or the puzzle file's preset) and the
    // touch layer over it; the lock is open.
    static std::shared_ptr<ManagerPuzzle> create(std::shared_ptr<gyrfal::DisplayObjectContainer> field, Links links);
    ~ManagerPuzzle();
    ManagerPuzzle(const ManagerPuzzle&) = delete;
    ManagerPuzzle& operator=(const ManagerPuzzle&) = delete;

    // --- input and swap ---------------------------------------------------------------------
    // End of a swap: scans, and swaps back when nothing cleared.
    void moveComplete();
    // End of a swap back: the human goes on with the same turn.
    void moveCompleteFailTurn();
    // The input lock: true (open) while the human may touch the board.
    bool isPlayerMoveComplete() const { return bMoveComplete; }
    void setPlayerMoveComplete(bool value) { bMoveComplete = value; }

    // --- the turn pipeline ------------------------------------------------------------------
    // The board scan: clears every line on the board; answers the number of lines.
    int startPuzzle();
    // Starts a cell's dying clip (nothing for an empty cell).
    void addDeadBox(MagicBox& cell);
    // Empties the cells (after their addDeadBox calls) and drops any selection; the board stays
    // locked until it settles.
    void deleteBox(const std::vector<Cell>& cells);
    // End of a dying clip of addDeadBox; the last one starts the fall and the refill. Any other
    // clip is only taken away.
    void deleteDeadBox(const std::shared_ptr<CustomClip>& clip);
    void searchDummyBoxAndShift();
    void searchDummyAndShiftNewBox();
    // End of a refill tween.
    void completeShiftedNewBox();
    // The end-of-board check: with nothing moving and no medal on show, scans; a settled board
    // queues full spells and starts the side's spell or attack. Answers the lines found.
    int verifyActionStacks();
    // The hand-over: the game-over test, then the turn to the human (true) or the computer.
    void setPlayerTurn(bool human);
    // Teardown; afterwards nothing of the board runs.
    void removeAll();

    // Members the game does not call.
    gyrfal::Point getCenterPosition(const std::vector<Cell>& cells) const;
    static void addDummyBox(const Cell& cell, std::vector<Cell>& list);
    void nextTurn() {}
    void verifyHBoxs(const MagicBox& cell) const;
    void verifyVBoxs(const MagicBox& cell) const;

    // --- what neighbours and tests read -----------------------------------------------------
    const std::shared_ptr<gyrfal::DisplayObjectContainer>& field() const { return _field; }
    const std::shared_ptr<gyrfal::Quad>& touchLayer() const { return _touchLayer; }
    // The stage point at the centre of a cell's block.
    gyrfal::Point blockCentre(const MagicBox& cell) const;
    IBoardHost* host() const;
    IBoardComputer* computer() const;
    const void* owner() const { return _clock.owner(); }
    // The frame clock the board (and whatever acts on it for this battle) runs on; none once it has gone.
    std::shared_ptr<gyrfal::Juggler> juggler() const { return _clock.juggler(); }
    // The board's own entries still on the frame clock.
    std::size_t pendingSteps() const { return _clock.pending(); }
    bool removed() const { return _removed; }
    bool isReturnTurn() const { return _isReturnTurn; }
    int numDeadBox() const { return _numDeadBox; }
    int numTweens() const { return _numTweens; }
    int maxLenLine() const { return _maxLenLine; }
    int groupBlocks() const { return _groupBlocks; }
    const Cell& selectedOne() const { return _selectedOne; }
    const Cell& selectedTwo() const { return _selectedTwo; }
    const std::shared_ptr<CustomClip>& selectionFrame() const { return _frame; }
    // True while the human's move check of this turn waits on the clock.
    bool moveCheckWaiting() const { return _moveCheck != nullptr; }

private:
    ManagerPuzzle(std::shared_ptr<gyrfal::DisplayObjectContainer> field, Links links);
    void build();
    void presetFill();

    void onTouch(runtime::Event& e);
    bool acceptsTouches() const;
    void touchDown(gyrfal::Point stage, gyrfal::Point local);
    void touchMove(gyrfal::Point stage);
    void changePositionBoxs();
    void exchangeAndTween(bool back);
    void showFrame(const MagicBox& cell);
    void takeFrameAway();
    void clearSelection();
    void raise(const MagicBox& cell);

    void processLine(const std::vector<Cell>& line, int side, const std::string& startKind);
    void afterRefill();
    void resumePlayerTurn();
    void freezeCheck();
    void startMoveCheck();
    void cancelMoveCheck();
    void runMoveCheck(int serial);
    bool stale() const;
    IBoardSpells* spells() const;

    std::shared_ptr<gyrfal::DisplayObjectContainer> _field;
    float _fieldWidth = 0, _fieldHeight = 0;
    std::weak_ptr<gyrfal::DisplayObjectContainer> _layer;
    std::weak_ptr<IBoardHost> _host;
    ScopedClock _clock;
    std::shared_ptr<gyrfal::Quad> _touchLayer;

    Cell _selectedOne, _selectedTwo;
    std::shared_ptr<CustomClip> _frame;
    gyrfal::Point _touchStart;
    int _touchRow = 0, _touchCol = 0;
    bool bMoveComplete = true;
    bool _isReturnTurn = false;

    int _nShiftedBlocks = 0;
    int _lenDeletedGroups = 0;
    int _maxLenLine = 0;
    int _numDeadBox = 0;
    std::vector<const CustomClip*> _dying;  // clips of addDeadBox still playing (null: none built)
    int _numTweens = 0;
    bool _isShift = false;
    int _groupBlocks = 0;
    bool _scanUni = false;

    // The human's move check: its turn serial, its pending call, and whether this turn's check
    // has yet to run (a swap that is undone leaves it owed).
    int _turnSerial = 0;
    std::shared_ptr<gyrfal::DelayedCall> _moveCheck;
    bool _moveCheckOwed = false;
    bool _removed = false;
};
