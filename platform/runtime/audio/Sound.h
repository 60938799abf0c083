// A sound ready to play: decoded samples, uploaded once to the audio device, played on channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/audio/SoundData.h"

namespace runtime {

class AudioSystem;
class SoundChannel;

enum class ChannelGroup { Effect, Music };

class Sound : public std::enable_shared_from_this<Sound> {
public:
    // Made by AudioSystem::createSound.
    Sound(std::weak_ptr<AudioSystem> audio, std::string name, std::shared_ptr<const SoundData> data,
          std::uint32_t buffer);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts the sound `startMs` into it. `loops` is how many times it plays in all, each time
    // from `startMs` (0 and 1 both play it once). Answers the channel, or null when the group
    // has no free channel (effects take over the oldest effect's channel instead) or the
    // audio system is gone. A silent system still answers channels that complete on time.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, ChannelGroup group = ChannelGroup::Effect);

    const std::string& name() const { return _name; }
    double lengthMs() const { return _data->lengthMs(); }
    int channels() const { return _data->channels; }
    const SoundData& data() const { return *_data; }
    std::uint32_t buffer() const { return _buffer; }  // 0 on a silent system

private:
    std::weak_ptr<AudioSystem> _audio;
    std::string _name;
    std::shared_ptr<const SoundData> _data;
    std::uint32_t _buffer;
};

}  // namespace runtime
