// What the framework needs of the GPU display framework instance: the GPU stage and viewport,
// rendering on and off, context events and frames.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/PictureOps.h"
#include "gyrfal/Texture.h"
#include "gyrfal/TextureAtlas.h"
#include "signal/Signal.h"

namespace framework {

// A rectangle of device pixels or design units.
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The display framework's own textures and atlases are used as they are.
using TexturePtr = std::shared_ptr<gyrfal::Texture>;
using AtlasPtr = std::shared_ptr<gyrfal::TextureAtlas>;

// A texture of the picture's pixels at `scale` pixels per point; none for an empty picture.
inline TexturePtr makeTexture(const runtime::Picture& picture, double scale) {
    if (framework::isEmpty(picture)) return nullptr;
    return gyrfal::Texture::fromPicture(picture, static_cast<float>(scale));
}
// The same, taking the picture's pixels (the picture is left empty) and keeping none after the
// upload: `reload` fetches them again after a GPU context loss.
inline TexturePtr makeTextureReloading(runtime::Picture& picture, double scale, gyrfal::TextureRoot::Reload reload) {
    if (framework::isEmpty(picture)) return nullptr;
    return gyrfal::Texture::fromPictureReloading(std::move(picture), static_cast<float>(scale), std::move(reload));
}

class GyrfalHost {
public:
    virtual ~GyrfalHost() = default;

    virtual void setStageSize(double width, double height) = 0;
    virtual double stageWidth() const = 0;
    // Device pixels of the drawable that the design space is drawn into.
    virtual void setViewPort(const ViewRect& viewPort) = 0;
    virtual ViewRect viewPort() const = 0;
    // Viewport width over stage width; 0 before any viewport.
    virtual double contentScale() const {
        double w = stageWidth();
        return w > 0 ? viewPort().width / w : 0;
    }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool rendering() const = 0;
    virtual void configure(bool simulateMultitouch, bool enableErrorChecking, int antiAliasing) {
        (void)simulateMultitouch, (void)enableErrorChecking, (void)antiAliasing;
    }
    // The GPU stage's colour (0xRRGGBB), shown where nothing is drawn in the design space.
    virtual unsigned stageColor() const { return 0; }
    virtual void setStageColor(unsigned rgb) { (void)rgb; }
    // The GPU stage drawn now, as a picture of the design space; none where no pixels can be
    // read back (no context, no real renderer).
    virtual PicturePtr drawStage() { return nullptr; }
    // Puts the texture on the GPU now rather than at its first draw; where that cannot be done
    // here, it is done when first drawn.
    virtual void uploadTexture(const TexturePtr& texture) { (void)texture; }
    // False where nothing is ever drawn from textures' pixels (the headless renderer records
    // only): a texture then needs its picture's size and nothing decoded.
    virtual bool drawsPixels() const { return true; }

    // Dispatched by the display framework: each frame while rendering runs (touches, clock,
    // drawing), each GPU context creation, a context that cannot be had, a stage resize.
    signals::Signal<> frame;
    signals::Signal<> contextCreated;
    signals::Signal<> contextError;
    signals::Signal<> stageResized;
};

}  // namespace framework
