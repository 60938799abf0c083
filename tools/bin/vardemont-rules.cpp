// Prints the campaign from the embedded rules: one line per battle level with the computer's
// side, skill (ai), strength (koefWeak), backdrop, board weights, spell slots and medal levels.
#include <cstdio>
#include <string>

#include "runtime/DebugLog.h"
#include "settings/GameSettings.h"
#include "vo/RuleText.h"

namespace {

// Parses the embedded rules once, then prints a fixed-width table followed by a line for the
// sides. The helpers here flatten a level's spell slots and medal levels into single cells, which
// main places beside the numbers. A failed parse ends the run before any table output.
std::string spells(const LevelEnemyVO& level) {
    std::string text;
    for (auto& magic : level.magics) {
        if (!text.empty()) text += "  ";
        // An empty slot prints its id with a question mark, which also keeps begin() below from
        // being dereferenced on an empty container.
        if (magic->spells.empty()) {
            text += magic->id + ":?";
            continue;
        }
        // Only the first entry is shown, even if the slot holds more.
        auto& spell = *magic->spells.begin()->second;
        text += magic->id + ":" + spell.id + " " + std::to_string(spell.level);
    }
    return text;
}

std::string medals(const LevelEnemyVO& level) {
    std::string text;
    // This order must match the last column heading in main.
    for (const char* m : {"attack", "block", "vampire", "fire", "water", "earth"})
        text += (text.empty() ? "" : "   ") + RuleText::real(level.getMedalLevel(m));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::printf("usage: %s\nPrints the 22 battle levels of the embedded rules.\n", argv[0]);
        // Any argument prints the usage, but only --help counts as success; others exit with 2.
        return std::string(argv[1]) == "--help" ? 0 : 2;
    }
    runtime::DebugLog::setQuiet(true);
    GameSettings rules;
    auto result = rules.parseXML();
    if (!result) {
        std::fprintf(stderr, "vardemont-rules: %s: %s\n", result.file.c_str(), result.message.c_str());
        return 1;
    }
    // The widths here repeat those of the row format below; change both together.
    std::printf("%-3s %-6s %-5s %-5s %-2s %-24s %-47s %s\n", "lvl", "side", "ai", "weak", "bg",
                "atk def fir wat ear evil", "spell slots 1, 2, 3 with levels", "atk blk vam fir wat ear");
    for (auto& l : rules.levels()) {
        char weights[64];
        // Single-digit weights fill the column exactly: five of 3 characters, one of 4 and five
        // spaces make 24.
        std::snprintf(weights, sizeof weights, "%3.1f %3.1f %3.1f %3.1f %3.1f %4.2f", l->koefAttack, l->koefDefence,
                      l->koefFire, l->koefWater, l->koefEarth, l->koefEvil);
        std::printf("%-3d %-6s %-5.3f %-5.2f %-2s %-24s %-47s %s\n", l->id, l->type.c_str(), l->ai, l->koefWeak,
                    l->background.c_str(), weights, spells(*l).c_str(), medals(*l).c_str());
    }
    std::printf("\nsides: ");
    for (auto& p : rules.players())
        std::printf("%s (attack %s, defence %s, life %s)  ", p->id.c_str(), RuleText::real(p->attack).c_str(),
                    RuleText::real(p->defence).c_str(), RuleText::real(p->life).c_str());
    std::printf("\n");
    return 0;
}
