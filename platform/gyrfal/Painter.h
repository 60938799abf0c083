// The state a display tree is drawn with: the current transform to design space, alpha, blend
// mode and colour filter. Display objects push a child's state, draw, and pop it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gyrfal/Geometry.h"
#include "gyrfal/Renderer.h"

namespace graphics {
class FontRegistry;
}

namespace gyrfal {

using graphics::FontRegistry;

class Painter {
public:
    struct State {
        Matrix matrix;
        float alpha = 1;
        BlendMode blend = BlendMode::Normal;
        std::optional<ColorMatrix> filter;
    };

    // `generation` counts GPU contexts: textures uploaded to an older one upload again.
    // `stack` lends the storage of an earlier painter's state stack (see takeStack).
    Painter(std::shared_ptr<Renderer> renderer, int generation, std::vector<State> stack = {})
        : _renderer(*renderer), _shared(std::move(renderer)), _generation(generation), _stack(std::move(stack)) {
        _stack.clear();
    }

    const State& state() const { return _state; }
    State& state() { return _state; }
    void push() { _stack.push_back(_state); }
    void pop() {
        _state = _stack.back();
        _stack.pop_back();
    }

    // A rectangle of the current object's space with texture coordinates (u0,v0)-(u1,v1) and a
    // 0xRRGGBB tint, drawn with the current alpha, blend and filter.
    void drawRect(const Rectangle& local, float u0, float v0, float u1, float v1, TextureId texture,
                  unsigned color);
    Renderer& renderer() { return _renderer; }
    const std::shared_ptr<Renderer>& sharedRenderer() const { return _shared; }
    int generation() const { return _generation; }
    // The fonts text fields lay out with; null draws no text.
    FontRegistry* fonts() const { return _fonts; }
    void setFonts(FontRegistry* fonts) { _fonts = fonts; }
    // Hands the state stack's storage to the next frame's painter, so a frame grows none.
    std::vector<State> takeStack() { return std::move(_stack); }

private:
    Renderer& _renderer;
    std::shared_ptr<Renderer> _shared;
    int _generation;
    FontRegistry* _fonts = nullptr;
    State _state;
    std::vector<State> _stack;
};

}  // namespace gyrfal
