// The between-battles advertisement of the installed program: the maker's promotion picture,
// which opens a link when tapped, or the ad network's medium rectangle, as promotion settings
// downloaded once per run from the asset host say, shown by a countdown of requests. Never
// ready in a browser. A showing lies above everything on the stage, the popups included,
// until its close button is tapped.
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "framework/extensions/ModuleSupport.h"
#include "framework/host/PictureOps.h"
#include "runtime/EventDispatcher.h"

namespace gyrfal {
class Button;
class Sprite;
class Texture;
}  // namespace gyrfal

class HalcyardInterstitialModule : public runtime::EventDispatcher,
      public framework::ModuleInstance<HalcyardInterstitialModule> {
    struct PrivateClass;
    friend class framework::ModuleInstance<HalcyardInterstitialModule>;
    static std::unique_ptr<HalcyardInterstitialModule> create();

public:
    explicit HalcyardInterstitialModule(const PrivateClass&);
    ~HalcyardInterstitialModule() override;

    void ini();
    bool isReady() const { return _bReady; }
    // One request; a hard one shows whenever the module is ready and idle. "iterstitial_close"
    // follows at once when nothing is shown, else when the showing closes.
    void show(bool hard = false);
    void hide();

    // What the promotion settings say for this program: the first item listing `version`, its
    // edition's group for the system kind `os` ("web" off phones and tablets). Links and the
    // picture's address are kept only when safe; the period is NaN when it is not a number.
    struct Promotion {
        std::string url;
        std::string imagePath;
        bool adNetwork = false;
        std::string keyBanner;
        std::string keyFullScreen;
        std::optional<double> repeat;  // none: no item matched
        bool matched() const { return repeat.has_value(); }
    };
    static Promotion readPromotion(const pugi::xml_document* xml, const std::string& version, const std::string& os,
                                   bool lite);

    // What tests look at.
    const std::shared_ptr<pugi::xml_document>& settings() const { return _xmlIntersial; }
    bool showing() const { return _bShowed; }
    // Countdown and period; no number (NaN) until settings matched.
    double countdown() const { return _bCurrent; }
    double period() const { return _bRepeat; }
    bool adNetwork() const { return _iAds; }
    const std::string& link() const { return _stUrl; }
    const std::string& imagePath() const { return _stImagePath; }
    const std::shared_ptr<gyrfal::Button>& pictureButton() const { return _btnAds; }
    const std::shared_ptr<gyrfal::Button>& closeButton() const { return _btnClose; }
    // Where a showing is laid: the top child of the stage while it lasts.
    const std::shared_ptr<gyrfal::Sprite>& layer() const { return _layer; }

private:
    void loadSettings();
    void onSettings(const std::shared_ptr<pugi::xml_document>& xml);
    void loadAds();
    void becomeReady();
    void showAd();
    void showPicture();
    void showNetworkAd();
    void addCloseButton();
    void handlerAdsLoaded(unsigned banner);
    void handlerAdsFailed(unsigned banner);
    void handlerGoTo();
    void closeAd();
    void finishClosing();
    void keepOnTop();

    bool _bReady = false;
    framework::BusyForm _sprBusySprite;
    std::shared_ptr<pugi::xml_document> _xmlIntersial;
    std::string _stImagePath;
    std::string _stUrl;
    bool _bShowed = false;
    bool _bClosing = false;  // the showing shrinks away; the next one waits for it
    framework::PicturePtr _bmpAds;
    std::shared_ptr<gyrfal::Texture> _txtAds;
    std::shared_ptr<gyrfal::Button> _btnAds;
    std::shared_ptr<gyrfal::Button> _btnClose;
    double _bRepeat = std::nan("");
    double _bCurrent = 0;
    bool _iAds = false;
    std::string _keyBanner;
    std::string _keyFullScreen;

    std::shared_ptr<gyrfal::Sprite> _layer;
    unsigned _adBanner = 0;  // the banner request the showing on screen waits for
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
