// A decoded sound and the device buffer made from it.
#include "runtime/audio/Sound.h"

#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundChannel.h"

namespace runtime {

Sound::Sound(std::weak_ptr<AudioSystem> audio, std::string name, std::shared_ptr<const SoundData> data,
             std::uint32_t buffer)
    : _audio(std::move(audio)), _name(std::move(name)), _data(std::move(data)), _buffer(buffer) {}

Sound::~Sound() {
    // A sound may outlive its audio system; the weak pointer then locks to null and the buffer is
    // left alone.
    if (auto audio = _audio.lock()) audio->deleteBuffer(_buffer);
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, ChannelGroup group) {
    auto audio = _audio.lock();
    if (!audio) return nullptr;
    // shared_from_this needs a shared_ptr that already owns this sound; without one it throws
    // std::bad_weak_ptr.
    return audio->start(shared_from_this(), startMs, loops, group);
}

}  // namespace runtime
