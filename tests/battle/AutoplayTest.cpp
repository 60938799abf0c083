// The autoplay as the command line runs it: its options and their errors, the report of a whole
// battle played headless through the touch path, and the watchdog's stall line and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameDriver.h"
#include "GameEnv.h"
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessBackend.h"
#include "game/Puzzle.h"
#include "managers/ManagerPuzzle.h"
#include "runtime/LaunchOptions.h"
#include "settings/GV.h"

namespace {

using Json = nlohmann::json;

// Each row goes through both stages, LaunchOptions::parse and then Autoplay::from, which share one
// error string. The row doesn't say which stage should refuse it: when parse fails, from is
// skipped, the options stay empty and the same checks hold.
TEST(AutoplayOptions, ValuesAndTheReasonForEachBadOne) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // "" when the options are good
        long battles = 0;
        std::optional<int> level;  // none: the campaign
        const char* side = "";
        double skill = 0;
    };
    // The good rows also fix the defaults: without --level there is no level, without --side it is
    // Human, and without --bot-skill it is 0.8. A side is matched in any case and comes back in
    // the game's spelling, so "ORK" gives "Ork". Level 1 and skill 0 are the lowest values taken.
    const Case cases[] = {
        {{"--autoplay", "3", "--level", "5", "--side", "ORK", "--bot-skill", "0.5"}, "", 3, 5, "Ork", 0.5},
        {{"--autoplay", "2", "--side", "elf"}, "", 2, std::nullopt, "Elf", 0.8},
        {{"--autoplay", "1"}, "", 1, std::nullopt, "Human", 0.8},
        {{"--autoplay", "1", "--level", "1", "--bot-skill", "0"}, "", 1, 1, "Human", 0},
        {{"--autoplay", "0"}, "--autoplay takes a whole number from 1, not '0'"},
        {{"--autoplay", "many"}, "--autoplay takes a whole number from 1, not 'many'"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "1", "--level", "-2"}, "--level takes a whole number from 1, not '-2'"},
        {{"--autoplay", "1", "--side", "dwarf"}, "--side takes human, ork or elf, not 'dwarf'"},
        {{"--autoplay", "1", "--side", "evil"}, "--side takes human, ork or elf, not 'evil'"},
        {{"--autoplay", "1", "--bot-skill", "1.5"}, "--bot-skill takes a chance from 0 to 1, not '1.5'"},
        {{"--autoplay", "1", "--bot-skill", "nan"}, "--bot-skill takes a chance from 0 to 1, not 'nan'"},
        {{"--level", "3"}, "--level, --side and --bot-skill go with --autoplay"},
        {{"--side", "ork"}, "--level, --side and --bot-skill go with --autoplay"},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const auto& a : c.args) args += a + " ";
        SCOPED_TRACE(args);
        std::string error;
        auto launch = runtime::LaunchOptions::parse(c.args, error);
        std::optional<Autoplay::Options> options;
        if (launch) options = Autoplay::from(*launch, error);
        // Compared before the branch, so a good row also proves that neither stage left a message
        // behind.
        EXPECT_EQ(error, c.error);
        // The first character decides: for "" it is the terminating zero, so a good row goes on to
        // its values and a bad one stops here.
        if (*c.error) {
            EXPECT_FALSE(options);
            continue;
        }
        ASSERT_TRUE(options);
        EXPECT_EQ(options->battles, c.battles);
        EXPECT_EQ(options->level, c.level);
        EXPECT_EQ(options->side, c.side);
        EXPECT_DOUBLE_EQ(options->skill, c.skill);
    }
    // No autoplay asked for: none, and no error.
    std::string error;
    auto launch = runtime::LaunchOptions::parse({"--headless"}, error);
    ASSERT_TRUE(launch);
    EXPECT_FALSE(Autoplay::from(*launch, error));
    EXPECT_EQ(error, "");
}

// A headless run of the program with these arguments; `each` looks at the game once a frame
// after the bot has. Answers the exit code and the lines of standard output.
struct Run {
    // Stays -1 when the run gives up before the driver has run, so it matches neither the 0 nor
    // the 1 the tests expect.
    int code = -1;
    std::vector<Json> lines;
};
// The setup steps depend on each other, so the first failure returns at once with no lines. They
// use EXPECT and a plain return because gtest's ASSERT macros work only in functions returning
// void.
Run autoplay(const std::vector<std::string>& args, std::function<void()> each = {}) {
    Run run;
    testing_support::GameEnv env;
    std::string error;
    auto launch = runtime::LaunchOptions::parse(args, error);
    EXPECT_TRUE(launch) << error;
    if (!launch) return run;
    auto options = Autoplay::from(*launch, error);
    EXPECT_TRUE(options) << error;
    if (!options) return run;
    auto driver = GameDriver::create(std::make_unique<backend::HeadlessBackend>(), GameDriver::optionsFor(*launch, true),
                                     error);
    EXPECT_TRUE(driver) << error;
    if (!driver) return run;
    // The bot reports into a temporary file instead of standard output, so its lines can be read
    // back once the run is over; the file vanishes when it is closed.
    std::FILE* out = std::tmpfile();
    {
        // The inner block ends the bot's life while the driver it was built on still exists; the
        // driver is reset only afterwards.
        Autoplay bot(*driver, *options, out);
        // Only the address of this variable matters: it is the key under which the listener is
        // added and later removed.
        int owner = 0;
        if (each) driver->frameBegins.add([&](GameDriver&) { each(); }, &owner);
        const int code = driver->run(false);
        // The listener has to go before the block ends, because the driver outlives `owner`.
        driver->frameBegins.removeOwner(&owner);
        bot.finish();
        // A non-zero code from the driver wins; otherwise the bot's own verdict counts. A driver
        // that ends with 0 after a stall therefore still gives the 1 of the bot.
        run.code = code ? code : bot.exitCode();
    }
    driver.reset();
    // Besides going back to the start, the rewind is what allows reading from a stream that was
    // just written to.
    std::rewind(out);
    std::string line;
    // `ch` is an int so that EOF stays distinct from every byte value.
    for (int ch = std::fgetc(out); ch != EOF; ch = std::fgetc(out)) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        // With exceptions off, a malformed line becomes a discarded value. It is still stored, so
        // it counts in lines.size(), and the next check prints its text.
        run.lines.push_back(Json::parse(line, nullptr, false));
        EXPECT_FALSE(run.lines.back().is_discarded()) << line;
        line.clear();
    }
    // Text is left over only if the output didn't end with a newline.
    EXPECT_TRUE(line.empty()) << "an unfinished line: " << line;
    std::fclose(out);
    return run;
}

std::vector<std::string> keysOf(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Autoplay, OneBattleGivesOneLineWithEveryKeyAndASummary) {
    auto run = autoplay({"--headless", "--autoplay", "1", "--level", "1", "--seed", "1", "--bot-skill", "1"});
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const Json& b = run.lines[0];
    std::vector<std::string> keys = {"achievements", "battle", "coins",        "end",    "frames",
                                     "left",         "level",  "level_reached", "medal_levels", "medals",
                                     "right",        "seconds", "slots",       "spell_levels", "spells",
                                     "start",        "turns",  "winner"};
    // keysOf answers in sorted order, so the expected list is sorted too, wherever a new key is
    // written into it.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keysOf(b), keys);
    EXPECT_EQ(b["battle"], 1);
    EXPECT_EQ(b["level"], 1);
    EXPECT_EQ(b["left"], "Human");
    EXPECT_EQ(b["right"], "Ork");  // level 1's enemy in the levels rules
    for (const char* when : {"start", "end"})
        for (const char* side : {"left", "right"}) {
            SCOPED_TRACE(std::string(when) + " " + side);
            EXPECT_EQ(keysOf(b[when][side]), (std::vector<std::string>{"attack", "defence", "life"}));
        }
    EXPECT_EQ(b["start"]["left"]["life"], 500);
    ASSERT_TRUE(b["winner"] == "left" || b["winner"] == "right");
    // The winner is the side whose enemy's life is out.
    const char* loser = b["winner"] == "left" ? "right" : "left";
    EXPECT_LE(b["end"][loser]["life"].get<double>(), 0);
    EXPECT_GT(b["end"][b["winner"].get<std::string>()]["life"].get<double>(), 0);
    EXPECT_EQ(keysOf(b["spells"]), (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(keysOf(b["medals"]), (std::vector<std::string>{"left", "right"}));
    EXPECT_TRUE(b["achievements"].is_array());
    EXPECT_EQ(keysOf(b["medal_levels"]),
              (std::vector<std::string>{"attack", "block", "earth", "fire", "vampire", "water"}));
    EXPECT_GT(b["turns"].get<int>(), 1);
    EXPECT_GT(b["seconds"].get<double>(), 0);
    EXPECT_GT(b["frames"].get<long>(), 0);
    const Json& s = run.lines[1];
    ASSERT_TRUE(s.contains("summary"));
    EXPECT_EQ(keysOf(s["summary"]), (std::vector<std::string>{"battle_seconds", "battles", "speed", "wall_seconds"}));
    EXPECT_EQ(s["summary"]["battles"], 1);
    // With a single battle the summary's total must be exactly that battle's own seconds.
    EXPECT_DOUBLE_EQ(s["summary"]["battle_seconds"].get<double>(), b["seconds"].get<double>());
}

// A board that never opens again for the human (as a lost hand-back would leave it): nothing is
// pending and nobody moves, so the watchdog stops the battle after 10 seconds of it.
TEST(Autoplay, ABattleThatStandsStillEndsInAStallLineAndExitCodeOne) {
    // Two battles are asked for, so the single line of output also shows that a stall ends the
    // whole run, not just its battle.
    auto run = autoplay({"--headless", "--autoplay", "2", "--level", "2", "--seed", "1"}, [] {
        auto board = Puzzle::instance().managerPuzzle();
        // There may be no board yet, or one already removed. Closing it only on the human's turn
        // leaves the computer's turns alone.
        if (board && !board->removed() && GV::isTurnPlayer && board->isPlayerMoveComplete())
            board->setPlayerMoveComplete(false);
    });
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 1u);  // no battle line and no summary
    const Json& line = run.lines[0];
    ASSERT_TRUE(line.contains("stalled"));
    const Json& s = line["stalled"];
    EXPECT_EQ(s["reason"], "nothing pending and no move for 10 seconds");
    EXPECT_EQ(s["battle"], 1);
    EXPECT_EQ(s["level"], 2);
    EXPECT_EQ(s["left"], "Human");
    ASSERT_TRUE(s["board"].is_array());
    EXPECT_EQ(s["board"].size(), 6u);
    EXPECT_EQ(s["state"]["turn"], "left");
    EXPECT_EQ(s["state"]["board_open"], false);
    EXPECT_EQ(s["state"]["pending"], 0);
    // The standstill alone takes 10 seconds; the upper bound leaves room for the battle's opening
    // but not for a late watchdog.
    EXPECT_GE(s["seconds"].get<double>(), 10);
    EXPECT_LT(s["seconds"].get<double>(), 30);
}

// The options check only that a level is at least 1, so 23 passes them and is refused by the bot's
// run: a stall line and code 1 instead of an option error.
TEST(Autoplay, ALevelOutsideTheRulesStallsAtOnce) {
    auto run = autoplay({"--headless", "--autoplay", "1", "--level", "23"});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0]["stalled"]["reason"], "no level 23");
}

}  // namespace
