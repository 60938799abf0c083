# Painting kit of the battle art (units, board, battlefields): lit vector shapes with the house
# light from the top left, 2 px dark outlines, rim light, soft shadows and glows.
import math

import cairo
import numpy as np

# the battle modules take these from here too
from paint import OUTLINE, OUTLINE_W, polygon, star_path as star  # noqa: F401
LIGHT = (-0.7071, -0.7071)  # direction the light comes from (top left)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    """k < 0 darkens towards black, k > 0 lightens towards white."""
    return mix(c, (0, 0, 0), -k) if k < 0 else mix(c, (1, 1, 1), k)


def hexc(v):
    return ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0


def tones(c):
    """(dark, main, light) of one base colour."""
    return shade(c, -0.45), c, shade(c, 0.45)


def surface(w, h):
    w, h = int(w), int(h)
    assert w % 2 == 0 and h % 2 == 0, (w, h)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def even(v):
    v = int(math.ceil(v))
    return v + (v & 1)


# ---------------------------------------------------------------- paths

def ellipse(ctx, cx, cy, rx, ry, a=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(a)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def smooth(ctx, pts, closed=True, tension=0.5):
    """Catmull-Rom curve through the points."""
    n = len(pts)
    ctx.move_to(*pts[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[-1]
        t = tension / 3.0 * 2
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 2, p1[1] + (p2[1] - p0[1]) * t / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 2, p2[1] - (p3[1] - p1[1]) * t / 2)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        ctx.close_path()


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.01, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def capsule(ctx, p0, p1, r0, r1):
    """A tapered limb from p0 (radius r0) to p1 (radius r1)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    d = math.hypot(dx, dy) or 1e-3
    a = math.atan2(dy, dx)
    ctx.save()
    ctx.translate(*p0)
    ctx.rotate(a)
    ctx.new_sub_path()
    ctx.arc(0, 0, r0, math.pi / 2, 3 * math.pi / 2)
    ctx.arc(d, 0, r1, -math.pi / 2, math.pi / 2)
    ctx.close_path()
    ctx.restore()


def flame(c, s):
    """A flame of height about 2 s standing on (0, 0.95 s)."""
    c.move_to(0, 0.95 * s)
    c.curve_to(-0.62 * s, 0.95 * s, -0.78 * s, 0.3 * s, -0.48 * s, -0.15 * s)
    c.curve_to(-0.35 * s, 0.15 * s, -0.15 * s, 0.2 * s, -0.12 * s, 0.05 * s)
    c.curve_to(-0.3 * s, -0.35 * s, -0.05 * s, -0.75 * s, 0.12 * s, -0.98 * s)
    c.curve_to(0.12 * s, -0.6 * s, 0.42 * s, -0.42 * s, 0.5 * s, -0.2 * s)
    c.curve_to(0.56 * s, -0.05 * s, 0.55 * s, 0.05 * s, 0.52 * s, 0.12 * s)
    c.curve_to(0.68 * s, 0.02 * s, 0.68 * s, -0.12 * s, 0.66 * s, -0.2 * s)
    c.curve_to(0.9 * s, 0.2 * s, 0.75 * s, 0.95 * s, 0, 0.95 * s)
    c.close_path()


# ---------------------------------------------------------------- painting

def _device_path(ctx, build):
    ctx.new_path()
    ctx.save()
    build(ctx)
    ctx.restore()
    ctx.save()
    ctx.identity_matrix()
    path = ctx.copy_path()
    ext = ctx.path_extents()
    ctx.restore()
    return path, ext


def lit_gradient(ext, dark, main, light):
    x0, y0, x1, y1 = ext
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0.0, *light)
    g.add_color_stop_rgb(0.45, *main)
    g.add_color_stop_rgb(1.0, *dark)
    return g


def paint(ctx, build, colours, outline=True, rim=0.55, occl=0.35, line=OUTLINE_W, alpha=1.0,
          source=None, rim_w=None):
    """Fills the path that `build` draws with a top-left lit gradient, a rim of light on its lit
    edge, a darker crescent on its far edge and a dark outline. colours: (dark, main, light)."""
    dark, main, light = colours
    path, ext = _device_path(ctx, build)
    w = max(1.0, min(ext[2] - ext[0], ext[3] - ext[1]))
    ctx.save()
    ctx.identity_matrix()
    ctx.new_path()
    ctx.append_path(path)
    ctx.set_source(source if source is not None else lit_gradient(ext, dark, main, light))
    if alpha < 1.0:
        ctx.save()
        ctx.clip_preserve()
        ctx.paint_with_alpha(alpha)
        ctx.restore()
    else:
        ctx.fill_preserve()
    ctx.clip()
    r = rim_w if rim_w is not None else max(1.2, min(3.0, w * 0.12))
    big = (ext[0] - 20, ext[1] - 20, ext[2] - ext[0] + 40, ext[3] - ext[1] + 40)
    for (dx, dy, col, a) in ((r, r, shade(light, 0.35), rim), (-r * 1.2, -r * 1.2, shade(dark, -0.3), occl)):
        if a <= 0:
            continue
        ctx.new_path()
        ctx.rectangle(*big)
        ctx.save()
        ctx.translate(dx, dy)
        ctx.append_path(path)
        ctx.restore()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.set_source_rgba(col[0], col[1], col[2], a * alpha)
        ctx.fill()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.restore()
    if outline:
        ctx.save()
        ctx.identity_matrix()
        ctx.new_path()
        ctx.append_path(path)
        ctx.set_line_width(line)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgba(OUTLINE[0], OUTLINE[1], OUTLINE[2], alpha)
        ctx.stroke()
        ctx.restore()
    ctx.new_path()


def paint_union(ctx, build, colours, rim=0.55, occl=0.35, line=OUTLINE_W, rim_w=3.0, outline=OUTLINE,
                alpha=1.0):
    """As paint, for a shape made of overlapping pieces (a tree crown of blobs): one outline round
    the whole and one rim of light, with no seams where the pieces overlap."""
    dark, main, light = colours
    path, ext = _device_path(ctx, build)
    x0, y0 = int(math.floor(ext[0])) - 8, int(math.floor(ext[1])) - 8
    w, h = even(ext[2] - x0 + 8), even(ext[3] - y0 + 8)
    ctx.save()
    ctx.identity_matrix()
    ctx.new_path()
    ctx.append_path(path)
    ctx.push_group()
    if outline is not None:
        ctx.set_line_width(2 * line)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_source_rgb(*outline)
        ctx.stroke_preserve()
    ctx.set_source(lit_gradient(ext, dark, main, light))
    ctx.fill()
    for dx, col, a in ((rim_w, shade(light, 0.35), rim), (-rim_w * 1.2, shade(dark, -0.3), occl)):
        if a <= 0:
            continue
        m = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        mc = cairo.Context(m)
        mc.translate(-x0, -y0)
        mc.append_path(path)
        mc.set_source_rgb(1, 1, 1)
        mc.fill()
        mc.set_operator(cairo.OPERATOR_DEST_OUT)
        mc.translate(dx, dx)
        mc.append_path(path)
        mc.fill()
        ctx.set_source_rgba(col[0], col[1], col[2], a)
        ctx.mask_surface(m, x0, y0)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()
    ctx.new_path()


def flat(ctx, build, colour, alpha=1.0, outline=False, line=OUTLINE_W):
    ctx.new_path()
    ctx.save()
    build(ctx)
    ctx.restore()
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
    if outline:
        ctx.fill_preserve()
        ctx.set_line_width(line)
        ctx.set_source_rgba(OUTLINE[0], OUTLINE[1], OUTLINE[2], alpha)
        ctx.stroke()
    else:
        ctx.fill()


def line(ctx, pts, colour, width, alpha=1.0, cap=cairo.LINE_CAP_ROUND):
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def outlined_line(ctx, pts, colour, width, alpha=1.0):
    line(ctx, pts, OUTLINE, width + 2 * OUTLINE_W, alpha)
    line(ctx, pts, colour, width, alpha)


def radial(ctx, cx, cy, r, stops):
    """Fills a disc with a radial gradient; stops: [(t, (r, g, b), alpha)]."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, max(r, 0.01))
    for t, c, a in stops:
        g.add_color_stop_rgba(t, c[0], c[1], c[2], a)
    ctx.new_path()
    ctx.arc(cx, cy, max(r, 0.01), 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()


def glow_spot(ctx, cx, cy, r, colour, alpha):
    radial(ctx, cx, cy, r, [(0, colour, alpha), (0.4, colour, alpha * 0.45), (1, colour, 0)])


def sparkle(ctx, cx, cy, r, colour=(1, 1, 0.85), alpha=1.0):
    """A four-pointed twinkle."""
    if r <= 0.2 or alpha <= 0:
        return
    glow_spot(ctx, cx, cy, r * 0.9, colour, alpha * 0.6)
    ctx.new_path()
    k = r * 0.18
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + k, cy - k, cx + k, cy - k, cx + r, cy)
    ctx.curve_to(cx + k, cy + k, cx + k, cy + k, cx, cy + r)
    ctx.curve_to(cx - k, cy + k, cx - k, cy + k, cx - r, cy)
    ctx.curve_to(cx - k, cy - k, cx - k, cy - k, cx, cy - r)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


# ---------------------------------------------------------------- pixel effects

def _array(s):
    s.flush()
    h, stride = s.get_height(), s.get_stride()
    return np.ndarray((h, stride // 4, 4), np.uint8, buffer=s.get_data())[:, :s.get_width(), :]


def _box_blur(a, r):
    if r < 1:
        return a
    r = int(r)
    k = 2 * r + 1
    for axis in (0, 1):
        pad = [(0, 0)] * a.ndim
        pad[axis] = (r + 1, r)
        p = np.pad(a, pad, mode="constant")
        c = np.cumsum(p, axis=axis, dtype=np.float64)
        n = a.shape[axis]
        sl_hi = [slice(None)] * a.ndim
        sl_lo = [slice(None)] * a.ndim
        sl_hi[axis] = slice(k, k + n)
        sl_lo[axis] = slice(0, n)
        a = ((c[tuple(sl_hi)] - c[tuple(sl_lo)]) / k).astype(np.float32)
    return a


def shadow_of(ctx, w, h, draw, dx=3, dy=5, radius=4, alpha=0.45, colour=(0.05, 0.03, 0.02)):
    """Draws a blurred, offset silhouette of whatever `draw(ctx)` paints, under it."""
    s, c = surface(w, h)
    # The offset is in pixels, then the caller's own placement, so the silhouette lands where
    # `draw(ctx)` will paint; the result is then pasted pixel for pixel.
    c.translate(dx, dy)
    c.transform(ctx.get_matrix())
    draw(c)
    a = _array(s)[:, :, 3].astype(np.float32)
    for _ in range(3):
        a = _box_blur(a, max(1, int(round(radius / 1.7))))
    al = a * alpha
    arr = _array(s)
    arr[:, :, 3] = np.clip(al, 0, 255).astype(np.uint8)
    arr[:, :, 2] = np.clip(al * colour[0], 0, 255).astype(np.uint8)
    arr[:, :, 1] = np.clip(al * colour[1], 0, 255).astype(np.uint8)
    arr[:, :, 0] = np.clip(al * colour[2], 0, 255).astype(np.uint8)
    s.mark_dirty()
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_surface(s, 0, 0)
    ctx.paint()
    ctx.restore()


def glow_of(ctx, w, h, draw, colour, radius=6, alpha=0.8):
    """A blurred coloured halo of what `draw(ctx)` paints, added under it."""
    shadow_of(ctx, w, h, draw, 0, 0, radius, alpha, colour)


def fade(s, alpha):
    """Multiplies a surface's opacity (premultiplied, so every channel)."""
    if alpha >= 1:
        return s
    a = _array(s).astype(np.float32) * max(0.0, alpha)
    _array(s)[:] = np.clip(a + 0.5, 0, 255).astype(np.uint8)
    s.mark_dirty()
    return s


def noise(w, h, seed, scale, octaves=3):
    """Smooth value noise in [0, 1], deterministic for a seed."""
    rng = np.random.RandomState(seed)
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cell = max(2, int(scale * (2 ** -o)))
        gh, gw = h // cell + 2, w // cell + 2
        g = rng.rand(gh, gw).astype(np.float32)
        ys = np.arange(h) / cell
        xs = np.arange(w) / cell
        y0 = ys.astype(int)
        x0 = xs.astype(int)
        fy = ys - y0
        fx = xs - x0
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = g[y0][:, x0]
        b = g[y0][:, x0 + 1]
        c = g[y0 + 1][:, x0]
        d = g[y0 + 1][:, x0 + 1]
        top = a + (b - a) * fx[None, :]
        bot = c + (d - c) * fx[None, :]
        out += amp * (top + (bot - top) * fy[:, None])
        total += amp
        amp *= 0.5
    return out / total


def texture_overlay(ctx, w, h, seed, scale, dark, light, alpha, mask_surface=None):
    """Paints a mottled light/dark texture over the surface (painterly grain)."""
    n = noise(w, h, seed, scale)
    s, _ = surface(w, h)
    arr = _array(s)
    t = n[:, :, None]
    col = np.array(dark, np.float32)[None, None, :] * (1 - t) + np.array(light, np.float32)[None, None, :] * t
    a = np.full((h, w), alpha * 255, np.float32)
    arr[:, :, 3] = a.astype(np.uint8)
    arr[:, :, 2] = (col[:, :, 0] * a).astype(np.uint8)
    arr[:, :, 1] = (col[:, :, 1] * a).astype(np.uint8)
    arr[:, :, 0] = (col[:, :, 2] * a).astype(np.uint8)
    s.mark_dirty()
    ctx.save()
    ctx.identity_matrix()
    if mask_surface is not None:
        ctx.set_source_surface(s, 0, 0)
        ctx.mask_surface(mask_surface, 0, 0)
    else:
        ctx.set_source_surface(s, 0, 0)
        ctx.paint()
    ctx.restore()


def ease(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def keyframes(keys, t):
    """keys: sorted [(time, value dict)]; smooth interpolation of every field at time t."""
    if t <= keys[0][0]:
        return dict(keys[0][1])
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            u = ease((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
            out = dict(a)
            for k in set(a) | set(b):
                va, vb = a.get(k, b.get(k)), b.get(k, a.get(k))
                out[k] = lerp(va, vb, u)
            return out
    return dict(keys[-1][1])


def content_box(s):
    """(x0, y0, x1, y1) of the opaque pixels, or None."""
    a = _array(s)[:, :, 3]
    ys, xs = np.nonzero(a > 0)
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1
