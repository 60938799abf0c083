// SDL2 window, GL ES 3.0 context and event translation for the desktop program.
#include "backend/sdl/SdlBackend.h"

#include <sys/utsname.h>

#include <cstdlib>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "gyrfal/GlRenderer.h"

namespace backend {

using runtime::BackendEvent;

// Opens the window with its OpenGL ES context and turns SDL's input into the program's own events.
// create must succeed before anything else is used; after that the caller drains pollEvents, draws
// and calls present. Changes made by the backend itself, a rebuilt context or an offscreen resize,
// go into a queue that pollEvents empties ahead of SDL's events, so callers learn of them the same
// way. Mouse and touch are merged into one pointer in window coordinates. An offscreen run differs
// in its driver, its window flags, how it resizes and how it presents.
std::unique_ptr<SdlBackend> SdlBackend::create(bool offscreen, int width, int height, std::string& error) {
    // The driver is chosen during SDL_Init, so the variable has to be set before it.
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mouse events that SDL makes from touches would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("no display available (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context; set later they would
    // have no effect on either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // From here on an early return destroys the object, and its destructor frees what was made so
    // far and shuts SDL down.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->_offscreen = offscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags = SDL_WINDOW_OPENGL;
    b->_window = SDL_CreateWindow("Vardemont", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!b->_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    b->_gl = SDL_GL_CreateContext(b->_window);
    if (!b->_gl) {
        error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(b->_window, b->_gl);
    // The loop paces itself at 60 frames per second; vsync would tie it to the display.
    SDL_GL_SetSwapInterval(0);
    b->_handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    b->_arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    return b;
}

// A create that stopped halfway leaves some of these null, hence the tests. The context goes
// before its window, and SDL itself last.
SdlBackend::~SdlBackend() {
    if (_handCursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(_handCursor));
    if (_arrowCursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(_arrowCursor));
    if (_gl) SDL_GL_DeleteContext(_gl);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

// Everything uploaded to the old context is gone afterwards. ContextLost is queued before the new
// context is tried, so it is delivered even if that fails; ContextRestored follows only on
// success. After a failure _gl stays null, and another call may try again.
bool SdlBackend::recreateContext(std::string& error) {
    if (_gl) SDL_GL_DeleteContext(_gl);
    _gl = nullptr;
    _queued.push_back({BackendEvent::Kind::ContextLost});
    _gl = SDL_GL_CreateContext(_window);
    if (!_gl) {
        error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(_window, _gl);
    SDL_GL_SetSwapInterval(0);
    _queued.push_back({BackendEvent::Kind::ContextRestored});
    return true;
}

// True on the desktop means the request was made, not that the size has changed: that arrives
// later as a Resized event.
bool SdlBackend::resizeWindow(int width, int height) {
    if (!_window || width <= 0 || height <= 0) return false;
    if (!_offscreen) {
        SDL_SetWindowSize(_window, width, height);  // the window system reports the new size
        return true;
    }
    // The offscreen driver's drawing surface keeps the size it was made with: the window is made
    // again at the new size and the context, with everything uploaded to it, moves over.
    SDL_Window* window = SDL_CreateWindow("Vardemont", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window) return false;
    // The context moves to the new window before the old one is destroyed. If it cannot move, the
    // new window is dropped and _window keeps the old one.
    if (_gl && SDL_GL_MakeCurrent(window, _gl) != 0) {
        SDL_DestroyWindow(window);
        return false;
    }
    SDL_DestroyWindow(_window);
    _window = window;
    // The change is announced by hand, in the same form that a desktop resize has.
    BackendEvent e{BackendEvent::Kind::Resized};
    e.width = width;
    e.height = height;
    _queued.push_back(e);
    return true;
}

// Appends to out without clearing it, so events the caller has not used yet are kept.
void SdlBackend::pollEvents(std::vector<BackendEvent>& out) {
    // Queued events go first, so a lost context or a new size is known before the input that
    // follows.
    out.insert(out.end(), _queued.begin(), _queued.end());
    _queued.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The kind is a starting value that every other case replaces before it pushes the event.
        BackendEvent be{BackendEvent::Kind::Quit};
        switch (e.type) {
            case SDL_QUIT: out.push_back(be); break;
            case SDL_MOUSEBUTTONDOWN:
                // Other buttons are ignored on press and on release alike, so _buttonDown follows
                // the left button alone.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _buttonDown = true;
                be.kind = BackendEvent::Kind::PointerDown;
                be.x = static_cast<float>(e.button.x);
                be.y = static_cast<float>(e.button.y);
                out.push_back(be);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _buttonDown = false;
                be.kind = BackendEvent::Kind::PointerUp;
                be.x = static_cast<float>(e.button.x);
                be.y = static_cast<float>(e.button.y);
                out.push_back(be);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // The same motion is a drag while the left button is down and a hover otherwise.
                be.kind = _buttonDown ? BackendEvent::Kind::PointerMove : BackendEvent::Kind::Hover;
                be.x = static_cast<float>(e.motion.x);
                be.y = static_cast<float>(e.motion.y);
                out.push_back(be);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the one touch until it lifts; finger ids are the
                // driver's own numbers, not a count from 0.
                if (e.type == SDL_FINGERDOWN && !_finger) _finger = e.tfinger.fingerId;
                // Further fingers are ignored while one is tracked. Once the tracked finger lifts,
                // a finger still resting does not take over; the next one to go down does.
                if (!_finger || *_finger != e.tfinger.fingerId) break;
                // The finger is forgotten here, but its PointerUp is still sent below.
                if (e.type == SDL_FINGERUP) _finger.reset();
                be.kind = e.type == SDL_FINGERDOWN   ? BackendEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? BackendEvent::Kind::PointerUp
                                                   : BackendEvent::Kind::PointerMove;
                // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide
                // becomes 400, the same units as the mouse.
                be.x = e.tfinger.x * static_cast<float>(windowWidth());
                be.y = e.tfinger.y * static_cast<float>(windowHeight());
                out.push_back(be);
                break;
            }
            case SDL_KEYDOWN:
                be.kind = BackendEvent::Kind::Key;
                be.key = e.key.keysym.sym;
                out.push_back(be);
                break;
            case SDL_WINDOWEVENT:
                // Here break leads to the push below, while continue goes straight to the next SDL
                // event and reports nothing.
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: be.kind = BackendEvent::Kind::FocusLost; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: be.kind = BackendEvent::Kind::FocusGained; break;
                    case SDL_WINDOWEVENT_MINIMIZED: be.kind = BackendEvent::Kind::Minimized; break;
                    case SDL_WINDOWEVENT_RESTORED: be.kind = BackendEvent::Kind::Restored; break;
                    // Only our current window's: an offscreen resize makes a new one and drops the old.
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_SHOWN:
                        if (e.window.windowID != SDL_GetWindowID(_window)) continue;
                        be.kind = e.window.event == SDL_WINDOWEVENT_HIDDEN ? BackendEvent::Kind::Hidden
                                                                           : BackendEvent::Kind::Shown;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        be.kind = BackendEvent::Kind::Resized;
                        // These are window units, not pixels; the two differ on a high-density
                        // display.
                        be.width = e.window.data1;
                        be.height = e.window.data2;
                        break;
                    default: continue;
                }
                out.push_back(be);
                break;
            default: break;
        }
    }
}

void SdlBackend::present() {
    SDL_GL_SwapWindow(_window);
    // The offscreen driver's swap shows nothing and flushes nothing: without a flush here the
    // driver keeps queueing every frame's commands, and memory grows as long as the run lasts.
    if (_offscreen) glFlush();
}

int SdlBackend::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}
int SdlBackend::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}
// Pixels rather than window units: a window 800 wide may have a drawable 1600 wide when the
// display scales by two. Pointer positions use the window's units and readPixels uses these.
int SdlBackend::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}
int SdlBackend::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

// Seconds from an arbitrary start, so only the difference between two calls has a meaning.
double SdlBackend::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Without a context it returns false and leaves the arguments untouched. Otherwise width and
// height come back in drawable pixels.
bool SdlBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!_gl) return false;
    width = drawableWidth();
    height = drawableHeight();
    gyrfal::GlRenderer::readFramebuffer(0, 0, width, height, height, rgba);
    return true;
}

void SdlBackend::setTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

// If the wanted cursor could not be created, SDL gets null and merely redraws the current one.
void SdlBackend::setHandCursor(bool hand) {
    SDL_SetCursor(static_cast<SDL_Cursor*>(hand ? _handCursor : _arrowCursor));
}

void SdlBackend::screenSize(int& width, int& height) const {
    SDL_DisplayMode mode;
    // SDL reports a negative index when it cannot tell the display; the first display stands in
    // for it.
    int display = _window ? SDL_GetWindowDisplayIndex(_window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0) {
        width = mode.w;
        height = mode.h;
    } else {
        // With no usable display mode the window's own size serves as the screen size.
        width = windowWidth();
        height = windowHeight();
    }
}

std::string SdlBackend::language() const {
    // The order follows the POSIX precedence for messages, and an empty variable counts as unset.
    // The value is returned as it stands, for example de_DE.UTF-8, so the caller has to take the
    // language out of it.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

std::string SdlBackend::osText() const {
    struct utsname u;
    // If the system call fails the name is still given, without a release number.
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

// True means that the system took the request, not that a page was opened.
bool SdlBackend::openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace backend
