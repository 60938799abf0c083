// The design-time layout tools of GV: the table written back out and loaded again without loss,
// JSON text loaded into the records, and the compressed AMF3 form decoded back.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "GameEnv.h"
#include "LayoutTable.h"
#include "runtime/Base64.h"
#include "runtime/DebugLog.h"
#include "runtime/PageBridge.h"
#include "LayoutHarvest.h"
#include "settings/GV.h"
#include "vo/ElementVO.h"

namespace {

using runtime::Record;
using runtime::Value;

// Bold and name are never set here, so the style keeps the defaults that the table test expects:
// false and null. The position is taken as float while width and height stay double, which is why
// tests compare x in float.
std::shared_ptr<VoTextField> style(float x, float y, double w, double h, const char* align, int size, unsigned color) {
    auto s = std::make_shared<VoTextField>();
    s->setXy({x, y});
    s->setWidth(w);
    s->setHeight(h);
    s->setAlign(align);
    s->setSize(size);
    s->setColor(color);
    return s;
}

// Without a texture the id falls back to the key and idTexture stays empty; with one, the id is
// the texture. So AssetDeath gets the id AssetDeathUnits, while PopupFail_tf_header is its own id.
std::shared_ptr<ElementVO> record(const std::string& key, std::optional<std::string> texture, double x, double y,
                                  std::shared_ptr<VoTextField> text = nullptr) {
    auto vo = std::make_shared<ElementVO>();
    vo->setNameClip(key);
    vo->setId(texture.value_or(key));
    vo->setIdTexture(texture);
    vo->setX(x);
    vo->setY(y);
    vo->setText(std::move(text));
    return vo;
}

// NaN never equals itself, so two NaN coordinates have to be matched explicitly. Everything else
// is compared exactly, without tolerance, because a round trip must not lose a single bit.
bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Every field the loader reads, compared record by record.
void expectSameRecords(const std::map<std::string, std::shared_ptr<ElementVO>>& a,
                       const std::map<std::string, std::shared_ptr<ElementVO>>& b) {
    // Equal sizes, plus every key of a being found in b, prove that the two key sets are the same.
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [key, vo] : a) {
        auto it = b.find(key);
        ASSERT_NE(it, b.end()) << key;
        const ElementVO& other = *it->second;
        EXPECT_EQ(vo->nameClip(), other.nameClip()) << key;
        EXPECT_EQ(vo->id(), other.id()) << key;
        EXPECT_EQ(vo->idTexture(), other.idTexture()) << key;
        EXPECT_TRUE(sameNumber(vo->x(), other.x())) << key;
        EXPECT_TRUE(sameNumber(vo->y(), other.y())) << key;
        EXPECT_EQ(vo->childName(), other.childName()) << key;
        EXPECT_EQ(vo->sectorName(), other.sectorName()) << key;
        // Either both records have a style or neither has. This has to stop the helper on a
        // mismatch, since the comparison below dereferences both pointers.
        ASSERT_EQ(vo->text() != nullptr, other.text() != nullptr) << key;
        if (vo->text()) {
            EXPECT_TRUE(*vo->text() == *other.text()) << key;
        }
    }
}

class LayoutToolsTest : public testing_support::GameTest {
protected:
    bool logged(const std::string& fragment) const { return env->logged(fragment); }
    // A few records: pictures with and without a position, a text record, one without a clip name.
    static void fillSample() {
        // The records go into the global GV::dicScreens, which both the writer and the loader work
        // on. Nothing is cleared first, so entries already present under other keys would stay.
        GV::dicScreens["help_arrow_left"] = record("help_arrow_left", "AssetArrow", 120, 146);
        GV::dicScreens["AssetBackBg"] = record("AssetBackBg", "AssetBackBg", -0.45, 0);
        GV::dicScreens["AssetDeath"] = record("AssetDeath", "AssetDeathUnits", GV::none, GV::none);
        GV::dicScreens["PopupFail_tf_header"] =
            record("PopupFail_tf_header", std::nullopt, 0, 0, style(80.05f, 112, 299.05, 65.35, "center", 45, 0x4A3722));
        auto loose = record("", std::nullopt, 3, 4, style(1, 2, 10, 20, "right", 12, 0xFFFFFF));
        // With an empty key and no texture, record() leaves the id empty too, so it is set by
        // hand. This is the one sample whose map key differs from its clip name, which shows
        // whether the key itself survives.
        loose->setId("odd");
        loose->setChildName("child");
        GV::dicScreens["odd"] = loose;
    }
};

TEST_F(LayoutToolsTest, SerialisationLoadsBackToTheSameRecords) {
    fillSample();
    auto before = GV::dicScreens;
    // An unset position is written as null, which loads as 0, as the table's nulls do.
    auto death = std::make_shared<ElementVO>(*before["AssetDeath"]);
    // The change is made on a copy because `before` and GV::dicScreens share the same record
    // objects. Zeroing the shared one would make the writer put out 0, and the null case would no
    // longer be tested.
    death->setX(0);
    death->setY(0);
    before["AssetDeath"] = death;
    Value table = LayoutHarvest::serialization();
    // The map is emptied so that every record compared below must have come from the table, not
    // from the sample still lying there.
    GV::dicScreens.clear();
    GV::deserialization(table);
    expectSameRecords(before, GV::dicScreens);
    // A record without a clip name keeps its key and its empty name.
    ASSERT_TRUE(GV::getParamByElementName("odd"));
    EXPECT_EQ(GV::getParamByElementName("odd")->nameClip(), "");
}

TEST_F(LayoutToolsTest, SerialisationWritesTheTableForm) {
    fillSample();
    Value table = LayoutHarvest::serialization();
    // The outer table is a map keyed by record, while each entry is a Record. The pointer reaches
    // into `table`, so `table` has to outlive it.
    const Record* picture = table.map()->at("AssetDeath").record();
    ASSERT_TRUE(picture);
    std::vector<std::string> names;
    for (const auto& [name, v] : picture->fields()) names.push_back(name);
    // Comparing vectors checks the order of the fields as well as their names, so adding, dropping
    // or moving a field in the writer fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"nameClip", "id", "idTexture", "x", "y", "text", "childName",
                                               "sectorName"}));
    EXPECT_TRUE(picture->find("x")->isNull());  // an unset position is null, as JSON writes it
    EXPECT_EQ(*picture->find("idTexture")->text(), "AssetDeathUnits");
    EXPECT_EQ(picture->find("text")->record()->size(), 0u);  // no style: an empty object

    const Record* text = table.map()->at("PopupFail_tf_header").record();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->find("idTexture")->isNull());
    const Record* s = text->find("text")->record();
    names.clear();
    for (const auto& [name, v] : s->fields()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"align", "bold", "color", "height", "name", "size", "width", "x", "y"}));
    EXPECT_EQ(*s->find("color")->integer(), 0x4A3722);
    EXPECT_EQ(*s->find("size")->integer(), 45);
    EXPECT_EQ(*s->find("bold")->flag(), false);
    EXPECT_TRUE(s->find("name")->isNull());
    // The position was stored as a float, and 80.05f widened to double is not the double 80.05.
    // Narrowing the written value back makes the two comparable.
    EXPECT_FLOAT_EQ(static_cast<float>(*s->find("x")->number()), 80.05f);
}

TEST_F(LayoutToolsTest, TheBuiltInTableSurvivesARoundTrip) {
    GV::deserialization(LayoutTable::screenParams());
    auto loaded = GV::dicScreens;
    // This count pins the size of the built-in table and has to change along with it;
    // CryptObjOfTheBuiltInTableDecodes expects the same number.
    ASSERT_EQ(loaded.size(), 391u);
    Value table = LayoutHarvest::serialization();
    GV::dicScreens.clear();
    GV::deserialization(table);
    // No positions need adjusting here, unlike in the sample test: these records have already been
    // through the loader once, so its nulls are 0 on both sides.
    expectSameRecords(loaded, GV::dicScreens);
    // Through JSON text too, as the design tool does it.
    GV::dicScreens.clear();
    // The return value is just an empty map; the records arrive as a side effect in
    // GV::dicScreens, which is why the map is cleared first and compared afterwards.
    EXPECT_EQ(LayoutHarvest::uncryptJSON(runtime::toPageJson(table)), Value(runtime::Map{}));
    expectSameRecords(loaded, GV::dicScreens);
}

TEST_F(LayoutToolsTest, UncryptJsonLoadsRecordsAndAnswersAnEmptyObject) {
    // The two entries cover the two kinds of record: a picture with an empty style object and a
    // text record with null texture and position. The second lists text last, unlike the writer's
    // order, so fields must be found by name.
    const std::string text = R"({
        "AssetFinger": {"nameClip": "AssetFinger", "id": "AssetFinger", "idTexture": "AssetFinger",
                        "x": 512.5, "y": 40, "text": {}, "childName": null, "sectorName": null},
        "ScreenShop_tf_reset": {"nameClip": "ScreenShop_tf_reset", "id": "ScreenShop_tf_reset",
                        "idTexture": null, "x": null, "y": null, "childName": null, "sectorName": null,
                        "text": {"align": "center", "bold": false, "color": 14329422, "height": 43.55,
                                 "name": null, "size": 29, "width": 126.05, "x": 861.2, "y": 693.8}}
    })";
    Value answer = LayoutHarvest::uncryptJSON(text);
    ASSERT_TRUE(answer.map());
    EXPECT_TRUE(answer.map()->empty());
    auto finger = GV::getParamByElementName("AssetFinger");
    ASSERT_TRUE(finger);
    // An empty style object loads as no style at all, which mirrors the writer putting out an
    // empty object for a record without one.
    EXPECT_EQ(finger->text(), nullptr);
    EXPECT_EQ(finger->x(), 512.5);
    EXPECT_EQ(finger->y(), 40);
    auto reset = GV::getParamByElementName("ScreenShop_tf_reset");
    ASSERT_TRUE(reset && reset->text());
    EXPECT_FALSE(reset->idTexture().has_value());
    EXPECT_EQ(reset->x(), 0);
    // The colour is decimal in the JSON: 14329422 is 0xDAA64E, that is 218 * 65536 + 166 * 256 +
    // 78.
    EXPECT_EQ(reset->text()->color(), 0xDAA64Eu);
    EXPECT_EQ(reset->text()->size(), 29);
    EXPECT_EQ(reset->text()->align(), "center");
    EXPECT_FLOAT_EQ(reset->text()->xy().x, 861.2f);
    EXPECT_DOUBLE_EQ(reset->text()->width(), 126.05);
}

TEST_F(LayoutToolsTest, UncryptJsonLogsTextThatIsNoTable) {
    fillSample();
    auto before = GV::dicScreens;
    // The first four inputs fail as a whole: empty text, text cut off in the middle, and valid
    // JSON that is an array or null. The last one is a proper object whose single entry is a
    // number, so the message names that entry instead.
    const std::pair<const char*, const char*> cases[] = {
        {"", "GV.uncryptJSON(str) the text is not a JSON object"},
        {"{\"a\": {\"x\": 1,", "GV.uncryptJSON(str) the text is not a JSON object"},
        {"[1, 2]", "GV.uncryptJSON(str) the text is not a JSON object"},
        {"null", "GV.uncryptJSON(str) the text is not a JSON object"},
        {"{\"a\": 5}", "the entry a is not a record"},
    };
    for (const auto& [broken, line] : cases) {
        // Four of the cases expect the same line, so the log is emptied each time; otherwise a
        // line left by an earlier input would satisfy a later one.
        env->clearLog();
        Value answer = LayoutHarvest::uncryptJSON(broken);
        ASSERT_TRUE(answer.map()) << broken;
        EXPECT_TRUE(answer.map()->empty()) << broken;
        EXPECT_TRUE(logged(line)) << broken;
    }
    // After all five inputs the table must still hold the sample, neither emptied nor given an
    // entry a. The unset position is compared as it is, because no table was loaded that would
    // turn it into 0.
    expectSameRecords(before, GV::dicScreens);
}

TEST_F(LayoutToolsTest, UncryptJsonSurvivesDeepNesting) {
    // The text is well formed, with 5000 arrays nested inside one field, so it is depth alone that
    // is tested. The record k must still be created, only without a style.
    std::string deep = "{\"k\": {\"text\": " + std::string(5000, '[') + std::string(5000, ']') + "}}";
    LayoutHarvest::uncryptJSON(deep);
    ASSERT_TRUE(GV::getParamByElementName("k"));
    EXPECT_EQ(GV::getParamByElementName("k")->text(), nullptr);
}

// A reader of the AMF3 subset the writer uses; objects come back as maps.
class Amf3Reader {
public:
    // The reader keeps a reference to the bytes, not a copy, so the vector must outlive it, as
    // `amf` does in decodeCrypt.
    explicit Amf3Reader(const std::vector<std::uint8_t>& bytes) : _b(bytes) {}
    // Reads one marker byte and the value after it, calling itself for the items of lists and
    // objects. The position and the table of texts are shared by the whole walk, so values must be
    // read strictly in stream order.
    Value read() {
        std::uint8_t marker = next();
        switch (marker) {
            case 0x01: return Value();
            case 0x02: return false;
            case 0x03: return true;
            case 0x04: {
                std::uint32_t n = u29();
                return static_cast<std::int64_t>(n & 0x10000000 ? static_cast<std::int32_t>(n | 0xE0000000) : n);
            }
            case 0x05: {
                std::uint64_t bits = 0;
                // Doubles are stored with the highest byte first. The bytes 3F F0 followed by six
                // zeros build 0x3FF0000000000000, which memcpy then reinterprets as 1.0.
                for (int i = 0; i < 8; ++i) bits = (bits << 8) | next();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            case 0x06: return text();
            case 0x09: {
                std::uint32_t head = u29();
                // The low bit says that the list is written in place and not as a reference; the
                // rest is the number of items. A head of 7 means three items.
                EXPECT_EQ(head & 1, 1u);
                // The empty text ends the list's named part, which must be empty here. It has to
                // be consumed, or its byte would be taken for the first item's marker.
                EXPECT_EQ(text(), "");
                runtime::List list;
                for (std::uint32_t i = 0; i < head >> 1; ++i) list.push_back(read());
                return list;
            }
            case 0x0A: {
                // In binary this is 1011: object in place, traits in place, not externalizable,
                // dynamic, and no sealed members. All fields therefore follow as name and value
                // pairs, after an empty class name.
                EXPECT_EQ(u29(), 0x0Bu);
                EXPECT_EQ(text(), "");
                runtime::Map m;
                // An empty name ends the object. Each next name is read only after the value
                // before it, so nested objects consume their own terminator first.
                for (std::string name = text(); !name.empty(); name = text()) m[name] = read();
                return m;
            }
        }
        ADD_FAILURE() << "unexpected marker " << int(marker);
        // After an unknown marker the length of its value is unknown too, so the rest of the data
        // is given up and not read out of step.
        _at = _b.size();
        return Value();
    }
    bool atEnd() const { return _at == _b.size(); }

private:
    std::uint8_t next() {
        if (_at >= _b.size()) {
            ADD_FAILURE() << "read past the end";
            // Past the end, 1 is a harmless answer in each role: as a marker it is null, and as a
            // length it is an empty text in place, so the loop over an object's names still ends.
            return 0x01;
        }
        return _b[_at++];
    }
    // A number takes one to four bytes, seven bits from each of the first three, with the high bit
    // meaning that more follow. The bytes 81 00 give (1 << 7) | 0 = 128.
    std::uint32_t u29() {
        std::uint32_t n = 0;
        for (int i = 0; i < 3; ++i) {
            std::uint8_t b = next();
            n = (n << 7) | (b & 0x7F);
            if (!(b & 0x80)) return n;
        }
        // The fourth byte has no continuation bit and gives all eight of its bits, which makes 7 +
        // 7 + 7 + 8 = 29.
        return (n << 8) | next();
    }
    std::string text() {
        std::uint32_t head = u29();
        // An even head refers back to an earlier text: 2 means index 1, the second text stored. An
        // odd head carries the byte length of a text written in place: 3 means one byte follows.
        if (!(head & 1)) {
            if ((head >> 1) >= _texts.size()) {
                ADD_FAILURE() << "bad text reference";
                return {};
            }
            return _texts[head >> 1];
        }
        std::size_t len = head >> 1;
        if (_at + len > _b.size()) {
            ADD_FAILURE() << "text past the end";
            _at = _b.size();
            return {};
        }
        std::string s(_b.begin() + static_cast<long>(_at), _b.begin() + static_cast<long>(_at + len));
        _at += len;
        // Empty texts are never entered in the table, as AMF3 prescribes. Storing one would shift
        // the index of every later text and make references resolve to the wrong name.
        if (!s.empty()) _texts.push_back(s);
        return s;
    }
    const std::vector<std::uint8_t>& _b;
    std::size_t _at = 0;
    std::vector<std::string> _texts;
};

// Records as maps, so a decoded table compares with the written one.
Value asMaps(const Value& v) {
    // Decoded objects come back as maps, so the order of a Record's fields is given up here;
    // SerialisationWritesTheTableForm checks that order instead. Other values, lists included, are
    // returned as they are.
    if (const Record* r = v.record()) {
        runtime::Map m;
        for (const auto& [k, e] : r->fields()) m[k] = asMaps(e);
        return m;
    }
    if (const runtime::Map* in = v.map()) {
        runtime::Map m;
        for (const auto& [k, e] : *in) m[k] = asMaps(e);
        return m;
    }
    return v;
}

// Base64, then zlib, then AMF3: the way back from cryptObj's text. Null on any failure.
Value decodeCrypt(const std::string& crypt) {
    std::vector<std::uint8_t> packed;
    // A zlib stream has at least six bytes, a two-byte header and a four-byte checksum, so the
    // header bytes can be read below. ADD_FAILURE with a return is used because fatal assertions
    // need a void function.
    if (!runtime::base64Decode(crypt, packed) || packed.size() < 6) {
        ADD_FAILURE() << "not Base64 of a zlib stream";
        return Value();
    }
    EXPECT_EQ(packed[0] & 0x0F, 8);  // zlib: deflate
    // The two header bytes, read as one big-endian number, must be a multiple of 31. For 78 9C
    // that is 30876 = 31 * 996.
    EXPECT_EQ(((packed[0] << 8) | packed[1]) % 31, 0);
    int size = 0;
    char* raw = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(packed.data()), static_cast<int>(packed.size()), &size);
    if (!raw) {
        ADD_FAILURE() << "does not inflate";
        return Value();
    }
    // The inflated buffer is allocated with malloc and belongs to the caller, so it is copied into
    // a vector and freed at once.
    std::vector<std::uint8_t> amf(raw, raw + size);
    std::free(raw);
    Amf3Reader reader(amf);
    Value decoded = reader.read();
    // Checked after the read, this shows that the one root value used up all the bytes and nothing
    // trails behind it.
    EXPECT_TRUE(reader.atEnd());
    return decoded;
}

TEST_F(LayoutToolsTest, CryptObjDecodesBackToTheTable) {
    fillSample();
    // Both sides are produced from the same GV::dicScreens by separate calls, so the map must not
    // change between them.
    EXPECT_EQ(decodeCrypt(LayoutHarvest::cryptObj()), asMaps(LayoutHarvest::serialization()));
}

TEST_F(LayoutToolsTest, CryptObjOfTheBuiltInTableDecodes) {
    GV::deserialization(LayoutTable::screenParams());
    Value decoded = decodeCrypt(LayoutHarvest::cryptObj());
    ASSERT_TRUE(decoded.map());
    EXPECT_EQ(decoded.map()->size(), 391u);
    EXPECT_EQ(decoded, asMaps(LayoutHarvest::serialization()));
}

}  // namespace
