// The OpenGL ES 3.0 / WebGL 2 renderer: batches quads into few draw calls, premultiplied alpha,
// normal and add blending, the colour-matrix filter, letterboxing, context loss and restore.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gyrfal/Renderer.h"

namespace gyrfal {

class GlRenderer : public Renderer {
public:
    // Gives the pixels of a texture again after a context loss (top-down RGBA, straight alpha);
    // false when they cannot be had, and the texture then stays empty.
    using Rebuild = std::function<bool(std::vector<std::uint8_t>& rgba, int& width, int& height)>;

    // Needs a current GL context; none (with the reason in `error`) when the shaders do not
    // build on it.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer() override;

    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
    TextureId createTextureFrom(int width, int height, std::vector<std::uint8_t>&& rgba) override;
    void updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override;
    void updateTextureRows(TextureId id, int width, int height, const std::uint8_t* rgba, int rowBegin,
                           int rowEnd) override;
    void destroyTexture(TextureId id) override;

    void beginFrame(const FrameInfo& frame) override;
    void drawQuad(const Vertex (&corners)[4], TextureId texture, BlendMode blend,
                  const std::optional<ColorMatrix>& filter) override;
    void endFrame() override;

    int drawCalls() const override { return _lastDrawCalls; }
    long totalDrawCalls() const override { return _totalDrawCalls; }
    // Of the drawable of the last frame begun.
    bool readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    // The current GL framebuffer's rectangle at (x, y) from the top of a drawable that high,
    // top-down RGBA (GL's rows run bottom-up).
    static void readFramebuffer(int x, int y, int width, int height, int drawableHeight, std::vector<std::uint8_t>& rgba);
    int quads() const { return _lastQuads; }
    bool ready() const override { return _ready; }
    // On (the default), a quad joins an earlier batch of its texture and state when nothing
    // queued after that batch overlaps it: no pixel is drawn in another order, so the picture
    // is the same with fewer draw calls. Off: one batch per run of equal quads, in order.
    void setReordering(bool on) { _reordering = on; }

    // By default a texture keeps a copy of its pixels to come back after a context loss; with
    // a rebuild function it keeps none and asks the function instead.
    void setRebuild(TextureId id, Rebuild rebuild);
    // Off: textures made from now on keep no copy, and a context loss forgets them (their ids
    // draw as plain quads) unless they have a rebuild function. For owners that keep their own
    // pixels and upload again after a loss, as the display tree's textures do.
    void setKeepPixels(bool keep) { _keepPixels = keep; }
    // Asks GL for errors after uploads and draw calls and logs them (with what was being done).
    void setErrorChecking(bool on) override { _errorChecking = on; }
    // GL errors seen while checking was on.
    int errorsSeen() const { return _errorsSeen; }
    int maxTextureSize() const { return _maxTextureSize; }
    int textureCount() const { return static_cast<int>(_textures.size()); }

    // The context and every GL object in it are gone (the backend said so); ids stay valid.
    void contextLost() override;
    // A new context is current: shaders, buffers and every texture are made again. False when
    // the shaders do not build.
    bool contextRestored(std::string& error) override;

private:
    struct TextureRecord {
        unsigned name = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels;  // premultiplied; empty when a rebuild is set
        Rebuild rebuild;
    };
    struct Batch {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        bool filtered = false;
        ColorMatrix filter;
    };
    struct GpuVertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;  // premultiplied tint
    };
    // A batch waiting for the flush: its state, its quads and the box around them.
    struct Pending {
        Batch state;
        std::vector<GpuVertex> vertices;
        int quads = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    GlRenderer() = default;
    bool makeGlObjects(std::string& error);
    void upload(TextureRecord& t, const std::uint8_t* premultiplied);
    TextureId add(TextureRecord&& t);
    void flush();
    unsigned glTextureOf(TextureId id) const;
    void check(const char* what);

    bool _ready = false;
    bool _keepPixels = true;
    bool _errorChecking = false;
    int _errorsSeen = 0;
    int _maxTextureSize = 0;
    unsigned _program = 0, _vao = 0, _vbo = 0, _ibo = 0, _white = 0;
    int _uOffset = -1, _uScale = -1, _uDrawable = -1, _uFilter = -1, _uMatrix = -1, _uMatrixOffset = -1,
        _uTexture = -1;
    std::unordered_map<TextureId, TextureRecord> _textures;
    TextureId _nextId = 1;

    FrameInfo _frame;
    bool _inFrame = false;
    bool _reordering = true;
    // The frame's batches in drawing order; the first _numPending are in use (the others keep
    // their storage for the next frames).
    std::vector<Pending> _pending;
    std::size_t _numPending = 0;
    bool pendingUses(TextureId id) const;
    // What GL was last told in this frame, so unchanged state is not set again per draw.
    struct GlState {
        bool blendKnown = false;
        BlendMode blend = BlendMode::Normal;
        bool filtered = false;
        bool matrixKnown = false;
        ColorMatrix matrix;
    } _gl;
    int _drawCalls = 0, _quads = 0, _lastDrawCalls = 0, _lastQuads = 0;
    long _totalDrawCalls = 0;
};

}  // namespace gyrfal
