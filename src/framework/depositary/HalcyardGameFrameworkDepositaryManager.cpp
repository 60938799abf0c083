// The depositary queue and registries, look-ups across depositaries, the rasteriser and the
// first-launch crash flag.
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"

#include <algorithm>
#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/virtual/VirtualDisplayObject.h"
#include "framework/host/PlainNumber.h"
#include "runtime/NumberCast.h"
#include "runtime/native/NativeRasterizer.h"
#include "runtime/DebugLog.h"

using framework::PicturePtr;
using framework::TexturePtr;

namespace {
// Makes queued depositaries one at a time, registers them by kind, and answers look-ups from those
// registers. Adding one queues a factory and schedules a delayed step. Each step makes the front
// item, files it in its kind's list with a name index, and goes on at once or when the item's own
// events arrive. Look-ups mostly ask the named depositary first, then the others in order of
// registration. The rasteriser draws library objects into pictures and textures. A stored flag
// goes from absent to 0 at creation and to 2 when the queue runs empty; a 0 found at creation
// becomes 1.
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }
}  // namespace

HalcyardGameFrameworkDepositaryManager::HalcyardGameFrameworkDepositaryManager(GameSingleton::Token) {
    // Creation step of the crash flag: a 0 left by an earlier launch means it died loading.
    int flag = crashed();
    if (flag < -1 || flag > 2) traceSystem("Warning: the stored crash flag", static_cast<double>(flag), "is none the framework writes");
    // Values 1 and 2 are left as they stand. Example: the first launch reads -1 and stores 0; if
    // the queue never runs empty, the next launch reads that 0 and stores 1.
    if (flag == 0) setCrashed(1);
    else if (flag == -1) setCrashed(0);
}

// A missing entry and one that is not a number both read as -1, so the constructor treats either
// as a first launch and overwrites it with 0.
int HalcyardGameFrameworkDepositaryManager::crashed() const {
    auto* v = facade().getLocalStore(CRASH_KEY);
    if (!v) return -1;
    auto n = v->number();
    return n ? runtime::clampTo<int>(*n, -1) : -1;
}

void HalcyardGameFrameworkDepositaryManager::setCrashed(int value) { facade().setLocalStore(CRASH_KEY, value); }

// Nothing in this class moves the flag on from 1, so this also stays true on later launches while
// the stored value lasts.
bool HalcyardGameFrameworkDepositaryManager::isCrashed() const { return crashed() == 1; }

// --- queue ------------------------------------------------------------------------------------

void HalcyardGameFrameworkDepositaryManager::add(const std::string& className, Factory factory) {
    traceSystem("ADD ", className);
    _arrUpdated.push_back({className, std::move(factory)});
    // The total restarts from what is still queued. With three queued and one already taken out,
    // an add gives 2 + 1 = 3, and the item being loaded is no longer counted.
    _nAmount = _nAmountFoo = static_cast<unsigned>(_arrUpdated.size());
    // Progress listeners of a set already loading compare this number with their own copy and fall
    // silent once it has changed.
    ++_nCount;
    // The flag covers the wait for the delayed call as well as the loading, so several adds in one
    // frame schedule a single step.
    if (_bProgress) return;
    _bProgress = true;
    // The delayed call holds a bare this; the weak pointer expires with the manager and keeps the
    // call from touching a destroyed object.
    std::weak_ptr<bool> alive = _alive;
    facade().delay([this, alive] {
        if (!alive.expired()) loadStep();
    });
}

void HalcyardGameFrameworkDepositaryManager::loadStep() {
    // Reported before the next item is taken: four queued items give 0, 0.25, 0.5, 0.75 and
    // finally 1 on the step that finds the queue empty. The guard avoids a division by zero.
    if (_nAmount > 0)
        dispatchEventWith(DEPOSITARY_PROGRESS, false,
                          static_cast<double>(_nAmount - _arrUpdated.size()) / static_cast<double>(_nAmount));
    if (_arrUpdated.empty()) {
        // Cleared before the ready event, so that a listener which adds more depositaries
        // schedules a new run.
        _bProgress = false;
        // Only a 0 becomes 2; a 1 set by the constructor survives a successful load and
        // isCrashed() keeps reporting it.
        if (crashed() == 0) setCrashed(2);
        dispatchEventWith(DEPOSITARY_READY);
        return;
    }
    // Moved out first because pop_front destroys the entry, while the factory and the class name
    // are still needed below.
    Queued next = std::move(_arrUpdated.front());
    _arrUpdated.pop_front();
    // continueQueue() has lowered the flag on the way here; it is raised again before the factory
    // runs, so an add made from inside the factory only queues.
    _bProgress = true;
    Made made = next.factory ? next.factory() : Made{};
    traceSystem("Pregress Depositary:", next.className, static_cast<double>(_arrUpdated.size()));
    std::weak_ptr<bool> alive = _alive;
    // A null pointer inside the variant fails this test and the two like it below, and ends at the
    // last continueQueue() unregistered.
    if (auto* atlas = std::get_if<std::shared_ptr<HalcyardGameFrameworkAbstractAtlasDepositary>>(&made); atlas && *atlas) {
        auto dep = *atlas;
        traceSystem(dep->name());
        // The index is taken before the push, so it is the new element's position. A repeated name
        // points to the newest depositary, while the older one stays in the list and can still be
        // found by the general search.
        _arrIndex[dep->name()] = _arrDepositary.size();
        _arrDepositary.push_back(dep);
        // A set that is complete already is not waited for, since its completion event may have
        // passed before a listener could be added.
        if (dep->completed()) {
            continueQueue();
            return;
        }
        // A set that fails lets the queue go on; its failure is the set's own event.
        auto proceed = [this, alive, dep](const runtime::Event&) {
            if (alive.expired()) return;
            // Takes off the completion, failure and progress listeners together, so one set moves
            // the queue on once. It also drops the handler's own shared pointer to the set, which
            // would otherwise keep the set alive through its own listeners.
            dep->removeEventListenersOf(this);
            continueQueue();
        };
        dep->addEventListener(HalcyardGameFrameworkAbstractAtlasDepositary::COMPLETE, proceed, this);
        dep->addEventListener(HalcyardGameFrameworkAbstractAtlasDepositary::FAILED, proceed, this);
        // The progress moves on inside a set too, as its atlases come in; the set's end is the
        // next step's own report. An add meanwhile starts a new count, which these parts are
        // not of.
        const double done =
            std::max(0.0, static_cast<double>(_nAmount) - static_cast<double>(_arrUpdated.size()) - 1);
        // Copied now, because an add may change the members before the set reports. Example: four
        // queued and the second one loading leaves two, so done is 4 - 2 - 1 = 1, and a part of
        // 0.5 reports 1.5 / 4 = 0.375.
        const unsigned total = _nAmount, count = _nCount;
        dep->addEventListener(
            HalcyardGameFrameworkAbstractAtlasDepositary::PROGRESS,
            [this, alive, done, total, count](const runtime::Event& e) {
                const auto* part = std::any_cast<double>(&e.data());
                // The ends 0 and 1 are dropped because the steps before and after the set report
                // those values themselves.
                if (alive.expired() || !part || !(*part > 0 && *part < 1) || count != _nCount || total == 0) return;
                dispatchEventWith(DEPOSITARY_PROGRESS, false, (done + *part) / total);
            },
            this);
        return;
    }
    if (auto* particle = std::get_if<std::shared_ptr<HalcyardGameFrameworkAbstractParticleDepositary>>(&made);
        particle && *particle) {
        // Particle depositaries need no waiting: they are registered and the queue goes on in the
        // same call.
        _arrParticlesIndex[(*particle)->name()] = _arrParticlesDepositary.size();
        _arrParticlesDepositary.push_back(*particle);
        continueQueue();
        return;
    }
    if (auto* media = std::get_if<std::shared_ptr<HalcyardGameFrameworkAbstractMediaDepositary>>(&made); media && *media) {
        auto dep = *media;
        _arrMediaIndex[dep->name()] = _arrMediaDepositary.size();
        _arrMediaDepositary.push_back(dep);
        if (dep->completed()) {
            continueQueue();
            return;
        }
        // The queue stands still until this event comes; the flag stays raised meanwhile, so adds
        // only lengthen the queue.
        dep->addEventListener(
            HalcyardGameFrameworkAbstractMediaDepositary::COMPLETE,
            [this, alive, dep](const runtime::Event&) {
                if (alive.expired()) return;
                dep->removeEventListenersOf(this);
                continueQueue();
            },
            this);
        return;
    }
    // Reached by an empty factory, an empty variant or a null pointer. Nothing is registered, but
    // the item still counts as a finished step.
    continueQueue();
}

// Runs the next step directly, without waiting a frame, so a row of ready depositaries nests one
// call level for each and the ready event may be sent from deep inside.
void HalcyardGameFrameworkDepositaryManager::continueQueue() {
    _bProgress = false;
    loadStep();
}

// --- look-ups ---------------------------------------------------------------------------------

TexturePtr HalcyardGameFrameworkDepositaryManager::getTexture(const std::string& depositary,
                                                              const std::string& name) const {
    // An unknown depositary name is traced but does not end the look-up; the search over all
    // depositaries below still runs.
    if (!depositary.empty()) {
        auto it = _arrIndex.find(depositary);
        if (it == _arrIndex.end()) traceSystem("Error: HalcyardGameFrameworkDepositaryManager.getTexture depositary", depositary, "is not registered");
        else if (auto t = _arrDepositary[it->second]->getTexture(name)) return t;
    }
    for (auto& dep : _arrDepositary)
        if (auto t = dep->getTexture(name)) return t;
    traceSystem("Warning: HalcyardGameFrameworkDepositaryManager.getTexture('", name, "') Texture is not exist");
    return nullptr;
}

std::vector<TexturePtr> HalcyardGameFrameworkDepositaryManager::getTextures(const std::string& depositary,
                                                                            const std::string& prefix) const {
    std::vector<TexturePtr> found;
    if (!depositary.empty())
        if (auto it = _arrIndex.find(depositary); it != _arrIndex.end())
            found = _arrDepositary[it->second]->getTextures(prefix);
    // Stops at the first depositary that gives a non-empty list; results of several depositaries
    // are not merged.
    for (std::size_t i = 0; found.empty() && i < _arrDepositary.size(); ++i) found = _arrDepositary[i]->getTextures(prefix);
    if (!found.empty()) return found;
    traceSystem("Warning: HalcyardGameFrameworkDepositaryManager.getTextures('", prefix,
                "') Textures is not exist, traing restore from embed objects....");
    // Last resort, tried only when no depositary has textures under the prefix: the prefix is now
    // passed on as the name for a display object look-up. The result may still be empty.
    for (std::size_t i = 0; found.empty() && i < _arrDepositary.size(); ++i)
        found = _arrDepositary[i]->getTexturesByDisplayObject(prefix);
    if (!found.empty()) traceSystem("Ok!");
    return found;
}

std::vector<PicturePtr> HalcyardGameFrameworkDepositaryManager::getBitmapDatas(const std::string& depositary,
                                                                                  const std::string& className) const {
    std::vector<PicturePtr> found;
    if (!depositary.empty())
        if (auto it = _arrIndex.find(depositary); it != _arrIndex.end())
            found = _arrDepositary[it->second]->getBitmapDatas(className);
    // Runs only if the named depositary gave nothing, and ends with the first non-empty answer.
    for (std::size_t i = 0; found.empty() && i < _arrDepositary.size(); ++i)
        found = _arrDepositary[i]->getBitmapDatas(className);
    if (found.empty())
        traceSystem("Warning: HalcyardGameFrameworkDepositaryManager.getBitmapDatas('", className,
                    "') Textures is not exist");
    return found;
}

framework::MediaSoundPtr HalcyardGameFrameworkDepositaryManager::getMedia(const std::string& depositary,
                                                                          const std::string& className) const {
    if (!depositary.empty()) {
        auto it = _arrMediaIndex.find(depositary);
        if (it == _arrMediaIndex.end()) traceSystem("Error: HalcyardGameFrameworkDepositaryManager.getMedia depositary", depositary, "is not registered");
        else if (auto s = _arrMediaDepositary[it->second]->getMedia(className)) return s;
    }
    // First match in order of registration wins, so two media depositaries with the same class
    // name are told apart only by naming one.
    for (auto& dep : _arrMediaDepositary)
        if (auto s = dep->getMedia(className)) return s;
    traceSystem("Warning: HalcyardGameFrameworkDepositaryManager.getMedia('", className, "') Media is not exist");
    return nullptr;
}

std::shared_ptr<gyrfal::ParticleSystem> HalcyardGameFrameworkDepositaryManager::getParticle(const std::string& depositary,
                                                                                 const nlohmann::json& overrides,
                                                                                 bool autocomplete) const {
    // Looks up the exact name only, with no search over the other particle depositaries.
    auto it = _arrParticlesIndex.find(depositary);
    if (it == _arrParticlesIndex.end()) {
        traceSystem("Error: HalcyardGameFrameworkDepositaryManager.getParticle('", depositary, "') is not registered");
        return nullptr;
    }
    auto system = _arrParticlesDepositary[it->second]->getParticle(overrides, autocomplete);
    if (!system) traceSystem("Error: HalcyardGameFrameworkDepositaryManager.getParticle('", depositary, "') failed");
    return system;
}

std::vector<framework::AtlasPtr> HalcyardGameFrameworkDepositaryManager::getAtlasses(const std::string& depositary) const {
    // An unknown name gives an empty list and no trace, so callers cannot tell it from a
    // depositary without atlases.
    auto it = _arrIndex.find(depositary);
    return it == _arrIndex.end() ? std::vector<framework::AtlasPtr>{} : _arrDepositary[it->second]->getAtlases();
}

framework::NativeObjectPtr HalcyardGameFrameworkDepositaryManager::getDisplayObjectByName(const std::string& className) const {
    for (auto& dep : _arrDepositary)
        if (auto object = dep->getDisplayObjectByName(className)) return object;
    // The shared library is asked only after every depositary has failed; it may be absent, which
    // gives null as an unknown class does.
    auto* library = facade().library();
    auto object = library ? library->createDisplayObject(className) : nullptr;
    if (!object) runtime::debugLog("HalcyardGameFrameworkDepositaryManager.getDisplayObjectByName() no class " + className);
    return object;
}

std::shared_ptr<VirtualDisplayObject> HalcyardGameFrameworkDepositaryManager::getVirtualDisplayObjectByName(
    const std::string& className) const {
    // Unlike getDisplayObjectByName(), this has no fallback to the shared library.
    for (auto& dep : _arrDepositary)
        if (auto snapshot = dep->getVirtualDisplayObjectByName(className)) return snapshot;
    return nullptr;
}

// --- rasteriser -------------------------------------------------------------------------------

PicturePtr HalcyardGameFrameworkDepositaryManager::getBitmapDataByDisplayObject(
    const framework::NativeObjectPtr& object) const {
    if (!object) return framework::makePicture(0, 0);
    auto hint = object->getChildByName("hint");
    framework::ViewRect rect;
    if (hint) {
        rect = hint->boundsInParent(false);
        // Hidden so that the marker is not drawn into the picture; it stays hidden on the object
        // after the call.
        hint->setVisible(false);
    } else {
        rect = object->bounds(false);
    }
    // Fractions are cut off: a width of 10.9 gives 10 pixels, and anything below 1 counts as
    // drawing nothing.
    int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (w <= 0 || h <= 0) {
        traceSystem("Warning: rasterising an object that draws nothing", object->name());
        return framework::makePicture(0, 0);
    }
    auto picture = framework::makePicture(w, h);
    // Shifts the rectangle's corner to the picture's origin: with a corner at (-5, 3) the offset
    // is (5, -3).
    object->drawInto(*picture, -rect.x, -rect.y);
    // A hint fixes the size on purpose, so transparent margins inside it are kept.
    if (hint) return picture;
    auto opaque = runtime::NativeRasterizer::opaqueBounds(*picture);
    if (opaque.width <= 0 || opaque.height <= 0) return std::make_shared<runtime::Picture>();
    if (opaque.width == w && opaque.height == h) return picture;
    auto trimmed = runtime::NativeRasterizer::crop(*picture, opaque);
    // Released only after the crop has read its pixels.
    framework::release(*picture);
    return trimmed ? trimmed : std::make_shared<runtime::Picture>();
}

TexturePtr HalcyardGameFrameworkDepositaryManager::getTextureByBitmapData(const PicturePtr& picture) const {
    return picture ? framework::makeTexture(*picture, 1) : nullptr;
}

TexturePtr HalcyardGameFrameworkDepositaryManager::getTextureByDisplayObject(const framework::NativeObjectPtr& object) const {
    auto picture = getBitmapDataByDisplayObject(object);
    auto texture = getTextureByBitmapData(picture);
    // The pixels must outlive the texture's making, so the release comes last.
    framework::release(*picture);
    return texture;
}

PicturePtr HalcyardGameFrameworkDepositaryManager::getBitmapDataByVirtualDisplayObject(
    const VirtualDisplayObject& snapshot) const {
    // Only the class name of the snapshot is used; a fresh object is made from it, and recorded
    // positions, texts or parameters are not applied. An unknown class gives null.
    auto object = getDisplayObjectByName(snapshot.className());
    return object ? getBitmapDataByDisplayObject(object) : nullptr;
}

TexturePtr HalcyardGameFrameworkDepositaryManager::getTextureByVirtualDisplayObject(const VirtualDisplayObject& snapshot) const {
    auto object = getDisplayObjectByName(snapshot.className());
    return object ? getTextureByDisplayObject(object) : nullptr;
}
