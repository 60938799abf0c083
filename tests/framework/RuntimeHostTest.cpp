// The framework on the real runtime and display framework of the headless backend: the facade's
// start, its GPU context handling and a game atlas set loaded through the runtime's loaders.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"
#include "framework/host/GyrfalFrameworkHost.h"
#include "framework/host/RuntimeFrameworkHost.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/RecordingRenderer.h"
#include "runtime/DebugLog.h"
#include "runtime/Embedded.h"
#include "runtime/FileSource.h"

#include "FrameworkFakes.h"

namespace {

TEST(RuntimeHostTest, FacadeAndAtlasSetRunOnTheHeadlessRuntime) {
    HalcyardGameFrameworkAddons::resetForTests();
    HalcyardTraceModule::resetForTests();
    runtime::DebugLog::setQuiet(true);
    runtime::DebugLog::Capture capture;
    HalcyardTraceModule::instance().enableCategory("system");

    auto files = std::make_shared<runtime::MemoryFileSource>();
    files->add("dep/xml/a.xml", fakes::atlasXml({"Walk2", "Walk1"}));
    files->add("dep/png/x2/a.png", fakes::pngBytes(20, 20, 0xff00ff00));
    runtime::Application::Options options;
    options.seed = 1;
    options.fixedStep = 1.0 / 64;
    options.files = files;
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(1024, 768), options);

    auto host = std::make_shared<RuntimeFrameworkHost>(app);
    HalcyardGameFrameworkAddons::bindHost(host, nullptr);
    auto& facade = HalcyardGameFrameworkAddons::instance();
    std::vector<std::string> events;
    for (const char* name : {HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_CREATE, HalcyardGameFrameworkAddonsEvents::READY})
        facade.addEventListener(name, [&](runtime::Event& e) { events.push_back(e.type()); });
    facade.ini("1", {}, {}, std::string(*runtime::embeddedFile("app/Vardemont-app.xml")));

    auto gyrfal = gyrfal::Gyrfal::create(nullptr);
    app.setGpuLayer(gyrfal);
    facade.setGyrfal(std::make_shared<GyrfalFrameworkHost>(gyrfal, app));
    gyrfal->setRenderer(std::make_shared<gyrfal::RecordingRenderer>());
    ASSERT_EQ(events, (std::vector<std::string>{HalcyardGameFrameworkAddonsEvents::GYRFAL_CONTEXT3D_CREATE}));
    EXPECT_EQ(gyrfal->stage()->stageWidth(), 1024);

    using Dep = HalcyardGameFrameworkAbstractAtlasDepositary;
    auto dep = std::make_shared<Dep>("game_depositary", std::vector<Dep::XmlEntry>{"dep/xml/a.xml"},
                                     std::vector<Dep::PictureEntry>{"dep/png/@/a.png"});
    for (int i = 0; i < 20 && !dep->completed(); ++i) app.runFrame();
    ASSERT_TRUE(dep->completed());
    EXPECT_EQ(dep->getTextures("Walk").size(), 2u);
    EXPECT_EQ(dep->getTextures("Walk")[0], dep->getTexture("Walk1"));
    EXPECT_NE(std::find(events.begin(), events.end(), HalcyardGameFrameworkAddonsEvents::READY), events.end());
    EXPECT_TRUE(capture.contains("system asynLoadXML app:/dep/xml/a.xml"));

    facade.setGyrfal(nullptr);
    HalcyardGameFrameworkAddons::resetForTests();
    HalcyardTraceModule::resetForTests();
    runtime::DebugLog::setQuiet(false);
}

}  // namespace
