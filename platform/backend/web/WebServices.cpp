// Browser platform services: Emscripten's OpenAL over Web Audio (it resumes itself on the
// first touch or click) and fetch.
#include "backend/web/FetchWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    return assemble(AudioSystem::openDefault(log), std::make_shared<backend::FetchWebLoader>(log), log);
}

}  // namespace runtime
