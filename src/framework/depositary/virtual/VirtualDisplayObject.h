// A snapshot of a library display-object tree as plain JSON records: positions, sizes, scale,
// rotation, class and instance names, text styles, frame counts and clip parameters.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/host/NativeLibrary.h"

class VirtualDisplayObject {
public:
    enum Type : unsigned { CLIP = 0, BUTTON = 1, TEXT = 2 };

    // Records the object and its children; without one, an empty snapshot.
    explicit VirtualDisplayObject(const framework::NativeObjectPtr& object = nullptr);
    static std::shared_ptr<VirtualDisplayObject> cloneByObject(const nlohmann::json& record);

    const nlohmann::json& object() const { return _objStructure; }
    void setObject(nlohmann::json record);

    unsigned type() const;
    std::string text() const { return textOf("txt"); }
    double x() const { return numberOf("x"); }
    double y() const { return numberOf("y"); }
    double dxX() const { return numberOf("dxX"); }
    double dyY() const { return numberOf("dyY"); }
    double width() const { return numberOf("w"); }
    double height() const { return numberOf("h"); }
    double rotation() const { return numberOf("r"); }
    double scaleX() const { return numberOf("sx"); }
    double scaleY() const { return numberOf("sy"); }
    std::string className() const { return textOf("cl"); }
    std::string name() const { return textOf("n"); }
    std::string fontName() const { return textOf("fn"); }
    double fontSize() const { return numberOf("fs"); }
    double fontColor() const { return numberOf("fc"); }
    std::string fontAlign() const { return textOf("fa"); }
    nlohmann::json params() const;
    // The drop-shadow and glow filters of the record, in order; other kinds are skipped.
    std::vector<nlohmann::json> fontFilters() const;
    int totalFrames() const { return static_cast<int>(numberOf("nf")); }
    const std::vector<std::shared_ptr<VirtualDisplayObject>>& childrens() const { return _arrChildrens; }
    std::shared_ptr<VirtualDisplayObject> getChildrenByName(const std::string& name) const;

    // Records one object (and, for a plain clip, its children) into a snapshot record.
    static nlohmann::json record(const framework::NativeObjectPtr& object);

private:
    void buildChildren();
    double numberOf(const char* key) const;
    std::string textOf(const char* key) const;

    nlohmann::json _objStructure = nlohmann::json::object();
    std::vector<std::shared_ptr<VirtualDisplayObject>> _arrChildrens;
    std::map<std::string, std::shared_ptr<VirtualDisplayObject>> _arrChildrensByName;
};
