// Atlas XML reading, exact and prefix lookups, trim frames and scaled atlases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gyrfal/Image.h"
#include "gyrfal/TextureAtlas.h"
#include "platform/Harness.h"
#include "runtime/DebugLog.h"

namespace {

using namespace gyrfal;

// Builds atlas descriptions as text, creates atlases from them over plain textures and checks
// names, sizes and texture coordinates. The helpers stack up: sub writes one region, atlasOf lays
// regions side by side, and namesOf turns found textures back into names so that both kinds of
// lookup can be compared with one list. Trimmed regions are also drawn through the harness, since
// their offset shows only in the quad's corners. Rejected input is checked by the result together
// with the captured log.
std::string sub(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10) {
    return "<SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
}

// Regions are 10 by 10 at x 0, 10, 20 and so on. The 1024 by 16 texture has room for 102 of them;
// a region beyond its edge would be dropped from the atlas.
std::shared_ptr<TextureAtlas> atlasOf(const std::vector<std::string>& names) {
    std::string xml = "<TextureAtlas imagePath=\"a.png\">";
    int x = 0;
    for (auto& n : names) {
        xml += sub(n, x, 0);
        x += 10;
    }
    xml += "</TextureAtlas>";
    return TextureAtlas::create(testing_support::solidTexture(1024, 16), xml);
}

// Matches by pointer, so it relies on getTexture and getTextures answering the same object for a
// name. The outer loop runs over the textures, which keeps their order in the result.
std::vector<std::string> namesOf(const TextureAtlas& a, const std::vector<std::shared_ptr<Texture>>& textures) {
    std::vector<std::string> out;
    for (auto& t : textures)
        for (auto& n : a.getNames())
            if (a.getTexture(n) == t) out.push_back(n);
    return out;
}

TEST(TextureAtlas, PrefixLookupWithOverlappingNames) {
    // The names are deliberately out of order, so the sorted answers below cannot come from the
    // order in the XML.
    auto a = atlasOf({"AssetPuzzleBoxBlueDead0002", "AssetPuzzleBoxBlue", "AssetPuzzleBoxBlueDead0001", "AssetPuzzleBoxBlu",
                      "AssetPuzzleBoxYellow"});
    struct Case {
        std::string prefix;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"AssetPuzzleBoxBlue", {"AssetPuzzleBoxBlue", "AssetPuzzleBoxBlueDead0001", "AssetPuzzleBoxBlueDead0002"}},
        {"AssetPuzzleBoxBlueDead", {"AssetPuzzleBoxBlueDead0001", "AssetPuzzleBoxBlueDead0002"}},
        {"AssetPuzzleBoxBlueDead0000", {}},
        {"AssetPuzzleBoxBlu",
         {"AssetPuzzleBoxBlu", "AssetPuzzleBoxBlue", "AssetPuzzleBoxBlueDead0001", "AssetPuzzleBoxBlueDead0002"}},
        {"assetpuzzle", {}},  // the prefix is case-sensitive
        {"AssetPuzzleBoxYellow", {"AssetPuzzleBoxYellow"}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(a->getNames(c.prefix), c.expected) << c.prefix;
        // Both lookups must agree in content and in order, as animations take their frames from
        // getTextures.
        EXPECT_EQ(namesOf(*a, a->getTextures(c.prefix)), c.expected) << c.prefix;
    }
    EXPECT_EQ(a->getTextures("").size(), 5u);  // the empty prefix answers every region
    EXPECT_NE(a->getTexture("AssetPuzzleBoxBlue"), nullptr);
    EXPECT_EQ(a->getTexture("AssetPuzzleBoxBl"), nullptr);  // exact lookup is exact
}

TEST(TextureAtlas, MatchesAreSortedByLowerCasedNameAsText) {
    // As text, "1" comes before "10" and "10" before "2", and digits before letters. Lower-casing
    // puts a before B, which plain ASCII order would not. walk05 is missing because the prefix
    // match keeps case.
    auto a = atlasOf({"Walk2", "Walk10", "Walk1", "walk05", "WalkB", "Walka"});
    EXPECT_EQ(a->getNames("Walk"), (std::vector<std::string>{"Walk1", "Walk10", "Walk2", "Walka", "WalkB"}));
    // Padding with zeros makes text order the same as number order: 0003 comes before 0012.
    auto frames = atlasOf({"Run0003", "Run0001", "Run0012", "Run0002"});
    EXPECT_EQ(frames->getNames("Run"), (std::vector<std::string>{"Run0001", "Run0002", "Run0003", "Run0012"}));
}

TEST(TextureAtlas, TrimFramesKeepTheUntrimmedSize) {
    testing_support::Harness h;
    // Negative frame offsets move the region inward: 20 by 10 pixels sit 3 right and 2 down in a
    // 30 by 16 frame.
    const std::string xml =
        "<TextureAtlas><SubTexture name=\"trim\" x=\"8\" y=\"4\" width=\"20\" height=\"10\" frameX=\"-3\" "
        "frameY=\"-2\" frameWidth=\"30\" frameHeight=\"16\"/>"
        "<SubTexture name=\"flat\" x=\"0\" y=\"0\" width=\"6\" height=\"6\" frameX=\"0\" frameY=\"0\" "
        "frameWidth=\"0\" frameHeight=\"0\"/></TextureAtlas>";
    auto a = TextureAtlas::create(testing_support::solidTexture(64, 32), xml);
    ASSERT_TRUE(a);
    auto trim = a->getTexture("trim");
    EXPECT_FLOAT_EQ(trim->width(), 30);
    EXPECT_FLOAT_EQ(trim->height(), 16);
    EXPECT_FALSE(a->getTexture("flat")->frame().has_value());  // a zero frame is no frame
    auto img = Image::create(trim);
    h.stage()->addChild(img);
    EXPECT_FLOAT_EQ(img->width(), 30);
    // Quads are recorded when a frame is drawn, so one has to run first.
    h.frames(1);
    ASSERT_EQ(h.renderer->quads().size(), 1u);
    const auto& q = h.renderer->quads()[0];
    EXPECT_FLOAT_EQ(q.corners[0].x, 3);  // the region sits inside its frame
    EXPECT_FLOAT_EQ(q.corners[0].y, 2);
    // 3 of offset plus the region's own width of 20, not the frame's 30.
    EXPECT_FLOAT_EQ(q.corners[3].x, 23);
    EXPECT_FLOAT_EQ(q.corners[0].u, 8.0f / 64);
    // The region's bottom edge is y 4 + height 10 = 14.
    EXPECT_FLOAT_EQ(q.corners[3].v, 14.0f / 32);
}

TEST(TextureAtlas, AHalfSizeAtlasMeasuresTheSameInPoints) {
    const std::string full = "<TextureAtlas>" + sub("box", 100, 50, 80, 40) + "</TextureAtlas>";
    const std::string half = "<TextureAtlas>" + sub("box", 50, 25, 40, 20) + "</TextureAtlas>";
    auto big = TextureAtlas::create(testing_support::solidTexture(256, 128, 1), full);
    // The last argument is the texture's scale: 40 pixels at 0.5 measure 80 points, the same as 80
    // pixels at 1.
    auto small = TextureAtlas::create(testing_support::solidTexture(128, 64, 0.5f), half);
    auto a = big->getTexture("box"), b = small->getTexture("box");
    EXPECT_FLOAT_EQ(a->width(), b->width());
    EXPECT_FLOAT_EQ(a->height(), b->height());
    // 100 / 256 and 50 / 128 are both 0.390625, so the two atlases show the same part of the
    // picture.
    EXPECT_FLOAT_EQ(a->u0(), b->u0());
    EXPECT_FLOAT_EQ(b->nativeWidth(), 40);
}

TEST(TextureAtlas, BadInputIsLoggedNotTrusted) {
    // The capture has to exist before the calls whose messages it is asked for.
    runtime::DebugLog::Capture log;
    EXPECT_EQ(TextureAtlas::create(testing_support::solidTexture(8, 8), "<TextureAtlas><SubTex"), nullptr);
    EXPECT_TRUE(log.contains("does not parse"));
    // A bad region costs just itself: 4000 is wider than the 32 pixel texture, -5 starts before
    // it, and the last has no name, yet "ok" remains usable.
    auto a = TextureAtlas::create(testing_support::solidTexture(32, 32),
                                  "<TextureAtlas>" + sub("ok", 0, 0, 8, 8) + sub("huge", 0, 0, 4000, 8) +
                                      sub("negative", -5, 0, 8, 8) + "<SubTexture x=\"1\"/></TextureAtlas>");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getNames(), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(log.contains("'huge' lies outside"));
    EXPECT_TRUE(log.contains("without a name"));
    EXPECT_EQ(TextureAtlas::create(nullptr, "<TextureAtlas/>"), nullptr);
}

TEST(TextureAtlas, ADescriptionWithNoUsableRegionIsNoAtlas) {
    // Numbers no float holds are read as the largest one, so the region lies outside.
    const std::string unusable[] = {
        "<TextureAtlas/>",
        "<Atlas><Region name='a' x='0' y='0' width='8' height='8'/></Atlas>",
        "<TextureAtlas><SubTexture name='far' x='1e300' y='0' width='8' height='8'/></TextureAtlas>",
    };
    for (const auto& xml : unusable) {
        // A fresh capture for each text, so a message from an earlier round cannot satisfy this
        // one.
        runtime::DebugLog::Capture log;
        // These texts are well-formed XML, unlike the cut-off one in the test before; they fail
        // because no region is left.
        EXPECT_EQ(TextureAtlas::create(testing_support::solidTexture(32, 32), xml), nullptr) << xml;
        EXPECT_TRUE(log.contains("gives no usable region")) << xml;
    }
}

}  // namespace
