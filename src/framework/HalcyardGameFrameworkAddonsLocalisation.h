// The framework's own phrases (new-games and new-version notices, the rating prompt) and the
// current language, a three-letter code that is also the game's language.
#pragma once

#include <map>
#include <string>
#include <vector>

class HalcyardGameFrameworkAddonsLocalisation {
public:
    static constexpr const char* ENG = "ENG";
    static constexpr const char* ESP = "ESP";
    static constexpr const char* ITA = "ITA";
    static constexpr const char* RUS = "RUS";
    static constexpr const char* DEU = "DEU";
    static constexpr const char* UKR = "UKR";
    static constexpr const char* POL = "POL";
    static constexpr const char* PRT = "PRT";
    static constexpr const char* FRA = "FRA";
    static constexpr const char* EN = "EN";
    static constexpr const char* ES = "ES";
    static constexpr const char* IT = "IT";
    static constexpr const char* RU = "RU";
    static constexpr const char* DE = "DE";
    static constexpr const char* FR = "FR";
    static constexpr const char* UK = "UK";
    static constexpr const char* PO = "PO";
    static constexpr const char* PR = "PR";

    using UserTexts = std::map<std::string, std::map<std::string, std::string>>;

    // Chooses the language from the device's language (the facade's platform), or from the
    // given code ("en", "ru-RU"; empty when unknown).
    static void ini();
    static void ini(const std::string& deviceLanguage);

    static const std::string& language();
    // "RUS" and "RU" select "RUS"; any unsupported name selects "ENG".
    static void setLanguage(const std::string& name);

    static std::string getTranslationByWordId(const std::string& name);
    static std::string getTranslationById(int id);
    static std::string getTranslationByWordIdAndLanguage(const std::string& name, const std::string& language);
    // The three-letter code for a two-letter one; empty when there is none.
    static std::string getLanguage3Char(const std::string& code);

    static const std::vector<std::string>& languages();
    static void setLanguages(std::vector<std::string> languages);
    static void iniExternalTranslation(UserTexts table);

    // Back to "ENG", the built-in language list and empty user texts (part of the one reset).
    static void reset();
};
