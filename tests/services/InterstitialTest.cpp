// The interstitial against a loopback HTTPS asset host: the countdown of requests, a request
// during a showing, the picture showing's frames and its one closing event, the ad-network
// showing on a scripted network, and every way of failing, each ending in one event.
#include <cmath>

#include "ServicesEnv.h"
#include "TestPictures.h"
#include "framework/extensions/HalcyardAdMobModule.h"
#include "framework/extensions/HalcyardInterstitialModule.h"
#include "gyrfal/Button.h"
#include "gyrfal/Quad.h"

namespace {

const std::string kPromoPath = "/ads/mobile/com.halcyard.vardemont/promo.xml";

// One settings entry of the desktop's "web" kind.
std::string item(const std::string& version, const std::string& repeat, const std::string& image,
                 const std::string& url = "https://www.portal.example/promo") {
    return "<item><version>" + version + "</version><repeat>" + repeat + "</repeat><full><web><url>" + url +
           "</url><image>" + image + "</image></web></full></item>";
}
std::string promo(const std::string& items) { return "<promo>" + items + "</promo>"; }

class InterstitialTest : public testing_support::ServicesTest {
protected:
    HalcyardInterstitialModule& ad() { return HalcyardInterstitialModule::instance(); }
    void listen() override {
        for (const char* e : {Events::INTERSTITIAL_READY, Events::INTERSTITIAL_ERROR, Events::INTERSTITIAL_VIEW_CLOSED})
            ad().addEventListener(e, [this](const runtime::Event& ev) { events.push_back(ev.type()); });
    }
    // Settings with one entry and a picture, served; ready or errored when this returns.
    void startWith(const std::string& settings, const std::string& picture = testing_support::solidPng(40, 30, 0xFFFF0000)) {
        server.serve(kPromoPath, settings);
        server.serve("/promo.png", picture);
        start();
        ASSERT_TRUE(until([this] { return !events.empty(); }));
    }
    std::string image() const { return server.base() + "/promo.png"; }
    int count(const char* e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    // Closes the showing on screen through its close button, as a player does.
    void closeByTap() {
        ASSERT_TRUE(until([this] { return ad().closeButton() != nullptr; }));
        auto b = ad().closeButton();
        run->tap(b->x() + b->width() / 2, b->y() + b->height() / 2);
        ASSERT_TRUE(until([this] { return !ad().layer(); }));
    }

    std::vector<std::string> events;
};

// Which of 26 soft requests show, by the period in the settings.
TEST_F(InterstitialTest, SoftRequestsShowByTheCountdown) {
    struct Case {
        const char* repeat;
        double period, countdown;
        std::vector<int> shown;  // request numbers from 1
    } cases[] = {
        {"10", 10, 5, {5, 15, 25}},
        {"", 10, 5, {5, 15, 25}},
        {"7", 7, 4, {4, 11, 18, 25}},
        {"1", 1, 1, {}},
        {"0", 0, 0, {}},
        {"often", NAN, NAN, {}},
    };
    for (auto& c : cases) {
        events.clear();
        startWith(promo(item("1.0.0", c.repeat, image())));
        ASSERT_TRUE(ad().isReady()) << c.repeat;
        EXPECT_TRUE(std::isnan(c.period) ? std::isnan(ad().period()) : ad().period() == c.period) << c.repeat;
        EXPECT_TRUE(std::isnan(c.countdown) ? std::isnan(ad().countdown()) : ad().countdown() == c.countdown) << c.repeat;
        std::vector<int> shown;
        for (int r = 1; r <= 26; ++r) {
            ad().show();
            if (ad().showing()) {
                shown.push_back(r);
                ad().hide();
                ASSERT_TRUE(until([this] { return !ad().layer(); }));
            }
        }
        if (std::string(c.repeat) == "1" || std::string(c.repeat) == "0")
            for (int r = 1; r <= 26; ++r) c.shown.push_back(r);
        EXPECT_EQ(shown, c.shown) << "repeat \"" << c.repeat << "\"";
        // Every request closed once: at once, or when its showing closed.
        EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 26) << c.repeat;
    }
}

TEST_F(InterstitialTest, HardRequestsShowWhenIdleAndStepTheCountdownOnce) {
    startWith(promo(item("1.0.0", "10", image())));
    ASSERT_EQ(ad().countdown(), 5);
    ad().show(true);
    EXPECT_TRUE(ad().showing());
    EXPECT_EQ(ad().countdown(), 4);
    ad().show(true);  // during the showing: closed at once, the showing goes on
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 1);
    EXPECT_TRUE(ad().showing());
    EXPECT_EQ(ad().countdown(), 3);
    closeByTap();
    ad().show();
    EXPECT_EQ(ad().countdown(), 2);
    EXPECT_FALSE(ad().showing());
    // A setting that is not a number: soft requests never show, hard ones do.
    events.clear();
    startWith(promo(item("1.0.0", "soon", image())));
    ad().show();
    EXPECT_FALSE(ad().showing());
    ad().show(true);
    EXPECT_TRUE(ad().showing());
}

// The picture pops in over 20 frames under its close button; a tap on it opens the link and
// stays; the close button shrinks it away and sends one closing event. Above the popup that
// the caller lays on the stage afterwards, all the while.
TEST_F(InterstitialTest, ThePictureShowingLiesAboveThePopupAndClosesOnce) {
    startWith(promo(item("1.0.0", "10", image())));
    auto stage = run->gyrfal->stage();
    ad().show(true);
    auto popup = gyrfal::Quad::create(1024, 768, 0x123456);  // what the fail popup lays down next
    stage->addChild(popup);
    ASSERT_TRUE(ad().pictureButton());
    EXPECT_EQ(ad().pictureButton()->scaleX(), 0);
    frames(1);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad().layer());
    frames(17);
    EXPECT_FALSE(ad().closeButton()) << "not before the pop-in is over";
    ASSERT_TRUE(until([this] { return ad().closeButton() != nullptr; }));
    EXPECT_EQ(ad().pictureButton()->scaleX(), 1);
    EXPECT_TRUE(run->logged("CLOSE BTN"));
    EXPECT_TRUE(tracked("interstitial_show"));
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad().layer());
    // The close button sits at the visible top right.
    EXPECT_EQ(ad().closeButton()->x() + ad().closeButton()->width(), 1024 - 5);
    EXPECT_EQ(ad().closeButton()->y(), 5);

    run->tap(512, 384);
    EXPECT_TRUE(ad().showing());
    EXPECT_TRUE(tracked("interstitial_click"));
    EXPECT_EQ(run->backend->openedUrls(), (std::vector<std::string>{"https://www.portal.example/promo"}));

    const int closedBefore = count(Events::INTERSTITIAL_VIEW_CLOSED);
    closeByTap();
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), closedBefore + 1);
    EXPECT_FALSE(ad().pictureButton());
    EXPECT_FALSE(ad().closeButton());
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), popup);
    frames(30);
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), closedBefore + 1);
}

TEST_F(InterstitialTest, TheFirstMatchingEntryCountsAndVersionsMatchExactly) {
    startWith(promo(item("1.0", "3", image()) + item("1.0.0", "4", image(), "https://first.example/") +
                    item("1.0.0", "6", image(), "https://second.example/")));
    EXPECT_EQ(ad().period(), 4);
    EXPECT_EQ(ad().link(), "https://first.example/");
}

// Each failure ends in one "interstitial_error" and the module is never ready.
TEST_F(InterstitialTest, EveryFailureGivesOneErrorAndNoShowing) {
    const std::string big(70 * 1024, ' ');
    struct Case {
        const char* what;
        std::string settings, picture;
        bool imageOnServer = true;
    } cases[] = {
        {"no settings on the host", "", "", false},
        {"no entry for this version", promo(item("2.0.0", "10", "IMG")), ""},
        {"a document type", "<!DOCTYPE promo [<!ENTITY x \"y\">]>" + promo(item("1.0.0", "10", "IMG")), ""},
        {"settings over 64 KiB", promo(item("1.0.0", "10", "IMG") + "<!--" + big + "-->"), ""},
        {"a picture that is no picture", promo(item("1.0.0", "10", "IMG")), "<script>alert(1)</script>"},
        {"a picture over 1024 x 768", promo(item("1.0.0", "10", "IMG")), testing_support::solidPng(1025, 10, 0xFF00FF00)},
        {"a picture over 2 MiB", promo(item("1.0.0", "10", "IMG")), std::string(2 * 1024 * 1024 + 10, 'x')},
        {"a plain http picture", promo(item("1.0.0", "10", "http://127.0.0.1:1/p.png")), ""},
        {"a picture with a user part", promo(item("1.0.0", "10", "https://me@127.0.0.1/p.png")), ""},
    };
    for (auto& c : cases) {
        events.clear();
        std::string settings = c.settings;
        if (auto at = settings.find("IMG"); at != std::string::npos) settings.replace(at, 3, image());
        if (c.settings.empty()) server.serve(kPromoPath, testing_support::LoopbackHttps::Answer{404, ""});
        else server.serve(kPromoPath, settings);
        server.serve("/promo.png", c.picture);
        start();
        ASSERT_TRUE(until([this] { return !events.empty(); })) << c.what;
        frames(5);
        EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_ERROR})) << c.what;
        EXPECT_FALSE(ad().isReady()) << c.what;
        ad().show(true);
        EXPECT_FALSE(ad().showing()) << c.what;
    }
}

// One settings entry for each kind: the phones' groups hold the ad network's keys.
std::string deviceItem(const std::string& image) {
    auto group = [&](const char* os, const char* key) {
        return std::string("<") + os + "><url>https://www.portal.example/" + os + "</url><image>" + image +
               "</image><iAds>false</iAds><keyBanner>" + key + "</keyBanner><keyFullScreen>FULL-" + key +
               "</keyFullScreen></" + os + ">";
    };
    return "<item><version>1.0.0</version><repeat>10</repeat><lite>" + group("ios", "LITE") + "</lite><full>" +
           group("ios", "BANNER-IOS") + group("android", "BANNER-AND") + "<web><url>https://www.portal.example/web</url><image>" +
           image + "</image></web></full></item>";
}

// On a phone the showing is the ad network's medium rectangle, whatever "iAds" says: ready with
// the settings alone, the banner asked for with the phone's key, the close button once the
// network has a banner (one, however often it says so), closed by a tap or by a failure, late
// answers of an earlier showing heard by no one.
class InterstitialOnAPhoneTest : public InterstitialTest {
protected:
    void startOn(const std::string& versionText, bool withNetwork = true) {
        events.clear();
        version = versionText;
        network = std::make_shared<fakes::ScriptedAdNetwork>();
        server.serve(kPromoPath, promo(deviceItem(image())));
        server.serve("/promo.png", testing_support::solidPng(40, 30, 0xFFFF0000));
        auto n = network;
        start([n, withNetwork](runtime::ClassRegistry& r) {
            if (withNetwork) n->bind(r, n);
        });
        ASSERT_TRUE(until([this] { return !events.empty(); }));
    }
    void say(fakes::ScriptedAdNetwork::Kind kind, unsigned banner) {
        network->say(kind, banner);
        frames(1);
    }
    std::shared_ptr<fakes::ScriptedAdNetwork> network;
};

TEST_F(InterstitialOnAPhoneTest, ThePhonesKeyAsksForTheMediumRectangleAndTheSettingsAloneMakeItReady) {
    const struct {
        const char* version;
        const char* key;
    } phones[] = {{"IOS 7,0", "BANNER-IOS"}, {"AND 4,0", "BANNER-AND"}};
    for (const auto& p : phones) {
        startOn(p.version);
        EXPECT_EQ(events, (std::vector<std::string>{Events::INTERSTITIAL_READY})) << p.version;
        EXPECT_TRUE(ad().adNetwork()) << p.version;
        EXPECT_TRUE(run->logged("HalcyardInterstitial::READY")) << p.version;
        const auto asked = server.requested();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "/promo.png"), 0) << "no picture is fetched on " << p.version;
        ad().show(true);
        EXPECT_TRUE(ad().showing()) << p.version;
        EXPECT_EQ(network->calls, (std::vector<std::string>{std::string("key ") + p.key, "banner IAB_MRECT 5 #1"}))
            << p.version;
        EXPECT_TRUE(tracked("interstitial_show")) << p.version;
    }
}

TEST_F(InterstitialOnAPhoneTest, TheNetworksBannerGetsOneCloseButtonAndEveryEndClosesOnce) {
    using K = fakes::ScriptedAdNetwork::Kind;
    startOn("IOS 7,0");
    auto stage = run->gyrfal->stage();
    ad().show(true);
    auto popup = gyrfal::Quad::create(1024, 768, 0x123456);  // the victory popup, laid down next
    stage->addChild(popup);
    frames(30);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad().layer());
    EXPECT_FALSE(ad().closeButton()) << "no close button before the network has a banner";

    say(K::BannerReceived, 1);
    auto close = ad().closeButton();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->x() + close->width(), 1024 - 5);
    EXPECT_EQ(close->y(), 5);
    const int children = ad().layer()->numChildren();
    say(K::BannerReceived, 1);
    EXPECT_EQ(ad().closeButton(), close);
    EXPECT_EQ(ad().layer()->numChildren(), children);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), ad().layer());

    // A request meanwhile closes at once and leaves the showing alone.
    ad().show(true);
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 1);
    EXPECT_TRUE(ad().showing());

    closeByTap();
    EXPECT_EQ(network->calls.back(), "hide");
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 2);
    EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), popup);
    // The first showing's late answers: nothing closes twice, nothing comes back.
    say(K::BannerFailed, 1);
    say(K::BannerReceived, 1);
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 2);
    EXPECT_FALSE(ad().layer());

    // The second showing: an answer of the first adds nothing; its own failure closes it.
    ad().show(true);
    EXPECT_EQ(network->calls.back(), "banner IAB_MRECT 5 #2");
    say(K::BannerReceived, 1);
    EXPECT_FALSE(ad().closeButton());
    say(K::BannerFailed, 2);
    EXPECT_FALSE(ad().showing());
    EXPECT_FALSE(ad().layer()) << "the overlay goes with it";
    EXPECT_EQ(network->calls.back(), "hide");
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 3);

    // A network that does not support the device: the showing closes at once.
    network->supported = false;
    const auto callsBefore = network->calls.size();
    ad().show(true);
    EXPECT_FALSE(ad().showing());
    EXPECT_FALSE(ad().layer());
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 4);
    EXPECT_EQ(network->calls.size(), callsBefore + 1);  // only the closing's "hide"
    frames(30);
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 4);
}

TEST_F(InterstitialOnAPhoneTest, WithoutTheNetworksExtensionTheShowingClosesAtOnceAndSaysWhy) {
    startOn("IOS 7,0", false);
    ASSERT_TRUE(ad().isReady());
    ad().show(true);
    EXPECT_FALSE(ad().showing());
    EXPECT_FALSE(ad().layer());
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 1);
    EXPECT_TRUE(run->logged("iAds::Error INI iAds System. Exctension should be in PACKAGE"));
}

// A network that never answers: after 30 s of the runtime's clock the showing counts as
// failed, so the overlay does not hold the popup for good; one whose banner came stays.
TEST_F(InterstitialOnAPhoneTest, ANetworkThatNeverAnswersLetsTheShowingGoAfterThirtySeconds) {
    startOn("IOS 7,0");
    auto& app = *run->app;
    // Counted in frames of the fixed step, not in wall time: a loaded machine runs them slower.
    const int perSecond = 64;
    ad().show(true);
    const double asked = app.time();
    frames(static_cast<int>(29.5 * perSecond));
    EXPECT_TRUE(ad().showing());
    frames(perSecond);
    EXPECT_FALSE(ad().layer());
    EXPECT_GE(app.time() - asked, 30);
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 1);
    EXPECT_EQ(network->calls.back(), "hide");
    EXPECT_TRUE(run->logged("HalcyardInterstitial::the ad network did not answer; the showing closes"));

    ad().show(true);
    say(fakes::ScriptedAdNetwork::Kind::BannerReceived, 2);
    frames(static_cast<int>(30.5 * perSecond));
    EXPECT_TRUE(ad().showing());
    closeByTap();
    EXPECT_EQ(count(Events::INTERSTITIAL_VIEW_CLOSED), 2);
}

}  // namespace
