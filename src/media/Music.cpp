// Music: the current track, its cross-fades on one 50 ms timer, and a start deferred until the
// sound library has loaded.
#include "media/Music.h"

#include <algorithm>

#include "media/SoundFX.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "util/GameState.h"

namespace {
// Built during static initialisation, this object hands reset to GameState under the name "Music",
// so no other code here has to call it.
const GameState::Member joins{"Music", &Music::reset};
constexpr int kMusicLoops = 1000;

// std::remove shifts the kept elements forward and erase cuts off the tail, so every equal entry
// goes and an absent value changes nothing. The value must not be a reference into the list
// itself, because elements move while it is still being compared.
template <class V, class T>
void eraseValue(V& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// A missing library counts as not loading. Start then logs the unknown track instead of waiting
// for a load that nothing has begun.
bool libraryStillLoading(runtime::Application& app) {
    const auto& library = app.services().sounds;
    return library && !library->loaded();
}
}  // namespace

void Music::play(const std::string& name, int step) {
    (void)step;
    // While inactive only the name is noted; setActive(true) reads it and starts that track.
    if (!_active) {
        _activeMusic = name;
        return;
    }
    if (name == _activeMusic) return;
    // The old channel is looked up by the old name, so this must come before _activeMusic is
    // overwritten.
    if (auto current = channelOf(_activeMusic)) fadeOut(current);
    _activeMusic = name;
    start(name);
}

void Music::start(const std::string& name) {
    auto sound = SoundFX::findSound(name);
    auto* app = runtime::Application::current();
    if (!sound) {
        if (app && libraryStillLoading(*app)) {
            // The first menu must not stay silent: start as soon as the library is there.
            retryWhenLoaded();
            return;
        }
        runtime::debugLog("НЕТ ТАКОЙ МУЗЫКИ :" + name);
        return;
    }
    auto channel = sound->play(0, kMusicLoops, runtime::ChannelGroup::Music);
    if (!channel) {
        runtime::debugLog("Music.play(name) no free channel for " + name);
        return;
    }
    // The entry must exist before the first tick, since tick drops any fading channel it can't
    // find in _musicArch. The stored 0 is where the rise begins.
    _musicArch[channel] = Track{name, 0};
    channel->setPan(0);
    channel->setVolume(0);
    _musicArchByID[name] = channel;
    // The listener is stored in the channel itself, so capturing a shared_ptr would make the
    // channel keep itself alive.
    std::weak_ptr<runtime::SoundChannel> weak = channel;
    channel->complete.add([weak] {
        if (auto c = weak.lock()) forget(c);
    });
    _fadeIn.push_back(channel);
    startTimer();
}

void Music::retryWhenLoaded() {
    auto* app = runtime::Application::current();
    // A non-zero id means a poller already waits. Several requests during loading share it,
    // because it reads _activeMusic only once the library is there.
    if (!app || _waitPoller) return;
    _waitPoller = app->addPoller([] {
        auto* a = runtime::Application::current();
        if (!a || libraryStillLoading(*a)) return;
        a->removePoller(_waitPoller);
        _waitPoller = 0;
        // Only the track still wanted, and only when nothing plays it yet.
        if (_active && !_activeMusic.empty() && !channelOf(_activeMusic)) start(_activeMusic);
    });
}

void Music::fadeOut(const ChannelPtr& channel) {
    // Leaving the channel in _fadeIn would make each tick raise it and lower it again. The search
    // below keeps it from being listed twice and losing 0.2 a tick.
    eraseValue(_fadeIn, channel);
    if (std::find(_fadeOut.begin(), _fadeOut.end(), channel) == _fadeOut.end()) _fadeOut.push_back(channel);
    startTimer();
}

void Music::startTimer() {
    auto* app = runtime::Application::current();
    // Both fades share this timer, and an id of 0 means none is running.
    if (_timer || !app) return;
    _timer = app->setInterval(tick, kTickMs);
}

void Music::setChannelVolume(const ChannelPtr& channel, double v) {
    auto it = _musicArch.find(channel);
    if (it != _musicArch.end()) it->second.volume = v;
    channel->setVolume(static_cast<float>(v));
}

void Music::tick() {
    // The loop runs over a copy because its body erases from _fadeIn.
    for (auto channel : std::vector<ChannelPtr>(_fadeIn)) {
        auto it = _musicArch.find(channel);
        if (it == _musicArch.end()) {
            eraseValue(_fadeIn, channel);
            continue;
        }
        // At volume 0.5 the rise takes about 20 ticks of 0.025, or one second. The cap also makes
        // the last step land on the volume itself.
        double v = std::min(it->second.volume + kFadeInStep, _volume);
        setChannelVolume(channel, v);
        if (v >= _volume) eraseValue(_fadeIn, channel);
    }
    for (auto channel : std::vector<ChannelPtr>(_fadeOut)) {
        auto it = _musicArch.find(channel);
        if (it == _musicArch.end()) {
            eraseValue(_fadeOut, channel);
            continue;
        }
        // From 0.5 the fall takes about five ticks, roughly a quarter of a second; a rounding
        // remainder just above 0 may need one more.
        double v = std::max(it->second.volume - kFadeOutStep, 0.0);
        setChannelVolume(channel, v);
        if (v <= 0) {
            channel->stop();
            runtime::debugLog("STOP AFTER MINUS");
            eraseValue(_fadeOut, channel);
            forget(channel);
        }
    }
    if (_fadeIn.empty() && _fadeOut.empty() && _timer) {
        if (auto* app = runtime::Application::current()) app->clearTimer(_timer);
        _timer = 0;
    }
}

void Music::forget(const ChannelPtr& channel) {
    auto it = _musicArch.find(channel);
    if (it == _musicArch.end()) return;
    // A name may already belong to a newer channel. If A is changed to B and back to A quickly,
    // the second A has its own channel while the first still fades, and forgetting the first must
    // leave the name pointing to the second.
    auto byName = _musicArchByID.find(it->second.name);
    if (byName != _musicArchByID.end() && byName->second == channel) _musicArchByID.erase(byName);
    _musicArch.erase(it);
    eraseValue(_fadeIn, channel);
    eraseValue(_fadeOut, channel);
}

void Music::setVolume(double value) {
    _volume = value;
    // A track fading out jumps to the new value and falls from there. One fading in is already at
    // its goal, so the next tick takes it off the list.
    for (auto& [channel, track] : _musicArch) setChannelVolume(channel, value);
}

void Music::stopAll() {
    // fadeOut touches only the fade lists and the timer, so the map may be walked while it is
    // called.
    for (auto& [channel, track] : _musicArch) fadeOut(channel);
}

void Music::setActive(bool on) {
    if (on == _active) return;
    _active = on;
    if (!on) {
        stopAll();
        return;
    }
    // This makes a new channel even if the previous one for the same track is still fading out.
    if (!_activeMusic.empty()) start(_activeMusic);
}

Music::ChannelPtr Music::channelOf(const std::string& name) {
    auto it = _musicArchByID.find(name);
    return it == _musicArchByID.end() ? nullptr : it->second;
}

void Music::reset() {
    for (auto& [channel, track] : _musicArch) channel->stop();
    _musicArch.clear();
    _musicArchByID.clear();
    _fadeIn.clear();
    _fadeOut.clear();
    // Timer and poller are cancelled through the application when there is one. Their ids are
    // zeroed either way, since a stale id would stop startTimer and retryWhenLoaded from
    // registering again.
    if (auto* app = runtime::Application::current()) {
        if (_timer) app->clearTimer(_timer);
        if (_waitPoller) app->removePoller(_waitPoller);
    }
    _timer = 0;
    _waitPoller = 0;
    _activeMusic.clear();
    _volume = 0.5;
    _active = true;
}
