// Scripted service backends for the modules' tests: each records what it was asked and answers
// when the test says, on the frame it chooses (or never).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/extensions/ExtensionBackends.h"
#include "runtime/ClassRegistry.h"

namespace fakes {

// Analytics as "account|category|action" lines.
class RecordingTracker : public framework::AnalyticsTracker {
public:
    // Holds a reference, not a copy, so the vector has to outlive the tracker.
    explicit RecordingTracker(std::vector<std::string>& into) : _into(into) {}
    void start(const std::string& account) override { _account = account; }
    // The account is read at the moment of the event, so a line carries whatever start() was last
    // given, and an event sent before start() has nothing in front of its first bar.
    void trackEvent(const std::string& category, const std::string& action) override {
        _into.push_back(_account + "|" + category + "|" + action);
    }
    // Registers a factory, not an instance: each run of it makes a fresh tracker with its own
    // account, yet all of them append to the one vector. That way the test sees every event in
    // order, whoever created the tracker. The vector must live as long as the factory can still
    // run.
    static void bind(runtime::ClassRegistry& registry, std::vector<std::string>& into) {
        registry.registerClass<framework::AnalyticsTracker>(framework::AnalyticsTracker::CLASS,
                                                            [&into] { return std::make_shared<RecordingTracker>(into); });
    }

private:
    std::vector<std::string>& _into;
    std::string _account;
};

// Whether one of the recorded lines is of that action ("|action" at its end).
inline bool tracked(const std::vector<std::string>& analytics, const std::string& action) {
    // Compares only the tail: for "a|b|start" (9 characters) and "start" (5) the comparison begins
    // at position 4. The size test has to come first, because with an action longer than the line
    // the unsigned subtraction would wrap round.
    for (const auto& a : analytics)
        if (a.size() >= action.size() && a.compare(a.size() - action.size(), action.size(), action) == 0) return true;
    return false;
}

// The public flags are what the queries return, and a test may change them at any time. Each
// request is only written to calls, in the order it came; apart from the login case below nothing
// happens until the test calls say().
class ScriptedGameCenter : public framework::GameCenterBackend {
public:
    using Answer = framework::GameCenterAnswer;
    bool supported = true;
    bool authenticated = false;
    bool banners = true, bannersOn = false;
    std::vector<std::string> calls;
    // Answers given at once, inside the call that asked (a backend that breaks the rule).
    bool answerInsideLogin = false;

    bool isSupported() const override { return supported; }
    bool canShowAchievementBanners() const override { return banners; }
    void setShowAchievementBanners(bool on) override { bannersOn = on; }
    bool isAuthenticated() const override { return authenticated; }
    void authenticateLocalPlayer() override {
        calls.push_back("login");
        // The call is recorded before the answer goes out, and the answer then runs before this
        // method returns. The caller thus finds its listener already run and the player logged in
        // while it is still inside its own request.
        if (answerInsideLogin) say(Answer::LoginSucceeded);
    }
    void showLeaderboard(const std::string& id) override { calls.push_back("leaderboard " + id); }
    void showAchievements() override { calls.push_back("achievements"); }
    void reportAchievement(const std::string& id, double percent) override {
        // The cast cuts the fraction off instead of rounding, so 99.9 is recorded as 99 and tests
        // should expect whole numbers.
        calls.push_back("achievement " + id + " " + std::to_string(static_cast<int>(percent)));
    }
    void reportScore(const std::string& id, long long score) override {
        calls.push_back("score " + id + " " + std::to_string(score));
    }
    void resetAchievements() override { calls.push_back("reset"); }

    // The service's answer now; a successful login logs the player in first.
    void say(Answer a) {
        // The flag changes before the answer is delivered, so a listener that asks
        // isAuthenticated() from inside its handler already gets true. No other answer touches the
        // flag; a test that wants the player logged out sets it itself.
        if (a == Answer::LoginSucceeded) authenticated = true;
        answer(a);
    }
    // The factory hands out the same object each time, so the test's pointer and the code under
    // test share one script and one list of calls. The lambda's copy of self keeps that object
    // alive for as long as the factory exists. Pass the pointer that owns this very object, since
    // nothing checks that self and this agree.
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedGameCenter> self) {
        framework::bindExtension<framework::GameCenterBackend>(registry, classNames(), [self] { return self; });
    }
};

// Takes no decision of its own: met and rated are plain answers set by the test, and launches are
// recorded but not counted towards them.
class ScriptedRateBox : public framework::RateBoxBackend {
public:
    using Notice = framework::RateBoxNotice;
    bool supported = true, met = true, rated = false;
    std::vector<std::string> calls;
    std::string appId;
    Texts texts;

    bool isSupported() const override { return supported; }
    // Texts and id are kept whole for the test to inspect, while the four numbers go into the line
    // only as their sum. std::to_string prints a double with six decimals, so 1, 2, 3 and 4 give
    // "setUp 10.000000". Swapping two of the numbers does not change the line.
    void setUp(const std::string& id, const Texts& t, const std::array<double, 4>& c) override {
        appId = id;
        texts = t;
        calls.push_back("setUp " + std::to_string(c[0] + c[1] + c[2] + c[3]));
    }
    void setAutoPrompt(bool on) override { calls.push_back(on ? "autoPrompt on" : "autoPrompt off"); }
    void incrementLaunches() override { calls.push_back("launch"); }
    bool conditionsMet() const override { return met; }
    bool currentVersionRated() const override { return rated; }
    // Only the title is recorded; the texts member still holds what setUp() was given, not what
    // the prompt was shown with.
    void showPrompt(const Texts& t) override { calls.push_back("prompt " + t.title); }
    void say(Notice n) { answer(n); }
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedRateBox> self) {
        framework::bindExtension<framework::RateBoxBackend>(registry, classNames(), [self] { return self; });
    }
};

class ScriptedSheet : public framework::ShareSheet {
public:
    std::vector<std::string> calls;
    // The result of setMessage(). A refused message is still written to calls, so a test can tell
    // "asked and refused" from "never asked".
    bool takesMessages = true;
    void clearContent() override { calls.push_back("clear"); }
    // Links and pictures are always accepted; only messages can be refused.
    bool addUrl(const std::string& url) override {
        calls.push_back("url " + url);
        return true;
    }
    bool addImage(const framework::PicturePtr&) override {
        calls.push_back("image");
        return true;
    }
    bool setMessage(const std::string& m) override {
        calls.push_back("message " + m);
        return takesMessages;
    }
    void open() override { calls.push_back("open"); }
    void say(const std::string& status) { answer(status); }
};

class ScriptedSocial : public framework::SocialBackend {
public:
    bool supported = true;
    // Copied into each sheet when it is created, so a change here affects later sheets only; for
    // an open sheet set its own takesMessages.
    bool sheetsTakeMessages = true;
    // Runs parallel to services: sheets[i] was created for services[i]. Both grow by one per
    // createSheet() and neither is ever trimmed, so closed sheets stay here for the test to look
    // at.
    std::vector<std::shared_ptr<ScriptedSheet>> sheets;
    std::vector<framework::ShareService> services;
    bool isSupported() const override { return supported; }
    std::shared_ptr<framework::ShareSheet> createSheet(framework::ShareService service) override {
        services.push_back(service);
        sheets.push_back(std::make_shared<ScriptedSheet>());
        sheets.back()->takesMessages = sheetsTakeMessages;
        // The caller and the list share the sheet, which lets the test answer through
        // sheets.back()->say() after the code under test has opened it.
        return sheets.back();
    }
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedSocial> self) {
        framework::bindExtension<framework::SocialBackend>(registry, classNames(), [self] { return self; });
    }
};

// The ad network: what it was asked, as "key K", "banner SIZE POSITION #N", "hide", "cache"
// and "show full screen"; answers when the test says.
class ScriptedAdNetwork : public framework::AdNetworkBackend {
public:
    using Kind = framework::AdNetworkAnswerKind;
    bool supported = true;
    // A network that answers inside the show call (a backend that breaks the rule).
    bool answerInsideShow = false;
    std::vector<std::string> calls;
    // The number from the latest showBanner(), kept so that a test can answer for the current
    // banner, or deliberately for an older one.
    unsigned lastBanner = 0;

    bool isSupported() const override { return supported; }
    void setKey(const std::string& key) override { calls.push_back("key " + key); }
    // Number and call are stored before the optional inside answer, so a listener running within
    // this call already sees them. Size "S", position 2 and banner 7 are recorded as "banner S 2
    // #7".
    void showBanner(const std::string& size, int position, unsigned banner) override {
        lastBanner = banner;
        calls.push_back("banner " + size + " " + std::to_string(position) + " #" + std::to_string(banner));
        if (answerInsideShow) say(Kind::BannerReceived, banner);
    }
    void hideBanner() override { calls.push_back("hide"); }
    void cacheFullScreen() override { calls.push_back("cache"); }
    void showFullScreen() override { calls.push_back("show full screen"); }
    // Without a number the answer carries banner 0, not lastBanner; a test answering for a
    // particular banner has to pass its number.
    void say(Kind kind, unsigned banner = 0) { answer({kind, banner}); }
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedAdNetwork> self) {
        framework::bindExtension<framework::AdNetworkBackend>(registry, classNames(), [self] { return self; });
    }
};

// The stage banner: "banner top" / "banner bottom", "attach", "detach", "full screen".
class ScriptedStageAd : public framework::StageAdBackend {
public:
    using Kind = framework::StageAdAnswer;
    bool supported = true;
    std::vector<std::string> calls;

    bool isSupported() const override { return supported; }
    void makeBanner(bool top) override { calls.push_back(top ? "banner top" : "banner bottom"); }
    void attachBanner() override { calls.push_back("attach"); }
    void detachBanner() override { calls.push_back("detach"); }
    void makeFullScreen() override { calls.push_back("full screen"); }
    // The answer's fields stand in the opposite order to the parameters: the full screen flag
    // first, then the kind.
    void say(Kind kind, bool fullScreen = false) { answer({fullScreen, kind}); }
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedStageAd> self) {
        framework::bindExtension<framework::StageAdBackend>(registry, classNames(), [self] { return self; });
    }
};

// The phone system's ads: "banner top" / "banner bottom", "visible 0|1 animated|still",
// "destroy", "load full screen 0|1".
class ScriptedIAd : public framework::IAdBackend {
public:
    using Kind = framework::IAdAnswer;
    bool available = true, fullScreen = true;
    std::vector<std::string> calls;

    bool isAvailable() const override { return available; }
    bool offersFullScreen() const override { return fullScreen; }
    void createBanner(bool top) override { calls.push_back(top ? "banner top" : "banner bottom"); }
    void setBannerVisible(bool visible, bool animated) override {
        // The std::string around the first literal is needed: two character pointers cannot be
        // added, so the chain has to start from a string. Showing with animation gives "visible 1
        // animated".
        calls.push_back(std::string("visible ") + (visible ? "1" : "0") + (animated ? " animated" : " still"));
    }
    void destroyBanner() override { calls.push_back("destroy"); }
    void loadFullScreen(bool option) override { calls.push_back(std::string("load full screen ") + (option ? "1" : "0")); }
    // Here the kind comes first and the flag second, unlike the stage banner's answer.
    void say(Kind kind, bool leavesApplication = false) { answer({kind, leavesApplication}); }
    void bind(runtime::ClassRegistry& registry, std::shared_ptr<ScriptedIAd> self) {
        framework::bindExtension<framework::IAdBackend>(registry, classNames(), [self] { return self; });
    }
};

}  // namespace fakes
