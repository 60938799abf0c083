// The sound output: an OpenAL device with a fixed set of music and effect channels, or a
// silent stand-in when the machine has no usable sound device. Game thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ServiceLog.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundData.h"

namespace runtime {

class SoundChannel;
struct SoundStream;

struct AudioConfig {
    int musicChannels = 4;    // cross-fades need two at a time
    int effectChannels = 24;
};

class AudioSystem : public std::enable_shared_from_this<AudioSystem> {
public:
    using LogFn = ServiceLog;

    // The default output device. Without one (no card, or the driver refuses), a silent
    // system and one log line: the game goes on without sound.
    // `deviceName` picks a device other than the default one.
    static std::shared_ptr<AudioSystem> openDefault(LogFn log = {}, AudioConfig config = {},
                                                    const std::string& deviceName = {});
    // Never touches a device: channels keep time and complete, nothing is heard.
    static std::shared_ptr<AudioSystem> openSilent(LogFn log = {}, AudioConfig config = {});
#ifndef VARDEMONT_WEB
    // OpenAL Soft's loopback device: the mix advances only when render() asks for samples, so
    // tests hear exactly what played. Null when the loopback extension is missing.
    static std::shared_ptr<AudioSystem> openLoopback(int rate, LogFn log = {}, AudioConfig config = {});
    // Mixes `frames` stereo frames of float samples (left, right, left, ...) into `out`.
    bool render(float* out, int frames);
#endif
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const { return _context == nullptr; }
    int rate() const { return _rate; }

    // Uploads decoded samples; `name` is what the sound is known by (its class name). With
    // `data.ogg` set, the samples are freed once the device holds them. A streamed sound gets
    // no buffer: each play decodes its own few chunks ahead of the device.
    std::shared_ptr<Sound> createSound(SoundData data, std::string name);

    // Once a frame on the game thread: refills looping and streaming channels and dispatches
    // `complete` of the channels that ended since the last poll. `now` (seconds on the runtime clock) times
    // the channels of a silent system and bounds how long a stalled device can hold one.
    void poll(double now);

    // Channels of a group that are playing.
    int busyChannels(ChannelGroup group) const;
    int channelCount(ChannelGroup group) const;

private:
    friend class Sound;
    friend class SoundChannel;

    struct Slot {
        ChannelGroup group = ChannelGroup::Effect;
        std::uint32_t source = 0;
        std::shared_ptr<SoundChannel> channel;  // null while free
        std::uint32_t trimmed = 0;   // buffer of the sound from its start position, when not 0
        int toQueue = 0;             // plays not yet queued on the source
        int perQueue = 1;            // plays kept queued ahead
        bool onDevice = false;       // queued on the source; else timed by the clock
        double endsAt = 0;           // when the last play ends on the clock
        double lengthSeconds = 0;    // all plays together
        bool unpolled = false;       // on the device and not yet seen by a poll
        std::uint64_t startedSerial = 0;
        std::shared_ptr<SoundStream> stream;  // a streamed sound's decoder and buffers
    };

    AudioSystem(LogFn log, AudioConfig config);
    bool initContext(void* device, const int* attributes);
    void makeSources();
    void makeCurrent() const;
    void log(const std::string& line) const;

    std::shared_ptr<SoundChannel> start(const std::shared_ptr<Sound>& sound, double startMs, int loops, ChannelGroup group);
    void release(int slot);
    void applyPan(int slot);
    void applyVolume(int slot);
    void deleteBuffer(std::uint32_t buffer);
    // A device buffer of the samples from `firstFrame` on; 0 when silent or refused.
    std::uint32_t upload(const SoundData& data, std::size_t firstFrame);
    void queueMore(Slot& slot, std::uint32_t buffer);
    // Decodes into the stream's free buffers and queues them; false when none could be made.
    bool feed(Slot& slot);

    LogFn _log;
    AudioConfig _config;
    void* _device = nullptr;   // ALCdevice
    void* _context = nullptr;  // ALCcontext
    bool _loopback = false;
    int _rate = 44100;
    double _now = 0;
    std::uint64_t _serial = 0;
    std::vector<Slot> _slots;
    void* _renderSamples = nullptr;  // alcRenderSamplesSOFT on a loopback device
};

}  // namespace runtime
