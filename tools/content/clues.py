"""The clues of the case screens: the things a case's evidence and its two
suspects carry (pins, buttons, badges, brooches, the prints on file), drawn
by one hand wherever they appear, so that a twin is the same picture on the
evidence and on the culprit, and where each one was drawn, for the record the
content check reads (drawn.txt)."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as d

# Across, in pixels. Each thing's symbol lies on a plain field of its own
# (a pin's white face, a button's body), inside a box whose edge is all
# field, and is at least 30 across: readable when the case screen is shown
# on a phone.
ITEM = 72
INK = (40, 40, 60)
GOLD = (214, 168, 60)
FACE = (250, 248, 240)

# (role, case, box, symbol box) of each clue drawn, by picture; boxes in the
# picture's pixels, rows from the top, (x0, y0, x1, y1) with x1 and y1 past it.
DRAWN = {}


def remember(picture, role, case, box, symbol_box):
    DRAWN.setdefault(picture, []).append((role, case, tuple(box), tuple(symbol_box)))


def _square_in_circle(size, r):
    """The largest whole-pixel square centred in the picture inside a circle of radius r."""
    side = int(r * math.sqrt(2)) - 1
    a = (size - side) // 2
    return (a, a, a + side, a + side)


def _symbol(image, name, box, silhouette=None, margin=2):
    """The emoji `name` fitted in box (less a margin), or its silhouette in that colour."""
    x0, y0, x1, y1 = box
    icon = d.icon(name, x1 - x0 - 2 * margin, y1 - y0 - 2 * margin)
    if silhouette:
        icon = d.silhouette(icon, silhouette)
    d.put(image, icon, (x0 + x1) / 2, (y0 + y1) / 2)


def pin(symbol, colour, size=ITEM):
    """An enamel pin: a rim in its colour round a white face with the symbol."""
    face = size * 0.105

    def paint(dr, k, _):
        dr.ellipse([k, k, (size - 1) * k, (size - 1) * k], fill=d.darker(colour, 0.35) + (255,))
        dr.ellipse([3 * k, 3 * k, (size - 3) * k, (size - 3) * k], fill=colour + (255,))
        dr.arc([4 * k, 4 * k, (size - 4) * k, (size - 4) * k], 200, 250, fill=d.lighter(colour, 0.55) + (255,),
               width=2 * k)
        dr.ellipse([face * k, face * k, (size - face) * k, (size - face) * k], fill=FACE + (255,))
    img = d.smooth(size, size, paint)
    box = _square_in_circle(size, size / 2 - face - 0.5)
    _symbol(img, symbol, box)
    return img, box


def button(symbol, colour, size=ITEM):
    """A coat button in its colour, the symbol raised on it in a pale tint."""
    def paint(dr, k, _):
        dr.ellipse([k, k, (size - 1) * k, (size - 1) * k], fill=d.darker(colour, 0.45) + (255,))
        dr.ellipse([3 * k, 3 * k, (size - 3) * k, (size - 3) * k], fill=colour + (255,))
        dr.ellipse([7 * k, 7 * k, (size - 7) * k, (size - 7) * k], outline=d.darker(colour, 0.25) + (255,),
                   width=2 * k)
        dr.arc([4 * k, 4 * k, (size - 4) * k, (size - 4) * k], 190, 260, fill=d.lighter(colour, 0.5) + (255,),
               width=2 * k)
    img = d.smooth(size, size, paint)
    box = _square_in_circle(size, size / 2 - 9.5)
    _symbol(img, symbol, box, silhouette=d.mix(colour, (255, 255, 255), 0.85))
    return img, box


def badge(symbol, colour, size=ITEM):
    """A guild's or a ward's badge: a shield in its colour, the symbol on a white field."""
    def shield(dr, k, inset, fill):
        x0, x1, top = inset, size - inset, inset
        mid, tip = size * 0.58, size - inset * 0.6
        pts = [(x0, top + 4), (size / 2, top), (x1, top + 4), (x1, mid), (size / 2, tip), (x0, mid)]
        dr.polygon([(x * k, y * k) for x, y in pts], fill=fill)

    def paint(dr, k, _):
        shield(dr, k, 1, d.darker(colour, 0.4) + (255,))
        shield(dr, k, 3, colour + (255,))
        shield(dr, k, 8, FACE + (255,))
    img = d.smooth(size, size, paint)
    side = round(size / 2)
    x0 = (size - side) // 2
    box = (x0, round(size / 6), x0 + side, round(size / 6) + side)
    _symbol(img, symbol, box)
    return img, box


def brooch(symbol, colour, size=ITEM):
    """A brooch: a scalloped gold setting, a ring of enamel in its colour and a white cameo."""
    cameo = size / 2 - 12

    def paint(dr, k, _):
        c = size / 2
        for i in range(12):
            a = i * math.pi / 6
            x, y = c + (c - 6) * math.cos(a), c + (c - 6) * math.sin(a)
            dr.ellipse([(x - 5.5) * k, (y - 5.5) * k, (x + 5.5) * k, (y + 5.5) * k], fill=GOLD + (255,))
        dr.ellipse([4 * k, 4 * k, (size - 4) * k, (size - 4) * k], fill=d.darker(GOLD, 0.3) + (255,))
        dr.ellipse([6 * k, 6 * k, (size - 6) * k, (size - 6) * k], fill=colour + (255,))
        dr.ellipse([(c - cameo) * k, (c - cameo) * k, (c + cameo) * k, (c + cameo) * k], fill=FACE + (255,))
    img = d.smooth(size, size, paint)
    box = _square_in_circle(size, cameo - 0.5)
    _symbol(img, symbol, box)
    return img, box


WORN = {"pin": pin, "button": button, "badge": badge, "brooch": brooch}


def worn(kind, symbol, colour, size=ITEM):
    return WORN[kind](symbol, colour, size)


# ---------------------------------------------------------------- prints

PATTERNS = ("whorl", "loop-left", "loop-right", "arch")
RIDGES = 6


def print_pattern(pattern, w, h, colour=INK):
    """A fingertip's print of few, bold ridges, so that its pattern (a whorl,
    a loop opening to the left or to the right, an arch) reads at a glance at
    any size: the same drawing scaled, its ridges as many and as thick for
    their size."""
    if pattern not in PATTERNS:
        raise KeyError("no print pattern %r" % pattern)

    def paint(dr, k, img):
        W, H = w * k, h * k
        gap = min(W, H) * 0.46 / RIDGES
        lw = max(2, round(gap * 0.5))
        cx, cy = W * 0.5, H * 0.5
        ink = colour + (255,)

        def line(pts):
            dr.line(pts, fill=ink, width=lw, joint="curve")
            for x, y in (pts[0], pts[-1]):
                dr.ellipse([x - lw / 2, y - lw / 2, x + lw / 2, y + lw / 2], fill=ink)

        if pattern == "whorl":
            # a double spiral round the core, as a whorl's ridges run
            for start in (0.0, math.pi):
                pts = []
                turns = RIDGES / 2 + 2
                for s in range(0, int(turns * 48) + 1):
                    a = start + s * math.pi / 24
                    r = gap * (0.6 + (a - start) / math.pi)
                    pts.append((cx + r * 0.84 * math.cos(a), cy + r * math.sin(a)))
                line(pts)
        elif pattern == "arch":
            for i in range(-RIDGES - 3, RIDGES + 3):
                base = cy + gap * (i + 1.5)
                rise = gap * 3.2 * max(0.0, 1 - abs(i + 1) / (RIDGES + 3))
                pts = []
                for s in range(0, 41):
                    x = W * s / 40
                    t = (x - cx) / (W * 0.28)
                    pts.append((x, base - rise * math.exp(-t * t)))
                dr.line(pts, fill=ink, width=lw, joint="curve")
        else:
            # hairpins nested round the core, open down and to one side
            side = 1 if pattern == "loop-right" else -1
            ux, uy = side * math.cos(math.radians(55)), math.sin(math.radians(55))
            nx, ny = -uy, ux
            core_x, core_y = cx - ux * gap * 1.5, cy - uy * gap * 1.5
            for i in range(1, RIDGES + 1):
                r = gap * (i - 0.35)
                pts = []
                for s in range(0, 25):
                    a = math.pi * s / 24
                    pts.append((core_x + r * (math.cos(a) * nx - math.sin(a) * ux),
                                core_y + r * (math.cos(a) * ny - math.sin(a) * uy)))
                reach = W + H
                pts.insert(0, (pts[0][0] + ux * reach, pts[0][1] + uy * reach))
                pts.append((pts[-1][0] + ux * reach, pts[-1][1] + uy * reach))
                dr.line(pts, fill=ink, width=lw, joint="curve")
            dr.ellipse([core_x - lw, core_y - lw, core_x + lw, core_y + lw], fill=ink)
            # the ridges that flow over the loop from side to side
            for j in range(1, 6):
                base = core_y - gap * (RIDGES - 0.35) - gap * (j - 0.2)
                pts = []
                for s in range(0, 41):
                    x = W * s / 40
                    t = (x - core_x) / (W * 0.5)
                    pts.append((x, base + gap * 4 * t * t + side * gap * 0.0))
                dr.line(pts, fill=ink, width=lw, joint="curve")
        mask = Image.new("L", img.size, 0)
        ImageDraw.Draw(mask).ellipse([W * 0.06, H * 0.03, W * 0.94, H * 0.98], fill=255)
        img.putalpha(ImageChops.multiply(img.getchannel("A"), mask.filter(ImageFilter.GaussianBlur(k))))
    return d.smooth(w, h, paint)


def print_card(pattern, w, h, label):
    """A print on file: a small white card with the finger it was taken from.
    The print's box is returned with the card."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d.rounded(img, (1, 1, w - 2, h - 2), 6, (250, 250, 244, 255), outline=(120, 120, 130, 255), width=2)
    d.text(img, label, w / 2, 11, w - 10, 12, (110, 30, 30, 255))
    pw, ph = w - 14, h - 28
    box = (7, 22, 7 + pw, 22 + ph)
    img.alpha_composite(print_pattern(pattern, pw, ph), (box[0], box[1]))
    return img, box


# ---------------------------------------------------------------- placing

def put_worn(img, picture, role, case, kind, symbol, colour, cx, cy, size=ITEM, shadow=True):
    """A worn clue drawn on `img` centred at (cx, cy) (whole pixels, so that a
    twin is the same pixels wherever it lies), and remembered."""
    item, box = worn(kind, symbol, colour, size)
    x0, y0 = round(cx - size / 2), round(cy - size / 2)
    if shadow:
        d.put(img, d.shadow_of(item, 2, 0.5), x0 + size / 2 + 2, y0 + size / 2 + 3)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    layer.paste(item, (x0, y0))
    img.alpha_composite(layer)
    if role:
        remember(picture, role, case, (x0, y0, x0 + size, y0 + size),
                 (x0 + box[0], y0 + box[1], x0 + box[2], y0 + box[3]))


def put_print(img, picture, role, case, pattern, x0, y0, w, h, colour=INK):
    """A print drawn on `img` with its top left at (x0, y0), and remembered."""
    img.alpha_composite(print_pattern(pattern, w, h, colour), (x0, y0))
    if role:
        remember(picture, role, case, (x0, y0, x0 + w, y0 + h), (x0, y0, x0 + w, y0 + h))


def put_print_card(img, picture, role, case, pattern, label, x0, y0, w, h):
    card, box = print_card(pattern, w, h, label)
    d.put(img, d.shadow_of(card, 3, 0.45), x0 + w / 2 + 3, y0 + h / 2 + 4)
    img.alpha_composite(card, (x0, y0))
    if role:
        b = (x0 + box[0], y0 + box[1], x0 + box[2], y0 + box[3])
        remember(picture, role, case, b, b)
