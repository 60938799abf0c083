// The sound manager and its players on the silent audio system: ids to classes, loop counts and
// pans, the level sound, one channel per effect id, volumes and toggles with their record, and
// music cross-fades on the 50 ms timer.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitEnv.h"
#include "WaitFor.h"
#include "media/GameMediaDepositary.h"
#include "media/Music.h"
#include "media/SoundFX.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "saves/SaveGame.h"
#include "save/Cookie.h"
#include "screens/elements/CustomClip.h"
#include "screens/elements/ElementsCreator.h"
#include "settings/GV.h"
#include "singletons/SOUND_MANAGER.h"

namespace {

// Names are looked up as exact text, so odd spellings such as SountTurnChange3 must stay as they
// are. The list supplies the test sounds and is also what the shipped sound library is checked
// against.
const char* kClasses[] = {"SoundMusicMenu", "SoundMusicGame", "SoundBlocksReturn", "SoundVictoryLevel", "SoundFreez",
                          "SoundMoveBlocks", "SountTurnChange3", "SoundMedal", "SoundBlicks", "SoundDeleteBlocks",
                          "SoundExplode", "SoundReplaceBlocks", "SoundAttackEvil", "SoundAttackOrks",
                          "SoundAttackHumans", "SoundAttackElfs", "SoundDamageEvil", "SoundDamageOrks",
                          "SoundDamageElfs", "SoundDeathEvil", "SoundDeathOrks", "SoundDeathHuman", "SoundDeathElfs",
                          "SoundSpellFire", "SoundSpellWater", "SoundSpellEarth", "SoundAddFire", "SoundAddWater",
                          "SoundAddEarth", "SoundAddAttack", "SoundAddDefense", "SoundAddLife", "SoundBuy",
                          "SoundSelect", "SoundSelectLevel"};

class SoundTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The sounds last 60 seconds, longer than any test here runs, so a channel that has
        // stopped was stopped by the players and did not simply run out.
        for (const char* c : kClasses) addSound(c, 60);
    }
    SOUND_MANAGER& sm() { return SOUND_MANAGER::instance(); }
    double musicVolume(const std::string& cls) {
        auto c = Music::channelOf(cls);
        return c ? c->volume() : -1;
    }
};

struct Mapping {
    const char* id;
    const char* cls;  // "" : nothing plays
    // The pan while the player is on turn, from -1 for left to 1 for right. On the computer's turn
    // the sides swap, so the test expects the negated value.
    float panPlayerTurn;
};

TEST_F(SoundTest, IdsPlayTheirClassesWithThePanOfTheSideOnTurn) {
    // Attacks sound on the side of the one on turn and blocks on the opposite side. block_Human
    // shares its class with attack_Human, so only the pan tells them apart. Ids without a sound of
    // their own, such as buy9 or magic_0, fall back to SoundSelect.
    const Mapping cases[] = {
        {"turn_fail", "SoundBlocksReturn", 0},       {"victory", "SoundVictoryLevel", 0},
        {"spell_freez", "SoundFreez", 0},            {"move_blocks", "SoundMoveBlocks", 0},
        {"change_turn", "SountTurnChange3", -1},     {"medal", "SoundMedal", 0},
        {"blick_blocks", "SoundBlicks", 0},          {"removeBlock", "SoundDeleteBlocks", 0},
        {"spell_boom", "SoundExplode", 0},           {"block_replace", "SoundReplaceBlocks", 0},
        {"attack_Evil", "SoundAttackEvil", -1},      {"attack_Ork", "SoundAttackOrks", -1},
        {"attack_Human", "SoundAttackHumans", -1},   {"attack_Elf", "SoundAttackElfs", -1},
        {"block_Evil", "SoundDamageEvil", 1},        {"block_Ork", "SoundDamageOrks", 1},
        {"block_Human", "SoundAttackHumans", 1},     {"block_Elf", "SoundDamageElfs", 1},
        {"death_Evil", "SoundDeathEvil", -1},        {"death_Ork", "SoundDeathOrks", -1},
        {"death_Human", "SoundDeathHuman", -1},      {"death_Elf", "SoundDeathElfs", -1},
        {"magicEffect_ff7b02", "SoundSpellFire", -1}, {"magicEffect_60b1ee", "SoundSpellWater", -1},
        {"magicEffect_45d000", "SoundSpellEarth", -1}, {"magic_ff7b02", "SoundAddFire", -1},
        {"magic_60b1ee", "SoundAddWater", -1},       {"magic_45d000", "SoundAddEarth", -1},
        {"magic_627281", "SoundAddAttack", -1},      {"magic_9a57b6", "SoundAddDefense", -1},
        {"magic_ff3300", "SoundAddLife", -1},        {"buy0", "SoundBuy", 0},
        {"buy8", "SoundBuy", 0},                     {"fail", "SoundSelect", 0},
        {"water_spell", "SoundSelect", 0},           {"MenuButtonSound", "SoundSelect", 0},
        {"buy9", "SoundSelect", 0},                  {"movedMagic_cccccc", "SoundSelect", 0},
        {"movedMagic_713897", "SoundSelect", 0},     {"magic_0", "SoundSelect", 0},
    };
    for (bool playerTurn : {true, false}) {
        GV::isTurnPlayer = playerTurn;
        for (const auto& c : cases) {
            // Many cases share a class, SoundSelect above all, so old channels are dropped first;
            // otherwise channelOf could return the one started by an earlier case.
            SoundFX::stopAll();
            sm().soundPlay(c.id);
            auto ch = SoundFX::channelOf(c.cls);
            ASSERT_TRUE(ch) << c.id;
            EXPECT_EQ(ch->sound()->name(), c.cls) << c.id;
            const float pan = playerTurn ? c.panPlayerTurn : -c.panPlayerTurn;
            EXPECT_EQ(ch->pan(), pan) << c.id << (playerTurn ? " on the player's turn" : " on the computer's turn");
        }
    }
    EXPECT_TRUE(logHas("DEFAULT"));
}

TEST_F(SoundTest, FlightsOfTheSixBlockColoursPlayNothing) {
    // Only these six colours are silent; other flight colours, such as cccccc in the mapping test,
    // fall back to SoundSelect. All classes are checked, so no sound at all may slip through.
    for (const char* colour : {"ff7b02", "60b1ee", "45d000", "627281", "9a57b6", "ff3300"}) {
        SoundFX::stopAll();
        sm().soundPlay(std::string("movedMagic_") + colour);
        for (const char* c : kClasses) EXPECT_FALSE(SoundFX::channelOf(c)) << colour << " played " << c;
    }
}

TEST_F(SoundTest, LevelNamesOneToTwentyOneAddTheLevelSound) {
    struct Case {
        const char* id;
        bool level;
    };
    // The leading number decides: 7abc counts as 7, and level1 has none. 0, 22 and 100 are numbers
    // outside 1 to 21. In every case SoundSelect plays, and the level sound only comes on top of
    // it.
    for (const auto& c : {Case{"1", true}, Case{"21", true}, Case{"22", false}, Case{"0", false},
                          Case{"7abc", true}, Case{"level1", false}, Case{"100", false}}) {
        SoundFX::stopAll();
        sm().soundPlay(c.id);
        EXPECT_TRUE(SoundFX::channelOf("SoundSelect")) << c.id;
        EXPECT_EQ(SoundFX::channelOf("SoundSelectLevel") != nullptr, c.level) << c.id;
        if (c.level) {
            EXPECT_EQ(SoundFX::channelOf("SoundSelectLevel")->pan(), 0) << c.id;
        }
    }
}

TEST_F(SoundTest, OneChannelPerEffectIdTheLastOneStarted) {
    std::vector<std::shared_ptr<runtime::SoundChannel>> started;
    for (int i = 0; i < 6; ++i) {
        sm().soundPlay("removeBlock");
        // The registry hands out only the latest channel, so each one is kept here to see later
        // that it was stopped and not just forgotten.
        started.push_back(SoundFX::channelOf("SoundDeleteBlocks"));
    }
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(started[i]->playing()) << i;
    EXPECT_TRUE(started[5]->playing());
    // A finished effect leaves the registry.
    SoundFX::stopAll();
    addSound("SoundShort", 0.05);
    SoundFX::play("SoundShort", "SoundShort");
    ASSERT_TRUE(SoundFX::channelOf("SoundShort"));
    // The sound lasts 50 ms, so 300 ms is ample for it to end by itself and be taken out of the
    // registry.
    runMs(300);
    EXPECT_FALSE(SoundFX::channelOf("SoundShort"));
}

TEST_F(SoundTest, EffectsBeforeTheLibraryAndUnknownClassesAreSilent) {
    EXPECT_EQ(SoundFX::play("x", "SoundNotInTheLibrary"), nullptr);
    SoundFX::setActive(false);
    EXPECT_EQ(SoundFX::play("SoundSelect", "SoundSelect"), nullptr);
    // The switch is static and not part of the fixture, so it is turned back on to keep effects
    // audible for whatever runs afterwards.
    SoundFX::setActive(true);
}

TEST_F(SoundTest, PlayersStartAtTheManagersVolumesAndVolumesAreClamped) {
    // init() hands the manager's volumes to both players; the effect played next must start at
    // that value.
    sm().init();
    EXPECT_DOUBLE_EQ(SoundFX::volume(), 0.7);
    EXPECT_DOUBLE_EQ(Music::volume(), 0.7);
    sm().soundPlay("medal");
    EXPECT_FLOAT_EQ(SoundFX::channelOf("SoundMedal")->volume(), 0.7f);

    struct Case {
        double given, stored;
    };
    // Values are clamped to the range 0 to 1. NaN follows a stored 0 and still gives 0.7, so it
    // falls back to the default and does not keep the previous volume.
    for (const auto& c : {Case{5, 1}, Case{-1, 0}, Case{std::nan(""), 0.7}, Case{0.25, 0.25}}) {
        sm().setCurrentVolumeSound(c.given);
        sm().setCurrentVolumeMusic(c.given);
        EXPECT_DOUBLE_EQ(sm().currentVolumeSound(), c.stored) << c.given;
        EXPECT_DOUBLE_EQ(sm().currentVolumeMusic(), c.stored) << c.given;
        EXPECT_DOUBLE_EQ(SoundFX::volume(), c.stored);
        EXPECT_DOUBLE_EQ(Music::volume(), c.stored);
    }
}

TEST_F(SoundTest, TogglesSwitchTheirVolumeShowTheirFrameAndSaveTheRecord) {
    // Two clips share one picture but have different handlers. This one stays at its default
    // place, where the tap at (30, 690) hits it; the other is moved to (300, 300) so that each tap
    // reaches just one.
    auto clip = GV::elementsCreator->addClip("MenuButtonSound", *stage(),
                                             [](gyrfal::TouchEvent& e) { SOUND_MANAGER::instance().soundOnOff(e); });
    auto music = GV::elementsCreator->addClip("MenuButtonSound", *stage(),
                                              [](gyrfal::TouchEvent& e) { SOUND_MANAGER::instance().musicOnOff(e); },
                                              gyrfal::Point{300, 300});
    SaveGame::instance().loadSound(sm());  // nothing stored yet: nothing changes
    EXPECT_DOUBLE_EQ(sm().currentVolumeSound(), 0.7);
    EXPECT_FALSE(GV::saveCookie->isKeyExist("sound"));

    tapDown(30, 690);
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(sm().currentVolumeSound(), 0);
    auto record = GV::saveCookie->get("sound");
    ASSERT_TRUE(record.record());
    // The position in the record is checked too, not just the name: soundVolume has to be written
    // first.
    EXPECT_EQ(record.record()->fields()[0].first, "soundVolume");
    EXPECT_EQ(record.record()->find("soundVolume")->number(), 0.0);
    // Switching the sound off writes both volumes, so the record also carries the music volume,
    // which must be unchanged.
    EXPECT_EQ(record.record()->find("musicVolume")->number(), 0.7);

    // The first press is released before the second tap, so that the second arrives as a new press
    // on the other clip.
    pointer(runtime::BackendEvent::Kind::PointerUp, 30, 690);
    frames(1);
    tapDown(305, 305);
    frames(1);
    EXPECT_EQ(music->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(Music::volume(), 0);
    EXPECT_EQ(GV::saveCookie->get("sound").record()->find("musicVolume")->number(), 0.0);

    // A later run reads the record back.
    SOUND_MANAGER::reset();
    // The manager was just reset, so volumes of 0 can only come from the stored record. sm() asks
    // for the instance each time and therefore reaches the new one.
    SaveGame::instance().loadSound(sm());
    EXPECT_DOUBLE_EQ(sm().currentVolumeSound(), 0);
    EXPECT_DOUBLE_EQ(sm().currentVolumeMusic(), 0);
    auto shown = GV::elementsCreator->addClip("MenuButtonSound", *stage());
    // The frame is derived from the volume: 1 when it is 0, and 0 when sound is on, as the change
    // to 0.7 shows below.
    sm().initVolumeSound(*shown);
    EXPECT_EQ(shown->currentFrame(), 1);
    sm().setCurrentVolumeSound(0.7);
    sm().initVolumeSound(*shown);
    EXPECT_EQ(shown->currentFrame(), 0);
}

class MusicTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Sets the music volume explicitly, so every fade below has a known target without a call
        // to init().
        sm().setCurrentVolumeMusic(0.7);
    }
};

TEST_F(MusicTest, TheSameTrackTwiceKeepsPlayingUnchanged) {
    sm().soundPlay("music_menu");
    auto first = Music::channelOf("SoundMusicMenu");
    ASSERT_TRUE(first);
    // The fade-in needs 0.7 / 0.025 = 28 ticks of 50 ms, or 1400 ms, so after two seconds the
    // track has reached its full volume.
    runMs(2000);
    EXPECT_FLOAT_EQ(first->volume(), 0.7f);
    sm().soundPlay("music_menu");
    // The same channel object must come back: a restart would give a new channel and begin the
    // track again from silence.
    EXPECT_EQ(Music::channelOf("SoundMusicMenu"), first);
    EXPECT_FLOAT_EQ(first->volume(), 0.7f);
    EXPECT_FALSE(Music::fading());
}

TEST_F(MusicTest, ACrossFadeFallsByATenthAndRisesByAFortiethEveryFiftyMilliseconds) {
    sm().soundPlay("music_menu");
    runMs(2000);
    auto menu = Music::channelOf("SoundMusicMenu");
    sm().soundPlay("music_game");
    // Taken right after the switch, so that tick k falls at t0 + 0.05 * k. Running to absolute
    // times keeps rounding from adding up over the 28 steps.
    const double t0 = app->time();
    auto game = Music::channelOf("SoundMusicGame");
    ASSERT_TRUE(game);
    EXPECT_FLOAT_EQ(game->volume(), 0);
    // Tick by tick: after k ticks the menu is at 0.7 - 0.1 k, the game at 0.025 k.
    for (int k = 1; k <= 28; ++k) {
        runUntil(t0 + 0.05 * k);
        // The new track gains 0.025 a tick and is held at the music volume: 0.175 at tick 7, and
        // 0.7 at tick 28, when the loop ends.
        EXPECT_NEAR(game->volume(), std::min(0.025 * k, 0.7), 1e-5) << "tick " << k;
        // The old track loses 0.1 a tick and reaches 0 at the seventh, where it is stopped. It is
        // checked up to tick 6 here, and its end after the loop.
        if (k < 7) {
            EXPECT_NEAR(menu->volume(), 0.7 - 0.1 * k, 1e-5) << "tick " << k;
            EXPECT_TRUE(menu->playing());
        }
    }
    EXPECT_FALSE(menu->playing());
    EXPECT_EQ(Music::channelOf("SoundMusicMenu"), nullptr);
    EXPECT_TRUE(logHas("STOP AFTER MINUS"));
    EXPECT_FALSE(Music::fading());
}

TEST_F(MusicTest, QuickSwitchesLeaveNoTrackPlayingUnheard) {
    sm().soundPlay("music_menu");
    auto firstMenu = Music::channelOf("SoundMusicMenu");
    // One tick passes between the switches, so each track is replaced while its own fade-in has
    // barely begun.
    runMs(50);
    sm().soundPlay("music_game");
    auto game = Music::channelOf("SoundMusicGame");
    runMs(50);
    sm().soundPlay("music_menu");
    auto secondMenu = Music::channelOf("SoundMusicMenu");
    // Going back to a track that is still fading out starts a new channel and does not revive the
    // old one. Both channels have the same class, so the first must be followed through the
    // pointer kept here.
    EXPECT_NE(secondMenu, firstMenu);
    runMs(3000);
    EXPECT_FALSE(firstMenu->playing());
    EXPECT_FALSE(game->playing());
    ASSERT_TRUE(secondMenu->playing());
    EXPECT_FLOAT_EQ(secondMenu->volume(), 0.7f);
    EXPECT_FALSE(Music::fading());
}

TEST_F(MusicTest, FadesEndAtTheMusicVolumeWhenItChanges) {
    sm().setCurrentVolumeMusic(0);
    sm().soundPlay("music_menu");
    runMs(50);
    // With a target of 0 there is nothing to rise to, so the fade must be over after the first
    // tick and not keep the timer busy.
    EXPECT_FALSE(Music::fading());
    EXPECT_FLOAT_EQ(Music::channelOf("SoundMusicMenu")->volume(), 0);

    sm().setCurrentVolumeMusic(0.7);
    sm().soundPlay("music_game");
    runMs(100);
    sm().setCurrentVolumeMusic(0.4);
    // Two ticks have brought the track only to 0.05. Changing the volume ends the fade and sets
    // the channel to 0.4 at once; the next tick must not move it again.
    EXPECT_FLOAT_EQ(Music::channelOf("SoundMusicGame")->volume(), 0.4f);
    runMs(50);
    EXPECT_FLOAT_EQ(Music::channelOf("SoundMusicGame")->volume(), 0.4f);
}

TEST_F(MusicTest, AMissingTrackIsLoggedAndStaysCurrent) {
    Music::play("SoundNoSuchTrack");
    EXPECT_TRUE(logHas("НЕТ ТАКОЙ МУЗЫКИ :SoundNoSuchTrack"));
    // The missing track still becomes the current one. Asking for it again therefore counts as the
    // same track and returns without a second log line.
    EXPECT_EQ(Music::activeMusic(), "SoundNoSuchTrack");
    clearLog();
    Music::play("SoundNoSuchTrack");
    EXPECT_FALSE(logHas("НЕТ ТАКОЙ МУЗЫКИ"));
}

class MusicBeforeTheLibraryTest : public ToolkitTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, so that the environment starts with the sound library
        // still loading.
        soundLibraryLoaded = false;
        ToolkitTest::SetUp();
    }
};

TEST_F(MusicBeforeTheLibraryTest, MenuMusicAskedForWhileLoadingStartsOnceLoaded) {
    SOUND_MANAGER::instance().init();
    SOUND_MANAGER::instance().soundPlay("music_menu");
    frames(3);
    EXPECT_EQ(Music::channelOf("SoundMusicMenu"), nullptr);
    // While the library is loading, an absent track is not reported as missing; the request is
    // remembered instead.
    EXPECT_FALSE(logHas("НЕТ ТАКОЙ МУЗЫКИ"));
    addSound("SoundMusicMenu", 60);
    addSound("SoundMusicGame", 60);
    // Finishing the library starts the remembered track without another soundPlay call. Both
    // tracks are available by now, yet only the one asked for may play.
    finishSoundLibrary();
    auto menu = Music::channelOf("SoundMusicMenu");
    ASSERT_TRUE(menu);
    runMs(2000);
    EXPECT_FLOAT_EQ(menu->volume(), 0.7f);
    EXPECT_EQ(Music::channelOf("SoundMusicGame"), nullptr);
}

class ShippedSoundsTest : public ToolkitTest {
protected:
    void SetUp() override {
        // This fixture derives from ToolkitTest and not SoundTest, so none of the artificial
        // sounds are added and every class found must come from the shipped assets.
        shippedAssets = true;
        loadAtlases = false;
        soundLibraryLoaded = false;
        ToolkitTest::SetUp();
    }
};

TEST_F(ShippedSoundsTest, TheMediaDepositaryLoadsEveryClassTheManagerPlays) {
    GV::media = std::make_shared<GameMediaDepositary>();
    // Decoding runs on a worker thread; give it a generous while in a sanitizer build.
    testing_support::runUntil([&] { frames(1); }, [] { return GV::media->completed(); });
    ASSERT_TRUE(GV::media->completed());
    // Being completed only means that loading has ended; loaded() is asserted separately to show
    // that it succeeded.
    ASSERT_TRUE(GV::media->loaded());
    for (const char* c : kClasses) EXPECT_TRUE(SoundFX::findSound(c)) << c;
    SOUND_MANAGER::instance().soundPlay("music_menu");
    EXPECT_TRUE(Music::channelOf("SoundMusicMenu"));
}

}  // namespace
