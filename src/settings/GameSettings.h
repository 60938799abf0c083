// The rules store: parses the eight embedded rules files once at start-up into value
// records and answers the rule lookups (a miss answers 0 or none, never an error).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"
#include "vo/BlockVO.h"
#include "vo/LevelEnemyVO.h"
#include "vo/MagicVO.h"
#include "vo/MaskVO.h"
#include "vo/MedalVO.h"
#include "vo/ParamsVO.h"
#include "vo/PlayerVO.h"

class GameSettings {
public:
    // Outcome of parseXML: on failure, the registered name of the file that stopped the parse
    // and the parser's message. Start-up must not go on when ok is false.
    struct ParseResult {
        bool ok = true;
        std::string file;
        std::string message;
        explicit operator bool() const { return ok; }
    };

    // Reads params, players, magic, medals, blocks, levels, colors and puzzle in that order;
    // the colors and puzzle files go into GV (dicColors, autoPuzzle, arrPuzzle). Each parse
    // replaces what an earlier one read.
    [[nodiscard]] ParseResult parseXML();

    double getPropertyGameValueByID(const std::string& id) const;
    double getPropertyPlayerByID(const std::string& type, const std::string& id) const;
    // The field in its own type (text, integer or real); null for a missing level or field.
    runtime::Value getPropertyLevelEnemy(int level, const std::string& prop) const;
    // Magic id, ":", and field `prop` of the level's n-th magic's spell ("fire:random").
    std::optional<std::string> getSpellPropertyLevelEnemy(int level, int n, const std::string& prop) const;
    double getLevelMedalEnemy(int level, const std::string& medalName) const;
    // The magic file's own shared record; null when absent.
    std::shared_ptr<SpellVO> getSpellVO(const std::string& magicName, const std::string& spellId) const;
    // Cells of the magic's "boom" mask at `level`; none when no magic has the name, empty
    // when it has no "boom" spell or no such level.
    std::optional<std::vector<MaskVO>> getMaskSpellBoom(const std::string& magicName, double level) const;
    double getPropertyMedal(const std::string& name, double level, const std::string& prop) const;
    std::optional<std::string> getMedalProperty(const std::string& name) const;
    std::optional<std::string> getBlockProperty(const std::string& name, const std::string& prop) const;
    std::optional<std::string> getSpellMagicLevelParam(const std::string& magicName, const std::string& spellId,
                                                       double level, const std::string& param) const;
    double getSpellPlayerLevel(const std::string& side, const std::string& magicName,
                               const std::string& spellId) const;
    double getMedalPlayerLevel(const std::string& side, const std::string& medalName) const;
    // The side's default spell key of slot n + 1; none for no side or n outside the list.
    std::optional<std::string> getSpellPlayerActive(const std::string& side, int n) const;
    int getLevelTotal() const { return static_cast<int>(_levels.size()); }
    // Child elements of the levels file's root, counted anew from the cached document.
    double getTotalLevels() const;
    std::optional<std::string> getMagicProperty(const std::string& name, const std::string& prop) const;
    std::optional<std::string> getSpellMagicProperty(const std::string& magicName, const std::string& spellId,
                                                     const std::string& prop) const;
    std::optional<std::string> getMedalBlock(const std::string& name) const;

    // The parsed records, in document order.
    const std::vector<std::shared_ptr<ParamsVO>>& params() const { return _params; }
    const std::vector<std::shared_ptr<PlayerVO>>& players() const { return _players; }
    const std::vector<std::shared_ptr<LevelEnemyVO>>& levels() const { return _levels; }
    const std::vector<std::shared_ptr<MagicVO>>& magics() const { return _magics; }
    const std::vector<std::shared_ptr<MedalVO>>& medals() const { return _medals; }
    const std::vector<std::shared_ptr<BlockVO>>& blocks() const { return _blocks; }

    std::shared_ptr<PlayerVO> findPlayer(const std::string& side) const;
    std::shared_ptr<LevelEnemyVO> findLevel(int level) const;
    std::shared_ptr<MagicVO> findMagic(const std::string& name) const;
    std::shared_ptr<MedalVO> findMedal(const std::string& name) const;
    std::shared_ptr<BlockVO> findBlock(const std::string& id) const;

private:
    std::vector<std::shared_ptr<ParamsVO>> _params;
    std::vector<std::shared_ptr<PlayerVO>> _players;
    std::vector<std::shared_ptr<LevelEnemyVO>> _levels;
    std::vector<std::shared_ptr<MagicVO>> _magics;
    std::vector<std::shared_ptr<MedalVO>> _medals;
    std::vector<std::shared_ptr<BlockVO>> _blocks;
};
