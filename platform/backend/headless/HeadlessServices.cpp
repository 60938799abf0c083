// Headless platform services: nothing reaches a device, the network or a browser.
#include "backend/headless/RecordingPageOpener.h"
#include "backend/headless/ScriptedWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::createHeadless(ServiceLog log) {
    PlatformServices s;
    s.audio = AudioSystem::openSilent(log);
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::make_shared<backend::ScriptedWebLoader>(log);
    s.pages = std::make_shared<backend::RecordingPageOpener>(log);
    return s;
}

}  // namespace runtime
