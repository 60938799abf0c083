// Desktop platform services: OpenAL Soft and libcurl.
#include "backend/sdl/CurlWebLoader.h"
#include "runtime/PlatformServices.h"

namespace runtime {

PlatformServices PlatformServices::create(ServiceLog log) {
    return assemble(AudioSystem::openDefault(log), std::make_shared<backend::CurlWebLoader>(log), log);
}

}  // namespace runtime
