"""Drawing helpers of the content generator: emoji art from the vector set,
text in DejaVu Sans, shapes drawn smooth by drawing large and shrinking.

Every picture is drawn on a Pillow RGBA image; the sources each one uses are
written down in `Sources` so that the credits can name them."""

import json
import math
import random
import subprocess
import zlib
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = Path(__file__).resolve().parent
ICON_PACKAGE = "@iconify-json/fluent-emoji-flat"
ICON_FILE = HERE / "node_modules" / ICON_PACKAGE / "icons.json"
# The emoji sets, by the short names the credits give them: the flat one most
# pictures are drawn from, and the shaded ones of the crime scenes (Fluent's
# colour style, with its gradients, and Noto).
FLAT = "fluent-emoji-flat"
ICON_SETS = (FLAT, "fluent-emoji", "noto")
FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
FONT_PACKAGE = "fonts-dejavu-core"


class MissingSource(Exception):
    pass


class Sources:
    """What the picture being drawn is made of: emoji names (of the flat set;
    those of the other sets in `shaded`, by set) and fonts."""

    def __init__(self):
        self.icons = set()
        self.shaded = {}
        self.fonts = set()

    def clear(self):
        self.icons, self.shaded, self.fonts = set(), {}, set()

    def add_icon(self, name, source):
        if source == FLAT:
            self.icons.add(name)
        else:
            self.shaded.setdefault(source, set()).add(name)


used = Sources()
_icons = {}
_icon_cache = {}
_font_cache = {}


def package_of(source):
    return "@iconify-json/" + source


def icon_set(source=FLAT):
    if source not in _icons:
        file = HERE / "node_modules" / package_of(source) / "icons.json"
        if not file.exists():
            raise MissingSource("%s is not installed: run `npm ci` in %s (or make boxes with --boxes)"
                                % (package_of(source), HERE))
        with open(file, encoding="utf-8") as f:
            _icons[source] = json.load(f)
    return _icons[source]


def icon_package_info(source=FLAT):
    """The set's package, version and licence; with the licence's address and
    the author for sets other than the flat one."""
    folder = HERE / "node_modules" / package_of(source)
    with open(folder / "package.json", encoding="utf-8") as f:
        info = json.load(f)
    if source == FLAT:
        return info["name"], info["version"], info.get("license", "?")
    with open(folder / "info.json", encoding="utf-8") as f:
        about = json.load(f)
    return (info["name"], info["version"], info.get("license", "?"), about["license"].get("url", ""),
            about["author"]["name"])


def seeded(*words):
    return random.Random(zlib.crc32("/".join(str(w) for w in words).encode("utf-8")))


# ---------------------------------------------------------------- emoji

def _raster(name, size, source=FLAT):
    key = (name, size, source)
    if key in _icon_cache:
        return _icon_cache[key]
    data = icon_set(source)
    icons = data["icons"]
    alias = data.get("aliases", {}).get(name)
    if name not in icons and alias:
        name = alias["parent"]
    if name not in icons:
        raise KeyError("no emoji %r in %s" % (name, package_of(source)))
    body = icons[name]
    w = body.get("width", data.get("width", 16))
    h = body.get("height", data.get("height", 16))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'viewBox="0 0 %s %s" width="%d" height="%d">%s</svg>' % (w, h, size, size, body["body"]))
    png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size)], input=svg.encode("utf-8"),
                         stdout=subprocess.PIPE, check=True).stdout
    import io
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    image.load()
    _icon_cache[key] = image
    return image


def icon(name, width, height=None, rotate=0, flip=False, source=FLAT):
    """The emoji fitted inside width x height (its shape kept), cropped to
    what it draws. rotate is in degrees, anticlockwise; source is the set."""
    height = height or width
    used.add_icon(name, source)
    side = max(width, height)
    big = _raster(name, min(1024, max(64, side * 2)), source)
    if flip:
        big = big.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    if rotate:
        big = big.rotate(rotate, resample=Image.Resampling.BICUBIC, expand=True)
    box = big.getbbox()
    if box:
        big = big.crop(box)
    scale = min(width / big.width, height / big.height)
    size = (max(1, round(big.width * scale)), max(1, round(big.height * scale)))
    return big.resize(size, Image.Resampling.LANCZOS)


def put(canvas, image, cx, cy, opacity=1.0):
    """Paste image centred at (cx, cy) in picture pixels (origin top left)."""
    if opacity < 1.0:
        image = faded(image, opacity)
    x, y = round(cx - image.width / 2), round(cy - image.height / 2)
    # pasted as it is onto a clear layer (a paste through its own mask would
    # square the opacity of its see-through parts), then laid over the canvas
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    layer.paste(image, (x, y))
    canvas.alpha_composite(layer)


def faded(image, opacity):
    image = image.copy()
    alpha = image.getchannel("A").point(lambda a: round(a * opacity))
    image.putalpha(alpha)
    return image


def shadow_of(image, blur=3, opacity=0.45, colour=(0, 0, 0)):
    alpha = image.getchannel("A").point(lambda a: round(a * opacity))
    pad = blur * 3
    out = Image.new("RGBA", (image.width + 2 * pad, image.height + 2 * pad), colour + (0,))
    mask = Image.new("L", out.size, 0)
    mask.paste(alpha, (pad, pad))
    out.putalpha(mask.filter(ImageFilter.GaussianBlur(blur)))
    return out


def put_icon(canvas, name, cx, cy, width, height=None, rotate=0, flip=False, shadow=True, opacity=1.0):
    image = icon(name, width, height, rotate, flip)
    if shadow:
        put(canvas, shadow_of(image), cx + 3, cy + 4, opacity)
    put(canvas, image, cx, cy, opacity)
    return image


def tinted(image, colour, amount):
    """Mix the image's colours toward colour (0..1), alpha kept."""
    flat = Image.new("RGBA", image.size, colour + (255,))
    mixed = Image.blend(image, flat, amount)
    mixed.putalpha(image.getchannel("A"))
    return mixed


def silhouette(image, colour):
    out = Image.new("RGBA", image.size, colour + (255,))
    out.putalpha(image.getchannel("A"))
    return out


def outline_of(image, width, colour):
    """A line of the given width around what the image draws (a chalk outline)."""
    alpha = image.getchannel("A").point(lambda a: 255 if a > 100 else 0)
    pad = width * 2
    grown = Image.new("L", (image.width + 2 * pad, image.height + 2 * pad), 0)
    grown.paste(alpha, (pad, pad))
    inner = grown.filter(ImageFilter.MaxFilter(3))
    outer = grown.filter(ImageFilter.MaxFilter(2 * width + 1))
    ring = ImageChops.subtract(outer, inner).filter(ImageFilter.GaussianBlur(0.8))
    out = Image.new("RGBA", grown.size, colour + (255,))
    out.putalpha(ring)
    return out


# ---------------------------------------------------------------- text

def font(size, bold=True, serif=False, mono=False):
    face = "DejaVuSerif" if serif else "DejaVuSansMono" if mono else "DejaVuSans"
    file = face + ("-Bold" if bold else "") + ".ttf"
    used.fonts.add(file)
    key = (file, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(str(FONT_DIR / file), size)
    return _font_cache[key]


def fit_font(draw, text, max_w, max_h, largest, **kw):
    size = int(largest)
    while size > 8:
        f = font(size, **kw)
        box = draw.textbbox((0, 0), text, font=f)
        if box[2] - box[0] <= max_w and box[3] - box[1] <= max_h:
            return f
        size -= 1
    return font(8, **kw)


def text(canvas, words, cx, cy, max_w, max_h, colour, largest=200, stroke=0, stroke_colour=(0, 0, 0),
         shadow=False, **kw):
    draw = ImageDraw.Draw(canvas)
    f = fit_font(draw, words, max_w - 2 * stroke, max_h - 2 * stroke, largest, **kw)
    if shadow:
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((cx + 3, cy + 4), words, font=f, fill=(0, 0, 0, 150), anchor="mm",
                                   stroke_width=stroke, stroke_fill=(0, 0, 0, 150))
        canvas.alpha_composite(layer.filter(ImageFilter.GaussianBlur(3)))
        draw = ImageDraw.Draw(canvas)
    draw.text((cx, cy), words, font=f, fill=colour, anchor="mm", stroke_width=stroke,
              stroke_fill=stroke_colour)
    return f


# ---------------------------------------------------------------- shapes

def smooth(width, height, paint, factor=4):
    """Draw at factor times the size with paint(draw, k) and shrink: smooth edges."""
    big = Image.new("RGBA", (width * factor, height * factor), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), factor, big)
    return big.resize((width, height), Image.Resampling.LANCZOS)


def gradient(width, height, top, bottom, horizontal=False):
    """A vertical (or horizontal) blend from top to bottom colour (RGB or RGBA)."""
    if len(top) == 3:
        top = tuple(top) + (255,)
    if len(bottom) == 3:
        bottom = tuple(bottom) + (255,)
    n = width if horizontal else height
    strip = Image.new("RGBA", (n, 1) if horizontal else (1, n))
    for i in range(n):
        t = i / max(1, n - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        strip.putpixel((i, 0) if horizontal else (0, i), c)
    return strip.resize((width, height), Image.Resampling.BILINEAR)


def radial(size, inner, outer, power=1.0):
    """A round glow: inner colour in the middle to outer at the rim and beyond."""
    mask = Image.radial_gradient("L").resize((size, size), Image.Resampling.BILINEAR)
    if power != 1.0:
        mask = mask.point(lambda v: round(255 * (v / 255) ** power))
    a = Image.new("RGBA", (size, size), tuple(inner) + ((255,) if len(inner) == 3 else ()))
    b = Image.new("RGBA", (size, size), tuple(outer) + ((255,) if len(outer) == 3 else ()))
    return Image.composite(b, a, mask)


def glow(size, colour, strength=1.0):
    """A soft light of colour fading to nothing."""
    g = Image.radial_gradient("L").resize((size, size), Image.Resampling.BILINEAR)
    alpha = g.point(lambda v: round(255 * strength * max(0.0, 1 - v / 255) ** 2))
    out = Image.new("RGBA", (size, size), tuple(colour) + (255,))
    out.putalpha(alpha)
    return out


def rounded(canvas, box, radius, fill, outline=None, width=0):
    w, h = canvas.size

    def paint(d, k, _):
        d.rounded_rectangle([c * k for c in box], radius * k, fill=fill, outline=outline, width=width * k)
    canvas.alpha_composite(smooth(w, h, paint))


def speckled(width, height, base, spread, seed, count=None):
    """Base colour flecked with lighter and darker specks, for cork, paper and
    walls (flecks, not noise in every pixel, so the picture stays small)."""
    rng = seeded("specks", seed)
    img = Image.new("RGBA", (width, height), tuple(base) + (255,))
    dr = ImageDraw.Draw(img)
    for _ in range(count if count is not None else width * height // 300):
        x, y = rng.randrange(width), rng.randrange(height)
        r = rng.choice((1, 1, 2, 3))
        c = mix(base, (0, 0, 0) if rng.random() < 0.5 else (255, 255, 255), spread / 100)
        dr.ellipse([x - r, y - r, x + r, y + r], fill=c + (255,))
    return img


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def lighter(c, t):
    return mix(c, (255, 255, 255), t)


def fingerprint(size, colour=(40, 40, 60), seed=0):
    """Ridges of a fingertip: loops around a core, wavering a little."""
    rng = seeded("print", seed)
    wob = [rng.uniform(0, 6.28) for _ in range(4)]

    def paint(d, k, img):
        w, h = size[0] * k, size[1] * k
        cx, cy = w * 0.5, h * 0.56
        for i in range(3, 40):
            r = i * min(w, h) * 0.013
            pts = []
            for a in range(0, 361, 4):
                t = math.radians(a)
                rr = r * (1 + 0.04 * math.sin(3 * t + wob[0]) + 0.03 * math.sin(5 * t + wob[1] + i * 0.3))
                x = cx + rr * 0.78 * math.cos(t)
                y = cy - rr * math.sin(t) * (1.0 if math.sin(t) > 0 else 0.75)
                pts.append((x, y))
            gap = rng.randint(0, 80)
            keep = [p for j, p in enumerate(pts) if not (gap <= j < gap + rng.randint(3, 9))]
            d.line(keep, fill=colour + (255,), width=max(2, int(k * min(w, h) / k * 0.012)))
        mask = Image.new("L", img.size, 0)
        ImageDraw.Draw(mask).ellipse([w * 0.14, h * 0.06, w * 0.86, h * 0.98], fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(k * 4))
        img.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
    return smooth(size[0], size[1], paint)


def has_icon(name, source=FLAT):
    """Whether the emoji set has that name."""
    data = icon_set(source)
    return name in data["icons"] or name in data.get("aliases", {})
