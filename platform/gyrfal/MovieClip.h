// A frame animation: an image whose texture steps through frames at a frame rate. It moves
// only while it is on a frame clock (Juggler) and playing; "complete" goes out each time the
// last frame has had its time (every pass when looping).
#pragma once

#include <memory>
#include <vector>

#include "gyrfal/Animatable.h"
#include "gyrfal/Image.h"

namespace gyrfal {

class MovieClip : public Image, public Animatable {
public:
    // Null without frames. Loops by default.
    static std::shared_ptr<MovieClip> create(std::vector<std::shared_ptr<Texture>> frames, float fps = 12);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _currentFrame; }
    // Clamped to the frames; shows that frame and counts time from its start.
    void setCurrentFrame(int frame);
    float fps() const { return _fps; }
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    double totalTime() const { return _fps > 0 ? static_cast<double>(_frames.size()) / _fps : 0; }
    double currentTime() const { return _currentTime; }

    void play() { _playing = true; }
    void pause() { _playing = false; }
    // Pauses and goes back to the first frame.
    void stop();
    // Playing and not at the end of a clip that does not loop.
    bool isPlaying() const;

    void advanceTime(double seconds) override;

protected:
    // Frames must be present (create() checks).
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps);

private:
    void showFrame(int frame);

    std::vector<std::shared_ptr<Texture>> _frames;
    float _fps;
    bool _loop = true, _playing = true;
    int _currentFrame = 0;
    double _currentTime = 0;
};

}  // namespace gyrfal
