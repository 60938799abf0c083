// An upload whenever the native stage changes while it shows something (the preroll, an error
// screen); nothing at all while it shows nothing.
#include "gyrfal/NativeOverlay.h"

namespace gyrfal {

NativeOverlay::~NativeOverlay() { _texture.release(); }

void NativeOverlay::draw(const std::shared_ptr<Renderer>& renderer, int generation, int windowWidth,
                         int windowHeight, int drawableWidth, int drawableHeight, FontRegistry* fonts) {
    if (!renderer || !renderer->ready() || !_stage) return;
    _stage->setWindowSize(windowWidth, windowHeight);
    if (!_stage->showsSomething()) {
        // Once the preroll is gone the layer stays empty: its window-sized picture and texture
        // are given back rather than kept, uploaded and blended over every frame.
        if (_texture.id) _texture.release();
        if (!_picture.rgba.empty()) {
            _picture.width = _picture.height = 0;
            std::vector<std::uint8_t>().swap(_picture.rgba);
        }
        _drawnState = 0;
        return;
    }
    const bool sameContext = _texture.current(renderer, generation);
    const std::uint64_t state = _stage->stateHash();
    if (!sameContext || state != _drawnState) {
        if (!_stage->render(_picture, fonts)) return;
        if (sameContext && _width == _picture.width && _height == _picture.height) {
            renderer->updateTexture(_texture.id, _picture.width, _picture.height, _picture.rgba.data());
        } else {
            _texture.replace(renderer->createTexture(_picture.width, _picture.height, _picture.rgba.data()), renderer,
                             generation);
            _width = _picture.width;
            _height = _picture.height;
        }
        _drawnState = state;
    }
    if (!_texture.id) return;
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
    renderer->drawQuad(v, _texture.id, BlendMode::Normal, std::nullopt);
    renderer->endFrame();
}

}  // namespace gyrfal
