// The few pixel operations the framework needs on the runtime's pictures: transparent pictures,
// single pixels, scaled drawing with smoothing, and releasing pixels after use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Picture.h"

namespace framework {

using PicturePtr = std::shared_ptr<runtime::Picture>;

// Fully transparent; 0 x 0 for sizes that are not positive or too large.
PicturePtr makePicture(int width, int height);
inline bool isEmpty(const runtime::Picture& p) { return p.width <= 0 || p.height <= 0; }
// 0xAARRGGBB; 0 outside the picture.
std::uint32_t getPixel32(const runtime::Picture& p, int x, int y);
void setPixel32(runtime::Picture& p, int x, int y, std::uint32_t argb);
// `source` scaled by `scale`, its top-left corner at (dx, dy) of `target`, smoothed.
void drawScaled(runtime::Picture& target, const runtime::Picture& source, double scale, double dx, double dy);
// A picture compiled into the program (a path below data/): none when the file is missing
// (`error` stays empty) or does not decode (the reason in `error`).
PicturePtr decodeEmbeddedPicture(const std::string& path, std::string& error);
// Frees the pixels (the picture becomes 0 x 0), as the loaders do after their callback.
void release(runtime::Picture& p);

}  // namespace framework
