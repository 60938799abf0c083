// The renderer a backend gets: the GL renderer where a GL context is current, else the
// recording one (headless runs draw nothing but keep the same code paths).
#pragma once

#include <memory>
#include <string>

#include "gyrfal/Renderer.h"

namespace gyrfal {

class RendererFactory {
public:
    // None, with the reason, only when a context is there but the shaders do not build on it.
    static std::shared_ptr<Renderer> create(bool hasGL, std::string& error);
};

}  // namespace gyrfal
