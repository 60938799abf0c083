// A picture on the native layer, drawn with or without smoothing.
#pragma once

#include "runtime/Picture.h"
#include "runtime/native/NativeObject.h"

namespace runtime {

class NativeBitmap : public NativeObject {
public:
    static std::shared_ptr<NativeBitmap> create(std::shared_ptr<Picture> picture, bool smoothing = false) {
        // The constructor is protected, so make_shared cannot call it.
        return std::shared_ptr<NativeBitmap>(new NativeBitmap(std::move(picture), smoothing));
    }
    // May be null: the bitmap then has empty bounds and draws nothing.
    std::shared_ptr<Picture> picture;
    bool smoothing = false;

    graphics::Rectangle contentBounds() const override;
    void drawContent(NativeRasterizer& r, const graphics::Matrix& m, float alpha) const override;
    // Mixes in the addresses of the picture and its pixel buffer rather than the pixel values, so
    // the cost does not grow with the picture's size. The null test guards the reads through
    // `picture`.
    std::uint64_t stateHash() const override {
        std::uint64_t h = hashMix(NativeObject::stateHash(), picture.get());
        if (picture) h = hashMix(hashMix(h, picture->rgba.data()), picture->width);
        return hashMix(h, smoothing);
    }

protected:
    NativeBitmap(std::shared_ptr<Picture> p, bool s) : picture(std::move(p)), smoothing(s) {}
};

}  // namespace runtime
