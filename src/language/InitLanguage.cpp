// The game text table and the start-up language choice.
#include "language/InitLanguage.h"

#include <algorithm>

#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"
#include "gyrfal/TextCase.h"
#include "language/LanguageDictionary.h"
#include "runtime/Application.h"
#include "util/GameState.h"

namespace {

// Keeps the game's text table and settles the current language at start-up. The table is built on
// first need and handed to LanguageDictionary in the same step, so both look up the same texts.
// ini() turns the device's language tag into a three-letter code, checks it against the accepted
// list, then sets English and passes that on to the framework. The built flag, the table and the
// current code are shared static state, which reset() puts back together.
const GameState::Member joins{"InitLanguage", &InitLanguage::reset};

bool gTableBuilt = false;
InitLanguage::Table gTexts;

InitLanguage::Table buildTable() {
    InitLanguage::Table t;
    // Naming t[code] inserts an empty map, so each of the eight languages has an entry even when
    // no text follows, as with PRT and ITA.
    for (const char* code : {"ENG", "UKR", "RUS", "ESP", "PRT", "ITA", "DEU", "FRA"}) t[code];
    // References into a std::map stay valid when other keys are inserted, so these three can be
    // kept while the table grows.
    auto& eng = t["ENG"];
    auto& ukr = t["UKR"];
    auto& rus = t["RUS"];
    auto three = [&](const char* key, const char* e, const char* u, const char* r) {
        eng[key] = e;
        ukr[key] = u;
        rus[key] = r;
    };
    three("AssetButton1", "New game", "Нова гра", "Новая игра");
    three("ScreenSlot_tf_header", "Select Slot", "Выберить слот", "Выберите слот");
    three("ScreenClass_tf_header", "Выберите класс персонажа", "Выберите класс персонажа", "Выберите класс персонажа");
    three("ScreenMap_tf_header", "Карта", "Карта", "Карта");
    three("ScreenShop_tf_reset", "Reset", "Сбросить", "Сбросить");
    three("ScreenClass_tf_class", "Класс:", "Класс:", "Класс:");
    three("ScreenSlot_tf_empty", "New Game", "New Game", "Новая игра");
    three("warrior", "Warrior", "Воин", "Воин");
    three("PopupFail_tf_header", "Fail", "Fail", "Ты проиграл");
    three("PopupVictory_tf_header", "Victory", "Victory", "Победа");
    three("PopupMissions_tf_header", "Bonus missions", "Бонусные задания", "Бонусные задания");
    three("AssetSlot1", "Empty", "Empty", "Empty");
    three("AssetSlot2", "Empty", "Empty", "Empty");
    three("AssetSlot3", "Empty", "Empty", "Empty");
    three("AssetSlot4", "Empty", "Empty", "Empty");
    // The English "Сontinue" begins with the Cyrillic capital Es, as the table has it.
    for (const char* key : {"AssetButtonContinue", "PopupEnd_btnContinue"}) {
        three(key, "Сontinue", "Продовжити", "Продолжить");
        // These two keys are the only ones with Spanish, German and French texts.
        t["ESP"][key] = "Continuar";
        t["DEU"][key] = "Fortsetzen";
        t["FRA"][key] = "Continuer";
    }
    three("ScreenMap_tf_shop", "Shop", "Магазин", "Магазин");
    three("ScreenMap_tf_medals", "Medals", "Медали", "Медали");
    return t;
}

}  // namespace

void InitLanguage::ensureTable() {
    if (gTableBuilt) return;
    // A flag, not a test for an empty table, marks the build as done; reset() must clear it for
    // the texts to be built and handed over again.
    gTableBuilt = true;
    gTexts = buildTable();
    LanguageDictionary::setUserTexts(gTexts);
}

const std::map<std::string, std::string>& InitLanguage::obj_languages_2_3() {
    static const std::map<std::string, std::string> m = {{EN, ENG}, {ES, ESP}, {IT, ITA}, {RU, RUS}, {DE, DEU},
                                                         {FR, FRA}, {UK, UKR}, {PO, POL}, {PR, PRT}};
    return m;
}

const std::vector<std::string>& InitLanguage::ar_languages() {
    // The order matters: the first entry is the fallback in checkLanguage. This list is narrower
    // than the code map, so "IT" becomes "ITA" and then falls back to "ENG".
    static const std::vector<std::string> v = {ENG, ESP, UKR, RUS, DEU, FRA};
    return v;
}

const InitLanguage::Table& InitLanguage::user_texts() {
    ensureTable();
    return gTexts;
}

void InitLanguage::ini() {
    ensureTable();
    std::string tag;
    if (auto* app = runtime::Application::current()) tag = app->capabilities().language;
    // The code map has upper-case keys and is matched exactly, so "ru-RU" must become "RU-RU"
    // before it is cut to "RU".
    tag = gyrfal::toUpperText(tag);
    // Without a hyphen, find gives npos and substr keeps the whole tag. With no application the
    // tag is empty, no code is found and checkLanguage takes its fallback.
    std::string piece = tag.substr(0, tag.find('-'));
    checkLanguage(getLanguage3Char(piece));
    // The game's texts are English on every device.
    _current = ENG;
    HalcyardGameFrameworkAddonsLocalisation::setLanguage(_current);
}

std::optional<std::string> InitLanguage::getLanguage3Char(const std::string& code) {
    auto it = obj_languages_2_3().find(code);
    if (it == obj_languages_2_3().end()) return std::nullopt;
    return it->second;
}

void InitLanguage::checkLanguage(const std::optional<std::string>& name) {
    const auto& accepted = ar_languages();
    // A missing name becomes an empty string here, so the test below checks name itself as well.
    // "rus" is accepted as "RUS".
    std::string upper = name ? gyrfal::toUpperText(*name) : std::string();
    if (name && std::find(accepted.begin(), accepted.end(), upper) != accepted.end())
        _current = upper;
    else
        _current = accepted.front();
}

void InitLanguage::reset() {
    gTableBuilt = false;
    gTexts.clear();
    _current = ENG;
}
