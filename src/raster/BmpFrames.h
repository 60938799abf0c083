// Draws every frame of a library clip into a transparent picture (design-time rasterisation;
// nothing in the running game calls it).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/host/PictureOps.h"
#include "framework/host/NativeLibrary.h"

class BmpFrames {
public:
    static constexpr int INDENT_FOR_FILTER = 64;
    static constexpr int INDENT_FOR_FILTER_DOUBLED = 128;
    struct Point {
        double x = 0, y = 0;
    };
    static constexpr Point DEST_POINT{0, 0};

    struct Size {
        double width = 0, height = 0;
    };

    std::vector<framework::PicturePtr> frames;
    std::vector<double> frameXs;
    std::vector<double> frameYs;
    // Per frame: none, or the size of its marker child "empty" (such frames are not drawn).
    std::vector<std::optional<Size>> frameFlags;
    int totalFrames = 0;

    // A fresh instance of the clip's class with the clip's transform and its "tf" emptied,
    // drawn frame by frame at its own scale from (0, 0); null without a library.
    static std::shared_ptr<BmpFrames> createBmpFramesFromMC(const framework::NativeDisplayObject& clip);
};
