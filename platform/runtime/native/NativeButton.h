// A native button: an up state and a down state (shown while pressed); clicks land on the
// button itself, never on the states' children.
#pragma once

#include "runtime/native/NativeObject.h"

namespace runtime {

class NativeButton : public NativeObject {
public:
    static std::shared_ptr<NativeButton> create(std::shared_ptr<NativeObject> up, std::shared_ptr<NativeObject> down) {
        return std::shared_ptr<NativeButton>(new NativeButton(std::move(up), std::move(down)));
    }
    std::shared_ptr<NativeObject> upState, downState;
    bool pressed = false;
    bool useHandCursor = true;

    const std::shared_ptr<NativeObject>& currentState() const { return pressed && downState ? downState : upState; }
    graphics::Rectangle contentBounds() const override;
    std::shared_ptr<NativeObject> hitTest(graphics::Point local) override;
    void drawContent(NativeRasterizer& r, const graphics::Matrix& m, float alpha) const override;
    std::uint64_t stateHash() const override {
        std::uint64_t h = hashMix(NativeObject::stateHash(), pressed);
        if (const auto& s = currentState()) h = hashMix(h, s->stateHash());
        return h;
    }

protected:
    NativeButton(std::shared_ptr<NativeObject> up, std::shared_ptr<NativeObject> down)
        : upState(std::move(up)), downState(std::move(down)) {}
};

}  // namespace runtime
