// Particle configuration parsing, overrides, embedded textures and the emitter's simulation.
#include <gtest/gtest.h>

#include <limits>

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "gyrfal/ParticleEmitter.h"

// Declared by hand with C linkage so that zlib() below can call stb's compressor; the signature
// has to match the definition that gets linked in. The returned buffer belongs to the caller, and
// its length comes back through out_len.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

using namespace gyrfal;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angles here are in degrees, while ParticleConfig holds radians. The mixed spelling of the tags
// (LifeSpan and Lifespan, the capital F of FinishParticleSizeVariance) is part of the input under
// test. The override test starts from the same text and relies on green 0.5, y variance 7 and
// emitter type 1, so a changed value must be changed there too.
const char* kFullConfig = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="spark.png" data="AAAA"/>
  <sourcePosition x="160" y="240"/>
  <sourcePositionVariance x="15" y="7"/>
  <speed value="120"/>
  <speedVariance value="30"/>
  <particleLifeSpan value="0.75"/>
  <particleLifespanVariance value="0.25"/>
  <angle value="90"/>
  <angleVariance value="180"/>
  <gravity x="5" y="-100"/>
  <radialAcceleration value="-20"/>
  <tangentialAcceleration value="40"/>
  <radialAccelVariance value="2"/>
  <tangentialAccelVariance value="4"/>
  <startColor red="1" green="0.5" blue="0.25" alpha="0.9"/>
  <startColorVariance red="0.1" green="0.2" blue="0.3" alpha="0.05"/>
  <finishColor red="0" green="0.1" blue="0.2" alpha="0"/>
  <finishColorVariance red="0.01" green="0.02" blue="0.03" alpha="0.04"/>
  <maxParticles value="64"/>
  <startParticleSize value="32"/>
  <startParticleSizeVariance value="8"/>
  <finishParticleSize value="4"/>
  <FinishParticleSizeVariance value="2"/>
  <duration value="1.5"/>
  <emitterType value="1"/>
  <maxRadius value="100"/>
  <maxRadiusVariance value="10"/>
  <minRadius value="5"/>
  <minRadiusVariance value="1"/>
  <rotatePerSecond value="180"/>
  <rotatePerSecondVariance value="45"/>
  <rotationStart value="30"/>
  <rotationStartVariance value="10"/>
  <rotationEnd value="-30"/>
  <rotationEndVariance value="20"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

// Fields not set here keep their ParticleConfig defaults, the duration among them, so start()
// without a time runs on the default duration.
ParticleConfig burst(int count, float lifespan) {
    ParticleConfig c;
    c.maxParticles = count;
    c.lifespan = lifespan;
    c.speed = 50;
    c.speedVariance = 30;
    c.angleVariance = static_cast<float>(2 * kPi);
    return c;
}

// The engine sits behind a shared_ptr so that copies of the returned callable draw from one
// sequence instead of each restarting it. Values lie in [0, 1), and equal seeds give equal
// sequences.
ParticleEmitter::Random seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// Packs three bytes into 24 bits and writes them as four characters of six bits, padding a short
// last group with '='. For {1, 2} the packed value is 0x010200, the six-bit groups are 0, 16 and
// 8, and the result is "AQI=". Empty input gives an empty string.
std::string encode64(const std::vector<std::uint8_t>& b) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 3) {
        // Bytes past the end count as zero bits, so the last group is formed without reading
        // outside the vector.
        unsigned v = b[i] << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < b.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < b.size() ? abc[v & 63] : '=';
    }
    return out;
}

// Each channel of each pixel is 200, alpha included. A flat picture compresses well, so even the
// 4096 pixel wide one stays small.
std::vector<std::uint8_t> png(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 200);
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The lambda captures nothing because stb takes a plain function pointer; the output
            // vector travels through ctx instead. Appending keeps the result right even if the
            // data arrives in several pieces.
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// Takes its argument by value because the compressor wants a non-const pointer. The result is
// copied into a vector before the C buffer is released, so no caller has to free anything.
std::vector<std::uint8_t> zlib(std::vector<std::uint8_t> data) {
    int len = 0;
    unsigned char* z = stbi_zlib_compress(data.data(), static_cast<int>(data.size()), &len, 5);
    std::vector<std::uint8_t> out(z, z + len);
    std::free(z);
    return out;
}

// A gzip member around the raw deflate data of a zlib stream (the checksum is not looked at).
std::vector<std::uint8_t> gzip(std::vector<std::uint8_t> data) {
    auto z = zlib(std::move(data));
    // The flags byte, the second 8, announces a file name, so a decoder has to skip "p.png" and
    // its terminating zero before it reaches the deflate data. The bomb below has the plain
    // ten-byte header, so both header shapes get used.
    std::vector<std::uint8_t> out = {0x1F, 0x8B, 8, 8, 0, 0, 0, 0, 0, 3, 'p', '.', 'p', 'n', 'g', 0};
    // Drops the two header bytes and the four checksum bytes of the zlib stream, which leaves the
    // bare deflate data that a gzip member carries.
    out.insert(out.end(), z.begin() + 2, z.end() - 4);
    // The eight trailing bytes stand for the checksum and the unpacked length. Both are zero, so
    // the "gzip png" case passes as long as the decoder does not compare the length either.
    for (int i = 0; i < 8; ++i) out.push_back(0);
    return out;
}

// A tiny deflate stream (fixed codes: one zero, then back-references of 258) that inflates
// to `size` zero bytes: the shape of a decompression bomb.
std::vector<std::uint8_t> deflateBomb(std::size_t size) {
    std::vector<std::uint8_t> out;
    int bit = 0;
    // Appends n bits of v, filling each output byte from its lowest bit upwards. Deflate stores
    // Huffman codes with the highest bit first but header fields with the lowest first, hence the
    // flag. The first three calls emit 1, then 1 0, then 0 0 1 1 0 0 0 0, so the first byte
    // becomes 0x63 and three zero bits spill into the second.
    auto put = [&](unsigned v, int n, bool msbFirst) {
        for (int i = 0; i < n; ++i) {
            const unsigned b = msbFirst ? (v >> (n - 1 - i)) & 1 : (v >> i) & 1;
            if (bit == 0) out.push_back(0);
            out.back() |= static_cast<std::uint8_t>(b << bit);
            bit = (bit + 1) % 8;
        }
    };
    put(1, 1, false);   // last block
    put(1, 2, false);   // fixed codes
    put(0x30, 8, true);  // literal 0
    // Each turn costs 13 bits and yields 258 zero bytes. The output is the largest 1 + 258k that
    // fits in size: for 16 MiB + 4096 that is 65043 turns and 16781095 bytes, still above 16 MiB,
    // from roughly 106 KB of packed data.
    for (std::size_t n = 1; n + 258 <= size; n += 258) {
        put(0xC5, 8, true);  // length 258
        put(0, 5, true);     // distance 1
    }
    put(0, 7, true);  // end of block
    std::vector<std::uint8_t> gz = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    gz.insert(gz.end(), out.begin(), out.end());
    for (int i = 0; i < 8; ++i) gz.push_back(0);
    return gz;
}

}  // namespace

TEST(ParticleConfig, ReadsEveryFieldOfTheDesignerFormat) {
    std::string error;
    auto c = ParticleConfig::parse(kFullConfig, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->textureName, "spark.png");
    EXPECT_EQ(c->textureData, "AAAA");
    EXPECT_FLOAT_EQ(c->sourceX, 160);
    EXPECT_FLOAT_EQ(c->sourceY, 240);
    EXPECT_FLOAT_EQ(c->sourceVarianceX, 15);
    EXPECT_FLOAT_EQ(c->sourceVarianceY, 7);
    EXPECT_FLOAT_EQ(c->speed, 120);
    EXPECT_FLOAT_EQ(c->speedVariance, 30);
    EXPECT_FLOAT_EQ(c->lifespan, 0.75f);
    EXPECT_FLOAT_EQ(c->lifespanVariance, 0.25f);
    // The angles get a tolerance because they pass through a degree to radian conversion and are
    // stored as float, while the expected value is a double.
    EXPECT_NEAR(c->angle, kPi / 2, 1e-6);
    EXPECT_NEAR(c->angleVariance, kPi, 1e-6);
    EXPECT_FLOAT_EQ(c->gravityX, 5);
    EXPECT_FLOAT_EQ(c->gravityY, -100);
    EXPECT_FLOAT_EQ(c->radialAcceleration, -20);
    EXPECT_FLOAT_EQ(c->tangentialAcceleration, 40);
    EXPECT_FLOAT_EQ(c->radialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(c->tangentialAccelerationVariance, 4);
    EXPECT_FLOAT_EQ(c->startColor.r, 1);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c->startColor.b, 0.25f);
    EXPECT_FLOAT_EQ(c->startColor.a, 0.9f);
    EXPECT_FLOAT_EQ(c->startColorVariance.b, 0.3f);
    EXPECT_FLOAT_EQ(c->endColor.g, 0.1f);
    EXPECT_FLOAT_EQ(c->endColor.a, 0);
    EXPECT_FLOAT_EQ(c->endColorVariance.a, 0.04f);
    EXPECT_EQ(c->maxParticles, 64);
    EXPECT_FLOAT_EQ(c->startSize, 32);
    EXPECT_FLOAT_EQ(c->startSizeVariance, 8);
    EXPECT_FLOAT_EQ(c->endSize, 4);
    // Filled from the tag with the capital F; the override test reaches the same field through a
    // lower-case f, so both spellings must map to it.
    EXPECT_FLOAT_EQ(c->endSizeVariance, 2);
    EXPECT_FLOAT_EQ(c->duration, 1.5f);
    EXPECT_EQ(c->emitterType, ParticleConfig::EmitterType::Radial);
    EXPECT_FLOAT_EQ(c->maxRadius, 100);
    EXPECT_FLOAT_EQ(c->maxRadiusVariance, 10);
    EXPECT_FLOAT_EQ(c->minRadius, 5);
    EXPECT_FLOAT_EQ(c->minRadiusVariance, 1);
    EXPECT_NEAR(c->rotatePerSecond, kPi, 1e-6);
    EXPECT_NEAR(c->rotatePerSecondVariance, kPi / 4, 1e-6);
    EXPECT_NEAR(c->rotationStart, kPi / 6, 1e-6);
    EXPECT_NEAR(c->rotationEnd, -kPi / 6, 1e-6);
    EXPECT_NEAR(c->rotationEndVariance, kPi / 9, 1e-6);
    EXPECT_EQ(c->blendSource, 770);
    EXPECT_EQ(c->blendDestination, 1);
    // The blend mode is derived from the two factors just checked: the pair 770 and 1 gives Add,
    // and a configuration without them gives Normal in the next test.
    EXPECT_EQ(c->blendMode(), BlendMode::Add);
}

TEST(ParticleConfig, RejectsBrokenFilesAndKeepsDefaultsForBadValues) {
    std::string error;
    // The text stops inside an attribute, so there is no usable tree: parse must return nothing
    // and leave a message in error.
    EXPECT_FALSE(ParticleConfig::parse("<particleEmitterConfig><speed value=", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParticleConfig::parse("", error));
    std::vector<std::string> warnings;
    // A bad value costs just that one field, not the whole file. 'fast' and 'nan' leave the
    // defaults 0 and 1, and a gravity without y still sets x. The root element is called p here,
    // so its name must not matter.
    auto c = ParticleConfig::parse(
        "<p><speed value='fast'/><maxParticles value='1e12'/><particleLifeSpan value='nan'/>"
        "<gravity x='3'/><unknownThing value='1'/></p>",
        error, &warnings);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->speed, 0);
    EXPECT_EQ(c->maxParticles, 10000);  // clamped, not a gigantic allocation
    EXPECT_EQ(c->lifespan, 1);
    EXPECT_EQ(c->gravityX, 3);
    EXPECT_EQ(c->gravityY, 0);
    // Four entries are odd here (two unreadable values, one excessive count, one unknown element)
    // but two warnings are expected, so a change in what gets reported shows up at this line.
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(c->blendMode(), BlendMode::Normal);
}

TEST(ParticleConfig, NumbersBeyondTheFieldsRangeAreCutToIt) {
    std::string error;
    // Converting a double that is out of range to float or int is undefined in C++, so the limit
    // has to be applied before the cast. 1e39 lies just above the float maximum of about 3.4e38,
    // and the angle is still far out of range after its conversion to radians.
    auto c = ParticleConfig::parse(
        "<p><speed value='1e300'/><angle value='-1e308'/><startColor red='1e39'/>"
        "<blendFuncSource value='7e16'/><blendFuncDestination value='-1e20'/></p>",
        error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->speed, std::numeric_limits<float>::max());
    EXPECT_EQ(c->angle, std::numeric_limits<float>::lowest());
    EXPECT_EQ(c->startColor.r, std::numeric_limits<float>::max());
    EXPECT_EQ(c->blendSource, std::numeric_limits<int>::max());
    EXPECT_EQ(c->blendDestination, std::numeric_limits<int>::min());
    // A finite number that is too large is accepted and cut, so the call returns true; the
    // override test shows that NaN is refused instead.
    EXPECT_TRUE(c->setByElement("rotatePerSecond", 1e307));
    EXPECT_EQ(c->rotatePerSecond, std::numeric_limits<float>::max());
}

TEST(ParticleConfig, OverridesSetTheFirstAttributeOfTheNamedElement) {
    std::string error;
    auto c = ParticleConfig::parse(kFullConfig, error);
    ASSERT_TRUE(c);
    // The read function turns whichever field a case is about into a float, so one loop can
    // compare counts, angles, colours and the emitter type. The emitter type becomes 1 when it
    // equals Gravity.
    struct Case {
        const char* element;
        double value;
        std::function<float(const ParticleConfig&)> read;
        float want;
    };
    // Some elements appear twice: one case checks that the first attribute changed, the other that
    // its neighbour kept the value from the file. Overrides use the units of the file, so 180 for
    // the angle must arrive as pi.
    const Case cases[] = {
        {"maxParticles", 3, [](const ParticleConfig& k) { return static_cast<float>(k.maxParticles); }, 3},
        {"angle", 180, [](const ParticleConfig& k) { return k.angle; }, static_cast<float>(kPi)},
        {"startColor", 0.2, [](const ParticleConfig& k) { return k.startColor.r; }, 0.2f},
        {"startColor", 0.2, [](const ParticleConfig& k) { return k.startColor.g; }, 0.5f},  // untouched
        {"sourcePositionVariance", 80, [](const ParticleConfig& k) { return k.sourceVarianceX; }, 80},
        {"sourcePositionVariance", 80, [](const ParticleConfig& k) { return k.sourceVarianceY; }, 7},
        {"particleLifeSpan", 0.3, [](const ParticleConfig& k) { return k.lifespan; }, 0.3f},
        {"finishParticleSizeVariance", 9, [](const ParticleConfig& k) { return k.endSizeVariance; }, 9},
        {"emitterType", 0, [](const ParticleConfig& k) { return k.emitterType == ParticleConfig::EmitterType::Gravity ? 1.0f : 0.0f; }, 1},
    };
    for (const auto& k : cases) {
        // Each case works on a fresh copy, so one override cannot hide or cause the result of
        // another.
        ParticleConfig copy = *c;
        EXPECT_TRUE(copy.setByElement(k.element, k.value)) << k.element;
        EXPECT_NEAR(k.read(copy), k.want, 1e-5) << k.element;
    }
    ParticleConfig copy = *c;
    EXPECT_FALSE(copy.setByElement("noSuchElement", 1));
    EXPECT_FALSE(copy.setByElement("speed", std::nan("")));
}

TEST(ParticleConfig, DecodesEmbeddedTexturesAndRefusesTraps) {
    const auto picture = png(8, 4);
    struct Case {
        const char* name;
        std::string data;
        bool ok;
    };
    // Each refused case fails at a different point. The 4096 by 1 picture needs just 16384 bytes
    // as RGBA, so its width is what must stop it. The bomb is about 141 KB of base64, so the
    // trouble shows while inflating. The cut PNG keeps 40 bytes: the signature and header chunk
    // take 33, so the size is readable but the pixels are missing.
    const std::vector<Case> cases = {
        {"plain png", encode64(picture), true},
        {"zlib png", encode64(zlib(picture)), true},
        {"gzip png", encode64(gzip(picture)), true},
        {"not base64", "@@@not base64@@@", false},
        {"empty", "", false},
        {"not a picture", encode64({1, 2, 3, 4, 5, 6, 7, 8}), false},
        {"broken gzip", encode64({0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9}), false},
        {"picture over the side limit", encode64(gzip(png(4096, 1))), false},
        {"inflates past the cap", encode64(deflateBomb((16u << 20) + 4096)), false},
        {"cut png", encode64(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 40)), false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        const bool ok = ParticleConfig::decodeTexture(c.data, rgba, w, h, error);
        EXPECT_EQ(ok, c.ok) << c.name << ": " << error;
        if (ok) {
            EXPECT_EQ(w, 8);
            EXPECT_EQ(h, 4);
            // The output is RGBA at four bytes per pixel, 128 bytes for 8 by 4.
            EXPECT_EQ(rgba.size(), 8u * 4 * 4);
        } else {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
    std::string error;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // The length is a multiple of four and 'A' is a valid base64 character, so the text is well
    // formed and would decode to about 6 MB of zero bytes. The test asks for a refusal, not for a
    // particular reason.
    EXPECT_FALSE(ParticleConfig::decodeTexture(std::string((8u << 20) + 4, 'A'), rgba, w, h, error));
}

TEST(ParticleEmitter, BurstEmitsWithinCapacityAndCompletesOnceAfterTheLastParticleDies) {
    ParticleEmitter e(burst(25, 0.5f), seeded(1));
    int completes = 0;
    e.setOnComplete([&] { ++completes; });
    e.start(0.15);
    int most = 0;
    int frames = 0;
    // The bound of 200 frames ends the loop even if the completion callback does not fire; the
    // checks below then report it.
    for (; frames < 200 && completes == 0; ++frames) {
        e.advance(1.0 / 60);
        most = std::max(most, e.numParticles());
        EXPECT_LE(e.numParticles(), 25);
    }
    // Without a minimum, an emitter that produced nothing could satisfy the capacity check in the
    // loop.
    EXPECT_GT(most, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(e.numParticles(), 0);
    EXPECT_FALSE(e.emitting());
    // Emission 0.15 s plus a life of 0.5 s: about 39 frames, never before the last death.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 42);
    // One more second of frames after the end must not fire the callback again.
    for (int i = 0; i < 60; ++i) e.advance(1.0 / 60);
    EXPECT_EQ(completes, 1);
    // A new start makes a new run with its own completion.
    e.start(0.05);
    for (int i = 0; i < 120; ++i) e.advance(1.0 / 60);
    EXPECT_EQ(completes, 2);
}

TEST(ParticleEmitter, EdgeCasesOfStartingAndStopping) {
    {
        ParticleEmitter never(burst(10, 0.2f), seeded(2));
        int completes = 0;
        never.setOnComplete([&] { ++completes; });
        for (int i = 0; i < 100; ++i) never.advance(1.0 / 60);
        EXPECT_EQ(completes, 0);  // never started, never completes
        EXPECT_EQ(never.numParticles(), 0);
    }
    {
        // Lifespan 0 would mean an endless stream of particles born dead: no hang, no particles.
        ParticleEmitter zero(burst(50, 0), seeded(3));
        int completes = 0;
        zero.setOnComplete([&] { ++completes; });
        zero.start(0.1);
        for (int i = 0; i < 20; ++i) zero.advance(1.0 / 60);
        EXPECT_EQ(zero.numParticles(), 0);
        // Completion is still due once the emission time has passed, even though no particle ever
        // lived.
        EXPECT_EQ(completes, 1);
    }
    {
        ParticleEmitter e(burst(30, 2), seeded(4));
        int completes = 0;
        e.setOnComplete([&] { ++completes; });
        e.start();  // for ever (the configuration's duration is negative)
        // Three seconds against a lifespan of two, so the first particles have died and their
        // places have been refilled by the time the count is checked.
        for (int i = 0; i < 180; ++i) e.advance(1.0 / 60);
        EXPECT_TRUE(e.emitting());
        EXPECT_GE(e.numParticles(), 28);  // the steady state of a full system
        EXPECT_LE(e.numParticles(), 30);
        // setCapacity drops surplus particles at once, so the count is checked without another
        // frame. A direct write to maxParticles, as below, is checked after the next advance.
        e.setCapacity(5);
        EXPECT_EQ(e.numParticles(), 5);
        e.config().maxParticles = 3;  // written straight into the settings
        e.advance(1.0 / 60);
        EXPECT_LE(e.numParticles(), 3);
        // About a thousand million; advance has to hold the count to the same 10000 that the
        // parser clamps to, since this write bypasses the parser.
        e.config().maxParticles = 1 << 30;
        e.advance(1.0 / 60);
        EXPECT_LE(e.numParticles(), 10000);
        e.stop(true);
        EXPECT_EQ(e.numParticles(), 0);
        e.advance(1.0 / 60);
        // The endless run must not have completed earlier, and stopping it counts as one
        // completion. The check comes after a further advance, so it does not settle which of the
        // two calls fires the callback.
        EXPECT_EQ(completes, 1);
    }
    {
        // A single-particle puff with a tiny emission time still shows its particle.
        ParticleConfig c = burst(1, 0.25f);
        ParticleEmitter puff(c, seeded(5));
        // 0.01 s is shorter than a frame of about 0.0167 s, so the whole emission falls inside the
        // first advance. The motion and colour tests below depend on this to get their single
        // particle.
        puff.start(0.01);
        puff.advance(1.0 / 60);
        EXPECT_EQ(puff.numParticles(), 1);
    }
}

TEST(ParticleEmitter, SameRandomSourceGivesTheSameRun) {
    // Each call builds a new emitter and a new engine, so two calls with seed 7 share no state and
    // can match just by being deterministic.
    auto run = [](unsigned seed) {
        ParticleEmitter e(burst(20, 1), seeded(seed));
        e.emitterX = 100;
        e.emitterY = 100;
        e.start(0.2);
        for (int i = 0; i < 20; ++i) e.advance(1.0 / 60);
        std::vector<Vertex> v;
        e.appendQuads(v, Matrix{}, 1, 16, 16);
        return v;
    };
    auto a = run(7), b = run(7), c = run(8);
    // The size check must be fatal, because the loop below indexes b with the length of a.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance: the same draws and the same arithmetic must give
        // the same bits.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    // If the sizes differ the answer is already known and the loop does not run, which also keeps
    // it from reading past the end of c.
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].x != c[i].x;
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, MotionFollowsAnglesGravityAndRadialSettings) {
    // One particle makes the quad unambiguous, and ten seconds of life outlast the 60 simulated
    // frames. The radial block sets its own lifespan after calling this.
    auto one = [](ParticleConfig c) {
        c.maxParticles = 1;
        c.lifespan = 10;
        return c;
    };
    // The mean of the four corners is the particle's position whatever its size or rotation. It
    // holds for a single quad, hence the check for four vertices; that check is an EXPECT because
    // ASSERT cannot be used in a lambda that returns a value.
    auto centre = [](const ParticleEmitter& e) {
        std::vector<Vertex> v;
        e.appendQuads(v, Matrix{}, 1, 10, 10);
        EXPECT_EQ(v.size(), 4u);
        float x = 0, y = 0;
        for (auto& k : v) {
            x += k.x / 4;
            y += k.y / 4;
        }
        return std::pair<float, float>(x, y);
    };
    {
        ParticleConfig c = one({});
        c.angle = static_cast<float>(kPi / 2);
        c.speed = 60;
        ParticleEmitter up(c, seeded(1));
        up.start(0.01);
        for (int i = 0; i < 60; ++i) up.advance(1.0 / 60);
        auto [x, y] = centre(up);
        EXPECT_NEAR(x, 0, 0.01);
        // 60 units per second for one second would be 60, but the particle is born during the
        // first frame and so has moved for slightly less. The tolerance accepts 57.5 to 60.5.
        EXPECT_NEAR(y, -59, 1.5);  // pi/2 goes up the screen
    }
    {
        ParticleConfig c = one({});
        c.gravityY = -100;  // y up: pulls down the screen
        ParticleEmitter fall(c, seeded(1));
        fall.start(0.01);
        for (int i = 0; i < 60; ++i) fall.advance(1.0 / 60);
        // Falling from rest for one second under 100 gives about 50; the bound of 40 leaves room
        // for the late birth and the stepwise integration.
        EXPECT_GT(centre(fall).second, 40);
    }
    {
        ParticleConfig c = one({});
        c.emitterType = ParticleConfig::EmitterType::Radial;
        c.maxRadius = 100;
        c.minRadius = 0;
        c.lifespan = 1;
        ParticleEmitter ring(c, seeded(1));
        ring.emitterX = 500;
        ring.emitterY = 300;
        ring.start(0.01);
        ring.advance(1.0 / 60);
        auto [x0, y0] = centre(ring);
        // A full frame would shrink the radius by 100 / 60, about 1.7, so the tolerance of 0.5
        // also demands that a newborn particle is not aged by the whole frame.
        EXPECT_NEAR(std::hypot(x0 - 500, y0 - 300), 100, 0.5);
        for (int i = 0; i < 30; ++i) ring.advance(1.0 / 60);
        auto [x1, y1] = centre(ring);
        // The radius runs from 100 to 0 over one second, so 30 more frames bring it to about 50.
        // Measuring from (500, 300) also checks that the emitter position is applied.
        EXPECT_NEAR(std::hypot(x1 - 500, y1 - 300), 50, 3);
    }
}

TEST(ParticleEmitter, ColourSizeAndTransformReachTheQuads) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.lifespan = 1;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0.5f};
    c.startSize = 20;
    c.endSize = 10;
    ParticleEmitter e(c, seeded(1));
    e.start(0.01);
    e.advance(1.0 / 60);
    for (int i = 0; i < 29; ++i) e.advance(1.0 / 60);  // half a life
    std::vector<Vertex> v;
    Matrix m;
    m.a = m.d = 2;
    m.tx = 100;
    m.ty = 50;
    e.appendQuads(v, m, 0.5f, 32, 32);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].r, 0.5, 0.03);
    EXPECT_NEAR(v[0].b, 0.5, 0.03);
    // The colour is halfway from 1 to 0.5, then multiplied by the alpha of 0.5 given to
    // appendQuads, which makes 0.375. Red and blue are expected at 0.5, so they must not be
    // multiplied by alpha.
    EXPECT_NEAR(v[0].a, 0.75 * 0.5, 0.02);
    EXPECT_NEAR(v[1].x - v[0].x, 2 * 15, 0.6);  // size 15 at half life, scaled by 2
    // Vertices 0 and 3 are opposite corners, so their midpoint is the quad's centre. The particle
    // has stayed at the origin, and the scale of 2 leaves that point alone, so just the
    // translation remains.
    EXPECT_NEAR((v[0].x + v[3].x) / 2, 100, 0.01);
    EXPECT_NEAR((v[0].y + v[3].y) / 2, 50, 0.01);
    EXPECT_EQ(v[0].u, 0);
    EXPECT_EQ(v[3].v, 1);
}
