// The text style of a layout record: the box's top-left corner and size, alignment, font size,
// colour and bold; the other fields are kept for the records' shape and stay unset.
#pragma once

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gyrfal/Geometry.h"

class VoTextField {
public:
    const std::optional<std::string>& name() const { return _name; }
    void setName(std::optional<std::string> v) { _name = std::move(v); }
    // Top-left corner of the text box, in the container's units.
    const gyrfal::Point& xy() const { return _xy; }
    void setXy(gyrfal::Point v) { _xy = v; }
    double width() const { return _width; }
    void setWidth(double v) { _width = v; }
    double height() const { return _height; }
    void setHeight(double v) { _height = v; }
    // "center", "left", "right" or empty.
    const std::string& align() const { return _align; }
    void setAlign(std::string v) { _align = std::move(v); }
    std::int32_t size() const { return _size; }
    void setSize(std::int32_t v) { _size = v; }
    // 24-bit RGB.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t v) { _color = v; }
    double leading() const { return _leading; }
    void setLeading(double v) { _leading = v; }
    bool bold() const { return _bold; }
    void setBold(bool v) { _bold = v; }
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v; }
    const std::optional<std::string>& blendMode() const { return _blendMode; }
    void setBlendMode(std::optional<std::string> v) { _blendMode = std::move(v); }
    // Filter settings of the design tool; null (none) in every record.
    const std::optional<std::vector<std::any>>& filters() const { return _filters; }
    void setFilters(std::optional<std::vector<std::any>> v) { _filters = std::move(v); }

    bool operator==(const VoTextField& o) const;

private:
    std::optional<std::string> _name;
    gyrfal::Point _xy{0, 0};
    double _width = 0;
    double _height = 0;
    std::string _align;
    std::int32_t _size = 0;
    std::uint32_t _color = 0;
    double _leading = std::numeric_limits<double>::quiet_NaN();
    bool _bold = false;
    double _alpha = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> _blendMode;
    std::optional<std::vector<std::any>> _filters;
};
