// The effects player: one channel per id (a new play of an id cuts its last one off), sounds
// found by class name in the loaded sound library, pan and a volume factor per channel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace runtime {
class SoundChannel;
class Sound;
}

class SoundFX {
public:
    using ChannelPtr = std::shared_ptr<runtime::SoundChannel>;
    // A loop count, or the text "infinity" (restarts the sound each time it completes).
    using LoopFlag = std::variant<int, std::string>;

    // None while inactive, when the class is not loaded, or when no channel is free.
    static ChannelPtr play(const std::string& id, const std::string& className, LoopFlag loopFlag = 0,
                           double pan = 0, double kof = 1);
    // Volume times each channel's factor, applied at once.
    static void setVolume(double value);
    static double volume() { return _volume; }
    static void removeSoundByID(const std::string& id);
    static void setPanByID(const std::string& id, double pan);
    static void stopAll();
    static bool active() { return _active; }
    static void setActive(bool on) { _active = on; }

    // The channel last started under an id, or null (also once it has completed).
    static ChannelPtr channelOf(const std::string& id);
    // A sound of the loaded library by class name, or null.
    static std::shared_ptr<runtime::Sound> findSound(const std::string& className);

    // Everything back to program start (its part of the one reset, GameState::resetAll).
    static void reset();

private:
    struct Entry {
        std::string id;
        std::string className;
        LoopFlag loopFlag;
        double pan;
        double kof;
    };
    static void completed(const ChannelPtr& channel);

    static inline double _volume = 1;
    static inline bool _active = true;
    static inline std::map<ChannelPtr, Entry> _channels;
    static inline std::map<std::string, ChannelPtr> _byId;
};
