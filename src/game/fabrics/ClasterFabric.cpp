// Building the rows, the death rule, and the chain of one attack up to its nextTurn.
#include "game/fabrics/ClasterFabric.h"

#include <cmath>

#include "game/fabrics/ArmyClock.h"
#include "game/fabrics/Claster.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Stage.h"
#include "runtime/DebugLog.h"
#include "screens/ScreensManager.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "settings/GameSettings.h"
#include "signals/GameSignals.h"
#include "vo/RuleText.h"

namespace {

// Lays out the two rows and carries an attack from the unitActions signal to nextTurn. unitsAction
// keeps the damage, arms the defending front cluster for death or block and starts the attacking
// one. A death goes on through removeDeadClaster, removeClaster and healthClaster; if life
// remains, moveOutsideClaster walks the row up, and completeWalk sends nextTurn. _damage and _walk
// carry the state between these steps, some of which run from clock callbacks. Once GV::isGameOver
// is set the steps return early, so the chain stops without a nextTurn.
GameSignals* bus() { return GV::game_signals.get(); }

std::shared_ptr<gyrfal::Juggler> battleJuggler() {
    if (GV::screenManager && GV::screenManager->juggler()) return GV::screenManager->juggler();
    auto* g = gyrfal::Gyrfal::current();
    return g ? g->juggler() : nullptr;
}

gyrfal::Sprite* screenLayer() { return GV::screenManager ? GV::screenManager->container().get() : nullptr; }

std::string levelArmy() {
    if (!GV::gamesettings) return "";
    return RuleText::of(GV::gamesettings->getPropertyLevelEnemy(GV::currentLevel, "type")).value_or("");
}

// Takes a cluster and the sprite that holds it off the screen layer.
void takeDown(const std::shared_ptr<Claster>& c) {
    // The cluster drops its units and listeners while it is still in place. The holder is read
    // before removeFromParent, because afterwards the cluster has no parent to ask for.
    c->clearAll();
    auto holder = c->parentShared();
    c->removeFromParent(true);
    if (holder) holder->removeFromParent(true);
}

}  // namespace

ClasterFabric::ClasterFabric(const void* owner)
    : _clock(std::make_shared<ArmyClock>(battleJuggler(), owner ? owner : this)) {
    GV::enemyClassID = levelArmy();
    // The listener is bound to the plain this pointer, since weak_from_this() is still empty
    // during construction, so the destructor has to take it off again.
    if (auto* b = bus()) b->unitActions.add(this, &ClasterFabric::unitsAction);
}

ClasterFabric::~ClasterFabric() {
    if (auto* b = bus()) b->unitActions.remove(this, &ClasterFabric::unitsAction);
    _clock->close();
}

std::string ClasterFabric::raceOf(const std::string& side) {
    if (side == LEFT) return GV::playerClassID.value_or("");
    return levelArmy();
}

double ClasterFabric::spacing(const std::string& race) {
    if (race == Claster::ORK) return SHIFT_CLASTER_ORK;
    if (race == Claster::HUMAN) return SHIFT_CLASTER_HUMAN;
    if (race == Claster::ELF) return SHIFT_CLASTER_ELF;
    if (race == Claster::EVIL) return SHIFT_CLASTER_EVIL;
    return 0;
}

std::vector<std::shared_ptr<Claster>>* ClasterFabric::row(const std::string& side) {
    if (side == LEFT) return &_left;
    if (side == RIGHT) return &_right;
    return nullptr;
}

std::shared_ptr<Claster> ClasterFabric::frontOf(const std::string& side) const {
    const auto& r = side == LEFT ? _left : _right;
    if (side != LEFT && side != RIGHT) return nullptr;
    return r.empty() ? nullptr : r.front();
}

std::shared_ptr<Claster> ClasterFabric::activeLeftClaster() const { return frontOf(LEFT); }
std::shared_ptr<Claster> ClasterFabric::activeRightClaster() const { return frontOf(RIGHT); }

std::shared_ptr<Claster> ClasterFabric::addClaster(const std::string& side) {
    if (GV::isGameOver) return nullptr;
    auto* r = row(side);
    auto* layer = screenLayer();
    if (!r || !layer) {
        runtime::debugLog("ClasterFabric.addClaster() no row or no screen layer for " + side);
        return nullptr;
    }
    auto holder = gyrfal::Sprite::create();
    layer->addChild(holder);

    auto c = Claster::create(shared_from_this());
    c->setSideName(side);
    c->idle_all();  // position id 0: all four in the front pose, for the width

    const bool left = side == LEFT;
    double x;
    if (r->empty()) {
        // On a stage 1024 wide half is 512, so the first left cluster stands at 492 and the first
        // right one at 532.
        const int half = (GV::screenManager->stage() ? GV::screenManager->stage()->stageWidth() : 1024) / 2;
        x = left ? half - SHIFT_CLASTER_CENTER : half + SHIFT_CLASTER_CENTER;
    } else {
        const double last = r->back()->x();
        // The width is that of the front pose taken above. A width of 100 with the ORK spacing of
        // 20 makes a step of 120; with the HUMAN spacing of -20 the step is 80 and neighbours
        // overlap by 20.
        const double step = c->width() + spacing(left ? raceOf(LEFT) : raceOf(RIGHT));
        x = left ? last - step : last + step;
    }
    c->setPosition(static_cast<float>(x), static_cast<float>(POS_CLASTER_Y));
    if (!left) c->setScaleX(-1);

    // The row and its home list grow together, so index i names the same slot in both. A death
    // shortens the row but not the home list, which is how the survivors know where to walk.
    r->push_back(c);
    // The id is the index in the row, so it follows the push_back. The idle pose depends on it,
    // hence the second idle_all() below.
    c->setIDPositionClaster(static_cast<int>(r->size()) - 1);
    (left ? _homeLeft : _homeRight).push_back(x);
    c->idle_all();
    holder->addChild(c);
    return c;
}

// With a start life of 100 a cluster stands for 20. Life 85 and damage 10 leave 75, which needs
// ceil(3.75) = 4 clusters, so a row of 5 loses its front. Damage 4 leaves 81, which needs 5, and
// the same row blocks.
bool ClasterFabric::isKillClaster(double startLife, double life, double damage, std::size_t clusters) {
    const double remaining = life - damage;
    if (remaining <= 0) return true;
    const double perClaster = startLife / CLASTERS;
    const double needed = std::ceil(remaining / perClaster);
    return static_cast<double>(clusters) > needed;
}

void ClasterFabric::unitsAction(double damage) {
    if (GV::isGameOver) return;
    // Kept for healthClaster, which runs after the clips and the fade and has no other way to
    // learn the damage.
    _damage = damage;
    const bool humanOnTurn = GV::isTurnPlayer;
    const std::string defenderSide = humanOnTurn ? RIGHT : LEFT;
    auto defender = frontOf(defenderSide);
    auto attacker = frontOf(humanOnTurn ? LEFT : RIGHT);
    if (!defender || !attacker) {
        // A row without clusters has nothing to play; the turn still goes on.
        // Not from inside the attack's own dispatch: on the next frame, as any attack ends.
        runtime::debugLog("ClasterFabric.unitsAction() a row is empty: no armies to play");
        std::weak_ptr<ClasterFabric> self = weak_from_this();
        _clock->delayedCall(
            [self] {
                if (auto f = self.lock()) f->completeWalk();
            },
            0);
        return;
    }
    const double startLife = humanOnTurn ? GV::valueDefaultLifeRight : GV::valueDefaultLifeLeft;
    // This is the life before the hit: Attack sends the damage to the mana signal after nextTurn,
    // so the death rule has to subtract it itself.
    const double life = humanOnTurn ? GV::valueLifeRight : GV::valueLifeLeft;
    const auto& defenders = humanOnTurn ? _right : _left;
    // The defender is armed before attack_all() starts the attacker's clips, so it is already
    // listening when their signals come.
    if (isKillClaster(startLife, life, damage, defenders.size())) defender->deathActivate();
    else defender->blockActivate();
    attacker->attack_all();
    attacker->finishAttackActivate();
}

void ClasterFabric::removeDeadClaster(const std::string& side) {
    if (GV::isGameOver) return;
    auto front = frontOf(side);
    if (!front) return;
    std::weak_ptr<ClasterFabric> self = weak_from_this();
    std::weak_ptr<Claster> dead = front;
    // The callback holds weak references and does nothing if the factory or the cluster is gone
    // when the fade ends. The row keeps the dying cluster until then.
    if (auto fade = _clock->tween(front, 0.3)) {
        fade->fadeTo(0);
        fade->onComplete([self, dead] {
            auto f = self.lock();
            auto c = dead.lock();
            if (f && c) f->removeClaster(c);
        });
    }
    showDeathCloud(*front, side);
}

void ClasterFabric::showDeathCloud(const Claster& front, const std::string& side) {
    auto* layer = screenLayer();
    // The cloud is decoration: without a layer or a creator, or when addClip throws, the fade
    // already started still carries the death on.
    if (!layer || !GV::elementsCreator) return;
    std::shared_ptr<CustomClip> cloud;
    try {
        cloud = GV::elementsCreator->addClip("AssetDeath", *layer);
    } catch (const std::exception& e) {
        runtime::debugLog(std::string("ClasterFabric.removeDeadClaster() ") + e.what());
        return;
    }
    if (!cloud) return;
    const float w = cloud->width();
    if (side == LEFT) {
        cloud->setPosition(front.x() - w, static_cast<float>(POS_DEATH_Y));
    } else {
        cloud->setPosition(front.x() + w, static_cast<float>(POS_DEATH_Y));
        cloud->setScaleX(-1);
    }
    // The rate is set before totalTime() is read below, so the removal is timed by the clip's
    // length at 12 frames a second.
    cloud->setFps(12);
    cloud->setLoop(false);
    cloud->play();
    _clock->add(cloud);
    // Weak entries let clearAll take down clouds still on screen; those that have ended simply
    // fail to lock.
    _clouds.push_back(cloud);
    std::weak_ptr<CustomClip> weak = cloud;
    std::weak_ptr<ArmyClock> clock = _clock;
    _clock->delayedCall(
        [weak, clock] {
            auto c = weak.lock();
            if (!c) return;
            c->stop();
            if (auto k = clock.lock()) k->remove(c.get());
            c->removeFromParent(true);
        },
        cloud->totalTime());
}

void ClasterFabric::removeClaster(const std::shared_ptr<Claster>& claster) {
    if (!claster) return;
    // Tweens go even when the game is over, so that nothing keeps animating this cluster.
    _clock->removeTweens(claster.get());
    if (GV::isGameOver) return;
    std::string side;
    for (auto* r : {&_left, &_right})
        for (auto it = r->begin(); it != r->end(); ++it)
            if (*it == claster) {
                side = claster->sideName();
                // The caller's own pointer keeps the cluster alive past the erase. The side is
                // noted first, and a cluster found in neither row leaves it empty and ends the
                // call below.
                r->erase(it);
                break;
            }
    if (side.empty()) return;
    takeDown(claster);
    healthClaster(side);
}

void ClasterFabric::healthClaster(const std::string& side) {
    if (GV::isGameOver) return;
    // The stored life has not lost the damage yet, so the check below subtracts it. With no life
    // left the survivors do not walk up and the attack ends at once.
    const double life = side == LEFT ? GV::valueLifeLeft : GV::valueLifeRight;
    // A side never gains clusters back: after a death its row still holds at least as many
    // as the remaining life calls for.
    if (life - _damage > 0) moveOutsideClaster();
    else completeWalk();
}

void ClasterFabric::moveOutsideClaster() {
    if (GV::isGameOver) return;
    std::weak_ptr<ClasterFabric> self = weak_from_this();
    bool moved = false;
    for (auto* r : {&_left, &_right}) {
        const auto& home = r == &_left ? _homeLeft : _homeRight;
        for (std::size_t i = 0; i < r->size() && i < home.size(); ++i) {
            auto& c = (*r)[i];
            // x() is a float while the home is a double, so the home is narrowed first; otherwise
            // a fractional home could differ from the position set from it and start a needless
            // walk.
            if (c->x() == static_cast<float>(home[i])) continue;
            auto walk = _clock->tween(c, GV::speedUnitsWalk);
            if (!walk) continue;
            // Counts the walks under way. If the front of a row of 5 dies, 4 clusters walk and the
            // count reaches 4.
            ++_walk;
            moved = true;
            c->walk_all();
            walk->animate("x", home[i]);
            walk->onComplete([self] {
                if (auto f = self.lock()) f->completeWalk();
            });
        }
    }
    if (!moved) completeWalk();
}

void ClasterFabric::completeWalk() {
    if (GV::isGameOver) return;
    // Each finished walk takes one off, so of 4 walks the first three return here and the last
    // goes on. A call with no walks under way passes straight through.
    if (_walk > 0) --_walk;
    if (_walk > 0) return;
    for (auto* r : {&_left, &_right})
        for (std::size_t i = 0; i < r->size(); ++i) {
            (*r)[i]->setIDPositionClaster(static_cast<int>(i));
            (*r)[i]->idle_all();
        }
    // Sent last, with both rows already idle, because Attack answers it by applying the damage and
    // passing the turn.
    if (auto* b = bus()) b->nextTurn.dispatch();
}

void ClasterFabric::clearAll() {
    if (auto* b = bus()) {
        // removeAll also drops listeners of others, such as an Attack still waiting on nextTurn,
        // so no turn passes after the teardown.
        b->finishAttack.removeAll();
        b->deathActivateUnits.removeAll();
        b->blockActivateUnits.removeAll();
        b->finishAttackClaster.removeAll();
        b->unitActions.removeAll();
        b->nextTurn.removeAll();
        b->attackOn.removeAll();
        b->deathUnitsFinish.removeAll();
        b->blockUnitsFinish.removeAll();
    }
    for (auto* r : {&_left, &_right}) {
        // The row is emptied before its clusters are taken down, so nothing reached from takeDown
        // finds a half-removed row. A second call finds both rows empty.
        auto clusters = std::move(*r);
        r->clear();
        for (auto& c : clusters) takeDown(c);
    }
    _homeLeft.clear();
    _homeRight.clear();
    for (auto& w : _clouds)
        if (auto c = w.lock()) c->removeFromParent(true);
    _clouds.clear();
    _clock->close();
    _walk = 0;
}
