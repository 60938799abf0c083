// The design-time layout tools: harvesting layout records from a screen clip's frames and
// writing the layout records out (the running game never calls them).
#include "LayoutHarvest.h"

#include <cmath>

#include "framework/host/GyrfalHost.h"
#include "framework/host/NativeLibrary.h"
#include "raster/BmpFrames.h"
#include "runtime/Amf3Writer.h"
#include "runtime/Base64.h"
#include "runtime/DebugLog.h"
#include "runtime/PageBridge.h"
#include "runtime/Zlib.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"
#include "vo/VoTextField.h"

namespace {

// Unset numbers (not-a-number) are written as null, as JSON text writes them.
runtime::Value numberOrNull(double v) { return std::isnan(v) ? runtime::Value() : runtime::Value(v); }

// An empty string stays an empty string; a missing one alone becomes null.
runtime::Value textOrNull(const std::optional<std::string>& v) { return v ? runtime::Value(*v) : runtime::Value(); }

// The style's fields in the table's order; an empty object for a picture record.
runtime::Record styleRecord(const std::shared_ptr<VoTextField>& style) {
    runtime::Record r;
    if (!style) return r;
    r.set("align", style->align());
    r.set("bold", style->bold());
    r.set("color", static_cast<std::int64_t>(style->color()));
    r.set("height", numberOrNull(style->height()));
    r.set("name", textOrNull(style->name()));
    r.set("size", static_cast<std::int64_t>(style->size()));
    r.set("width", numberOrNull(style->width()));
    r.set("x", numberOrNull(style->xy().x));
    r.set("y", numberOrNull(style->xy().y));
    return r;
}

// The page's JSON gives maps; the loader reads each entry, and its style, as a record.
runtime::Value mapsAsRecords(const runtime::Value& v) {
    // Rebuilds the value from the inside out: list items keep their order, maps turn into records
    // at any depth, and other values pass through unchanged. A style map inside an entry map
    // therefore comes out as a record inside a record.
    if (const auto* list = v.list()) {
        runtime::List out;
        for (const auto& e : *list) out.push_back(mapsAsRecords(e));
        return out;
    }
    if (const auto* map = v.map()) {
        runtime::Record r;
        for (const auto& [k, e] : *map) r.set(k, mapsAsRecords(e));
        return r;
    }
    return v;
}

// Class name without its package: the texture prefix of a clip.
std::string classNameOf(const framework::NativeDisplayObject& o) {
    // "ui::Button" gives "Button"; a name without "::" is returned whole. The search runs from the
    // end, so the part after the last "::" counts.
    std::string cls = o.qualifiedClassName();
    auto colons = cls.rfind("::");
    return colons == std::string::npos ? cls : cls.substr(colons + 2);
}

}  // namespace

runtime::Value LayoutHarvest::serialization() {
    runtime::Map table;
    for (const auto& [key, vo] : GV::dicScreens) {
        // Null entries are left out of the table. Two entries with the same nameClip share one
        // table key, and the one visited later wins.
        if (!vo) continue;
        runtime::Record r;
        r.set("nameClip", vo->nameClip());
        r.set("id", vo->id());
        r.set("idTexture", textOrNull(vo->idTexture()));
        r.set("x", numberOrNull(vo->x()));
        r.set("y", numberOrNull(vo->y()));
        r.set("text", styleRecord(vo->text()));
        r.set("childName", textOrNull(vo->childName()));
        r.set("sectorName", textOrNull(vo->sectorName()));
        // A record without a clip name keeps its key, so the table loads back to the same keys.
        table.insert_or_assign(vo->nameClip().empty() ? key : vo->nameClip(), std::move(r));
    }
    return table;
}

// The effect lies in GV::deserialization, not in the answer: success and failure both return an
// empty map, so a caller learns of a failure from the log alone. A JSON array or a bare number is
// refused like broken text.
runtime::Value LayoutHarvest::uncryptJSON(const std::string& str) {
    auto parsed = runtime::fromPageJson(str);
    if (!parsed || !parsed->map()) {
        runtime::debugLog("GV.uncryptJSON(str) the text is not a JSON object; nothing loaded");
        return runtime::Map{};
    }
    runtime::Map table;
    // The outer level is copied by hand to stay a map, since mapsAsRecords would turn it into a
    // record as well.
    for (const auto& [key, entry] : *parsed->map()) table.insert_or_assign(key, mapsAsRecords(entry));
    GV::deserialization(table);
    return runtime::Map{};
}

std::string LayoutHarvest::cryptObj() {
    // Base64 comes last because the compressed bytes are not text. An empty compression result is
    // the failure signal.
    auto packed = runtime::zlibCompress(runtime::Amf3Writer::encode(serialization()));
    if (packed.empty()) {
        runtime::debugLog("GV.cryptObj() the layout table cannot be compressed");
        return {};
    }
    return runtime::base64Encode(packed);
}

// The field's name is not put into the style; for loose text, parseFrames carries it in the
// record's key.
std::shared_ptr<VoTextField> LayoutHarvest::createTextVo(const framework::NativeDisplayObject& tf) {
    auto style = std::make_shared<VoTextField>();
    style->setXy({static_cast<float>(tf.x()), static_cast<float>(tf.y())});
    style->setAlpha(tf.alpha());
    style->setWidth(tf.width());
    style->setHeight(tf.height());
    style->setAlign(tf.fontAlign());
    // The cast drops any fraction: 12.7 would become 12.
    style->setSize(static_cast<std::int32_t>(tf.fontSize()));
    style->setColor(static_cast<std::uint32_t>(tf.fontColor()));
    return style;
}

// Looks at the direct children of the shown frame; inside a child clip it reads just the field
// named "tf". Records go straight into GV::dicScreens, so when several frames yield the same key,
// the frame parsed last stays.
void LayoutHarvest::parseFrames(const std::shared_ptr<framework::NativeDisplayObject>& child, int frame, const std::string& id) {
    using Kind = framework::NativeDisplayObject::Kind;
    if (!child) return;
    // The frame must be shown before the children are read, because they are the children of the
    // current frame.
    child->gotoAndStop(frame);
    for (const auto& item : child->children()) {
        if (!item) continue;
        if (item->kind() == Kind::TextField) {
            // Loose text: a text-only record, its place in the style, its own position unset.
            std::string key = id + "_" + item->name();
            auto vo = std::make_shared<ElementVO>();
            vo->setId(key);
            vo->setNameClip(key);
            vo->setX(GV::none);
            vo->setY(GV::none);
            vo->setText(createTextVo(*item));
            GV::dicScreens[key] = std::move(vo);
            continue;
        }
        if (item->kind() != Kind::Clip) continue;
        std::string cls = classNameOf(*item);
        auto vo = std::make_shared<ElementVO>();
        // Id and texture prefix come from the class while the key may come from the instance, so
        // two named instances of one class share pictures but keep their own positions.
        vo->setId(cls);
        vo->setIdTexture(cls);
        vo->setX(item->x());
        vo->setY(item->y());
        // The style must be taken before the field is emptied. Emptying changes the live clip
        // itself, not just the record.
        if (auto tf = item->getChildByName("tf"); tf && tf->kind() == Kind::TextField) {
            vo->setText(createTextVo(*tf));
            tf->setText("");
        }
        std::string key = item->name();
        // The name is looked up inside the list, not the other way round: "m", "empty", "emp" and
        // "" all match and give the class name, as does "instance12" by the first test. Unnamed
        // clips of one class therefore share a key, and the later one replaces the earlier.
        if (key.find("instance") != std::string::npos || _excludeNames.find(key) != std::string::npos) key = cls;
        vo->setNameClip(key);
        GV::dicScreens[key] = std::move(vo);
    }
}

void LayoutHarvest::rasterize(ElementVO& vo) {
    const auto& clip = vo.sourceClip();
    // A record without a texture prefix has nothing to look up, so it is rasterised whenever it
    // has a source clip.
    if (!clip || (vo.idTexture() && GV::dicTextures.count(*vo.idTexture()))) return;
    auto frames = BmpFrames::createBmpFramesFromMC(*clip);
    // When no frames come back, the record keeps the textures it had.
    if (!frames) return;
    std::vector<ElementVO::TexturePtr> list;
    // Missing pictures and failed textures are skipped, which closes the gap: if the second of
    // three frames fails, the third becomes the second texture.
    for (auto& picture : frames->frames)
        if (picture)
            if (auto t = framework::makeTexture(*picture, 1)) list.push_back(t);
    vo.setTextures(std::move(list));
}
