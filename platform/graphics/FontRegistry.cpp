// Font registration and the fallback to the default family.
#include "graphics/FontRegistry.h"

#include "runtime/DebugLog.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace graphics {

// Keeps fonts by family name and finds the face for a text. Regular and bold faces live in
// separate maps; face() falls back to the default family, and boldFace() follows the same choice.
// Messages go to the log set by the owner, or else to the debug log.
void FontRegistry::log(const std::string& line) const {
    if (_log) _log(line);
    else runtime::debugLog(line);
}

bool FontRegistry::registerFont(const std::string& family, std::vector<std::uint8_t> bytes, bool bold) {
    auto f = FontFace::fromBytes(family, std::move(bytes));
    if (!f) {
        log("FontRegistry.registerFont: '" + family + "' is not a TrueType font");
        return false;
    }
    if (bold) {
        // A bold face alone neither becomes the default nor makes the family known to face().
        _boldFaces[family] = std::move(f);
        return true;
    }
    _faces[family] = std::move(f);
    if (_default.empty()) _default = family;
    _reportedMissing.erase(family);
    return true;
}

bool FontRegistry::registerFontFile(const std::string& family, const std::string& path, bool bold) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FontRegistry.registerFontFile: cannot read " + path);
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return registerFont(family, std::move(bytes), bold);
}

std::shared_ptr<FontFace> FontRegistry::face(const std::string& family) {
    auto it = _faces.find(family);
    if (it != _faces.end()) return it->second;
    auto def = _faces.find(_default);
    if (def == _faces.end()) {
        // insert reports true only for a new name, so a family asked for again and again is logged
        // once.
        if (_reportedMissing.insert(family).second)
            log("FontRegistry.face: no font '" + family + "' and no default font; text is not drawn");
        return nullptr;
    }
    if (_reportedMissing.insert(family).second)
        log("FontRegistry.face: no font '" + family + "', using '" + _default + "'");
    return def->second;
}

std::shared_ptr<FontFace> FontRegistry::boldFace(const std::string& family) const {
    // A registered family without a bold face gives null here, not the default's bold, so its bold
    // texts do not switch to another family.
    auto it = _boldFaces.find(_faces.count(family) ? family : _default);
    return it == _boldFaces.end() ? nullptr : it->second;
}

void FontRegistry::setContentScale(float scale) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negatives.
    if (!(scale > 0) || scale == _contentScale) return;
    _contentScale = scale;
    // Glyphs of the old size would only fill the pages: a resized window starts them afresh.
    _glyphs.clear();
}

}  // namespace graphics
