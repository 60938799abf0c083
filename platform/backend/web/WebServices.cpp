// Browser platform services: Emscripten's OpenAL over Web Audio (it resumes itself on the
// first touch or click) and fetch.
#include "backend/web/FetchWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    PlatformServices s;
    s.audio = AudioSystem::openDefault(log);
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::make_shared<backend::FetchWebLoader>(log);
    return s;
}

}  // namespace runtime
