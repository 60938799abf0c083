// Text layout and case mapping over a real TrueType font from the machine.
#include "platform/render/TestFont.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "graphics/TextCase.h"
#include "graphics/TextLayout.h"

using namespace graphics;

namespace {

// Lays out short texts with a TrueType font found on the machine and checks glyph boxes, line
// counts and the chosen size; upper-casing of UTF-8 text is checked beside it. The font path is
// looked up once, and the fixture registers that file as "Sans" in a fresh registry for each test,
// or skips the test when the path is empty. Metrics differ from font to font, so positions are
// mostly checked with a tolerance or by comparing two layouts.
const std::string kFont = testfont::path();

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kFont.empty()) GTEST_SKIP() << "no font on this machine";
        // Set before the font is registered, so a message from the registration would land in logs
        // as well. The missing-family test counts on a successful registration logging nothing.
        fonts.setLog([this](const std::string& l) { logs.push_back(l); });
        ASSERT_TRUE(fonts.registerFontFile("Sans", kFont));
    }
    TextFormat format(HAlign h = HAlign::Left, float size = 20) {
        TextFormat f;
        f.family = "Sans";
        f.size = size;
        f.hAlign = h;
        return f;
    }
    static float minX(const TextLayoutResult& r) {
        // With no glyphs the start value comes back, 1e9 here and -1e9 in maxX, so a caller that
        // needs real edges has to know that something was laid out.
        float m = 1e9f;
        for (auto& g : r.glyphs) m = std::min(m, g.x0);
        return m;
    }
    static float maxX(const TextLayoutResult& r) {
        float m = -1e9f;
        for (auto& g : r.glyphs) m = std::max(m, g.x1);
        return m;
    }
    FontRegistry fonts;
    std::vector<std::string> logs;
};

}  // namespace

TEST(TextCase, UpperCasesLatinAndCyrillic) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Letters whose capital lies in another Unicode block are covered too: ÿ becomes Ÿ and dotless
    // ı becomes a plain I. ß, digits and signs pass through unchanged.
    const Case cases[] = {
        {"victory", "VICTORY"},
        {"Level 12", "LEVEL 12"},
        {"привет, мир", "ПРИВЕТ, МИР"},
        {"ёжик ђ", "ЁЖИК Ђ"},
        {"àéîõü ÿ", "ÀÉÎÕÜ Ÿ"},
        {"łódź ı", "ŁÓDŹ I"},
        {"ß 1+2 €", "ß 1+2 €"},
        {"ALREADY", "ALREADY"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(toUpperText(c.in), c.out) << c.in;
    // Broken bytes do not stop the rest of the text.
    EXPECT_EQ(toUpperText("a\xff" "b"), "A\xEF\xBF\xBD" "B");
}

TEST_F(TextLayoutTest, AlignsLinesLeftCentreAndRightInTheBox) {
    auto left = TextLayout::layout(fonts, "Hello", 300, 40, format(HAlign::Left));
    auto centre = TextLayout::layout(fonts, "Hello", 300, 40, format(HAlign::Center));
    auto right = TextLayout::layout(fonts, "Hello", 300, 40, format(HAlign::Right));
    ASSERT_EQ(left.glyphs.size(), 5u);
    ASSERT_EQ(centre.glyphs.size(), 5u);
    ASSERT_EQ(right.glyphs.size(), 5u);
    // The ink starts at the gutter rather than at 0, and the 3 units of slack take up the blank
    // margin a font leaves beside a letter.
    EXPECT_NEAR(minX(left), TextLayout::kGutter, 3);
    EXPECT_NEAR(maxX(right), 300 - TextLayout::kGutter, 3);
    EXPECT_NEAR((minX(centre) + maxX(centre)) / 2, 150, 3);
    // Alignment may only shift the line, so its ink width has to stay the same.
    EXPECT_NEAR(maxX(left) - minX(left), maxX(right) - minX(right), 1);
}

TEST_F(TextLayoutTest, CentresVerticallyByDefault) {
    // A tall capital and a descender make the ink reach both above and below the baseline, which
    // puts its middle close to that of the line: 50 in a box 100 high.
    auto r = TextLayout::layout(fonts, "Ag", 200, 100, format());
    ASSERT_FALSE(r.glyphs.empty());
    float top = 1e9f, bottom = -1e9f;
    for (auto& g : r.glyphs) {
        top = std::min(top, g.y0);
        bottom = std::max(bottom, g.y1);
    }
    EXPECT_NEAR((top + bottom) / 2, 50, 4);
    TextFormat f = format();
    f.vAlign = VAlign::Top;
    auto t = TextLayout::layout(fonts, "Ag", 200, 100, f);
    float topT = 1e9f;
    for (auto& g : t.glyphs) topT = std::min(topT, g.y0);
    // With top alignment the ink has to start well above where the centred text of size 20 would,
    // near 40.
    EXPECT_LT(topT, 12);
}

TEST_F(TextLayoutTest, WrapsWordsAndBreaksWordsLongerThanTheLine) {
    auto r = TextLayout::layout(fonts, "one two three four five six", 120, 400, format());
    EXPECT_GT(r.lines, 1);
    EXPECT_LE(maxX(r), 120);
    // Three newlines give four lines; the empty one between b and c counts.
    auto hard = TextLayout::layout(fonts, "a\nb\n\nc", 400, 400, format());
    EXPECT_EQ(hard.lines, 4);
    // The single space allows two lines at most, so a third can come only from splitting the long
    // word itself.
    auto longWord = TextLayout::layout(fonts, "x Incomprehensibilities", 80, 400, format());
    EXPECT_GE(longWord.lines, 3);
    EXPECT_LE(maxX(longWord), 80);
    TextFormat noWrap = format();
    noWrap.wordWrap = false;
    EXPECT_EQ(TextLayout::layout(fonts, "one two three four five six", 120, 400, noWrap).lines, 1);
}

TEST_F(TextLayoutTest, ShrinksToFitOnlyWhenAsked) {
    const std::string text = "A rather long label for a small button";
    TextFormat f = format(HAlign::Center, 30);
    auto plain = TextLayout::layout(fonts, text, 150, 40, f);
    EXPECT_EQ(plain.size, 30);
    EXPECT_EQ(plain.lines, 1);  // lines below the box are dropped, the first stays
    f.autoScale = true;
    // Width and height have to hold together after shrinking. The lower limit of 1 shows that a
    // size was found before the text shrank to nothing.
    auto fitted = TextLayout::layout(fonts, text, 150, 40, f);
    EXPECT_LT(fitted.size, 30);
    EXPECT_GT(fitted.size, 1);
    EXPECT_LE(maxX(fitted), 150);
    EXPECT_LE(fitted.height, 40);
    // Text that already fits keeps its size.
    EXPECT_EQ(TextLayout::layout(fonts, "OK", 150, 40, f).size, 30);
}

TEST_F(TextLayoutTest, BoldIsWiderAndUpperCaseModeChangesTheGlyphs) {
    auto regular = TextLayout::layout(fonts, "Battle", 400, 60, format());
    TextFormat b = format();
    b.bold = true;
    auto bold = TextLayout::layout(fonts, "Battle", 400, 60, b);
    // No bold face is registered here, so the extra width has to come from the regular glyphs
    // being widened.
    EXPECT_GT(maxX(bold) - minX(bold), maxX(regular) - minX(regular));
    TextFormat u = format();
    u.upperCase = true;
    auto upper = TextLayout::layout(fonts, "battle", 400, 60, u);
    auto written = TextLayout::layout(fonts, "BATTLE", 400, 60, format());
    ASSERT_EQ(upper.glyphs.size(), written.glyphs.size());
    // Equal u0 values mean that both texts take their letters from the same place in the glyph
    // texture, so "battle" really is drawn with the capitals.
    for (std::size_t i = 0; i < upper.glyphs.size(); ++i) EXPECT_EQ(upper.glyphs[i].u0, written.glyphs[i].u0);
}

TEST_F(TextLayoutTest, AFamilysBoldFaceDrawsItsBoldTextsUnwidened) {
    // The regular file as the bold face: bold text then measures as the regular text does.
    ASSERT_TRUE(fonts.registerFontFile("Sans", kFont, true));
    TextFormat b = format();
    b.bold = true;
    auto bold = TextLayout::layout(fonts, "Battle", 400, 60, b);
    auto regular = TextLayout::layout(fonts, "Battle", 400, 60, format());
    // The equality is exact to float precision: widening a real bold face as well would make this
    // text broader, as in the test before.
    EXPECT_FLOAT_EQ(maxX(bold) - minX(bold), maxX(regular) - minX(regular));
    EXPECT_EQ(fonts.defaultFamily(), "Sans");
}

TEST_F(TextLayoutTest, ContentScaleKeepsDesignSizesAndSharpensGlyphs) {
    auto one = TextLayout::layout(fonts, "Scale", 300, 60, format());
    // The registry is the same one that has just served scale 1, so glyphs made for the old scale
    // must not be handed out again.
    fonts.setContentScale(2);
    auto two = TextLayout::layout(fonts, "Scale", 300, 60, format());
    ASSERT_EQ(one.glyphs.size(), two.glyphs.size());
    EXPECT_NEAR(maxX(one) - minX(one), maxX(two) - minX(two), 2);
    // Twice the texels for the same design size.
    const auto& g1 = one.glyphs[0];
    const auto& g2 = two.glyphs[0];
    // The u span is a share of the texture's width, so the ratio counts texels as long as both
    // glyphs sit on textures of equal width.
    EXPECT_NEAR((g2.u1 - g2.u0) / (g1.u1 - g1.u0), 2, 0.3);
}

TEST_F(TextLayoutTest, MissingFamilyFallsBackToTheDefaultWithOneLogLine) {
    TextFormat f = format();
    f.family = "MorrisModernC Regular";
    auto r = TextLayout::layout(fonts, "Hi", 100, 40, f);
    // The second layout with the same unknown family has to stay silent; otherwise a label laid
    // out again and again would fill the log.
    TextLayout::layout(fonts, "Hi", 100, 40, f);
    EXPECT_EQ(r.glyphs.size(), 2u);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("MorrisModernC Regular"), std::string::npos);
    // Once the family is registered it is used, and a bad font leaves it alone.
    ASSERT_TRUE(fonts.registerFontFile(f.family, kFont));
    // Thirteen bytes that are no font make the registration fail, and the face registered under
    // that name just before has to survive.
    EXPECT_FALSE(fonts.registerFont(f.family, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_TRUE(fonts.has(f.family));
    EXPECT_FALSE(fonts.registerFontFile("Nope", "/nonexistent/font.ttf"));
}

TEST(TextLayoutNoFont, DrawsNothingWithoutAnyFont) {
    FontRegistry fonts;
    std::vector<std::string> logs;
    fonts.setLog([&](const std::string& l) { logs.push_back(l); });
    TextFormat f;
    f.family = "Any";
    // There is no default family to fall back to, so the result is empty, and the log still gets
    // its one line.
    auto r = TextLayout::layout(fonts, "text", 100, 30, f);
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_EQ(logs.size(), 1u);
}
