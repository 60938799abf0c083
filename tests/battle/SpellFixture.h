// A battle for the spells, built as the battle screen builds one: the armies over their
// battlefield (ArmyFixture), the board field with its board manager and a double of the battle
// screen (medals, the end-of-board check), the spell layer, the battle clock sending `timer`,
// and, in the spell manager's place, a thaw cast on every `antiFreez`. Spells are cast through
// the spell table as the dispatch casts them. Leaving tears the battle down as the battle
// screen's remove does (twice), under the same owner tag the next battle uses again.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArmyFixture.h"
#include "battle/BoardTestEnv.h"

#include "game/Puzzle.h"
#include "game/magic/SpellTable.h"
#include "game/magic/Spells.h"
#include "gyrfal/Quad.h"
#include "managers/ManagerPuzzle.h"
#include "particles/Particles.h"
#include "proxy/TimerProxy.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/CustomSprite.h"
#include "vo/SpellVO.h"

namespace spell_test {

using battle_test::boardRows;
using battle_test::fillBoard;

struct Payment {
    int side;
    std::string id;
    double value;
    int count;
    std::optional<int> slot;
    bool operator==(const Payment&) const = default;
};

class SpellFixture : public army_test::ArmyFixture {
public:
    // A run and a first battle of the human's `side` against level `level`.
    bool startSpellRun(bool gl = false, const std::string& side = "Human", int level = 3) {
        if (!startBattleRun(gl)) return false;
        GV::activeSpell1 = "fire:random";
        GV::activeSpell2 = "fire:boom";
        GV::activeSpell3 = "fire:replace";
        GV::activeSpellEnemy1 = {"water", "random"};
        GV::activeSpellEnemy2 = {"water", "boom"};
        GV::activeSpellEnemy3 = {"water", "replace"};
        battle_test::setBoardValues();
        auto& bus = *GV::game_signals;
        bus.mana.add(
            [this](int side, std::string id, double value, int count, std::optional<gyrfal::Point>,
                   std::optional<int> slot) {
                mana.push_back({side, id, value, count, slot});
            },
            this);
        bus.antiFreez.add([this] { ++antiFreez; }, this);
        GV::global_timer = std::make_shared<TimerProxy>(display->stage());
        newBattle(side, level);
        return true;
    }

    // A battle: armies, board (on `rows` when given, else the first fill), spell layer, clock.
    void newBattle(const std::string& side = "Human", int level = 3, std::vector<std::string> rows = {}) {
        buildBattle(side, level);
        GV::valueLifeLeft = GV::valueLifeRight = 500;
        GV::medalShowing = 0;
        GV::turnFreezSumm = GV::turnFreezSave = 0;
        GV::isFreezedBlocks = false;
        auto layer = manager->container();
        field = CustomSprite::create();
        field->setPosition(299, 328);
        field->addChild(gyrfal::Quad::create(429, 429, 0x000000));
        layer->addChild(field);
        host = std::make_shared<battle_test::HostDouble>();
        host->juggler = manager->juggler();
        host->owner = &battleTag;
        board = ManagerPuzzle::create(field, {host, layer, manager->juggler(), &battleTag});
        host->board = board;
        if (!rows.empty()) fillBoard(rows);
        magicLayer = gyrfal::Sprite::create();
        layer->addChild(magicLayer);
        GV::magicContainer = magicLayer;
        // The spell manager's thaw.
        GV::game_signals->antiFreez.add([this] { thaws.push_back(castSpell(thawRecord())); }, &thawTag);
        GV::global_timer->start();
        mana.clear();
    }

    // The battle screen's remove (run twice by every way out): armies, spell layer, listeners,
    // board, field, particles, everything of the battle's tag on the frame clock.
    void removeBattle() {
        GV::clasterFabric.reset();
        if (fabric) fabric->clearAll();
        if (magicLayer) magicLayer->removeFromParent(true);
        GV::magicContainer.reset();
        GV::game_signals->antiFreez.removeOwner(&thawTag);
        if (board) board->removeAll();
        board.reset();
        if (field) field->removeFromParent(true);
        Puzzle::instance().deleteCellTexts();
        Particles::instance().removeAll();
        manager->juggler()->removeByOwner(&battleTag);
    }
    // The exit button: the battle clock stops, the flag goes up, remove runs twice.
    void exitBattle() {
        GV::global_timer->stop();
        GV::isGameOver = true;
        removeBattle();
        removeBattle();
    }

    static std::shared_ptr<SpellVO> thawRecord() {
        auto vo = std::make_shared<SpellVO>();
        vo->id = "antifreez";
        vo->block = "block_freez";
        vo->name = "thaw";
        return vo;
    }
    // The rules' shared record of that spell.
    static std::shared_ptr<SpellVO> record(const std::string& magic, const std::string& spell) {
        auto vo = GV::gamesettings->getSpellVO(magic, spell);
        EXPECT_TRUE(vo) << magic << ":" << spell;
        return vo;
    }
    // Casts the spell for the human (player 1) at his `level`, or for the computer at the
    // record's level, as the dispatch does.
    std::shared_ptr<Spells> cast(const std::string& magic, const std::string& spell, int level = 0, int player = 1) {
        GV::isTurnPlayer = player == 1;
        auto vo = record(magic, spell);
        if (player == 1) GV::dicPlayerSpellLevel[magic + ":" + spell] = level;
        else vo->spellLevelEnemy = level;
        mana.clear();
        return castSpell(vo);
    }
    template <class T>
    std::shared_ptr<T> castAs(const std::string& magic, const std::string& spell, int level = 0, int player = 1) {
        auto s = std::dynamic_pointer_cast<T>(cast(magic, spell, level, player));
        EXPECT_TRUE(s);
        return s;
    }

    // The end-of-board checks that reached the settled board (the turn went on).
    int handBacks() const { return static_cast<int>(host->magicChecks.size()); }
    // Plays until the turn goes on, then holds the board shut so that the human's move check
    // (a second later) leaves the next case's board alone; the count starts again.
    void settle() {
        EXPECT_TRUE(runUntil([&] { return handBacks() > 0; }));
        board->setPlayerMoveComplete(false);
        host->magicChecks.clear();
    }
    std::vector<std::string> medalIds() const {
        std::vector<std::string> ids;
        for (const auto& m : host->medals) ids.push_back(m.id);
        return ids;
    }
    // Frame-clock seconds, stepping frames.
    void runFor(double seconds) { run(seconds); }
    bool runUntil(const std::function<bool()>& done, double limit = 10) {
        const double end = clock() + limit;
        while (!done()) {
            if (clock() > end) return false;
            frames(1);
        }
        return true;
    }
    static int count(const std::vector<std::string>& rows, char letter) {
        int n = 0;
        for (const auto& r : rows) n += static_cast<int>(std::count(r.begin(), r.end(), letter));
        return n;
    }
    static MagicBox& cellAt(int row, int col) { return *Puzzle::instance().getBoxByField(row, col); }

    std::shared_ptr<CustomSprite> field;
    std::shared_ptr<battle_test::HostDouble> host;
    std::shared_ptr<ManagerPuzzle> board;
    std::shared_ptr<gyrfal::Sprite> magicLayer;
    std::vector<Payment> mana;
    int antiFreez = 0;
    int thawTag = 0;
    // The thaws the spell manager's stand-in made (held only by their own steps).
    std::vector<std::weak_ptr<Spells>> thaws;
};

}  // namespace spell_test
