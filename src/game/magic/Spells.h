// The base of the six spells: what every cast shares. A spell is made for one cast of one spell
// record and starts at once; it is held only by its own steps on the frame clock and its
// `timer` listener, so it goes when its last step has run. Every step belongs to the battle the
// spell was cast in: it goes on the frame clock under the battle's owner tag, and a step that
// finds its battle over or gone (game over, exit, a new battle) drops the spell's clips and
// stops without touching the board.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardMatrix.h"
#include "gyrfal/Geometry.h"
#include "signal/Signal.h"

class CustomClip;
class ManagerPuzzle;
class ScopedClock;
class SpellVO;
namespace gyrfal {
class DisplayObject;
class DisplayObjectContainer;
class Tween;
}  // namespace gyrfal

class Spells : public std::enable_shared_from_this<Spells> {
public:
    using Cell = BoardMatrix::Cell;
    // The magic of a cast ("fire", "water", "earth") and its mana block id.
    struct Variant {
        std::string magic;
        std::string mana;
    };

    // The magic of a random or boom record by its target block: attack fire, defence water,
    // earth earth; none for another block.
    static Variant variantOfTarget(const std::shared_ptr<SpellVO>& vo);
    // The magic of a replace record whose block is `block` (that magic's mana block); none for
    // another block.
    static Variant onlyFor(const std::shared_ptr<SpellVO>& vo, const std::string& block);

    // Stage y of the first vampire clip, and of the second one (the super mana spell's lower).
    static constexpr float yVampirePoint = 200;
    static constexpr float yVampireOwn = 150;
    static constexpr float yVampireOwnSuperMana = 160;
    // Seconds: a highlight's fade-in (the boom's is longer), the fade-outs, the changing
    // spells' pause of battle time.
    static constexpr double LIGHT_IN = 0.5;
    static constexpr double LIGHT_IN_BOOM = 1.0;
    static constexpr double LIGHT_OUT = 0.5;
    static constexpr double LIGHT_OUT_CHANGE = 1.0;
    static constexpr double PAUSE = 1.0;
    // The dying clips a spell shows itself run at the board's rate.
    static constexpr int DEAD_FPS = 30;
    // A count from the rules outside this range is cut to it.
    static constexpr int MAX_COUNT = BoardMatrix::ROWS * BoardMatrix::COLS;

    virtual ~Spells();
    Spells(const Spells&) = delete;
    Spells& operator=(const Spells&) = delete;

    // Takes both intro clips off the frame clock and out of the spell layer; harmless when they
    // are gone or were never made.
    void remove();
    // The end of a highlight's fade-out: the highlight leaves its layer and the frame clock.
    void removeTweens(const std::shared_ptr<gyrfal::Tween>& tween);
    // The spell's icon over the board at eight times its size, fading to 0.3 over 1 s and then
    // removed. Nothing in the game calls it.
    void spellShow(const std::string& spellName);

    const std::shared_ptr<SpellVO>& vo() const { return _vo; }
    // 1: the human (left), 2: the computer (right), as GV::isTurnPlayer was at the cast.
    int player() const { return _player; }
    const std::string& magicName() const { return _magicName; }
    const std::string& blockMana() const { return _block_mana; }
    int levelSpell() const { return _levelSpell; }
    int numBlocks() const { return _numBlocks; }
    std::uint32_t colorMagic() const { return _colorMagic; }
    // The intro clips while they show (null otherwise).
    const std::shared_ptr<CustomClip>& introClip() const { return _mcAnimation; }
    const std::shared_ptr<CustomClip>& introClip2() const { return _mcAnimation2; }
    // Highlights still on the screen.
    std::size_t lights() const;
    // True once the cast has done its part, or its battle went (abandoned() too).
    bool ended() const { return _ended; }
    bool abandoned() const { return _abandoned; }
    // The cells a changing spell (or the thaw) has changed, in order.
    const std::vector<Cell>& changedCells() const { return _changed; }

protected:
    // `name` is the class's name for the log; `spellName` the rules' spell ("random", "boom",
    // "replace"; empty for the thaw, which has no count). An empty variant's cast only hands on.
    Spells(std::string name, std::shared_ptr<SpellVO> vo, Variant variant, std::string spellName);

    // Makes the spell and starts its cast with `first`; a record the class has no variant for
    // casts nothing and the turn goes on (next frame).
    template <class T>
    static std::shared_ptr<T> launch(std::shared_ptr<SpellVO> vo, void (T::*first)()) {
        auto spell = std::make_shared<T>(std::move(vo));
        if (spell->_block_mana.empty()) spell->handOnUnknown();
        else (spell.get()->*first)();
        return spell;
    }
    void handOnUnknown();

    // --- the battle ----------------------------------------------------------------------------
    std::shared_ptr<ManagerPuzzle> manager() const;
    // The battle is over or gone: every step stops.
    bool stale() const;
    // A step's gate: false (and the spell abandoned) when the battle is over or gone.
    bool live();
    // The battle went mid-cast: the intro clips, highlights, dying clips, the bomb, the pause
    // and every step of the spell still on the frame clock go, and nothing touches the board.
    void abandon();
    // The cast has done its part: the intro clips and the pause go; fades and dying clips
    // already running play out.
    void end();
    // end, then the turn goes on through the board's end-of-board check (never from inside the
    // cast's own construction: the dispatch takes the record off its stack after the spell is
    // made).
    void handBack();
    // handBack on the next frame.
    void handBackLater();

    // --- the frame clock (the battle's owner tag) ------------------------------------------------
    void after(double seconds, std::function<void()> step);
    std::shared_ptr<gyrfal::Tween> tween(const std::shared_ptr<gyrfal::DisplayObject>& target, double seconds);
    void run(const std::shared_ptr<CustomClip>& clip);
    void stopRunning(const std::shared_ptr<CustomClip>& clip);
    // Seconds of battle time (the `timer` signal), then `done`; one pause at a time.
    void pauseThen(double seconds, std::function<void()> done);
    double pausedSoFar() const { return _pause; }

    // --- intro -------------------------------------------------------------------------------
    // The fire or water intro: `clip` over the caster's front cluster, a burst in the colour of
    // the mana block; at the clip's end it goes and `effect` runs.
    void introAtCaster(const std::string& clip, std::function<void()> effect);
    // The vampire intro: the first clip over the enemy's front cluster, the second over the
    // caster's at `ownY` from half the first clip's time; `effect` when both have played.
    void introVampire(float ownY, std::function<void()> effect);

    // --- payment, targets, effects ---------------------------------------------------------------
    // Empties the caster's slot of this magic and spell (GV::getIDSlotMagic).
    void pay();
    // The count of the spell at the caster's level ("value" in the magic rules), 0..36.
    int countFromRules() const;
    // Indices of `count` distinct entries of a list of `size`, in draw order (all of them, in
    // random order, when the list is shorter).
    static std::vector<int> drawIndices(std::size_t size, int count);
    // A highlight over the cell's block, on the screen layer, fading in over `seconds`, then
    // `lit` (with the highlight). The block is raised above the others.
    std::shared_ptr<CustomClip> highlight(const MagicBox& cell, double seconds,
                                          std::function<void(const std::shared_ptr<CustomClip>&)> lit);
    // The highlight fades to 0 over `seconds` and is removed.
    void fadeOut(const std::shared_ptr<CustomClip>& light, double seconds);
    // Every highlight still on the screen fades out.
    void fadeOutAll(double seconds);
    // A picture the spell put up (a highlight, a dying clip, the bomb) goes, disposed.
    void forget(const std::shared_ptr<gyrfal::DisplayObject>& shown);
    // Remembers a picture to take away if the battle goes mid-cast.
    void keep(const std::shared_ptr<gyrfal::DisplayObject>& shown) { _shown.push_back(shown); }
    // How a changing spell changes its cells.
    struct Change {
        std::string kind;                       // the new block kind
        bool dyingOfOld = true;                 // the dying clip shows the old kind, else the new
        std::string lightSound;                 // once, as the highlights start ("" none)
        std::vector<std::string> changeSounds;  // at the change
    };
    // Every cell gets a highlight; when the last has faded in, each block still standing (the
    // same block clip, still of the kind it had; followed if it fell) changes, in list order;
    // then the highlights fade out over 1 s and `changed` runs. Answers the cells changed.
    void changeCells(const std::vector<Cell>& cells, Change change, std::function<void()> changed);
    // Draws `_numBlocks` of the cells (all, in random order, when there are fewer).
    std::vector<Cell> pickCells(const std::vector<Cell>& cells) const;

    // A medal of `id` for the caster at the centre of the cell's block.
    void medal(const std::string& id, const MagicBox& cell);
    // The cells die through the board's dead-block path (dying clips, fall, refill, rescan).
    void destroy(const std::vector<Cell>& cells);
    // A dying clip of `kind` over the cell, run once and then removed (not counted by the
    // board, which only waits for its own).
    void showDying(const std::string& kind, const MagicBox& cell);
    // The cell's block becomes `kind` (and its id), its clip showing the kind's picture.
    static void changeKind(MagicBox& cell, const std::string& kind);
    // Where the cell's block stands on the stage (its top left corner).
    gyrfal::Point stagePoint(const MagicBox& cell) const;
    std::shared_ptr<gyrfal::DisplayObjectContainer> screenLayer() const;
    void log(const std::string& what) const;

    std::shared_ptr<SpellVO> _vo;
    std::weak_ptr<ManagerPuzzle> _managerPuzzle;
    int _player = 1;
    std::string _magicName;
    std::string _block_mana;
    std::string _spellName;
    std::string _blockTarget;
    int _levelSpell = 0;
    int _numBlocks = 0;
    std::uint32_t _colorMagic = 0;
    gyrfal::Point _pointAnimation;
    std::shared_ptr<CustomClip> _mcAnimation, _mcAnimation2;

private:
    std::shared_ptr<CustomClip> introClip(const std::string& name, float x, float y);
    void release(double seconds);
    void stopPause();

    std::string _className;
    std::unique_ptr<ScopedClock> _clock;
    std::vector<std::weak_ptr<gyrfal::DisplayObject>> _shown;
    std::vector<Cell> _changed;
    double _pause = 0;
    double _finishPause = PAUSE;
    std::function<void()> _afterPause;
    std::optional<signals::Token> _timer;
    bool _ended = false;
    bool _abandoned = false;
};
