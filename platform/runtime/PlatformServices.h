// The platform services the game reaches through the runtime: sound output, the sound
// library and web loads, and the one poll the frame loop makes for them.
#pragma once

#include <memory>

#include "runtime/DesktopNotifier.h"
#include "runtime/ServiceLog.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundLibrary.h"
#include "runtime/web/WebLoader.h"

namespace runtime {

struct PlatformServices {
    std::shared_ptr<AudioSystem> audio;
    std::shared_ptr<SoundLibrary> sounds;
    std::shared_ptr<WebLoader> web;
    // The desktop's notifications; none where the system offers none (browsers, headless runs,
    // a desktop without a session bus).
    std::shared_ptr<DesktopNotifier> notifier;

    // The frame's completion step: finished web loads, a finished sound library load, and
    // the sound channels that ended. `now` is the runtime clock in seconds.
    void poll(double now);

    // The services of the build's own backend: OpenAL (silent without a device), and libcurl
    // or the browser's fetch.
    static PlatformServices create(ServiceLog log = {});
    // Headless runs and tests: silent audio that keeps time and scripted web loads
    // (backend::ScriptedWebLoader).
    static PlatformServices createHeadless(ServiceLog log = {});
    // Puts a set together around an audio system and a web loader.
    static PlatformServices assemble(std::shared_ptr<AudioSystem> audio, std::shared_ptr<WebLoader> web,
                                     const ServiceLog& log);
};

}  // namespace runtime
