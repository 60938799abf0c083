// A picture that disposes itself when it is removed from its parent.
#pragma once

#include <memory>

#include "gyrfal/Image.h"

class CustomImage : public gyrfal::Image {
public:
    // Null without a texture.
    static std::shared_ptr<CustomImage> create(std::shared_ptr<gyrfal::Texture> texture);

private:
    using gyrfal::Image::Image;
    void onRemoved(runtime::Event& e);
};
