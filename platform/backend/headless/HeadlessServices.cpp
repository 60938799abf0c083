// Headless platform services: nothing reaches a sound device or the network.
#include "backend/headless/ScriptedWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::createHeadless(ServiceLog log) {
    PlatformServices s;
    s.audio = AudioSystem::openSilent(log);
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::make_shared<backend::ScriptedWebLoader>(log);
    return s;
}

}  // namespace runtime
