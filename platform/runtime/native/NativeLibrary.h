// Library clips and native buttons described in data, made fresh by class name.
//
// The library is JSON:
//   {
//     "clips": {
//       "AssetFirstPreroll": { "frames": [ [ child, child, ... ], [ ... ] ] }
//     },
//     "buttons": {
//       "AssetCloseButton": { "up": "ClipName", "down": "ClipName" }
//     }
//   }
// Each frame is a list of children drawn back to front. A child is an object with a "type"
// and optional "name", "x", "y", "scaleX", "scaleY", "rotation" (degrees), "alpha", "visible" and
// "filters"; by type:
//   "rect":    "width", "height", "color" ("#RRGGBB"), "fill" (alpha of the fill)
//   "picture": "file" (a path the library's picture source resolves), "smoothing"
//   "text":    "width", "height", "text", "font", "size", "color", "bold", "align"
//              ("left", "center", "right"), "wordWrap"
//   "clip":    "clip" (the name of another clip of the library)
//   "button":  "button" (the name of a button of the library)
// A filter is {"type": "dropShadow" | "glow", "color", "alpha", "blurX", "blurY", "strength",
// "distance", "angle"}. A child named "hint" marks a clip's capture area when rasterised.
// Unknown types are skipped with a log line; clips nest at most 16 deep (a clip that holds
// itself ends there).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Picture.h"
#include "runtime/native/NativeObject.h"

namespace runtime {

class NativeLibrary {
public:
    // Resolves a "file" of a picture child; null when there is no such picture.
    using PictureSource = std::function<std::shared_ptr<Picture>(const std::string& file)>;

    // None, with the reason, when the text is not a library.
    static std::shared_ptr<NativeLibrary> parse(std::string_view json, PictureSource pictures, std::string& error);

    // A new clip (LibraryClip) or button (NativeButton) of that name, or null.
    std::shared_ptr<NativeObject> create(const std::string& name) const;
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;
    // Makes every clip and button of the library a class of the registry (type NativeObject).
    void registerClasses(ClassRegistry& registry) const;

private:
    struct Data;
    NativeLibrary() = default;
    std::shared_ptr<NativeObject> build(const std::string& name, int depth) const;
    std::shared_ptr<Data> _data;
    PictureSource _pictures;
};

}  // namespace runtime
