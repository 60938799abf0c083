// The framework's store of GPU textures: pairs of an atlas XML and an atlas picture turned into
// texture atlases at the device's asset scale, with texture look-up by exact name and by name
// prefix, and fresh display objects, pictures and textures of library classes on demand.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "framework/host/PictureOps.h"
#include "runtime/EventDispatcher.h"
#include "framework/host/GyrfalHost.h"
#include "framework/host/NativeLibrary.h"

class VirtualDisplayObject;

class HalcyardGameFrameworkAbstractAtlasDepositary : public runtime::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    // Dispatched once when the set cannot be built at either scale; the data is the reason.
    static constexpr const char* FAILED = "depositary_failed";
    // Dispatched as each loaded pair becomes an atlas; the data is the part of the set built
    // so far, a double from 0 to 1.
    static constexpr const char* PROGRESS = "depositary_atlas_progress";

    // An atlas XML built into the program (its text), and an atlas picture built into the
    // program (a factory of a fresh copy). Paths are the other kind of entry.
    struct EmbeddedXml {
        std::string text;
    };
    using EmbeddedPicture = std::function<framework::PicturePtr()>;
    using XmlEntry = std::variant<std::string, EmbeddedXml>;
    using PictureEntry = std::variant<std::string, EmbeddedPicture>;

    // Starts building at once; "complete" (or FAILED) is never dispatched inside the constructor.
    HalcyardGameFrameworkAbstractAtlasDepositary(std::string name, std::vector<XmlEntry> xmls,
                                                 std::vector<PictureEntry> pictures,
                                                 nlohmann::json structureObject = nullptr);
    ~HalcyardGameFrameworkAbstractAtlasDepositary() override;

    const std::string& name() const { return _stName; }
    bool isRebuild() const { return _bRebuild; }
    bool completed() const { return _bComplete; }
    bool failed() const { return _bFailed; }
    const std::string& failureReason() const { return _failureReason; }
    const std::vector<framework::AtlasPtr>& getAtlases() const { return _atlas; }

    framework::TexturePtr getTexture(const std::string& name) const;
    // From the first atlas that holds any name with the prefix; empty when none does.
    std::vector<framework::TexturePtr> getTextures(const std::string& prefix) const;

    framework::NativeObjectPtr getDisplayObjectByName(const std::string& className) const;
    framework::PicturePtr getBitmapDataByName(const std::string& className) const;
    // Up and down state of a button class, or one per frame of a clip class.
    std::vector<framework::PicturePtr> getBitmapDatas(const std::string& className) const;
    std::vector<framework::TexturePtr> getTexturesByDisplayObject(const std::string& className) const;
    framework::TexturePtr getTextureByInstanceName(const std::string& className);
    framework::PicturePtr getBitmapDataByDisplayObject(const framework::NativeObjectPtr& object) const;
    framework::TexturePtr getTextureByDisplayObject(const framework::NativeObjectPtr& object) const;

    // Records a snapshot of each named class that exists; the map becomes the structure object.
    std::string generateVirtualStructure(const std::vector<std::string>& classNames, bool delay = false);
    std::shared_ptr<VirtualDisplayObject> getVirtualDisplayObjectByName(const std::string& className) const;

private:
    struct Pair {
        XmlEntry xml;
        PictureEntry picture;
    };

    // One path pair of the build under way: its description and its texture, each kept here
    // until the pairs before it are in, so the atlases join in list order.
    struct Slot {
        std::shared_ptr<pugi::xml_document> xml;
        framework::TexturePtr texture;
        std::string picturePath;
        bool png = false;
    };

    void build(bool rebuild);
    void loadAll(bool forced);
    void addReady(double scale, bool forced);
    void pairFailed(const std::string& reason, bool forced);
    void complete();

    std::string _stName;
    std::vector<Pair> _pairs;
    bool _bComplete = false;
    bool _bFailed = false;
    std::string _failureReason;
    nlohmann::json _structureObject;
    bool _bRebuild = false;
    std::map<std::string, framework::TexturePtr> _arrTextures;
    std::vector<framework::AtlasPtr> _atlas;
    std::vector<std::string> _arrPath;
    std::vector<std::string> _arrXML;
    std::vector<Slot> _slots;
    std::size_t _nJoined = 0;  // slots whose atlas is in `_atlas`
    int _nBuild = 0;           // answers to an earlier build (or after the failure) find it changed
    // Expires with the depositary, so late loader answers find nobody to call.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
