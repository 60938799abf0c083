// An autoplay run, the left side played by a bot that looks at the game once a frame (the game
// driver's frameBegins) and touches it like a finger. Two kinds:
// - one level: N battles of that level on a fresh profile of one side; the first starts
//   directly, each later one through the end popup's replay button;
// - the campaign: from the main menu on, every step tapped as a player taps it (Play, a slot of
//   the side or a new game, the side, the map, the shops when their alerts show, the next level,
//   the popup's continue button back to the map), N battles in all.
// One JSON line per battle and a summary go to `out`, nothing else; a watchdog stops a battle
// that runs 30 simulated minutes or stands idle for 10 simulated seconds, or a way between two
// battles that takes 60 simulated seconds, with a {"stalled": ...} line, and the run then
// exits 1. The summary's wall seconds run from the first battle's start (the start-up before it
// is not part of the battles' speed).
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/BoardBot.h"
#include "autoplay/CampaignWalk.h"
#include "autoplay/Finger.h"
#include "runtime/LaunchOptions.h"

class GameDriver;
class ScreenGame;

class Autoplay {
public:
    struct Options {
        long battles = 1;
        // None: the campaign, from the main menu on.
        std::optional<int> level;
        std::string side = "Human";  // as the rules name it
        double skill = 0.8;
    };
    // The autoplay of a command line; none when it asks for none. Bad values give none with
    // the reason in `error`.
    static std::optional<Options> from(const runtime::LaunchOptions& launch, std::string& error);

    // Steers `driver` from its next frame on. `out` takes the report lines (borrowed).
    Autoplay(GameDriver& driver, Options options, std::FILE* out);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    bool finished() const { return _state == State::Done; }
    // 0 once every battle has ended with its popup; 1 after a stall, when the run stopped
    // before the last battle, or when a report line could not be written.
    int exitCode() const;
    // Closes a run that the driver stopped early (a frame limit): the summary of what was played.
    void finish();

    // Seconds and frames of simulated play the watchdog allows.
    static constexpr double MAX_BATTLE_SECONDS = 30 * 60;
    static constexpr double MAX_IDLE_SECONDS = 10;
    static constexpr double MAX_WALK_SECONDS = 60;

private:
    enum class State { Starting, Walking, Entering, Playing, Ending, Leaving, Done };
    struct Battle;

    void frame();
    void start();
    void walk();
    void enter();
    void play();
    void ending();
    void leaving();
    bool watch();
    void stall(const std::string& reason);
    void endBattle(bool victory);
    void done();
    // A tap on a popup's control once its panel has dropped in; true when the finger is up.
    bool pressPopup(const std::string& control);
    void emit(const std::string& line);

    std::shared_ptr<ScreenGame> screen() const;

    GameDriver& _driver;
    Options _options;
    std::FILE* _out;
    BoardBot _bot;
    std::unique_ptr<CampaignWalk> _walk;  // the campaign's; none for one level
    double _walkSince = 0;
    State _state = State::Starting;
    std::unique_ptr<Battle> _battle;
    long _played = 0;
    double _battleSeconds = 0;
    bool _stalled = false;
    bool _reportLost = false;  // a report line could not be written
    double _wallStart = 0;
    // A gesture under way: the finger's step, the popup tap's frames.
    std::optional<BoardBot::Move> _move;
    int _moveStep = 0;
    int _readyFrames = 0;
    double _popupSince = -1;
    double _endingSince = 0;
    Finger _finger;
};
