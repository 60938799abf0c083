// What every spell's cast shares: its battle, caster, level and count, the intro clips at the
// armies, the payment, the highlights, medals, dying clips and the pause of battle time.
#include "game/magic/Spells.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/BlockKinds.h"
#include "game/IBoardHost.h"
#include "game/Puzzle.h"
#include "game/PuzzleProxy.h"
#include "game/ScopedClock.h"
#include "game/fabrics/Claster.h"
#include "game/fabrics/ClasterFabric.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Tween.h"
#include "managers/ManagerPuzzle.h"
#include "particles/ParticleMagic.h"
#include "proxy/SpellProxy.h"
#include "runtime/DebugLog.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "singletons/SOUND_MANAGER.h"
#include "util/NumberUtilities.h"
#include "vo/PlayerVO.h"
#include "vo/RuleText.h"
#include "vo/SpellVO.h"

namespace {

// The highlights' element name, which tells them from the spell's other pictures.
const std::string kLight = "AssetPuzzleBoxBlick";

// Prefers the battle's own juggler and falls back to the current application's; null when there is
// neither.
std::shared_ptr<gyrfal::Juggler> clockOf(const std::shared_ptr<ManagerPuzzle>& m) {
    if (m && m->juggler()) return m->juggler();
    auto* g = gyrfal::Gyrfal::current();
    return g ? g->juggler() : nullptr;
}

// The centre of a side's front cluster on the stage: the left row stands from x − width to x,
// the mirrored right row from x to x + width. Without a cluster, the middle of that side's half.
gyrfal::Point frontCentre(bool left) {
    std::shared_ptr<Claster> c;
    if (GV::clasterFabric) c = left ? GV::clasterFabric->activeLeftClaster() : GV::clasterFabric->activeRightClaster();
    if (!c) return {left ? 256.0f : 768.0f, static_cast<float>(ClasterFabric::POS_CLASTER_Y)};
    // The half width is rounded down: a left row at x 300 with width 101 has its centre at 250, a
    // right row at x 700 has it at 750.
    const float half = std::floor(c->width() / 2);
    return {left ? c->x() - half : c->x() + half, c->y()};
}

}  // namespace

// The caster is fixed here, 1 on the player's turn and 2 otherwise, and later steps use _player
// instead of reading the turn again. The manager is held weakly, so a pending spell does not keep
// a finished battle alive.
Spells::Spells(std::string name, std::shared_ptr<SpellVO> vo, Variant variant, std::string spellName)
    : _vo(std::move(vo)),
      _managerPuzzle(Puzzle::instance().managerPuzzle()),
      _player(GV::isTurnPlayer ? 1 : 2),
      _magicName(std::move(variant.magic)),
      _block_mana(std::move(variant.mana)),
      _spellName(std::move(spellName)),
      _className(std::move(name)) {
    auto m = _managerPuzzle.lock();
    _clock = std::make_unique<ScopedClock>(clockOf(m), m ? m->owner() : nullptr);
    if (_vo) _blockTarget = _vo->block;
    _colorMagic = PuzzleProxy::getColorByMagic(_block_mana);
    // An empty variant means the record's block does not fit the class; such a spell gets no level
    // and no count from the rules.
    if (_spellName.empty() || _magicName.empty()) return;
    const std::string key = _magicName + ":" + _spellName;
    double level = 0;
    if (_player == 1) {
        auto it = GV::dicPlayerSpellLevel.find(key);
        level = it != GV::dicPlayerSpellLevel.end() ? it->second : 0;
    } else if (_vo) {
        level = _vo->spellLevelEnemy;
    }
    // The finite test comes first because NaN cannot be converted to int. A level of 2.5 becomes
    // 2, 5 becomes 3, and -1 or NaN becomes 0; each of these differs from its source value and is
    // logged.
    _levelSpell = std::isfinite(level) ? static_cast<int>(std::clamp(level, 0.0, 3.0)) : 0;
    if (_levelSpell != level)
        log("level " + RuleText::real(level) + " of " + key + " read as " + std::to_string(_levelSpell));
    _numBlocks = countFromRules();
}

Spells::~Spells() = default;

void Spells::log(const std::string& what) const {
    runtime::debugLog(_className + "() " + (_vo ? _vo->name : std::string("no record")) + ": " + what);
}

// --- the battle ---------------------------------------------------------------------------------

std::shared_ptr<ManagerPuzzle> Spells::manager() const { return _managerPuzzle.lock(); }

// The last test catches a manager that something still holds although the puzzle has moved on to
// another battle.
bool Spells::stale() const {
    auto m = _managerPuzzle.lock();
    return !m || m->removed() || GV::isGameOver || Puzzle::instance().managerPuzzle() != m;
}

// Asked again after calls that run outside code, such as a signal dispatch, since they may end the
// battle. On false the spell has already been torn down, and the caller has to return without
// touching the board.
bool Spells::live() {
    if (!stale()) return true;
    abandon();
    return false;
}

// Tears the spell down without handing the turn on. The flag is set before anything is removed, so
// a repeated call does nothing.
void Spells::abandon() {
    if (_abandoned) return;
    _abandoned = _ended = true;
    remove();
    stopPause();
    for (auto& w : _shown)
        if (auto shown = w.lock()) shown->removeFromParent(true);
    _shown.clear();
    // Last: the spell may be held only by the step that is running now, which the clock keeps
    // alive until it returns.
    _clock->cancelAll();
}

// Closes the intro and the pause but leaves the clock running, so light fades and dying clips that
// have started still play out.
void Spells::end() {
    _ended = true;
    remove();
    stopPause();
}

// The normal way to give the turn back. The spell is closed first, so it is already marked as
// ended when the manager goes on with the turn.
void Spells::handBack() {
    end();
    if (!live()) return;
    if (auto m = manager()) m->verifyActionStacks();
}

// The record names the block the spell aims at, and the result names the magic and the mana that
// pays for it: a spell against attack blocks is fire magic paid with fire mana.
Spells::Variant Spells::variantOfTarget(const std::shared_ptr<SpellVO>& vo) {
    const std::string block = vo ? vo->block : "";
    if (block == PlayerVO::BLOCK_ATTACK) return {PlayerVO::MAGIC_FIRE, PlayerVO::BLOCK_FIRE};
    if (block == PlayerVO::BLOCK_DEFENCE) return {PlayerVO::MAGIC_WATER, PlayerVO::BLOCK_WATER};
    if (block == PlayerVO::BLOCK_EARTH) return {PlayerVO::MAGIC_EARTH, PlayerVO::BLOCK_EARTH};
    return {};
}

// Here the record's block is the mana block itself. Any mismatch gives an empty variant.
Spells::Variant Spells::onlyFor(const std::shared_ptr<SpellVO>& vo, const std::string& block) {
    if (!vo || vo->block != block) return {};
    if (block == PlayerVO::BLOCK_FIRE) return {PlayerVO::MAGIC_FIRE, block};
    if (block == PlayerVO::BLOCK_WATER) return {PlayerVO::MAGIC_WATER, block};
    if (block == PlayerVO::BLOCK_EARTH) return {PlayerVO::MAGIC_EARTH, block};
    return {};
}

void Spells::handOnUnknown() {
    log("no spell of this class acts on block " + _blockTarget + ": the turn goes on");
    handBackLater();
}

// The delay of 0 still goes through the clock, so the turn moves on after the cast has returned
// and not inside it.
void Spells::handBackLater() {
    after(0, [this] { handBack(); });
}

// --- the frame clock ------------------------------------------------------------------------------

void Spells::after(double seconds, std::function<void()> step) {
    // The queued step holds the spell, so steps that capture a bare this stay valid when nothing
    // else owns it. This needs an existing shared_ptr, so after() cannot be called from a
    // constructor.
    auto self = shared_from_this();
    _clock->delayedCall([self, step = std::move(step)] { step(); }, seconds);
}

std::shared_ptr<gyrfal::Tween> Spells::tween(const std::shared_ptr<gyrfal::DisplayObject>& target, double seconds) {
    return _clock->tween(target, seconds);
}

void Spells::run(const std::shared_ptr<CustomClip>& clip) {
    if (clip) _clock->add(clip);
}

void Spells::stopRunning(const std::shared_ptr<CustomClip>& clip) {
    if (clip) _clock->remove(clip.get());
}

// Waits on the battle's timer signal, not on the frame clock. There is one pause at a time: a new
// one drops the old one together with its callback. Without game signals nothing is scheduled and
// done is not called.
void Spells::pauseThen(double seconds, std::function<void()> done) {
    stopPause();
    if (!GV::game_signals) return;
    _pause = 0;
    _finishPause = seconds;
    _afterPause = std::move(done);
    auto self = shared_from_this();
    auto m = manager();
    // Tagged with the battle, so a battle that drops its listeners drops this one too.
    _timer = GV::game_signals->timer.add([self](double s) { self->release(s); }, m ? m->owner() : nullptr);
}

// Adds up the seconds of each timer signal. For a pause of 1 s and signals of 0.4 s the sum goes
// 0.4, 0.8, 1.2, and the callback runs on the third.
void Spells::release(double seconds) {
    if (!live()) return;
    _pause += seconds;
    if (_pause < _finishPause) return;
    _pause = 0;
    // The callback is moved out first because stopPause() clears it. It runs after the listener is
    // removed, so it may start a new pause that is not cancelled here.
    auto done = std::move(_afterPause);
    stopPause();
    if (done) done();
}

void Spells::stopPause() {
    if (_timer && GV::game_signals) GV::game_signals->timer.remove(*_timer);
    _timer.reset();
    _afterPause = nullptr;
}

// --- intro ----------------------------------------------------------------------------------------

std::shared_ptr<CustomClip> Spells::introClip(const std::string& name, float x, float y) {
    // A missing layer or a clip that cannot be made gives null. The intros read that as a length
    // of 0, so the effect still comes, just without the picture.
    if (!GV::magicContainer || !GV::elementsCreator) return nullptr;
    try {
        auto clip = GV::elementsCreator->addClip(name, *GV::magicContainer);
        clip->setLoop(false);
        // With the pivot at half the width, x names the middle of the clip.
        clip->setPivotX(std::floor(clip->width() / 2));
        clip->setPosition(x, y);
        run(clip);
        return clip;
    } catch (const std::exception& e) {
        log(std::string("no intro clip: ") + e.what());
        return nullptr;
    }
}

void Spells::introAtCaster(const std::string& clip, std::function<void()> effect) {
    _pointAnimation = frontCentre(_player == 1);
    _mcAnimation = introClip(clip, _pointAnimation.x, _pointAnimation.y);
    ParticleMagic::magicEffect(_pointAnimation, PuzzleProxy::getColorByMagic(_block_mana));
    // The effect waits for exactly the length of the clip.
    const double t = _mcAnimation ? _mcAnimation->totalTime() : 0;
    after(t, [this, effect = std::move(effect)] {
        if (!live()) return;
        // The intro clip leaves the stage before the effect starts.
        remove();
        effect();
    });
}

// Plays one clip over the enemy's army and, from halfway through it, a second at the caster's.
// With lengths of 2 s and 1 s the second starts at 1 s, and the first clip's removal and the
// effect both fall at 2 s.
void Spells::introVampire(float ownY, std::function<void()> effect) {
    const gyrfal::Point enemy = frontCentre(_player != 1), own = frontCentre(_player == 1);
    _pointAnimation = {enemy.x, yVampirePoint};
    _mcAnimation = introClip("AssetMagicVampire1", enemy.x, yVampirePoint);
    ParticleMagic::magicEffect(_pointAnimation, PuzzleProxy::getColorByMagic(_block_mana));
    const double t1 = _mcAnimation ? _mcAnimation->totalTime() : 0;
    // vampireEffect: the drained life reaches the caster's own army.
    after(t1 / 2, [this, own, ownY, effect = std::move(effect)] {
        if (!live()) return;
        _colorMagic = PuzzleProxy::getColorByMagic(PlayerVO::BLOCK_UNI);
        _mcAnimation2 = introClip("AssetMagicVampire2", own.x, ownY);
        const double t2 = _mcAnimation2 ? _mcAnimation2->totalTime() : 0;
        after(t2, [this, effect] {
            if (!live()) return;
            remove();
            effect();
        });
    });
    // removeVampire1
    after(t1, [this] {
        // The clip may be gone already: if the second one is shorter than half of the first, the
        // effect comes earlier and remove() has taken both.
        if (!_mcAnimation) return;
        stopRunning(_mcAnimation);
        _mcAnimation->removeFromParent(true);
        _mcAnimation.reset();
    });
}

// Takes both intro clips off the clock and the stage. Cleared pointers are skipped, so it may be
// called at any stage of the cast and more than once.
void Spells::remove() {
    for (auto* clip : {&_mcAnimation, &_mcAnimation2}) {
        if (!*clip) continue;
        stopRunning(*clip);
        (*clip)->removeFromParent(true);
        clip->reset();
    }
}

// --- payment and count ------------------------------------------------------------------------------

void Spells::pay() {
    // Names the slot that holds this spell, whereas SpellFreez passes no slot in order to empty
    // all of its block. Listeners run inside the dispatch, so callers check live() right after it.
    if (!GV::game_signals) return;
    GV::game_signals->mana.dispatch(_player, _block_mana, 0, 0, std::nullopt,
                                    GV::getIDSlotMagic(_player, _block_mana, _spellName));
}

int Spells::countFromRules() const {
    if (!GV::gamesettings) return 0;
    auto text = GV::gamesettings->getSpellMagicLevelParam(_magicName, _spellName, _levelSpell, "value");
    if (!text) {
        log("no count for " + _magicName + ":" + _spellName + " at level " + std::to_string(_levelSpell));
        return 0;
    }
    const double n = RuleText::toReal(*text);
    // The fraction is cut off before the limits apply: 4.9 counts as 4 and -2 as 0. A value that
    // is not finite counts as 0, and every value altered this way is logged.
    const int count = std::isfinite(n) ? static_cast<int>(std::clamp(std::trunc(n), 0.0, double(MAX_COUNT))) : 0;
    if (count != n) log("count " + *text + " read as " + std::to_string(count));
    return count;
}

std::vector<int> Spells::drawIndices(std::size_t size, int count) {
    // The count is held between 0 and the list size, because more distinct indices than entries
    // cannot be drawn: 5 out of 3 becomes 3.
    const int n = std::min(std::max(count, 0), static_cast<int>(size));
    return NumberUtilities::getUniqueNumbersArray(0, static_cast<double>(size), n);
}

// --- board effects ----------------------------------------------------------------------------------

std::shared_ptr<gyrfal::DisplayObjectContainer> Spells::screenLayer() const {
    // The field's parent comes first, so the lights share a container with the board; the screen's
    // container is the fallback. On null, highlight() goes on without a picture.
    if (auto m = manager(); m && m->field())
        if (auto parent = m->field()->parentShared()) return parent;
    if (GV::screenManager && GV::screenManager->container()) return GV::screenManager->container();
    return nullptr;
}

gyrfal::Point Spells::stagePoint(const MagicBox& cell) const {
    auto m = manager();
    const auto& field = m ? m->field() : nullptr;
    const float fx = field ? field->x() : 0, fy = field ? field->y() : 0;
    // The clip's own position is preferred, since a moving block may not be at its cell's point
    // yet. With the field at (200, 100) and the clip at (64, 128) the result is (264, 228).
    if (cell.object) return {fx + cell.object->x(), fy + cell.object->y()};
    return {fx + cell.point.x, fy + cell.point.y};
}

// Fades a light in over the cell and then calls lit. The call comes after the same time when no
// light could be made, with null in its place, because callers count these calls to know when a
// whole group is lit. If the battle has ended by then, lit is not called.
std::shared_ptr<CustomClip> Spells::highlight(const MagicBox& cell, double seconds,
                                              std::function<void(const std::shared_ptr<CustomClip>&)> lit) {
    auto m = manager();
    // Raises the block to the top of the field's children, so its neighbours do not cover it. The
    // parent test leaves out a clip that is no longer on the field.
    if (m && m->field() && cell.object && cell.object->parent() == m->field().get())
        m->field()->setChildIndex(cell.object, m->field()->numChildren() - 1);
    auto layer = screenLayer();
    std::shared_ptr<CustomClip> light;
    if (layer && GV::elementsCreator) {
        try {
            light = GV::elementsCreator->addClip(kLight, *layer, nullptr, stagePoint(cell));
            light->setAlpha(0);
            light->setBlendMode(gyrfal::BlendMode::Add);
            _shown.push_back(light);
        } catch (const std::exception& e) {
            log(std::string("no highlight: ") + e.what());
        }
    }
    auto t = light ? tween(light, seconds) : nullptr;
    if (!t) {
        // Nothing to fade in: the step still comes, after the same time.
        after(seconds, [this, lit = std::move(lit)] {
            if (live()) lit(nullptr);
        });
        return light;
    }
    t->fadeTo(1);
    // The callback holds the spell so that it outlives the fade, but holds the light weakly, so
    // the light may disappear earlier.
    auto self = shared_from_this();
    std::weak_ptr<CustomClip> weak = light;
    t->onComplete([self, weak, lit = std::move(lit)] {
        if (self->live()) lit(weak.lock());
    });
    return light;
}

// The light is removed and dropped from _shown when the fade ends; without a tween it is removed
// from the stage at once.
void Spells::fadeOut(const std::shared_ptr<CustomClip>& light, double seconds) {
    if (!light) return;
    auto t = tween(light, seconds);
    if (!t) {
        light->removeFromParent(true);
        return;
    }
    t->fadeTo(0);
    auto self = shared_from_this();
    std::weak_ptr<gyrfal::Tween> weak = t;
    t->onComplete([self, weak] {
        if (auto tw = weak.lock()) self->removeTweens(tw);
    });
}

void Spells::fadeOutAll(double seconds) {
    // Dying clips are kept in the same list and have to play to their end, so the name picks out
    // the lights. It also justifies the cast, as highlights are made as CustomClip.
    for (auto& w : _shown)
        if (auto shown = w.lock(); shown && shown->name() == kLight)
            fadeOut(std::static_pointer_cast<CustomClip>(shown), seconds);
}

// Takes a finished tween off the clock and then its picture off the stage.
void Spells::removeTweens(const std::shared_ptr<gyrfal::Tween>& tween) {
    if (!tween) return;
    _clock->remove(tween.get());
    if (auto target = std::dynamic_pointer_cast<gyrfal::DisplayObject>(tween->target())) forget(target);
}

void Spells::forget(const std::shared_ptr<gyrfal::DisplayObject>& shown) {
    // References to pictures that no longer exist are swept out in the same pass.
    std::erase_if(_shown, [&](const std::weak_ptr<gyrfal::DisplayObject>& w) {
        auto o = w.lock();
        return !o || o == shown;
    });
    shown->removeFromParent(true);
}

std::size_t Spells::lights() const {
    return static_cast<std::size_t>(std::count_if(_shown.begin(), _shown.end(), [](const auto& w) {
        auto o = w.lock();
        // A light that has been taken off the stage but is still referenced elsewhere does not
        // count.
        return o && o->parent() && o->name() == kLight;
    }));
}

// Draws distinct cells, in draw order. A list shorter than the count is returned whole, and an
// empty list gives an empty result.
std::vector<Spells::Cell> Spells::pickCells(const std::vector<Cell>& cells) const {
    std::vector<Cell> out;
    for (int i : drawIndices(cells.size(), _numBlocks)) out.push_back(cells[static_cast<std::size_t>(i)]);
    return out;
}

// Notes the chosen blocks, flashes them all and changes them together once the last light is in.
// An empty list lights nothing and changed is then not called, so callers hand the turn back
// themselves in that case.
void Spells::changeCells(const std::vector<Cell>& cells, Change change, std::function<void()> changed) {
    struct Target {
        Cell cell;
        std::shared_ptr<CustomClip> block;  // the block that was chosen
        std::string kind;
    };
    // Shared, because the change runs long after this call has returned. Clip and kind are noted
    // now, so that a block which has moved or changed during the flash can be recognised.
    auto targets = std::make_shared<std::vector<Target>>();
    for (const auto& c : cells)
        if (c) targets->push_back({c, c->object, c->typeName});
    if (!change.lightSound.empty()) SOUND_MANAGER::instance().soundPlay(change.lightSound);
    // Counts the lights still to come: with 3 targets it goes 2, 1, 0, and the change runs on the
    // third call.
    auto left = std::make_shared<std::size_t>(targets->size());
    auto act = [this, targets, change, changed] {
        for (const auto& s : change.changeSounds) SOUND_MANAGER::instance().soundPlay(s);
        auto& puzzle = Puzzle::instance();
        for (const auto& t : *targets) {
            // The block may have fallen since it was chosen, or died: it is followed by its
            // clip, and a cell that no longer holds it is left alone.
            Cell cell = t.cell;
            if (t.block && cell->object != t.block) {
                cell.reset();
                for (auto& row : puzzle.matrix().rows())
                    for (auto& c : row)
                        if (c->object == t.block) cell = c;
            }
            // A block whose kind has changed since it was chosen is left as it is.
            if (!cell || cell->typeName != t.kind) continue;
            // showDying() builds the clip's name from the kind it is given, so calling it before
            // or after changeKind() decides whether the old or the new kind is seen dying.
            if (change.dyingOfOld) showDying(cell->typeName, *cell);
            changeKind(*cell, change.kind);
            if (!change.dyingOfOld) showDying(cell->typeName, *cell);
            _changed.push_back(cell);
        }
        fadeOutAll(LIGHT_OUT_CHANGE);
        // Called even when no cell was changed in the end, so that the turn can still go on.
        if (changed) changed();
    };
    for (const auto& t : *targets)
        highlight(*t.cell, LIGHT_IN, [left, act](const std::shared_ptr<CustomClip>&) {
            if (--*left == 0) act();
        });
}

void Spells::medal(const std::string& id, const MagicBox& cell) {
    auto m = manager();
    auto* host = m ? m->host() : nullptr;
    // The medal starts from the centre of the block and goes to the side that cast the spell.
    // Without a battle or a host there is none.
    if (host) host->checkMedal(_player, id, m->blockCentre(cell));
}

// Every cell is marked dead before the one delete call, so the manager handles the blast or draw
// as a single batch.
void Spells::destroy(const std::vector<Cell>& cells) {
    auto m = manager();
    if (!m) return;
    for (const auto& cell : cells)
        if (cell) m->addDeadBox(*cell);
    m->deleteBox(cells);
}

void Spells::showDying(const std::string& kind, const MagicBox& cell) {
    auto m = manager();
    if (!m || !m->field() || !GV::elementsCreator || kind.empty()) return;
    std::shared_ptr<CustomClip> clip;
    try {
        // The clip is a child of the field, so it takes the cell's own point, while a highlight
        // lies in the outer layer and needs stagePoint().
        clip = GV::elementsCreator->addClip(kind + "Dead", *m->field(), nullptr, cell.point, DEAD_FPS);
    } catch (const std::exception& e) {
        log(std::string("no dying clip: ") + e.what());
        return;
    }
    clip->setLoop(false);
    run(clip);
    // Listed here so that abandon() can clear the clip away if the battle ends while it plays.
    _shown.push_back(clip);
    std::weak_ptr<CustomClip> weak = clip;
    after(clip->totalTime(), [this, weak] {
        auto c = weak.lock();
        if (!c) return;
        stopRunning(c);
        forget(c);
    });
}

// Keeps name, id, picture and matrix in step. The clip object stays the same and gets a new
// texture, so code that follows a block by its clip still finds it. A kind without a known id gets
// an empty one.
void Spells::changeKind(MagicBox& cell, const std::string& kind) {
    cell.typeName = kind;
    cell.id = BlockKinds::idOf(kind).value_or("");
    if (cell.object && GV::elementsCreator)
        if (auto texture = GV::elementsCreator->getTexture(kind)) cell.object->setTexture(texture);
    Puzzle::instance().changeMatrix(cell.row, cell.col, cell);
}

// --- the icon show ----------------------------------------------------------------------------------

void Spells::spellShow(const std::string& spellName) {
    // Shows the spell's icon, enlarged, in the middle of the field, or at a fixed point without a
    // field. It fades to 0.3 over one second and is then removed.
    if (!GV::magicContainer || !GV::elementsCreator) return;
    std::shared_ptr<CustomClip> icon;
    try {
        icon = GV::elementsCreator->addClip("SpellIcon1_left", *GV::magicContainer);
    } catch (const std::exception& e) {
        log(std::string("no spell icon: ") + e.what());
        return;
    }
    icon->setCurrentFrame(SpellProxy::instance().getFrameSpellByName(_magicName, spellName));
    icon->setPivotX(std::floor(icon->width() / 2));
    icon->setPivotY(std::floor(icon->height() / 2));
    icon->setScale(8);
    auto m = manager();
    const auto& field = m ? m->field() : nullptr;
    if (field) icon->setPosition(field->x() + field->width() / 2, field->y() + field->height() / 2);
    else icon->setPosition(512, 384);
    auto t = tween(icon, 1);
    // Without a tween nothing would ever take the icon away, so it is removed at once.
    if (!t) return icon->removeFromParent(true);
    t->fadeTo(0.3);
    // The callback needs just the icon, so it does not keep the spell alive.
    std::weak_ptr<CustomClip> weak = icon;
    t->onComplete([weak] {
        if (auto i = weak.lock()) i->removeFromParent(true);
    });
}
