// The framework facade: one object between the game and the platform. Platform kind, app
// descriptor, the fit of the 1024 x 768 design space, preroll and readiness, GPU context
// events, file loaders, the framework's own store, analytics, frame delays, the asset scale
// and access to the service modules.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "framework/extensions/DownloadRules.h"
#include "framework/host/PictureOps.h"
#include "runtime/EventDispatcher.h"
#include "framework/host/FrameworkHost.h"
#include "framework/host/GyrfalHost.h"
#include "framework/host/NativeLibrary.h"
#include "runtime/Value.h"
#include "util/GameState.h"

class AddonsDepositary;
namespace framework {
class AnalyticsTracker;
}
class HalcyardTraceModule;
class HalcyardGameCenterModule;
class HalcyardInterstitialModule;
class HalcyardRateBoxModule;
class HalcyardAdMobModule;
class HalcyardIAdsModule;
class HalcyardQerrinIAdsModule;
class HalcyardNotificationModule;
class HalcyardSocialModule;
class HalcyardDevicesModule;
class HalcyardMoreGamesSprite;

class HalcyardGameFrameworkAddons : public runtime::EventDispatcher,
                                    public GameSingleton<HalcyardGameFrameworkAddons> {
public:
    static constexpr const char* ANDROID = "android";
    static constexpr const char* IOS = "ios";
    static constexpr const char* WEB = "web";
    static constexpr const char* GAME_FULL = "game_full";
    static constexpr const char* GAME_LITE = "game_lite";
    static constexpr const char* SCALE_SHOW_ALL = "all";
    static constexpr const char* SCALE_NO_BORDER = "no_border";
    static constexpr const char* STORE_SUFFIX = "_extensions_v0.4";
    const std::string version = "1.0.2";

    // A preroll or border picture: nothing, a path of the installation, or a picture.
    using Picture = std::variant<std::monostate, std::string, framework::PicturePtr>;
    using XmlPtr = std::shared_ptr<pugi::xml_document>;

    // The platform the facade runs on; set before the first use of `instance`. The facade, the
    // framework's singletons and this binding hold the application they run on: the one reset
    // (GameState::resetAll) drops them before the application goes.
    static void bindHost(std::shared_ptr<framework::FrameworkHost> host,
                         std::shared_ptr<framework::NativeLibrary> library);

    explicit HalcyardGameFrameworkAddons(GameSingleton::Token);
    ~HalcyardGameFrameworkAddons() override;

    framework::FrameworkHost& host() const { return *_host; }
    const std::shared_ptr<framework::FrameworkHost>& hostPtr() const { return _host; }
    framework::NativeLibrary* library() const { return _library.get(); }

    // --- runtime kind
    bool isAir() const;
    bool isBrowser() const;
    bool isIOs() const;
    bool isAndroid() const;
    const std::string& os() const { return _stOs; }

    // --- start-up: once, before the GPU framework is set.
    void ini(const std::string& appleId, Picture preroll, Picture border, const std::string& descriptorXml,
             bool debug = false, const std::string& scale = SCALE_SHOW_ALL);
    bool initialized() const { return _bInitialized; }

    // --- descriptor (none before ini)
    const std::optional<std::string>& app_name() const { return _stAppName; }
    const std::optional<std::string>& app_version() const { return _stAppVersion; }
    const std::optional<std::string>& apple_id() const { return _stApleId; }
    std::string getAppProperty(const std::string& name) const;
    bool debug() const { return _bDebug; }
    bool landscape() const { return _aspectRatio == "landscape"; }
    bool portrait() const { return !landscape(); }
    const std::string& game_type() const { return _stGameType; }
    void setGameType(const std::string& type) { _stGameType = type; }

    // --- geometry
    const framework::ViewRect& resolution() const { return _pAssetGameResolution; }
    void setResolution(const framework::ViewRect& r) { _pAssetGameResolution = r; }
    // The fit of the design space into w x h device pixels; empty when either is not positive.
    framework::ViewRect transformViewPort(double w, double h) const;
    framework::ViewRect viewPortFillScreen() const;
    framework::ViewRect viewPortStage() const;
    void updateViewPort();
    double top() const;
    double bottom() const;
    double left() const;
    double right() const;

    // --- the native stage; none before ini.
    std::shared_ptr<runtime::NativeStage> stage() const;

    // --- the fixed small viewport of older devices, each computed once and kept
    // True when the full screen's shorter side is 768 or 1536 pixels.
    bool iPad() const;
    // 480 x 320, or 512 x 384 on an iPad; width and height swapped for portrait.
    framework::ViewRect viewPort() const;

    // --- asset scale
    double getScale(bool force = false) const;
    std::string getPathByScale(const std::string& path, bool force = false) const;
    const std::string& getAtlasXMLbyScale(const std::string& xml) const { return xml; }

    // --- GPU framework and preroll
    void setGyrfal(std::shared_ptr<framework::GyrfalHost> gyrfal);
    const std::shared_ptr<framework::GyrfalHost>& gyrfal() const { return _gyrfal; }
    void clearPreroll();
    bool prerollShown() const { return _prerollHandle >= 0; }
    // The progress bar over the preroll, none once it has gone.
    const framework::NativeObjectPtr& progressBar() const { return _mcPreloader; }
    int borderCount() const { return static_cast<int>(_borderHandles.size()); }
    unsigned readinessCount() const { return _nBorder; }
    // The latest progress of the depositary manager while the preroll is up (0 to 1).
    double prerollProgress() const { return _prerollProgress; }
    const std::shared_ptr<AddonsDepositary>& depositary() const { return _depositary; }

    // --- loaders: each calls back once, later, with the result or with none.
    void asyncLoadBytes(const std::string& path, std::function<void(std::optional<std::string>)> callback);
    // With `rules` (downloads from the asset host): a web address must be a safe https link,
    // the file stays within the cap, and a picture within the largest size.
    void asyncLoadImage(const std::string& path, std::function<void(framework::PicturePtr)> callback,
                        std::optional<framework::DownloadRules> rules = std::nullopt);
    // The same for a caller that draws nothing with the pixels: the file is checked whole and
    // the picture answered holds its size and no pixels.
    void asyncLoadImageSize(const std::string& path, std::function<void(framework::PicturePtr)> callback);
    void asyncLoadAtf(const std::string& path, std::function<void(std::optional<std::string>)> callback);
    // With `rules`, as for pictures, and a document that declares a DOCTYPE is refused.
    void asynLoadXML(const std::string& path, std::function<void(XmlPtr)> callback,
                     std::optional<framework::DownloadRules> rules = std::nullopt);
    // Tries the paths from the front (the list shrinks); none when every one fails.
    void asynLoadXMLByPathes(std::shared_ptr<std::vector<std::string>> paths, std::function<void(XmlPtr)> callback);
    // Where a path is read from: none when it is refused (plain http, a path leaving the
    // assets folder, an absolute or drive path).
    std::optional<std::string> resolveAddress(const std::string& path) const;

    void getUrl(const std::string& url);

    // --- the framework's own store
    void setLocalStore(const std::string& name, runtime::Value value);
    // The stored value itself (changes in place reach the disk with the next write), or none.
    runtime::Value* getLocalStore(const std::string& name);

    // To the analytics tracker the build binds; nothing without one.
    void trackEvent(const std::string& action);

    // --- frame delays: GPU frames (only while rendering) and the runtime's own frames.
    void delay(std::function<void()> fn, double frames = 1);
    void delayNative(std::function<void()> fn, double frames = 1);

    // --- background tint (colours 0xRRGGBB)
    // With bars around the design space (a viewport not at (0, 0)), fades the native stage's
    // colour, which the bars show, towards the average of 5 x 5 evenly spaced points of the GPU
    // stage as drawn. Nothing happens where the stage cannot be read back.
    void ambilight();
    // The native stage's colour becomes `from` at once; the GPU stage's colour then moves to
    // `to` in equal steps per channel, one each GPU frame, arriving at frame `frames` (at least
    // one), and `onComplete` runs. A fade still running is cancelled without its completion.
    void changeStageColor(unsigned from, unsigned to, int frames = 30, std::function<void()> onComplete = nullptr);

    const std::string& more_games_url() const { return _moreGamesUrl; }
    const std::string& language() const;
    void setLanguage(const std::string& language);
    void traceMemory() const;
    void update();
    void natificate();
    framework::PicturePtr icon() const { return nullptr; }
    framework::PicturePtr iconBitmapData() const { return nullptr; }
    std::shared_ptr<HalcyardMoreGamesSprite> getMoreGamesForm(bool landscape = true) const;
    static std::string getTimeFormat(double seconds, int detail = 2);

    // --- modules
    HalcyardGameCenterModule& gamecenter() const;
    HalcyardInterstitialModule& interstitial() const;
    HalcyardRateBoxModule& ratebox() const;
    HalcyardAdMobModule& admob() const;
    HalcyardIAdsModule& iadsqerrin() const;
    HalcyardQerrinIAdsModule& iads() const;
    HalcyardNotificationModule& notifications() const;
    HalcyardSocialModule& social() const;
    HalcyardDevicesModule& devices() const;
    HalcyardTraceModule& trace_module() const;

private:
    struct Delay {
        double remaining;
        std::function<void()> fn;
    };
    static void tickDelays(std::list<Delay>& delays);

    // Reads `address` through the host; none a native frame later (logging `refused` with the
    // path) when it was refused, and `failed` with the address logged when the load fails.
    // `maxBytes` above 0 caps the file.
    void loadAddress(const std::optional<std::string>& address, const std::string& path, const std::string& refused,
                     const std::string& failed, framework::FrameworkHost::BytesCallback done, std::size_t maxBytes = 0);
    // asyncLoadBytes with the loaded file shared rather than copied.
    // A picture decoded, or with `pixels` false only checked and measured.
    void loadImage(const std::string& path, std::function<void(framework::PicturePtr)> callback,
                   std::optional<framework::DownloadRules> rules, bool pixels);
    void loadSharedBytes(const std::string& path, framework::FrameworkHost::BytesCallback done,
                         const std::optional<framework::DownloadRules>& rules = std::nullopt);
    // Where a download with rules is read from: none for a web address that is not a safe link.
    std::optional<std::string> resolveDownload(const std::string& path,
                                               const std::optional<framework::DownloadRules>& rules) const;
    void readDescriptor(const std::string& descriptorXml);
    // The fit the game is shown with: the full screen on the installed program, the stage in
    // a page.
    framework::ViewRect screenFit() const;
    void startPreroll();
    void loadPicture(const Picture& picture, std::function<void(framework::PicturePtr)> done);
    void placePreroll(framework::PicturePtr picture);
    void placeProgressBar();
    void showProgress(double progress);
    void placeBorders(framework::PicturePtr picture);
    void onContextCreated();
    void onActivated();
    void onDeactivated();
    void countStep();
    void checkReady();

    std::shared_ptr<framework::FrameworkHost> _host;
    std::shared_ptr<framework::NativeLibrary> _library;
    std::shared_ptr<framework::GyrfalHost> _gyrfal;

    std::string _stOs;
    std::unique_ptr<pugi::xml_document> _xmlApp;
    std::optional<std::string> _stAppName, _stAppVersion, _stApleId;
    std::string _aspectRatio;
    std::string _stScale = SCALE_SHOW_ALL;
    bool _bDebug = false;
    bool _bInitialized = false;
    std::string _stGameType = GAME_FULL;
    framework::ViewRect _pAssetGameResolution{0, 0, 1024, 768};

    Picture _doPreroll, _doPrerollBorder;
    int _prerollHandle = -1;
    framework::NativeObjectPtr _mcPreloader;
    std::shared_ptr<tween::Tweenable> _begun;  // the bar's fill, as the tweens see it
    int _barHandle = -1;
    std::vector<int> _borderHandles;
    bool _bPrerollCleared = false;
    double _prerollProgress = 0;
    bool _listeningProgress = false;
    unsigned _nBorder = 0;

    bool _bFirstContext = true;
    bool _bActive = true;
    std::shared_ptr<runtime::LocalStore> _store;
    std::shared_ptr<framework::AnalyticsTracker> _tracker;
    std::string _moreGamesUrl;
    std::shared_ptr<AddonsDepositary> _depositary;

    std::list<Delay> _gpuDelays, _nativeDelays;

    // The one background fade running, driven by GPU-frame delays; a newer fade bumps the run
    // so the older one's pending step does nothing.
    struct ColorFade {
        unsigned from = 0, to = 0;
        int frames = 1, done = 0;
        std::function<void(unsigned)> apply;
        std::function<void()> onComplete;
    };
    void fadeColor(ColorFade fade);
    void stepColorFade(unsigned run);
    std::optional<ColorFade> _colorFade;
    unsigned _colorFadeRun = 0;
    mutable std::optional<bool> _bIPad;
    mutable std::optional<framework::ViewRect> _viewPort;
};
