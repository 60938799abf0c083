// What the service modules need of the native services they wrap: one interface per service,
// bound under the extension's full class names in the runtime's class registry, which each
// build fills with what it has (PlatformExtensions). A backend answers on the main thread,
// after the call that caused the answer has returned; a module defers an answer that comes
// inside its call all the same.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/PictureOps.h"
#include "runtime/ClassRegistry.h"

namespace framework {

// Stands for an extension's event classes, which only have to be there.
struct ExtensionClass {};

// Registers a backend: the first name makes it, the other names are the extension's other
// classes, registered so that the module's look-up finds them.
template <class T>
void bindExtension(runtime::ClassRegistry& registry, const std::vector<std::string>& names,
                   std::function<std::shared_ptr<T>()> factory) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 0) registry.registerClass<T>(names[i], factory);
        else registry.registerClass<ExtensionClass>(names[i], [] { return std::make_shared<ExtensionClass>(); });
    }
}

// A backend that answers later through the listener its module sets.
template <class Answer>
class AnsweringBackend {
public:
    using Listener = std::function<void(Answer)>;
    virtual ~AnsweringBackend() = default;
    void setListener(Listener listener) { _listener = std::move(listener); }

protected:
    void answer(Answer a) {
        if (_listener) _listener(a);
    }

private:
    Listener _listener;
};

// The analytics tracker client: where the facade's events go.
class AnalyticsTracker {
public:
    static constexpr const char* CLASS = "analytics.Tracker";
    virtual ~AnalyticsTracker() = default;
    // The edition's account; the tracker sends its hits itself, not through a page.
    virtual void start(const std::string& account) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action) = 0;
};

enum class GameCenterAnswer {
    LoginSucceeded,
    LoginFailed,
    LeaderboardOpened,
    LeaderboardClosed,
    AchievementsOpened,
    AchievementsClosed,
    ScoreReportSucceeded,
    ScoreReportFailed,
    AchievementReportSucceeded,
    AchievementReportFailed,
    ResetSucceeded,
    ResetFailed,
};

// The game-centre service: the local player's login, leaderboards and achievements.
class GameCenterBackend : public AnsweringBackend<GameCenterAnswer> {
public:
    static const std::vector<std::string>& classNames();
    // The extension's own name of an answer, as the log gives it.
    static const char* answerName(GameCenterAnswer a);

    // Whether the service is there on this device.
    virtual bool isSupported() const = 0;
    virtual bool canShowAchievementBanners() const { return false; }
    virtual void setShowAchievementBanners(bool on) { (void)on; }
    virtual bool isAuthenticated() const = 0;
    // Each answers later with its succeeded or failed answer; a view with opened, then closed.
    virtual void authenticateLocalPlayer() = 0;
    virtual void showLeaderboard(const std::string& boardId) = 0;
    virtual void showAchievements() = 0;
    virtual void reportAchievement(const std::string& achievementId, double percent) = 0;
    virtual void reportScore(const std::string& boardId, long long score) = 0;
    virtual void resetAchievements() = 0;
};

enum class RateBoxNotice { Shown, Rated, Later, Never };

// The rating prompt's service: it keeps whether this version was rated and when to ask.
class RateBoxBackend : public AnsweringBackend<RateBoxNotice> {
public:
    static const std::vector<std::string>& classNames();

    struct Texts {
        std::string title, message, rateNow, notNow, dontAskAgain;
    };

    virtual bool isSupported() const = 0;
    // The store's application id, the prompt's texts and the service's four conditions.
    virtual void setUp(const std::string& appId, const Texts& texts, const std::array<double, 4>& conditions) = 0;
    virtual void setAutoPrompt(bool on) = 0;
    virtual void incrementLaunches() = 0;
    virtual bool conditionsMet() const = 0;
    virtual bool currentVersionRated() const = 0;
    // Shows the prompt; Shown follows, then the player's choice.
    virtual void showPrompt(const Texts& texts) = 0;
};

enum class ShareService { Facebook, Twitter, SinaWeibo };

// One share sheet of one service: its content, then opened. Its status notices carry the
// service's status text.
class ShareSheet : public AnsweringBackend<std::string> {
public:
    virtual void clearContent() = 0;
    virtual bool addUrl(const std::string& url) = 0;
    virtual bool addImage(const PicturePtr& image) = 0;
    virtual bool setMessage(const std::string& message) = 0;
    virtual void open() = 0;
};

class SocialBackend {
public:
    static const std::vector<std::string>& classNames();
    virtual ~SocialBackend() = default;
    virtual bool isSupported() const = 0;
    virtual std::shared_ptr<ShareSheet> createSheet(ShareService service) = 0;
};

// Android's device-property reader. The properties come in the order the device module logs
// them: system name, version, build, SDK version and description, product model, brand, name,
// version, board, processor and manufacturer, graphics-library version, screen density, heap.
struct DeviceProperties {
    struct Property {
        std::string label, value;
    };
    std::vector<Property> properties;
    double processorUsage = 0;
    double totalMemoryBytes = 0, freeMemoryBytes = 0;
};

class DevicePropertiesReader : public AnsweringBackend<DeviceProperties> {
public:
    static const std::vector<std::string>& classNames();
    // Answers once, with the properties parsed.
    virtual void read() = 0;
};

// --- advertising ----------------------------------------------------------------------------

enum class AdNetworkAnswerKind { BannerReceived, BannerFailed, FullScreenReceived, FullScreenFailed };
// An answer of the ad network, with the number of the banner request it belongs to (0 for
// full-screen ads).
struct AdNetworkAnswer {
    AdNetworkAnswerKind kind;
    unsigned banner = 0;
};

// The ad network's medium-rectangle banner and its cached full-screen ad.
class AdNetworkBackend : public AnsweringBackend<AdNetworkAnswer> {
public:
    static const std::vector<std::string>& classNames();
    virtual bool isSupported() const = 0;
    virtual void setKey(const std::string& key) = 0;
    // Shows a banner of the size name ("IAB_MRECT") at the position code; answers later for
    // request `banner`.
    virtual void showBanner(const std::string& size, int position, unsigned banner) = 0;
    virtual void hideBanner() = 0;
    // Caches a full-screen ad; received or failed follows.
    virtual void cacheFullScreen() = 0;
    virtual void showFullScreen() = 0;
};

enum class StageAdAnswer { ActionStarted, ActionComplete, LoadFailed, Unloaded };
// The stage banner (docked at the top or bottom) and the stage full-screen ad.
struct StageAdNotice {
    bool fullScreen = false;
    StageAdAnswer kind;
};
class StageAdBackend : public AnsweringBackend<StageAdNotice> {
public:
    static const std::vector<std::string>& classNames();
    virtual bool isSupported() const = 0;
    virtual void makeBanner(bool top) = 0;
    virtual void attachBanner() = 0;
    virtual void detachBanner() = 0;
    virtual void makeFullScreen() = 0;
};

enum class IAdAnswer {
    BannerActionBegan,
    BannerActionFinished,
    BannerLoaded,
    BannerFailed,
    FullScreenLoaded,
    FullScreenFailed,
    FullScreenActionBegan,
    FullScreenActionFinished,
};
struct IAdNotice {
    IAdAnswer kind;
    bool leavesApplication = false;  // a banner action that opens another program
};
// The phone system's own advertising service.
class IAdBackend : public AnsweringBackend<IAdNotice> {
public:
    static const std::vector<std::string>& classNames();
    virtual bool isAvailable() const = 0;
    virtual bool offersFullScreen() const = 0;
    virtual void createBanner(bool top) = 0;
    virtual void setBannerVisible(bool visible, bool animated) = 0;
    virtual void destroyBanner() = 0;
    virtual void loadFullScreen(bool option) = 0;
};

// --- local notifications ------------------------------------------------------------------------

struct NotificationRequest {
    std::string code;  // the kind; a later notice of the same code replaces the earlier one
    std::string tickerText, title, body, actionLabel;
    unsigned number = 0;
    bool alert = true, cancelOnSelect = false, hasAction = true, ongoing = true, playSound = true,
         repeatAlertUntilAcknowledged = true, vibrate = true;
};
struct NotificationNotice {
    enum class Kind { Action, Status } kind;
    std::string detail;
};
class NotificationBackend : public AnsweringBackend<NotificationNotice> {
public:
    static const std::vector<std::string>& classNames();
    virtual void notify(const NotificationRequest& request) = 0;
};

}  // namespace framework
