// Desktop backend: an SDL2 window with an OpenGL ES 3.0 context (or SDL's offscreen driver).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Backend.h"

struct SDL_Window;

namespace backend {

class SdlBackend : public runtime::Backend {
public:
    // Opens the window; none (with the reason in `error`) when no display or no GL context
    // can be had. `offscreen` renders through SDL's offscreen video driver, with no display.
    static std::unique_ptr<SdlBackend> create(bool offscreen, int width, int height, std::string& error);
    ~SdlBackend() override;

    bool hasGL() const override { return _gl != nullptr; }
    void pollEvents(std::vector<runtime::BackendEvent>& out) override;
    void present() override;
    int windowWidth() const override;
    int windowHeight() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    double now() const override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    void setTitle(const std::string& title) override;
    bool resizeWindow(int width, int height) override;
    void setHandCursor(bool hand) override;
    std::string playerType() const override { return "Desktop"; }
    void screenSize(int& width, int& height) const override;
    std::string language() const override;
    std::string osText() const override;
    bool openUrl(const std::string& url) override;

    // Drops the GL context and makes a new one, as a driver reset would; queues ContextLost and
    // ContextRestored (or only ContextLost when no new context can be had).
    bool recreateContext(std::string& error);

private:
    SdlBackend() = default;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    void* _handCursor = nullptr;
    void* _arrowCursor = nullptr;
    bool _offscreen = false;
    bool _buttonDown = false;
    std::optional<std::int64_t> _finger;  // the touch that acts as the pointer
    std::vector<runtime::BackendEvent> _queued;
};

}  // namespace backend
