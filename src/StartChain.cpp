/*
 * Connects the application to its display, registers the classes the game needs, and then puts the
 * document class on the stage, which may start the game at once or later.
 */
#include "StartChain.h"

#include "Vardemont.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/extensions/PlatformExtensions.h"
#include "framework/host/LibraryXml.h"
#include "framework/host/RuntimeNativeLibrary.h"
#include "gyrfal/DisplayHost.h"
#include "runtime/Application.h"

StartChain StartChain::begin(runtime::Application& app, gyrfal::DisplayHost& display) {
    StartChain chain;
    chain.framework = std::make_shared<RuntimeFrameworkHost>(app);
    chain.framework->setNativeStage(display.nativeStage());
    LibraryXml::registerClasses(app.classes());
    framework::registerPlatformExtensions(app.classes(), app.services().notifier);
    auto gyrfal = display.gyrfal();
    // Registered by name before the document class runs, because Preloader::ini creates the main
    // class through this name.
    app.classes().registerClass<runtime::NativeObject>(Preloader::MAIN_CLASS, [gyrfal] {
        return std::static_pointer_cast<runtime::NativeObject>(Vardemont::create(gyrfal));
    });
    // The facade must be bound first: onAddedToStage already asks it for the platform and the
    // host.
    HalcyardGameFrameworkAddons::bindHost(chain.framework, std::make_shared<RuntimeNativeLibrary>(app));
    chain.preloader = std::make_unique<Preloader>();
    chain.preloader->onAddedToStage();
    return chain;
}
