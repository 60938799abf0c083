// What the display tree draws through: textures and quads. The GL renderer batches them; the
// headless renderer records them for tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gyrfal {

enum class BlendMode { Normal, Add };

// A 4 x 5 colour matrix (rows r, g, b, a; the fifth column is an offset in 0..1 units),
// applied to straight (not premultiplied) colour.
struct ColorMatrix {
    std::array<float, 20> m{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    bool operator==(const ColorMatrix& o) const { return m == o.m; }
};

// One corner of a quad: position in the renderer's design-space pixels (after the object's
// whole transform), texture coordinates 0..1, and a tint with alpha (straight, 0..1).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

// A texture the renderer owns on the GPU. Zero is "no texture" (a plain coloured quad).
using TextureId = std::uint32_t;

struct FrameInfo {
    int drawableWidth = 0, drawableHeight = 0;  // GL pixels
    // Where the 1024 x 768 design space lands in the drawable (letterboxing): offset and scale.
    float offsetX = 0, offsetY = 0, scale = 1;
    float clearR = 0, clearG = 0, clearB = 0;
    // The colour around the design space (the native stage's): black unless told otherwise.
    float letterboxR = 0, letterboxG = 0, letterboxB = 0;
    // False for a layer drawn over the last one (the native stage): no clear, no scissor.
    bool clear = true;
    // The design space's size: the area cleared and drawn into (the rest is the letterbox).
    float designWidth = 1024, designHeight = 768;
};

// Fits the design space (1024 x 768 unless told otherwise) into a drawable, centred, keeping
// its aspect ratio; the rest of the drawable is the letterbox.
FrameInfo fitDesign(int drawableWidth, int drawableHeight, float designWidth = 1024, float designHeight = 768);

// The design space's pixels on the drawable, counted from the top-left (unclipped).
struct DesignArea {
    int x = 0, y = 0, width = 0, height = 0;
};
DesignArea designArea(const FrameInfo& frame);

class Renderer {
public:
    virtual ~Renderer() = default;

    // Pixels are top-down RGBA, straight alpha; the renderer premultiplies. Answers 0 when the
    // texture cannot be made (no context, size over the GPU's limit).
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // The same for pixels the caller has no more use for: a renderer may premultiply them in
    // place instead of making a copy. `rgba` is left in an unspecified state.
    virtual TextureId createTextureFrom(int width, int height, std::vector<std::uint8_t>&& rgba) {
        return createTexture(width, height, rgba.data());
    }
    virtual void updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) = 0;
    // Only rows [rowBegin, rowEnd) of the texture's whole pixels changed (glyph pages grow by a
    // few rows at a time). Renderers that cannot do better update it all.
    virtual void updateTextureRows(TextureId id, int width, int height, const std::uint8_t* rgba, int rowBegin,
                                   int rowEnd) {
        (void)rowBegin;
        (void)rowEnd;
        updateTexture(id, width, height, rgba);
    }
    virtual void destroyTexture(TextureId id) = 0;
    // Whether textures' pixels are ever looked at. A renderer that only records (headless)
    // needs their sizes alone, and takes null pixels.
    virtual bool needsPixels() const { return true; }

    virtual void beginFrame(const FrameInfo& frame) = 0;
    // Consecutive quads with the same texture, blend mode and filter share one draw call.
    // Corners come as top-left, top-right, bottom-left, bottom-right of the object's local
    // rectangle (a triangle strip; after a mirror or rotation they need not be so on screen).
    virtual void drawQuad(const Vertex (&corners)[4], TextureId texture, BlendMode blend,
                          const std::optional<ColorMatrix>& filter) = 0;
    virtual void endFrame() = 0;

    // Draw calls issued by the last finished frame.
    virtual int drawCalls() const = 0;
    // Draw calls issued since the renderer was made, over every layer drawn with it (the GPU
    // stage and the native layer above it are two frames of the renderer in one program frame).
    virtual long totalDrawCalls() const { return 0; }
    // False after the GPU context was lost, until it is restored and textures rebuilt.
    virtual bool ready() const = 0;

    // The backend reported the context gone: GPU objects are forgotten, ids stay valid.
    virtual void contextLost() {}
    // A new context is current: the renderer makes its GPU objects again. False, with the
    // reason, when it cannot.
    virtual bool contextRestored(std::string& error) { (void)error; return true; }
    // The drawable's pixels as the last drawing left them: the rectangle at (x, y) (drawable
    // pixels, counted from the top), top-down RGBA. False where there are no pixels to read.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
        (void)x, (void)y, (void)width, (void)height, (void)rgba;
        return false;
    }
    // Extra checks of every GPU call (logged); off for speed in play.
    virtual void setErrorChecking(bool on) { (void)on; }
};

}  // namespace gyrfal
