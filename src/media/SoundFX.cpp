// Effects: one channel per id, registries of what plays, and restarts of "infinity" loops.
#include "media/SoundFX.h"

#include <algorithm>

#include "runtime/Application.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "util/GameState.h"

namespace {
const GameState::Member joins{"SoundFX", &SoundFX::reset};
constexpr int kInfinityLoops = 1000;

bool isInfinity(const SoundFX::LoopFlag& f) {
    const auto* s = std::get_if<std::string>(&f);
    return s && *s == "infinity";
}

// A number is passed on as it is, the text "infinity" becomes 1000 loops, and any other text
// becomes 0.
int loopsOf(const SoundFX::LoopFlag& f) {
    if (const auto* n = std::get_if<int>(&f)) return *n;
    return isInfinity(f) ? kInfinityLoops : 0;
}
}  // namespace

std::shared_ptr<runtime::Sound> SoundFX::findSound(const std::string& className) {
    auto* app = runtime::Application::current();
    if (!app) return nullptr;
    // The application's class registry is asked first and the sound library only if that yields
    // nothing. Without a library the result is null.
    if (auto sound = app->classes().create<runtime::Sound>(className)) return sound;
    const auto& library = app->services().sounds;
    return library ? library->find(className) : nullptr;
}

SoundFX::ChannelPtr SoundFX::play(const std::string& id, const std::string& className, LoopFlag loopFlag, double pan,
                                  double kof) {
    if (!_active) return nullptr;
    // The factor can lower the volume but not raise it: with a volume of 0.5, a factor of 2 still
    // plays at 0.5.
    kof = std::min(kof, 1.0);
    // The id's previous sound is cut before the lookup, so it ends even when the new sound isn't
    // found.
    removeSoundByID(id);
    auto sound = findSound(className);
    if (!sound) return nullptr;
    auto channel = sound->play(0, loopsOf(loopFlag), runtime::ChannelGroup::Effect);
    if (!channel) return nullptr;
    channel->setPan(static_cast<float>(pan));
    channel->setVolume(static_cast<float>(_volume * kof));
    _channels[channel] = Entry{id, className, loopFlag, pan, kof};
    _byId[id] = channel;
    std::weak_ptr<runtime::SoundChannel> weak = channel;
    channel->complete.add([weak] {
        if (auto c = weak.lock()) completed(c);
    });
    return channel;
}

void SoundFX::completed(const ChannelPtr& channel) {
    auto it = _channels.find(channel);
    if (it == _channels.end()) return;
    // The entry is copied because the erase below destroys it, and a restart still needs its id,
    // class, pan and factor.
    Entry entry = it->second;
    _channels.erase(it);
    auto byId = _byId.find(entry.id);
    // The id is released only if it still points to this channel, so a newer sound under the same
    // id stays registered.
    if (byId != _byId.end() && byId->second == channel) _byId.erase(byId);
    // The restart goes through play, which gives a new channel and returns null while inactive,
    // ending the loop there.
    if (isInfinity(entry.loopFlag)) play(entry.id, entry.className, entry.loopFlag, entry.pan, entry.kof);
}

void SoundFX::setVolume(double value) {
    _volume = value;
    for (auto& [channel, entry] : _channels) channel->setVolume(static_cast<float>(value * entry.kof));
}

void SoundFX::removeSoundByID(const std::string& id) {
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    // This copy keeps the channel alive after its id entry is erased, so it can still be stopped
    // and used as the key below.
    auto channel = it->second;
    _byId.erase(it);
    channel->stop();
    _channels.erase(channel);
}

void SoundFX::setPanByID(const std::string& id, double pan) {
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    it->second->setPan(static_cast<float>(pan));
    // The stored pan is updated too, because an "infinity" restart takes its pan from the entry.
    auto entry = _channels.find(it->second);
    if (entry != _channels.end()) entry->second.pan = pan;
}

void SoundFX::stopAll() {
    // Both registries are emptied before any channel stops. A completion arriving meanwhile finds
    // no entry and can't restart an "infinity" loop.
    auto channels = _channels;
    _channels.clear();
    _byId.clear();
    for (auto& [channel, entry] : channels) channel->stop();
}

SoundFX::ChannelPtr SoundFX::channelOf(const std::string& id) {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

void SoundFX::reset() {
    stopAll();
    _volume = 1;
    _active = true;
}
