// What a tween target exposes: numeric properties by name. Display objects, points and plain
// records implement it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tween {

class Tweenable {
public:
    virtual ~Tweenable() = default;
    // None when the target has no numeric property of that name.
    virtual std::optional<double> getProperty(const std::string& name) const = 0;
    // False (and nothing changes) when there is no such property.
    virtual bool setProperty(const std::string& name, double value) = 0;
    // A disposed target is left alone by every tween.
    virtual bool tweenable() const { return true; }
};

// A plain record of named numbers; setting a new name adds it.
class PropertyRecord : public Tweenable {
public:
    PropertyRecord() = default;
    PropertyRecord(std::initializer_list<std::pair<const std::string, double>> values) : _values(values) {}
    std::optional<double> getProperty(const std::string& name) const override {
        auto it = _values.find(name);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }
    bool setProperty(const std::string& name, double value) override {
        _values[name] = value;
        return true;
    }
    double get(const std::string& name) const { return getProperty(name).value_or(0); }

private:
    std::map<std::string, double> _values;
};

// A point with x and y.
class TweenPoint : public Tweenable {
public:
    TweenPoint(double x = 0, double y = 0) : x(x), y(y) {}
    double x, y;
    std::optional<double> getProperty(const std::string& name) const override {
        if (name == "x") return x;
        if (name == "y") return y;
        return std::nullopt;
    }
    bool setProperty(const std::string& name, double value) override {
        if (name == "x") x = value;
        else if (name == "y") y = value;
        else return false;
        return true;
    }
};

}  // namespace tween
