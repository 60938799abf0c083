# The art pipeline's driver: runs every drawing module, trims and packs their pictures into the
# five game atlases (x2 and x1), writes the framework's own pictures, and draws the review sheets.
# Deterministic: same inputs, same bytes (sorted inputs, fixed PNG settings, no timestamps).
import importlib
import os
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import paint as P  # noqa: E402

ROOT = P.ROOT
ATLASES = ["assets_1", "assets_2", "assets_3", "assets_4", "units_1"]
PAGE = 2048
PAD = 2  # transparent gap between sub-textures at x2 (one texel at x1)

# Drawing modules, in the order they run. Missing ones are skipped with a warning.
MODULES = ["ui", "screens", "portraits", "helppages", "units", "board", "battlebg"]

FRAME_RE = re.compile(r"^(.*?)(\d{4})$")


def group_of(name):
    m = FRAME_RE.match(name)
    return m.group(1) if m else name


class Picture:
    def __init__(self, name, surface, atlas):
        self.name, self.atlas = name, atlas
        self.rgba = surface_to_premul(surface)  # premultiplied RGBA float array
        self.fw, self.fh = surface.get_width(), surface.get_height()
        a = self.rgba[:, :, 3]
        ys, xs = np.nonzero(a > 0.5 / 255)
        if len(xs) == 0:
            x0, y0, x1, y1 = 0, 0, 2, 2
        else:
            x0, y0 = (xs.min() // 2) * 2, (ys.min() // 2) * 2
            x1, y1 = min(self.fw, ((xs.max() + 2) // 2) * 2), min(self.fh, ((ys.max() + 2) // 2) * 2)
        self.trim = (int(x0), int(y0), int(x1 - x0), int(y1 - y0))
        self.pos = None


def surface_to_premul(s):
    s.flush()
    w, h = s.get_width(), s.get_height()
    buf = np.ndarray((h, s.get_stride() // 4, 4), np.uint8, buffer=s.get_data())[:, :w, :]
    out = np.empty((h, w, 4), np.float32)
    out[:, :, 0] = buf[:, :, 2]
    out[:, :, 1] = buf[:, :, 1]
    out[:, :, 2] = buf[:, :, 0]
    out[:, :, 3] = buf[:, :, 3]
    return out / 255.0


class MaxRects:
    """Max-rects bin packing (best short side fit) over one page."""

    def __init__(self, w, h):
        self.free = [(0, 0, w, h)]

    def find(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                score = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        return None if best is None else (best[1], best[2])

    def place(self, x, y, w, h):
        out = []
        for f in self.free:
            fx, fy, fw, fh = f
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append(f)
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - y - h))
        out = [r for r in out if r[2] > 0 and r[3] > 0]
        pruned = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]:
                    if a != b or i > j:
                        contained = True
                        break
            if not contained:
                pruned.append(a)
        self.free = sorted(pruned)


def collect():
    pictures = {}
    for mod_name in MODULES:
        path = os.path.join(HERE, mod_name + ".py")
        if not os.path.exists(path):
            print("warning: drawing module %s.py is not there yet; its pictures are missing" % mod_name)
            continue
        mod = importlib.import_module(mod_name)

        def emit(name, surface, atlas=None, _mod=mod_name):
            if name in pictures:
                raise SystemExit("picture %s emitted twice (%s)" % (name, _mod))
            if surface.get_width() % 2 or surface.get_height() % 2:
                raise SystemExit("picture %s has an odd size %dx%d" % (name, surface.get_width(), surface.get_height()))
            if atlas is not None and atlas not in ATLASES:
                raise SystemExit("picture %s names an unknown atlas %s" % (name, atlas))
            pictures[name] = Picture(name, surface, atlas)

        before = len(pictures)
        mod.generate(emit)
        print("%-10s %d pictures" % (mod_name, len(pictures) - before))
    return pictures


def plan(pictures):
    """Assigns each group to one atlas. A group whose name begins with another group's name must come
    after it in load order, so that asking for the shorter name never answers the longer one's frames."""
    groups = {}
    for p in pictures.values():
        groups.setdefault(group_of(p.name), []).append(p)
    names = sorted(groups)
    parents = {g: [h for h in names if h != g and g.startswith(h)] for g in names}

    def hint(g):
        hs = sorted({p.atlas for p in groups[g] if p.atlas})
        return ATLASES.index(hs[0]) if hs else None

    def area(g):
        return max(p.trim[2] * p.trim[3] for p in groups[g])

    # Largest first packs best; a group whose name extends another waits for that one's atlas.
    order_all, seen = [], set()

    def visit(g):
        if g in seen:
            return
        seen.add(g)
        for h in sorted(parents[g], key=lambda h: (-area(h), h)):
            visit(h)
        order_all.append(g)

    for g in sorted(names, key=lambda g: (-area(g), g)):
        visit(g)

    bins = [MaxRects(PAGE, PAGE) for _ in ATLASES]
    where = {}
    for g in order_all:
        low = max([where[h] + 1 for h in parents[g]] + [0])
        order = list(range(low, len(ATLASES)))
        h = hint(g)
        if h is not None and h >= low:
            order.remove(h)
            order.insert(0, h)
        frames = sorted(groups[g], key=lambda p: p.name)
        for a in order:
            saved = list(bins[a].free)
            placed = []
            for p in sorted(frames, key=lambda p: (-p.trim[3], -p.trim[2], p.name)):
                spot = bins[a].find(p.trim[2] + PAD, p.trim[3] + PAD)
                if spot is None:
                    break
                bins[a].place(spot[0], spot[1], p.trim[2] + PAD, p.trim[3] + PAD)
                placed.append((p, spot))
            if len(placed) == len(frames):
                for p, spot in placed:
                    p.pos = spot
                where[g] = a
                break
            bins[a].free = saved
        else:
            raise SystemExit("group %s (%d frames) fits in no atlas" % (g, len(frames)))
    return where, groups


def straight_image(rgba_premul):
    a = rgba_premul[:, :, 3:4]
    rgb = np.where(a > 0, rgba_premul[:, :, :3] / np.maximum(a, 1e-6), 0)
    out = np.concatenate([np.clip(rgb, 0, 1), a], axis=2)
    return Image.fromarray((out * 255 + 0.5).astype(np.uint8), "RGBA")


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", compress_level=9, optimize=False)


def write_png(path, rgba_premul):
    """Straight-alpha RGBA PNG with fixed settings and no metadata."""
    save_png(straight_image(rgba_premul), path)


# Palette pages: 256 colours chosen by libimagequant with dithering. A page takes them only when
# the difference would not show: judged on the review's side-by-side sheets, the pages of soft
# glows and wide sky gradients show grain below these figures (premultiplied, 0..255 scale).
PALETTE_MIN_PSNR = 37.0
PALETTE_MAX_P999 = 36.0


def palette_of(img):
    """The page in 256 colours, with the figures that say whether it shows."""
    q = img.quantize(colors=256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.FLOYDSTEINBERG)
    a = np.asarray(img).astype(np.float32)
    b = np.asarray(q.convert("RGBA")).astype(np.float32)
    pa = np.concatenate([a[..., :3] * a[..., 3:4] / 255, a[..., 3:4]], -1)
    pb = np.concatenate([b[..., :3] * b[..., 3:4] / 255, b[..., 3:4]], -1)
    err = np.abs(pa - pb)
    mse = float((err ** 2).mean())
    psnr = 10 * np.log10(255.0 ** 2 / max(mse, 1e-9))
    p999 = float(np.percentile(err.max(-1), 99.9))
    return q, psnr, p999


def side_by_side(img, q, path, crops=3, size=(512, 384)):
    """Review sheet: the busiest parts of the page as made (left) and in its palette (right)."""
    a = np.asarray(img)[..., 3]
    h, w = a.shape
    cw, ch = min(size[0], w), min(size[1], h)
    spots = []
    for y in range(0, max(1, h - ch + 1), max(1, ch // 2)):
        for x in range(0, max(1, w - cw + 1), max(1, cw // 2)):
            spots.append((float((a[y:y + ch, x:x + cw] > 16).mean()), -y, -x))
    spots.sort(reverse=True)
    qa = q.convert("RGBA")
    sheet = Image.new("RGBA", (cw * 2 + 8, ch * crops + 8 * (crops - 1)), (255, 0, 255, 255))
    for i, (_, y, x) in enumerate(spots[:crops]):
        x, y = -x, -y
        for j, src in enumerate((img, qa)):
            tile = Image.new("RGBA", (cw, ch), (40, 40, 48, 255))
            tile.alpha_composite(src.crop((x, y, x + cw, y + ch)))
            sheet.paste(tile, (j * (cw + 8), i * (ch + 8)))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path)


# Full-colour pages are written near-lossless: each row is predicted from the row above as it
# will be read back, and the colour's difference from that prediction is rounded to a multiple
# of NEAR_LOSSLESS_STEP, so PNG's "up" filter leaves fewer distinct values for zlib. No colour
# moves by more than half the step (2 of 255), which no side-by-side sheet shows; alpha, and
# the fully transparent texels, stay exact.
NEAR_LOSSLESS_STEP = 4


def near_lossless(img, step=NEAR_LOSSLESS_STEP):
    a = np.asarray(img).astype(np.int32)
    out = a.copy()
    prev = np.zeros_like(a[0, :, :3])
    for y in range(a.shape[0]):
        r = a[y, :, :3] - prev
        # Round half away from zero, in integers: the same bytes on every machine.
        r = np.sign(r) * ((np.abs(r) + step // 2) // step) * step
        row = np.clip(prev + r, 0, 255)
        row[a[y, :, 3] == 0] = 0
        out[y, :, :3] = row
        prev = row
    return Image.fromarray(out.astype(np.uint8), "RGBA")


def write_library_picture(path, surface):
    """A library or preroll picture: in 256 colours when that does not show, like the pages."""
    img = straight_image(surface_to_premul(surface))
    q, psnr, p999 = palette_of(img)
    save_png(q if psnr >= PALETTE_MIN_PSNR and p999 <= PALETTE_MAX_P999 else img, path)


def write_page(atlas, page):
    """The x2 and x1 pictures of one page; answers the x2 page as shipped (premultiplied)."""
    x2 = os.path.join(ROOT, "assets", "dep", "png", "x2", atlas + ".png")
    x1 = os.path.join(ROOT, "assets", "dep", "png", "x1", atlas + ".png")
    img = straight_image(page)
    q, psnr, p999 = palette_of(img)
    side_by_side(img, q, os.path.join(ROOT, "build", "art", "palette-" + atlas + ".png"))
    if psnr >= PALETTE_MIN_PSNR and p999 <= PALETTE_MAX_P999:
        save_png(q, x2)
        # x1 stays the 2 x 2 average of what x2 ships.
        shipped = np.asarray(q.convert("RGBA")).astype(np.float32) / 255.0
        shipped[..., :3] *= shipped[..., 3:4]
        write_png(x1, half(shipped))
        kind = "palette"
    else:
        near = near_lossless(img)
        side_by_side(img, near, os.path.join(ROOT, "build", "art", "near-lossless-" + atlas + ".png"))
        save_png(near, x2)
        write_png(x1, half(page))
        shipped = page
        kind = "full colour"
    print("%-9s %s (palette would be %.1f dB, 99.9%% within %.0f)" % (atlas, kind, psnr, p999))
    return shipped


def half(premul):
    h, w = premul.shape[:2]
    return premul.reshape(h // 2, 2, w // 2, 2, 4).mean(axis=(1, 3))


def write_atlases(pictures, where):
    pages = {}
    for a_index, atlas in enumerate(ATLASES):
        members = sorted([p for p in pictures.values() if where[group_of(p.name)] == a_index], key=lambda p: p.name)
        if not members:
            w = h = 2
        else:
            w = max(p.pos[0] + p.trim[2] for p in members) + PAD
            h = max(p.pos[1] + p.trim[3] for p in members) + PAD
            w, h = pow2(w), pow2(h)
        page = np.zeros((h, w, 4), np.float32)
        for p in members:
            x, y = p.pos
            tx, ty, tw, th = p.trim
            page[y:y + th, x:x + tw] = p.rgba[ty:ty + th, tx:tx + tw]
        pages[atlas] = write_page(atlas, page)
        # One description per atlas, in x2 texels (design pixels); every value is even, so the x1
        # page is read with the same description at half the coordinates.
        root = ET.Element("TextureAtlas", imagePath=atlas + ".png")
        for p in members:
            tx, ty, tw, th = p.trim
            ET.SubElement(root, "SubTexture", name=p.name, x=str(p.pos[0]), y=str(p.pos[1]), width=str(tw),
                          height=str(th), frameX=str(-tx), frameY=str(-ty), frameWidth=str(p.fw),
                          frameHeight=str(p.fh))
        ET.indent(root)
        xml_dir = os.path.join(ROOT, "assets", "dep", "xml")
        os.makedirs(xml_dir, exist_ok=True)
        with open(os.path.join(xml_dir, atlas + ".xml"), "wb") as f:
            f.write(b'<?xml version="1.0" encoding="utf-8"?>\n')
            f.write(ET.tostring(root, encoding="utf-8"))
            f.write(b"\n")
        used = sum((p.trim[2] + PAD) * (p.trim[3] + PAD) for p in members)
        print("%-9s %4d pictures  page %dx%d  %3d%% of a full page" % (atlas, len(members), w, h, 100 * used // (PAGE * PAGE)))
    return pages


def pow2(v):
    n = 256
    while n < v:
        n *= 2
    return min(n, PAGE)


def main():
    pictures = collect()
    where, groups = plan(pictures)
    pages = write_atlases(pictures, where)
    import library
    library.generate(write_library_picture)
    import review
    review.sheets(pages, pictures, where)
    review.mockups(pictures)


if __name__ == "__main__":
    main()
