// The sound pack reader against damaged files, and the library's load, lookup and registry.
#include <gtest/gtest.h>

#include "WaitFor.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/audio/AudioTestKit.h"
#include "platform/audio/SoundPackWriter.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundChannel.h"
#include "runtime/audio/SoundLibrary.h"
#include "runtime/audio/SoundPack.h"

using runtime::SoundLibrary;
using runtime::SoundPack;

namespace {

using Sounds = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// Writes packs in memory, damages them byte by byte and checks that the reader refuses them, then
// loads packs through the library. A load only starts in loadFile or loadBytes; its result arrives
// through later poll calls, so the tests poll until loading has ended before they look anything
// up. A pack that cannot be read gives an empty library, while a single bad sound is left out and
// the others stay.
Sounds fixtureSounds() {
    return {{"SoundSelect", audiotest::readFile("tests/platform/fixtures/tone_mono.ogg")},
            {"SoundMusicMenu", audiotest::readFile("tests/platform/fixtures/tone_stereo.ogg")},
            {"SoundЗвук", audiotest::readFile("tests/platform/fixtures/tone_mono.ogg")}};
}

// Writes the lowest byte first whatever the host's byte order, as the pack stores its numbers: 4
// becomes 04 00 00 00.
void setU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(SoundPack, ReadsWhatThePackerWrites) {
    auto sounds = fixtureSounds();
    ASSERT_FALSE(sounds[0].second.empty()) << "fixtures missing";
    auto pack = audiotest::writePack(sounds);
    std::string error;
    auto entries = SoundPack::read(pack.data(), pack.size(), error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 3u);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ((*entries)[i].name, sounds[i].first);
        ASSERT_EQ((*entries)[i].size, sounds[i].second.size());
        // The entry's offset counts from the start of the pack, not from the end of the table.
        EXPECT_TRUE(std::equal(sounds[i].second.begin(), sounds[i].second.end(), pack.begin() + static_cast<long>((*entries)[i].offset)));
    }
    // A pack with no sounds is just the 8-byte signature and a zero count, and it is valid: the
    // result holds an empty list.
    auto empty = audiotest::writePack({});
    EXPECT_TRUE(SoundPack::read(empty.data(), empty.size(), error));
}

TEST(SoundPack, RefusesDamagedPacks) {
    const auto sounds = fixtureSounds();
    const auto good = audiotest::writePack(sounds);
    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    // The count sits at byte 8 and the first entry at 12: a two-byte name length, the name from
    // byte 14, then offset and size with four bytes each. That is why offsetField + 4 reaches the
    // size. A size of 0xfffffff0 added to an offset in 32 bits wraps to 16 less than the offset,
    // so a plain sum would seem to lie inside the file.
    const std::map<std::string, Damage> damages = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"wrong magic", [](auto& b) { b[5] = '2'; }},
        {"truncated inside the table", [](auto& b) { b.resize(20); }},
        {"truncated inside a sound", [](auto& b) { b.resize(b.size() - 100); }},
        {"count larger than the file", [](auto& b) { setU32(b, 8, 0xffffffffu); }},
        {"count one too many", [](auto& b) { setU32(b, 8, 4); }},
        {"offset past the end", [&](auto& b) { setU32(b, audiotest::offsetField(sounds, 1), static_cast<std::uint32_t>(b.size() + 1)); }},
        {"size wraps around", [&](auto& b) { setU32(b, audiotest::offsetField(sounds, 1) + 4, 0xfffffff0u); }},
        {"offset inside the table", [&](auto& b) { setU32(b, audiotest::offsetField(sounds, 0), 12); }},
        {"data is not Ogg", [&](auto& b) { b[b.size() - sounds[2].second.size()] = 'X'; }},
        {"name length past the end", [](auto& b) { b[12] = 0xff; b[13] = 0xff; }},
        {"empty name", [](auto& b) {
             // The rest of this pack is consistent, so the empty name is the sole reason to refuse
             // it: 12 header bytes and a 10-byte entry put the data at 22, followed by the 4 bytes
             // of "OggS".
             std::vector<std::uint8_t> p = {'V', 'D', 'S', 'N', 'D', '1', 0, 0, 1, 0, 0, 0, 0, 0, 22, 0, 0, 0, 4, 0, 0, 0, 'O', 'g', 'g', 'S'};
             b = p;
         }},
        {"name with a control character", [](auto& b) { b[14] = '\n'; }},
        {"name that is not UTF-8", [](auto& b) { b[14] = 0xc3; b[15] = 0x28; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Each case damages its own copy, so faults do not add up.
        auto bytes = good;
        damage(bytes);
        std::string error;
        EXPECT_FALSE(SoundPack::read(bytes.data(), bytes.size(), error));
        EXPECT_FALSE(error.empty());
    }
    Sounds twice = {sounds[0], sounds[0]};
    auto dup = audiotest::writePack(twice);
    std::string error;
    EXPECT_FALSE(SoundPack::read(dup.data(), dup.size(), error)) << "a name appearing twice";
}

// Member order matters here. The library is created from audio, so audio comes first; logs is
// declared before both and is destroyed last, so it outlives the callback that writes to it. The
// audio system has its own empty log function, so logs holds only the library's lines.
struct Library : ::testing::Test {
    std::vector<std::string> logs;
    std::shared_ptr<runtime::AudioSystem> audio = runtime::AudioSystem::openSilent([](const std::string&) {});
    std::shared_ptr<SoundLibrary> library = SoundLibrary::create(audio, [this](const std::string& l) { logs.push_back(l); });

    // Polls like the frame loop until the load has finished (bounded by wall time).
    bool pollUntilLoaded() {
        return testing_support::runUntil([&] { library->poll(); }, [&] { return !library->loading(); });
    }
};

TEST_F(Library, LoadsAPackAndFindsItsSoundsByClassName) {
    const auto pack = audiotest::writePack(fixtureSounds());
    const std::string path = "build/sound_library_test.vdsnd";
    std::filesystem::create_directories("build");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(pack.data(), 1, pack.size(), f);
        std::fclose(f);
    }
    std::map<std::string, std::function<std::shared_ptr<runtime::Sound>()>> registry;
    library->setRegistrar([&](const std::string& name, auto make) { registry[name] = make; });
    // An optional tells a callback that has not run from one that reported false;
    // EXPECT_FALSE(done) checks only that it has not run.
    std::optional<bool> done;
    library->loadFile(path, [&](bool ok) { done = ok; });
    EXPECT_FALSE(done) << "never inside the call that started the load";
    EXPECT_FALSE(library->find("SoundSelect")) << "nothing before the load has finished";
    ASSERT_TRUE(pollUntilLoaded());
    // The file may be removed only now, since the load could still need it before.
    std::filesystem::remove(path);
    ASSERT_EQ(done, std::optional<bool>(true));
    EXPECT_TRUE(library->loaded());
    EXPECT_TRUE(logs.empty());

    auto select = library->find("SoundSelect");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->name(), "SoundSelect");
    EXPECT_EQ(select->channels(), 1);
    EXPECT_NEAR(select->lengthMs(), 250, 5);
    EXPECT_EQ(library->find("SoundMusicMenu")->channels(), 2);
    EXPECT_TRUE(library->find("SoundЗвук"));
    EXPECT_FALSE(library->find("SoundNoSuch"));
    EXPECT_FALSE(library->find("soundselect")) << "class names are case-sensitive";

    ASSERT_EQ(registry.size(), 3u);
    // The registered maker returns the same Sound object that find does, not a second copy.
    EXPECT_EQ(registry["SoundSelect"](), select);
    // A registrar set late still hears of every sound.
    std::vector<std::string> late;
    library->setRegistrar([&](const std::string& name, auto) { late.push_back(name); });
    EXPECT_EQ(late.size(), 3u);

    auto channel = select->play();
    ASSERT_TRUE(channel);
}

TEST_F(Library, MissingOrDamagedPackLoadsEmptyWithOneLogLine) {
    struct Case {
        std::string what;
        std::function<void(SoundLibrary&, SoundLibrary::Done)> start;
    };
    auto truncated = audiotest::writePack(fixtureSounds());
    // Half of the bytes keep the signature intact, so the damage has to be found further in.
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"missing file", [](SoundLibrary& l, auto d) { l.loadFile("build/no/such/pack.vdsnd", d); }},
        {"a folder", [](SoundLibrary& l, auto d) { l.loadFile("tests", d); }},
        {"truncated bytes", [&](SoundLibrary& l, auto d) { l.loadBytes(truncated, d); }},
        {"random bytes", [](SoundLibrary& l, auto d) { l.loadBytes(std::vector<std::uint8_t>(300, 7), d); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        // A new library for each case, because loaded() stays true once a load has ended, even a
        // failed one.
        library = SoundLibrary::create(audio, [this](const std::string& l) { logs.push_back(l); });
        std::optional<bool> done;
        c.start(*library, [&](bool ok) { done = ok; });
        EXPECT_FALSE(done);
        ASSERT_TRUE(pollUntilLoaded());
        EXPECT_EQ(done, std::optional<bool>(false));
        // loaded() means that the load is over, not that it succeeded; only the callback's
        // argument tells the two apart.
        EXPECT_TRUE(library->loaded());
        EXPECT_TRUE(library->classNames().empty());
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST_F(Library, DamagedSoundInsideAGoodPackIsLeftOut) {
    auto sounds = fixtureSounds();
    // "OggS" and then garbage: the table is fine, the sound is not.
    sounds[1].second.resize(200);
    // Filling starts at byte 4 to keep the signature, which the pack reader checks. The fault
    // therefore shows only when this sound is decoded, and the load as a whole still reports true.
    std::fill(sounds[1].second.begin() + 4, sounds[1].second.end(), 0x55);
    std::optional<bool> done;
    library->loadBytes(audiotest::writePack(sounds), [&](bool ok) { done = ok; });
    ASSERT_TRUE(pollUntilLoaded());
    EXPECT_EQ(done, std::optional<bool>(true));
    EXPECT_TRUE(library->find("SoundSelect"));
    EXPECT_FALSE(library->find("SoundMusicMenu"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("SoundMusicMenu"), std::string::npos);
}

TEST(LibraryOnADevice, LoadedSoundsPlayFromAStartPositionAfterTheirSamplesAreFreed) {
    auto audio = runtime::AudioSystem::openLoopback(22050, [](const std::string&) {});
    if (!audio) GTEST_SKIP() << "OpenAL has no loopback device here";
    auto library = SoundLibrary::create(audio, [](const std::string&) {});
    library->loadBytes(audiotest::writePack(fixtureSounds()));
    // The result is not checked here; if the load did not finish, the lookup below finds nothing
    // and the test stops there.
    testing_support::runUntil([&] { library->poll(); }, [&] { return !library->loading(); });
    auto sound = library->find("SoundSelect");
    ASSERT_TRUE(sound);
    // With the samples gone, both the length and the start position have to work without them.
    EXPECT_TRUE(sound->data().samples.empty()) << "the device holds the only decoded copy";
    EXPECT_NEAR(sound->lengthMs(), 250, 5);
    // 250 ms started 100 ms in, twice: about 300 ms of sound.
    auto channel = sound->play(100, 2);
    int frames = 0;
    bool completed = false;
    double heard = 0;
    channel->complete.add([&] { completed = true; });
    double now = 0;
    // Each pass renders a frame and then polls, as a game frame would. Two plays of 150 ms need at
    // least 18 frames (300 ms) and may take up to 21 (350 ms); the limit of 60 ends the wait if
    // completion never comes.
    while (!completed && frames < 60) {
        auto lv = audiotest::levels(audiotest::render(*audio, 1000.0 / 60));
        // Keeps the loudest frame, so a quiet last frame does not matter.
        heard = std::max(heard, lv.left);
        now += 1.0 / 60;
        audio->poll(now);
        ++frames;
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(frames * 1000.0 / 60, 300.0);
    EXPECT_LE(frames * 1000.0 / 60, 300.0 + 3 * 1000.0 / 60);
    EXPECT_GT(heard, 0.05);
}

// The callback writes to a local variable by reference, so a call after the library is gone could
// hit a dead stack frame. Dropping the library must therefore end the load without delivering its
// result.
TEST_F(Library, LibraryDroppedDuringALoadNeverCallsBack) {
    bool called = false;
    library->loadBytes(audiotest::writePack(fixtureSounds()), [&](bool) { called = true; });
    library.reset();  // joins its worker
    EXPECT_FALSE(called);
}

}  // namespace
