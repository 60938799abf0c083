// The layout record's textures, kept by prefix in GV::dicTextures.
#include "vo/ElementVO.h"

#include "gyrfal/Texture.h"
#include "settings/GV.h"

// Reads the shared map, not this record's own _textures, so records with the same prefix see the
// same list.
std::vector<ElementVO::TexturePtr> ElementVO::textures() const {
    if (!_idTexture) return {};
    auto it = GV::dicTextures.find(*_idTexture);
    return it == GV::dicTextures.end() ? std::vector<TexturePtr>{} : it->second;
}

ElementVO::TexturePtr ElementVO::texture() const {
    auto list = textures();
    return list.empty() ? nullptr : list.front();
}

void ElementVO::setTextures(std::vector<TexturePtr> list) {
    _textures = std::move(list);
    _texture = _textures.empty() ? nullptr : _textures.front();
    // The first list stored under a prefix stays; a later call changes only _textures and
    // _texture, while textures() keeps answering the stored one.
    if (_idTexture && !GV::dicTextures.count(*_idTexture)) GV::dicTextures[*_idTexture] = _textures;
}

void ElementVO::setTexture(TexturePtr t) { setTextures(t ? std::vector<TexturePtr>{t} : std::vector<TexturePtr>{}); }

void ElementVO::dispose() {
    for (auto& t : _textures)
        if (t) t->dispose();
    _textures.clear();
    _texture.reset();
}
