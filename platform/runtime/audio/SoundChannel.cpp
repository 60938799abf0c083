// A channel's controls reach its audio system's slot while it plays; afterwards they only
// keep the values.
#include "runtime/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/audio/AudioSystem.h"

namespace runtime {

SoundChannel::SoundChannel(std::weak_ptr<AudioSystem> audio, std::shared_ptr<Sound> sound, int slot)
    : _audio(std::move(audio)), _sound(std::move(sound)), _slot(slot) {}

void SoundChannel::setPan(float pan) {
    _pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    if (_slot < 0) return;
    if (auto audio = _audio.lock()) audio->applyPan(_slot);
}

void SoundChannel::setVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_slot < 0) return;
    if (auto audio = _audio.lock()) audio->applyVolume(_slot);
}

void SoundChannel::stop() {
    if (_slot < 0) return;
    if (auto audio = _audio.lock()) audio->release(_slot);
    _slot = -1;
}

}  // namespace runtime
