// The start paths of a page on the real runtime, with the page scripted behind the backend's
// page bridge: the portal found by its class paths, its ini and its event, the partner's
// progress calls and "startGame", and the plain path of pages that offer none of it.
#include <gtest/gtest.h>

#include "GameEnv.h"
#include "Preloader.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptedPageBridge.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "runtime/DebugLog.h"
#include "runtime/native/NativeSprite.h"
#include "settings/EditionSettings.h"

namespace {

using runtime::List;
using runtime::Value;

class PageStartTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        preloader.reset();
        GameTest::TearDown();
        host.reset();
        app.reset();
    }
    void start(const std::string& address) {
        page = std::make_shared<backend::ScriptedPageBridge>(address);
        auto backend = std::make_unique<backend::HeadlessBackend>(1024, 768);
        backend->setPlayerType("PlugIn");
        backend->setPageBridge(page);
        runtime::Application::Options options;
        options.seed = 1;
        options.fixedStep = 1.0 / 64;
        app = std::make_unique<runtime::Application>(std::move(backend), options);
        app->classes().registerClass<runtime::NativeObject>(Preloader::MAIN_CLASS, [this] {
            ++mainClasses;
            return std::static_pointer_cast<runtime::NativeObject>(runtime::NativeSprite::create());
        });
        host = std::make_shared<RuntimeFrameworkHost>(*app);
        HalcyardGameFrameworkAddons::bindHost(host, nullptr);
        preloader = std::make_unique<Preloader>();
    }
    void definePortal() {
        auto& s = EditionSettings::instance();
        auto ok = [](const List&) { return std::optional<Value>(Value(true)); };
        page->defineObject(s.portalClass("PellucorApi"), {}, {{"ini", ok}, {"navigateTo", ok}, {"unlockMedal", ok}});
        page->defineObject(s.portalClass("PellucorApiEvent"), {{"API_INITIALISED", Value("apiInitialised")}});
        page->defineObject(s.portalClass("PellucorApiPortals"), {{"WENDLOCK", Value("wendlock")}});
        page->defineObject(s.portalClass("NumberCrypto"));
        page->defineObject(s.portalClass("PellucorApiLinks"), {{"TO_GAME", Value("game-page")}});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->runFrame();
    }
    // The plain path: one main class in the next frame, no partner, nothing asked of the page.
    void expectPlainStart() {
        preloader->onAddedToStage();
        frames(2);
        EXPECT_EQ(mainClasses, 1);
        frames(70);
        EXPECT_EQ(mainClasses, 1);
        EXPECT_FALSE(Preloader::_PellucorApi);
        EXPECT_FALSE(Preloader::parthner);
        EXPECT_TRUE(page->calls().empty());
    }
    std::vector<std::string> calledTargets() const {
        std::vector<std::string> out;
        for (auto& c : page->calls()) out.push_back(c.target);
        return out;
    }

    std::shared_ptr<backend::ScriptedPageBridge> page;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<RuntimeFrameworkHost> host;
    std::unique_ptr<Preloader> preloader;
    int mainClasses = 0;
};

TEST_F(PageStartTest, ThePortalOfThePageStartsTheGameOnItsEvent) {
    start("https://www.portal.example/games/vardemont");
    definePortal();
    preloader->onAddedToStage();
    auto& s = EditionSettings::instance();
    ASSERT_FALSE(page->calls().empty());
    auto& ini = page->calls().front();
    EXPECT_EQ(ini.target, s.portalClass("PellucorApi") + ".ini");
    ASSERT_EQ(ini.args.size(), 7u);
    EXPECT_EQ(*ini.args[1].text(), "wendlock");  // the portal list's member, as the page defines it
    EXPECT_TRUE(ini.args[2].isNull());
    EXPECT_EQ(*ini.args[3].text(), s.gameKey());
    EXPECT_EQ(*ini.args[5].flag(), true);
    frames(5);
    EXPECT_EQ(mainClasses, 0);  // waits for the portal
    page->raise(s.portalClass("PellucorApi"), "apiInitialised");
    page->raise(s.portalClass("PellucorApi"), "apiInitialised");  // a second report starts nothing more
    frames(2);
    EXPECT_EQ(mainClasses, 1);
    EXPECT_TRUE(Preloader::_PellucorApi);
    Preloader::gotoLogo();
    EXPECT_EQ(calledTargets().back(), s.portalClass("PellucorApi") + ".navigateTo");
}

TEST_F(PageStartTest, ThePartnerPageGetsProgressAndStartsTheGameWithItsCallback) {
    start("https://games." + EditionSettings::instance().partnerDomain() + "/vardemont");
    definePortal();  // the partner's page carries the portal's interface too
    page->defineFunction("setPreloaderProgress", [](const List&) { return std::optional<Value>(Value()); });
    preloader->onAddedToStage();
    frames(3);
    ASSERT_FALSE(page->calls().empty());
    EXPECT_EQ(page->calls().back().target, "setPreloaderProgress");
    EXPECT_EQ(*page->calls().back().args[0].integer(), 100);
    ASSERT_FALSE(page->allowedDomains().empty());
    EXPECT_EQ(page->allowedDomains()[0], EditionSettings::instance().partnerDomain());
    EXPECT_EQ(mainClasses, 0);  // the page decides when
    EXPECT_TRUE(page->pageCalls("startGame", {}));
    EXPECT_TRUE(page->pageCalls("startGame", {}));  // asked twice, made once
    frames(2);
    EXPECT_EQ(mainClasses, 1);
    ASSERT_TRUE(Preloader::parthner);
    EXPECT_EQ(*Preloader::parthner, "gykc");
}

TEST_F(PageStartTest, APlainPageStartsTheGameAtOnce) {
    start("https://www.example.org/vardemont");
    expectPlainStart();
}

TEST_F(PageStartTest, APartnerPageThatKeepsTheProgramOutTakesThePlainPath) {
    // The portal's classes are page objects here: a closed page hides them with the rest.
    start("https://games." + EditionSettings::instance().partnerDomain() + "/vardemont");
    definePortal();
    page->setClosed(true);
    expectPlainStart();
}

}  // namespace
