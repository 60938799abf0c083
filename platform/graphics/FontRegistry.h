// TrueType fonts registered by family name, with the glyph cache their texts draw from.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/FontFace.h"
#include "graphics/GlyphCache.h"

namespace graphics {

class FontRegistry {
public:
    using Log = std::function<void(const std::string&)>;

    // False (and logged) when the bytes or the file are not a font; the family keeps its
    // earlier face, if any. `bold`: the family's bold face, which bold texts of the family are
    // drawn with instead of a widened regular face.
    bool registerFont(const std::string& family, std::vector<std::uint8_t> bytes, bool bold = false);
    bool registerFontFile(const std::string& family, const std::string& path, bool bold = false);
    bool has(const std::string& family) const { return _faces.count(family) != 0; }

    // The family texts fall back to; the first family registered unless set.
    void setDefaultFamily(const std::string& family) { _default = family; }
    const std::string& defaultFamily() const { return _default; }

    // The face of a family; a missing family gives the default face and one log line per
    // family. None when no font is registered at all.
    std::shared_ptr<FontFace> face(const std::string& family);
    // The bold face of the family that face() answers for `family`; none when it has none.
    std::shared_ptr<FontFace> boldFace(const std::string& family) const;

    GlyphCache& glyphs() { return _glyphs; }
    // Drawable pixels per design unit; glyphs are rasterised at this scale so text is crisp.
    // A change clears the glyph cache (layouts check its generation).
    void setContentScale(float scale);
    float contentScale() const { return _contentScale; }

    void setLog(Log log) { _log = std::move(log); }

private:
    void log(const std::string& line) const;

    std::map<std::string, std::shared_ptr<FontFace>> _faces, _boldFaces;
    std::string _default;
    std::set<std::string> _reportedMissing;
    GlyphCache _glyphs;
    float _contentScale = 1;
    Log _log;
};

}  // namespace graphics
