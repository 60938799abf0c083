// Atlas descriptions as outside input: the reader over full- and half-size textures, and the
// exact and prefix look-ups the game makes over what it read.
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "gyrfal/TextureAtlas.h"

namespace {
// The shipped atlases are 2048 pixels a side; made once, never disposed.
std::shared_ptr<gyrfal::Texture> texture(float scale) {
    const int side = static_cast<int>(2048 * scale);
    return gyrfal::Texture::fromPixels(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4), scale);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<gyrfal::Texture> full = texture(1), half = texture(0.5f);
    const std::string xml = fuzzing::text(data, size);
    for (const auto& t : {full, half}) {
        auto atlas = gyrfal::TextureAtlas::create(t, xml);
        if (!atlas) continue;
        const auto names = atlas->getNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto region = atlas->getTexture(names[i]);
            if (!region) __builtin_trap();  // every listed name has its region
            (void)region->u0(), (void)region->v1(), (void)region->width(), (void)region->nativeHeight();
            // Prefix look-ups sort what they find: a few are enough to reach every path.
            if (i < 4) (void)atlas->getTextures(names[i].substr(0, names[i].size() / 2));
        }
    }
    return 0;
}
