// The trace log's line format and categories, and the framework phrase table.
#include "FrameworkFakes.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "framework/HalcyardTraceModule.h"

using L = HalcyardGameFrameworkAddonsLocalisation;

namespace {

class TraceTest : public fakes::FrameworkTest {};

TEST_F(TraceTest, LineIsCategoryThenValuesSeparatedByBlanks) {
    // Emptied first, so that the size check below counts just the three calls of this test.
    clearLog();
    auto& trace = HalcyardTraceModule::instance();
    trace.log("system", "asynLoadXML", "dep/xml/assets_1.xml");
    // Numbers and flags share one line with text: 76.8 keeps its fraction, the whole number 3 gets
    // none, and a flag is written as a word.
    trace.log("system", "top", 76.8, "count", 3, "flag", true);
    // A category alone must leave no trailing blank, so the separator belongs before each value
    // and not after it.
    trace.log("system");
    auto log = lines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "system asynLoadXML dep/xml/assets_1.xml");
    EXPECT_EQ(log[1], "system top 76.8 count 3 flag true");
    EXPECT_EQ(log[2], "system");
}

TEST_F(TraceTest, CategoriesDecideWhatIsWritten) {
    HalcyardTraceModule::reset();
    clearLog();
    auto& trace = HalcyardTraceModule::instance();
    trace.log("system", "lost before enabling");
    trace.enableCategory("system");
    // One enable does not cancel another. After two enables the first disable still leaves
    // "system" on, so "still" is written. The second disable switches it off, and "gone" is
    // dropped.
    trace.enableCategory("system");
    trace.log("system", "once");
    trace.log("other", "never");
    trace.disableCategory("system");
    trace.log("system", "still");
    trace.disableCategory("system");
    trace.log("system", "gone");
    // Disabling a category that was never enabled must neither fail nor write a line.
    trace.disableCategory("not-listed");
    EXPECT_EQ(lines(), (std::vector<std::string>{"system once", "system still"}));
}

// The text is the shortest one that reads back as the same double. 76.8 needs three digits, while
// 0.1 + 0.2 is a different double from 0.3 and needs seventeen.
TEST(PlainNumberTest, WholeAndFractionalForms) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{3, "3"}, {-2, "-2"}, {0.5, "0.5"}, {76.8, "76.8"}, {691.2, "691.2"}, {0.1 + 0.2, "0.30000000000000004"}};
    for (auto& c : cases) EXPECT_EQ(framework::plainNumber(c.v), c.text) << c.v;
}

class PhraseTest : public testing_support::GameTest {
protected:
};

TEST_F(PhraseTest, LookupsInTheCurrentLanguage) {
    L::setLanguage("RUS");
    EXPECT_EQ(L::getTranslationById(3), "Игра Обновилась");
    EXPECT_EQ(L::getTranslationByWordId("ratebox-not-now"), "Позже");
    L::setLanguage("ENG");
    EXPECT_EQ(L::getTranslationByWordId("ratebox-title"), "Game Rating");
    EXPECT_EQ(L::getTranslationById(2), "Hey guys! We've got new games.");
    // A failed lookup answers empty text, by number as well as by word id, so a caller cannot tell
    // a missing phrase from an empty one.
    EXPECT_EQ(L::getTranslationById(11), "");
    EXPECT_EQ(L::getTranslationByWordId("no-such-phrase"), "");
    for (const char* lang : {"ENG", "UKR", "RUS", "ESP", "DEU", "FRA"}) {
        L::setLanguage(lang);
        EXPECT_EQ(L::getTranslationByWordId("default"), "") << lang;
        EXPECT_FALSE(L::getTranslationById(1).empty()) << lang;
    }
}

TEST_F(PhraseTest, SettingTheLanguage) {
    // Two-letter codes are taken in either case ("RU", "fr"). Codes that lead to none of the
    // table's languages, such as "PRT" or "xx", end at ENG.
    struct Case {
        const char* name;
        const char* chosen;
    } cases[] = {{"RUS", "RUS"}, {"RU", "RUS"}, {"fr", "FRA"}, {"de", "DEU"}, {"uk", "UKR"}, {"pt", "ENG"},
                 {"PRT", "ENG"}, {"ITA", "ENG"}, {"IT", "ENG"}, {"POL", "ENG"}, {"", "ENG"}, {"xx", "ENG"}};
    for (auto& c : cases) {
        // Starting from DEU separates a real fall back to ENG from a call that left the language
        // as it was.
        L::setLanguage("DEU");
        L::setLanguage(c.name);
        EXPECT_EQ(L::language(), c.chosen) << c.name;
    }
}

// A device may report a region after the language. Only the part before the hyphen counts, so
// "es-419" chooses ESP just as "ru-RU" chooses RUS.
TEST_F(PhraseTest, DeviceLanguageChoosesTheTableLanguage) {
    struct Case {
        const char* device;
        const char* chosen;
    } cases[] = {{"ru", "RUS"}, {"fr", "FRA"}, {"uk", "UKR"}, {"ru-RU", "RUS"}, {"it", "ENG"},
                 {"pl", "ENG"}, {"pt", "ENG"}, {"", "ENG"}, {"es-419", "ESP"}};
    for (auto& c : cases) {
        L::setLanguage("DEU");
        L::ini(c.device);
        EXPECT_EQ(L::language(), c.chosen) << c.device;
    }
}

TEST_F(PhraseTest, UserTextsFillGapsAndTheNamedLookupFallsBackToTheName) {
    L::UserTexts table;
    table["ENG"]["greeting"] = "Hello";
    table["RUS"]["default"] = "По умолчанию";
    L::iniExternalTranslation(table);
    EXPECT_EQ(L::getTranslationByWordId("greeting"), "Hello");
    L::setLanguage("RUS");
    EXPECT_EQ(L::getTranslationByWordId("default"), "По умолчанию");
    // The plain lookup stays within the current language: "greeting" was given for ENG only, so
    // under RUS it is empty and does not borrow the English text.
    EXPECT_EQ(L::getTranslationByWordId("greeting"), "");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("greeting", "ENG"), "Hello");
    // Unlike the plain lookup, the one with a named language answers the word id itself when
    // nothing is found.
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("missing", "ENG"), "missing");
    EXPECT_EQ(L::getTranslationByWordIdAndLanguage("ratebox-rate-now", "DEU"), "Jetzt bewerten");
    EXPECT_EQ(L::getLanguage3Char("DE"), "DEU");
    // An unknown code gives empty text here, whereas setLanguage turns the same kind of input into
    // ENG.
    EXPECT_EQ(L::getLanguage3Char("XX"), "");
}

}  // namespace
