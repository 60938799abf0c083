// Recording of frames for headless runs and tests.
#include "gyrfal/RecordingRenderer.h"

#include <algorithm>

namespace gyrfal {

// Keeps textures as table entries and frames as lists or mere counts, with no GPU behind them.
// Texture ids count up from 1, leaving 0 for a refusal. beginFrame empties the previous frame's
// record, drawQuad adds to it, and endFrame fixes the draw call count that drawCalls reports.
TextureId RecordingRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (_refuse || !_ready || width <= 0 || height <= 0) return 0;
    TextureId id = _nextId++;
    TextureInfo info{width, height, {}};
    // Four bytes a pixel, so 2 x 3 copies 24; the cast comes first so that the product is not
    // computed in int.
    if (_keepPixels && rgba) info.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    _textures[id] = std::move(info);
    ++_created;
    return id;
}

void RecordingRenderer::updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    it->second.width = width;
    it->second.height = height;
    if (_keepPixels && rgba) it->second.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
}

void RecordingRenderer::destroyTexture(TextureId id) { _textures.erase(id); }

void RecordingRenderer::beginFrame(const FrameInfo& frame) {
    _frame = frame;
    _quads.clear();
    _calls.clear();
    _batch.reset();
    _batches = 0;
}

void RecordingRenderer::drawQuad(const Vertex (&corners)[4], TextureId texture, BlendMode blend,
                                 const std::optional<ColorMatrix>& filter) {
    // A quad that differs from the batch before it in texture, blend or filter starts a draw call.
    auto breaks = [&](const DrawCall& c) { return c.texture != texture || c.blend != blend || c.filter != filter; };
    if (!_recording) {
        // Only the current batch is remembered: textures 1, 1, 2, 1 with equal blend and filter
        // count as 3, the same as the recorded list would give.
        if (!_batch || breaks(*_batch)) {
            _batch = DrawCall{texture, blend, filter, 0};
            ++_batches;
        }
        return;
    }
    Quad q;
    std::copy(std::begin(corners), std::end(corners), std::begin(q.corners));
    q.texture = texture;
    q.blend = blend;
    q.filter = filter;
    _quads.push_back(q);
    if (_calls.empty() || breaks(_calls.back())) _calls.push_back({texture, blend, filter, 0});
    ++_calls.back().quads;
}

void RecordingRenderer::endFrame() {
    // Read before the next beginFrame resets both counts.
    _lastDrawCalls = _recording ? static_cast<int>(_calls.size()) : _batches;
    ++_frames;
}

}  // namespace gyrfal
