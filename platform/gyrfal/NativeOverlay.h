// Draws the native stage above the GPU stage: the stage is rasterised on the CPU into one
// window-sized picture, uploaded and drawn as a single quad over the whole drawable.
#pragma once

#include <memory>

#include "gyrfal/Text.h"
#include "gyrfal/Renderer.h"
#include "gyrfal/Texture.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeStage.h"

namespace gyrfal {

class NativeOverlay {
public:
    explicit NativeOverlay(std::shared_ptr<runtime::NativeStage> stage) : _stage(std::move(stage)) {}
    ~NativeOverlay();

    // After the GPU stage's frame, before presenting. `generation` is the GPU context's count
    // (a new context needs a new texture). Nothing is drawn, uploaded or kept when the stage
    // shows nothing (empty containers count as nothing); an unchanged stage is not rasterised
    // or uploaded again.
    void draw(const std::shared_ptr<Renderer>& renderer, int generation, int windowWidth, int windowHeight,
              int drawableWidth, int drawableHeight, FontRegistry* fonts);

    const std::shared_ptr<runtime::NativeStage>& stage() const { return _stage; }
    // The last picture drawn (tests and screenshots of the native layer alone).
    const runtime::Picture& picture() const { return _picture; }

private:
    std::shared_ptr<runtime::NativeStage> _stage;
    runtime::Picture _picture;
    ContextTexture _texture;
    int _width = 0, _height = 0;
    std::uint64_t _drawnState = 0;  // the stage digest the texture shows
};

}  // namespace gyrfal
