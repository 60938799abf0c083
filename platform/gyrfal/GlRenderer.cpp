// Quad batching over GLSL ES 3.00; nothing here goes beyond OpenGL ES 3.0 / WebGL 2.
#include "gyrfal/GlRenderer.h"

#include <GLES3/gl3.h>

#include "runtime/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gyrfal {

namespace {

// Collects textured quads into batches of equal texture, blend and filter, and draws them with one
// shader program and one shared vertex buffer. A frame runs from beginFrame, which sets the GL
// state that later draws rely on, through drawQuad, which only queues, to endFrame, which flushes
// the queue. Changing or destroying a texture that queued quads use flushes first, so they are
// drawn with the old pixels. Colours are premultiplied by alpha on the CPU, for textures and tints
// alike. Texture records outlive a lost context, as long as they hold pixels or a rebuild callback
// to be uploaded from again.
constexpr int kMaxQuads = 4096;  // per draw call; indices stay 16-bit

// Maps design coordinates to drawable pixels and then to clip space from -1 to 1. y is negated
// because positions count downwards from the top while clip space points up: with offset 0, scale
// 2 and a drawable 800 wide, x 100 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertexShader = R"(#version 300 es
uniform vec2 uOffset;
uniform float uScale;
uniform vec2 uDrawable;
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec2 p = (uOffset + aPos * uScale) / uDrawable * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// Textures and tints are premultiplied; the colour matrix works on straight colour.
const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform bool uFilter;
uniform mat4 uMatrix;
uniform vec4 uMatrixOffset;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    if (uFilter) {
        vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
        vec4 s = clamp(uMatrix * vec4(rgb, c.a) + uMatrixOffset, 0.0, 1.0);
        c = vec4(s.rgb * s.a, s.a);
    }
    fragColor = c;
}
)";

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// the caller has nothing to release for it.
unsigned compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `out` may be `rgba` itself. Atlases are mostly fully clear or fully opaque, which need no
// arithmetic.
void premultiplyInto(std::size_t bytes, const std::uint8_t* rgba, std::uint8_t* out) {
    // Alpha is read before its pixel is written, which is what lets the conversion run in place.
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            if (out != rgba) std::memcpy(out + i, rgba + i, 4);
            continue;
        }
        if (a == 0) {
            std::memset(out + i, 0, 4);
            continue;
        }
        // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100.
        out[i + 0] = static_cast<std::uint8_t>((rgba[i + 0] * a + 127) / 255);
        out[i + 1] = static_cast<std::uint8_t>((rgba[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<std::uint8_t>((rgba[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
}

std::vector<std::uint8_t> premultiply(int width, int height, const std::uint8_t* rgba) {
    // Widened before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    premultiplyInto(out.size(), rgba, out.data());
    return out;
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Needs a current GL context. On failure it returns null and `error` tells which step failed.
std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->makeGlObjects(error)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    if (!_ready) return;  // after a loss the names belong to a context that is gone
    for (auto& [id, t] : _textures)
        if (t.name) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
}

// Builds everything that dies with the context, apart from the textures in the map. Both create
// and contextRestored come through here, so a new GL object of that kind belongs here and its name
// must also be zeroed in contextLost.
bool GlRenderer::makeGlObjects(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram; the attribute
    // pointers below use the same 0, 1 and 2.
    glBindAttribLocation(_program, 0, "aPos");
    glBindAttribLocation(_program, 1, "aUV");
    glBindAttribLocation(_program, 2, "aColor");
    glLinkProgram(_program);
    // The program keeps attached shaders alive, so these calls only give up our own hold on them,
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(_program, sizeof log - 1, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    _uOffset = glGetUniformLocation(_program, "uOffset");
    _uScale = glGetUniformLocation(_program, "uScale");
    _uDrawable = glGetUniformLocation(_program, "uDrawable");
    _uFilter = glGetUniformLocation(_program, "uFilter");
    _uMatrix = glGetUniformLocation(_program, "uMatrix");
    _uMatrixOffset = glGetUniformLocation(_program, "uMatrixOffset");
    _uTexture = glGetUniformLocation(_program, "uTexture");

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Allocates room for the largest batch without filling it; flush overwrites the start of it
    // for each draw.
    glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(GpuVertex), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalized, so the shader sees colour bytes 0..255 as 0.0..1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(offsetof(GpuVertex, r)));
    // The index pattern is the same for every batch, so it is built once. Each quad is two
    // triangles sharing the edge between corners 1 and 2; quad 1 gives 4 5 6 and 5 7 6. The
    // highest index is 4096 * 4 - 1 = 16383.
    std::vector<std::uint16_t> indices(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        const auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                       static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 3),
                                       static_cast<std::uint16_t>(base + 2)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    glGenBuffers(1, &_ibo);
    // The vertex array records this index buffer binding, so it must be bound while _vao is, and
    // binding _vao later brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    // One white pixel stands in where a quad has no texture: multiplying by it leaves the tint
    // unchanged, so plain colours need no second shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    // Set last: upload and the destructor use GL only once this is true.
    _ready = true;
    return true;
}

// Creates the GL texture on first use and replaces its whole storage, so the size may change under
// the same name. Without a context it does nothing, and the record waits for contextRestored. It
// leaves its texture bound, which is why flush binds again for each draw.
void GlRenderer::upload(TextureRecord& t, const std::uint8_t* premultiplied) {
    if (!_ready) return;
    if (!t.name) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    check("a texture upload");
}

// Returns 0 for a bad size or a missing context. Null pixels give a fully transparent texture, and
// other pixels are copied, so the caller keeps its buffer.
TextureId GlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (!_ready || width <= 0 || height <= 0 || width > _maxTextureSize || height > _maxTextureSize) return 0;
    TextureRecord t;
    t.width = width;
    t.height = height;
    if (rgba) t.pixels = premultiply(width, height, rgba);
    else t.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return add(std::move(t));
}

TextureId GlRenderer::createTextureFrom(int width, int height, std::vector<std::uint8_t>&& rgba) {
    if (!_ready || width <= 0 || height <= 0 || width > _maxTextureSize || height > _maxTextureSize) return 0;
    // A buffer of the wrong length is not read at all; the result is a transparent texture of the
    // requested size.
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return createTexture(width, height, nullptr);
    TextureRecord t;
    t.width = width;
    t.height = height;
    // Converts in the caller's buffer and then takes it over, which saves the second full-size
    // copy that createTexture makes.
    premultiplyInto(rgba.size(), rgba.data(), rgba.data());
    t.pixels = std::move(rgba);
    return add(std::move(t));
}

TextureId GlRenderer::add(TextureRecord&& t) {
    upload(t, t.pixels.data());
    // Must follow the upload, which reads these pixels. Swapping with an empty vector releases the
    // memory, and without that copy the texture survives a context loss only if it has a rebuild
    // callback.
    if (!_keepPixels) std::vector<std::uint8_t>().swap(t.pixels);
    const TextureId id = _nextId++;
    _textures.emplace(id, std::move(t));
    return id;
}

void GlRenderer::updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    auto it = _textures.find(id);
    if (it == _textures.end() || width <= 0 || height <= 0 || !rgba) return;
    if (width > _maxTextureSize || height > _maxTextureSize) return;
    if (pendingUses(id)) flush();  // quads already queued show the old pixels
    TextureRecord& t = it->second;
    t.width = width;
    t.height = height;
    auto pixels = premultiply(width, height, rgba);
    upload(t, pixels.data());
    // A texture with a rebuild callback gets its pixels from there after a loss, so no copy is
    // kept for it.
    if (!t.rebuild && _keepPixels) t.pixels = std::move(pixels);
}

// `rgba` is the whole image, not just the changed rows. Rows from rowBegin up to but not including
// rowEnd are converted and sent; if the size differs or there is no GL texture yet, the full image
// goes through updateTexture instead.
void GlRenderer::updateTextureRows(TextureId id, int width, int height, const std::uint8_t* rgba, int rowBegin,
                                   int rowEnd) {
    auto it = _textures.find(id);
    if (it == _textures.end() || !rgba) return;
    TextureRecord& t = it->second;
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, height);
    if (t.width != width || t.height != height || !t.name || rowBegin >= rowEnd) {
        // An empty row range at an unchanged size means there is nothing to do.
        if (rowBegin < rowEnd || t.width != width || t.height != height) updateTexture(id, width, height, rgba);
        return;
    }
    if (pendingUses(id)) flush();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Skips to the first changed row: at width 256 a row is 1024 bytes, so row 10 starts at byte
    // 10240.
    auto pixels = premultiply(width, rowEnd - rowBegin, rgba + row * static_cast<std::size_t>(rowBegin));
    if (_ready) {
        glBindTexture(GL_TEXTURE_2D, t.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowBegin, width, rowEnd - rowBegin, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        check("a texture update");
    }
    // The kept copy has to follow the partial update, or a restored context would bring back the
    // old rows.
    if (!t.pixels.empty()) std::copy(pixels.begin(), pixels.end(), t.pixels.begin() + static_cast<long>(row * rowBegin));
}

void GlRenderer::destroyTexture(TextureId id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    // Queued quads hold only the id. Once the record is gone the id would resolve to the white
    // texture, so they are drawn first.
    if (pendingUses(id)) flush();
    if (_ready && it->second.name) glDeleteTextures(1, &it->second.name);
    _textures.erase(it);
}

// The callback takes the place of the stored pixels, whose memory is released here. Passing an
// empty callback removes the old one but does not bring the pixels back.
void GlRenderer::setRebuild(TextureId id, Rebuild rebuild) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    it->second.rebuild = std::move(rebuild);
    if (it->second.rebuild) {
        it->second.pixels.clear();
        it->second.pixels.shrink_to_fit();
    }
}

void GlRenderer::check(const char* what) {
    if (!_errorChecking || !_ready) return;
    // GL may hold several error flags at once, and each call returns and clears one, so it is read
    // until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        ++_errorsSeen;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", e);
        runtime::debugLog(std::string("GlRenderer: GL error ") + code + " after " + what);
    }
}

// Id 0 and ids without a record both draw with the white texture, so such a quad shows its plain
// tint.
unsigned GlRenderer::glTextureOf(TextureId id) const {
    if (id == 0) return _white;
    auto it = _textures.find(id);
    return it == _textures.end() ? _white : it->second.name;
}

void GlRenderer::beginFrame(const FrameInfo& frame) {
    _frame = frame;
    // Set even without a context: quads are then queued as usual and flush drops them.
    _inFrame = true;
    _drawCalls = 0;
    _quads = 0;
    _numPending = 0;
    if (!_ready) return;
    glViewport(0, 0, frame.drawableWidth, frame.drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    if (frame.clear) {
        // The scissor also limits glClear, so it has to be off for the letterbox colour to reach
        // the whole drawable.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(frame.letterboxR, frame.letterboxG, frame.letterboxB, 1);  // the letterbox
        glClear(GL_COLOR_BUFFER_BIT);
        // GL counts rows from the bottom.
        const DesignArea a = designArea(frame);
        glEnable(GL_SCISSOR_TEST);
        // The scissor stays on for the frame's draws and clips them to the design area. With a
        // drawable 720 high and an area at y 40 that is 600 high, the GL row is 720 - 40 - 600 =
        // 80.
        glScissor(a.x, frame.drawableHeight - a.y - a.height, a.width, a.height);
        glClearColor(frame.clearR, frame.clearG, frame.clearB, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(_program);
    glUniform2f(_uOffset, frame.offsetX, frame.offsetY);
    glUniform1f(_uScale, frame.scale);
    // The vertex shader divides by this, so a drawable of size 0 is sent as 1.
    glUniform2f(_uDrawable, static_cast<float>(std::max(frame.drawableWidth, 1)),
                static_cast<float>(std::max(frame.drawableHeight, 1)));
    glUniform1i(_uTexture, 0);
    glUniform1i(_uFilter, 0);
    glEnable(GL_BLEND);
    // Every draw of the frame uses the one vertex array, buffer and texture unit.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glActiveTexture(GL_TEXTURE0);
    _gl = {};  // the filter is off, as set above; the blend is not set yet
}

// Coordinates are drawable pixels from the top left, and a rectangle reaching outside the last
// frame's drawable is refused with `rgba` untouched. During a frame the queue is drawn first, so
// the result includes the quads added so far.
bool GlRenderer::readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!_ready || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _frame.drawableWidth ||
        y + height > _frame.drawableHeight)
        return false;
    if (_inFrame) flush();
    readFramebuffer(x, y, width, height, _frame.drawableHeight, rgba);
    return true;
}

void GlRenderer::readFramebuffer(int x, int y, int width, int height, int drawableHeight,
                                 std::vector<std::uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, drawableHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // GL returns the bottom row first, so rows are copied in reverse: of 3 rows, the last one read
    // becomes row 0.
    for (int r = 0; r < height; ++r)
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - r) * row, row,
                    rgba.data() + static_cast<std::size_t>(r) * row);
}

bool GlRenderer::pendingUses(TextureId id) const {
    for (std::size_t i = 0; i < _numPending; ++i)
        if (_pending[i].state.texture == id) return true;
    return false;
}

// Queues a quad in a batch of equal state where possible. The search runs from the newest batch
// back and may pass a batch only if the quad does not touch its box, since painting order shows
// only where things overlap. Take batch A with texture 1 at x 0..10 and B with texture 2 at
// 20..30: a texture 1 quad at 40..50 joins A, but one at 25..35 and the same height as B needs a
// new batch on top.
void GlRenderer::drawQuad(const Vertex (&corners)[4], TextureId texture, BlendMode blend,
                          const std::optional<ColorMatrix>& filter) {
    if (!_inFrame) return;
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vertex& v : corners) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    auto sameState = [&](const Pending& p) {
        // A full batch counts as a different state, which keeps each draw within the vertex and
        // index buffers.
        return p.state.texture == texture && p.state.blend == blend && p.state.filtered == filter.has_value() &&
               (!filter || p.state.filter == *filter) && p.quads < kMaxQuads;
    };
    // Boxes that touch count as overlapping: only quads with no pixel in common change order.
    auto overlaps = [&](const Pending& p) {
        return left <= p.right && p.left <= right && top <= p.bottom && p.top <= bottom;
    };
    Pending* into = nullptr;
    for (std::size_t i = _numPending; i-- > 0;) {
        Pending& p = _pending[i];
        if (sameState(p)) {
            into = &p;
            break;
        }
        // Without reordering only the newest batch is considered, so quads are drawn strictly in
        // the order they came.
        if (!_reordering || overlaps(p)) break;
    }
    if (!into) {
        // Entries past _numPending are left over from earlier flushes and are reused, so their
        // vertex vectors keep their capacity.
        if (_numPending == _pending.size()) _pending.emplace_back();
        into = &_pending[_numPending++];
        into->state.texture = texture;
        into->state.blend = blend;
        into->state.filtered = filter.has_value();
        if (filter) into->state.filter = *filter;
        into->vertices.clear();
        into->quads = 0;
        into->left = left, into->right = right, into->top = top, into->bottom = bottom;
    } else {
        // The box covers the whole batch, including gaps between its quads. That can stop a
        // reorder that would have been harmless, but it never allows a wrong one.
        into->left = std::min(into->left, left);
        into->right = std::max(into->right, right);
        into->top = std::min(into->top, top);
        into->bottom = std::max(into->bottom, bottom);
    }
    for (const Vertex& v : corners) {
        const float a = std::clamp(v.a, 0.0f, 1.0f);
        // The tint is premultiplied before rounding: red 0.5 at alpha 0.5 is 0.25, stored as 64.
        into->vertices.push_back({v.x, v.y, v.u, v.v, toByte(v.r * a), toByte(v.g * a), toByte(v.b * a), toByte(a)});
    }
    ++into->quads;
    ++_quads;
}

// Draws the queued batches oldest first and empties the queue. It relies on the program, vertex
// array and buffer bound by beginFrame, and _gl remembers the blend and filter last set so that
// unchanged state is not sent again.
void GlRenderer::flush() {
    for (std::size_t i = 0; i < _numPending; ++i) {
        Pending& p = _pending[i];
        if (!_ready || p.quads == 0) continue;
        const Batch& batch = p.state;
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(p.vertices.size() * sizeof(GpuVertex)),
                        p.vertices.data());
        // Uploads between draws bind their own texture: this one is bound every time.
        glBindTexture(GL_TEXTURE_2D, glTextureOf(batch.texture));
        if (!_gl.blendKnown || _gl.blend != batch.blend) {
            // Colours already carry their alpha, so the source factor is ONE in both modes. In the
            // normal mode a source of 0.5 at alpha 0.5 over 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
            if (batch.blend == BlendMode::Add) glBlendFunc(GL_ONE, GL_ONE);
            else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            _gl.blend = batch.blend;
            _gl.blendKnown = true;
        }
        if (_gl.filtered != batch.filtered) {
            glUniform1i(_uFilter, batch.filtered ? 1 : 0);
            _gl.filtered = batch.filtered;
        }
        // The matrix stays in the program while the filter is off, so going back to the same
        // filter sends nothing.
        if (batch.filtered && !(_gl.matrixKnown && _gl.matrix == batch.filter)) {
            _gl.matrix = batch.filter;
            _gl.matrixKnown = true;
            float m[16];
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) m[col * 4 + row] = batch.filter.m[row * 5 + col];
            glUniformMatrix4fv(_uMatrix, 1, GL_FALSE, m);
            glUniform4f(_uMatrixOffset, batch.filter.m[4], batch.filter.m[9], batch.filter.m[14], batch.filter.m[19]);
        }
        glDrawElements(GL_TRIANGLES, p.quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
        ++_totalDrawCalls;
        check("a draw call");
    }
    // Only the count is reset; the entries and their memory stay for the next batches.
    _numPending = 0;
}

void GlRenderer::endFrame() {
    if (!_inFrame) return;
    flush();
    _inFrame = false;
    // The finished frame's counts are kept apart because beginFrame resets the running ones.
    _lastDrawCalls = _drawCalls;
    _lastQuads = _quads;
    if (_ready) {
        // Scissor and vertex array are released so that GL work between frames is neither clipped
        // nor able to change our vertex setup.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
}

// Forgets GL names without deleting them, since their context no longer exists, and drops the
// queue. Records with neither pixels nor a rebuild callback cannot be refilled and are erased; the
// others keep their ids, so holders need not be told.
void GlRenderer::contextLost() {
    _ready = false;
    _inFrame = false;
    _numPending = 0;
    _program = _vao = _vbo = _ibo = _white = 0;
    for (auto it = _textures.begin(); it != _textures.end();) {
        it->second.name = 0;
        if (it->second.pixels.empty() && !it->second.rebuild) it = _textures.erase(it);
        else ++it;
    }
}

bool GlRenderer::contextRestored(std::string& error) {
    if (_ready) return true;
    // This also makes the renderer ready again, and without that the uploads below would do
    // nothing.
    if (!makeGlObjects(error)) return false;
    _gl = {};
    for (auto& [id, t] : _textures) {
        if (t.rebuild) {
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            if (t.rebuild(rgba, w, h) && w > 0 && h > 0 && rgba.size() >= static_cast<std::size_t>(w) * h * 4) {
                t.width = w;
                t.height = h;
                // A callback delivers straight colour, so it is premultiplied here, and it may
                // also change the size. Stored pixels were premultiplied when they were kept and
                // are uploaded as they are.
                upload(t, premultiply(w, h, rgba.data()).data());
                continue;
            }
            // Keeps the id drawable (transparent) rather than pointing at nothing.
            std::vector<std::uint8_t> empty(static_cast<std::size_t>(t.width) * t.height * 4, 0);
            upload(t, empty.data());
        } else {
            upload(t, t.pixels.data());
        }
    }
    return true;
}

}  // namespace gyrfal
