// CPU cost of drawing the native stage each frame while the preroll shows: a full-window
// picture scaled with smoothing, a progress bar and a text field with a drop shadow.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "runtime/native/NativeBitmap.h"
#include "runtime/native/NativeRasterizer.h"
#include "runtime/native/NativeShape.h"
#include "runtime/native/NativeStage.h"
#include "runtime/native/NativeTextField.h"

using namespace runtime;

// Times a full drawing at two window sizes, with a fresh stage for each. Nothing on the stage
// changes between drawings, so the figure is the cost of render() alone. If the font file is
// absent, no font is registered here and the run still goes on.
int main() {
    graphics::FontRegistry fonts;
    fonts.setLog([](const std::string&) {});
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(font)) fonts.registerFontFile("Sans", font);

    for (auto [w, h] : {std::pair<int, int>(1024, 768), std::pair<int, int>(1920, 1080)}) {
        auto stage = NativeStage::create();
        stage->setWindowSize(w, h);
        auto preroll = NativeRasterizer::makePicture(1024, 768, 0xFF405060);
        auto bmp = NativeBitmap::create(preroll, true);
        // At 1024 x 768 both factors are 1. At 1920 x 1080 they are 1.875 and 1.40625, so the
        // picture is stretched unevenly to fill the window.
        bmp->scaleX = static_cast<float>(w) / 1024.0f;
        bmp->scaleY = static_cast<float>(h) / 768.0f;
        stage->addChild(bmp);
        // Leaves 10 pixels free at the left, right and bottom: at 1920 x 1080 the bar is 1900 wide
        // and spans y 1046 to 1070.
        auto bar = NativeShape::create(static_cast<float>(w) - 20, 24, 0x30C030);
        bar->x = 10;
        bar->y = static_cast<float>(h) - 34;
        stage->addChild(bar);
        auto text = NativeTextField::create(400, 40);
        text->text = "Loading 42%";
        text->format = {"Sans", 24, 0xFFFFFF, true, graphics::HAlign::Center};
        // Half the field's width of 400 is taken off to centre it.
        text->x = static_cast<float>(w) / 2 - 200;
        text->y = static_cast<float>(h) / 2;
        text->filters.push_back(NativeFilter::dropShadow());
        stage->addChild(text);

        // One picture receives all 30 drawings. There is no warm-up, so the first drawing counts
        // in the mean.
        Picture out;
        const int frames = 30;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) stage->render(out, &fonts);
        const auto t1 = std::chrono::steady_clock::now();
        std::printf("native stage %d x %d (preroll %s, bar, shadowed text): %.2f ms per drawing\n", w, h,
                    w == 1024 ? "at 1:1" : "scaled and smoothed",
                    std::chrono::duration<double, std::milli>(t1 - t0).count() / frames);
    }
    return 0;
}
