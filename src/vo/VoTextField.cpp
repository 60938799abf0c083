// Equality of text styles (not-a-number fields count as equal to each other).
#include "vo/VoTextField.h"

namespace {
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

bool VoTextField::operator==(const VoTextField& o) const {
    return _name == o._name && _xy.x == o._xy.x && _xy.y == o._xy.y && _width == o._width && _height == o._height &&
           _align == o._align && _size == o._size && _color == o._color && sameNumber(_leading, o._leading) &&
           _bold == o._bold && sameNumber(_alpha, o._alpha) && _blendMode == o._blendMode &&
           _filters.has_value() == o._filters.has_value();
}
