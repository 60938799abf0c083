// What the framework needs of the GPU display framework: the GPU stage and viewport, rendering
// on and off, context events, textures and atlases made from pictures, and particle systems.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/host/BitmapData.h"
#include "signal/Signal.h"

namespace framework {

// A rectangle of device pixels or design units.
struct ViewRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class FrameworkTexture {
public:
    virtual ~FrameworkTexture() = default;
    // Size in design units (pixels divided by the texture's scale).
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void dispose() = 0;
};
using TexturePtr = std::shared_ptr<FrameworkTexture>;

// An atlas of sub-textures described by the display framework's atlas XML.
class FrameworkAtlas {
public:
    virtual ~FrameworkAtlas() = default;
    virtual TexturePtr getTexture(const std::string& name) const = 0;
    // Names beginning with the prefix (case-sensitive), sorted by lower-cased name.
    virtual std::vector<TexturePtr> getTextures(const std::string& prefix) const = 0;
    // Releases the atlas texture; its sub-textures draw nothing afterwards.
    virtual void dispose() = 0;
};
using AtlasPtr = std::shared_ptr<FrameworkAtlas>;

// A particle system of the display framework, made unstarted and off the stage.
class FrameworkParticleSystem {
public:
    virtual ~FrameworkParticleSystem() = default;
    // Fires once its emission has ended and its last particle has died.
    signals::Signal<> complete;
    virtual void removeFromJuggler() = 0;
    virtual void clear() = 0;
    virtual void removeFromParent() = 0;
    virtual void dispose() = 0;
};
using ParticleSystemPtr = std::shared_ptr<FrameworkParticleSystem>;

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

    // None when the texture cannot be made (no context, too large).
    virtual TexturePtr createTexture(const BitmapData& picture, double scale) = 0;
    // None when the texture is missing or the XML is not an atlas description.
    virtual AtlasPtr createAtlas(TexturePtr texture, const std::string& atlasXml) = 0;
    virtual ParticleSystemPtr createParticleSystem(const std::string& configXml, TexturePtr texture) = 0;

    // Dispatched by the display framework: each frame while rendering runs (touches, clock,
    // drawing), each GPU context creation, a context that cannot be had, a stage resize.
    signals::Signal<> frame;
    signals::Signal<> contextCreated;
    signals::Signal<> contextError;
    signals::Signal<> stageResized;
};

}  // namespace framework
