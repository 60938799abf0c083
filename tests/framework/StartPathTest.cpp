// How the document class starts the program: installed, in a page without the portal, on the
// portal, and on the partner's page with and without its bridge.
#include "FrameworkFakes.h"
#include "Preloader.h"
#include "settings/EditionSettings.h"

namespace {

class StartPathTest : public fakes::FrameworkTest {
protected:
    // Player and version are set before relaunch(), so that the restarted program sees them; tests
    // call this before anything else.
    void browser() {
        host->player = "PlugIn";
        host->version = "WEB 1,0";
        relaunch();
    }
    // The test and the host share one portal, so the test can read its calls and fire its
    // callbacks.
    void withPortal() {
        portal = std::make_shared<fakes::FakePortal>();
        host->portal = portal;
    }
    void onPartnerPage() { host->address = "https://games.example/play?from=" + EditionSettings::instance().partnerDomain(); }
    std::vector<std::string> progress() const {
        std::vector<std::string> out;
        for (auto& c : host->pageCalls)
            if (c.rfind("setPreloaderProgress", 0) == 0) out.push_back(c.substr(21));
        // Position 21 skips the 20 letters of the function name and one separator, so
        // "setPreloaderProgress 99" gives "99". A recorded call without a separator would make
        // substr() throw.
        return out;
    }
    std::shared_ptr<fakes::FakePortal> portal;
    Preloader preloader;
};

TEST_F(StartPathTest, InstalledStartsOnceTheFileIsCompleteWithoutLookingForThePortal) {
    withPortal();
    host->loaded = 40;
    host->total = 100;
    preloader.onAddedToStage();
    // The portal is there to be found, so the empty list shows that the installed program never
    // looked.
    EXPECT_TRUE(host->portalLookups.empty());
    host->frame();
    EXPECT_EQ(host->mainClasses, 0);
    host->loaded = 100;
    host->frame();
    // A further frame after completion must not create the main class a second time.
    host->frame();
    EXPECT_EQ(host->mainClasses, 1);
    EXPECT_TRUE(preloader.mainClassCreated());
    EXPECT_FALSE(Preloader::_PellucorApi);
    EXPECT_TRUE(logged("HalcyardGameFrameworkAddons version 1.0.2"));  // written: "system" came first
}

TEST_F(StartPathTest, APageWithoutThePortalTakesThePlainPath) {
    browser();
    preloader.onAddedToStage();
    // All five lookups are made before the portal is given up, starting with the edition's own
    // class name.
    EXPECT_EQ(host->portalLookups.size(), 5u);
    EXPECT_EQ(host->portalLookups[0], EditionSettings::instance().portalClass("PellucorApi"));
    host->frame();
    EXPECT_EQ(host->mainClasses, 1);
}

TEST_F(StartPathTest, ThePortalPathStartsWhenThePortalIsInitialised) {
    browser();
    withPortal();
    preloader.onAddedToStage();
    EXPECT_EQ(portal->calls, (std::vector<std::string>{"ini WENDLOCK null atmixxwqow 010"}));
    host->frame();
    EXPECT_EQ(host->mainClasses, 0);
    ASSERT_TRUE(portal->initialised);
    // Called twice on purpose: a repeated callback from the portal must not start the program
    // again.
    portal->initialised();
    portal->initialised();
    EXPECT_EQ(host->mainClasses, 1);
    EXPECT_FALSE(Preloader::parthner);
}

TEST_F(StartPathTest, AFailingPortalInitialisationFallsBackToThePlainPath) {
    browser();
    withPortal();
    portal->fail = true;
    preloader.onAddedToStage();
    host->frame();
    EXPECT_EQ(host->mainClasses, 1);
}

TEST_F(StartPathTest, PartnerPageReportsWholePercentsAndWaitsForThePage) {
    browser();
    withPortal();
    onPartnerPage();
    host->bridge = true;
    host->loaded = 0;
    host->total = 1000;
    preloader.onAddedToStage();
    EXPECT_EQ(Preloader::parthner, "gykc");
    EXPECT_EQ(host->allowedDomains, (std::vector<std::string>{EditionSettings::instance().partnerDomain()}));
    // 999 of 1000 bytes is 99.9 %, cut down to 99. Each value is held for two frames to show which
    // reports repeat.
    for (double bytes : {999.0, 999.0, 1000.0, 1000.0}) {
        host->loaded = bytes;
        host->frame();
    }
    // 99.9 % reports 99, repeated values included; 100 goes out exactly once.
    EXPECT_EQ(progress(), (std::vector<std::string>{"99", "99", "100"}));
    // A complete file is not enough here; the page has to call startGame, and its second call is
    // ignored.
    EXPECT_EQ(host->mainClasses, 0);
    ASSERT_TRUE(host->pageCallbacks.count("startGame"));
    host->pageCallbacks["startGame"]();
    host->pageCallbacks["startGame"]();
    EXPECT_EQ(host->mainClasses, 1);
    EXPECT_TRUE(portal->calls.empty());
}

TEST_F(StartPathTest, PartnerPageWithoutABridgeStartsASecondAfterTheFileIsComplete) {
    browser();
    withPortal();
    onPartnerPage();
    preloader.onAddedToStage();
    host->frame();
    EXPECT_TRUE(progress().empty());
    // The wait runs from the frame that found the file complete: 999 ms is still too early, and
    // one more millisecond makes the full second.
    host->ms += 999;
    host->frame();
    EXPECT_EQ(host->mainClasses, 0);
    host->ms += 1;
    host->frame();
    EXPECT_EQ(host->mainClasses, 1);
}

TEST_F(StartPathTest, AFailingProgressCallHandsOverToThePlainPath) {
    browser();
    withPortal();
    onPartnerPage();
    host->loaded = 10;
    host->total = 100;
    preloader.onAddedToStage();
    // Switched on only after the start, so the bridge must also be noticed on a later frame.
    host->bridge = true;
    host->frame();
    host->refuseCalls = true;  // the page's function went away: the call fails
    host->frame();
    // The refused call is recorded too, hence two entries of "10" although only the first one got
    // through.
    EXPECT_EQ(progress(), (std::vector<std::string>{"10", "10"}));
    host->frame();
    EXPECT_EQ(progress().size(), 2u);  // the report has stopped
    EXPECT_EQ(host->mainClasses, 0);
    // The plain path still waits for the whole file, so the start comes only now.
    host->loaded = 100;
    host->frame();
    EXPECT_EQ(host->mainClasses, 1);
}

}  // namespace
