// Channel behaviour on OpenAL's loopback device (what is heard) and on a silent system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioTestKit.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"

using runtime::AudioSystem;
using runtime::ChannelGroup;
using runtime::SoundData;

namespace {

// Plays synthetic tones and fixture files through the audio system and checks what is heard and
// when a channel reports completion. The loopback tests pull mixed samples with render and then
// advance the clock with poll, so levels and completion are both measured in frames of 1/60 s. The
// silent tests render nothing and only hand poll chosen times in seconds, which is enough to end a
// sound. The last tests compare a streamed sound with its decoded twin and open short or damaged
// Ogg data.
constexpr int kRate = 22050;
constexpr double kFrameMs = 1000.0 / 60.0;

struct Loopback : ::testing::Test {
    std::vector<std::string> logs;
    std::shared_ptr<AudioSystem> audio;
    double now = 0;

    void SetUp() override {
        audio = AudioSystem::openLoopback(kRate, [this](const std::string& l) { logs.push_back(l); });
        // A skip in SetUp keeps the test body from running, so the tests can use audio without a
        // null check.
        if (!audio) GTEST_SKIP() << "OpenAL has no loopback device here";
    }
    // One game frame: a frame's worth of samples, then the frame's poll.
    std::vector<float> frame() {
        // Rendering comes first so that a sound ending within these samples can be noticed by the
        // poll of the same frame. At 22050 Hz a frame is 367 stereo pairs, half a pair short of
        // 1/60 s, so the device runs slightly behind the clock.
        auto out = audiotest::render(*audio, kFrameMs);
        now += kFrameMs / 1000.0;
        audio->poll(now);
        return out;
    }
    std::vector<float> frames(int n) {
        std::vector<float> all;
        for (int i = 0; i < n; ++i) {
            auto f = frame();
            all.insert(all.end(), f.begin(), f.end());
        }
        return all;
    }
};

TEST_F(Loopback, DecodedSoundIsHeardOnTheSideItIsPannedTo) {
    auto bytes = audiotest::readFile("tests/platform/fixtures/tone_mono.ogg");
    std::string error;
    auto data = SoundData::decodeOgg(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(data) << error;
    auto sound = audio->createSound(std::move(*data), "SoundTone");
    for (float pan : {-1.0f, 1.0f}) {
        SCOPED_TRACE(pan);
        auto channel = sound->play();
        ASSERT_TRUE(channel);
        channel->setPan(pan);
        auto lv = audiotest::levels(frames(6));
        const double near = pan < 0 ? lv.left : lv.right;
        const double far = pan < 0 ? lv.right : lv.left;
        EXPECT_GT(near, 0.05) << "the tone is not heard";
        EXPECT_GT(near, far * 4) << "left " << lv.left << " right " << lv.right;
        // Only 100 ms have been rendered; without the stop, the rest of the tone would mix into
        // the next measurement.
        channel->stop();
    }
    auto centre = sound->play();
    auto lv = audiotest::levels(frames(6));
    // Keeps the comparison below from passing on two silent sides.
    EXPECT_GT(lv.left, 0.02);
    EXPECT_NEAR(lv.left, lv.right, lv.left * 0.1) << "pan 0 is in the middle";
    centre->stop();
}

// The measurements share one channel and use 16 frames, about 267 ms of the 2000 ms tone, so no
// level drops because the sound has ended.
TEST_F(Loopback, PanAndVolumeChangeWhilePlaying) {
    auto sound = audio->createSound(audiotest::tone(2000, kRate), "SoundLong");
    auto channel = sound->play(0, 1);
    frames(2);
    const auto full = audiotest::levels(frames(3));
    channel->setVolume(0.25f);
    frames(1);  // the mixer ramps a gain change over a few samples
    const auto quiet = audiotest::levels(frames(3));
    // Dividing by the earlier level cancels the loudness of the tone itself and leaves only the
    // volume change.
    EXPECT_NEAR(quiet.left / full.left, 0.25, 0.05);
    channel->setPan(1.0f);
    frames(1);
    const auto right = audiotest::levels(frames(3));
    EXPECT_GT(right.right, right.left * 4);
    channel->setVolume(0.0f);
    frames(1);
    const auto off = audiotest::levels(frames(2));
    EXPECT_LT(off.left + off.right, 1e-4);
    EXPECT_TRUE(channel->playing());
}

// Loop counts 0 and 1 both mean a single play. For 10 ms x 12 the total is 120 ms, so completion
// must come in frame 8, 9 or 10 (133 to 167 ms) and at least 6 frames must be audible. In that
// case a loop is shorter than a frame, so more than one can end between two polls.
TEST_F(Loopback, CompletesOnceAfterTheLastLoop) {
    struct Case {
        double lengthMs;
        int loops;
        int plays;
    };
    for (Case c : {Case{100, 0, 1}, Case{100, 1, 1}, Case{100, 3, 3}, Case{10, 12, 12}}) {
        SCOPED_TRACE(std::to_string(c.lengthMs) + " ms x " + std::to_string(c.loops));
        auto sound = audio->createSound(audiotest::tone(c.lengthMs, kRate), "SoundLoop");
        auto channel = sound->play(0, c.loops);
        int completions = 0;
        channel->complete.add([&] { ++completions; });
        const double total = c.lengthMs * c.plays;
        int heardFrames = 0;
        int frame = 0;
        // The limit of 200 frames, about 3.3 s, ends the wait if completion never comes.
        while (completions == 0 && frame < 200) {
            auto lv = audiotest::levels(this->frame());
            if (lv.left > 0.01) ++heardFrames;
            ++frame;
        }
        EXPECT_EQ(completions, 1);
        EXPECT_GE(frame * kFrameMs, total) << "completed before its last loop ended";
        EXPECT_LE(frame * kFrameMs, total + 3 * kFrameMs) << "completed late";
        EXPECT_GE(heardFrames, static_cast<int>(total / kFrameMs) - 1) << "loops were not all heard";
        EXPECT_FALSE(channel->playing());
        frames(3);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Loopback, StoppedChannelIsSilentAndNeverCompletes) {
    auto sound = audio->createSound(audiotest::tone(300, kRate), "SoundStop");
    auto channel = sound->play();
    bool completed = false;
    channel->complete.add([&] { completed = true; });
    frames(2);
    channel->stop();
    channel->stop();
    // 30 frames are 500 ms, well past the point where the 300 ms tone would have ended, so a late
    // completion would show.
    const auto lv = audiotest::levels(frames(30));
    EXPECT_LT(lv.left, 1e-4);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(audio->busyChannels(ChannelGroup::Effect), 0);
    channel->setVolume(0.5f);  // harmless after the end
    EXPECT_FLOAT_EQ(channel->volume(), 0.5f);
}

// Two plays of 200 ms first seen at 0.02 should end at 0.42. The polls at 1.3 and 1.5 lie 0.88 s
// and 1.08 s after that and so bracket the grace. With a last poll at -5.0, counting from there
// would put the end at -4.6 and complete the sound far too early.
TEST_F(Loopback, StalledDeviceStillCompletesSoonAfterTheEnd) {
    // Polled on the clock but never rendered: the device never gets through the sound. The
    // grace counts from the first poll that sees the sound, however long before the last
    // poll was (a page starts its sounds before its first frame).
    for (double lastPoll : {0.0, -5.0}) {
        SCOPED_TRACE(lastPoll);
        audio->poll(lastPoll);
        auto sound = audio->createSound(audiotest::tone(200, kRate), "SoundStalled");
        auto channel = sound->play(0, 2);
        int completions = 0;
        channel->complete.add([&] { ++completions; });
        audio->poll(0.02);
        audio->poll(0.4);
        audio->poll(1.3);
        EXPECT_EQ(completions, 0) << "not before the grace after its end";
        audio->poll(1.5);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(channel->playing());
    }
}

TEST_F(Loopback, StartPositionAppliesToEveryLoop) {
    // 200 ms, started 150 ms in, twice: 100 ms of sound in all.
    auto sound = audio->createSound(audiotest::tone(200, kRate), "SoundOffset");
    // Each play covers the last 50 ms. If only the first one started at 150, the sound would last
    // 50 + 200 = 250 ms and miss the upper bound of 150 ms.
    auto channel = sound->play(150, 2);
    // Serves as a flag, -1 until completion and then 0; the time is counted in frame.
    int completedAt = -1;
    channel->complete.add([&] { completedAt = 0; });
    int frame = 0;
    while (completedAt < 0 && frame < 60) {
        this->frame();
        ++frame;
    }
    EXPECT_GE(frame * kFrameMs, 100.0);
    EXPECT_LE(frame * kFrameMs, 100.0 + 3 * kFrameMs);
}

// The listener starts a new channel while the system is still reporting the end of an old one. The
// replay gets no listener, so the count stays at 1 although both 50 ms plays fit into the ten
// frames (167 ms).
TEST_F(Loopback, CompletionListenerMayPlayAgain) {
    auto sound = audio->createSound(audiotest::tone(50, kRate), "SoundAgain");
    int completions = 0;
    std::shared_ptr<runtime::SoundChannel> next;
    auto channel = sound->play();
    channel->complete.add([&] {
        ++completions;
        next = sound->play();
    });
    frames(10);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->playing()) << "the replay has finished too, 50 ms later";
}

// The two groups follow opposite rules when full: a new effect takes the slot of the oldest one,
// while a new music track is refused with null. Their slots are separate, since music still gets
// channels while the effect slots are all busy.
TEST_F(Loopback, OldestEffectGivesWayWhenChannelsRunOut) {
    auto sound = audio->createSound(audiotest::tone(1000, kRate), "SoundMany");
    const int effects = audio->channelCount(ChannelGroup::Effect);
    ASSERT_GE(effects, 24);
    std::vector<std::shared_ptr<runtime::SoundChannel>> playing;
    int completions = 0;
    for (int i = 0; i < effects; ++i) {
        playing.push_back(sound->play());
        ASSERT_TRUE(playing.back());
        playing.back()->complete.add([&] { ++completions; });
    }
    auto extra = sound->play();
    ASSERT_TRUE(extra);
    EXPECT_FALSE(playing[0]->playing());
    EXPECT_TRUE(playing[1]->playing());
    EXPECT_EQ(audio->busyChannels(ChannelGroup::Effect), effects);
    auto another = sound->play();
    EXPECT_FALSE(playing[1]->playing());
    EXPECT_TRUE(playing[2]->playing());
    // This is 50 ms of a 1000 ms tone, so no channel can have reached its natural end and a
    // completion counted here could only come from a takeover.
    frames(3);
    EXPECT_EQ(completions, 0) << "a channel taken over does not complete";

    const int music = audio->channelCount(ChannelGroup::Music);
    ASSERT_GE(music, 2);
    std::vector<std::shared_ptr<runtime::SoundChannel>> tracks;
    for (int i = 0; i < music; ++i) {
        tracks.push_back(sound->play(0, 1000, ChannelGroup::Music));
        ASSERT_TRUE(tracks.back());
    }
    EXPECT_FALSE(sound->play(0, 1000, ChannelGroup::Music)) << "music never cuts a track off";
    EXPECT_TRUE(tracks[0]->playing());
    // Stopping frees the slot at once, with no frame or poll needed before the next play.
    tracks[0]->stop();
    EXPECT_TRUE(sound->play(0, 1000, ChannelGroup::Music));
}

TEST_F(Loopback, StereoSoundPlaysOnBothSides) {
    auto bytes = audiotest::readFile("tests/platform/fixtures/tone_stereo.ogg");
    std::string error;
    auto data = SoundData::decodeOgg(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->channels, 2);
    // The test keeps no pointer to the Sound after this line, so the channel has to play on
    // without one.
    auto channel = audio->createSound(std::move(*data), "SoundStereo")->play();
    const auto lv = audiotest::levels(frames(4));
    EXPECT_GT(lv.left, 0.02);
    EXPECT_GT(lv.right, 0.02);
}

TEST(SilentAudio, ChannelsKeepTimeAndComplete) {
    std::vector<std::string> logs;
    auto audio = AudioSystem::openSilent([&](const std::string& l) { logs.push_back(l); });
    ASSERT_TRUE(audio->silent());
    auto sound = audio->createSound(audiotest::tone(250, kRate), "SoundQuiet");
    EXPECT_NEAR(sound->lengthMs(), 250, 0.1);
    audio->poll(10.0);
    auto channel = sound->play(0, 2);
    ASSERT_TRUE(channel);
    channel->setPan(-0.5f);
    channel->setVolume(0.3f);
    EXPECT_FLOAT_EQ(channel->pan(), -0.5f);
    EXPECT_FLOAT_EQ(channel->volume(), 0.3f);
    int completions = 0;
    channel->complete.add([&] { ++completions; });
    audio->poll(10.49);
    EXPECT_EQ(completions, 0);
    audio->poll(10.5);
    EXPECT_EQ(completions, 1);
    audio->poll(11.0);
    EXPECT_EQ(completions, 1);
    // Silence that was asked for logs nothing, unlike the fallback to silence in openDefault.
    EXPECT_TRUE(logs.empty());
}

// Starting 5000 ms into a 100 ms tone leaves nothing to play, whatever the loop count. Completion
// still waits for a poll, which lets the caller add its listener after play has returned.
TEST(SilentAudio, StartBeyondTheEndCompletesOnTheNextPoll) {
    auto audio = AudioSystem::openSilent([](const std::string&) {});
    auto sound = audio->createSound(audiotest::tone(100, kRate), "SoundShort");
    auto channel = sound->play(5000, 3);
    bool completed = false;
    channel->complete.add([&] { completed = true; });
    EXPECT_FALSE(completed) << "never inside play";
    audio->poll(0.0);
    EXPECT_TRUE(completed);
}

// Pan is held to -1..1 and volume to 0..1, so 2 becomes 1 for both, and -3 becomes -1 and 0. NaN
// needs care because every ordered comparison with it is false; it must end up as 0 for both.
TEST(SilentAudio, ValuesAreClamped) {
    auto audio = AudioSystem::openSilent([](const std::string&) {});
    auto channel = audio->createSound(audiotest::tone(100, kRate), "SoundClamp")->play();
    struct Case {
        float in, pan, volume;
    };
    for (Case c : {Case{2, 1, 1}, Case{-3, -1, 0}, Case{NAN, 0, 0}, Case{0.5f, 0.5f, 0.5f}}) {
        channel->setPan(c.in);
        channel->setVolume(c.in);
        EXPECT_FLOAT_EQ(channel->pan(), c.pan);
        EXPECT_FLOAT_EQ(channel->volume(), c.volume);
    }
}

TEST(SilentAudio, SoundsAndChannelsOutliveTheirSystem) {
    auto audio = AudioSystem::openLoopback(kRate, [](const std::string&) {});
    if (!audio) audio = AudioSystem::openSilent([](const std::string&) {});
    auto sound = audio->createSound(audiotest::tone(100, kRate), "SoundOrphan");
    auto channel = sound->play();
    // Drops the test's only reference to the system in the middle of a sound. From here the
    // channel must report that it has ended and accept further calls, and play must return null.
    audio.reset();
    EXPECT_FALSE(channel->playing());
    channel->setPan(1);
    channel->stop();
    EXPECT_FALSE(sound->play());
}

TEST(DefaultAudio, NoDeviceMeansSilenceAndOneLogLine) {
    // A device that does not exist fails to open as on a machine without a sound card.
    std::vector<std::string> logs;
    auto audio = AudioSystem::openDefault([&](const std::string& l) { logs.push_back(l); }, {}, "no such sound device");
    // The result is a working silent system rather than null, so a caller needs no separate path
    // for a missing device.
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->silent());
    EXPECT_EQ(logs.size(), 1u);
    auto channel = audio->createSound(audiotest::tone(100, kRate), "SoundNone")->play();
    ASSERT_TRUE(channel);
    bool completed = false;
    channel->complete.add([&] { completed = true; });
    audio->poll(0.2);
    EXPECT_TRUE(completed);
}

}  // namespace

// Music is streamed: a few chunks decoded ahead of the device, loops running on inside a
// chunk. It must be heard exactly as the whole decoded sound played the same number of times.
TEST_F(Loopback, AStreamedSoundIsHeardAsTheDecodedOneLoopsIncluded) {
    auto bytes = audiotest::readFile("tests/platform/fixtures/tone_stereo.ogg");
    std::string error;
    auto decoded = SoundData::decodeOgg(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(decoded) << error;
    // Assembled by hand because the fixture is short, and openOgg decodes short sounds whole.
    SoundData streamed;
    streamed.channels = decoded->channels;
    streamed.rate = decoded->rate;
    // There are no samples to count, so the length has to be given here.
    streamed.releasedFrames = decoded->frames();
    streamed.streamed = true;
    streamed.ogg = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    // Moves the decoded data away, so its channels, rate and length must have been copied before
    // this.
    auto whole = audio->createSound(std::move(*decoded), "SoundWhole");
    auto stream = audio->createSound(std::move(streamed), "SoundStream");
    EXPECT_EQ(stream->buffer(), 0u);  // nothing decoded up front
    EXPECT_DOUBLE_EQ(stream->lengthMs(), whole->lengthMs());

    // Each play starts on a frame boundary, and the first has ended before the second begins, so
    // sample i of one recording lines up with sample i of the other. The check on the channel is
    // an EXPECT because ASSERT does not compile in a lambda that returns a value.
    auto hear = [&](const std::shared_ptr<runtime::Sound>& sound, int& completions) {
        auto channel = sound->play(0, 5, ChannelGroup::Music);
        EXPECT_TRUE(channel);
        channel->complete.add([&] { ++completions; });
        return frames(45);  // five plays of 0.1 s and some silence after them
    };
    int wholeDone = 0, streamDone = 0;
    const auto a = hear(whole, wholeDone);
    const auto b = hear(stream, streamDone);
    EXPECT_EQ(wholeDone, 1);
    EXPECT_EQ(streamDone, 1);
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    // A gap or an extra sample where two loops meet would shift everything after it and show up as
    // a large difference.
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, static_cast<double>(std::abs(a[i] - b[i])));
    EXPECT_LT(worst, 1e-4) << "the streamed play differs from the decoded one";
    // Two silent recordings would match as well, so the stream must also be audible.
    EXPECT_GT(audiotest::levels(b).left, 0.02);
    EXPECT_TRUE(logs.empty());
}

TEST(SoundDataOpen, ShortSoundsAreDecodedAndDamagedOnesRefused) {
    auto bytes = audiotest::readFile("tests/platform/fixtures/tone_mono.ogg");
    std::string error;
    auto data = SoundData::openOgg(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(data) << error;
    EXPECT_FALSE(data->streamed);  // an effect: decoded whole
    EXPECT_FALSE(data->samples.empty());
    // 20 bytes are less than the 27-byte fixed header of one Ogg page, so there is nothing to
    // decode.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 20);
    EXPECT_FALSE(SoundData::openOgg(cut.data(), cut.size(), error));
    EXPECT_FALSE(SoundData::openOgg(nullptr, 0, error));
}
