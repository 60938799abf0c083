// Loads a sound library into the program's classes and makes new sounds by class name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/EventDispatcher.h"
#include "framework/host/NativeLibrary.h"

class HalcyardGameFrameworkAbstractMediaDepositary : public runtime::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";

    // With a path the library loads; without one the depositary is complete when this returns.
    explicit HalcyardGameFrameworkAbstractMediaDepositary(std::string name,
                                                          std::optional<std::string> path = std::nullopt);

    void ini();
    const std::string& name() const { return _stName; }
    bool completed() const { return _bComplete; }
    // False after a library that failed to load (the depositary then completes empty).
    bool loaded() const { return _bLoaded; }
    framework::MediaSoundPtr getMedia(const std::string& className) const;

private:
    void complete();

    std::string _stName;
    bool _bComplete = false;
    bool _bLoaded = false;
    std::optional<std::string> _stPath;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
