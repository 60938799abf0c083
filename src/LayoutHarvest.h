// The design-time layout tools (the running game never calls them): the layout records of a
// screen clip harvested frame by frame into GV::dicScreens, and GV::dicScreens written out as a
// table, as JSON text read back, and packed.
#pragma once

#include <memory>
#include <string>

#include "runtime/Value.h"

class ElementVO;
class VoTextField;
namespace framework {
class NativeDisplayObject;
}

class LayoutHarvest {
public:
    // GV::dicScreens as a table in the form GV::deserialization loads, keyed by nameClip (the
    // dictionary key when nameClip is empty); unset numbers are written as null.
    static runtime::Value serialization();
    // Loads a table written as JSON text; answers an empty object. Text that is not JSON is
    // logged and loads nothing.
    static runtime::Value uncryptJSON(const std::string& str);
    // serialization() in AMF3, zlib-compressed, as Base64 text; empty if compression fails.
    static std::string cryptObj();
    // Shows `frame` of a screen clip and stores a record for each of its child clips and one
    // text-only record, keyed `id` + "_" + field name, for each of its loose text fields.
    static void parseFrames(const std::shared_ptr<framework::NativeDisplayObject>& child, int frame,
                            const std::string& id);
    // The style of one text field: position, alpha, box, alignment, size and colour.
    static std::shared_ptr<VoTextField> createTextVo(const framework::NativeDisplayObject& tf);
    // The record's source clip rasterised frame by frame into its textures, unless its prefix
    // has textures already.
    static void rasterize(ElementVO& vo);
    // Instance names that are no layout key (any substring of it, the empty name included):
    // such clips are keyed by their class name.
    static inline const std::string _excludeNames = "m,empty";
};
