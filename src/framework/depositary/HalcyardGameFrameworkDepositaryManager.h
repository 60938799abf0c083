// The framework's registry of depositaries: queued depositaries made one at a time with progress
// events, look-ups across the registered ones, the rasteriser that turns library display objects
// into pictures and textures, and the first-launch crash flag.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractMediaDepositary.h"
#include "framework/depositary/HalcyardGameFrameworkAbstractParticleDepositary.h"
#include "runtime/EventDispatcher.h"
#include "util/GameState.h"

class VirtualDisplayObject;

class HalcyardGameFrameworkDepositaryManager : public runtime::EventDispatcher,
                                               public GameSingleton<HalcyardGameFrameworkDepositaryManager> {
public:
    static constexpr const char* DEPOSITARY_READY = "depositary_ready";
    // Data: the progress, a double from 0 to 1.
    static constexpr const char* DEPOSITARY_PROGRESS = "depositary_progress";
    static constexpr const char* CRASH_KEY = "_crash";

    using Made = std::variant<std::monostate, std::shared_ptr<HalcyardGameFrameworkAbstractAtlasDepositary>,
                              std::shared_ptr<HalcyardGameFrameworkAbstractParticleDepositary>,
                              std::shared_ptr<HalcyardGameFrameworkAbstractMediaDepositary>>;
    using Factory = std::function<Made()>;

    explicit HalcyardGameFrameworkDepositaryManager(GameSingleton::Token);

    // Queues a depositary class; it is made one GPU frame later at the earliest.
    void add(const std::string& className, Factory factory);
    template <class T>
    void add(const std::string& className) {
        add(className, [] { return Made(std::shared_ptr<baseOf<T>>(std::make_shared<T>())); });
    }
    unsigned amount() const { return _nAmountFoo; }

    framework::TexturePtr getTextureByDisplayObject(const framework::NativeObjectPtr& object) const;
    framework::TexturePtr getTextureByVirtualDisplayObject(const VirtualDisplayObject& snapshot) const;
    framework::TexturePtr getTextureByBitmapData(const framework::PicturePtr& picture) const;
    // The rasteriser: the object drawn in its own coordinates, cut to its "hint" child when it
    // has one, else trimmed to its non-transparent pixels.
    framework::PicturePtr getBitmapDataByDisplayObject(const framework::NativeObjectPtr& object) const;
    framework::PicturePtr getBitmapDataByVirtualDisplayObject(const VirtualDisplayObject& snapshot) const;
    framework::NativeObjectPtr getDisplayObjectByName(const std::string& className) const;
    std::shared_ptr<VirtualDisplayObject> getVirtualDisplayObjectByName(const std::string& className) const;

    // An empty depositary name searches every depositary of the kind.
    framework::TexturePtr getTexture(const std::string& depositary, const std::string& name) const;
    std::vector<framework::TexturePtr> getTextures(const std::string& depositary, const std::string& prefix) const;
    std::vector<framework::PicturePtr> getBitmapDatas(const std::string& depositary,
                                                         const std::string& className) const;
    std::shared_ptr<gyrfal::ParticleSystem> getParticle(const std::string& depositary, const nlohmann::json& overrides = nullptr,
                                             bool autocomplete = false) const;
    framework::MediaSoundPtr getMedia(const std::string& depositary, const std::string& className) const;
    std::vector<framework::AtlasPtr> getAtlasses(const std::string& depositary) const;

    bool isCrashed() const;

private:
    template <class T>
    using baseOf = std::conditional_t<
        std::is_base_of_v<HalcyardGameFrameworkAbstractAtlasDepositary, T>, HalcyardGameFrameworkAbstractAtlasDepositary,
        std::conditional_t<std::is_base_of_v<HalcyardGameFrameworkAbstractMediaDepositary, T>,
                           HalcyardGameFrameworkAbstractMediaDepositary, HalcyardGameFrameworkAbstractParticleDepositary>>;

    void loadStep();
    void continueQueue();
    int crashed() const;
    void setCrashed(int value);

    struct Queued {
        std::string className;
        Factory factory;
    };
    std::deque<Queued> _arrUpdated;
    bool _bProgress = false;
    unsigned _nAmount = 0;
    unsigned _nAmountFoo = 0;
    unsigned _nCount = 0;  // one more at every add: the progress count it starts
    std::vector<std::shared_ptr<HalcyardGameFrameworkAbstractAtlasDepositary>> _arrDepositary;
    std::map<std::string, std::size_t> _arrIndex;
    std::vector<std::shared_ptr<HalcyardGameFrameworkAbstractParticleDepositary>> _arrParticlesDepositary;
    std::map<std::string, std::size_t> _arrParticlesIndex;
    std::vector<std::shared_ptr<HalcyardGameFrameworkAbstractMediaDepositary>> _arrMediaDepositary;
    std::map<std::string, std::size_t> _arrMediaIndex;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
