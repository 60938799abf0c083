// Frame switching of library clips: each frame brings its own children.
#include "runtime/native/LibraryClip.h"

#include <algorithm>

namespace runtime {

std::shared_ptr<LibraryClip> LibraryClip::create(std::vector<Frame> frames) {
    return std::shared_ptr<LibraryClip>(new LibraryClip(std::move(frames)));
}

LibraryClip::LibraryClip(std::vector<Frame> frames) : _frames(std::move(frames)) {
    if (_frames.empty()) _frames.emplace_back();
    gotoAndStop(1);
}

void LibraryClip::gotoAndStop(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == _current) return;
    _current = frame;
    replaceChildren(_frames[static_cast<std::size_t>(frame - 1)]);
}

}  // namespace runtime
