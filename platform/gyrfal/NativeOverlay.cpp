// One upload a frame while the native stage shows something (the preroll, an error screen).
#include "gyrfal/NativeOverlay.h"

namespace gyrfal {

NativeOverlay::~NativeOverlay() {
    if (auto r = _renderer.lock(); r && _texture) r->destroyTexture(_texture);
}

void NativeOverlay::draw(const std::shared_ptr<Renderer>& renderer, int generation, int windowWidth,
                         int windowHeight, int drawableWidth, int drawableHeight, FontRegistry* fonts) {
    if (!renderer || !renderer->ready() || !_stage) return;
    _stage->setWindowSize(windowWidth, windowHeight);
    if (!_stage->render(_picture, fonts)) return;
    auto previous = _renderer.lock();
    const bool fresh = !_texture || previous != renderer || _generation != generation || _width != _picture.width ||
                       _height != _picture.height;
    if (fresh) {
        if (_texture && previous && (previous != renderer || _generation == generation)) previous->destroyTexture(_texture);
        _texture = renderer->createTexture(_picture.width, _picture.height, _picture.rgba.data());
        _renderer = renderer;
        _generation = generation;
        _width = _picture.width;
        _height = _picture.height;
    } else {
        renderer->updateTexture(_texture, _picture.width, _picture.height, _picture.rgba.data());
    }
    if (!_texture) return;
    FrameInfo f;
    f.drawableWidth = drawableWidth;
    f.drawableHeight = drawableHeight;
    f.scale = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1;
    f.clear = false;
    // Window pixels to drawable pixels; a high-density screen has more of the latter.
    const float sy = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight) * sy / f.scale;
    Vertex v[4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}, {w, h, 1, 1}};
    renderer->beginFrame(f);
    renderer->drawQuad(v, _texture, BlendMode::Normal, std::nullopt);
    renderer->endFrame();
}

std::shared_ptr<Texture> textureFromPicture(const runtime::Picture& picture, float scale) {
    return Texture::fromPixels(picture.width, picture.height, picture.rgba, scale);
}

}  // namespace gyrfal
