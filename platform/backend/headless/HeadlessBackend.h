// Headless backend: no window and no GL; a clock that only moves when the loop says so.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "runtime/Backend.h"

namespace backend {

// Stands in for a window by keeping its whole state in plain fields that the caller changes.
// Events put in with queue() wait until pollEvents() hands them over, and time stands still until
// advanceClock() moves it, which shifts both now() and the calendar time. Calls that would show
// something or open an address are only counted or recorded, to be read back afterwards.
class HeadlessBackend : public runtime::Backend {
public:
    HeadlessBackend(int width = 1024, int height = 768) : _width(width), _height(height) {}

    bool hasGL() const override { return false; }
    void pollEvents(std::vector<runtime::BackendEvent>& out) override {
        // Events are appended to out in the order they were queued, and whatever out already holds
        // stays; each event is delivered once.
        while (!_queued.empty()) {
            out.push_back(_queued.front());
            _queued.pop_front();
        }
    }
    void present() override { ++_presented; }
    int windowWidth() const override { return _width; }
    int windowHeight() const override { return _height; }
    // Drawable and window sizes are the same fields, so the pixel scale is always 1.
    int drawableWidth() const override { return _width; }
    int drawableHeight() const override { return _height; }
    double now() const override { return _clock; }
    // A fixed calendar time that moves with the scripted clock, so that runs repeat.
    double epochMilliseconds() const override { return _epochMs + _clock * 1000.0; }
    // Sets the base, not the current time: with the clock at 2 seconds, a base of 1000 makes
    // epochMilliseconds() answer 3000.
    void setEpochMilliseconds(double ms) { _epochMs = ms; }
    std::string playerType() const override { return _playerType; }
    std::string language() const override { return _language; }
    std::string osText() const override { return "Headless"; }
    bool openUrl(const std::string& url) override {
        _openedUrls.push_back(url);
        return true;
    }
    // No page unless a test gives one (a ScriptedPageBridge).
    std::shared_ptr<runtime::PageBridge> pageBridge() override {
        return _page ? _page : runtime::Backend::pageBridge();
    }
    void setPageBridge(std::shared_ptr<runtime::PageBridge> page) { _page = std::move(page); }

    // Scripting for tests and the command line.
    void queue(const runtime::BackendEvent& e) { _queued.push_back(e); }
    void advanceClock(double seconds) { _clock += seconds; }
    void setPlayerType(std::string t) { _playerType = std::move(t); }
    // Changes the size without telling the program; resizeWindow() is the one that also queues a
    // Resized event.
    void resize(int w, int h) { _width = w; _height = h; }
    bool resizeWindow(int w, int h) override {
        // A zero or negative side is refused before anything changes, so no event is queued and
        // the old size stays.
        if (w <= 0 || h <= 0) return false;
        resize(w, h);
        runtime::BackendEvent e{runtime::BackendEvent::Kind::Resized};
        e.width = w;
        e.height = h;
        queue(e);
        return true;
    }
    long presented() const { return _presented; }
    void setLanguage(std::string l) { _language = std::move(l); }
    const std::vector<std::string>& openedUrls() const { return _openedUrls; }

private:
    int _width, _height;
    double _clock = 0;
    double _epochMs = 1767225600000.0;  // 2026-01-01 00:00 UTC
    long _presented = 0;
    std::string _playerType = "Desktop";
    std::string _language = "en-US";
    std::vector<std::string> _openedUrls;
    std::deque<runtime::BackendEvent> _queued;
    std::shared_ptr<runtime::PageBridge> _page;
};

}  // namespace backend
