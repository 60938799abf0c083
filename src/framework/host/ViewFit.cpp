// The fit of a design space into an area of device pixels.
#include "framework/host/ViewFit.h"

#include <algorithm>

namespace framework {

// Computes view rectangles and screen shapes from sizes alone, without shared state.
ViewRect fitDesign(double designWidth, double designHeight, double width, double height, bool fill) {
    if (!(width > 0) || !(height > 0) || !(designWidth > 0) || !(designHeight > 0)) return {};
    double kx = designWidth / width, ky = designHeight / height;
    // Design units per pixel. For 800 x 600 in 1000 x 600, the larger value, 1, shows everything
    // with x = 100; filling takes 0.8 and gives 1000 x 750 with y = -75.
    double k = fill ? std::min(kx, ky) : std::max(kx, ky);
    double gw = designWidth / k, gh = designHeight / k;
    return {(width - gw) / 2, (height - gh) / 2, gw, gh};
}

PixelSize laidOut(const PixelSize& size, bool landscape, bool turns) {
    if (!turns) return size;
    const double shorter = std::min(size.width, size.height), longer = std::max(size.width, size.height);
    return landscape ? PixelSize{longer, shorter} : PixelSize{shorter, longer};
}

bool iPadScreen(const PixelSize& screen) {
    // Using the shorter side makes the answer independent of orientation.
    const double shorter = std::min(screen.width, screen.height);
    return shorter == 768 || shorter == 1536;
}

}  // namespace framework
