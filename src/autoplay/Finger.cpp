// The finger's aim over the display tree and its tap.
#include "autoplay/Finger.h"

#include "GameDriver.h"
#include "gyrfal/DisplayObject.h"
#include "gyrfal/DisplayObjectContainer.h"
#include "gyrfal/Stage.h"

namespace {

bool onStage(const gyrfal::DisplayObject& control, const gyrfal::Stage& stage) {
    const gyrfal::DisplayObject* o = &control;
    while (o->parent()) {
        if (!o->visible() || !o->touchable()) return false;
        o = o->parent();
    }
    return o == &stage;
}

bool reaches(gyrfal::Stage& stage, const gyrfal::DisplayObject& control, gyrfal::Point p) {
    auto hit = stage.hitTest(p);
    for (const gyrfal::DisplayObject* o = hit.get(); o; o = o->parent())
        if (o == &control) return true;
    return false;
}

}  // namespace

std::optional<gyrfal::Point> Finger::pointOn(gyrfal::Stage& stage, const gyrfal::DisplayObject& control) {
    if (!onStage(control, stage)) return std::nullopt;
    const auto r = control.getBounds(nullptr);
    const gyrfal::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    if (reaches(stage, control, centre)) return centre;
    // Something lies over the middle (a slot's delete button, a finger over a level): a finger
    // goes for the part that shows.
    constexpr int kGrid = 7;
    for (int row = 1; row < kGrid; ++row)
        for (int col = 1; col < kGrid; ++col) {
            const gyrfal::Point p{r.x + r.width * col / kGrid, r.y + r.height * row / kGrid};
            if (reaches(stage, control, p)) return p;
        }
    return std::nullopt;
}

void Finger::tap(GameDriver& driver, gyrfal::Point at) {
    _at = at;
    _step = 0;
    driver.touchDown(at.x, at.y);
}

bool Finger::step(GameDriver& driver) {
    if (_step < 0) return false;
    if (++_step < 2) return false;
    driver.touchUp(_at.x, _at.y);
    _step = -1;
    return true;
}
