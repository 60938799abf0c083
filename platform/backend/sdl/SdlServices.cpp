// Desktop platform services: OpenAL Soft, libcurl and the session bus's notifications.
#include "backend/sdl/CurlWebLoader.h"
#include "backend/sdl/DbusNotifier.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    auto services = assemble(AudioSystem::openDefault(log), std::make_shared<backend::CurlWebLoader>(log), log);
    services.notifier = backend::DbusNotifier::connect(log);
    return services;
}

}  // namespace runtime
