// The event bus, the frame and touch relays on a real stage, GV's start-up and its slot and
// mana operations.
#include <cmath>

#include "GameTestEnv.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Quad.h"
#include "gyrfal/Stage.h"
#include "gyrfal/TouchEvent.h"
#include "proxy/TimerProxy.h"
#include "proxy/TouchProxy.h"
#include "signals/GameSignals.h"

namespace {

// These tests drive a real stage by hand and watch what comes out on GV's signal bus. The set-up
// creates the stage and hands it to GV's init, which makes the bus and the two relays; frames and
// touches then go from the stage through a relay to the listeners. The frame relay passes nothing
// on until it is started, while the touch relay runs from the beginning. Further tests use the bus
// alone to fix how listeners are added, owned and removed. The second fixture needs no stage and
// checks GV's slot lookup, mana values and two resets.
class Bus : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        stage = gyrfal::Stage::create();
        GV::instance().init(stage);
    }
    std::shared_ptr<gyrfal::Stage> stage;
};

TEST_F(Bus, InitMakesTheBusAndRelaysWithTheFrameRelayStopped) {
    ASSERT_TRUE(GV::game_signals);
    ASSERT_TRUE(GV::global_timer);
    ASSERT_TRUE(GV::global_toucher);
    EXPECT_FALSE(GV::global_timer->played());
    EXPECT_TRUE(GV::global_toucher->touched());
    EXPECT_FALSE(GV::elementsCreator);  // the start-up makes the element factory
}

TEST_F(Bus, FrameRelayDispatchesPassedSecondsOnlyWhilePlayed) {
    std::vector<double> got;
    GV::game_signals->timer.add([&](double s) { got.push_back(s); });
    // 1/64 is exact in binary, so the times can be compared with plain equality.
    stage->advanceFrame(1.0 / 64);
    EXPECT_TRUE(got.empty());
    GV::global_timer->start();
    GV::global_timer->start();  // a second start changes nothing
    stage->advanceFrame(1.0 / 64);
    stage->advanceFrame(0.1);
    // One entry per frame: had the second start added another stage listener, each time would
    // appear twice.
    EXPECT_EQ(got, (std::vector<double>{1.0 / 64, 0.1}));
    GV::global_timer->stop();
    GV::global_timer->stop();
    stage->advanceFrame(1.0 / 64);
    EXPECT_EQ(got.size(), 2u);
    // Has the same effect as start, here after a double stop.
    GV::global_timer->setPlayed(true);
    stage->advanceFrame(0.5);
    EXPECT_EQ(got.back(), 0.5);
}

TEST_F(Bus, PausingListenerResumesOnTheFrameItsSumReachesOneSecond) {
    GV::global_timer->start();
    double sum = 0;
    int framesWaited = 0;
    bool resumed = false;
    signals::Token token;
    // The token is declared before the listener because the listener captures it by reference and
    // needs it to remove itself. It is filled when add returns, before any frame is dispatched.
    token = GV::game_signals->timer.add([&](double s) {
        ++framesWaited;
        sum += s;
        if (sum >= 1) {
            resumed = true;
            GV::game_signals->timer.remove(token);
        }
    });
    // The limit of 100 frames ends the loop even if the listener never reaches its sum.
    for (int i = 0; i < 100 && !resumed; ++i) stage->advanceFrame(1.0 / 64);
    EXPECT_TRUE(resumed);
    // 64 steps of 1/64 add up to exactly 1, so the listener resumes on frame 64 and not one later
    // through rounding.
    EXPECT_EQ(framesWaited, 64);
    EXPECT_EQ(GV::game_signals->timer.numListeners(), 0u);
}

TEST_F(Bus, DroppedRelayLeavesTheStage) {
    int frames = 0;
    GV::game_signals->timer.add([&](double) { ++frames; });
    GV::global_timer->start();
    // The relay is dropped while still running, without a stop. Its going must take its listener
    // off the stage, or the next frame would call into a destroyed object.
    GV::global_timer.reset();
    stage->advanceFrame(1.0 / 64);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(stage->hasEventListener(gyrfal::events::EnterFrame));
}

TEST_F(Bus, TouchRelayForwardsEveryTouchThatReachesTheStage) {
    auto quad = gyrfal::Quad::create(10, 10);
    stage->addChild(quad);
    int touches = 0;
    const gyrfal::TouchEvent* seen = nullptr;
    GV::game_signals->touch.add([&](gyrfal::TouchEvent& e) {
        ++touches;
        seen = &e;
    });
    gyrfal::Touch t;
    t.phase = gyrfal::TouchPhase::Began;
    gyrfal::TouchEvent onQuad({t});
    quad->dispatchEvent(onQuad);  // bubbles up to the stage
    EXPECT_EQ(touches, 1);
    // The same event object arrives, not a copy, so a listener works on the event the stage is
    // handling. The pointer is valid only as long as that event.
    EXPECT_EQ(seen, &onQuad);
    GV::global_toucher->stop();
    gyrfal::TouchEvent later({t});
    quad->dispatchEvent(later);
    EXPECT_EQ(touches, 1);
    // The listeners go before the relay starts again, to show that a running relay with an empty
    // signal does no harm.
    GV::game_signals->touch.removeAll();
    GV::global_toucher->start();
    gyrfal::TouchEvent unheard({t});
    quad->dispatchEvent(unheard);  // dispatched to nobody, harmlessly
    EXPECT_EQ(touches, 1);
}

TEST_F(Bus, InitTakesTheCurrentFrameworksStage) {
    auto framework = gyrfal::Gyrfal::create(nullptr);
    // Without an argument, init takes the current framework's stage in place of the fixture's.
    // Both stages advance below, and a count of 1 shows that the old one is no longer heard.
    GV::instance().init();
    int frames = 0;
    GV::game_signals->timer.add([&](double) { ++frames; });
    GV::global_timer->start();
    framework->stage()->advanceFrame(1.0 / 64);
    stage->advanceFrame(1.0 / 64);
    EXPECT_EQ(frames, 1);
    // Done while the framework still exists, so the relays leave its stage before that stage is
    // destroyed at the end of the test.
    GV::reset();
}

TEST_F(Bus, RelaysWithoutAStageStaySilent) {
    GV::instance().init(nullptr);
    GV::global_timer->start();
    // The flag follows start even with no stage behind it, so played does not promise that frames
    // arrive.
    EXPECT_TRUE(GV::global_timer->played());
    EXPECT_TRUE(logHas("GV.init() no stage"));
}

TEST_F(Bus, ManaCarriesAnOptionalPointAndSlot) {
    struct Got {
        int side;
        std::string block;
        double value;
        int count;
        bool hasPoint;
        int slot;
    };
    std::vector<Got> got;
    // The battle screen's reading: count 0 books as 1, no slot as -1.
    GV::game_signals->mana.add([&](int side, std::string block, double value, int count,
                                   std::optional<gyrfal::Point> point, std::optional<int> slot) {
        // The defaults are applied by the listener and not by the bus: a dispatched count of 0
        // arrives as 0, and a missing slot as an empty optional.
        got.push_back({side, block, value, count == 0 ? 1 : count, point.has_value(), slot.value_or(-1)});
    });
    GV::game_signals->mana.dispatch(1, "block_fire", 1, 3, gyrfal::Point{100, 200}, std::nullopt);
    GV::game_signals->mana.dispatch(2, "damage", 42.5, 0, std::nullopt, std::nullopt);
    GV::game_signals->mana.dispatch(1, "block_water", 0, 0, std::nullopt, 2);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].count, 3);
    EXPECT_TRUE(got[0].hasPoint);
    EXPECT_EQ(got[1].count, 1);
    EXPECT_EQ(got[1].slot, -1);
    EXPECT_EQ(got[1].value, 42.5);
    EXPECT_EQ(got[2].slot, 2);
}

// Counts its calls, so a handler that was registered twice would show as 2.
struct EndHandler {
    int popups = 0;
    void onGameOver() { ++popups; }
};

TEST_F(Bus, OnceOnlyEndHandlerRegisteredAgainStaysOne) {
    auto screen = std::make_shared<EndHandler>();
    auto& over = GV::game_signals->gameOver;
    over.addOnce(screen, &EndHandler::onGameOver);  // a battle left by the exit control...
    // Object and method together identify the listener, so the second call adds nothing and the
    // first dispatch gives one popup.
    over.addOnce(screen, &EndHandler::onGameOver);  // ...and the next battle's build
    over.dispatch();
    EXPECT_EQ(screen->popups, 1);
    over.dispatch();  // a second end in the same battle reaches nobody
    EXPECT_EQ(screen->popups, 1);
    over.remove(screen, &EndHandler::onGameOver);  // teardown twice in a row: harmless
    over.remove(screen, &EndHandler::onGameOver);
}

TEST_F(Bus, AnOwnersListenersGoInOneCallAndTheOthersStay) {
    auto screen = std::make_shared<EndHandler>();
    auto& bus = *GV::game_signals;
    int mine = 0, others = 0;
    // No owner is named here: for a method listener the object itself is the owner. The lambdas
    // below have to name theirs as a second argument.
    bus.gameOver.add(screen, &EndHandler::onGameOver);
    bus.nextTurn.add([&] { ++mine; }, screen.get());
    bus.mana.add([&](int, std::string, double, int, std::optional<gyrfal::Point>, std::optional<int>) { ++mine; },
                 screen.get());
    bus.timer.add([&](double) { ++mine; }, screen.get());
    bus.nextTurn.add([&] { ++others; });
    // Has an owner, but a different one, so it must survive along with the listener that has none.
    // Together they make the 2 expected below.
    bus.timer.add([&](double) { ++others; }, &others);
    bus.removeOwner(screen.get());
    bus.gameOver.dispatch();
    bus.nextTurn.dispatch();
    bus.mana.dispatch(1, "block_fire", 3, 3, std::nullopt, std::nullopt);
    bus.timer.dispatch(0.5);
    EXPECT_EQ(screen->popups, 0);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(others, 2);
}

TEST_F(Bus, SignalsDispatchSynchronouslyInRegistrationOrder) {
    std::vector<std::string> order;
    auto& finish = GV::game_signals->finishAttack;
    finish.add([&](std::string kind) { order.push_back("cluster:" + kind); });
    finish.add([&](std::string kind) { order.push_back("army:" + kind); });
    finish.dispatch("Tank1");
    // Pushed after dispatch returns; its last place in the list shows that the listeners ran
    // inside the call and were not queued.
    order.push_back("after");
    EXPECT_EQ(order, (std::vector<std::string>{"cluster:Tank1", "army:Tank1", "after"}));
    GV::game_signals->antiFreez.dispatch();  // nobody listens: nothing happens
    GV::game_signals->unitActions.dispatch(3);
}

class SharedState : public GameModelTest {};

TEST_F(SharedState, SlotOfASpellForEachSide) {
    GV::activeSpell1 = "fire:random";
    GV::activeSpell2 = "water:boom";
    GV::activeSpell3 = "earth:replace";
    GV::activeSpellEnemy1 = {"water", "boom"};
    GV::activeSpellEnemy2 = {"fire", "random"};
    GV::activeSpellEnemy3 = {"fire", "random"};
    // The answer counts slots from 0: water boom sits in the player's second slot and gives 1,
    // earth replace in the third gives 2. Zero means the first slot but also no match, so a caller
    // cannot tell these apart. The enemy has fire random in slots 2 and 3, and the earlier one
    // wins with 1.
    const struct {
        int side;
        const char* block;
        const char* spell;
        int want;
    } cases[] = {{1, "block_water", "boom", 1},     {1, "block_earth", "replace", 2}, {1, "block_fire", "random", 0},
                 {1, "block_attack", "random", 0},  {1, "block_fire", "boom", 0},     {2, "block_water", "boom", 0},
                 {2, "block_fire", "random", 1},    {2, "block_earth", "replace", 0}, {2, "block_uni", "random", 0}};
    for (auto& c : cases) EXPECT_EQ(GV::getIDSlotMagic(c.side, c.block, c.spell), c.want) << c.side << c.block << c.spell;
    // An empty slot matches nothing, so the same question that gave 1 above now gives 0.
    GV::activeSpell2.reset();
    EXPECT_EQ(GV::getIDSlotMagic(1, "block_water", "boom"), 0);
}

TEST_F(SharedState, ManaPoolsStoreAnyValue) {
    GV::setValueMana1_Left(40);
    // The pools have no lower bound: a negative value is stored as it is, and any limit is the
    // caller's business.
    GV::setValueMana2_Left(-3);
    GV::setValueMana3_Right(12.5);
    EXPECT_EQ(GV::getValueMana1_Left(), 40);
    EXPECT_EQ(GV::getValueMana2_Left(), -3);
    EXPECT_EQ(GV::getValueMana3_Right(), 12.5);
    // The left and right pools are separate, so setting the left one leaves the right at 0.
    EXPECT_EQ(GV::getValueMana1_Right(), 0);
    GV::reset();
    EXPECT_EQ(GV::getValueMana1_Left(), 0);
}

TEST_F(SharedState, ResetRestoresTheValuesOfProgramStart) {
    GV::totalLevel = 3;
    GV::currentLevel = 1;
    GV::medalFireLevel = 2;
    GV::isTurnPlayer = false;
    // The cast cuts the fraction, so 850 is stored and not 851.
    GV::valueDefaultLifeLeft = static_cast<int>(850.9);
    GV::arrScore = {1, 2};
    GV::reset();
    EXPECT_EQ(GV::totalLevel, 11);
    EXPECT_EQ(GV::currentLevel, 22);
    // NaN is unequal even to itself, so these unset values have to be tested with isnan.
    EXPECT_TRUE(std::isnan(GV::medalFireLevel));
    EXPECT_TRUE(std::isnan(GV::valueAttackLeft));
    EXPECT_TRUE(GV::isTurnPlayer);
    EXPECT_EQ(GV::valueDefaultLifeLeft, 0);
    EXPECT_TRUE(GV::arrScore.empty());
    EXPECT_FALSE(GV::activeSlot);
    EXPECT_FALSE(GV::game_signals);
    EXPECT_EQ(GV::ASSET_PUZZLE_BOX_FIRE, "AssetPuzzleBoxYellow");
    EXPECT_EQ(GV::GATE_CLOSE_TIME, 0.5);
}

TEST_F(SharedState, BattleResetClearsTheBattleAndKeepsTheProfileAndTheRun) {
    // This fixture does not call init, so the bus is made by hand to show that a battle reset
    // keeps it.
    GV::game_signals = std::make_shared<GameSignals>();
    GV::coins = 250;
    GV::totalLevel = 4;
    GV::dicBlockValue["block_fire"] = 3;
    GV::isGameOver = true;
    GV::isTurnPlayer = false;
    GV::valueLifeLeft = 480;
    GV::valueAttackRight = 40;
    GV::koefWeak = 0.6;
    GV::turnFreezSumm = 7;
    GV::magicStackLeft.push_back(std::make_shared<SpellVO>());
    GV::activeSpellEnemy1 = {"fire", "random"};
    GV::setValueMana2_Right(18);
    GV::magicContainer = gyrfal::Sprite::create();
    GV::resetBattle();
    EXPECT_FALSE(GV::isGameOver);
    EXPECT_TRUE(GV::isTurnPlayer);
    EXPECT_EQ(GV::valueLifeLeft, 0);
    // Cleared battle values do not all become 0: attack goes back to NaN, its value at program
    // start, while life goes to 0.
    EXPECT_TRUE(std::isnan(GV::valueAttackRight));
    EXPECT_EQ(GV::koefWeak, 0);
    EXPECT_EQ(GV::turnFreezSumm, 0);
    EXPECT_TRUE(GV::magicStackLeft.empty());
    EXPECT_TRUE(GV::activeSpellEnemy1.empty());
    EXPECT_EQ(GV::getValueMana2_Right(), 0);
    EXPECT_FALSE(GV::magicContainer);
    EXPECT_EQ(GV::coins, 250);
    EXPECT_EQ(GV::totalLevel, 4);
    // Block values outlast the battle, as do coins and level; only a full reset takes the profile
    // away.
    EXPECT_EQ(GV::dicBlockValue["block_fire"], 3);
    EXPECT_TRUE(GV::game_signals);
}

}  // namespace
