// The built-in phrase dictionary and the game text table behind every translating text and
// button: a lookup by phrase name or text key in the dictionary's current language.
#pragma once

#include <map>
#include <string>
#include <vector>

class LanguageDictionary {
public:
    using Table = std::map<std::string, std::map<std::string, std::string>>;

    static inline const std::string ENG = "ENG", RUS = "RUS", DEU = "DEU";

    static inline const std::string NEW_GAME = "new_game";
    static inline const std::string CONTINUE = "continue";
    static inline const std::string TOP_SCORE = "top_score";
    static inline const std::string SETTINGS = "settings";
    static inline const std::string HELP = "help";
    static inline const std::string MAIN_MENU = "main_menu";
    static inline const std::string SOUND = "sound";
    static inline const std::string MUSIC = "music";
    static inline const std::string LANGUAGE = "language";
    static inline const std::string LEVEL_FAILED = "level_failed";
    static inline const std::string REPLAY = "replay";
    static inline const std::string MORE_GAMES = "more_games";
    static inline const std::string SEND_TO_FRIENDS = "send_to friends";
    static inline const std::string FOLLOW_US_ON_TWITTER = "folow_us_on_twitter";
    static inline const std::string BECOME_A_FUN_ON_FACEBOOK = "became_a_fun_on_facebook";
    static inline const std::string SHARE_GAME = "share_game";
    static inline const std::string CONGRATULATIONS = "congratulate";
    static inline const std::string PLAY_GAME = "play_game";
    static inline const std::string SUBMIT_TOP_SCORE = "submit_top_score";
    static inline const std::string ENTER_YOUR_NAME = "enter_your_name";
    static inline const std::string SUBMIT = "submit";
    static inline const std::string GAME_OVER = "game_over";
    static inline const std::string WALKTHROUGH = "walkthrough";
    static inline const std::string WAVE = "wave";
    static inline const std::string TRY_AGAIN = "try_again";
    static inline const std::string SEND_SCORE = "send_score";
    static inline const std::string YOUR_SCORE = "your_score";
    static inline const std::string THE_END = "the_end";
    static inline const std::string SELECT_LEVEL = "select_level";

    // The text of a phrase name or text key, or "" (with the debug line "error translate <name>").
    static std::string getTranslationByName(const std::string& name);
    static const std::string& language() { return _current; }
    // Upper-cased; "ENG", "RUS" or "DEU", anything else selects "ENG".
    static void setLanguage(const std::string& code);
    static const std::vector<std::string>& languages();
    // The fallback table: the game text table once InitLanguage has been used.
    static const Table& user_texts() { return _userTexts; }
    static void setUserTexts(Table t) { _userTexts = std::move(t); }

    // "ENG" and empty fallback tables again (its part of the one reset).
    static void reset();

private:
    static inline std::string _current = "ENG";
    static inline Table _userTexts = {{"ENG", {}}, {"RUS", {}}};
};
