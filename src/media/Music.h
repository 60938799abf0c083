// The music player: one current track, changed with a cross-fade driven by one 50 ms timer
// (the old track falls by 0.1 a tick and stops at 0; the new one rises by 0.025 a tick to the
// music volume). Fades are kept per channel, so quick changes never leave a track unheard.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class SoundChannel;
}

class Music {
public:
    using ChannelPtr = std::shared_ptr<runtime::SoundChannel>;
    static constexpr double kTickMs = 50;
    static constexpr double kFadeInStep = 0.025;
    static constexpr double kFadeOutStep = 0.1;

    // Makes `name` the current track; requesting the current track again does nothing. A
    // track asked for while the sound library is still loading starts once it has loaded.
    static void play(const std::string& name, int step = 0);
    // Every channel, also a fading one, takes exactly this volume at once.
    static void setVolume(double value);
    static double volume() { return _volume; }
    // Fades out every track.
    static void stopAll();
    static bool active() { return _active; }
    // Off fades every track out; on starts the current track again from volume 0.
    static void setActive(bool on);
    static const std::string& activeMusic() { return _activeMusic; }

    // The channel last started under a track name, or null.
    static ChannelPtr channelOf(const std::string& name);
    static bool fading() { return _timer != 0; }

    // Everything back to program start (its part of the one reset, GameState::resetAll).
    static void reset();

private:
    static void start(const std::string& name);
    static void fadeOut(const ChannelPtr& channel);
    static void startTimer();
    static void tick();
    static void retryWhenLoaded();
    static void forget(const ChannelPtr& channel);

    static inline std::string _activeMusic;
    static inline double _volume = 0.5;
    static inline bool _active = true;
    struct Track {
        std::string name;
        double volume = 0;  // kept here: the channel's own value is single precision
    };
    static void setChannelVolume(const ChannelPtr& channel, double v);

    static inline std::map<ChannelPtr, Track> _musicArch;
    static inline std::map<std::string, ChannelPtr> _musicArchByID;
    static inline std::vector<ChannelPtr> _fadeIn;
    static inline std::vector<ChannelPtr> _fadeOut;
    static inline int _timer = 0;
    static inline int _waitPoller = 0;
};
