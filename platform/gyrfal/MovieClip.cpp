// Frame stepping of clips.
#include "gyrfal/MovieClip.h"

#include <algorithm>
#include <cmath>

namespace gyrfal {

namespace {
// Turns elapsed seconds into a frame index and swaps the image's texture when that index changes.
// The time is the leading state: jumping to a frame or changing the rate rewrites it, so the next
// advance continues from the picture shown.
constexpr double kSlack = 1e-9;
}

std::shared_ptr<MovieClip> MovieClip::create(std::vector<std::shared_ptr<Texture>> frames, float fps) {
    if (frames.empty() || !frames.front()) return nullptr;
    for (auto& f : frames)
        if (!f) return nullptr;
    return std::shared_ptr<MovieClip>(new MovieClip(std::move(frames), fps));
}

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(frames.front()), _frames(std::move(frames)), _fps(fps > 0 ? fps : 12) {}

void MovieClip::showFrame(int frame) {
    _currentFrame = frame;
    setTexture(_frames[static_cast<std::size_t>(frame)]);
}

void MovieClip::setCurrentFrame(int frame) {
    frame = std::clamp(frame, 0, numFrames() - 1);
    _currentTime = frame / static_cast<double>(_fps);
    showFrame(frame);
}

void MovieClip::setFps(float fps) {
    if (!(fps > 0)) return;
    // Rescaled to hold the position: 0.5 s at 12 fps is frame 6, and at 24 fps it becomes 0.25 s,
    // still frame 6.
    _currentTime = _currentTime * _fps / fps;
    _fps = fps;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isPlaying() const { return _playing && (_loop || _currentTime < totalTime() - kSlack); }

void MovieClip::advanceTime(double seconds) {
    if (!_playing || disposed() || seconds <= 0) return;
    const double total = totalTime();
    if (!_loop && _currentTime >= total - kSlack) return;  // ended; play() alone does not restart
    _currentTime += seconds;
    bool completed = false;
    if (_currentTime >= total - kSlack) {
        completed = true;
        if (_loop) {
            _currentTime = std::fmod(_currentTime, total);
            // A time just short of the total counts as the end, yet fmod returns it unchanged;
            // without this reset the clip would complete again on the next step.
            if (_currentTime >= total - kSlack) _currentTime = 0;
        } else {
            _currentTime = total;
        }
    }
    int frame = static_cast<int>(std::floor(_currentTime * _fps + kSlack));
    // A clip resting at its end computes one index too many: 12 frames at 12 fps give 12 at 1 s,
    // clamped to 11.
    frame = std::clamp(frame, 0, numFrames() - 1);
    if (frame != _currentFrame) showFrame(frame);
    // Sent last, so listeners find the time and picture already updated; one long step over
    // several loops sends it once.
    if (completed) dispatchEventWith(events::Complete);
}

}  // namespace gyrfal
