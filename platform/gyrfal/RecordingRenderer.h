// The headless renderer: records textures, quads and draw-call breaks for tests, with the same
// batching rule as the GL renderer.
#pragma once

#include <map>
#include <vector>

#include "gyrfal/Renderer.h"

namespace gyrfal {

class RecordingRenderer : public Renderer {
public:
    struct Quad {
        Vertex corners[4];
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        std::optional<ColorMatrix> filter;
    };
    struct DrawCall {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        std::optional<ColorMatrix> filter;
        int quads = 0;
    };
    struct TextureInfo {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };

    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
    void updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) override;
    void destroyTexture(TextureId id) override;
    void beginFrame(const FrameInfo& frame) override;
    void drawQuad(const Vertex (&corners)[4], TextureId texture, BlendMode blend,
                  const std::optional<ColorMatrix>& filter) override;
    void endFrame() override;
    int drawCalls() const override { return _lastDrawCalls; }
    bool ready() const override { return _ready; }

    // The frame being drawn, or the last finished one once endFrame ran.
    const std::vector<Quad>& quads() const { return _quads; }
    const std::vector<DrawCall>& calls() const { return _calls; }
    const FrameInfo& frameInfo() const { return _frame; }
    int framesDrawn() const { return _frames; }
    // Textures alive now, by id.
    const std::map<TextureId, TextureInfo>& textures() const { return _textures; }
    int texturesCreated() const { return _created; }
    // Makes createTexture fail (as a GPU out of memory would), or the context lost.
    void setRefuseTextures(bool refuse) { _refuse = refuse; }
    void setReady(bool ready) { _ready = ready; }
    // Keeps the pixels of created textures (tests that look at them); off by default.
    void setKeepPixels(bool keep) { _keepPixels = keep; }
    bool needsPixels() const override { return _keepPixels; }
    // Off: a frame's quads and draw calls are only counted, not kept (runs that nobody looks
    // at); quads() and calls() stay empty. On by default.
    void setRecording(bool recording) { _recording = recording; }

private:
    std::map<TextureId, TextureInfo> _textures;
    std::vector<Quad> _quads;
    std::vector<DrawCall> _calls;
    FrameInfo _frame;
    TextureId _nextId = 1;
    int _created = 0, _frames = 0, _lastDrawCalls = 0;
    bool _refuse = false, _ready = true, _keepPixels = false, _recording = true;
    // The batch being counted while not recording, and the frame's count so far.
    std::optional<DrawCall> _batch;
    int _batches = 0;
};

}  // namespace gyrfal
