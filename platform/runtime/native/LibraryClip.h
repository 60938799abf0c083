// A library clip: frames, each with its own named children, moved with gotoAndStop. Made from
// the library data of NativeLibrary and found by class name.
#pragma once

#include <vector>

#include "runtime/native/NativeSprite.h"

namespace runtime {

class LibraryClip : public NativeSprite {
public:
    using Frame = std::vector<std::shared_ptr<NativeObject>>;
    static std::shared_ptr<LibraryClip> create(std::vector<Frame> frames);

    // Frames count from 1; out-of-range frames are clamped.
    int currentFrame() const { return _current; }
    int totalFrames() const { return static_cast<int>(_frames.size()); }
    void gotoAndStop(int frame);

protected:
    explicit LibraryClip(std::vector<Frame> frames);

private:
    std::vector<Frame> _frames;
    int _current = 0;
};

}  // namespace runtime
