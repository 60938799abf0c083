// The game's own question whether it runs as the installed program or in a browser, with an
// older set of viewport helpers that the framework facade has taken over.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/host/FrameworkHost.h"
#include "framework/host/GyrfalHost.h"
#include "util/GameState.h"

class GyrfalGameGlobal : public GameSingleton<GyrfalGameGlobal> {
public:
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";

    // Made on first use from the facade's platform; writes its block of debug lines once.
    explicit GyrfalGameGlobal(Token);
    ~GyrfalGameGlobal();

    // True on every installed system (player type "Desktop"), false in any browser.
    bool isAir() const;
    double scale() const { return 1; }
    double getPosition(double value) const { return value / scale(); }

    // The design space, (0, 0, 1024, 768).
    static const framework::ViewRect& gameResolution();
    // Per device kind (IPHONE, IPAD): the full screen's shorter and longer side.
    static const std::map<std::string, framework::PixelSize>& fullScreenTable();
    // Per device kind: the small viewport's portrait width and height.
    static const std::map<std::string, framework::PixelSize>& deviceTable();

    void setStage(std::shared_ptr<runtime::NativeStage> stage) { _stage = std::move(stage); }
    const std::shared_ptr<runtime::NativeStage>& stage() const { return _stage; }
    // The stage's orientation cannot be read here: taller than wide is portrait, wider than
    // tall landscape (a square stage is neither).
    bool portrait() const;
    bool landscape() const;

    // Each computed once and kept (an empty fit is not kept: the area may still get a size).
    // True when the full screen's shorter side is that of the iPad or the iPhone row.
    bool iPad() const;
    // The device table's size of the detected kind, swapped when the stage is not portrait.
    framework::ViewRect viewPort() const;
    framework::ViewRect viewPortFillScreen() const;
    framework::ViewRect viewPortStage() const;
    // The whole design space fitted into w x h and centred, unrounded; empty when either is
    // not positive.
    static framework::ViewRect transformViewPort(double w, double h);

    // Prepares the display framework and takes over its context creations: stage size, fit,
    // rendering, and the event bus's gyrfalReady.
    void setGyrfal(std::shared_ptr<framework::GyrfalHost> gyrfal);
    const std::shared_ptr<framework::GyrfalHost>& gyrfal() const { return _gyrfal; }

private:
    void onContextCreated();
    void applyViewPort(const framework::ViewRect& fit);
    void dropListeners();
    // The size laid out landscape (longer side across) or portrait, then fitted.
    framework::ViewRect fitLaidOut(const framework::PixelSize& size) const;

    // The facade's platform, where the sizes are read.
    framework::FrameworkHost& host() const;

    bool _bDebug = true;
    // The platform whose activation signals we listen to; held weakly, it may go first at exit.
    std::weak_ptr<framework::FrameworkHost> _listened;
    std::shared_ptr<runtime::NativeStage> _stage;
    std::shared_ptr<framework::GyrfalHost> _gyrfal;
    bool _bFirstContext = true;

    mutable std::optional<bool> _bIPad;
    mutable std::optional<framework::ViewRect> _viewPort, _viewPortFillScreen, _viewPortStage;
};
