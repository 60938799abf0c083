// Building texture atlases from atlas XML and pictures, all pairs loading at once and joining
// in list order, with one rebuild at half size when a pair fails, and the look-ups over them.
#include "framework/depositary/HalcyardGameFrameworkAbstractAtlasDepositary.h"

#include <pugixml.hpp>

#include <sstream>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "framework/depositary/virtual/VirtualDisplayObject.h"
#include "runtime/Heap.h"

using framework::AtlasPtr;
using framework::PicturePtr;
using framework::TexturePtr;

namespace {

// Turns pairs of atlas description and picture into texture atlases, then answers look-ups.
// build() makes embedded pairs on the spot and hands path pairs to loadAll(), where the two
// answers for a pair, XML and texture, meet in a slot. addReady() turns filled slots into atlases
// and ends in complete(); trouble with a path pair goes to pairFailed(), which starts one more
// build and after that gives up with FAILED. The callbacks compare their build number with the
// shared counter and drop out when it has moved on. Look-ups by texture name search the atlases,
// while those by class name go through the facade's library.
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

// Cuts a qualified class name down to what follows its last dot: "game.ui.Panel" gives "Panel",
// and a name without a dot comes back whole.
std::string lastPart(const std::string& className) {
    auto dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// Every SubTexture's rectangle and frame multiplied by s (absent attributes read as 0).
std::string scaleAtlasXml(const pugi::xml_document& doc, double s) {
    // The scaling works on a copy, so the loaded document keeps its original numbers. With s =
    // 0.5, x="100" becomes 50 and frameX="-10" becomes -5; with s = 1 the text is written out with
    // its values untouched.
    pugi::xml_document copy;
    copy.reset(doc);
    if (s != 1) {
        for (auto node : copy.select_nodes("//SubTexture")) {
            auto el = node.node();
            for (const char* a : {"x", "y", "height", "width", "frameX", "frameY", "frameWidth", "frameHeight"}) {
                auto attr = el.attribute(a);
                double v = attr ? attr.as_double(0) : 0;
                // An absent attribute is added with the value 0, so after scaling each SubTexture
                // carries all eight.
                if (!attr) attr = el.append_attribute(a);
                attr.set_value(framework::plainNumber(v * s).c_str());
            }
        }
    }
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

HalcyardGameFrameworkAbstractAtlasDepositary::HalcyardGameFrameworkAbstractAtlasDepositary(
    std::string name, std::vector<XmlEntry> xmls, std::vector<PictureEntry> pictures,
    nlohmann::json structureObject)
    : _stName(std::move(name)), _structureObject(std::move(structureObject)) {
    // Unequal lists are only reported. The loop below stops at the shorter one, so three
    // descriptions and two pictures give two pairs and the third description is ignored.
    if (xmls.size() != pictures.size())
        traceSystem(_stName, "Warrning. Depositary", _stName, " don't have equival amount of XML & PNG");
    for (std::size_t i = 0; i < std::min(xmls.size(), pictures.size()); ++i) {
        // A path picture needs a path XML; an embedded picture needs embedded XML text.
        bool pathPair = std::holds_alternative<std::string>(pictures[i]);
        // Both halves must be of the same kind, because build() looks only at the picture's kind
        // and then takes the XML with std::get, which throws on the other alternative.
        if (pathPair != std::holds_alternative<std::string>(xmls[i])) {
            traceSystem(_stName, "Warrning. Depositary pair", static_cast<double>(i), "mixes a path and embedded data");
            continue;
        }
        _pairs.push_back({std::move(xmls[i]), std::move(pictures[i])});
    }
    build(false);
}

HalcyardGameFrameworkAbstractAtlasDepositary::~HalcyardGameFrameworkAbstractAtlasDepositary() = default;

// Starts from nothing each time: old atlases and waiting textures are disposed, then the kept
// pairs are gone through again. Embedded pairs become atlases inside this loop, while path pairs
// are only collected for loadAll(). Embedded atlases therefore stand before path atlases in
// _atlas, even when a path pair comes first in the list.
void HalcyardGameFrameworkAbstractAtlasDepositary::build(bool rebuild) {
    // Once a rebuild has begun the flag stays set, so a further call does nothing. This is what
    // limits the set to two attempts.
    if (_bRebuild) return;
    _bRebuild = rebuild;
    _arrPath.clear();
    _arrXML.clear();
    for (auto& atlas : _atlas) atlas->dispose();
    _atlas.clear();
    // A slot still holding a texture is one whose atlas has not joined; addReady() empties the
    // others, whose textures the disposed atlases held.
    for (auto& slot : _slots)
        if (slot.texture) slot.texture->dispose();
    _slots.clear();
    for (auto& pair : _pairs) {
        if (auto* path = std::get_if<std::string>(&pair.picture)) {
            _arrPath.push_back(*path);
            _arrXML.push_back(std::get<std::string>(pair.xml));
            continue;
        }
        pugi::xml_document doc;
        const auto& text = std::get<EmbeddedXml>(pair.xml).text;
        PicturePtr picture = std::get<EmbeddedPicture>(pair.picture) ? std::get<EmbeddedPicture>(pair.picture)() : nullptr;
        // Embedded pictures use scale 1 and their text goes in unscaled, in the rebuild as well.
        TexturePtr texture = picture && doc.load_string(text.c_str()) ? framework::makeTexture(*picture, 1) : nullptr;
        AtlasPtr atlas = texture ? gyrfal::TextureAtlas::create(texture, text) : nullptr;
        if (picture) framework::release(*picture);
        // A broken embedded pair is logged and skipped, unlike a path pair, whose failure goes to
        // pairFailed(). A texture that got no atlas must be disposed here, as nothing else holds
        // it.
        if (!atlas) {
            if (texture) texture->dispose();
            traceSystem(_stName, "1 HalcyardGameFrameworkAbstractAtlasDepositary Error create textture",
                        "no texture or atlas could be made");
            facade().traceMemory();
            continue;
        }
        _atlas.push_back(atlas);
        facade().traceMemory();
    }
    loadAll(rebuild);
}

// Every path pair is asked for at once: the pictures decode side by side away from the game
// thread and each goes to the GPU as it arrives, its pixels freed there. The atlases still
// join in list order, so look-ups and the completion are those of loading one pair at a time.
void HalcyardGameFrameworkAbstractAtlasDepositary::loadAll(bool forced) {
    // The callbacks below capture this number. A rebuild or a final failure raises _nBuild, so
    // answers meant for older slots no longer match and are dropped.
    const int build = ++_nBuild;
    _nJoined = 0;
    if (_arrPath.empty()) {
        traceSystem(_stName, "Complete");
        complete();
        return;
    }
    const double s = facade().getScale(forced);
    // All slots exist before the first request, so an answer can find its own by index in whatever
    // order the answers come.
    _slots.assign(_arrPath.size(), Slot{});
    std::weak_ptr<bool> alive = _alive;
    for (std::size_t i = 0; i < _arrPath.size(); ++i) {
        Slot& slot = _slots[i];
        slot.picturePath = facade().getPathByScale(_arrPath[i], forced);
        slot.png = slot.picturePath.find(".png") != std::string::npos;
        const std::string xmlPath = _arrXML[i];
        facade().asynLoadXML(xmlPath, [this, alive, build, i, s, forced, xmlPath](HalcyardGameFrameworkAddons::XmlPtr xml) {
            // The alive test has to come first: reading _nBuild goes through this, which is gone
            // when the depositary is.
            if (alive.expired() || build != _nBuild) return;
            if (!xml) {
                pairFailed("atlas description " + xmlPath + " is missing or broken", forced);
                return;
            }
            // No picture was requested for such a slot, so its failure is reported from the XML
            // answer; otherwise the slot would never fill.
            if (!_slots[i].png) {
                pairFailed("atlas picture " + _slots[i].picturePath + " is of no kind this platform reads", forced);
                return;
            }
            _slots[i].xml = std::move(xml);
            addReady(s, forced);
        });
        if (!slot.png) continue;
        // The callback and the reload function keep their own copy of the path, since the slots
        // are cleared once the build ends.
        const std::string picturePath = slot.picturePath;
        auto arrived = [this, alive, build, i, s, forced, picturePath](PicturePtr bitmap) {
            if (alive.expired() || build != _nBuild) return;
            if (!bitmap) {
                pairFailed("atlas picture " + picturePath + " is missing or cannot be decoded", forced);
                return;
            }
            // After a GPU context loss the picture is decoded again from its file.
            auto reload = [picturePath](std::function<void(PicturePtr)> done) {
                // A reload can be asked for long after the build, when the facade may no longer
                // exist.
                if (!HalcyardGameFrameworkAddons::exists()) return done(nullptr);
                facade().asyncLoadImage(picturePath, [done](PicturePtr again) {
                    if (!again) return done(nullptr);
                    auto own = std::make_shared<runtime::Picture>();
                    own->width = again->width;
                    own->height = again->height;
                    own->rgba = std::move(again->rgba);  // the loader would free them next
                    done(own);
                });
            };
            TexturePtr texture = framework::makeTextureReloading(*bitmap, s, reload);
            if (!texture) {
                pairFailed("no texture could be made of " + picturePath, forced);
                return;
            }
            if (auto& gpu = facade().gyrfal()) gpu->uploadTexture(texture);
            _slots[i].texture = std::move(texture);
            addReady(s, forced);
        };
        // Where the GPU never draws from pixels (headless), a page's size is all it needs:
        // nothing is decoded, and the peak holds no decoded page.
        const auto& gpu = facade().gyrfal();
        if (gpu && !gpu->drawsPixels()) facade().asyncLoadImageSize(picturePath, std::move(arrived));
        else facade().asyncLoadImage(picturePath, std::move(arrived));
    }
}

// Called after each half of a pair arrives. It joins as many pairs as it can, starting at the
// first one not yet joined. If pair 1 is filled before pair 0, nothing happens until pair 0 is
// filled, and then both join in the same call.
void HalcyardGameFrameworkAbstractAtlasDepositary::addReady(double s, bool forced) {
    while (_nJoined < _slots.size() && _slots[_nJoined].xml && _slots[_nJoined].texture) {
        Slot& slot = _slots[_nJoined];
        AtlasPtr atlas = gyrfal::TextureAtlas::create(slot.texture, scaleAtlasXml(*slot.xml, s));
        slot.xml.reset();
        // The texture is still in the slot here, so pairFailed() or the rebuild disposes it. That
        // call also clears the slots, so the loop must not go on using them.
        if (!atlas) {
            pairFailed("no texture could be made of " + slot.picturePath, forced);
            return;
        }
        slot.texture.reset();  // the atlas holds it now
        _atlas.push_back(atlas);
        facade().traceMemory();
        ++_nJoined;
        // Embedded pairs count too: with one embedded atlas already made and three path pairs, the
        // first join reports 2 / 4 = 0.5.
        dispatchEventWith(PROGRESS, false, static_cast<double>(_atlas.size()) / static_cast<double>(_pairs.size()));
    }
    // Some slot is still waiting for a half; its answer will call this method again.
    if (_nJoined < _slots.size()) return;
    _slots.clear();
    _arrPath.clear();
    _arrXML.clear();
    traceSystem(_stName, "Complete");
    complete();
}

// The first failure of a normal build throws away the pairs already loaded as well, because
// build(true) asks for each path pair again at the forced scale. A failure in that second build is
// final. Atlases that had joined by then stay in _atlas and can still be searched.
void HalcyardGameFrameworkAbstractAtlasDepositary::pairFailed(const std::string& reason, bool forced) {
    traceSystem(_stName, "Error", reason);
    facade().traceMemory();
    if (!forced && !_bRebuild) {
        traceSystem(_stName, "rebuilding at half size");
        build(true);
        return;
    }
    // Both scales failed: tell the caller instead of leaving it waiting for ever. The other
    // pairs' answers still on their way are not wanted any more.
    ++_nBuild;
    for (auto& slot : _slots)
        if (slot.texture) slot.texture->dispose();
    _slots.clear();
    _bFailed = true;
    _failureReason = reason;
    traceSystem(_stName, "Error: the atlas set cannot be built", reason);
    dispatchEventWith(FAILED, false, reason);
}

void HalcyardGameFrameworkAbstractAtlasDepositary::complete() {
    std::weak_ptr<bool> alive = _alive;
    // Delayed so that a set without path pairs, which gets here from inside the constructor, still
    // leaves its owner time to add a listener.
    facade().delayNative([this, alive] {
        if (alive.expired() || _bComplete) return;
        // Set before the dispatch, so a listener that asks completed() gets true, and a second
        // delayed call stops at the test above.
        _bComplete = true;
        // The loads' buffers are freed by now; the heap gives their pages back to the system.
        runtime::trimHeap();
        dispatchEventWith(COMPLETE);
    });
}

// When two atlases hold the same name, the earlier one in _atlas wins.
TexturePtr HalcyardGameFrameworkAbstractAtlasDepositary::getTexture(const std::string& name) const {
    for (auto& atlas : _atlas)
        if (auto t = atlas->getTexture(name)) return t;
    return nullptr;
}

// Results are not merged across atlases: with "walk_01" in one and "walk_02" in the next, the
// prefix "walk_" returns only the first.
std::vector<TexturePtr> HalcyardGameFrameworkAbstractAtlasDepositary::getTextures(const std::string& prefix) const {
    for (auto& atlas : _atlas) {
        auto found = atlas->getTextures(prefix);
        if (!found.empty()) return found;
    }
    return {};
}

framework::NativeObjectPtr HalcyardGameFrameworkAbstractAtlasDepositary::getDisplayObjectByName(
    const std::string& className) const {
    std::string shortName = lastPart(className);
    auto* library = facade().library();
    auto object = library ? library->createDisplayObject(shortName) : nullptr;
    if (!object)
        traceSystem(_stName, "Error: GameFormAsset '", shortName,
                    "' class is not exist in embed depositary. Check Linkage Name In Library");
    return object;
}

PicturePtr HalcyardGameFrameworkAbstractAtlasDepositary::getBitmapDataByName(const std::string& className) const {
    std::string shortName = lastPart(className);
    auto* library = facade().library();
    auto picture = library ? library->createBitmap(shortName) : nullptr;
    if (!picture)
        traceSystem(_stName, "Error: GameFormAsset '", shortName, "' class is not exist. Check Linkage Name In Library");
    return picture;
}

std::vector<PicturePtr> HalcyardGameFrameworkAbstractAtlasDepositary::getBitmapDatas(const std::string& className) const {
    std::vector<PicturePtr> out;
    auto object = getDisplayObjectByName(className);
    if (!object) return out;
    auto& manager = HalcyardGameFrameworkDepositaryManager::instance();
    if (object->kind() == framework::NativeDisplayObject::Kind::Button) {
        // A state the button lacks is left out, so the result may hold fewer than two pictures.
        for (auto state : {object->upState(), object->downState()})
            if (state) out.push_back(manager.getBitmapDataByDisplayObject(state));
        return out;
    }
    // Frames count from 1. One object is stepped through them and drawn at each stop, so a clip of
    // three frames gives three pictures.
    for (int frame = 1; frame <= object->totalFrames(); ++frame) {
        object->gotoAndStop(frame);
        out.push_back(manager.getBitmapDataByDisplayObject(object));
    }
    return out;
}

std::vector<TexturePtr> HalcyardGameFrameworkAbstractAtlasDepositary::getTexturesByDisplayObject(
    const std::string& className) const {
    std::vector<TexturePtr> out;
    auto& manager = HalcyardGameFrameworkDepositaryManager::instance();
    for (auto& picture : getBitmapDatas(className)) {
        if (auto t = manager.getTextureByBitmapData(picture)) out.push_back(t);
        // The pictures were made only for this call, so their pixels are released once the texture
        // exists. A picture that yields no texture is left out of the result.
        framework::release(*picture);
    }
    return out;
}

TexturePtr HalcyardGameFrameworkAbstractAtlasDepositary::getTextureByInstanceName(const std::string& className) {
    auto it = _arrTextures.find(className);
    if (it != _arrTextures.end()) return it->second;
    auto object = getDisplayObjectByName(className);
    TexturePtr texture = object ? getTextureByDisplayObject(object) : nullptr;
    // A null result is stored too, so a missing class is searched for and logged only the first
    // time. The key is the full name: "a.Ship" and "b.Ship" get separate entries although both
    // look up "Ship".
    _arrTextures[className] = texture;
    return texture;
}

PicturePtr HalcyardGameFrameworkAbstractAtlasDepositary::getBitmapDataByDisplayObject(
    const framework::NativeObjectPtr& object) const {
    return HalcyardGameFrameworkDepositaryManager::instance().getBitmapDataByDisplayObject(object);
}

TexturePtr HalcyardGameFrameworkAbstractAtlasDepositary::getTextureByDisplayObject(
    const framework::NativeObjectPtr& object) const {
    return HalcyardGameFrameworkDepositaryManager::instance().getTextureByDisplayObject(object);
}

// Snapshots are stored under the names exactly as given, so one recorded as "ui.Panel" is not
// found later as "Panel". Classes that do not exist are left out, and the new map replaces any
// earlier structure object.
std::string HalcyardGameFrameworkAbstractAtlasDepositary::generateVirtualStructure(
    const std::vector<std::string>& classNames, bool) {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& name : classNames)
        if (auto object = getDisplayObjectByName(name)) map[name] = VirtualDisplayObject(object).object();
    _structureObject = map;
    return map.dump();
}

std::shared_ptr<VirtualDisplayObject> HalcyardGameFrameworkAbstractAtlasDepositary::getVirtualDisplayObjectByName(
    const std::string& className) const {
    // Once there is a structure object it is the only source: a class without a snapshot gives
    // null even if the library has it. Only with a null structure is a live object made and
    // wrapped.
    if (!_structureObject.is_null()) {
        auto it = _structureObject.is_object() ? _structureObject.find(className) : _structureObject.end();
        if (it == _structureObject.end() || !it->is_object()) {
            traceSystem(_stName, "Error: no snapshot of", className);
            return nullptr;
        }
        return VirtualDisplayObject::cloneByObject(*it);
    }
    auto object = getDisplayObjectByName(className);
    return object ? std::make_shared<VirtualDisplayObject>(object) : nullptr;
}
