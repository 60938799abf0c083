# Shared painting kit of the art pipeline: surfaces, shapes, the house light (top left), outlines,
# shadows, rim light and captions in the game font. Every drawing module builds on these.
import math
import os

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_REGULAR = os.path.join(ROOT, "assets", "fonts", "LinLibertine_RZ.otf")
FONT_BOLD = os.path.join(ROOT, "assets", "fonts", "LinLibertine_RB.otf")

OUTLINE = (0.10, 0.06, 0.04)      # the dark outline every shape carries (2 px at x2)
OUTLINE_W = 2.0

# Side palettes: (dark, main, light, accent, accent light)
PALETTE = {
    "Human": ((0.08, 0.16, 0.38), (0.18, 0.36, 0.72), (0.45, 0.65, 0.95), (0.85, 0.64, 0.18), (1.0, 0.88, 0.45)),
    "Ork": ((0.12, 0.22, 0.06), (0.30, 0.52, 0.16), (0.58, 0.80, 0.32), (0.62, 0.30, 0.10), (0.88, 0.52, 0.24)),
    "Elf": ((0.03, 0.25, 0.26), (0.10, 0.55, 0.54), (0.45, 0.85, 0.80), (0.70, 0.75, 0.80), (0.93, 0.96, 0.98)),
    "Evil": ((0.10, 0.04, 0.14), (0.32, 0.14, 0.48), (0.62, 0.38, 0.85), (0.12, 0.10, 0.12), (0.85, 0.20, 0.25)),
}
GOLD = ((0.45, 0.27, 0.05), (0.80, 0.56, 0.16), (1.0, 0.86, 0.45))
SILVER = ((0.35, 0.38, 0.42), (0.68, 0.72, 0.76), (0.95, 0.97, 1.0))
WOOD = ((0.22, 0.12, 0.06), (0.42, 0.25, 0.12), (0.62, 0.42, 0.22))
STONE = ((0.18, 0.18, 0.22), (0.36, 0.36, 0.42), (0.58, 0.58, 0.64))
PARCHMENT = ((0.62, 0.48, 0.30), (0.86, 0.75, 0.55), (0.97, 0.91, 0.76))
NAVY = ((0.04, 0.06, 0.14), (0.10, 0.14, 0.30), (0.22, 0.30, 0.52))
MAGIC = {  # fire, water, earth: (dark, main, light)
    0: ((0.55, 0.12, 0.02), (0.95, 0.45, 0.08), (1.0, 0.85, 0.35)),
    1: ((0.04, 0.18, 0.50), (0.16, 0.50, 0.92), (0.60, 0.88, 1.0)),
    2: ((0.10, 0.32, 0.06), (0.32, 0.66, 0.16), (0.72, 0.92, 0.42)),
}


def surface(w, h):
    assert w % 2 == 0 and h % 2 == 0, (w, h)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    return s, cairo.Context(s)


# ---------------------------------------------------------------- paths

def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star_path(ctx, cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)


def shield_path(ctx, cx, cy, w, h):
    x0, y0 = cx - w / 2, cy - h / 2
    ctx.move_to(x0, y0 + h * 0.08)
    ctx.curve_to(x0 + w * 0.3, y0, x0 + w * 0.7, y0, x0 + w, y0 + h * 0.08)
    ctx.curve_to(x0 + w, y0 + h * 0.55, x0 + w * 0.8, y0 + h * 0.85, cx, y0 + h)
    ctx.curve_to(x0 + w * 0.2, y0 + h * 0.85, x0, y0 + h * 0.55, x0, y0 + h * 0.08)
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.45)
    ctx.curve_to(cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3)
    ctx.curve_to(cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45)
    ctx.close_path()


def drop_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy - s * 0.6)
    ctx.curve_to(cx + s * 0.15, cy - s * 0.3, cx + s * 0.5, cy, cx + s * 0.5, cy + s * 0.2)
    ctx.curve_to(cx + s * 0.5, cy + s * 0.5, cx + s * 0.25, cy + s * 0.6, cx, cy + s * 0.6)
    ctx.curve_to(cx - s * 0.25, cy + s * 0.6, cx - s * 0.5, cy + s * 0.5, cx - s * 0.5, cy + s * 0.2)
    ctx.curve_to(cx - s * 0.5, cy, cx - s * 0.15, cy - s * 0.3, cx, cy - s * 0.6)
    ctx.close_path()


def flame_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy - s * 0.62)
    ctx.curve_to(cx + s * 0.1, cy - s * 0.3, cx + s * 0.5, cy - s * 0.1, cx + s * 0.45, cy + s * 0.25)
    ctx.curve_to(cx + s * 0.4, cy + s * 0.55, cx + s * 0.15, cy + s * 0.62, cx, cy + s * 0.62)
    ctx.curve_to(cx - s * 0.2, cy + s * 0.62, cx - s * 0.45, cy + s * 0.5, cx - s * 0.45, cy + s * 0.2)
    ctx.curve_to(cx - s * 0.45, cy - s * 0.05, cx - s * 0.25, cy - s * 0.1, cx - s * 0.2, cy - s * 0.3)
    ctx.curve_to(cx - s * 0.08, cy - s * 0.18, cx - s * 0.05, cy - s * 0.35, cx, cy - s * 0.62)
    ctx.close_path()


def leaf_path(ctx, cx, cy, s):
    ctx.move_to(cx - s * 0.45, cy + s * 0.45)
    ctx.curve_to(cx - s * 0.55, cy - s * 0.2, cx - s * 0.05, cy - s * 0.6, cx + s * 0.5, cy - s * 0.5)
    ctx.curve_to(cx + s * 0.55, cy + s * 0.05, cx + s * 0.15, cy + s * 0.5, cx - s * 0.45, cy + s * 0.45)
    ctx.close_path()


def sword_path(ctx, cx, cy, s, angle=-math.pi / 4):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    w = s * 0.09
    polygon(ctx, [(-w, -s * 0.2), (-w, -s * 0.5 + 2), (0, -s * 0.58), (w, -s * 0.5 + 2), (w, -s * 0.2)])
    ctx.rectangle(-s * 0.22, -s * 0.22, s * 0.44, s * 0.07)
    ctx.rectangle(-w * 0.7, -s * 0.15, w * 1.4, s * 0.28)
    ellipse(ctx, 0, s * 0.17, w * 1.2, w * 1.2)
    ctx.restore()


def skull_path(ctx, cx, cy, s):
    ellipse(ctx, cx, cy - s * 0.08, s * 0.42, s * 0.38)
    rounded_rect(ctx, cx - s * 0.24, cy + s * 0.12, s * 0.48, s * 0.28, s * 0.06)


# ---------------------------------------------------------------- fills and light

def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(c + (1.0,) if len(c) == 3 else c))
    return g


def lit(x, y, w, h, dark, main, light):
    """Top-left light: a diagonal gradient from the light tone to the dark tone."""
    g = cairo.LinearGradient(x, y, x + w * 0.45, y + h)
    g.add_color_stop_rgb(0.0, *light)
    g.add_color_stop_rgb(0.45, *main)
    g.add_color_stop_rgb(1.0, *dark)
    return g


def radial(cx, cy, r, inner, outer, r0=0.0):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r)
    g.add_color_stop_rgba(0, *(inner if len(inner) == 4 else inner + (1.0,)))
    g.add_color_stop_rgba(1, *(outer if len(outer) == 4 else outer + (1.0,)))
    return g


def fill_shape(ctx, path_fn, tones, box, outline=True, rim=True, line=OUTLINE_W):
    """Fills the path with lit tones, adds a top-left rim light and the dark outline."""
    x, y, w, h = box
    dark, main, light = tones
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.set_source(lit(x, y, w, h, dark, main, light))
    ctx.fill_preserve()
    if rim:
        ctx.save()
        ctx.clip_preserve()
        g = cairo.LinearGradient(x, y, x + w, y + h)
        g.add_color_stop_rgba(0.0, 1, 1, 1, 0.55)
        g.add_color_stop_rgba(0.35, 1, 1, 1, 0.0)
        ctx.set_source(g)
        ctx.set_line_width(max(2.0, min(w, h) * 0.08))
        ctx.stroke_preserve()
        ctx.restore()
    if outline:
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(line)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    ctx.new_path()
    ctx.restore()


def gloss(ctx, path_fn, box, strength=0.35):
    """A soft highlight over the upper half of a shape."""
    x, y, w, h = box
    ctx.save()
    ctx.new_path()
    path_fn(ctx)
    ctx.clip()
    g = cairo.LinearGradient(0, y, 0, y + h * 0.55)
    g.add_color_stop_rgba(0, 1, 1, 1, strength)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.rectangle(x, y, w, h * 0.55)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- pixels: blur, shadow

def to_pil(s):
    s.flush()
    w, h = s.get_width(), s.get_height()
    a = np.ndarray((h, s.get_stride() // 4, 4), np.uint8, buffer=s.get_data())[:, :w, :].copy()
    return Image.fromarray(a, "RGBA")  # channels are B, G, R, A premultiplied; kept as raw bytes


def from_pil(img, target):
    a = np.asarray(img, dtype=np.uint8)
    h, w = a.shape[:2]
    target.flush()
    buf = np.ndarray((target.get_height(), target.get_stride() // 4, 4), np.uint8, buffer=target.get_data())
    buf[:h, :w, :] = a
    target.mark_dirty()


def blur_surface(s, radius):
    img = to_pil(s).filter(ImageFilter.GaussianBlur(radius))
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, s.get_width(), s.get_height())
    from_pil(img, out)
    return out


def shadow(ctx, w, h, path_fn, dx=4, dy=6, radius=5, alpha=0.45):
    """Paints a soft drop shadow of a shape (drawn in picture coordinates) below and right."""
    s, c = surface(w, h)
    c.translate(dx, dy)
    path_fn(c)
    c.set_source_rgba(0, 0, 0, alpha)
    c.fill()
    b = blur_surface(s, radius)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(b, 0, 0)
    ctx.paint()
    ctx.restore()


def glow(ctx, w, h, path_fn, colour, radius=8, alpha=0.8):
    s, c = surface(w, h)
    path_fn(c)
    c.set_source_rgba(*colour, alpha)
    c.fill()
    b = blur_surface(s, radius)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(b, 0, 0)
    ctx.paint()
    ctx.restore()


def noise_texture(w, h, seed, scale=0.08, alpha=0.12):
    """A deterministic grain overlay that keeps large gradients from looking flat."""
    rng = np.random.RandomState(seed)
    n = rng.rand(h // 2 + 2, w // 2 + 2)
    img = Image.fromarray((n * 255).astype(np.uint8), "L").resize((w, h), Image.BICUBIC)
    v = (np.asarray(img, dtype=np.float32) / 255.0 - 0.5) * 2 * alpha
    s, _ = surface(w, h)
    buf = np.ndarray((h, s.get_stride() // 4, 4), np.uint8, buffer=s.get_data())
    light = np.clip(v, 0, 1) * 255
    dark = np.clip(-v, 0, 1) * 255
    buf[:, :w, 3] = np.clip(light + dark, 0, 255).astype(np.uint8)
    for ch in range(3):
        buf[:, :w, ch] = np.clip(light, 0, 255).astype(np.uint8)
    s.mark_dirty()
    return s


# ---------------------------------------------------------------- text

_fonts = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, int(size))
    return _fonts[key]


def _mask(text, size, stroke, bold, pad):
    f = font(size, bold)
    l, t, r, b = f.getbbox(text, stroke_width=stroke)
    w, h = r - l + 2 * pad, b - t + 2 * pad
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    d.text((pad - l, pad - t), text, font=f, fill=255, stroke_width=stroke, stroke_fill=255)
    asc, desc = f.getmetrics()
    return img, (pad - l, pad - t), (asc, desc)


def _mask_surface(img):
    w, h = img.size
    w2, h2 = w + (w % 2), h + (h % 2)
    s = cairo.ImageSurface(cairo.FORMAT_A8, w2, h2)
    buf = np.ndarray((h2, s.get_stride()), np.uint8, buffer=s.get_data())
    buf[:h, :w] = np.asarray(img)
    s.mark_dirty()
    return s


def text_width(text, size, bold=True):
    l, t, r, b = font(size, bold).getbbox(text)
    return r - l


def caption(ctx, text, cx, cy, size, top=(1.0, 0.93, 0.62), bottom=(0.92, 0.62, 0.16),
            outline=(0.22, 0.10, 0.03), stroke=None, bold=True, shadow_alpha=0.55, max_width=None,
            anchor="center"):
    """Draws a caption centred on (cx, cy) (cap-height centred): gradient fill, dark outline, drop shadow."""
    while max_width and text_width(text, size, bold) > max_width and size > 8:
        size -= 1
    stroke = stroke if stroke is not None else max(2, int(round(size * 0.09)))
    pad = stroke + 6
    fill_img, _, _ = _mask(text, size, 0, bold, pad)
    line_img, _, _ = _mask(text, size, stroke, bold, pad)
    f = font(size, bold)
    l, t, r, b = f.getbbox(text)
    tw = r - l
    cap_top, cap_bottom = f.getbbox("H")[1], f.getbbox("H")[3]
    # Glyph origin placement: centre the cap height on cy.
    ox = {"center": cx - tw / 2, "left": cx, "right": cx - tw}[anchor] - l
    oy = cy - (cap_top + cap_bottom) / 2
    # The mask images were drawn with the text origin at (pad - l, pad - t).
    mx, my = ox + l - pad, oy + t - pad
    fm, lm = _mask_surface(fill_img), _mask_surface(line_img)
    ctx.save()
    if shadow_alpha > 0:
        sh = blur_surface(_a8_to_argb(lm, (0, 0, 0), shadow_alpha), 2)
        ctx.set_source_surface(sh, mx + 2, my + 3)
        ctx.paint()
    ctx.set_source_rgb(*outline)
    ctx.mask_surface(lm, mx, my)
    g = cairo.LinearGradient(0, oy + cap_top, 0, oy + cap_bottom)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.set_source(g)
    ctx.mask_surface(fm, mx, my)
    ctx.restore()
    return tw


def _a8_to_argb(m, colour, alpha):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, m.get_width(), m.get_height())
    c = cairo.Context(s)
    c.set_source_rgba(*colour, alpha)
    c.mask_surface(m, 0, 0)
    return s
