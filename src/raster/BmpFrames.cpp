// Frame-by-frame drawing of a library clip into transparent pictures.
#include "raster/BmpFrames.h"

#include <algorithm>
#include <cmath>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "runtime/DebugLog.h"

// Builds a second clip of the given clip's class, copies the transform and steps through the
// frames, turning them into pictures. The result's lists stay parallel: every frame adds one entry
// to each, so one index reads them all. Drawing goes through a temporary picture at unscaled size,
// which is then scaled into the kept one.
std::shared_ptr<BmpFrames> BmpFrames::createBmpFramesFromMC(const framework::NativeDisplayObject& clip) {
    auto* library = HalcyardGameFrameworkAddons::instance().library();
    auto mc = library ? library->createDisplayObject(clip.qualifiedClassName()) : nullptr;
    if (!mc) {
        runtime::debugLog("BmpFrames.createBmpFramesFromMC(mc) no class " + clip.qualifiedClassName());
        return nullptr;
    }
    mc->setX(clip.x());
    mc->setY(clip.y());
    mc->setScale(clip.scaleX(), clip.scaleY());
    mc->setRotation(clip.rotation());
    if (auto tf = mc->getChildByName("tf")) tf->setText("");
    auto result = std::make_shared<BmpFrames>();
    const double sx = clip.scaleX(), sy = clip.scaleY();
    for (int frame = 0; frame < mc->totalFrames(); ++frame) {
        mc->gotoAndStop(frame + 1);
        result->frameXs.push_back(DEST_POINT.x);
        result->frameYs.push_back(DEST_POINT.y);
        if (auto empty = mc->getChildByName("empty")) {
            result->frameFlags.push_back(Size{empty->width() * sx, empty->height() * sy});
            // A null picture holds the frame's place, so later indexes do not shift.
            result->frames.push_back(nullptr);
            continue;
        }
        result->frameFlags.push_back(std::nullopt);
        auto m = mc->getChildByName("m");
        const double w = m ? m->width() * sx : mc->width(), h = m ? m->height() * sy : mc->height();
        // Rounded up so that no edge is cut, and at least 1 so that a frame without size still
        // gets a picture.
        const int pw = std::max(1, static_cast<int>(std::ceil(w))), ph = std::max(1, static_cast<int>(std::ceil(h)));
        // Drawn in its own space first, then scaled (clips are scaled alike on both axes).
        const double s = sx != 0 ? std::abs(sx) : 1;
        // With s = 0.5 and pw = 50 the temporary picture is 100 wide, and scaling by 0.5 brings it
        // back to 50.
        auto own = framework::makePicture(std::max(1, static_cast<int>(std::ceil(pw / s))),
                                          std::max(1, static_cast<int>(std::ceil(ph / s))));
        mc->drawInto(*own, 0, 0);
        auto picture = framework::makePicture(pw, ph);
        framework::drawScaled(*picture, *own, s, 0, 0);
        framework::release(*own);
        result->frames.push_back(picture);
    }
    result->totalFrames = static_cast<int>(result->frames.size());
    return result;
}
