// Textured quads, with trim frames placing the region inside the untrimmed size.
#include "gyrfal/Image.h"

#include "gyrfal/Painter.h"

namespace gyrfal {

std::shared_ptr<Image> Image::create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    return std::shared_ptr<Image>(new Image(std::move(texture)));
}

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture->width(), texture->height(), 0xffffff), _texture(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (texture) _texture = std::move(texture);
}

void Image::readjustSize() { setQuadSize(_texture->width(), _texture->height()); }

void Image::render(Painter& painter) {
    if (!_texture || _texture->disposed()) return;
    // The quad's size may differ from the texture's (readjustSize not called): scale the
    // region's rectangle with it.
    const float sx = _texture->width() > 0 ? quadWidth() / _texture->width() : 1;
    const float sy = _texture->height() > 0 ? quadHeight() / _texture->height() : 1;
    const Rectangle& region = _texture->region();
    Rectangle local{0, 0, region.width * sx, region.height * sy};
    if (auto& f = _texture->frame()) {
        local.x = -f->x * sx;
        local.y = -f->y * sy;
    }
    TextureId id = _texture->root()->idFor(painter);
    if (!id && _texture->root()->awaitingPixels()) return;
    painter.drawRect(local, _texture->u0(), _texture->v0(), _texture->u1(), _texture->v1(), id, color());
}

}  // namespace gyrfal
