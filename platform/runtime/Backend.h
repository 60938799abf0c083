// What the main loop needs of a backend: events, a GL surface (or none), presenting, a clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/LocalStore.h"
#include "runtime/PageBridge.h"

namespace runtime {

struct BackendEvent {
    enum class Kind {
        PointerDown,  // mouse button or first touch; x, y in window pixels
        PointerMove,
        PointerUp,
        Hover,        // pointer moved with no button held
        Key,          // key: SDL-style key code
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Hidden,       // the window is taken off the screen (not minimised)
        Shown,
        Resized,      // width, height: the new window size
        ContextLost,
        ContextRestored,
        Quit,
    };
    Kind kind;
    float x = 0, y = 0;
    int width = 0, height = 0;
    int key = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // True when a GL (ES 3.0 / WebGL 2) context is current for drawing.
    virtual bool hasGL() const = 0;
    virtual void pollEvents(std::vector<BackendEvent>& out) = 0;
    virtual void present() = 0;
    // Window size in its own pixels, and the drawable's size in GL pixels.
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Monotonic seconds.
    virtual double now() const = 0;
    // The calendar time: milliseconds since the Unix epoch.
    virtual double epochMilliseconds() const;
    // Reads the last drawn frame as top-down RGBA; false without GL.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) { (void)rgba; (void)width; (void)height; return false; }
    virtual void setTitle(const std::string& title) { (void)title; }
    // Gives the window a new size in its own pixels; a Resized event follows at the next poll.
    // False where the window is not the program's to size (a page's canvas).
    virtual bool resizeWindow(int width, int height) {
        (void)width, (void)height;
        return false;
    }
    virtual void setHandCursor(bool hand) { (void)hand; }
    // Player type the runtime reports: "Desktop" for the installed program, "PlugIn" in a page.
    virtual std::string playerType() const = 0;
    // The screen the window is on, in its pixels (the window's size when unknown).
    virtual void screenSize(int& width, int& height) const { width = windowWidth(); height = windowHeight(); }
    // The user's language as the system gives it ("en_US.UTF-8", "de-DE"); the runtime
    // normalises it. Empty when unknown.
    virtual std::string language() const { return ""; }
    // The operating system's name and version ("Linux 6.1.0").
    virtual std::string osText() const { return ""; }
    // Opens a web page outside the program; false when refused. The runtime lets only http and
    // https addresses through.
    virtual bool openUrl(const std::string& url) { (void)url; return false; }
    // How this backend keeps local stores that outlive the run: none for the desktop's JSON
    // files in the folder the runtime picks; the browser answers its localStorage opener.
    virtual StoreOpener persistentStores() { return nullptr; }
    // The hosting page; one that is never available on the installed program.
    virtual std::shared_ptr<PageBridge> pageBridge() {
        if (!_noPage) _noPage = std::make_shared<PageBridge>();
        return _noPage;
    }

private:
    std::shared_ptr<PageBridge> _noPage;
};

inline double Backend::epochMilliseconds() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Writes top-down RGBA pixels as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
// The same picture as PNG bytes; empty when the sizes do not fit the pixels.
std::string encodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace runtime
