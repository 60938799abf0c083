// Desktop platform services: OpenAL Soft, libcurl, the system's browser.
#include "backend/sdl/CurlWebLoader.h"
#include "backend/sdl/SdlPageOpener.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    PlatformServices s;
    s.audio = AudioSystem::openDefault(log);
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::make_shared<backend::CurlWebLoader>(log);
    s.pages = std::make_shared<backend::SdlPageOpener>(log);
    return s;
}

}  // namespace runtime
