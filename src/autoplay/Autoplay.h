// An autoplay run: N battles of one level on a fresh profile of one side, the left side played
// by a bot that looks at the game once a frame (the game driver's frameBegins) and touches it
// like a finger. The first battle starts directly; each later one through the end popup's
// replay button. One JSON line per battle and a summary go to `out`, nothing else; a watchdog
// stops a battle that runs 30 simulated minutes or stands idle for 10 simulated seconds with a
// {"stalled": ...} line, and the run then exits 1.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "autoplay/BoardBot.h"
#include "runtime/LaunchOptions.h"

class GameDriver;
class ScreenGame;

class Autoplay {
public:
    struct Options {
        long battles = 1;
        int level = 1;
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
    // 0 once every battle has ended with its popup; 1 after a stall or when the run stopped
    // before the last battle.
    int exitCode() const;
    // Closes a run that the driver stopped early (a frame limit): the summary of what was played.
    void finish();

    // Seconds and frames of simulated play the watchdog allows.
    static constexpr double MAX_BATTLE_SECONDS = 30 * 60;
    static constexpr double MAX_IDLE_SECONDS = 10;

private:
    enum class State { Starting, Entering, Playing, Ending, Leaving, Done };
    struct Battle;

    void frame();
    void start();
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
    State _state = State::Starting;
    std::unique_ptr<Battle> _battle;
    long _played = 0;
    double _battleSeconds = 0;
    bool _stalled = false;
    double _wallStart = 0;
    // A gesture under way: the finger's step, the popup tap's frames.
    std::optional<BoardBot::Move> _move;
    int _moveStep = 0;
    int _readyFrames = 0;
    double _popupSince = -1;
    int _tapStep = -1;
    gyrfal::Point _tapPoint;
};
