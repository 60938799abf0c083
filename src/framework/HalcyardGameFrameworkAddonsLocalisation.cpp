// The framework phrase table, read from the built-in dictionary data/framework/localisation.xml.
#include "framework/HalcyardGameFrameworkAddonsLocalisation.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <pugixml.hpp>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "runtime/Embedded.h"
#include "util/GameState.h"

namespace {

using L = HalcyardGameFrameworkAddonsLocalisation;

// Turns a phrase name or number into text in a chosen or current language. Lookups by name try the
// parsed dictionary first and then the user texts; lookups by number see the dictionary alone. The
// functions share one state, whose current language is chosen from the language list when
// setLanguage runs, so a list changed later has no effect until the next such call.
const std::vector<std::string> kBuiltInLanguages = {"ENG", "ESP", "UKR", "RUS", "DEU", "FRA"};

// Inverse of the table below, so a new language needs an entry in both. ITA, POL and PRT are
// absent from the built-in list and can be selected only after setLanguages adds them.
const std::map<std::string, std::string> kLanguages2 = {{"ENG", "EN"}, {"ESP", "ES"}, {"UKR", "UK"},
                                                        {"RUS", "RU"}, {"ITA", "IT"}, {"POL", "PO"},
                                                        {"PRT", "PR"}, {"FRA", "FR"}, {"DEU", "DE"}};
const std::map<std::string, std::string> kLanguages23 = {{"EN", "ENG"}, {"ES", "ESP"}, {"UK", "UKR"},
                                                         {"RU", "RUS"}, {"IT", "ITA"}, {"PO", "POL"},
                                                         {"PR", "PRT"}, {"FR", "FRA"}, {"DE", "DEU"}};

L::UserTexts emptyUserTexts() {
    L::UserTexts t;
    // Indexing alone inserts an empty table for each code.
    for (const char* code : {"ENG", "UKR", "RUS", "ESP", "PRT", "ITA", "POL", "FRA", "DEU"}) t[code];
    return t;
}

struct State {
    std::string current = "ENG";
    std::vector<std::string> languages = kBuiltInLanguages;
    L::UserTexts userTexts = emptyUserTexts();
    std::unique_ptr<pugi::xml_document> dictionary;
};

State& state() {
    static State s;
    return s;
}
// Hands reset to GameState during static initialisation, so nothing in this file calls it
// directly.
const GameState::Member joins{"HalcyardGameFrameworkAddonsLocalisation", &L::reset};

const pugi::xml_document& dictionary() {
    auto& s = state();
    if (!s.dictionary) {
        s.dictionary = std::make_unique<pugi::xml_document>();
        auto text = runtime::embeddedFile("framework/localisation.xml");
        // The document is stored before loading, so a failure is traced once and not retried;
        // phrases that are not found then come back empty.
        if (!text || !s.dictionary->load_buffer(text->data(), text->size()))
            traceSystem("Error: framework phrase table is missing or broken");
    }
    return *s.dictionary;
}

std::string upper(std::string s) {
    // The cast matters because toupper is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string translationOf(const pugi::xml_node& phrase, const std::string& language) {
    // A phrase lacking this language also gives an empty string, since pugixml lets calls on a
    // missing node pass.
    if (!phrase) return {};
    return phrase.find_child_by_attribute("translation", "id", language.c_str()).text().get();
}

pugi::xml_node phraseByName(const std::string& name) {
    return dictionary().child("dictionary").child("texts").find_child_by_attribute("phrase", "name", name.c_str());
}

// The phrase text, else the user text, else none.
std::string lookup(const std::string& name, const std::string& language, bool* found) {
    // An empty translation counts as missing, so the user text gets its chance.
    std::string text = translationOf(phraseByName(name), language);
    *found = !text.empty();
    if (*found) return text;
    auto& user = state().userTexts;
    if (auto lang = user.find(language); lang != user.end()) {
        if (auto it = lang->second.find(name); it != lang->second.end() && !it->second.empty()) {
            *found = true;
            return it->second;
        }
    }
    return {};
}

}  // namespace

void HalcyardGameFrameworkAddonsLocalisation::ini() { ini(HalcyardGameFrameworkAddons::instance().host().language()); }

void HalcyardGameFrameworkAddonsLocalisation::ini(const std::string& deviceLanguage) {
    std::string code = upper(deviceLanguage);
    // Keeps the part before the hyphen: "en-US" becomes "EN-US", then "EN", then ENG. Without a
    // hyphen the whole code stays.
    code = code.substr(0, code.find('-'));
    auto it = kLanguages23.find(code);
    setLanguage(it == kLanguages23.end() ? "ENG" : it->second);
}

const std::string& HalcyardGameFrameworkAddonsLocalisation::language() { return state().current; }

void HalcyardGameFrameworkAddonsLocalisation::setLanguage(const std::string& name) {
    std::string wanted = upper(name);
    for (const auto& lang : state().languages) {
        auto two = kLanguages2.find(lang);
        // Accepts either form in any case: "de" and "deu" both select DEU while it is listed.
        if (lang == wanted || (two != kLanguages2.end() && two->second == wanted)) {
            state().current = lang;
            return;
        }
    }
    // The fallback applies even when the list itself lacks ENG.
    state().current = "ENG";
}

std::string HalcyardGameFrameworkAddonsLocalisation::getTranslationByWordId(const std::string& name) {
    bool found = false;
    // Empty when nothing is found, unlike the variant with a language, which answers the name.
    return lookup(name, state().current, &found);
}

std::string HalcyardGameFrameworkAddonsLocalisation::getTranslationById(int id) {
    auto texts = dictionary().child("dictionary").child("texts");
    // A phrase without an id reads as -1. The first match ends the search even if its translation
    // is empty.
    for (auto phrase : texts.children("phrase"))
        if (phrase.attribute("id").as_int(-1) == id) return translationOf(phrase, state().current);
    return {};
}

std::string HalcyardGameFrameworkAddonsLocalisation::getTranslationByWordIdAndLanguage(const std::string& name,
                                                                                      const std::string& language) {
    bool found = false;
    // The language is used as given, so "en" does not reach texts stored under "ENG".
    std::string text = lookup(name, language, &found);
    return found ? text : name;
}

std::string HalcyardGameFrameworkAddonsLocalisation::getLanguage3Char(const std::string& code) {
    // Expects upper case: "DE" gives DEU, "de" gives an empty string.
    auto it = kLanguages23.find(code);
    return it == kLanguages23.end() ? std::string() : it->second;
}

const std::vector<std::string>& HalcyardGameFrameworkAddonsLocalisation::languages() { return state().languages; }

void HalcyardGameFrameworkAddonsLocalisation::setLanguages(std::vector<std::string> languages) {
    state().languages = std::move(languages);
}

void HalcyardGameFrameworkAddonsLocalisation::iniExternalTranslation(UserTexts table) {
    // Replaces the whole table, dropping earlier user texts instead of merging.
    state().userTexts = std::move(table);
}

// Leaves the parsed dictionary in place, as it holds only built-in text that no call here changes.
void HalcyardGameFrameworkAddonsLocalisation::reset() {
    auto& s = state();
    s.current = "ENG";
    s.languages = kBuiltInLanguages;
    s.userTexts = emptyUserTexts();
}
