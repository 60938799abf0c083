// Browser backend: a WebGL 2 context on the page's canvas, html5 input, the page's clock.
#pragma once

#include <memory>
#include <string>

#include "runtime/Backend.h"

namespace backend {

class WebBackend : public runtime::Backend {
public:
    // None, with the reason, when the page has no canvas or the browser has no WebGL 2.
    static std::unique_ptr<WebBackend> create(std::string& error);
    ~WebBackend() override;

    bool hasGL() const override { return _context != 0 && !_lost; }
    void pollEvents(std::vector<runtime::BackendEvent>& out) override;
    void present() override {}
    int windowWidth() const override;
    int windowHeight() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    double now() const override;
    std::string playerType() const override { return "PlugIn"; }
    void screenSize(int& width, int& height) const override;
    std::string language() const override;
    std::string osText() const override;
    // window.open in a new tab (WindowOpen.cpp).
    bool openUrl(const std::string& url) override;

    // Called from the html5 callbacks.
    void push(const runtime::BackendEvent& e) { _pending.push_back(e); }
    void setLost(bool lost) { _lost = lost; }
    void syncCanvasSize();

private:
    WebBackend() = default;
    int _context = 0;
    bool _lost = false;
    std::vector<runtime::BackendEvent> _pending;
};

}  // namespace backend
