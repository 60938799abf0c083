// Picks the GL or the recording renderer.
#include "gyrfal/RendererFactory.h"

#include "gyrfal/GlRenderer.h"
#include "gyrfal/RecordingRenderer.h"

namespace gyrfal {

std::shared_ptr<Renderer> RendererFactory::create(bool hasGL, std::string& error) {
    if (!hasGL) return std::make_shared<RecordingRenderer>();
    auto gl = GlRenderer::create(error);
    if (!gl) return nullptr;
    // The display tree's textures keep their pixels and upload again after a loss.
    gl->setKeepPixels(false);
    return std::shared_ptr<Renderer>(std::move(gl));
}

}  // namespace gyrfal
