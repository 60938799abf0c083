// The GPU step of a frame, in its fixed order, and context bookkeeping.
#include "gyrfal/Gyrfal.h"

#include <algorithm>

#include "gyrfal/Button.h"
#include "gyrfal/Painter.h"
#include "runtime/DebugLog.h"
#include "runtime/Guard.h"

namespace gyrfal {

namespace {
// Each GPU frame runs as one fixed sequence: a pending context is announced, the viewport is
// settled, pointer positions become design coordinates, touches are dispatched, the clock, the
// stage and the delays advance, and the result is drawn. The viewport worked out early in the
// frame serves both the touches and the drawing. A new or restored context only raises a
// generation count and a flag, which the next frame picks up. The newest instance is also
// reachable through a plain pointer that owns nothing.
Gyrfal* gCurrent = nullptr;
}

std::shared_ptr<Gyrfal> Gyrfal::create(std::shared_ptr<Renderer> renderer, int designWidth, int designHeight) {
    std::shared_ptr<Gyrfal> g(new Gyrfal(std::move(renderer), designWidth, designHeight));
    gCurrent = g.get();
    return g;
}

Gyrfal::Gyrfal(std::shared_ptr<Renderer> renderer, int w, int h)
    : _renderer(std::move(renderer)), _stage(Stage::create(w, h)), _juggler(Juggler::create()), _touch(_stage) {
    _viewport = Viewport::fit(w, h, w, h);
    _contextPending = _renderer != nullptr;
}

Gyrfal::~Gyrfal() {
    // An older instance that dies after a newer one was made must leave the newer one's pointer
    // alone.
    if (gCurrent == this) gCurrent = nullptr;
    _stage->dispose();
}

Gyrfal* Gyrfal::current() { return gCurrent; }

void Gyrfal::setRenderer(std::shared_ptr<Renderer> renderer) {
    _renderer = std::move(renderer);
    ++_generation;
    _contextPending = _renderer != nullptr;
}

void Gyrfal::contextLost() {
    if (_renderer) _renderer->contextLost();
}

void Gyrfal::contextRestored() {
    if (_renderer) {
        std::string error;
        if (!_renderer->contextRestored(error)) {
            runtime::debugLog("Gyrfal.contextRestored: " + error);
            // Leaving here keeps the generation and the pending flag as they were, so a failed
            // restore announces no context.
            return;
        }
    }
    ++_generation;  // every texture uploads again when next drawn
    _contextPending = true;
}

void Gyrfal::upload(const Texture& texture) {
    if (!contextReady() || texture.disposed()) return;
    Painter painter(_renderer, _generation);
    texture.root()->upload(painter);
}

void Gyrfal::setViewPort(std::optional<Rectangle> rect) {
    _fixedViewPort = rect;
    // A rectangle takes effect at once, while clearing it leaves the old viewport in place until
    // the next gpuFrame fits the drawable again.
    if (rect) _viewport = Viewport::ofRect(*rect, _stage->stageWidth());
}

runtime::FrameDelays::Handle Gyrfal::delay(std::function<void()> fn, double frames, const void* owner) {
    return _delays.add(std::move(fn), frames, owner);
}

void Gyrfal::cancelOwner(const void* owner) {
    _juggler->removeByOwner(owner);
    _delays.cancelOwner(owner);
    _stage->removeEventListenersOf(owner);
    removeEventListenersOf(owner);
}

void Gyrfal::gpuFrame(double passedSeconds, const std::vector<runtime::PointerInput>& pointer,
                      const runtime::SurfaceSize& size) {
    _delays.beginFrame();
    if (_contextPending) {
        // Cleared before the listeners run, so a renderer set by one of them raises the flag again
        // and is announced in the next frame.
        _contextPending = false;
        runtime::guard("Gyrfal: a context listener", [&] { dispatchEventWith(ContextCreated); });
    }
    _viewport = _fixedViewPort ? Viewport::ofRect(*_fixedViewPort, _stage->stageWidth())
                               : Viewport::fit(size.drawableWidth, size.drawableHeight, _stage->stageWidth(),
                                               _stage->stageHeight());
    for (auto& p : pointer) {
        Point d = _viewport.windowToDesign(p.x, p.y, size.windowWidth, size.windowHeight, size.drawableWidth,
                                           size.drawableHeight);
        using K = runtime::PointerInput::Kind;
        TouchProcessor::Input in = p.kind == K::Down   ? TouchProcessor::Input::Down
                                   : p.kind == K::Up   ? TouchProcessor::Input::Up
                                   : p.kind == K::Move ? TouchProcessor::Input::Move
                                                       : TouchProcessor::Input::Hover;
        _touch.enqueue(in, d.x, d.y);
    }
    // Each step is guarded on its own: an error in a touch handler still lets the clock run
    // and the frame be drawn.
    runtime::guard("Gyrfal: touch dispatch", [&] { _touch.process(_juggler->elapsedTime()); });
    if (!pointer.empty()) updateHandCursor();
    _juggler->advanceTime(passedSeconds);
    runtime::guard("Gyrfal: the stage's frame event", [&] { _stage->advanceFrame(passedSeconds); });
    _delays.run();
    // Stored even when drawing is off, so drawToPicture still has a size to work with.
    _lastSize = size;
    if (_drawing) runtime::guard("Gyrfal: drawing", [&] { render(size); });
}

FrameInfo Gyrfal::render(const runtime::SurfaceSize& size) {
    if (!contextReady()) return {};
    FrameInfo info;
    info.drawableWidth = size.drawableWidth;
    info.drawableHeight = size.drawableHeight;
    info.offsetX = _viewport.offsetX;
    info.offsetY = _viewport.offsetY;
    info.scale = _viewport.scale;
    info.designWidth = static_cast<float>(_stage->stageWidth());
    info.designHeight = static_cast<float>(_stage->stageHeight());
    // Colours are packed as 0xRRGGBB: 0xff8000 has ff for red (shift 16), 80 for green (shift 8)
    // and 00 for blue (shift 0).
    auto channels = [](unsigned c, float& r, float& g, float& b) {
        r = colorChannel(c, 16);
        g = colorChannel(c, 8);
        b = colorChannel(c, 0);
    };
    channels(_stage->color(), info.clearR, info.clearG, info.clearB);
    if (_letterbox) channels(_letterbox(), info.letterboxR, info.letterboxG, info.letterboxB);
    _fonts.setContentScale(_viewport.scale);
    _renderer->setErrorChecking(_errorChecking);
    _renderer->beginFrame(info);
    Painter painter(_renderer, _generation, std::move(_paintStack));
    painter.setFonts(&_fonts);
    _stage->render(painter);
    _paintStack = painter.takeStack();
    _renderer->endFrame();
    return info;
}

std::shared_ptr<runtime::Picture> Gyrfal::drawToPicture() {
    if (!contextReady() || !_lastSize) return nullptr;
    const FrameInfo info = render(*_lastSize);
    const DesignArea a = designArea(info);
    // A fixed viewport may reach past the drawable, so the read is cut to the overlap. A design
    // area starting at x = -20 and 840 wide, in a drawable of 800, gives x0 = 0 and x1 = min(800,
    // 820) = 800.
    const int x0 = std::max(0, a.x), y0 = std::max(0, a.y);
    const int x1 = std::min(info.drawableWidth, a.x + a.width), y1 = std::min(info.drawableHeight, a.y + a.height);
    auto picture = std::make_shared<runtime::Picture>();
    if (!_renderer->readPixels(x0, y0, x1 - x0, y1 - y0, picture->rgba)) return nullptr;
    picture->width = x1 - x0;
    picture->height = y1 - y0;
    return picture;
}

void Gyrfal::updateHandCursor() {
    if (!_handCursor) return;
    bool hand = false;
    // The touched object may lie deep inside a button, so its ancestors are searched too; a
    // disabled button is passed over and the search goes on upwards.
    for (auto t = _touch.lastTarget(); t; t = t->parentShared()) {
        if (auto* b = dynamic_cast<Button*>(t.get()); b && b->useHandCursor() && b->enabled()) {
            hand = true;
            break;
        }
    }
    // The hook hears of changes only, counted from a start without the hand.
    if (hand != _lastHand) {
        _lastHand = hand;
        _handCursor(hand);
    }
}

}  // namespace gyrfal
