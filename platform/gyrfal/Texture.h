// Textures: a GPU picture with a scale (pixels per point), or a region of another texture with
// an optional trim frame. Sizes are in points (design pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gyrfal/Geometry.h"
#include "gyrfal/Renderer.h"
#include "runtime/Picture.h"

namespace gyrfal {

class Painter;

// A texture made in one renderer's context. Holders ask whether it is still the one to draw
// with; a replaced texture is destroyed wherever its renderer still lives (after a context
// restore the old id may still be held there, kept for re-upload).
struct ContextTexture {
    TextureId id = 0;
    std::weak_ptr<Renderer> owner;
    int generation = -1;

    // Made in `renderer` while its context was `gen`.
    bool current(const std::shared_ptr<Renderer>& renderer, int gen) const {
        return id != 0 && generation == gen && !owner.owner_before(renderer) && !renderer.owner_before(owner);
    }
    // Destroys the texture held so far and holds `next`, made in `renderer` at `gen`.
    void replace(TextureId next, const std::shared_ptr<Renderer>& renderer, int gen);
    // Destroys the texture held, if any.
    void release();
};

// The GPU side of a texture tree. It keeps the pixels (unless told not to) so that it can
// upload them again after the GPU context was lost; it uploads when first drawn or when told
// to. A root with a reload keeps no pixels once uploaded: after a loss it asks for them again
// and draws nothing until they are back.
class TextureRoot : public std::enable_shared_from_this<TextureRoot> {
public:
    // Fetches the pixels again (decoding the picture's file anew); answers once, at a later
    // step, with a picture of the same size, or with none.
    using Reload = std::function<void(std::function<void(std::shared_ptr<runtime::Picture>)>)>;

    TextureRoot(int width, int height, std::vector<std::uint8_t> rgba, float scale, bool keepPixels);
    ~TextureRoot();
    TextureRoot(const TextureRoot&) = delete;
    TextureRoot& operator=(const TextureRoot&) = delete;

    int pixelWidth() const { return _width; }
    int pixelHeight() const { return _height; }
    float scale() const { return _scale; }
    // The id to draw with in this painter's context; 0 (plain quad) when it cannot be made.
    TextureId idFor(Painter& painter);
    // Upload now (as pictures arrive) rather than at the first draw; the pixels go after it
    // unless they are to be kept.
    void upload(Painter& painter) { idFor(painter); }
    void setReload(Reload reload);
    // Its pixels are being fetched again (or could not be): drawing it shows nothing rather
    // than a plain quad.
    bool awaitingPixels() const { return _pixels.empty() && _reloads && !_disposed; }
    void dispose();
    bool disposed() const { return _disposed; }
    bool hasPixels() const { return !_pixels.empty(); }

private:
    int _width, _height;
    float _scale;
    bool _keepPixels;
    bool _disposed = false;
    bool _reloading = false;
    bool _reloads = false;  // made with a reload, whether or not it may still ask
    std::vector<std::uint8_t> _pixels;
    Reload _reload;
    ContextTexture _texture;
};

class Texture {
public:
    // Straight top-down RGBA pixels; `scale` pixels per point (0.5 for half-size art).
    // Null when the size does not match the pixels or is not positive.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               float scale = 1, bool keepPixels = true);
    // A decoded picture (its pixels are copied).
    static std::shared_ptr<Texture> fromPicture(const runtime::Picture& picture, float scale = 1,
                                                bool keepPixels = true);
    // A decoded picture whose pixels are taken over (the picture is left empty), kept only until
    // uploaded; after a context loss `reload` gives them again. A picture of a size and no
    // pixels (for a renderer that never looks at them) fetches them only for one that does.
    static std::shared_ptr<Texture> fromPictureReloading(runtime::Picture&& picture, float scale,
                                                         TextureRoot::Reload reload);
    // A region (points, inside `parent`) with an optional trim frame: the frame is where the
    // untrimmed picture would stand relative to the region (negative x, y for a trim).
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    // Size in points: the frame's size when there is one, else the region's.
    float width() const { return _frame ? _frame->width : _region.width; }
    float height() const { return _frame ? _frame->height : _region.height; }
    float nativeWidth() const { return width() * scale(); }
    float nativeHeight() const { return height() * scale(); }
    float scale() const { return _root->scale(); }
    const std::optional<Rectangle>& frame() const { return _frame; }
    // Region inside the root texture, in points.
    const Rectangle& region() const { return _region; }
    const std::shared_ptr<TextureRoot>& root() const { return _root; }
    // Texture coordinates of the region.
    float u0() const;
    float v0() const;
    float u1() const;
    float v1() const;

    // Releases the GPU picture of a texture made from pixels (sub-textures share their root and
    // release nothing). Safe to repeat; a disposed texture draws as nothing.
    void dispose();
    bool disposed() const { return _root->disposed(); }

private:
    Texture() = default;
    std::shared_ptr<TextureRoot> _root;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _ownsRoot = false;
};

}  // namespace gyrfal
