// The game's own question whether it runs as the installed program or in a browser.
#pragma once

#include <memory>

#include "framework/host/FrameworkHost.h"

class GyrfalGameGlobal {
    struct PrivateClass {};

public:
    static constexpr const char* IPAD = "iPad";
    static constexpr const char* IPHONE = "iPhone";

    explicit GyrfalGameGlobal(PrivateClass);
    // Made on first use from the facade's platform; writes its block of debug lines once.
    static GyrfalGameGlobal& instance();
    static void resetForTests();

    // True on every installed system (player type "Desktop"), false in any browser.
    bool isAir() const;
    double scale() const { return 1; }
    double getPosition(double value) const { return value / scale(); }

private:
    bool _bDebug = true;
};
