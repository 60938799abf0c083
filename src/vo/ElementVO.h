// One layout record at run time: texture prefix, position and optional text style of an
// on-screen element, found by its layout key (GV::getParamByElementName).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vo/VoTextField.h"

namespace gyrfal {
class Texture;
}
namespace framework {
class NativeDisplayObject;
}

class ElementVO {
public:
    using TexturePtr = std::shared_ptr<gyrfal::Texture>;

    // A picture record's texture prefix; for a text record its layout key.
    const std::string& id() const { return _id; }
    void setId(std::string v) { _id = std::move(v); }
    // Texture prefix in the game atlases; none for text records.
    const std::optional<std::string>& idTexture() const { return _idTexture; }
    void setIdTexture(std::optional<std::string> v) { _idTexture = std::move(v); }
    // Position in the container's units (0 for text records, whose place is the style's xy).
    double x() const { return _x; }
    void setX(double v) { _x = v; }
    double y() const { return _y; }
    void setY(double v) { _y = v; }
    // The text style; null for picture records.
    const std::shared_ptr<VoTextField>& text() const { return _text; }
    void setText(std::shared_ptr<VoTextField> v) { _text = std::move(v); }
    const std::optional<std::string>& childName() const { return _childName; }
    void setChildName(std::optional<std::string> v) { _childName = std::move(v); }
    const std::optional<std::string>& sectorName() const { return _sectorName; }
    void setSectorName(std::optional<std::string> v) { _sectorName = std::move(v); }
    const std::string& nameClip() const { return _nameClip; }
    void setNameClip(std::string v) { _nameClip = std::move(v); }

    // Rasterisation path (design time only; the running game never fills it). The textures of
    // this record's prefix as kept in GV::dicTextures, and the first of them.
    std::vector<TexturePtr> textures() const;
    TexturePtr texture() const;
    // Keeps the list under the prefix in GV::dicTextures (once per prefix); dispose() releases
    // what was set here.
    void setTextures(std::vector<TexturePtr> list);
    void setTexture(TexturePtr t);
    const std::shared_ptr<framework::NativeDisplayObject>& sourceClip() const { return _mc; }
    // The clip that LayoutHarvest::rasterize draws frame by frame into the record's textures.
    void setSourceClip(std::shared_ptr<framework::NativeDisplayObject> clip) { _mc = std::move(clip); }
    void dispose();

private:
    std::string _id;
    std::optional<std::string> _idTexture;
    double _x = 0;
    double _y = 0;
    TexturePtr _texture;
    std::vector<TexturePtr> _textures;
    std::shared_ptr<VoTextField> _text;
    std::optional<std::string> _childName;
    std::optional<std::string> _sectorName;
    std::shared_ptr<framework::NativeDisplayObject> _mc;
    std::string _nameClip;
};
