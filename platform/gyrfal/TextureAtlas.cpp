// Atlas XML reading and the exact and prefix lookups.
#include "gyrfal/TextureAtlas.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/DebugLog.h"
#include "runtime/NumberCast.h"

namespace gyrfal {

namespace {
std::string lower(const std::string& s) {
    // The cast to unsigned char matters, since tolower() is undefined for negative values other
    // than EOF.
    std::string out = s;
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A missing attribute reads as 0, and so does NaN or infinity. NaN would otherwise pass the bounds
// checks in parse(), as every comparison with it is false.
float number(const pugi::xml_node& n, const char* name) {
    double v = n.attribute(name).as_double(0);
    return std::isfinite(v) ? runtime::clampTo<float>(v) : 0.0f;
}
}  // namespace

std::shared_ptr<TextureAtlas> TextureAtlas::create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    return std::shared_ptr<TextureAtlas>(new TextureAtlas(std::move(texture)));
}

std::shared_ptr<TextureAtlas> TextureAtlas::create(std::shared_ptr<Texture> texture, const std::string& xmlText) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!result) {
        runtime::debugLog(std::string("TextureAtlas.create: the atlas XML does not parse: ") + result.description());
        return nullptr;
    }
    // The node belongs to doc, which ends with this call; parse() copies what it needs into the
    // atlas.
    auto atlas = create(std::move(texture), doc.document_element());
    // A description that parses but names nothing usable is as broken as one that does not parse.
    if (atlas && atlas->numRegions() == 0) {
        runtime::debugLog("TextureAtlas.create: the atlas XML gives no usable region");
        return nullptr;
    }
    return atlas;
}

// Unlike the overload that takes text, this one returns an atlas even when no region was usable.
std::shared_ptr<TextureAtlas> TextureAtlas::create(std::shared_ptr<Texture> texture, const pugi::xml_node& atlasRoot) {
    auto atlas = create(std::move(texture));
    if (atlas) atlas->parse(atlasRoot);
    return atlas;
}

void TextureAtlas::parse(const pugi::xml_node& root) {
    const float scale = _texture->scale();
    const float texW = _texture->width(), texH = _texture->height();
    for (auto sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) {
            runtime::debugLog("TextureAtlas.parse: a SubTexture without a name is left out");
            continue;
        }
        // The XML counts pixels, the region points: x = 100 at scale 0.5 becomes 200.
        Rectangle region{number(sub, "x") / scale, number(sub, "y") / scale, number(sub, "width") / scale,
                         number(sub, "height") / scale};
        // Outside data: a region that leaves the picture would sample beyond it. The slack covers
        // half-size pictures whose odd sizes were rounded.
        if (region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
            region.right() > texW + 2 || region.bottom() > texH + 2) {
            runtime::debugLog("TextureAtlas.parse: SubTexture '" + name + "' lies outside the atlas picture; left out");
            continue;
        }
        Rectangle frame{number(sub, "frameX") / scale, number(sub, "frameY") / scale,
                        number(sub, "frameWidth") / scale, number(sub, "frameHeight") / scale};
        std::optional<Rectangle> f;
        // Missing frame attributes read as 0 and so mean no frame. Only the size is tested,
        // because a trim has negative x and y.
        if (frame.width > 0 && frame.height > 0) f = frame;
        addRegion(name, region, f);
    }
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame) {
    // A repeated name replaces the earlier region; a texture already handed out lives on with its
    // holder.
    _regions[name] = Texture::fromTexture(_texture, region, frame);
}

void TextureAtlas::removeRegion(const std::string& name) { _regions.erase(name); }

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : it->second;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> names;
    // The map is sorted, so the scan starts at the first name not below the prefix and stops at
    // the first mismatch. With "run01", "run02" and "walk", the prefix "run" yields the first two;
    // an empty prefix yields every name.
    for (auto it = _regions.lower_bound(prefix); it != _regions.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        names.push_back(it->first);
    // Names that differ only in case, such as "Run1" and "run1", fall back to the case-sensitive
    // order, so the result is the same on every call.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // at() cannot miss here, as the names were just read from the same map. The textures follow
    // the order of getNames().
    for (auto& n : getNames(prefix)) out.push_back(_regions.at(n));
    return out;
}

// Takes effect only if the atlas texture owns its root. The regions stay in the map and report
// themselves disposed through that shared root.
void TextureAtlas::dispose() { _texture->dispose(); }

}  // namespace gyrfal
