// The game's language codes, its text table and the start-up language choice (always English,
// whatever the device says), written to the framework phrase table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class InitLanguage {
public:
    using Table = std::map<std::string, std::map<std::string, std::string>>;

    static inline const std::string EN = "EN", ES = "ES", IT = "IT", RU = "RU", DE = "DE", FR = "FR", UK = "UK",
                                    PO = "PO", PR = "PR";
    static inline const std::string ENG = "ENG", ESP = "ESP", ITA = "ITA", RUS = "RUS", DEU = "DEU", FRA = "FRA",
                                    UKR = "UKR", POL = "POL", PRT = "PRT";

    static const std::map<std::string, std::string>& obj_languages_2_3();
    static const std::vector<std::string>& ar_languages();
    static const std::string& st_current_language() { return _current; }
    // The game text table (built on first use; also becomes the dictionary's fallback table).
    static const Table& user_texts();

    // Start-up: the device language is looked at, then the language is set to "ENG" here and
    // in the framework phrase table.
    static void ini();
    // Three letters for a two-letter code (exact, upper case), or none.
    static std::optional<std::string> getLanguage3Char(const std::string& code);
    // The name, upper-cased, when accepted; otherwise the first accepted language.
    static void checkLanguage(const std::optional<std::string>& name);

    // The table unbuilt and "ENG" again (its part of the one reset).
    static void reset();

private:
    static void ensureTable();
    static inline std::string _current = "ENG";
};
