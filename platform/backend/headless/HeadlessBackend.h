// Headless backend: no window and no GL; a clock that only moves when the loop says so.
#pragma once

#include <deque>

#include "runtime/Backend.h"

namespace backend {

class HeadlessBackend : public runtime::Backend {
public:
    HeadlessBackend(int width = 1024, int height = 768) : _width(width), _height(height) {}

    bool hasGL() const override { return false; }
    void pollEvents(std::vector<runtime::BackendEvent>& out) override {
        while (!_queued.empty()) {
            out.push_back(_queued.front());
            _queued.pop_front();
        }
    }
    void present() override { ++_presented; }
    int windowWidth() const override { return _width; }
    int windowHeight() const override { return _height; }
    int drawableWidth() const override { return _width; }
    int drawableHeight() const override { return _height; }
    double now() const override { return _clock; }
    std::string playerType() const override { return _playerType; }

    // Scripting for tests and the command line.
    void queue(const runtime::BackendEvent& e) { _queued.push_back(e); }
    void advanceClock(double seconds) { _clock += seconds; }
    void setPlayerType(std::string t) { _playerType = std::move(t); }
    void resize(int w, int h) { _width = w; _height = h; }
    long presented() const { return _presented; }

private:
    int _width, _height;
    double _clock = 0;
    long _presented = 0;
    std::string _playerType = "Desktop";
    std::deque<runtime::BackendEvent> _queued;
};

}  // namespace backend
