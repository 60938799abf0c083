// Shared set-up of the battle board tests: the headless runtime and display framework on a
// recording renderer at a fixed step, the shipped atlases (loaded once per program), the layout
// table and the rules, a board sprite at the battle screen's place on a screen layer, and a
// double of the battle screen, the medals, the computer and the spell side that records what
// the board asks of them. Boards are written as rows of letters (see kindOf).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/IBoardComputer.h"
#include "game/IBoardHost.h"
#include "game/IBoardSpells.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/Backend.h"
#include "runtime/DebugLog.h"
#include "HeadlessGame.h"

class CustomSprite;
namespace gyrfal {
class Juggler;
}

namespace battle_test {

// A: attack, D: defence, F: fire, W: water, E: earth, V: evil, U: uni, Z: frozen, .: empty.
std::string kindOf(char letter);
char letterOf(const std::string& kind);
// The battle screen's start values that the board reads (block values from the parsed rules,
// every drawn kind but evil weighted alike).
void setBoardValues();
// The battle's board (Puzzle) refilled with the kinds of `rows` (six texts of six letters), and
// read back as rows of letters.
void fillBoard(const std::vector<std::string>& rows);
std::vector<std::string> boardRows();

// Records every call the board makes up into the battle. The medals it is asked for show as
// the battle screen shows them: the counter up at once, down again after `medalSeconds`, the
// last one running the board's end-of-board check.
class HostDouble : public IBoardHost, public IBoardComputer, public IBoardSpells {
public:
    struct Medal {
        int player;
        std::string id;
        gyrfal::Point point;
    };

    void setTurnFrame(int player, int frame) override { turnFrames.emplace_back(player, frame); }
    void setDefaultParam(const std::string& param) override { defaultParams.push_back(param); }
    void checkMagicFully(int player) override { magicChecks.push_back(player); }
    void checkMedal(int player, const std::string& id, gyrfal::Point medalPoint) override;
    std::optional<gyrfal::Point> getPointManaByType(const std::string& typeBox) override {
        pointKinds.push_back(typeBox);
        return manaPoint;
    }
    IBoardComputer* boardComputer() override { return this; }
    IBoardSpells* boardSpells() override { return this; }

    void startTurnAI() override;
    bool isTurnPossible() override { return computerMoves ? computerMoves() : computerCanMove; }
    void helpTurnOff() override { ++hintsOff; }
    void removeAll() override { ++removals; }

    std::vector<std::pair<int, int>> turnFrames;
    std::vector<std::string> defaultParams;
    std::vector<int> magicChecks;
    std::vector<Medal> medals;
    // The kinds asked for a particle's landing point, and the point answered.
    std::vector<std::string> pointKinds;
    std::optional<gyrfal::Point> manaPoint;
    int computerTurns = 0;
    int hintsOff = 0;
    int removals = 0;

    bool computerCanMove = true;
    // Answers the computer's move question instead of computerCanMove when set.
    std::function<bool()> computerMoves;
    // Medals stay this long on the frame clock (scheduled with `owner`).
    double medalSeconds = 1.5;
    std::shared_ptr<gyrfal::Juggler> juggler;
    const void* owner = nullptr;
    std::weak_ptr<ManagerPuzzle> board;
    // Runs when the computer is given the turn (none: nothing happens).
    std::function<void()> onComputerTurn;
};

class BoardTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A new board sprite at the battle screen's place (the old one disposed), as every battle has.
    void newField();
    // The board manager on the board sprite (first fill by the seeded stream unless the
    // puzzle file's preset is chosen through GV::autoPuzzle).
    ManagerPuzzle& build();
    // Replaces every block with the kinds of `rows` (six texts of six letters).
    void setBoard(const std::vector<std::string>& rows);
    // The board as rows of letters.
    std::vector<std::string> board() const;

    void frames(int n);
    // Frames until `seconds` more have passed on the application's clock.
    void runSeconds(double seconds);
    // Frames until `done` holds (at most `limit` seconds); false when it never did.
    bool runUntil(const std::function<bool()>& done, double limit = 30);

    // Design-space points: the centre of a cell on the stage, through the real touch path.
    gyrfal::Point cellPoint(int row, int col) const;
    void pointer(runtime::BackendEvent::Kind kind, gyrfal::Point p);
    void tapAt(gyrfal::Point p);
    void tapCell(int row, int col) { tapAt(cellPoint(row, col)); }
    // Down on the cell, one move by (dx, dy), up.
    void drag(int row, int col, float dx, float dy);

    // Sound ids played since the last clear, in order.
    std::vector<std::string> sounds() const;
    std::vector<std::string> achievements() const;
    std::size_t logCount(const std::string& part) const;

    // `mana` signals as (side, id, value, count).
    struct Mana {
        int side;
        std::string id;
        double value;
        int count;
        bool operator==(const Mana&) const = default;
    };

    std::unique_ptr<HeadlessGame> game;
    std::shared_ptr<gyrfal::Sprite> layer;
    std::shared_ptr<CustomSprite> field;
    std::shared_ptr<HostDouble> host;
    std::shared_ptr<ManagerPuzzle> manager;
    std::unique_ptr<runtime::DebugLog::Capture> capture;
    std::vector<Mana> mana;
    int magicOn = 0, attackOn = 0, gameOver = 0, antiFreez = 0;
    int ownerTag = 0;  // its address is the battle's owner tag
    std::uint64_t seed = 7;
    // Seconds a frame; 0 keeps the application's own fixed step (1/64 s).
    double step = 0;
};

}  // namespace battle_test
