// OpenAL output with fixed channel groups; completion is found by polling each source's state
// once a frame, since OpenAL has no completion callback.
#include "runtime/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef VARDEMONT_WEB
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/audio/SoundChannel.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace runtime {

// One play of a streamed sound: its own decoder over the pack's bytes and a few device buffers
// that take turns, refilled at each poll. Loops run on inside a chunk, so they stay seamless.
struct SoundStream {
    std::shared_ptr<const std::vector<std::uint8_t>> ogg;  // kept alive while decoding
    stb_vorbis* vorbis = nullptr;
    std::vector<ALuint> buffers;
    std::vector<ALuint> free;  // made or played out, ready for new samples
    std::vector<std::int16_t> scratch;
    unsigned first = 0;  // the frame every play starts at
    int playsLeft = 0;   // plays not yet begun, after the one decoding now
    bool ended = false;  // every play decoded

    ~SoundStream() {
        if (vorbis) stb_vorbis_close(vorbis);
        if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    }
};

namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Sounds shorter than this are queued several times ahead, so a frame's gap between polls
// never starves a quick loop.
constexpr double kQueueAheadMs = 500.0;
constexpr int kMaxQueueAhead = 64;
// A streamed play keeps this many chunks of this many frames on the device: about three
// quarters of a second at 44.1 kHz, so a slow frame or two never lets it run dry.
constexpr int kStreamBuffers = 8;
constexpr int kStreamChunkFrames = 4096;
// A channel the device has not finished this long after its end on the clock completes anyway
// (a suspended page's audio, a stalled driver): game logic waiting for it goes on.
constexpr double kOverdueSeconds = 1.0;

}  // namespace

AudioSystem::AudioSystem(LogFn log, AudioConfig config) : _log(std::move(log)), _config(config) {
    _config.musicChannels = std::max(0, _config.musicChannels);
    _config.effectChannels = std::max(0, _config.effectChannels);
}

void AudioSystem::log(const std::string& line) const { writeServiceLog(_log, line); }

std::shared_ptr<AudioSystem> AudioSystem::openSilent(LogFn log, AudioConfig config) {
    std::shared_ptr<AudioSystem> audio(new AudioSystem(std::move(log), config));
    audio->makeSources();
    return audio;
}

std::shared_ptr<AudioSystem> AudioSystem::openDefault(LogFn log, AudioConfig config, const std::string& deviceName) {
    std::shared_ptr<AudioSystem> audio(new AudioSystem(std::move(log), config));
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        audio->log("AudioSystem: no sound device could be opened; the game runs without sound");
        audio->makeSources();
        return audio;
    }
    if (!audio->initContext(device, nullptr)) {
        audio->log("AudioSystem: the sound device refused a context; the game runs without sound");
        alcCloseDevice(device);
        audio->makeSources();
        return audio;
    }
    audio->makeSources();
    return audio;
}

#ifndef VARDEMONT_WEB
std::shared_ptr<AudioSystem> AudioSystem::openLoopback(int rate, LogFn log, AudioConfig config) {
    std::shared_ptr<AudioSystem> audio(new AudioSystem(std::move(log), config));
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        audio->log("AudioSystem: OpenAL has no loopback device");
        return nullptr;
    }
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderFn = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openLoop || !renderFn) return nullptr;
    ALCdevice* device = openLoop(nullptr);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    if (!audio->initContext(device, attributes)) {
        alcCloseDevice(device);
        return nullptr;
    }
    audio->_loopback = true;
    audio->_renderSamples = reinterpret_cast<void*>(renderFn);
    audio->makeSources();
    return audio;
}

bool AudioSystem::render(float* out, int frames) {
    if (!_loopback || !_renderSamples || frames <= 0) return false;
    makeCurrent();
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_renderSamples)(dev(_device), out, frames);
    return true;
}
#endif

bool AudioSystem::initContext(void* device, const int* attributes) {
    ALCcontext* context = alcCreateContext(dev(device), attributes);
    if (!context) return false;
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        return false;
    }
    _device = device;
    _context = context;
    ALCint frequency = 0;
    alcGetIntegerv(dev(device), ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0) _rate = frequency;
    return true;
}

void AudioSystem::makeSources() {
    const int wanted = _config.musicChannels + _config.effectChannels;
    _slots.resize(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i)
        _slots[static_cast<std::size_t>(i)].group = i < _config.musicChannels ? ChannelGroup::Music : ChannelGroup::Effect;
    if (silent()) return;
    int made = 0;
    for (auto& slot : _slots) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        // Pan is a position beside the listener; distance never attenuates.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
        slot.source = source;
        ++made;
    }
    if (made < wanted) {
        log("AudioSystem: the sound device gave " + std::to_string(made) + " of " + std::to_string(wanted) +
            " channels");
        _slots.resize(static_cast<std::size_t>(made));
    }
}

void AudioSystem::makeCurrent() const {
    if (_context && alcGetCurrentContext() != ctx(_context)) alcMakeContextCurrent(ctx(_context));
}

AudioSystem::~AudioSystem() {
    makeCurrent();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].channel) release(static_cast<int>(i));
        if (_slots[i].source) alDeleteSources(1, &_slots[i].source);
    }
    if (_context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx(_context));
    }
    // Buffers of sounds still held elsewhere go with the device.
    if (_device) alcCloseDevice(dev(_device));
}

std::uint32_t AudioSystem::upload(const SoundData& data, std::size_t firstFrame) {
    if (silent() || firstFrame >= data.frames() || data.samples.empty()) return 0;
    makeCurrent();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const std::size_t offset = firstFrame * static_cast<std::size_t>(data.channels);
    alBufferData(buffer, data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.samples.data() + offset,
                 static_cast<ALsizei>((data.samples.size() - offset) * sizeof(std::int16_t)), data.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

std::shared_ptr<Sound> AudioSystem::createSound(SoundData data, std::string name) {
    ALuint buffer = 0;
    if (!silent() && !data.samples.empty() && !data.streamed) {
        buffer = upload(data, 0);
        if (!buffer) log("AudioSystem: the sound device refused the samples of " + name + "; it plays silent");
        if (buffer && data.ogg) {
            // The device has its own copy; the Ogg file stays for plays from a start position.
            data.releasedFrames = data.frames();
            std::vector<std::int16_t>().swap(data.samples);
        }
    }
    auto shared = std::make_shared<const SoundData>(std::move(data));
    return std::make_shared<Sound>(weak_from_this(), std::move(name), std::move(shared), buffer);
}

void AudioSystem::deleteBuffer(std::uint32_t buffer) {
    if (!buffer || silent()) return;
    makeCurrent();
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

int AudioSystem::busyChannels(ChannelGroup group) const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(),
                                          [&](const Slot& s) { return s.group == group && s.channel; }));
}

int AudioSystem::channelCount(ChannelGroup group) const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.group == group; }));
}

std::shared_ptr<SoundChannel> AudioSystem::start(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                                 ChannelGroup group) {
    int chosen = -1;
    int oldest = -1;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (s.group != group) continue;
        if (!s.channel) {
            chosen = static_cast<int>(i);
            break;
        }
        if (oldest < 0 || s.startedSerial < _slots[static_cast<std::size_t>(oldest)].startedSerial)
            oldest = static_cast<int>(i);
    }
    if (chosen < 0) {
        // Out of effect channels: the oldest effect gives way; music never does.
        if (group != ChannelGroup::Effect || oldest < 0) return nullptr;
        release(oldest);
        chosen = oldest;
    }
    makeCurrent();
    Slot& slot = _slots[static_cast<std::size_t>(chosen)];
    const SoundData& data = sound->data();
    const std::size_t frames = data.frames();
    double startFrame = std::isfinite(startMs) && startMs > 0 ? std::floor(startMs * data.rate / 1000.0) : 0.0;
    const std::size_t first = startFrame >= static_cast<double>(frames) ? frames : static_cast<std::size_t>(startFrame);
    const int plays = std::max(1, loops);
    const double playMs = 1000.0 * static_cast<double>(frames - first) / data.rate;

    auto channel = std::make_shared<SoundChannel>(weak_from_this(), sound, chosen);
    slot.channel = channel;
    slot.startedSerial = ++_serial;
    slot.trimmed = 0;
    slot.toQueue = 0;
    slot.onDevice = false;
    slot.lengthSeconds = plays * playMs / 1000.0;
    slot.endsAt = _now + slot.lengthSeconds;
    slot.unpolled = false;

    if (slot.source && data.streamed && data.ogg && !silent() && first < frames) {
        // A streamed sound: its own decoder, started at the position, chunks queued ahead.
        auto stream = std::make_shared<SoundStream>();
        stream->ogg = data.ogg;
        int openError = 0;
        stream->vorbis = stb_vorbis_open_memory(data.ogg->data(), static_cast<int>(data.ogg->size()), &openError, nullptr);
        if (stream->vorbis && (first == 0 || stb_vorbis_seek(stream->vorbis, static_cast<unsigned>(first)))) {
            stream->first = static_cast<unsigned>(first);
            stream->playsLeft = plays - 1;
            stream->buffers.resize(kStreamBuffers);
            alGetError();
            alGenBuffers(kStreamBuffers, stream->buffers.data());
            if (alGetError() == AL_NO_ERROR) {
                stream->free = stream->buffers;
                slot.stream = stream;
                alSourcei(slot.source, AL_BUFFER, 0);
                if (feed(slot)) {
                    slot.onDevice = true;
                    slot.unpolled = true;
                    applyPan(chosen);
                    applyVolume(chosen);
                    alSourcePlay(slot.source);
                } else {
                    slot.stream.reset();
                }
            } else {
                stream->buffers.clear();
            }
        }
        if (!slot.onDevice) log("AudioSystem: " + sound->name() + " cannot be streamed; it plays silent");
    } else if (slot.source && sound->buffer() && first < frames) {
        ALuint buffer = sound->buffer();
        if (first > 0) {
            // Every loop starts again at the start position: a buffer of the sound from there.
            std::string error;
            std::optional<SoundData> decoded;
            if (data.samples.empty() && data.ogg) decoded = SoundData::decodeOgg(data.ogg->data(), data.ogg->size(), error);
            slot.trimmed = upload(decoded ? *decoded : data, first);
            if (slot.trimmed) buffer = slot.trimmed;
            else log("AudioSystem: " + sound->name() + " cannot start at " + std::to_string(startMs) + " ms; it plays from its start");
        }
        slot.perQueue = std::clamp(static_cast<int>(std::ceil(kQueueAheadMs / std::max(playMs, 1.0))), 1, kMaxQueueAhead);
        slot.perQueue = std::min(slot.perQueue, plays);
        slot.toQueue = plays;
        slot.onDevice = true;
        slot.unpolled = true;
        alSourcei(slot.source, AL_BUFFER, 0);
        queueMore(slot, buffer);
        applyPan(chosen);
        applyVolume(chosen);
        alSourcePlay(slot.source);
    }
    return channel;
}

void AudioSystem::queueMore(Slot& slot, std::uint32_t buffer) {
    ALint queued = 0, processed = 0;
    alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    int ahead = queued - processed;
    while (slot.toQueue > 0 && ahead < slot.perQueue) {
        ALuint b = buffer;
        alSourceQueueBuffers(slot.source, 1, &b);
        --slot.toQueue;
        ++ahead;
    }
}

bool AudioSystem::feed(Slot& slot) {
    SoundStream& s = *slot.stream;
    const int channels = slot.channel->sound()->channels();
    const int rate = slot.channel->sound()->data().rate;
    s.scratch.resize(static_cast<std::size_t>(kStreamChunkFrames) * static_cast<std::size_t>(channels));
    bool queuedAny = false;
    while (!s.ended && !s.free.empty()) {
        int got = 0;
        bool restarted = false;
        while (got < kStreamChunkFrames) {
            const int n = stb_vorbis_get_samples_short_interleaved(
                s.vorbis, channels, s.scratch.data() + static_cast<std::size_t>(got) * channels,
                (kStreamChunkFrames - got) * channels);
            if (n > 0) {
                got += n;
                restarted = false;
                continue;
            }
            // The end of one play: the next one goes on in the same chunk. A play that gives
            // nothing at all (damaged data) ends the stream rather than spinning.
            if (s.playsLeft <= 0 || restarted || !stb_vorbis_seek(s.vorbis, s.first)) {
                s.ended = true;
                break;
            }
            --s.playsLeft;
            restarted = true;
        }
        if (got == 0) break;
        ALuint buffer = s.free.back();
        s.free.pop_back();
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.scratch.data(),
                     static_cast<ALsizei>(static_cast<std::size_t>(got) * channels * sizeof(std::int16_t)), rate);
        alSourceQueueBuffers(slot.source, 1, &buffer);
        queuedAny = true;
    }
    return queuedAny;
}

void AudioSystem::release(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (slot.source) {
        makeCurrent();
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
    }
    slot.stream.reset();  // after the source let go of its buffers
    if (slot.trimmed) {
        ALuint b = slot.trimmed;
        alDeleteBuffers(1, &b);
        slot.trimmed = 0;
    }
    if (slot.channel) slot.channel->_slot = -1;
    slot.channel.reset();
    slot.toQueue = 0;
    slot.onDevice = false;
}

void AudioSystem::applyPan(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (!slot.source || !slot.channel || silent()) return;
    // OpenAL never spatialises stereo buffers; only mono sounds move.
    const float pan = slot.channel->_pan;
    makeCurrent();
    alSource3f(slot.source, AL_POSITION, pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
}

void AudioSystem::applyVolume(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    if (!slot.source || !slot.channel || silent()) return;
    makeCurrent();
    alSourcef(slot.source, AL_GAIN, slot.channel->_volume);
}

void AudioSystem::poll(double now) {
    _now = now;
    makeCurrent();
    std::vector<std::shared_ptr<SoundChannel>> ended;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.channel) continue;
        bool done;
        if (!slot.onDevice) {
            done = now >= slot.endsAt;
        } else {
            // The last poll may be long past when a sound starts (a page's first frame), so the
            // device's deadline counts from the first poll that sees it.
            if (slot.unpolled) {
                slot.endsAt = now + slot.lengthSeconds;
                slot.unpolled = false;
            }
            ALint processed = 0;
            alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
            if (processed > 0) {
                std::vector<ALuint> gone(static_cast<std::size_t>(processed));
                alSourceUnqueueBuffers(slot.source, processed, gone.data());
                if (slot.stream) slot.stream->free.insert(slot.stream->free.end(), gone.begin(), gone.end());
            }
            if (slot.stream) {
                feed(slot);
            } else {
                ALuint buffer = slot.trimmed ? slot.trimmed : slot.channel->sound()->buffer();
                queueMore(slot, buffer);
            }
            ALint queued = 0, state = 0;
            alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            done = false;
            if (state == AL_STOPPED) {
                if (queued > 0) alSourcePlay(slot.source);  // ran dry between polls: go on
                else done = true;
            }
            if (now > slot.endsAt + kOverdueSeconds) done = true;
        }
        if (done) {
            ended.push_back(slot.channel);
            release(static_cast<int>(i));
        }
    }
    for (auto& channel : ended) channel->complete.dispatch();
}

}  // namespace runtime
