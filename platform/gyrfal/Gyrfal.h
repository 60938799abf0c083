// The GPU 2D display framework's instance: stage, frame clock, renderer, viewport, touch input
// and GPU-frame delays. The application runs its GPU step (touches, clock, the stage's frame
// event, delays, draw) while a context exists and rendering is started.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <memory>

#include "gyrfal/Text.h"
#include "gyrfal/Juggler.h"
#include "gyrfal/Painter.h"
#include "gyrfal/Renderer.h"
#include "gyrfal/Stage.h"
#include "gyrfal/Texture.h"
#include "gyrfal/TouchProcessor.h"
#include "gyrfal/Viewport.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FrameDelays.h"
#include "runtime/GpuLayer.h"
#include "runtime/Picture.h"

namespace gyrfal {

class Gyrfal : public runtime::EventDispatcher, public runtime::GpuLayer {
public:
    // Sent at the start of the first GPU frame with a context: after create (with a renderer),
    // setRenderer and a restore. Never inside those calls, so a listener added right after
    // create hears the first one.
    static constexpr const char* ContextCreated = "context3DCreate";
    // Sent when no GPU context can be had; data: the reason (std::string).
    static constexpr const char* ContextError = "context3DError";

    // `renderer` may be null (no context yet). The newest instance is current().
    static std::shared_ptr<Gyrfal> create(std::shared_ptr<Renderer> renderer, int designWidth = 1024,
                                          int designHeight = 768);
    ~Gyrfal() override;
    static Gyrfal* current();

    const std::shared_ptr<Stage>& stage() const { return _stage; }
    const std::shared_ptr<Juggler>& juggler() const { return _juggler; }
    TouchProcessor& touchProcessor() { return _touch; }
    // The fonts text fields draw with (registered by family name); glyphs follow the content scale.
    FontRegistry& fonts() { return _fonts; }

    // Rendering (and with it the GPU step) runs only between start and stop.
    void start() { _started = true; }
    void stop() { _started = false; }
    bool isStarted() const { return _started; }

    // Off: each GPU frame still dispatches touches and runs the clock, the frame event and the
    // delays, but draws nothing (a run that nobody looks at).
    void setDrawing(bool on) { _drawing = on; }
    bool drawing() const { return _drawing; }

    // The GPU layer could not make a context: sends ContextError now.
    void reportContextError(const std::string& reason) { dispatchEventWith(ContextError, false, reason); }
    // The renderer's extra GL checks (glGetError after each call); off for speed in play.
    bool enableErrorChecking() const { return _errorChecking; }
    void setEnableErrorChecking(bool on) { _errorChecking = on; }

    // A (new) context: textures upload to it as they are drawn; ContextCreated follows.
    void setRenderer(std::shared_ptr<Renderer> renderer);
    const std::shared_ptr<Renderer>& renderer() const { return _renderer; }
    bool contextReady() const { return _renderer && _renderer->ready(); }
    // Counts GPU contexts: a texture made in an older one must be made again.
    int contextGeneration() const { return _generation; }
    // Uploads the texture's picture to the current context now instead of at its first draw
    // (loaders hand each picture over as it arrives); nothing without a ready context.
    void upload(const Texture& texture);
    // Whether the current renderer looks at textures' pixels (see Renderer::needsPixels).
    bool needsPixels() const { return !_renderer || _renderer->needsPixels(); }
    // True once the current context has been announced with ContextCreated.
    bool contextAnnounced() const { return _renderer != nullptr && !_contextPending; }

    // Where the design space lands in the drawable, and its scale (the content scale). By
    // default the largest centred fit of the drawable, recomputed every frame; a rectangle set
    // here (drawable pixels) is used instead until it is cleared with none.
    const Viewport& viewport() const { return _viewport; }
    void setViewPort(std::optional<Rectangle> rect);
    Rectangle viewPort() const { return _viewport.rect(_stage->stageWidth(), _stage->stageHeight()); }
    float contentScaleFactor() const { return _viewport.scale; }

    // Calls fn after `frames` GPU frames (0 counts as 1), in request order.
    runtime::FrameDelays::Handle delay(std::function<void()> fn, double frames = 1, const void* owner = nullptr);
    // Told whether the pointer is over a button that wants the hand cursor.
    void setHandCursorHook(std::function<void(bool)> hook) { _handCursor = std::move(hook); }
    long frameCount() const { return _delays.frame(); }

    // GpuLayer.
    bool renders() const override { return _started && contextReady(); }
    void gpuFrame(double passedSeconds, const std::vector<runtime::PointerInput>& pointer,
                  const runtime::SurfaceSize& size) override;
    void contextLost() override;
    void contextRestored() override;
    // Frame-clock objects, GPU delays and the stage's and the framework's listeners of that owner.
    void cancelOwner(const void* owner) override;

    // Draws the tree once (also called by gpuFrame); answers how the frame was laid out.
    FrameInfo render(const runtime::SurfaceSize& size);
    // The stage drawn now and read back: the design space's pixels at the last frame's drawable
    // size. None without a context, before the first frame, or where the renderer has no pixels
    // (the recording renderer). The frame's own drawing later covers this one.
    std::shared_ptr<runtime::Picture> drawToPicture();
    // The colour around the design space, asked for at each drawing; black without one.
    void setLetterboxColor(std::function<unsigned()> color) { _letterbox = std::move(color); }

private:
    Gyrfal(std::shared_ptr<Renderer> renderer, int w, int h);
    void updateHandCursor();

    std::shared_ptr<Renderer> _renderer;
    std::shared_ptr<Stage> _stage;
    std::shared_ptr<Juggler> _juggler;
    TouchProcessor _touch;
    FontRegistry _fonts;
    std::vector<Painter::State> _paintStack;  // the painter's, kept from frame to frame
    runtime::FrameDelays _delays;
    Viewport _viewport;
    std::optional<Rectangle> _fixedViewPort;
    std::function<void(bool)> _handCursor;
    std::function<unsigned()> _letterbox;
    std::optional<runtime::SurfaceSize> _lastSize;
    bool _started = true;
    bool _lastHand = false;
    int _generation = 0;
    bool _contextPending = false;
    bool _errorChecking = false;
    bool _drawing = true;
};

}  // namespace gyrfal
