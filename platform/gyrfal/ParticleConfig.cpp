// One table maps the file's elements and attributes onto the fields, for parsing and overrides.
#include "gyrfal/ParticleConfig.h"

#include "runtime/Base64.h"
#include "runtime/NumberCast.h"
#include "runtime/Picture.h"

#include <pugixml.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace gyrfal {

namespace {

// Turns the file's degrees into the stored radians: 90 becomes about 1.5708.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
// Limits the length of the base64 text, checked before decoding; 8 MiB of it holds about 6 MiB of
// bytes.
constexpr std::size_t kMaxEncoded = 8u << 20;
constexpr std::size_t kMaxInflated = 16u << 20;  // a 2048 x 2048 picture fits
constexpr int kMaxSide = 2048;

using Setter = std::function<void(ParticleConfig&, double)>;

// One attribute and the function that stores its number, so parsing and overrides convert and
// clamp in the same way.
struct Attr {
    const char* name;
    Setter set;
};
// One element of the file with the attributes it may carry; the order of attrs matters to
// setByElement().
struct Element {
    const char* name;
    std::vector<Attr> attrs;  // the first is the one an override sets
};

// Builds a setter for a plain float field. The factor is applied before narrowing to float, so
// degree fields pass kDegrees and the rest keep the file's number.
Setter f(float ParticleConfig::*field, double factor = 1) {
    return [field, factor](ParticleConfig& c, double v) { c.*field = runtime::clampTo<float>(v * factor); };
}
// Two member pointers in a row: the first picks the colour inside the settings, the second the
// channel inside that colour.
Setter col(ParticleColor ParticleConfig::*color, float ParticleColor::*channel) {
    return [color, channel](ParticleConfig& c, double v) { (c.*color).*channel = runtime::clampTo<float>(v); };
}
std::vector<Attr> value(Setter s) { return {{"value", std::move(s)}}; }
std::vector<Attr> point(float ParticleConfig::*x, float ParticleConfig::*y) { return {{"x", f(x)}, {"y", f(y)}}; }
std::vector<Attr> colour(ParticleColor ParticleConfig::*c) {
    return {{"red", col(c, &ParticleColor::r)},
            {"green", col(c, &ParticleColor::g)},
            {"blue", col(c, &ParticleColor::b)},
            {"alpha", col(c, &ParticleColor::a)}};
}

// Built on the first call and kept for the whole run, so the pointers find() hands out stay valid.
const std::vector<Element>& table() {
    using C = ParticleConfig;
    // Two spellings may share a field, as radialAccelVariance and radialAccelerationVariance do;
    // when a file has both, the later element wins.
    static const std::vector<Element> t = {
        {"sourcePosition", point(&C::sourceX, &C::sourceY)},
        {"sourcePositionVariance", point(&C::sourceVarianceX, &C::sourceVarianceY)},
        {"speed", value(f(&C::speed))},
        {"speedVariance", value(f(&C::speedVariance))},
        {"particleLifeSpan", value(f(&C::lifespan))},
        {"particleLifespanVariance", value(f(&C::lifespanVariance))},
        {"angle", value(f(&C::angle, kDegrees))},
        {"angleVariance", value(f(&C::angleVariance, kDegrees))},
        {"gravity", point(&C::gravityX, &C::gravityY)},
        {"radialAcceleration", value(f(&C::radialAcceleration))},
        {"radialAccelVariance", value(f(&C::radialAccelerationVariance))},
        {"radialAccelerationVariance", value(f(&C::radialAccelerationVariance))},
        {"tangentialAcceleration", value(f(&C::tangentialAcceleration))},
        {"tangentialAccelVariance", value(f(&C::tangentialAccelerationVariance))},
        {"tangentialAccelerationVariance", value(f(&C::tangentialAccelerationVariance))},
        {"startColor", colour(&C::startColor)},
        {"startColorVariance", colour(&C::startColorVariance)},
        {"finishColor", colour(&C::endColor)},
        {"finishColorVariance", colour(&C::endColorVariance)},
        {"maxParticles", value([](C& c, double v) {
             // Clamped while still a double, because converting a double outside int's range is
             // undefined: 1e12 becomes 10000 and -5 becomes 0.
             c.maxParticles = static_cast<int>(std::clamp(v, 0.0, static_cast<double>(ParticleConfig::kMaxParticles)));
         })},
        {"startParticleSize", value(f(&C::startSize))},
        {"startParticleSizeVariance", value(f(&C::startSizeVariance))},
        {"finishParticleSize", value(f(&C::endSize))},
        {"finishParticleSizeVariance", value(f(&C::endSizeVariance))},
        {"duration", value(f(&C::duration))},
        {"emitterType", value([](C& c, double v) {
             // Rounds first, so 1.2 counts as radial; a number that does not round to 1 means
             // gravity.
             c.emitterType = std::lround(v) == 1 ? C::EmitterType::Radial : C::EmitterType::Gravity;
         })},
        {"maxRadius", value(f(&C::maxRadius))},
        {"maxRadiusVariance", value(f(&C::maxRadiusVariance))},
        {"minRadius", value(f(&C::minRadius))},
        {"minRadiusVariance", value(f(&C::minRadiusVariance))},
        {"rotatePerSecond", value(f(&C::rotatePerSecond, kDegrees))},
        {"rotatePerSecondVariance", value(f(&C::rotatePerSecondVariance, kDegrees))},
        {"rotationStart", value(f(&C::rotationStart, kDegrees))},
        {"rotationStartVariance", value(f(&C::rotationStartVariance, kDegrees))},
        {"rotationEnd", value(f(&C::rotationEnd, kDegrees))},
        {"rotationEndVariance", value(f(&C::rotationEndVariance, kDegrees))},
        {"blendFuncSource", value([](C& c, double v) { c.blendSource = runtime::clampTo<int>(v); })},
        {"blendFuncDestination", value([](C& c, double v) { c.blendDestination = runtime::clampTo<int>(v); })},
    };
    return t;
}

// Element names compare without case: the designer's files spell some of them both ways
// ("FinishParticleSizeVariance").
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A linear search that ignores case; null for a name the table does not have.
const Element* find(std::string_view name) {
    for (const auto& e : table())
        if (sameName(e.name, name)) return &e;
    return nullptr;
}

// Inflates into a growing buffer with a hard cap, so a tiny file cannot ask for gigabytes.
bool inflate(const std::uint8_t* data, std::size_t size, bool zlibHeader, std::string& out) {
    // Tries 256 KiB, 1 MiB, 4 MiB and 16 MiB in turn, starting again from the first input byte
    // each time. Broken data therefore fails only after the last size.
    for (std::size_t cap = 256u << 10; cap <= kMaxInflated; cap *= 4) {
        out.resize(cap);
        const int n = zlibHeader ? stbi_zlib_decode_buffer(reinterpret_cast<char*>(out.data()), static_cast<int>(cap),
                                                           reinterpret_cast<const char*>(data), static_cast<int>(size))
                                 : stbi_zlib_decode_noheader_buffer(reinterpret_cast<char*>(out.data()),
                                                                    static_cast<int>(cap),
                                                                    reinterpret_cast<const char*>(data),
                                                                    static_cast<int>(size));
        // Only a result shorter than the buffer is accepted, since a full one cannot be told from
        // a cut one. The string is then trimmed to the bytes really written.
        if (n >= 0 && static_cast<std::size_t>(n) < cap) {
            out.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (n >= 0) continue;  // filled exactly: may have been cut
        // stb answers -1 both for broken data and for a full buffer; only a bigger one tells.
    }
    // A failed attempt leaves no half-written bytes with the caller.
    out.clear();
    return false;
}

// Skips a gzip member header; answers the offset of the deflate data or 0 when malformed.
std::size_t gzipBody(const std::vector<std::uint8_t>& b) {
    // 18 bytes are the fixed 10-byte header plus the 8-byte trailer; the third byte must be 8, the
    // deflate method.
    if (b.size() < 18 || b[0] != 0x1F || b[1] != 0x8B || b[2] != 8) return 0;
    const std::uint8_t flags = b[3];
    // Optional fields start right after the fixed header and must be skipped in this order: extra
    // data, name, comment, header checksum.
    std::size_t p = 10;
    if (flags & 4) {
        if (p + 2 > b.size()) return 0;
        // The extra field starts with its own length, low byte first: bytes 05 00 at offset 10
        // move p to 17.
        p += 2 + (b[p] | (b[p + 1] << 8));
    }
    for (int bit : {8, 16})
        if (flags & bit) {
            while (p < b.size() && b[p]) ++p;
            // Steps over the terminating zero. With no zero left p passes the end, which the last
            // check turns into 0.
            ++p;
        }
    if (flags & 2) p += 2;
    // p starts at 10, so a good offset is never 0 and 0 can stand for failure.
    return p < b.size() ? p : 0;
}

}  // namespace

// Starts from the default settings and lets each known element overwrite its fields in document
// order, so whatever the file leaves out keeps its default. Only unreadable XML or a missing root
// fails the whole parse.
std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml, std::string& error,
                                                    std::vector<std::string>* warnings) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        error = std::string("particle configuration is not XML: ") + res.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "particle configuration has no root element";
        return std::nullopt;
    }
    ParticleConfig c;
    for (pugi::xml_node e : root.children()) {
        // Comments and text between the elements are child nodes too.
        if (e.type() != pugi::node_element) continue;
        // Handled apart from the table because its attributes are strings, not numbers. A missing
        // one gives an empty string; the picture is not decoded here.
        if (sameName(e.name(), "texture")) {
            c.textureName = e.attribute("name").as_string();
            c.textureData = e.attribute("data").as_string();
            continue;
        }
        const Element* spec = find(e.name());
        if (!spec) continue;
        for (const Attr& a : spec->attrs) {
            pugi::xml_attribute at = e.attribute(a.name);
            // A colour that gives only red leaves its other channels at their defaults.
            if (!at) continue;
            auto v = attributeNumber(at.value());
            if (!v) {
                // A bad number costs only this attribute; the element's others are still read.
                if (warnings) warnings->push_back(std::string(e.name()) + "." + a.name + " is not a number");
                continue;
            }
            a.set(c, *v);
        }
    }
    return c;
}

// The whole text has to be used up: "12 " gives 12, while "12px" stops at the p and is refused.
// strtod also reads "inf" and "nan", hence the check for a finite value.
std::optional<double> ParticleConfig::attributeNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == text || (end && *end) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Goes through the same setters as parse(), so an angle of 90 is stored as about 1.5708. An
// element with several attributes changes only its first: x for a point, red for a colour. A value
// that is not finite is refused and changes nothing.
bool ParticleConfig::setByElement(std::string_view element, double value) {
    const Element* spec = find(element);
    if (!spec || !std::isfinite(value)) return false;
    spec->attrs.front().set(*this, value);
    return true;
}

// The default pair 1 and 771 gives Normal; 770 and 1 gives Add. Other pairs fall back to Normal.
BlendMode ParticleConfig::blendMode() const {
    // GL_ONE = 1, GL_SRC_ALPHA = 770: either over GL_ONE adds light.
    return blendDestination == 1 && (blendSource == 1 || blendSource == 770) ? BlendMode::Add : BlendMode::Normal;
}

// Works inwards through the layers: base64, then an optional gzip or zlib wrapping, then the
// picture. The outputs rgba, width and height are written only once every layer has succeeded, so
// on failure they keep what they held.
bool ParticleConfig::decodeTexture(std::string_view encoded, std::vector<std::uint8_t>& rgba, int& width, int& height,
                                   std::string& error) {
    if (encoded.size() > kMaxEncoded) {
        error = "embedded particle texture is too large";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!runtime::base64Decode(encoded, bytes) || bytes.empty()) {
        error = "embedded particle texture is not base64";
        return false;
    }
    std::string image;
    // The first bytes tell the wrapping. zlib needs 0x78 and a two-byte header divisible by 31:
    // 0x78 0x9C is 30876, which is 31 * 996. Anything else is taken as the picture itself.
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        const std::size_t body = gzipBody(bytes);
        // The trailer stays in the range passed on; inflating ends at the last deflate block,
        // before it.
        if (!body || !inflate(bytes.data() + body, bytes.size() - body, false, image)) {
            error = "embedded particle texture is not readable gzip";
            return false;
        }
    } else if (bytes.size() >= 2 && bytes[0] == 0x78 && (bytes[0] * 256 + bytes[1]) % 31 == 0) {
        if (!inflate(bytes.data(), bytes.size(), true, image)) {
            error = "embedded particle texture is not readable zlib";
            return false;
        }
    } else {
        image.assign(bytes.begin(), bytes.end());
    }
    auto picture = runtime::Picture::decode(image, error, kMaxSide);
    if (!picture) {
        // decode() has put its reason in error; this adds which picture it concerns.
        error = "embedded particle texture: " + error;
        return false;
    }
    rgba = std::move(picture->rgba);
    width = picture->width;
    height = picture->height;
    return true;
}

}  // namespace gyrfal
