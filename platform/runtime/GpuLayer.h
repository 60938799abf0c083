// What the main loop drives at the GPU step of a frame (the display framework implements it):
// pointer input hit-tested against the tree, the frame clock, the stage's frame event, GPU
// delays and the draw.
#pragma once

#include <vector>

namespace runtime {

struct PointerInput {
    enum class Kind { Down, Move, Up, Hover };
    Kind kind;
    float x = 0, y = 0;  // window pixels
};

struct SurfaceSize {
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
};

class GpuLayer {
public:
    virtual ~GpuLayer() = default;
    // A context exists and rendering is started: the GPU step runs this frame.
    virtual bool renders() const = 0;
    // Pointer input of this frame (in arrival order), the passed seconds, the surface.
    virtual void gpuFrame(double passedSeconds, const std::vector<PointerInput>& pointer, const SurfaceSize& size) = 0;
    virtual void contextLost() {}
    virtual void contextRestored() {}
    // Drops everything `owner` scheduled on the layer's clocks.
    virtual void cancelOwner(const void* owner) { (void)owner; }
};

}  // namespace runtime
