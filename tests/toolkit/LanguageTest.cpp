// The language tables: the start-up language, code tables and lookups with their fallbacks.
#include <gtest/gtest.h>

#include "GameEnv.h"

#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "language/InitLanguage.h"
#include "language/LanguageDictionary.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"

namespace {

// Checks the two places that hold a current language, InitLanguage with the localisation add-on on
// one side and LanguageDictionary on the other, and the texts found through them. ini() picks the
// start-up language; the dictionary has its own setting and must be given the language separately
// before a lookup. Each side has its own list of accepted codes and falls back to ENG. The
// settings are static, so the tests set the language they need before they check a text.
class LanguageTest : public testing_support::GameTest {
protected:
    // ini() on an application whose device reports that language tag.
    void iniWithDevice(const std::string& tag) {
        // The tag has to be set before the backend is moved into the application, as the local
        // pointer is empty afterwards.
        auto backend = std::make_unique<backend::HeadlessBackend>(1024, 768);
        backend->setLanguage(tag);
        runtime::Application::Options o;
        o.seed = 1;
        o.fixedStep = 1.0 / 64;
        runtime::Application app(std::move(backend), o);
        // Starting from RUS makes the check meaningful: ENG afterwards must come from ini() and
        // cannot be left over from the case before.
        HalcyardGameFrameworkAddonsLocalisation::setLanguage("RUS");
        InitLanguage::ini();
    }
};

TEST_F(LanguageTest, StartUpEndsInEnglishWhateverTheDevice) {
    for (const char* tag : {"ru-RU", "de", "pt-BR", "", "zz-ZZ", "uk-UA", "en-US"}) {
        iniWithDevice(tag);
        EXPECT_EQ(InitLanguage::st_current_language(), "ENG") << tag;
        EXPECT_EQ(HalcyardGameFrameworkAddonsLocalisation::language(), "ENG") << tag;
        // ini() is not relied on to set the dictionary, so the language is handed over here as a
        // caller would do it.
        LanguageDictionary::setLanguage(HalcyardGameFrameworkAddonsLocalisation::language());
        EXPECT_EQ(LanguageDictionary::getTranslationByName("ScreenSlot_tf_empty"), "New Game") << tag;
    }
}

TEST_F(LanguageTest, CodeTables) {
    EXPECT_EQ(InitLanguage::getLanguage3Char("RU"), "RUS");
    // The Portuguese entry is keyed "PR", so "PT" finds nothing, and lower case is not converted
    // in this lookup.
    EXPECT_EQ(InitLanguage::getLanguage3Char("PR"), "PRT");
    EXPECT_EQ(InitLanguage::getLanguage3Char("PT"), std::nullopt);
    EXPECT_EQ(InitLanguage::getLanguage3Char("ru"), std::nullopt);
    EXPECT_EQ(InitLanguage::obj_languages_2_3().size(), 9u);
    struct Case {
        // Optional, so that a missing code can be tried as well as an unknown one.
        std::optional<std::string> given;
        const char* chosen;
    };
    // Codes are accepted in either case: "rus" gives RUS. ITA ends as ENG even though the game
    // texts have an ITA table, so having a table does not make a language selectable.
    for (const auto& c : {Case{"rus", "RUS"}, Case{"UKR", "UKR"}, Case{"POL", "ENG"}, Case{std::nullopt, "ENG"},
                          Case{"fra", "FRA"}, Case{"ITA", "ENG"}}) {
        InitLanguage::checkLanguage(c.given);
        EXPECT_EQ(InitLanguage::st_current_language(), c.chosen) << c.given.value_or("none");
    }
    struct Dict {
        const char* given;
        const char* chosen;
    };
    // The dictionary's list is narrower: UKR passes checkLanguage but becomes ENG here.
    for (const auto& c : {Dict{"rus", "RUS"}, Dict{"UKR", "ENG"}, Dict{"deu", "DEU"}, Dict{"", "ENG"}}) {
        LanguageDictionary::setLanguage(c.given);
        EXPECT_EQ(LanguageDictionary::language(), c.chosen) << c.given;
    }
}

TEST_F(LanguageTest, LookupsThroughThePhrasesAndTheGameTexts) {
    InitLanguage::ini();
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    // Keys match exactly: "help" is found and "Help" is not, and "send_to friends" needs its
    // space. A key missing in one language does not fall back to English, as "help" in DEU shows.
    const Case cases[] = {
        {"ENG", "help", "Help"},
        {"ENG", "Help", ""},
        {"ENG", "victory", ""},
        {"ENG", "ScreenShop_tf_reset", "Reset"},
        {"ENG", "ScreenSlot_tf_empty", "New Game"},
        {"ENG", "send_to friends", "Send To Friends"},
        {"ENG", "send_to_friends", ""},
        {"ENG", "ScreenClass_tf_header", "Выберите класс персонажа"},
        {"ENG", "AssetButtonContinue", "\xD0\xA1ontinue"},  // a Cyrillic Es, not a Latin C
        {"ENG", "main_menu", "Menu"},
        {"RUS", "ScreenSlot_tf_empty", "Новая игра"},
        {"RUS", "help", "Помощь"},
        {"RUS", "PopupFail_tf_header", "Ты проиграл"},
        {"RUS", "walkthrough", "Прохождение"},
        {"DEU", "AssetButtonContinue", "Fortsetzen"},
        {"DEU", "help", ""},
        {"DEU", "PopupEnd_btnContinue", "Fortsetzen"},
    };
    for (const auto& c : cases) {
        LanguageDictionary::setLanguage(c.language);
        // A new capture for each case keeps an earlier miss from counting for this one.
        runtime::DebugLog::Capture capture;
        EXPECT_EQ(LanguageDictionary::getTranslationByName(c.key), c.text) << c.language << " " << c.key;
        // The log line must appear exactly when the text is empty, so both a silent miss and a
        // false report fail.
        EXPECT_EQ(capture.contains(std::string("error translate ") + c.key), std::string(c.text).empty()) << c.key;
    }
}

TEST_F(LanguageTest, TheGameTextTableHasItsLanguagesAndTexts) {
    const auto& t = InitLanguage::user_texts();
    for (const char* code : {"ENG", "UKR", "RUS", "ESP", "PRT", "ITA", "DEU", "FRA"}) EXPECT_TRUE(t.count(code)) << code;
    EXPECT_FALSE(t.count("POL"));
    // PRT is present but has no texts, so finding a language in the table does not mean it has any
    // phrases.
    EXPECT_TRUE(t.at("PRT").empty());
    EXPECT_EQ(t.at("ENG").size(), 19u);
    EXPECT_EQ(t.at("UKR").at("AssetButton1"), "Нова гра");
    EXPECT_EQ(t.at("UKR").at("ScreenSlot_tf_header"), "Выберить слот");
    EXPECT_EQ(t.at("FRA").at("AssetButtonContinue"), "Continuer");
    EXPECT_EQ(t.at("ESP").size(), 2u);
    // Both classes must expose equal tables, or a lookup could differ from the texts checked
    // above.
    EXPECT_EQ(LanguageDictionary::user_texts(), t);
}

}  // namespace
