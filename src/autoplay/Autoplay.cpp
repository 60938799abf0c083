// The autoplay run: the battles one after another, the bot's turns, the popups' taps, the report
// and the watchdog.
#include "autoplay/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "GameDriver.h"
#include "game/Puzzle.h"
#include "gyrfal/DisplayObject.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/DebugLog.h"
#include "saves/SaveGame.h"
#include "screens/ScreenGame.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "singletons/POPUP.h"
#include "util/NumberUtilities.h"
#include "vo/SpellVO.h"

using Json = nlohmann::ordered_json;

namespace {

// Frames the bot looks at an open board before it moves, and that a popup's panel takes to drop.
constexpr int kThinkFrames = 6;
// Seconds on the driver's clock, where kThinkFrames counts frames.
constexpr double kPopupSettle = 1.2;

double wallNow() {
    // The run's own speed, not the game's time: the game never reads this clock.
    using namespace std::chrono;
    // A steady clock never goes back, so a change of the system's time cannot spoil the measured
    // speed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Json values(int side) {
    const bool left = side == 1;
    return Json{{"life", left ? GV::valueLifeLeft : GV::valueLifeRight},
                {"defence", left ? GV::valueDefenseLeft : GV::valueDefenseRight},
                {"attack", left ? GV::valueAttackLeft : GV::valueAttackRight}};
}

Json bothSides() { return Json{{"left", values(1)}, {"right", values(2)}}; }

Json tally(const std::map<std::string, int>& counts) {
    // Made an object at once, so that a side with no entries prints {} and not null.
    Json j = Json::object();
    for (const auto& [k, n] : counts) j[k] = n;
    return j;
}

Json stackIds(const std::vector<std::shared_ptr<SpellVO>>& stack) {
    Json j = Json::array();
    for (const auto& r : stack) j.push_back(r ? r->id + "/" + r->block : "(none)");
    return j;
}

// JSON has no number for NaN or infinity, so a level that is not finite is reported as 0.
double level(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

// The record of the battle under way: enter() makes it and endBattle() drops it. Outside a battle
// the pointer is null, which stall() allows for.
struct Autoplay::Battle {
    long number = 0;
    long startFrame = 0;
    double startTime = 0;
    Json start;
    // The driver's time at which watch() last saw something happen.
    double idleSince = 0;
    // The journal's turn count as watch() last saw it; a different count means the battle is
    // moving.
    int turns = 0;
    // Raised when a drag ends and lowered by watch(), so that a finished move counts once as
    // activity.
    bool moved = false;
};

// No options with an empty error means that autoplay was not asked for; no options with an error
// means that the launch arguments do not fit together or name an unknown side.
std::optional<Autoplay::Options> Autoplay::from(const runtime::LaunchOptions& launch, std::string& error) {
    if (!launch.autoplay) {
        if (launch.level || launch.side || launch.botSkill) error = "--level, --side and --bot-skill go with --autoplay";
        return std::nullopt;
    }
    Options o;
    o.battles = *launch.autoplay;
    if (launch.level) o.level = static_cast<int>(*launch.level);  // else the campaign
    if (launch.botSkill) o.skill = *launch.botSkill;
    if (launch.side) {
        std::string s = *launch.side;
        // The letters pass as unsigned char because tolower is undefined for negative values. Any
        // case is taken: ORK gives Ork.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        if (s == "human") o.side = "Human";
        else if (s == "ork") o.side = "Ork";
        else if (s == "elf") o.side = "Elf";
        else {
            error = "--side takes human, ork or elf, not '" + *launch.side + "'";
            return std::nullopt;
        }
    }
    return o;
}

// The bot reads its skill from _options, since the parameter has been moved from by then.
Autoplay::Autoplay(GameDriver& driver, Options options, std::FILE* out)
    : _driver(driver), _options(std::move(options)), _out(out), _bot(_options.skill) {
    // An empty _walk is how the later states tell a run on one level from a campaign.
    if (!_options.level) _walk = std::make_unique<CampaignWalk>(_driver, _options.side);
    _driver.frameBegins.add([this](GameDriver&) { frame(); }, this);
}

// The frame callback holds a bare pointer to this object, so it must be gone before the object is.
Autoplay::~Autoplay() { _driver.frameBegins.removeOwner(this); }

// The run succeeds only when every battle asked for was played: 3 of 5 gives 1, even when finish()
// has written a summary.
int Autoplay::exitCode() const { return _stalled || _reportLost || _played < _options.battles ? 1 : 0; }

std::shared_ptr<ScreenGame> Autoplay::screen() const {
    auto* screens = _driver.screens();
    return screens ? std::dynamic_pointer_cast<ScreenGame>(screens->getScreenGame()) : nullptr;
}

void Autoplay::emit(const std::string& line) {
    if (_reportLost) return;
    // Each line is flushed at once, so a failed write shows at the line it loses and earlier lines
    // do not wait in the buffer.
    const bool written = std::fputs(line.c_str(), _out) >= 0 && std::fputc('\n', _out) != EOF &&
                         std::fflush(_out) == 0;
    if (written) return;
    // A run whose report has lost a line cannot say what it played (a full disk): it stops and
    // fails rather than end with a report that looks whole.
    runtime::debugLog(std::string("Autoplay: the report cannot be written (") + std::strerror(errno) +
                      "); the run stops");
    _reportLost = true;
    _state = State::Done;
    _driver.app().requestQuit();
}

void Autoplay::frame() {
    // Tested before the state, because endBattle() sets _state again after an emit() that failed.
    if (_reportLost) return;
    switch (_state) {
        case State::Starting: return start();
        case State::Walking: return walk();
        case State::Entering: return enter();
        case State::Playing: return play();
        case State::Ending: return ending();
        case State::Leaving: return leaving();
        case State::Done: return;
    }
}

void Autoplay::start() {
    auto* screens = _driver.screens();
    // Until the game has started and its screens stand still, each frame comes back here and tries
    // again.
    if (!_driver.started() || !screens || screens->switching() || !GV::gamesettings) return;
    if (!screen()) {
        runtime::debugLog("Autoplay: this program has no battle screen");
        stall("no battle screen");
        return;
    }
    if (_walk) {
        // The campaign begins where a player does, at the main menu once it stands.
        if (screens->getScreen() != screens->getScreenMainMenu()) return;
        _walk->restart();
        _walkSince = _driver.time();
        _state = State::Walking;
        return;
    }
    const int level = *_options.level;
    if (level < 1 || level > GV::gamesettings->getLevelTotal()) {
        runtime::debugLog("Autoplay: level " + std::to_string(level) + " is not a level of the rules");
        stall("no level " + std::to_string(level));
        return;
    }
    // A fresh profile in the first slot, and the level chosen as the map would choose it.
    GV::activeSlot = GV::ASSET_SLOT1;
    SaveGame::instance().newProfile(_options.side);
    // The level is set between making the profile and saving it, so the chosen level is in place
    // for both the save and the battle screen.
    GV::currentLevel = level;
    SaveGame::instance().saveProfile();
    screens->setScreen(screen());
    _state = State::Entering;
}

void Autoplay::walk() {
    // The limit is for one walk, since _walkSince is set anew whenever a walk starts. It is tested
    // before the step, so a walk that is out of time does nothing more.
    if (_driver.time() - _walkSince >= MAX_WALK_SECONDS) {
        stall("no battle after 60 seconds on the way, waiting on " + _walk->where());
        return;
    }
    if (!_walk->frame()) return;
    _state = State::Entering;
    // Tried in the same frame. If the battle screen is not ready, enter() changes nothing and the
    // Entering state calls it again on the next frame.
    enter();
}

void Autoplay::enter() {
    auto* screens = _driver.screens();
    auto s = screen();
    // The screen manager must have finished switching and show this very screen, with a battle
    // owner in place; otherwise the starting values could be taken too early.
    if (!screens || screens->switching() || !s || !s->battleOwner() || screens->getScreen() != s) return;
    // The run's clock starts with its first battle, whichever way it came there: the start-up
    // has its own figures in the bench.
    if (_wallStart <= 0) _wallStart = wallNow();
    _battle = std::make_unique<Battle>();
    _battle->number = _played + 1;
    _battle->startFrame = _driver.frame();
    _battle->startTime = _driver.time();
    _battle->idleSince = _driver.time();
    _battle->start = bothSides();
    _move.reset();
    _readyFrames = 0;
    // A negative value means that no popup is being timed; pressPopup() puts in the time when it
    // first looks at one.
    _popupSince = -1;
    _state = State::Playing;
}

// Called once a frame until it answers true, which happens only in the frame when the tap ends. It
// first waits for the panel to settle, then starts the tap, then steps it.
bool Autoplay::pressPopup(const std::string& name) {
    // A tap under way ends where it began, whatever its press has done meanwhile.
    if (_finger.busy()) {
        if (!_finger.step(_driver)) return false;
        // Clears the timing so that the next popup gets its own wait.
        _popupSince = -1;
        return true;
    }
    if (_popupSince < 0) _popupSince = _driver.time();
    // A popup first seen at 20.0 seconds is not tapped before 21.2.
    if (_driver.time() - _popupSince < kPopupSettle) return false;
    auto control = POPUP::instance().control(name);
    if (!control) return false;
    auto at = Finger::pointOn(*_driver.stage(), *control);
    // Without a point to tap, the next frame tries again; the settling time already waited is
    // kept.
    if (!at) return false;
    _finger.tap(_driver, *at);
    return false;
}

void Autoplay::play() {
    auto s = screen();
    if (!s || !s->battleOwner()) return stall("the battle went away");
    // Comes before the gestures, so the limit on a battle's length also holds in the middle of a
    // drag.
    if (watch()) return;
    // A gesture under way goes on, one step a frame.
    if (_move) {
        // A drag takes one step a frame and answers true at its last. Only then is the move given
        // up and noted for watch().
        if (_bot.drag(_driver, *_move, _moveStep++)) {
            _move.reset();
            _battle->moved = true;
        }
        return;
    }
    auto& popup = POPUP::instance();
    // Tested before the popup, because the press may already have closed it and the finger must
    // still finish. The name is not read while a tap is under way, so an empty one will do.
    if (_finger.busy()) {
        pressPopup("");
        return;
    }
    if (popup.isShown()) {
        _readyFrames = 0;
        // The replay button tells which end popup is up. It is only looked for here; the tap comes
        // in ending().
        if (popup.control("victory_btn_replay")) return endBattle(true);
        if (popup.control("fail_btn_replay")) return endBattle(false);
        if (popup.control("help_close")) pressPopup("help_close");
        else if (popup.control("help_spell_close")) pressPopup("help_spell_close");
        // Any other popup is waited out. watch() takes a shown popup as activity, so only the
        // limit on the battle's length ends such a wait.
        return;
    }
    auto board = Puzzle::instance().managerPuzzle();
    // The bot moves only on a board at rest: the player's turn, no medal on show, and no box dying
    // or falling. A drag begun earlier could meet a board that is still changing.
    const bool ready = board && !board->removed() && GV::isTurnPlayer && !GV::isGameOver &&
                       board->isPlayerMoveComplete() && GV::medalShowing == 0 && board->numDeadBox() == 0 &&
                       board->numTweens() == 0;
    if (!ready) {
        _readyFrames = 0;
        return;
    }
    // The ready frames must follow one another, since any frame that is not ready sets the count
    // to 0. The bot looks for a move on the sixth.
    if (++_readyFrames < kThinkFrames) return;
    _readyFrames = 0;
    const double roll = NumberUtilities::uniform(runtime::RandomStream::ComputerSide1);
    // When the bot finds no move, the count has already gone back to 0, so it looks again with a
    // new roll six ready frames later.
    if (auto move = _bot.choose(Puzzle::instance().matrix(), roll)) {
        _move = move;
        _moveStep = 0;
        // Step 0 is done in this frame; the branch near the top of play() goes on from step 1.
        _bot.drag(_driver, *_move, _moveStep++);
    }
}

bool Autoplay::watch() {
    auto s = screen();
    const double now = _driver.time();
    if (now - _battle->startTime >= MAX_BATTLE_SECONDS) {
        stall("the battle has run 30 minutes");
        return true;
    }
    const int turns = s->journal().turns();
    // Pending steps, a new turn, a finished or running drag, or a shown popup each restart the
    // idle time. What remains is a battle in which nothing happens.
    if (s->pendingSteps() > 0 || turns != _battle->turns || _battle->moved || POPUP::instance().isShown() ||
        _move) {
        _battle->idleSince = now;
        _battle->turns = turns;
        _battle->moved = false;
        return false;
    }
    if (now - _battle->idleSince >= MAX_IDLE_SECONDS) {
        stall("nothing pending and no move for 10 seconds");
        return true;
    }
    return false;
}

void Autoplay::endBattle(bool victory) {
    auto s = screen();
    const auto& journal = s->journal();
    Json line;
    line["battle"] = _battle->number;
    line["level"] = GV::currentLevel;
    line["left"] = GV::playerClassID.value_or("");
    line["right"] = GV::enemyClassID.value_or("");
    line["winner"] = victory ? "left" : "right";
    line["turns"] = journal.turns();
    line["seconds"] = GV::timeLevel;
    line["frames"] = _driver.frame() - _battle->startFrame;
    line["start"] = _battle->start;
    line["end"] = bothSides();
    line["spells"] = Json{{"left", tally(journal.casts(1))}, {"right", tally(journal.casts(2))}};
    // The spell ids each side held, so that a report can tell a spell never cast from one never had.
    Json held = Json::object();
    for (int side : {1, 2}) {
        Json ids = Json::array();
        for (int i = 0; i < 3; ++i)
            if (auto slot = s->slot(side, i); !slot.magic.empty() && !slot.spell.empty())
                ids.push_back(slot.magic + ":" + slot.spell);
        held[side == 1 ? "left" : "right"] = ids;
    }
    line["slots"] = held;
    line["medals"] = Json{{"left", tally(journal.medals(1))}, {"right", tally(journal.medals(2))}};
    line["achievements"] = journal.achievements();
    Json spells = Json::object();
    for (const auto& [key, lvl] : GV::dicPlayerSpellLevel) spells[key] = lvl;
    line["spell_levels"] = spells;
    line["level_reached"] = GV::totalLevel;
    line["coins"] = GV::coins;
    line["medal_levels"] = Json{{"attack", level(GV::medalAttackLevel)}, {"block", level(GV::medalBlockLevel)},
                                {"vampire", GV::medalVampireLevel},    {"fire", level(GV::medalFireLevel)},
                                {"water", level(GV::medalWaterLevel)}, {"earth", level(GV::medalEarthLevel)}};
    emit(line.dump());
    _battleSeconds += GV::timeLevel;
    ++_played;
    // Dropped before the way on, so a stall between battles reports 0 frames.
    _battle.reset();
    // After the last battle the end popup is left standing and the summary is written at once.
    _state = _played >= _options.battles ? State::Done : State::Ending;
    _endingSince = _driver.time();
    if (_state == State::Done) done();
}

void Autoplay::ending() {
    auto& popup = POPUP::instance();
    // A missing popup is a fault only while the finger is idle: the tap on its button may close it
    // before the tap has ended.
    if (!_finger.busy() && !popup.isShown()) {
        stall("the end popup went away");
        return;
    }
    if (_driver.time() - _endingSince >= MAX_WALK_SECONDS) {
        stall("the end popup's way on took 60 seconds");
        return;
    }
    // Read afresh each frame. Once the tap has begun the popup may be gone and this answer wrong,
    // but pressPopup() then ignores the name.
    const bool victory = popup.control("victory_btn_replay") != nullptr;
    // One level: the same battle again. The campaign: on to the map, where a victory has
    // opened the next level and a defeat leaves the shops to try before the level again.
    const char* way = _walk ? (victory ? "victory_btn_continue" : "fail_btn_continue")
                            : (victory ? "victory_btn_replay" : "fail_btn_replay");
    if (pressPopup(way)) _state = State::Leaving;
}

void Autoplay::leaving() {
    auto* screens = _driver.screens();
    // The way on switches screens behind the gate; a replay's battle is built under it.
    if (!screens || !screens->switching()) return;
    if (!_walk) {
        _state = State::Entering;
        return;
    }
    _walk->restart();
    _walkSince = _driver.time();
    _state = State::Walking;
}

// Writes one line with all that the run was waiting on, then quits. It may be called before there
// is a board, a battle or a battle screen, so each is tested first. No summary follows.
void Autoplay::stall(const std::string& reason) {
    Json state;
    auto board = Puzzle::instance().managerPuzzle();
    auto s = screen();
    state["turn"] = GV::isTurnPlayer ? "left" : "right";
    state["game_over"] = GV::isGameOver;
    state["board_open"] = board && board->isPlayerMoveComplete();
    state["dying"] = board ? board->numDeadBox() : 0;
    state["falling"] = board ? board->numTweens() : 0;
    state["medals_on_show"] = GV::medalShowing;
    state["pending"] = s ? s->pendingSteps() : 0;
    // Asks whether the popup singleton exists before using it, as a stall can come early in the
    // run.
    state["popup"] = POPUP::exists() && POPUP::instance().isShown();
    if (_walk) state["way"] = _walk->where();
    state["values"] = bothSides();
    state["stacks"] = Json{{"left", stackIds(GV::magicStackLeft)}, {"right", stackIds(GV::magicStackRight)}};
    Json rows = Json::array();
    auto& matrix = Puzzle::instance().matrix();
    if (matrix.built()) {
        std::string text = matrix.describe(), row;
        for (char c : text) {
            if (c == '\n') {
                rows.push_back(row);
                row.clear();
            } else {
                row += c;
            }
        }
        // Keeps a last row that has no line break after it: "ab\ncd" gives two rows, and a closing
        // line break adds no empty one.
        if (!row.empty()) rows.push_back(row);
    }
    Json line;
    line["battle"] = _played + 1;
    line["level"] = GV::currentLevel;
    line["left"] = GV::playerClassID.value_or("");
    line["right"] = GV::enemyClassID.value_or("");
    line["reason"] = reason;
    line["seconds"] = GV::timeLevel;
    line["frames"] = _battle ? _driver.frame() - _battle->startFrame : 0;
    line["board"] = rows;
    line["state"] = state;
    emit(Json{{"stalled", line}}.dump());
    runtime::debugLog("Autoplay: stalled: " + reason);
    _stalled = true;
    _state = State::Done;
    _driver.app().requestQuit();
}

void Autoplay::done() {
    // Without a battle entered there is no starting time; the wall time is then 0 and the speed is
    // given as 0 instead of dividing by it. 600 battle seconds in 20 wall seconds give a speed of
    // 30.
    const double wall = _wallStart > 0 ? wallNow() - _wallStart : 0;
    Json summary{{"battles", _played},
                 {"wall_seconds", wall},
                 {"battle_seconds", _battleSeconds},
                 {"speed", wall > 0 ? _battleSeconds / wall : 0.0}};
    emit(Json{{"summary", summary}}.dump());
    _state = State::Done;
    _driver.app().requestQuit();
}

void Autoplay::finish() {
    // A run that is done has already written its summary or stall line, or has lost its report, so
    // nothing is added.
    if (_state == State::Done) return;
    runtime::debugLog("Autoplay: the run stopped after " + std::to_string(_played) + " of " +
                      std::to_string(_options.battles) + " battles");
    done();
}
