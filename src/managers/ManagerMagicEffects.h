// The spell and attack dispatcher of one battle. Each `magicOn` casts the head of the spell
// stack of the side on turn (trimming both stacks to three first, and sending "Magic Wave" once
// the human's three slots have all cast); each `attackOn` starts an attack; each `antiFreez`
// starts a thaw. Made by the battle screen right after the board manager, torn down by removeAll.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ScopedClock.h"

class BattleJournal;
class MagicFabric;
class ManagerPuzzle;
class SpellVO;

class ManagerMagicEffects : public std::enable_shared_from_this<ManagerMagicEffects> {
public:
    // What the battle gives the dispatcher.
    struct Links {
        // The battle's board, the hand-back of a spell that cannot be cast.
        std::weak_ptr<ManagerPuzzle> board;
        // The battle's owner tag for what the dispatcher puts on the frame clock.
        const void* owner = nullptr;
        // Where casts are tallied; may be null. Borrowed: the battle screen outlives the manager.
        BattleJournal* journal = nullptr;
    };

    static constexpr std::size_t MAX_STACK = 3;

    // Builds the factory and listens to magicOn, attackOn and antiFreez.
    static std::shared_ptr<ManagerMagicEffects> create(Links links);
    ~ManagerMagicEffects();
    ManagerMagicEffects(const ManagerMagicEffects&) = delete;
    ManagerMagicEffects& operator=(const ManagerMagicEffects&) = delete;

    // magicOn: one spell of the side on turn.
    void signalMagicEffects();
    // attackOn: the attack of the side on turn.
    void signalAttackEffects();
    // antiFreez: a thaw, with a factory of its own.
    void signalAntiFreez();

    // Teardown: the factory goes, every listener of magicOn and attackOn and this manager's
    // antiFreez listener are dropped. Safe to repeat.
    void removeAll();

    // Records after the third are dropped.
    static void trimStack(std::vector<std::shared_ptr<SpellVO>>& stack);
    // Records of the id "freez" move to the end, in their order.
    static void shiftToEndFreezSpell(std::vector<std::shared_ptr<SpellVO>>& stack);

    // The slot (0 to 2) of `side` whose spell is `record`, with its magic and spell names; none
    // when no slot of the side holds it.
    struct Slot {
        int index = 0;
        std::string magic, spell;
    };
    static std::optional<Slot> slotOf(int side, const std::shared_ptr<SpellVO>& record);

    const std::shared_ptr<MagicFabric>& magicFabric() const { return _magicFabric; }
    bool removed() const { return _removed; }

private:
    explicit ManagerMagicEffects(Links links);
    void listen();
    // A record that gives no spell: its slot is emptied, so it is not queued again at once, and
    // the board goes on on the next frame.
    void skipSpell(int side, const std::shared_ptr<SpellVO>& record);

    std::weak_ptr<ManagerPuzzle> _board;
    BattleJournal* _journal;
    ScopedClock _clock;
    std::shared_ptr<MagicFabric> _magicFabric;
    bool _removed = false;
    bool _thawMissingLogged = false;
};
