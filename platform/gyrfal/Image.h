// A quad showing a texture (tinted by its colour, white by default). A trimmed texture keeps
// the size of its untrimmed frame.
#pragma once

#include <memory>

#include "gyrfal/Quad.h"
#include "gyrfal/Texture.h"

namespace gyrfal {

class Image : public Quad {
public:
    // Null without a texture: the framework builds no image of nothing.
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Changes the picture; the size stays until readjustSize().
    void setTexture(std::shared_ptr<Texture> texture);
    void readjustSize();

    void render(Painter& painter) override;

protected:
    explicit Image(std::shared_ptr<Texture> texture);

private:
    std::shared_ptr<Texture> _texture;
};

}  // namespace gyrfal
