// The services' share of the frame's completion step.
#include "runtime/PlatformServices.h"

namespace runtime {

// Puts the service set together, then polls in a fixed order whichever members are present and
// skips the null ones.
PlatformServices PlatformServices::assemble(std::shared_ptr<AudioSystem> audio, std::shared_ptr<WebLoader> web,
                                            const ServiceLog& log) {
    PlatformServices s;
    s.audio = std::move(audio);
    // Passes s.audio because the move above has left the parameter null.
    s.sounds = SoundLibrary::create(s.audio, log);
    s.web = std::move(web);
    return s;
}

void PlatformServices::poll(double now) {
    if (web) web->poll();
    if (notifier) notifier->poll();
    if (sounds) sounds->poll();
    if (audio) audio->poll(now);
}

}  // namespace runtime
