// Named regions of one texture, read from the atlas XML (<SubTexture name x y width height
// frameX frameY frameWidth frameHeight>, in pixels of the texture). Exact lookup by name;
// prefix lookup answers every name that begins with the prefix (case-sensitive), sorted by
// lower-cased name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gyrfal/Texture.h"

namespace pugi {
class xml_node;
}

namespace gyrfal {

class TextureAtlas {
public:
    // Regions from the XML's SubTexture elements, divided by the texture's scale. Entries
    // without a name or outside the texture are left out (and logged). Null when the text is
    // not XML, gives no usable region, or there is no texture.
    static std::shared_ptr<TextureAtlas> create(std::shared_ptr<Texture> texture, const std::string& xmlText);
    static std::shared_ptr<TextureAtlas> create(std::shared_ptr<Texture> texture, const pugi::xml_node& atlasRoot);
    // An atlas with no regions yet.
    static std::shared_ptr<TextureAtlas> create(std::shared_ptr<Texture> texture);

    // Region and frame in points of the atlas texture. A frame of zero width or height is none.
    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt);
    void removeRegion(const std::string& name);

    // None when there is no region of exactly that name.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // Possibly empty; a new list on every call.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
    std::vector<std::string> getNames(const std::string& prefix = "") const;
    std::size_t numRegions() const { return _regions.size(); }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Disposes the atlas texture (and so every region of it).
    void dispose();

private:
    explicit TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}
    void parse(const pugi::xml_node& root);

    std::shared_ptr<Texture> _texture;
    // Case-sensitive order, so that a prefix is a contiguous range.
    std::map<std::string, std::shared_ptr<Texture>> _regions;
};

}  // namespace gyrfal
