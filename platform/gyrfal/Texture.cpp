// Texture regions and the lazy, context-aware upload of their GPU pictures.
#include "gyrfal/Texture.h"

#include "gyrfal/Painter.h"
#include "runtime/DebugLog.h"

namespace gyrfal {

// Any scale that is not above zero, NaN included, becomes 1, because the texture coordinates
// multiply by it. The sizes are not checked here; the factories in Texture do that first.
TextureRoot::TextureRoot(int width, int height, std::vector<std::uint8_t> rgba, float scale, bool keepPixels)
    : _width(width), _height(height), _scale(scale > 0 ? scale : 1), _keepPixels(keepPixels), _pixels(std::move(rgba)) {}

TextureRoot::~TextureRoot() { dispose(); }

void ContextTexture::replace(TextureId next, const std::shared_ptr<Renderer>& renderer, int gen) {
    // The old texture must go before the fields change, since release() finds it through the old
    // id and owner.
    release();
    id = next;
    owner = renderer;
    generation = gen;
}

// When the renderer is already gone, the id is simply dropped. Zeroing it makes a second call do
// nothing and makes current() fail.
void ContextTexture::release() {
    if (id != 0)
        if (auto r = owner.lock()) r->destroyTexture(id);
    id = 0;
}

TextureId TextureRoot::idFor(Painter& painter) {
    if (_disposed) return 0;
    const auto& renderer = painter.sharedRenderer();
    // A failed upload left id 0, which never counts as current, so the next call tries again while
    // pixels remain.
    if (_texture.current(renderer, painter.generation())) return _texture.id;
    // This tests _reloads rather than _reload, so it still works after the reload was given up.
    if (_pixels.empty() && _reloads && !renderer->needsPixels()) {
        // Its size is all this renderer needs: nothing is fetched again for it.
        _texture.replace(renderer->createTexture(_width, _height, nullptr), renderer, painter.generation());
        return _texture.id;
    }
    if (_pixels.empty()) {
        _texture.release();
        // Drawing calls this repeatedly, so the flag keeps it to one request at a time.
        if (_reload && !_reloading) {
            _reloading = true;
            // A weak pointer keeps a pending fetch from holding the root alive. shared_from_this()
            // needs a root owned by a shared_ptr, as the factories make it.
            std::weak_ptr<TextureRoot> self = shared_from_this();
            _reload([self](std::shared_ptr<runtime::Picture> picture) {
                auto root = self.lock();
                if (!root || root->_disposed) return;
                root->_reloading = false;
                // A 64 x 32 picture must bring 64 * 32 * 4 = 8192 bytes; the cast makes the
                // product run in size_t rather than int.
                if (!picture || picture->width != root->_width || picture->height != root->_height ||
                    picture->rgba.size() != static_cast<std::size_t>(root->_width) * root->_height * 4) {
                    // Asking again each frame would not make the file any better.
                    runtime::debugLog("TextureRoot: the pixels of a lost texture could not be had again");
                    root->_reload = nullptr;
                    return;
                }
                // The answer only stores the pixels; the next idFor() uploads them with whichever
                // painter then asks.
                root->_pixels = std::move(picture->rgba);
            });
        }
        return 0;
    }
    if (_reloads) {
        // The pixels can be had again: the renderer takes them over rather than copying.
        _texture.replace(renderer->createTextureFrom(_width, _height, std::move(_pixels)), renderer,
                         painter.generation());
        // Leaves the vector empty whatever the move did to it, so the next loss leads to a reload.
        std::vector<std::uint8_t>().swap(_pixels);
        return _texture.id;
    }
    _texture.replace(renderer->createTexture(_width, _height, _pixels.data()), renderer, painter.generation());
    // The pixels go only once an id exists, so a failed upload can be repeated.
    if (_texture.id != 0 && !_keepPixels) std::vector<std::uint8_t>().swap(_pixels);
    return _texture.id;
}

void TextureRoot::setReload(Reload reload) {
    // Must be read before the move, which leaves the parameter unspecified.
    _reloads = reload != nullptr;
    _reload = std::move(reload);
}

void TextureRoot::dispose() {
    if (_disposed) return;
    _disposed = true;
    _texture.release();
    std::vector<std::uint8_t>().swap(_pixels);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, float scale,
                                             bool keepPixels) {
    // The signs are tested first because a negative size would turn huge in the cast.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return nullptr;
    if (!(scale > 0)) scale = 1;
    std::shared_ptr<Texture> t(new Texture());
    t->_root = std::make_shared<TextureRoot>(width, height, std::move(rgba), scale, keepPixels);
    // The region is in points: 512 x 256 pixels at scale 0.5 give 1024 x 512.
    t->_region = {0, 0, static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    t->_ownsRoot = true;
    return t;
}

std::shared_ptr<Texture> Texture::fromPicture(const runtime::Picture& picture, float scale, bool keepPixels) {
    return fromPixels(picture.width, picture.height, picture.rgba, scale, keepPixels);
}

std::shared_ptr<Texture> Texture::fromPictureReloading(runtime::Picture&& picture, float scale,
                                                       TextureRoot::Reload reload) {
    std::shared_ptr<Texture> t;
    // A size without pixels would fail the length check in fromPixels(), so the root is built
    // directly.
    if (picture.rgba.empty() && picture.width > 0 && picture.height > 0) {
        if (!(scale > 0)) scale = 1;
        t.reset(new Texture());
        t->_root = std::make_shared<TextureRoot>(picture.width, picture.height, std::vector<std::uint8_t>{}, scale, false);
        t->_region = {0, 0, static_cast<float>(picture.width) / scale, static_cast<float>(picture.height) / scale};
        t->_ownsRoot = true;
    } else {
        t = fromPixels(picture.width, picture.height, std::move(picture.rgba), scale, false);
    }
    picture.width = picture.height = 0;
    picture.rgba.clear();
    if (t) t->_root->setReload(std::move(reload));
    return t;
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    if (!parent) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->_root = parent->_root;
    // Offsets add up, so a region is relative to the root at any depth: (10, 20) inside a parent
    // at (100, 50) is stored as (110, 70).
    t->_region = {parent->_region.x + region.x, parent->_region.y + region.y, region.width, region.height};
    if (frame && (frame->width <= 0 || frame->height <= 0)) frame.reset();
    t->_frame = frame;
    return t;
}

// Points go back to pixels and then to a fraction of the root: x 256 at scale 0.5 in a 512 pixel
// wide root gives 128 / 512 = 0.25.
float Texture::u0() const { return _region.x * _root->scale() / static_cast<float>(_root->pixelWidth()); }
float Texture::v0() const { return _region.y * _root->scale() / static_cast<float>(_root->pixelHeight()); }
float Texture::u1() const { return _region.right() * _root->scale() / static_cast<float>(_root->pixelWidth()); }
float Texture::v1() const { return _region.bottom() * _root->scale() / static_cast<float>(_root->pixelHeight()); }

void Texture::dispose() {
    if (_ownsRoot) _root->dispose();
}

}  // namespace gyrfal
