// The framework's view of the display framework instance: stage size, viewport, rendering on
// and off, its context and frame events, and the window's resizes.
#pragma once

#include <memory>

#include "framework/host/GyrfalHost.h"
#include "gyrfal/Gyrfal.h"
#include "runtime/Application.h"

class GyrfalFrameworkHost : public framework::GyrfalHost {
public:
    GyrfalFrameworkHost(std::shared_ptr<gyrfal::Gyrfal> gyrfal, runtime::Application& app);
    ~GyrfalFrameworkHost() override;

    void setStageSize(double width, double height) override;
    double stageWidth() const override { return _gyrfal->stage()->stageWidth(); }
    // The facade's fit is what the display framework draws with (and maps touches through),
    // until the next fit.
    void setViewPort(const framework::ViewRect& viewPort) override;
    framework::ViewRect viewPort() const override;
    // One touch only and a context made by the backend: only the error checking applies here.
    void configure(bool, bool enableErrorChecking, int) override { _gyrfal->setEnableErrorChecking(enableErrorChecking); }
    void start() override { _gyrfal->start(); }
    void stop() override { _gyrfal->stop(); }
    bool rendering() const override { return _gyrfal->isStarted(); }
    unsigned stageColor() const override { return _gyrfal->stage()->color(); }
    void setStageColor(unsigned rgb) override { _gyrfal->stage()->setColor(rgb); }
    framework::PicturePtr drawStage() override { return _gyrfal->drawToPicture(); }
    void uploadTexture(const framework::TexturePtr& texture) override {
        if (texture) _gyrfal->upload(*texture);
    }
    bool drawsPixels() const override { return _gyrfal->needsPixels(); }
    const std::shared_ptr<gyrfal::Gyrfal>& instance() const { return _gyrfal; }

private:
    std::shared_ptr<gyrfal::Gyrfal> _gyrfal;
    runtime::Application& _app;
    std::optional<framework::ViewRect> _view;
    bool _announceLate = false;  // the context came before this view and is not told yet
};
