// The built-in phrase dictionary (an XML document) and the lookup through it and the game text
// table.
#include "language/LanguageDictionary.h"

#include <pugixml.hpp>

#include <algorithm>

#include "gyrfal/TextCase.h"
#include "runtime/DebugLog.h"
#include "util/GameState.h"

namespace {

// Looks up a phrase by name in the current language, first in a built-in XML document and then in
// the texts handed over through setUserTexts. The document is parsed once, on the first lookup,
// and is not changed afterwards; the current language and the user texts are the state that
// setLanguage, setUserTexts and reset change. A lookup stays within the current language in both
// sources, and a phrase found in neither is logged and comes back as an empty string.
const GameState::Member joins{"LanguageDictionary", &LanguageDictionary::reset};

// Lookups compare the name attribute exactly, spaces included, and do not read the numeric id or
// the languages list. Translations exist for ENG and RUS only, so under DEU each lookup goes on to
// the user texts.
const char* kDictionary = R"(<dictionary>
  <languages>
    <language id="ENG">English</language>
    <language id="RUS">Русский</language>
  </languages>
  <texts>
    <phrase id="1" name="new_game"><translation id="ENG">New Game</translation><translation id="RUS">Новая Игра</translation></phrase>
    <phrase id="2" name="continue"><translation id="ENG">Continue</translation><translation id="RUS">Продолжить</translation></phrase>
    <phrase id="3" name="top_score"><translation id="ENG">Top Score</translation><translation id="RUS">Результаты</translation></phrase>
    <phrase id="4" name="settings"><translation id="ENG">Settings</translation><translation id="RUS">Настройки</translation></phrase>
    <phrase id="5" name="help"><translation id="ENG">Help</translation><translation id="RUS">Помощь</translation></phrase>
    <phrase id="6" name="main_menu"><translation id="ENG">Menu</translation><translation id="RUS">Меню</translation></phrase>
    <phrase id="7" name="sound"><translation id="ENG">Sound</translation><translation id="RUS">Звук</translation></phrase>
    <phrase id="8" name="music"><translation id="ENG">Music</translation><translation id="RUS">Музыка</translation></phrase>
    <phrase id="9" name="language"><translation id="ENG">Language</translation><translation id="RUS">Язык</translation></phrase>
    <phrase id="10" name="level_failed"><translation id="ENG">Level Failed</translation><translation id="RUS">Неудача</translation></phrase>
    <phrase id="11" name="replay"><translation id="ENG">Replay</translation><translation id="RUS">Играть Снова</translation></phrase>
    <phrase id="12" name="more_games"><translation id="ENG">More Games</translation><translation id="RUS">Больше Игр</translation></phrase>
    <phrase id="13" name="send_to friends"><translation id="ENG">Send To Friends</translation><translation id="RUS">Послать Игру Другу</translation></phrase>
    <phrase id="14" name="folow_us_on_twitter"><translation id="ENG">Follow us on Twitter</translation><translation id="RUS">Мы на Twitter</translation></phrase>
    <phrase id="15" name="became_a_fun_on_facebook"><translation id="ENG">Become a Fan on Facebook</translation><translation id="RUS">Мы на Facebook</translation></phrase>
    <phrase id="16" name="share_game"><translation id="ENG">Share Game</translation><translation id="RUS">Поделиться Игрой</translation></phrase>
    <phrase id="17" name="congratulate"><translation id="ENG">Congratulations</translation><translation id="RUS">Поздравляем</translation></phrase>
    <phrase id="18" name="play_game"><translation id="ENG">Play Game</translation><translation id="RUS">Играть</translation></phrase>
    <phrase id="19" name="submit_top_score"><translation id="ENG">Submit Top Score</translation><translation id="RUS">Отправить Результат</translation></phrase>
    <phrase id="20" name="enter_your_name"><translation id="ENG">Enter Your Name</translation><translation id="RUS">Введите Ваше Имя</translation></phrase>
    <phrase id="21" name="submit"><translation id="ENG">Submit</translation><translation id="RUS">Отправить</translation></phrase>
    <phrase id="22" name="game_over"><translation id="ENG">Game Over</translation><translation id="RUS">Конец Игры</translation></phrase>
    <phrase id="23" name="walkthrough"><translation id="ENG">Walkthrough</translation><translation id="RUS">Прохождение</translation></phrase>
  </texts>
</dictionary>)";

const pugi::xml_document& dictionary() {
    static pugi::xml_document doc;
    // The static initialiser makes the parse happen once, and doc must be declared before it
    // because the parse fills doc. The result is not checked: pugixml hands out null nodes for
    // missing elements, so without a usable document the loops find nothing and the user texts are
    // tried.
    static bool loaded = doc.load_string(kDictionary);
    (void)loaded;
    return doc;
}

}  // namespace

std::string LanguageDictionary::getTranslationByName(const std::string& name) {
    // With "sound" under RUS this reaches the phrase with that name, skips its ENG translation and
    // returns "Звук".
    for (auto phrase : dictionary().child("dictionary").child("texts").children("phrase")) {
        if (name != phrase.attribute("name").value()) continue;
        for (auto tr : phrase.children("translation")) {
            if (_current != tr.attribute("id").value()) continue;
            std::string text = tr.text().get();
            // An empty translation counts as missing, so the search goes on instead of returning a
            // blank label.
            if (!text.empty()) return text;
        }
        // Names are unique in the document, so after the matching phrase there is nothing more to
        // scan; control falls to the user texts.
        break;
    }
    // Uses find, not operator[], so a failed lookup adds no entries. Once the game table is set,
    // DEU finds "Fortsetzen" for "AssetButtonContinue", while "new_game" is in neither source for
    // DEU and gives "".
    auto lang = _userTexts.find(_current);
    if (lang != _userTexts.end()) {
        auto it = lang->second.find(name);
        if (it != lang->second.end() && !it->second.empty()) return it->second;
    }
    runtime::debugLog("error translate " + name);
    return "";
}

void LanguageDictionary::setLanguage(const std::string& code) {
    std::string upper = gyrfal::toUpperText(code);
    const auto& accepted = languages();
    // An unaccepted code selects English and does not keep the previous language: "deu" gives
    // "DEU", but "ESP" gives "ENG" even though the game table has a few Spanish texts.
    _current = std::find(accepted.begin(), accepted.end(), upper) != accepted.end() ? upper : ENG;
}

const std::vector<std::string>& LanguageDictionary::languages() {
    static const std::vector<std::string> v = {ENG, RUS, DEU};
    return v;
}

// This drops the game's texts, and they return only when InitLanguage builds its table again. That
// needs its own reset too, since its built flag would otherwise stop the texts from being handed
// over a second time. The parsed document stays, as it holds no game state.
void LanguageDictionary::reset() {
    _current = ENG;
    _userTexts = {{"ENG", {}}, {"RUS", {}}};
}
