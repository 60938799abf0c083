// Names of the events that the framework facade and the service modules dispatch (no data),
// and the two kinds of local notice of the more-games module.
#pragma once

// Gives the facade, the service modules and their listeners one shared spelling for each event
// name, as constants that need no object. A dispatcher and a listener meet only through the text,
// so both sides should take it from here. Several texts differ from what the constant's name
// suggests, which means a name typed by hand can silently match nothing. The values are plain
// character pointers: compare them as text, since == between two such pointers compares addresses.
struct HalcyardGameFrameworkAddonsEvents {
    static constexpr const char* NOTIFICATION_NEW_GAMES = "notifications_new_games";
    static constexpr const char* NOTIFICATION_NEW_GAME_VERSION = "notifications_new_game_version";
    // This text is also the beginning of the two above it, so matching by prefix instead of by the
    // whole name would catch all three.
    static constexpr const char* NOTIFICATION = "notifications";
    static constexpr const char* MODULE_MOREGAMES_INITIALIZED = "module_moregames_initialized";
    static constexpr const char* GAMECENTER_LEADERBOARD_VIEW_OPENED = "gamecenter_leaderboard_view_opened";
    // The text ends in "close" although the constant ends in CLOSED, and the achievements
    // counterpart does the same.
    static constexpr const char* GAMECENTER_LEADERBOARD_VIEW_CLOSED = "gamecenter_leaderboard_view_close";
    static constexpr const char* GAMECENTER_ACHIEVEMENTS_VIEW_OPENED = "gamecenter_achievements_view_opened";
    static constexpr const char* GAMECENTER_ACHIEVEMENTS_VIEW_CLOSED = "gamecenter_achievements_view_close";
    static constexpr const char* GAMECENTER_SCORE_REPORT_SUCCEEDED = "gamecenter_score_report_succeeded";
    static constexpr const char* GAMECENTER_SCORE_REPORT_FAILED = "gamecenter_score_report_failed";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_REPORT_SUCCEEDED = "gamecenter_achievement_report_succeeded";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_REPORT_FAILED = "gamecenter_achievement_report_failed";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_RESET_SUCCEEDED = "gamecenter_achievement_reset_succeeded";
    static constexpr const char* GAMECENTER_ACHIEVEMENT_RESET_FAILED = "gamecenter_achievement_reset_failed";
    static constexpr const char* IADS_BEGIN = "iads_begin";
    static constexpr const char* IADS_FINISHED = "iads_finished";
    static constexpr const char* IADS_LOADED = "iads_loaded";
    static constexpr const char* IADS_FAILED = "iads_failed";
    static constexpr const char* IADS_INTERSITIALS_BEGIN = "iads_intersitials_begin";
    static constexpr const char* IADS_INTERSITIALS_FINISHED = "iads_intersitials_finished";
    static constexpr const char* GYRFAL_ACTIVE = "gyrfal_active";
    static constexpr const char* GYRFAL_DIACTIVATE = "gyrfal_diactive";
    static constexpr const char* GYRFAL_CONTEXT3D_CREATE = "gyrfal_context3d_create";
    static constexpr const char* GYRFAL_CONTEXT3D_ERROR = "gyrfal_context3d_error";
    static constexpr const char* READY = "addons_ready";
    static constexpr const char* INTERSTITIAL_READY = "interstitial_ready";
    static constexpr const char* INTERSTITIAL_ERROR = "interstitial_error";
    // The text does not start with "interstitial_" like the two above, so a filter on that prefix
    // would miss this event.
    static constexpr const char* INTERSTITIAL_VIEW_CLOSED = "iterstitial_close";
    static constexpr const char* RATEBOX_RATED = "ratebox_rated";
};
