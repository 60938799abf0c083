// Headless platform services: nothing reaches a sound device or the network.
#include "backend/headless/ScriptedWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::createHeadless(ServiceLog log) {
    return assemble(AudioSystem::openSilent(log), std::make_shared<backend::ScriptedWebLoader>(log), log);
}

}  // namespace runtime
