// The board manager: input, swap, scan, clearing, cascade and hand-over.
#include "managers/ManagerPuzzle.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/BlockKinds.h"
#include "game/IBoardComputer.h"
#include "game/IBoardHost.h"
#include "game/IBoardSpells.h"
#include "game/Puzzle.h"
#include "game/PuzzleProxy.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Quad.h"
#include "gyrfal/TouchEvent.h"
#include "math/Amath.h"
#include "particles/ParticleMagic.h"
#include "proxy/MedalProxy.h"
#include "runtime/DebugLog.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "signals/GameSignals.h"
#include "singletons/GAME_ENGINE.h"
#include "singletons/MoneyManagement.h"
#include "singletons/SOUND_MANAGER.h"
#include "vo/PlayerVO.h"

namespace {
// Runs one battle's board from its first fill to each change of turn. A swap changes the matrix at
// once and moves the clips, then a scan finds lines and starts their dying clips; when the last of
// these ends, blocks fall, holes are refilled and the scan repeats. A quiet board goes to
// verifyActionStacks, which starts a spell or an attack, passes the turn or reopens input. Counts
// of dying cells and running tweens hold these steps in order, and bMoveComplete gates touches.
// Delayed calls hold weak pointers and check for a removed or finished battle.
constexpr const char* kFiveBlocks = "5 Blocks";
constexpr const char* kLongChain = "Long Chain";

std::shared_ptr<gyrfal::Juggler> frameClock(const std::shared_ptr<gyrfal::Juggler>& given) {
    if (given) return given;
    auto* g = gyrfal::Gyrfal::current();
    return g ? g->juggler() : nullptr;
}
}  // namespace

std::shared_ptr<ManagerPuzzle> ManagerPuzzle::create(std::shared_ptr<gyrfal::DisplayObjectContainer> field,
                                                     Links links) {
    std::shared_ptr<ManagerPuzzle> m(new ManagerPuzzle(std::move(field), std::move(links)));
    // Registered before the fill, so code run by the fill can already find this board. The fill is
    // kept out of the constructor because build needs weak_from_this.
    Puzzle::instance().setManagerPuzzle(m);
    m->build();
    return m;
}

ManagerPuzzle::ManagerPuzzle(std::shared_ptr<gyrfal::DisplayObjectContainer> field, Links links)
    : _field(std::move(field)), _host(links.host), _clock(frameClock(links.juggler), links.owner ? links.owner : this) {
    std::shared_ptr<gyrfal::DisplayObjectContainer> layer = links.layer;
    // The layer for touches is the one given in the links, else the screen container, else the
    // parent of the field.
    if (!layer && GV::screenManager) layer = GV::screenManager->container();
    if (!layer && _field) layer = _field->parentShared();
    _layer = layer;
    // Read before any block is added: the blocks parked above the board during a refill make
    // the sprite taller.
    if (_field) {
        _fieldWidth = _field->width();
        _fieldHeight = _field->height();
    }
}

ManagerPuzzle::~ManagerPuzzle() {
    // Covers a manager that is dropped without removeAll.
    _clock.cancelAll();
    if (_touchLayer) _touchLayer->removeEventListenersOf(this);
}

void ManagerPuzzle::build() {
    auto& puzzle = Puzzle::instance();
    if (_field) {
        _touchLayer = gyrfal::Quad::create(_fieldWidth, _fieldHeight);
        // The quad is invisible and only catches touches. It is placed at the field's position, so
        // a point local to it divides straight into a row and a column.
        _touchLayer->setAlpha(0);
        _touchLayer->setPosition(_field->x(), _field->y());
    }
    // The grid of empty cells must exist before either fill writes into it.
    puzzle.createDummyPuzzleField(_field);
    if (GV::autoPuzzle == 1) {
        for (auto& row : puzzle.matrix().rows())
            for (auto& cell : row) puzzle.addUniqBox(*cell);
    } else {
        presetFill();
    }
    if (!_touchLayer) return;
    if (auto layer = _layer.lock()) layer->addChild(_touchLayer);
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    _touchLayer->addEventListener(
        gyrfal::events::Touch,
        [weak](runtime::Event& e) {
            if (auto m = weak.lock()) m->onTouch(e);
        },
        this);
}

void ManagerPuzzle::presetFill() {
    auto& puzzle = Puzzle::instance();
    for (const auto& vo : GV::arrPuzzle) {
        if (!vo) continue;
        if (!puzzle.getBoxByField(vo->row, vo->col)) {
            runtime::debugLog("ManagerPuzzle() preset cell outside the board skipped: " + std::to_string(vo->row) +
                              ", " + std::to_string(vo->col));
            continue;
        }
        std::string kind = vo->type;
        // An unknown kind is logged and then handled like "Random", so one bad entry does not stop
        // the battle from opening.
        if (kind != "Random" && !BlockKinds::isKind(kind)) {
            runtime::debugLog("ManagerPuzzle() unknown preset block " + kind + " at " + std::to_string(vo->row) + ", " +
                              std::to_string(vo->col) + ": drawn instead");
            kind = "Random";
        }
        // Frozen blocks are kept out of the draw; they appear here only when the preset names
        // them.
        if (kind == "Random") kind = puzzle.getRandomTypeBox({BlockKinds::FREEZ});
        puzzle.addNewBoxByType(kind, {static_cast<float>(vo->col * boxSize), static_cast<float>(vo->row * boxSize)});
    }
    // Counts cells still empty, not entries, so a cell listed twice counts once. With 30 cells
    // filled, missing ends at 6 and the log line reports 36 - 6 = 30 listed.
    int missing = 0;
    for (auto& row : puzzle.matrix().rows())
        for (auto& cell : row)
            if (cell->empty()) {
                puzzle.addNewRandomBox(*cell);
                ++missing;
            }
    if (missing) runtime::debugLog("ManagerPuzzle() the preset lists " + std::to_string(36 - missing) +
                                   " cells: the other " + std::to_string(missing) + " are drawn");
}

// --- links ------------------------------------------------------------------------------------

IBoardHost* ManagerPuzzle::host() const {
    auto h = _host.lock();
    return h.get();  // the battle screen owns this manager and outlives it
}

IBoardComputer* ManagerPuzzle::computer() const {
    auto* h = host();
    return h ? h->boardComputer() : nullptr;
}

IBoardSpells* ManagerPuzzle::spells() const {
    auto* h = host();
    return h ? h->boardSpells() : nullptr;
}

// A finished game counts as stale too: the board may still be on screen, but its remaining
// callbacks must not move it on.
bool ManagerPuzzle::stale() const { return _removed || GV::isGameOver; }

gyrfal::Point ManagerPuzzle::blockCentre(const MagicBox& cell) const {
    const float fx = _field ? _field->x() : 0, fy = _field ? _field->y() : 0;
    // A cell with a block uses the clip's present place and size, which may be in mid-fall. A
    // cleared cell, such as the junction of two lines, falls back to the middle of its home
    // square. The field's offset is added in both cases.
    if (cell.object && !cell.empty())
        return {fx + cell.object->x() + cell.object->width() / 2, fy + cell.object->y() + cell.object->height() / 2};
    return {fx + cell.point.x + boxSize / 2.0f, fy + cell.point.y + boxSize / 2.0f};
}

// --- input --------------------------------------------------------------------------------------

bool ManagerPuzzle::acceptsTouches() const { return !_removed && bMoveComplete && GV::isTurnPlayer && !GV::isGameOver; }

void ManagerPuzzle::onTouch(runtime::Event& e) {
    auto* event = dynamic_cast<gyrfal::TouchEvent*>(&e);
    if (!event || !_touchLayer) return;
    const auto* touch = event->getTouch(_touchLayer.get());
    if (!touch || !acceptsTouches()) return;
    // Two sets of coordinates are used: stage points measure how far a drag has gone, and the
    // point local to the touch layer gives the cell.
    const gyrfal::Point stage{touch->globalX, touch->globalY};
    if (touch->phase == gyrfal::TouchPhase::Began) touchDown(stage, touch->getLocation(*_touchLayer));
    else if (touch->phase == gyrfal::TouchPhase::Moved) touchMove(stage);
}

namespace {
// A null cell, meaning a touch outside the grid, is refused here together with empty cells and
// kinds closed to side 1, so callers need no null check of their own.
bool humanMayMove(const Puzzle::Cell& cell) {
    return cell && !cell->empty() && PuzzleProxy::isPermittedBlock(cell->typeName, 1);
}
}  // namespace

void ManagerPuzzle::touchDown(gyrfal::Point stage, gyrfal::Point local) {
    auto& puzzle = Puzzle::instance();
    _isReturnTurn = true;
    if (auto* c = computer()) c->helpTurnOff();
    puzzle.arrBoxHoriz().clear();
    puzzle.arrBoxVert().clear();
    _touchStart = stage;
    // The layer is 3 px wider than the cells: its last pixels give index 6, no cell.
    _touchCol = static_cast<int>(std::floor(local.x / boxSize));
    _touchRow = static_cast<int>(std::floor(local.y / boxSize));
    auto cell = puzzle.getBoxByField(_touchRow, _touchCol);
    // The first touch selects a block and the second, on another cell, tries the swap. Touching
    // the selected cell again keeps it selected, which lets a drag start from it. A cell the human
    // may not move drops the selection.
    if (!_selectedOne) {
        if (!humanMayMove(cell)) return clearSelection();
        _selectedOne = cell;
        raise(*cell);
        showFrame(*cell);
    } else if (cell != _selectedOne) {
        if (!humanMayMove(cell)) return clearSelection();
        _selectedTwo = cell;
        raise(*cell);
        changePositionBoxs();
    }
}

void ManagerPuzzle::touchMove(gyrfal::Point stage) {
    // Start minus present point, so a positive dx means a drag to the left. From (200, 200) to
    // (190, 197), dx is 10 and dy is 3, which picks the column to the left. A drag of 5 px or
    // less, or an exact diagonal, picks none.
    const float dx = _touchStart.x - stage.x, dy = _touchStart.y - stage.y;
    int row = _touchRow, col = _touchCol;
    bool direction = true;
    if (dx > 5 && std::fabs(dx) > std::fabs(dy)) --col;
    else if (dx < -5 && std::fabs(dx) > std::fabs(dy)) ++col;
    else if (dy > 5 && std::fabs(dy) > std::fabs(dx)) --row;
    else if (dy < -5 && std::fabs(dy) > std::fabs(dx)) ++row;
    else direction = false;
    // A drag over the board's edge finds no cell and leaves the selection as it is. Once a swap
    // has started, bMoveComplete is false and later moves of the same drag are refused in onTouch.
    if (direction && _selectedOne) {
        auto target = Puzzle::instance().getBoxByField(row, col);
        if (target) {
            if (!humanMayMove(target)) {
                clearSelection();
            } else {
                _selectedTwo = target;
                raise(*target);
                changePositionBoxs();
            }
        }
    }
    _isReturnTurn = false;
}

void ManagerPuzzle::raise(const MagicBox& cell) {
    if (_field && cell.object && cell.object->parent() == _field.get())
        _field->setChildIndex(cell.object, _field->numChildren() - 1);
}

void ManagerPuzzle::showFrame(const MagicBox& cell) {
    takeFrameAway();
    if (!_field || !GV::elementsCreator || !cell.object) return;
    // The frame is only a sign for the player: if its clip cannot be made, the selection still
    // stands.
    try {
        _frame = GV::elementsCreator->addClip(GV::ASSET_FRAME_BOX, *_field, nullptr,
                                              gyrfal::Point{cell.object->x(), cell.object->y()}, SELECT_FPS);
        _clock.add(_frame);
    } catch (const std::exception& e) {
        runtime::debugLog(std::string("ManagerPuzzle.showFrame() no selection frame: ") + e.what());
    }
}

void ManagerPuzzle::takeFrameAway() {
    if (!_frame) return;
    auto frame = std::move(_frame);
    _frame.reset();
    _clock.remove(frame.get());
    frame->removeFromParent(true);
}

void ManagerPuzzle::clearSelection() {
    _selectedOne.reset();
    _selectedTwo.reset();
    takeFrameAway();
}

void ManagerPuzzle::changePositionBoxs() {
    takeFrameAway();
    const auto& a = _selectedOne ? _selectedOne->object : nullptr;
    const auto& b = _selectedTwo ? _selectedTwo->object : nullptr;
    if (!a || !b) return clearSelection();
    const double distance = Amath::distance(a->x(), a->y(), b->x(), b->y());
    const double angle = Amath::getAngleDeg(a->x(), a->y(), b->x(), b->y());
    // Only direct neighbours pass. A diagonal one is about 1.41 box sizes away and the next but
    // one is 2, so both drop the selection without a swap.
    if (!(distance <= boxSize && (angle == 0 || angle == 90 || angle == 180 || angle == 270))) return clearSelection();
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::MOVE_BLOCKS);
    // Closed before the tween starts, so a touch during the movement cannot begin a second swap.
    bMoveComplete = false;
    // The turn has its swap: the move check waits for the outcome (an undone swap owes it again).
    cancelMoveCheck();
    exchangeAndTween(false);
}

// Serves both the swap and its undo; `back` only decides which method runs at the end. The cells
// are found from where the clips stand, so this must be called while both clips are at rest.
void ManagerPuzzle::exchangeAndTween(bool back) {
    auto& puzzle = Puzzle::instance();
    auto clipA = _selectedOne->object, clipB = _selectedTwo->object;
    auto cellA = puzzle.getBoxByField(static_cast<int>(std::floor(clipA->y() / boxSize)),
                                      static_cast<int>(std::floor(clipA->x() / boxSize)));
    auto cellB = puzzle.getBoxByField(static_cast<int>(std::floor(clipB->y() / boxSize)),
                                      static_cast<int>(std::floor(clipB->x() / boxSize)));
    if (!cellA || !cellB) return clearSelection();
    // The matrix changes before the clips move, so the scan at the end of the tween sees the new
    // order.
    BoardMatrix::exchange(*cellA, *cellB);
    cellA->id.clear();
    cellB->id.clear();
    // Copied now, because each clip's target is the other one's starting place and both places
    // change once the tweens run.
    const float ax = clipA->x(), ay = clipA->y(), bx = clipB->x(), by = clipB->y();
    auto ta = _clock.tween(clipA, SWAP_TIME);
    auto tb = _clock.tween(clipB, SWAP_TIME);
    if (!ta || !tb) return;
    ta->moveTo(bx, by);
    tb->moveTo(ax, ay);
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    tb->onComplete([weak, back] {
        auto m = weak.lock();
        if (!m) return;
        if (back) m->moveCompleteFailTurn();
        else m->moveComplete();
    });
    // Each selection follows its block, ready for a swap back.
    std::swap(_selectedOne, _selectedTwo);
}

void ManagerPuzzle::moveComplete() {
    if (stale() || !_selectedOne || !_selectedTwo) return;
    startPuzzle();
    if (_nShiftedBlocks > 0) {
        _selectedOne.reset();
        _selectedTwo.reset();
        // The swap counts, so this turn no longer owes a check for possible moves.
        _moveCheckOwed = false;
        return;
    }
    takeFrameAway();
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::TURN_FAIL);
    bMoveComplete = false;
    // No line: the same two blocks are exchanged again, and the board stays locked until they are
    // back.
    exchangeAndTween(true);
}

void ManagerPuzzle::moveCompleteFailTurn() {
    if (stale()) return;
    _selectedOne.reset();
    _selectedTwo.reset();
    bMoveComplete = true;
    // The check was cancelled when the swap began. As the swap was undone, the human still needs a
    // move, and the wait starts afresh.
    if (_moveCheckOwed && GV::isTurnPlayer) startMoveCheck();
}

// --- scan -----------------------------------------------------------------------------------------

int ManagerPuzzle::startPuzzle() {
    // Each scan starts its counts over and locks the board even if it finds nothing; the caller
    // has to open it again or pass the turn. The return value counts lines, while _nShiftedBlocks
    // counts their cells.
    _nShiftedBlocks = 0;
    _lenDeletedGroups = 0;
    bMoveComplete = false;
    if (_removed) return 0;
    // Fixed for the whole scan, so a listener that changes the turn cannot credit later lines to
    // the other side.
    const int side = GV::isTurnPlayer ? 1 : 2;
    _scanUni = false;
    auto& puzzle = Puzzle::instance();
    if (!puzzle.getPuzzleField()) return 0;
    for (int col = 0; col < BoardMatrix::COLS; ++col)
        for (int row = 0; row < BoardMatrix::ROWS; ++row) {
            auto cell = puzzle.getBoxByField(row, col);
            // Cells cleared earlier in this scan are skipped. A vertical line in rows 0 to 2 is
            // found from row 0 and deleted, so rows 1 and 2 do not report it again.
            if (cell->empty()) continue;
            const std::string startKind = cell->typeName;
            puzzle.searchLinesFrom(cell);
            // The groups as found: a line's signals and medals may run other code meanwhile.
            std::vector<Puzzle::Group> groups = puzzle.arrBoxHoriz();
            groups.insert(groups.end(), puzzle.arrBoxVert().begin(), puzzle.arrBoxVert().end());
            for (const auto& group : groups) {
                // The search can return groups shorter than three; these are neither scored nor
                // deleted.
                const bool line = group.size() > 2;
                if (line) processLine(group, side, startKind);
                // Despite its name this counts the human's lines, not blocks, over all scans until
                // the next hand-over. The third line sends the achievement and the count starts
                // again at 0.
                if (_groupBlocks > 2) {
                    GAME_ENGINE::instance().sendAchiev(kLongChain);
                    _groupBlocks = 0;
                }
                // Deleted only after processLine, which still needs each cell's kind and clip. If
                // a second group shares a cell with this one, it finds that cell empty.
                if (line)
                    for (const auto& c : group) puzzle.deleteBox(*c);
            }
        }
    if (GV::skipPlayerTurn)
        if (auto* h = host()) h->setTurnFrame(1, 2);
    return _lenDeletedGroups;
}

void ManagerPuzzle::processLine(const std::vector<Cell>& line, int side, const std::string& startKind) {
    struct Info {
        bool holds = false;
        std::optional<std::string> id;
        double value = 0;
        gyrfal::Point point;
    };
    const int length = static_cast<int>(line.size());
    ++_lenDeletedGroups;
    if (side == 1) ++_groupBlocks;
    _maxLenLine = std::max(_maxLenLine, length);

    // Ids, values and places of the whole line are copied first, because the signals and medals
    // below may run code that changes the cells.
    std::vector<Info> infos;
    for (const auto& cell : line) {
        Info info;
        info.holds = !cell->empty();
        if (info.holds) info.id = MedalProxy::instance().getIDBlock(cell->typeName);
        MoneyManagement::instance().addScoreBlock(info.id.value_or(""), 1);
        if (info.id)
            if (auto it = GV::dicBlockValue.find(*info.id); it != GV::dicBlockValue.end()) info.value = it->second;
        // Stays raised until the next scan, so later lines of the same scan are paid block by
        // block as well.
        if (info.id == PlayerVO::BLOCK_UNI) _scanUni = true;
        info.point = blockCentre(*cell);
        infos.push_back(std::move(info));
    }
    // A cell cleared by an earlier line of this search (a junction) counts, but gives no id.
    std::optional<std::string> lineId;
    double lineValue = 0;
    // Searched from the end: if the third of three cells was already cleared, the second gives the
    // line its id and value.
    for (auto it = infos.rbegin(); it != infos.rend(); ++it)
        if (it->holds) {
            lineId = it->id;
            lineValue = it->value;
            break;
        }

    auto* signals = GV::game_signals.get();
    if (signals) {
        // A plain line of four sends one signal with length 4. With the flag raised, it sends one
        // signal with length 1 for each block still present, each with its own id, value and
        // place.
        if (!_scanUni) {
            signals->mana.dispatch(side, lineId.value_or(""), lineValue, length, infos.back().point, std::nullopt);
        } else {
            for (const auto& info : infos)
                if (info.holds)
                    signals->mana.dispatch(side, info.id.value_or(""), info.value, 1, info.point, std::nullopt);
        }
    }

    auto* h = host();
    // Each block from the fourth on asks for a medal: a line of five asks twice, at indexes 3 and
    // 4. If the line's id is BLOCK_UNI, the first block of another kind names the medal; a line
    // with no other kind keeps that id.
    if (length > 3) {
        std::optional<std::string> medal = lineId;
        if (medal == PlayerVO::BLOCK_UNI)
            for (std::size_t i = 0; i < infos.size(); ++i)
                if (infos[i].holds && line[i]->typeName != BlockKinds::UNI) {
                    medal = infos[i].id;
                    break;
                }
        if (medal && h)
            for (std::size_t i = 3; i < infos.size(); ++i) h->checkMedal(side, *medal, infos[i].point);
    }
    if (length > 4) GAME_ENGINE::instance().sendAchiev(kFiveBlocks);

    for (std::size_t i = 0; i < infos.size(); ++i) {
        auto& cell = *line[i];
        if (infos[i].holds && cell.typeName == BlockKinds::UNI && h)
            h->checkMedal(side, PlayerVO::VAMPIRE, infos[i].point);
        // Judged by the cell the search started from, not by the block at hand. The flag takes
        // effect later, when the turn is passed.
        if (startKind == BlockKinds::EVIL) GV::skipPlayerTurn = true;
        addDeadBox(cell);
        ++_nShiftedBlocks;
    }
}

// --- clearing, fall and refill ------------------------------------------------------------------

void ManagerPuzzle::addDeadBox(MagicBox& cell) {
    // An empty cell is refused, so a junction of two lines adds only one dying clip to the count.
    if (_removed || cell.empty()) return;
    ++_numDeadBox;
    std::shared_ptr<CustomClip> clip;
    if (_field && GV::elementsCreator) {
        try {
            clip = GV::elementsCreator->addClip(cell.typeName + "Dead", *_field, nullptr, cell.point,
                                                static_cast<int>(DEAD_FPS));
            clip->setLoop(false);
            _clock.add(clip);
        } catch (const std::exception& e) {
            runtime::debugLog(std::string("ManagerPuzzle.addDeadBox() no dying clip: ") + e.what());
        }
    }
    // Without a clip a null entry is stored, and deleteDeadBox finds it by the same null. Such
    // entries are interchangeable, since only their number matters.
    _dying.push_back(clip.get());
    // Without a clip the cell still dies, at once, so the board never waits for it.
    const double seconds = clip ? clip->totalTime() : 0;
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    // The call holds the clip itself, so its address in _dying cannot pass to another clip before
    // the entry is erased.
    _clock.delayedCall(
        [weak, clip] {
            if (auto m = weak.lock()) m->deleteDeadBox(clip);
        },
        seconds);
    ParticleMagic::removeBlockEffect(blockCentre(cell), PuzzleProxy::getColorByMagic(cell.typeName));
}

void ManagerPuzzle::deleteBox(const std::vector<Cell>& cells) {
    auto& puzzle = Puzzle::instance();
    for (const auto& cell : cells)
        if (cell) puzzle.deleteBox(*cell);
    // A clearing is under way (an explosion, a spell): the board is locked and any selection
    // is void.
    if (!cells.empty()) {
        // An empty list changes nothing: neither the lock nor the selection is touched.
        bMoveComplete = false;
        clearSelection();
    }
}

void ManagerPuzzle::deleteDeadBox(const std::shared_ptr<CustomClip>& clip) {
    if (clip) {
        _clock.remove(clip.get());
        clip->removeFromParent(true);
    }
    // Only the dying clips this board started count toward its fall; another one (a spell's)
    // is just taken away.
    auto it = std::find(_dying.begin(), _dying.end(), clip.get());
    if (it == _dying.end()) return;
    _dying.erase(it);
    if (stale()) return;
    // With nine dying cells, the first eight calls stop here and the ninth starts the fall, so
    // blocks never drop past a clip that is still playing.
    if (--_numDeadBox > 0) return;
    _numDeadBox = 0;
    // The old blocks must fall first. The refill puts a block into every empty cell, so run first
    // it would close the holes in place and nothing would fall.
    searchDummyBoxAndShift();
    searchDummyAndShiftNewBox();
    // Nothing moved and nothing was added (every dying cell was refilled already): go on now.
    if (_numTweens <= 0) afterRefill();
}

void ManagerPuzzle::searchDummyBoxAndShift() {
    auto& puzzle = Puzzle::instance();
    if (!puzzle.getPuzzleField()) return;
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    for (int col = BoardMatrix::COLS - 1; col >= 0; --col) {
        // Walks up the column with the lowest free row. In a column of six with rows 3 and 4
        // empty, row 5 stays, row 2 goes to 4, row 1 to 3 and row 0 to 2, which leaves rows 0 and
        // 1 for new blocks.
        int lowestEmpty = BoardMatrix::ROWS - 1;
        for (int row = BoardMatrix::ROWS - 1; row >= 0; --row) {
            auto cell = puzzle.getBoxByField(row, col);
            if (cell->empty()) continue;
            if (row != lowestEmpty) {
                auto target = puzzle.getBoxByField(lowestEmpty, col);
                // The cell's contents move at once and only the clip takes time, so the refill
                // that follows straight away sees the holes where they end up.
                target->object = std::move(cell->object);
                target->typeName = std::move(cell->typeName);
                target->id.clear();
                cell->object.reset();
                cell->typeName.clear();
                cell->id.clear();
                if (target->object)
                    if (auto t = _clock.tween(target->object, SHIFT_TIME)) {
                        t->animate("y", target->point.y);
                        ++_numTweens;
                        t->onComplete([weak] {
                            // Only lowers the count; the board is moved on by the end of a refill
                            // tween, in completeShiftedNewBox.
                            if (auto m = weak.lock(); m && !m->stale()) --m->_numTweens;
                        });
                    }
            }
            --lowestEmpty;
        }
    }
}

void ManagerPuzzle::searchDummyAndShiftNewBox() {
    auto& puzzle = Puzzle::instance();
    _isShift = false;
    if (!puzzle.getPuzzleField()) return;
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    for (int col = BoardMatrix::COLS - 1; col >= 0; --col)
        for (int row = BoardMatrix::ROWS - 1; row >= 0; --row) {
            auto cell = puzzle.getBoxByField(row, col);
            if (!cell->empty()) continue;
            puzzle.addNewRandomBox(*cell);
            _isShift = true;
            if (!cell->object) continue;
            // Parked above the board at the sprite's height of the moment, then dropped in.
            cell->object->setY(-(_field ? _field->height() : static_cast<float>(boxSize)));
            if (auto t = _clock.tween(cell->object, SHIFT_TIME)) {
                t->animate("y", cell->point.y);
                ++_numTweens;
                t->onComplete([weak] {
                    if (auto m = weak.lock()) m->completeShiftedNewBox();
                });
            } else {
                // Without a tween the block is put in its place at once and is not counted, so
                // nothing waits for it.
                cell->object->setY(cell->point.y);
            }
        }
}

void ManagerPuzzle::completeShiftedNewBox() {
    if (stale()) return;
    --_numTweens;
    afterRefill();
}

void ManagerPuzzle::afterRefill() {
    // Each new block calls this as it lands, but only the call that finds no tween left goes on.
    if (_numTweens > 0 || GV::medalShowing > 0) return;
    _numTweens = 0;
    if (_isShift) {
        startPuzzle();
        // When the scan does find lines, their dying clips carry the cascade on, so nothing more
        // is done here.
        if (_nShiftedBlocks == 0) verifyActionStacks();
    } else {
        verifyActionStacks();
    }
}

// --- the end of the board and the hand-over ---------------------------------------------------

int ManagerPuzzle::verifyActionStacks() {
    if (stale()) return 0;
    // Something is still moving or showing. Going on now would scan blocks that have not landed or
    // pass the turn in the middle of a cascade.
    if (GV::medalShowing > 0 || _numDeadBox > 0 || _numTweens > 0) return 0;
    // A spell or a thaw may have lined blocks up, so the board is scanned again before any
    // hand-over. Lines found here restart the cascade, and the turn waits.
    const int lines = startPuzzle();
    if (lines > 0) return lines;
    if (GV::isGameOver) return 0;
    const bool human = GV::isTurnPlayer;
    if (auto* h = host()) h->checkMagicFully(human ? 1 : 2);
    // The call to the host may have ended the battle or removed this board, so this is asked a
    // second time.
    if (stale()) return 0;
    auto* signals = GV::game_signals.get();
    if (human) {
        // The skip comes before any spell or attack: a human who cleared an evil line loses the
        // turn without either.
        if (GV::skipPlayerTurn) {
            GV::skipPlayerTurn = false;
            setPlayerTurn(false);
        } else if (_maxLenLine > 0) {
            // Above 0 means a line was cleared since the last dispatch. It is zeroed before the
            // dispatch because a listener may come back here: after a spell that makes no line, it
            // reads 0 and the human keeps the turn.
            _maxLenLine = 0;
            if (signals) (GV::magicStackLeft.empty() ? signals->attackOn : signals->magicOn).dispatch();
        } else {
            resumePlayerTurn();
        }
    } else {
        // The computer gets a spell or an attack whether or not it made a line; it has no branch
        // that gives it a second swap.
        _maxLenLine = 0;
        if (signals) (GV::magicStackRight.empty() ? signals->attackOn : signals->magicOn).dispatch();
    }
    return 0;
}

void ManagerPuzzle::resumePlayerTurn() {
    // Nothing cleared since the last dispatch (a spell that made no line, a no-move explosion
    // whose refill made none): the human keeps the turn, the board opens and the move check
    // looks again.
    clearSelection();
    bMoveComplete = true;
    startMoveCheck();
}

void ManagerPuzzle::setPlayerTurn(bool human) {
    if (_removed) return;
    _groupBlocks = 0;
    // One game over per battle: a hand-over after it (or after the exit) does nothing.
    if (GV::isGameOver) return;
    if (GV::valueLifeLeft <= 0 || GV::valueLifeRight <= 0) {
        // Raised before the dispatch, so a listener that calls back into the board finds it
        // finished.
        GV::isGameOver = true;
        cancelMoveCheck();
        if (GV::game_signals) GV::game_signals->gameOver.dispatch();
        return;
    }
    clearSelection();
    SOUND_MANAGER::instance().soundPlay(SOUND_MANAGER::TURN_CHANGE);
    auto* h = host();
    // With the skip flag raised, a hand-over to the human takes the other branch: the computer
    // plays once more and the flag is used up.
    if (human && !GV::skipPlayerTurn) {
        ++GV::turnFreezSumm;
        GV::isTurnPlayer = true;
        bMoveComplete = true;
        if (h) {
            h->setTurnFrame(1, 1);
            h->setTurnFrame(2, 0);
            h->setDefaultParam("defence");
            h->setDefaultParam("attack");
        }
        freezeCheck();
        startMoveCheck();
    } else {
        GV::skipPlayerTurn = false;
        ++GV::turnFreezSumm;
        GV::isTurnPlayer = false;
        cancelMoveCheck();
        _moveCheckOwed = false;
        if (h) {
            h->setTurnFrame(1, 0);
            h->setTurnFrame(2, 1);
        }
        // True only for a human turn that was skipped. Touches stay refused even then, because
        // isTurnPlayer is false.
        bMoveComplete = human;
        if (h) {
            h->setDefaultParam("defence");
            h->setDefaultParam("attack");
        }
        // The computer searches before freezeCheck can start a thaw, so the board may change
        // during its pause. ManagerAI::moveComplete therefore copes with a swap that makes no
        // line.
        if (auto* c = computer()) c->startTurnAI();
        freezeCheck();
    }
}

void ManagerPuzzle::freezeCheck() {
    // With a saved count of 4, hand-over 5 gives 1 and does nothing, while 6 gives 2 and thaws.
    // Both counts are zeroed before the signal, so a listener that starts another check does not
    // thaw twice.
    if (GV::turnFreezSumm - GV::turnFreezSave <= 1) return;
    GV::turnFreezSumm = 0;
    GV::turnFreezSave = 0;
    if (GV::game_signals) GV::game_signals->antiFreez.dispatch();
}

void ManagerPuzzle::startMoveCheck() {
    cancelMoveCheck();
    // Each check carries its own number. If number 4 still fires after number 5 was started,
    // runMoveCheck sees the difference and ignores it.
    const int serial = ++_turnSerial;
    _moveCheckOwed = true;
    std::weak_ptr<ManagerPuzzle> weak = weak_from_this();
    _moveCheck = _clock.delayedCall(
        [weak, serial] {
            if (auto m = weak.lock()) m->runMoveCheck(serial);
        },
        MOVE_CHECK_DELAY);
}

void ManagerPuzzle::cancelMoveCheck() {
    if (!_moveCheck) return;
    // Cancelled as well as taken off the clock, so it cannot fire even if the clock is just
    // working through its calls.
    _moveCheck->cancel();
    _clock.remove(_moveCheck.get());
    _moveCheck.reset();
}

void ManagerPuzzle::runMoveCheck(int serial) {
    if (serial != _turnSerial) return;
    _moveCheck.reset();
    // Only a turn that still waits for its swap, on an idle board, is checked.
    if (stale() || !GV::isTurnPlayer || !bMoveComplete || !_moveCheckOwed) return;
    // Settled before the question is asked, so one wait gives at most one check.
    _moveCheckOwed = false;
    if (GV::valueLifeLeft <= 0) return;
    PuzzleProxy::instance().isTurnPossible();
}

void ManagerPuzzle::removeAll() {
    if (_removed) return;
    // Raised first, so whatever the teardown below sets off finds the board stale and does
    // nothing.
    _removed = true;
    cancelMoveCheck();
    if (_touchLayer) {
        _touchLayer->removeEventListenersOf(this);
        _touchLayer->removeFromParent(true);
        _touchLayer.reset();
    }
    // The computer and the spells are reached through the host and stop their own clocks, which
    // this manager's clock does not cover.
    if (auto* c = computer()) c->removeAll();
    if (auto* s = spells()) s->removeAll();
    takeFrameAway();
    _selectedOne.reset();
    _selectedTwo.reset();
    _dying.clear();
    _clock.cancelAll();
    auto& puzzle = Puzzle::instance();
    // A later battle may have registered its own board already; that one must stay.
    if (puzzle.managerPuzzle().get() == this) puzzle.setManagerPuzzle({});
}

// --- members the game does not call -------------------------------------------------------------

gyrfal::Point ManagerPuzzle::getCenterPosition(const std::vector<Cell>& cells) const {
    gyrfal::Point sum;
    int n = 0;
    // Averages the clips' x and y, moved by the field's offset, without adding half their size.
    // Cells without a clip do not count, and a list with none gives a default point instead of a
    // division by zero.
    for (const auto& c : cells)
        if (c && c->object) {
            sum.x += (_field ? _field->x() : 0) + c->object->x();
            sum.y += (_field ? _field->y() : 0) + c->object->y();
            ++n;
        }
    return n ? gyrfal::Point{sum.x / n, sum.y / n} : gyrfal::Point{};
}

void ManagerPuzzle::addDummyBox(const Cell& cell, std::vector<Cell>& list) {
    // Compares pointers, so a cell is listed once however often it is offered, and the order of
    // first arrival is kept.
    if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

void ManagerPuzzle::verifyHBoxs(const MagicBox& cell) const {
    runtime::debugLog("ManagerPuzzle.verifyHBoxs() " + cell.typeName + " " + std::to_string(cell.row) + ", " +
                      std::to_string(cell.col));
}

void ManagerPuzzle::verifyVBoxs(const MagicBox& cell) const {
    runtime::debugLog("ManagerPuzzle.verifyVBoxs() " + cell.typeName + " " + std::to_string(cell.row) + ", " +
                      std::to_string(cell.col));
}
