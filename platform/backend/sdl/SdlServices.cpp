// Desktop platform services: OpenAL Soft and libcurl.
#include "backend/sdl/CurlWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    PlatformServices s;
    s.audio = AudioSystem::openDefault(log);
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::make_shared<backend::CurlWebLoader>(log);
    return s;
}

}  // namespace runtime
