// Any text in place of one of the eight rules files (the first byte chooses which): the parse,
// then every look-up the game makes over what it read.
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/Embedded.h"
#include "settings/Assets.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"

namespace {
// Runs the rules parser on arbitrary text in place of one rules file while the other seven keep
// their normal content. Each input first wipes the overrides and the asset cache, puts back the
// seven kept documents, installs its own text and parses a fresh GameSettings. Only a successful
// parse goes on to lookUps, which walks what was read and queries it, so results are ignored and a
// crash is what counts.
const char* const kFiles[] = {"rules/params.xml", "rules/players.xml", "rules/magic.xml",  "rules/medals.xml",
                              "rules/blocks.xml", "rules/levels.xml",  "rules/colors.xml", "rules/puzzle.xml"};

void lookUps(const GameSettings& rules) {
    for (auto& p : rules.params()) (void)rules.getPropertyGameValueByID(p->id);
    for (auto& player : rules.players()) {
        for (const char* field : {"attack", "defence", "life", "coins"}) (void)rules.getPropertyPlayerByID(player->id, field);
        // Starts at -1 so that an index below the first slot is asked for as well.
        for (int n = -1; n < 4; ++n) (void)rules.getSpellPlayerActive(player->id, n);
        for (auto& m : rules.magics())
            for (auto& [spellId, spell] : m->spells) (void)rules.getSpellPlayerLevel(player->id, m->name, spellId);
        for (auto& medal : rules.medals()) (void)rules.getMedalPlayerLevel(player->id, medal->id);
    }
    for (auto& m : rules.magics()) {
        (void)rules.getMaskSpellBoom(m->name, 0);
        for (auto& [spellId, spell] : m->spells)
            for (double level = -1; level < 5; ++level) {
                (void)rules.getSpellMagicLevelParam(m->name, spellId, level, "value");
                (void)rules.getSpellMagicLevelParam(m->name, spellId, level, "cost");
                (void)rules.getMaskSpellBoom(m->name, level);
            }
    }
    for (auto& medal : rules.medals())
        for (double level = -1; level < 6; ++level)
            for (const char* prop : {"value", "cost", "score"}) (void)rules.getPropertyMedal(medal->id, level, prop);
    // Runs one past each end of 1 to getLevelTotal(): with a total of 10 it asks for levels 0 to
    // 11.
    for (int level = 0; level <= rules.getLevelTotal() + 1; ++level) {
        for (const char* prop : {"ai", "koefWeak", "player", "coins"}) (void)rules.getPropertyLevelEnemy(level, prop);
        for (int n = 0; n < 5; ++n) (void)rules.getSpellPropertyLevelEnemy(level, n, "level");
        for (auto& medal : rules.medals()) (void)rules.getLevelMedalEnemy(level, medal->id);
    }
    for (auto& b : rules.blocks()) (void)rules.getBlockProperty(b->id, "value");
    (void)rules.getTotalLevels();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The seven files the input leaves alone are parsed once; only the eighth is read anew.
    static const std::vector<std::pair<std::string, std::shared_ptr<const pugi::xml_document>>> shipped = [] {
        std::vector<std::pair<std::string, std::shared_ptr<const pugi::xml_document>>> docs;
        // Must list the files in the order of kFiles, since one index picks from both: a first
        // byte of 10 gives 10 % 8 = 2, the magic file in each.
        for (const auto& name : {Assets::PARAMS_XML, Assets::PLAYERS_XML, Assets::MAGIC_XML, Assets::MEDALS_XML,
                                 Assets::BLOCKS_XML, Assets::LEVEL_XML, Assets::COLORS_XML, Assets::PUZZLE_XML})
            docs.emplace_back(name, Assets::getSettings(name));
        return docs;
    }();
    const std::size_t chosen = data[0] % 8;
    // Both clears come before anything is installed; otherwise the text of the previous input
    // could still answer for a file that this input leaves alone.
    runtime::clearEmbeddedOverrides();
    Assets::clearCache();
    for (std::size_t i = 0; i < shipped.size(); ++i)
        if (i != chosen) Assets::setGameSettings(shipped[i].first, shipped[i].second);
    // The first byte is used up by the choice, so a one-byte input stands for an empty file.
    runtime::overrideEmbeddedFile(kFiles[chosen], fuzzing::text(data + 1, size - 1));
    auto rules = std::make_shared<GameSettings>();
    GV::gamesettings = rules;
    if (rules->parseXML()) lookUps(*rules);
    // The global shares ownership, so it is reset to keep these rules from living on into the next
    // input.
    GV::gamesettings.reset();
    return 0;
}
