// The game's start-up chain on the runtime: the framework's host over the display, the
// library's pictures, the service backends of the build and the main class registered, and the
// document class on the stage. The program and its tests start the game through this one place.
#pragma once

#include <memory>

#include "Preloader.h"
#include "framework/host/RuntimeFrameworkHost.h"

namespace gyrfal {
class DisplayHost;
}
namespace runtime {
class Application;
}

struct StartChain {
    std::shared_ptr<RuntimeFrameworkHost> framework;
    std::unique_ptr<Preloader> preloader;

    static StartChain begin(runtime::Application& app, gyrfal::DisplayHost& display);
};
