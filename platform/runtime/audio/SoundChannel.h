// One playing sound: pan and volume that take effect at once, stop, and a completion signal.
#pragma once

#include <memory>

#include "signal/Signal.h"

namespace runtime {

class AudioSystem;
class Sound;

class SoundChannel {
public:
    SoundChannel(std::weak_ptr<AudioSystem> audio, std::shared_ptr<Sound> sound, int slot);

    // -1 full left .. 1 full right; clamped. Only mono sounds are panned.
    void setPan(float pan);
    float pan() const { return _pan; }
    // 0 .. 1; clamped.
    void setVolume(float volume);
    float volume() const { return _volume; }
    // Ends playback at once; `complete` is then never dispatched. Safe to repeat.
    void stop();
    // True from play until it completes or is stopped (or its channel was taken over).
    bool playing() const { return _slot >= 0; }
    const std::shared_ptr<Sound>& sound() const { return _sound; }

    // Dispatched once on the game thread, from AudioSystem::poll, after the last loop has
    // played; a device that stalls (a suspended page) is given a second past the end.
    signals::Signal<> complete;

private:
    friend class AudioSystem;
    std::weak_ptr<AudioSystem> _audio;
    std::shared_ptr<Sound> _sound;
    int _slot;  // index of the audio system's slot, -1 once ended
    float _pan = 0;
    float _volume = 1;
};

}  // namespace runtime
