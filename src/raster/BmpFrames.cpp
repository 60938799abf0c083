// Frame-by-frame drawing of a library clip into transparent pictures.
#include "raster/BmpFrames.h"

#include <algorithm>
#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "runtime/DebugLog.h"

std::shared_ptr<BmpFrames> BmpFrames::createBmpFramesFromMC(const framework::NativeDisplayObject& clip) {
    auto* library = HalcyardGameFrameworkAddons::instance().library();
    auto mc = library ? library->createDisplayObject(clip.qualifiedClassName()) : nullptr;
    if (!mc) {
        runtime::debugLog("BmpFrames.createBmpFramesFromMC(mc) no class " + clip.qualifiedClassName());
        return nullptr;
    }
    auto result = std::make_shared<BmpFrames>();
    const double sx = clip.scaleX(), sy = clip.scaleY();
    for (int frame = 0; frame < mc->totalFrames(); ++frame) {
        mc->gotoAndStop(frame + 1);
        result->frameXs.push_back(0);
        result->frameYs.push_back(0);
        if (auto empty = mc->getChildByName("empty")) {
            result->frameFlags.push_back(Size{empty->width() * sx, empty->height() * sy});
            result->frames.push_back(nullptr);
            continue;
        }
        result->frameFlags.push_back(std::nullopt);
        auto m = mc->getChildByName("m");
        double w = m ? m->width() * sx : mc->width() * sx;
        double h = m ? m->height() * sy : mc->height() * sy;
        int pw = std::max(1, static_cast<int>(std::ceil(w)));
        int ph = std::max(1, static_cast<int>(std::ceil(h)));
        auto picture = framework::makePicture(pw, ph);
        auto bounds = mc->bounds(false);
        mc->drawInto(*picture, -bounds.x, -bounds.y);
        result->frames.push_back(picture);
    }
    result->totalFrames = static_cast<int>(result->frames.size());
    return result;
}
