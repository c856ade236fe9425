"""The seventeen places of the crime scenes, each drawn around where its
case's objects lie (the game's layout fixes their boxes): the floor, shelf,
table, sand or reeds under each one, the walls and the sky well clear of
them, and what stands in front of some of them on the foreground. Every
surface is named on the scene as it is drawn (scenes.Scene), so the clutter
lies on surfaces too and the record says what each object lies on."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as d
import scenes
from scenes import H, PANEL_ROW, W, art
from cases import BODIES, BOMB, WATER


# ---------------------------------------------------------------- pieces of places

def gradient_box(s, box, top, bottom, kind=None, horizontal=False):
    x0, y0, x1, y1 = [round(v) for v in box]
    s.img.alpha_composite(d.gradient(x1 - x0, y1 - y0, top, bottom, horizontal), (x0, y0))
    if kind:
        s.box(kind, x0, y0, x1, y1)


def polygon(s, kind, points, fill, outline=None, width=1, front=False):
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ImageDraw.Draw(layer).polygon(points, fill=fill + (255,) if len(fill) == 3 else fill,
                                  outline=outline, width=width)
    s.img.alpha_composite(layer)
    if front:
        s.front.alpha_composite(layer)
    if kind:
        s.area(kind, points, screen=front)


def speckle(s, box, colour, count, seed, sizes=(1, 1, 2), alpha=90, within=None):
    """Flecks over a box (or only over the polygon `within`): grit on a
    floor, sand, the grain of a wall."""
    rng = d.seeded("speckle", s.case, seed)
    if within:
        box = (min(p[0] for p in within), min(p[1] for p in within), max(p[0] for p in within),
               max(p[1] for p in within))
    x0, y0, x1, y1 = box
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    dr = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.choice(sizes)
        c = d.mix(colour, (0, 0, 0) if rng.random() < 0.5 else (255, 255, 255), rng.uniform(0.1, 0.3))
        dr.ellipse([x - r, y - r, x + r, y + r], fill=c + (alpha,))
    if within:
        mask = Image.new("L", (W, H), 0)
        ImageDraw.Draw(mask).polygon(within, fill=255)
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    s.img.alpha_composite(layer)


def sky(s, bottom, top_colour, bottom_colour, stars=0, moon=None):
    """The sky above row `bottom`, as the title's, with its stars; the moon
    shaded."""
    scenes.sky(s.img, top_colour, bottom_colour, round(bottom), stars, seed=s.case)
    s.box("sky", 0, 0, W, round(bottom))
    if moon:
        x, y, r = moon
        s.put(d.glow(r * 6, (200, 210, 255), 0.45), x, y)
        s.put(art("full-moon", 2 * r), x, y)


def wall(s, y0, y1, colour, pattern="plain", x0=0, x1=W, kind="wall"):
    """A wall from row y0 to y1: plain plaster with its grain, papered in
    stripes, panelled, tiled, or brick; darker toward the ceiling and a
    skirting board along its foot."""
    x0, x1, y0, y1 = round(x0), round(x1), round(y0), round(y1)
    tex = d.speckled(x1 - x0, y1 - y0, colour, 5, "wall%d" % s.case, count=(x1 - x0) * (y1 - y0) // 400)
    dr = ImageDraw.Draw(tex)
    if pattern == "stripes":
        for x in range(0, x1 - x0, 56):
            dr.rectangle([x, 0, x + 24, y1 - y0], fill=d.darker(colour, 0.06) + (255,))
            dr.line([x + 27, 0, x + 27, y1 - y0], fill=d.lighter(colour, 0.08) + (255,), width=2)
    elif pattern == "panels":
        for x in range(10, x1 - x0, 150):
            dr.rectangle([x, (y1 - y0) * 0.55, x + 130, y1 - y0 - 30], outline=d.darker(colour, 0.25) + (255,), width=4)
            dr.line([x + 4, (y1 - y0) * 0.55 + 4, x + 126, (y1 - y0) * 0.55 + 4], fill=d.lighter(colour, 0.15) + (255,), width=2)
        dr.rectangle([0, (y1 - y0) * 0.5, x1 - x0, (y1 - y0) * 0.5 + 10], fill=d.darker(colour, 0.3) + (255,))
    elif pattern == "tiles":
        for x in range(0, x1 - x0, 40):
            for y in range(0, y1 - y0, 40):
                dr.rectangle([x, y, x + 38, y + 38], fill=d.lighter(colour, 0.08) + (255,),
                             outline=d.darker(colour, 0.18) + (255,))
    elif pattern == "brick":
        mortar = d.darker(colour, 0.35)
        rng = d.seeded("brick", s.case, x0, y0)
        dr.rectangle([0, 0, x1 - x0, y1 - y0], fill=mortar + (255,))
        for row, y in enumerate(range(0, y1 - y0, 16)):
            off = 0 if row % 2 else -14
            for x in range(off, x1 - x0, 30):
                c = d.mix(colour, (0, 0, 0) if rng.random() < 0.5 else (255, 255, 255), rng.uniform(0, 0.12))
                dr.rectangle([x + 1, y + 1, x + 27, y + 13], fill=c + (255,))
    s.img.alpha_composite(tex, (x0, y0))
    shade = d.gradient(x1 - x0, max(1, y1 - y0), (0, 0, 0, 90), (0, 0, 0, 0))
    s.img.alpha_composite(shade, (x0, y0))
    s.box(kind, x0, y0, x1, y1)


def skirting(s, row, colour, x0=0, x1=W):
    dr = s.draw()
    dr.rectangle([x0, row - 14, x1, row], fill=colour + (255,))
    dr.line([x0, row - 14, x1, row - 14], fill=d.lighter(colour, 0.25) + (255,), width=2)
    s.box("front", x0, row - 14, x1, row)


def boards(s, y0, colour, y1=H, kind="floor", seed=0, x0=0, x1=W):
    """Floorboards from row y0, widening toward the viewer."""
    rng = d.seeded("boards", s.case, seed)
    dr = s.draw()
    dr.rectangle([x0, y0, x1, y1], fill=colour + (255,))
    y, step = y0, 14
    while y < y1:
        shade = rng.uniform(-0.06, 0.06)
        c = d.lighter(colour, shade) if shade > 0 else d.darker(colour, -shade)
        dr.rectangle([x0, y, x1, min(y1, y + step)], fill=c + (255,))
        dr.line([x0, y, x1, y], fill=d.darker(colour, 0.35) + (255,), width=2)
        for x in range(x0 + rng.randrange(0, 180), x1, rng.randint(150, 240)):
            dr.line([x, y, x, min(y1, y + step)], fill=d.darker(colour, 0.3) + (255,), width=2)
        y += step
        step = int(step * 1.1) + 1
    speckle(s, (x0, y0, x1, y1), colour, (x1 - x0) * (y1 - y0) // 900, "boards%d" % seed, alpha=70)
    s.box(kind, x0, y0, x1, y1)


def tiles(s, y0, a, b, size=48, y1=H, kind="floor", x0=0, x1=W):
    dr = s.draw()
    rows = 0
    y = y0
    while y < y1:
        h = size * (0.6 + 0.4 * (y - y0) / max(1, H - y0))
        for col, x in enumerate(range(x0, x1, size)):
            dr.rectangle([x, y, x + size, y + h], fill=(a if (rows + col) % 2 else b) + (255,))
        y += h
        rows += 1
    s.box(kind, x0, y0, x1, y1)


def concrete(s, y0, colour, y1=H, kind="floor", seed=0, x0=0, x1=W):
    gradient_box(s, (x0, y0, x1, y1), d.darker(colour, 0.12), colour)
    speckle(s, (x0, y0, x1, y1), colour, (x1 - x0) * (y1 - y0) // 250, "concrete%d" % seed, sizes=(1, 1, 2, 3))
    rng = d.seeded("cracks", s.case, seed)
    dr = s.draw()
    for _ in range(6):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        pts = [(x, y)]
        for _ in range(5):
            x, y = x + rng.uniform(-30, 30), y + rng.uniform(-8, 14)
            pts.append((x, y))
        dr.line(pts, fill=d.darker(colour, 0.3) + (255,), width=1)
    s.box(kind, x0, y0, x1, y1)


def rug(s, cx, cy, w, h, colour, border=None):
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    dr = ImageDraw.Draw(layer)
    dr.ellipse([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2], fill=colour + (255,))
    dr.ellipse([cx - w / 2 + 20, cy - h / 2 + 12, cx + w / 2 - 20, cy + h / 2 - 12],
               outline=(border or d.lighter(colour, 0.3)) + (255,), width=6)
    dr.ellipse([cx - w / 2 + 44, cy - h / 2 + 26, cx + w / 2 - 44, cy + h / 2 - 26],
               outline=d.darker(colour, 0.25) + (255,), width=3)
    s.img.alpha_composite(layer)
    s.area("rug", [(cx + w / 2 * math.cos(t * math.pi / 16), cy + h / 2 * math.sin(t * math.pi / 16)) for t in range(32)])


def shelf(s, x0, x1, row, colour=(120, 78, 45), kind="shelf", brackets=True, front=False):
    """A shelf board whose top is at `row`."""
    dr = s.draw()
    dr.rectangle([x0 + 4, row + 4, x1 + 4, row + 18], fill=(0, 0, 0, 60))
    dr.rectangle([x0, row - 2, x1, row + 9], fill=colour + (255,))
    dr.line([x0, row - 2, x1, row - 2], fill=d.lighter(colour, 0.3) + (255,), width=2)
    dr.rectangle([x0, row + 7, x1, row + 10], fill=d.darker(colour, 0.35) + (255,))
    if brackets:
        for bx in (x0 + 14, x1 - 24):
            dr.polygon([(bx, row + 10), (bx + 10, row + 10), (bx + 10, row + 30)], fill=d.darker(colour, 0.3) + (255,))
    s.box("front", x0, row + 2, x1, row + 12)
    s.edge(kind, x0, x1, row)
    s.shadow(points=[(x0, row + 10), (x1, row + 10), (x1 + 6, row + 34), (x0 + 6, row + 34)], strength=0.25, blur=6)


def table_front(s, x0, x1, row, colour=(120, 80, 50), legs=100, kind="table", cloth=None, apron=22):
    """A table seen from the front: its top at `row`, legs below."""
    dr = s.draw()
    if cloth:
        dr.rectangle([x0 - 6, row - 3, x1 + 6, row + apron + 20], fill=cloth + (255,))
        dr.line([x0 - 6, row - 3, x1 + 6, row - 3], fill=d.lighter(cloth, 0.4) + (255,), width=3)
        for x in range(round(x0), round(x1), 26):
            dr.line([x, row + 4, x + 4, row + apron + 20], fill=d.darker(cloth, 0.1) + (255,), width=2)
        bottom = row + apron + 20
    else:
        dr.rectangle([x0, row - 3, x1, row + 12], fill=colour + (255,))
        dr.line([x0, row - 3, x1, row - 3], fill=d.lighter(colour, 0.3) + (255,), width=2)
        dr.rectangle([x0 + 8, row + 12, x1 - 8, row + apron], fill=d.darker(colour, 0.3) + (255,))
        bottom = row + apron
    for lx in (x0 + 12, x1 - 26):
        dr.rectangle([lx, bottom, lx + 14, row + legs], fill=d.darker(colour, 0.2) + (255,))
    s.box("front", x0, row + 3, x1, bottom)
    s.edge(kind, x0, x1, row)
    s.shadow(points=[(x0 + 10, row + 14), (x1 - 10, row + 14), (x1, row + legs), (x0, row + legs)],
             strength=0.35, blur=14)


def table_top(s, box, colour, kind="table", legs=60, cloth=None, round_top=False):
    """A table seen from above: its top is a surface (a whole area things lie
    on), its edge and legs below it."""
    x0, y0, x1, y1 = box
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    dr = ImageDraw.Draw(layer)
    top = cloth or colour
    for lx in ((x0 + 30, x1 - 44) if not round_top else ((x0 + x1) / 2 - 8,)):
        dr.rectangle([lx, y1, lx + 16, y1 + legs], fill=d.darker(colour, 0.35) + (255,))
    if round_top:
        dr.ellipse([x0, y0 + 10, x1, y1 + 10], fill=d.darker(top, 0.3) + (255,))
        dr.ellipse([x0, y0, x1, y1], fill=top + (255,))
        dr.ellipse([x0 + 14, y0 + 8, x1 - 14, y1 - 8], outline=d.lighter(top, 0.2) + (255,), width=3)
        pts = [((x0 + x1) / 2 + (x1 - x0) / 2 * math.cos(t * math.pi / 16),
                (y0 + y1) / 2 + (y1 - y0) / 2 * math.sin(t * math.pi / 16)) for t in range(32)]
    else:
        dr.rectangle([x0, y1, x1, y1 + 14], fill=d.darker(top, 0.3) + (255,))
        dr.rectangle([x0, y0, x1, y1], fill=top + (255,))
        dr.rectangle([x0 + 6, y0 + 6, x1 - 6, y1 - 6], outline=d.lighter(top, 0.15) + (255,), width=2)
        pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    s.img.alpha_composite(layer)
    s.shadow(ellipse=[x0, y1, x1, y1 + legs + 10], strength=0.35, blur=16)
    s.area("front", [(x0, y1), (x1, y1), (x1, y1 + 14), (x0, y1 + 14)])
    s.area(kind, pts)


def cabinet(s, x0, x1, row, bottom, colour, kind="cabinet", doors=2, knobs=True, drawers=False):
    """A cupboard, a counter, a chest of drawers: its top at `row`."""
    dr = s.draw()
    dr.rectangle([x0, row, x1, bottom], fill=colour + (255,))
    dr.rectangle([x0 - 4, row - 1, x1 + 4, row + 10], fill=d.lighter(colour, 0.12) + (255,))
    dr.line([x0 - 4, row - 1, x1 + 4, row - 1], fill=d.lighter(colour, 0.35) + (255,), width=2)
    if drawers:
        n = max(2, round((bottom - row) / 40))
        step = (bottom - row - 16) / n
        for i in range(n):
            y = row + 14 + i * step
            dr.rectangle([x0 + 8, y, x1 - 8, y + step - 6], outline=d.darker(colour, 0.3) + (255,), width=3)
            dr.rectangle([(x0 + x1) / 2 - 12, y + step / 2 - 5, (x0 + x1) / 2 + 12, y + step / 2], fill=(210, 180, 90, 255))
    else:
        w = (x1 - x0 - 12) / doors
        for i in range(doors):
            a = x0 + 8 + i * w
            dr.rectangle([a, row + 16, a + w - 6, bottom - 10], outline=d.darker(colour, 0.3) + (255,), width=3)
            if knobs:
                kx = a + (w - 6) * (0.85 if i % 2 == 0 else 0.15)
                dr.ellipse([kx - 4, (row + bottom) / 2 - 4, kx + 4, (row + bottom) / 2 + 4], fill=(215, 185, 90, 255))
    s.box("front", x0 - 4, row + 5, x1 + 4, bottom)
    s.edge(kind, x0 - 4, x1 + 4, row)
    s.shadow(points=[(x0 - 10, bottom - 4), (x1 + 10, bottom - 4), (x1 + 22, bottom + 16), (x0 - 4, bottom + 16)],
             strength=0.4, blur=8)


def window(s, x, y, w, h, night=True, curtain=(150, 40, 40), frame=(90, 60, 40), sill=None):
    """A window (nothing lies on its panes); a sill below it if `sill` is the
    sill's colour, a surface things stand on."""
    dr = s.draw()
    dr.rectangle([x - 10, y - 10, x + w + 10, y + h + 10], fill=frame + (255,))
    pane = d.gradient(w, h, (15, 20, 60) if night else (120, 180, 240), (60, 50, 110) if night else (200, 230, 250))
    s.img.alpha_composite(pane, (x, y))
    if night:
        s.put(art("crescent-moon", min(w, h) * 0.3), x + w * 0.7, y + h * 0.3)
    dr = s.draw()
    dr.line([x + w // 2, y, x + w // 2, y + h], fill=frame + (255,), width=8)
    dr.line([x, y + h // 2, x + w, y + h // 2], fill=frame + (255,), width=8)
    s.box("window", x - 10, y - 10, x + w + 10, y + h + 10)
    if sill:
        shelf(s, x - 24, x + w + 24, y + h + 12, sill, kind="sill", brackets=False)
    if curtain:
        for side in (x - 34, x + w - 16):
            dr.rectangle([side, y - 24, side + 50, y + h + 34], fill=curtain + (255,))
            for k in range(4):
                dr.line([side + 8 + k * 11, y - 24, side + 8 + k * 11, y + h + 34],
                        fill=d.darker(curtain, 0.3) + (255,), width=3)
            s.box("wall", side, y - 24, side + 50, y + h + 34)
    s.lamp(x + w / 2, y + h / 2, max(w, h) * 1.1, (120, 130, 170) if night else (255, 250, 230), 0.25)


def door(s, x, y, w, h, colour=(110, 70, 40)):
    dr = s.draw()
    dr.rectangle([x - 8, y - 8, x + w + 8, y + h], fill=d.darker(colour, 0.4) + (255,))
    dr.rectangle([x, y, x + w, y + h], fill=colour + (255,))
    for px, py in ((x + 15, y + 15), (x + 15, y + h // 2 + 10)):
        dr.rectangle([px, py, px + w - 30, py + h // 2 - 40], outline=d.darker(colour, 0.3) + (255,), width=4)
    dr.ellipse([x + w - 28, y + h // 2 - 8, x + w - 12, y + h // 2 + 8], fill=(220, 190, 80, 255))
    s.box("wall", x - 8, y - 8, x + w + 8, y + h)


def standing(s, name, x, foot, size, flip=False, kind="front", top=None, shadow=0.35, front=False, top_kind="table"):
    """A big thing standing on the floor with its foot at row `foot` (a bed,
    a chair, a barrel): nothing lies on its face; `top` is the row of a top
    that holds things, as a share of its height from its top."""
    image = art(name, size, flip=flip)
    cy = foot - image.height / 2
    if front:
        x = s.screen_place(image, x, cy)
    s.shadow(ellipse=[x - image.width * 0.5, foot - 10, x + image.width * 0.5, foot + 14], strength=shadow, blur=10)
    s.put(image, x, cy, front=front)
    x0, y0 = x - image.width / 2, cy - image.height / 2
    s.box(kind, x0 + image.width * 0.08, y0 + image.height * 0.1, x0 + image.width * 0.92, foot, screen=front)
    if top is not None:
        s.edge(top_kind, x0 + image.width * 0.12, x0 + image.width * 0.88, y0 + image.height * top)
    return image


def lying(s, name, x, y, size, rotate=0, flip=False, front=False, kind=None):
    """A thing lying flat on a surface, centred at (x, y), with a soft shadow."""
    image = art(name, size, rotate=rotate, flip=flip)
    s.put(d.shadow_of(image, 4, 0.35), x + 4, y + 5, front=False)
    s.put(image, x, y, front=front)
    if kind:
        s.box(kind, x - image.width / 2, y - image.height / 2, x + image.width / 2, y + image.height / 2)
    return image


def desk_lamp(s, x, foot, size=70, colour=(40, 90, 60)):
    """A reading lamp standing on a desk, its light on what lies below it."""
    dr = s.draw()
    h = size
    dr.ellipse([x - size * 0.25, foot - 8, x + size * 0.25, foot], fill=(60, 50, 40, 255))
    dr.line([x, foot - 4, x + size * 0.1, foot - h * 0.7], fill=(80, 70, 50, 255), width=4)
    dr.polygon([(x - size * 0.2, foot - h * 0.62), (x + size * 0.45, foot - h * 0.62), (x + size * 0.3, foot - h),
                (x - size * 0.05, foot - h)], fill=colour + (255,))
    dr.line([(x - size * 0.2, foot - h * 0.62), (x + size * 0.45, foot - h * 0.62)], fill=(255, 235, 170, 255), width=3)
    s.box("front", x - size * 0.25, foot - h, x + size * 0.45, foot)
    s.lamp(x + size * 0.1, foot - h * 0.3, size * 3.2, (255, 215, 140), 0.5)


def keep_body_clear(s):
    if s.case in BODIES:
        x, y = BODIES[s.case][1]
        s.keep_clear(x - 150, H - y - 80, x + 150, H - y + 80)


# ---------------------------------------------------------------- places

def shore(s):
    """A lake at dusk from its near bank: the far shore of sand and mud with
    reeds along the water, where things were thrown; the lake in the middle;
    a beach on the left where the body lies; the near bank below."""
    s.ambient = (215, 200, 195)
    sky(s, 90, (50, 45, 95), (235, 150, 95), stars=20)
    polygon(s, "sky", [(0, 70), (200, 40), (420, 62), (640, 30), (860, 58), (1024, 36), (1024, 100), (0, 100)],
            (70, 60, 100))
    rng = d.seeded("trees", s.case)
    for x in range(-20, W + 40, 34):
        tree = art(rng.choice(["evergreen-tree", "deciduous-tree"]), rng.randint(60, 86))
        s.put(d.tinted(tree, (40, 50, 60), 0.35), x + rng.randint(-8, 8), 100 - tree.height / 2 + rng.randint(0, 18))
    s.box("sky", 0, 0, W, 100)
    # the lake, under everything else
    water_poly = [(0, 120), (W, 120), (W, 600), (0, 600)]
    polygon(s, "water", water_poly, (40, 85, 125))
    gradient_box(s, (0, 120, W, 600), (70, 105, 140), (25, 60, 95))
    s.area("water", water_poly)
    dr = s.draw()
    for _ in range(150):
        x, y = rng.randint(0, W), rng.randint(130, 590)
        l = rng.randint(10, 44)
        dr.line([x, y, x + l, y], fill=(170, 200, 225, 110), width=2)
    s.shadow(points=[(0, 112), (W, 112), (W, 170), (0, 170)], strength=0.35, blur=20)
    # the far bank: grass under the trees
    polygon(s, "grass", [(0, 96), (W, 96), (W, 150), (760, 146), (600, 140), (440, 150), (260, 158), (0, 156)],
            (78, 105, 52))
    # the far shore, sand and mud, coming down to the water on the right
    shore_poly = [(440, 142), (600, 136), (780, 138), (W, 134), (W, 330), (930, 318), (820, 306), (700, 292),
                  (600, 276), (520, 248), (456, 214), (430, 176)]
    polygon(s, "sand", shore_poly, (176, 152, 112))
    speckle(s, None, (176, 152, 112), 1600, "shore", sizes=(1, 1, 2, 3), alpha=120, within=shore_poly)
    wet = [(456, 214), (520, 248), (600, 276), (700, 292), (820, 306), (930, 318), (W, 330), (W, 308),
           (930, 296), (820, 284), (700, 270), (610, 254), (540, 228), (480, 196)]
    polygon(s, "mud", wet, (120, 100, 76))
    for x, y in ((650, 170), (760, 190), (900, 168), (980, 250), (560, 180)):
        lying(s, "rock", x, y, rng.randint(22, 34))
    log = art("wood", 90, rotate=80)
    s.put(d.shadow_of(log, 4, 0.4), 902, 288)
    s.put(log, 898, 283)
    s.box("front", 860, 270, 940, 300)
    # reeds: a bed in the cove where the shoe lies, and along the water by the bottle
    reeds(s, (470, 118, 640, 196), 60, "cove", front_share=0.3)
    reeds(s, (650, 214, 770, 292), 44, "bottle", front_share=0.35)
    reeds(s, (930, 280, 1024, 330), 16, "right", front_share=0.0)
    # the beach on the left, where the body lies
    beach = [(0, 240), (110, 250), (230, 286), (350, 330), (392, 400), (368, 470), (280, 520), (150, 548), (0, 560)]
    polygon(s, "sand", beach, (200, 176, 128))
    speckle(s, None, (200, 176, 128), 900, "beach", sizes=(1, 1, 2), alpha=110, within=beach)
    # the near bank
    near = [(0, 560), (260, 540), (560, 566), (800, 548), (W, 560), (W, H), (0, H)]
    polygon(s, "sand", near, (190, 166, 118))
    speckle(s, None, (190, 166, 118), 1600, "near", sizes=(1, 2, 3), alpha=100, within=near)
    polygon(s, "grass", [(0, 640), (300, 620), (620, 640), (W, 618), (W, H), (0, H)], (96, 118, 60))
    reeds(s, (0, 560, 120, 700), 30, "near-left", front_share=0.8)
    reeds(s, (880, 560, 1024, 700), 30, "near-right", front_share=0.8)
    # the waving water and the body keep clear
    _, _, (wx, wy) = WATER
    s.keep_clear(wx - 180, H - wy - 120, wx + 180, H - wy + 120)
    keep_body_clear(s)
    s.lamp(880, 30, 520, (255, 170, 110), 0.22)
    s.lamp(300, 420, 420, (255, 220, 180), 0.12)


def reeds(s, box, count, seed, front_share=0.3):
    """Reeds and bulrushes growing over a box, their feet along its bottom
    and over it; the front ones stand before what lies there."""
    rng = d.seeded("reeds", s.case, seed)
    x0, y0, x1, y1 = box
    base = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    front = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    stems = []
    for _ in range(count):
        stems.append((rng.uniform(x0, x1), rng.uniform(y0 + (y1 - y0) * 0.5, y1), rng.uniform(40, 90),
                      rng.uniform(-0.3, 0.3), rng.random() < front_share, rng.random() < 0.3))
    stems.sort(key=lambda t: t[1])
    for x, foot, height, lean, in_front, rush in stems:
        layer = front if in_front else base
        dr = ImageDraw.Draw(layer)
        green = d.mix((70, 95, 45), (150, 150, 80), rng.random())
        tip = (x + lean * height, foot - height)
        dr.line([(x, foot), ((x + tip[0]) / 2 + lean * 6, (foot + tip[1]) / 2), tip], fill=green + (255,), width=3)
        if rush:
            dr.rounded_rectangle([tip[0] - 4, tip[1] + 2, tip[0] + 4, tip[1] + 22], 4, fill=(95, 65, 40, 255))
        for _ in range(2):
            lx = x + rng.uniform(-3, 3)
            dr.line([(lx, foot), (lx + rng.uniform(-22, 22), foot - rng.uniform(18, 40))], fill=d.darker(green, 0.15) + (255,),
                    width=2)
    s.img.alpha_composite(base)
    s.img.alpha_composite(front)
    s.front.alpha_composite(front)
    s.box("reeds", x0, y0 + (y1 - y0) * 0.4, x1, y1)




def rest(s, k):
    """The row on which object k's foot rests: a shelf or a table put there holds it."""
    return round(s.foot(k)[1]) + 1


def books_on(s, x0, x1, row, seed, names=("closed-book", "green-book", "blue-book", "orange-book"), height=(34, 52),
             lean=True):
    """A row of books standing on a shelf board at `row`."""
    rng = d.seeded("books", s.case, seed)
    x = x0 + 4
    while x < x1 - 20:
        h = rng.randint(*height)
        book = art(rng.choice(names), h, rotate=rng.choice((0, 0, 0, 8, -8)) if lean else 0)
        if x + book.width > x1:
            break
        s.put(book, x + book.width / 2, row - book.height / 2)
        x += book.width * rng.uniform(0.75, 0.95)


def living_room(s):
    """A sitting room seen from above the door: the wall with its window,
    fireplace and bookcase along the top, the floor below with a rug where
    the body lay, a chest, a side table and a coffee table about it."""
    s.ambient = (200, 190, 180)
    wall(s, 0, 196, (178, 148, 118), "stripes")
    window(s, 60, 34, 160, 110, curtain=(130, 35, 45))
    # the fireplace and its mantel
    dr = s.draw()
    dr.rectangle([420, 70, 640, 196], fill=(150, 120, 100, 255))
    dr.rectangle([462, 104, 598, 196], fill=(35, 25, 22, 255))
    s.box("front", 420, 80, 640, 196)
    shelf(s, 408, 652, 74, (110, 80, 60), kind="mantel", brackets=False)
    s.put(art("fire", 70), 530, 166)
    s.lamp(530, 170, 260, (255, 150, 60), 0.35)
    # the bookcase
    dr.rectangle([700, 0, 1010, 196], fill=(80, 50, 30, 255))
    s.box("front", 700, 0, 1010, 196)
    for row in (60, 124, 188):
        shelf(s, 708, 1002, row, (105, 68, 40), brackets=False)
        books_on(s, 712, 998, row - 3, row, names=("books", "closed-book", "green-book", "blue-book"))
    skirting(s, 206, (110, 80, 60), 0, 700)
    boards(s, 206, (122, 84, 54))
    rug(s, 610, 330, 560, 210, (118, 32, 42))
    keep_body_clear(s)
    # the chest the key lies on
    cabinet(s, 262, 420, rest(s, 1), rest(s, 1) + 56, (120, 80, 50), kind="chest", doors=1, knobs=False)
    # the side table with the letter
    table_front(s, 846, 966, rest(s, 5), (110, 70, 45), legs=96)
    # the coffee table with the pill
    fx, fy = s.foot(3)
    table_top(s, (400, fy - 26, 600, fy + 22), (130, 90, 55), kind="table", legs=40)
    # the plant before the watch, a chair beside it
    standing(s, "chair", 330, 560, 150)
    standing(s, "potted-plant", 150, 540, 130, front=True)
    standing(s, "couch-and-lamp", 850, 690, 300)
    s.lamp(940, 430, 280, (255, 220, 160), 0.3)
    s.shadow(points=[(0, 206), (W, 206), (W, 240), (0, 240)], strength=0.25, blur=14)


def alley(s):
    """A back yard between buildings at night, seen from above: their walls
    along the top with lit windows, the cobbled yard below with its bins,
    crates and a parked car, the lamps' pools of light on it."""
    s.ambient = (120, 125, 165)
    sky(s, 40, (8, 10, 30), (30, 30, 70), stars=40, moon=(900, 24, 16))
    wall(s, 24, 150, (95, 52, 44), "brick", x0=0, x1=600)
    wall(s, 40, 150, (70, 64, 72), "brick", x0=600, x1=W)
    dr = s.draw()
    rng = d.seeded("alley", s.case)
    for x in range(30, 580, 90):
        dr.rectangle([x, 50, x + 40, 110], fill=((250, 215, 120) if rng.random() < 0.4 else (30, 26, 40)) + (255,))
    door(s, 700, 70, 70, 80, (60, 50, 45))
    for x in range(800, 1000, 80):
        dr.rectangle([x, 60, x + 36, 110], fill=((250, 215, 120) if rng.random() < 0.4 else (30, 26, 40)) + (255,))
    polygon(s, "cobbles", [(0, 150), (W, 150), (W, H), (0, H)], (62, 62, 70))
    dr = s.draw()
    y, step, row = 150, 12, 0
    while y < H:
        off = 0 if row % 2 else step
        for x in range(-off, W, step * 2 + 4):
            c = d.mix((62, 62, 70), (90, 88, 96), rng.random() * 0.6)
            dr.rounded_rectangle([x + 2, y + 2, x + step * 2, y + step - 1], 3, fill=c + (255,))
        y += step
        step = int(step * 1.06) + 1
        row += 1
    s.box("cobbles", 0, 150, W, H)
    s.shadow(points=[(0, 150), (W, 150), (W, 200), (0, 200)], strength=0.45, blur=18)
    # puddles
    for cx, cy, w, h in ((620, 330, 160, 40), (300, 520, 120, 30)):
        dr.ellipse([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2], fill=(40, 48, 70, 255))
        dr.arc([cx - w / 2 + 10, cy - h / 2 + 4, cx + w / 2 - 10, cy + h / 2 - 4], 200, 300, fill=(120, 130, 170, 255), width=2)
    standing(s, "wastebasket", 460, 230, 110)
    standing(s, "package", 40, 250, 90)
    standing(s, "package", 80, 220, 70)
    standing(s, "automobile", 700, 470, 260, kind="car")
    standing(s, "wastebasket", 980, 560, 90, front=True)
    keep_body_clear(s)
    for x, foot in ((300, 150), (860, 150)):
        dr = s.draw()
        dr.rectangle([x - 4, foot - 120, x + 4, foot], fill=(25, 25, 30, 255))
        dr.ellipse([x - 12, foot - 132, x + 12, foot - 112], fill=(255, 240, 190, 255))
        s.box("wall", x - 6, foot - 130, x + 6, foot)
    s.lamp(260, 300, 300, (255, 215, 140), 0.55)
    s.lamp(900, 300, 300, (255, 215, 140), 0.5)
    s.lamp(420, 640, 260, (255, 215, 140), 0.2)


def kitchen(s):
    """A kitchen: tiles and a window over the counter along the back, the
    floor in front of it where the body lay, a chair and a bin on it."""
    s.ambient = (215, 212, 205)
    wall(s, 0, 280, (205, 214, 204), "tiles")
    dr = s.draw()
    for x in range(20, W, 200):
        dr.rectangle([x, 10, x + 160, 96], fill=(150, 110, 70, 255), outline=(100, 70, 40, 255), width=4)
        s.box("front", x, 10, x + 160, 96)
    window(s, 430, 112, 180, 120, curtain=(230, 200, 90))
    counter = rest(s, 6)
    cabinet(s, 0, W, counter, 410, (128, 88, 58), kind="counter", doors=8)
    tiles(s, 410, (150, 78, 64), (196, 184, 164), 52)
    s.shadow(points=[(0, 410), (W, 410), (W, 470), (0, 470)], strength=0.35, blur=16)
    keep_body_clear(s)
    standing(s, "chair", 950, 700, 170, front=True)
    standing(s, "wastebasket", 70, 690, 90, front=True)
    s.lamp(520, 180, 360, (255, 245, 220), 0.25)
    s.lamp(520, 560, 420, (255, 240, 210), 0.2)


def office(s):
    """An office after hours: the desk with its computer on the left, a
    bookshelf and a window on the wall, a stool on the right with the file
    cabinet behind it; the body lay on the floor between them."""
    s.ambient = (175, 178, 200)
    wall(s, 0, 340, (120, 130, 150), "panels")
    window(s, 600, 40, 240, 170, curtain=(60, 70, 90))
    dr = s.draw()
    dr.rectangle([880, 40, 1010, 330], fill=(80, 55, 35, 255))
    s.box("front", 880, 40, 1010, 330)
    for row in (110, 190, 270):
        shelf(s, 886, 1004, row, (105, 70, 42), brackets=False)
        books_on(s, 890, 1000, row - 3, row, names=("file-folder", "books", "open-file-folder", "ledger"))
    skirting(s, 348, (70, 60, 60))
    boards(s, 348, (92, 72, 60))
    desk = rest(s, 4)
    table_front(s, 40, 450, desk, (100, 65, 40), legs=130)
    s.put(art("desktop-computer", 110), 370, desk - 50)
    desk_lamp(s, 90, desk)
    keep_body_clear(s)
    table_front(s, 884, 1000, rest(s, 1), (90, 60, 40), legs=150, apron=18)
    standing(s, "potted-plant", 560, 420, 100)
    standing(s, "wastebasket", 470, 470, 70)
    s.lamp(700, 560, 380, (210, 220, 255), 0.2)


def warehouse(s):
    """A warehouse: a steel rack on the left with its shelves, the
    workbench by the door where the bomb was left, crates stacked on the
    right, the concrete floor in front."""
    s.ambient = (175, 168, 158)
    wall(s, 0, 430, (110, 106, 98))
    dr = s.draw()
    for x in range(0, W, 46):
        dr.line([x, 0, x, 430], fill=(88, 84, 78, 255), width=6)
    dr.rectangle([0, 40, W, 58], fill=(70, 65, 60, 255))
    dr.rectangle([760, 120, 1000, 430], fill=(60, 60, 58, 255))
    for y in range(130, 430, 20):
        dr.line([760, y, 1000, y], fill=(82, 82, 80, 255), width=4)
    s.box("wall", 760, 120, 1000, 430)
    concrete(s, 430, (96, 96, 92))
    # the rack
    for x in (150, 420):
        dr = s.draw()
        dr.rectangle([x - 6, 120, x + 6, 560], fill=(40, 70, 120, 255))
    s.box("front", 144, 120, 426, 560)
    for row in (rest(s, 1), rest(s, 5), 470, 556):
        shelf(s, 144, 426, row, (190, 120, 40), brackets=False)
    for row, seed in ((rest(s, 1), 1), (rest(s, 5), 2), (470, 3)):
        x = 160
        rng = d.seeded("rack", s.case, seed)
        while x < 410:
            size = rng.randint(40, 64)
            if rng.random() < 0.55:
                box = art("package", size)
                s.put(box, x + box.width / 2, row - box.height / 2)
            x += size + rng.randint(20, 50)
    # the workbench and the crate the bomb stands on
    table_front(s, 0, 140, rest(s, 2), (120, 85, 50), legs=110)
    _, _, (bx, by) = BOMB
    dr = s.draw()
    crate_top = H - by + 50
    dr.rectangle([0, crate_top, 70, crate_top + 70], fill=(150, 110, 60, 255), outline=(100, 70, 40, 255), width=3)
    dr.line([0, crate_top, 70, crate_top + 70], fill=(100, 70, 40, 255), width=3)
    s.box("front", 0, crate_top + 4, 70, crate_top + 70)
    s.edge("crate", 0, 70, crate_top)
    s.keep_clear(bx - 40, H - by - 60, bx + 40, H - by + 52)
    # the crates on the right
    top = rest(s, 4)
    for x0, x1, y0, y1 in ((530, 840, top, top + 110), (520, 850, top + 110, 560)):
        dr = s.draw()
        dr.rectangle([x0, y0, x1, y1], fill=(160, 118, 66, 255), outline=(100, 70, 40, 255), width=4)
        dr.line([x0, y0, x1, y1], fill=(110, 78, 44, 255), width=4)
        dr.line([x1, y0, x0, y1], fill=(110, 78, 44, 255), width=4)
    s.box("front", 520, top + 4, 850, 560)
    s.edge("crate", 530, 840, top)
    s.shadow(ellipse=[510, 540, 880, 580], strength=0.45, blur=10)
    standing(s, "oil-drum", 930, 600, 120)
    standing(s, "ladder", 470, 560, 200)
    for x in (240, 620):
        s.lamp(x, 20, 380, (255, 235, 190), 0.45)
    s.shadow(points=[(144, 560), (426, 560), (460, 610), (120, 610)], strength=0.4, blur=14)


def hotel_room(s):
    """A hotel room: the window and its sill on the left, a shelf over the
    bed, a dresser and a small table by the door on the right; the floor in
    front with its rug."""
    s.ambient = (195, 175, 190)
    wall(s, 0, 350, (150, 112, 142), "stripes")
    sill_top = rest(s, 3)
    window(s, 96, 60, 200, sill_top - 72, curtain=(90, 30, 60), sill=(130, 95, 70))
    door(s, 880, 60, 120, 290, (130, 90, 60))
    shelf(s, 440, 820, rest(s, 6), (130, 90, 60))
    skirting(s, 358, (100, 70, 60))
    boards(s, 358, (102, 62, 52))
    rug(s, 560, 620, 600, 140, (42, 62, 112))
    standing(s, "bed", 420, 560, 330)
    cabinet(s, 740, 880, rest(s, 2), 450, (120, 80, 55), kind="dresser", drawers=True)
    table_front(s, 888, 1000, rest(s, 5), (110, 75, 50), legs=100)
    s.put(art("diya-lamp", 60), 790, rest(s, 2) - 22)
    standing(s, "potted-plant", 40, 700, 110, front=True)
    s.lamp(790, 300, 240, (255, 210, 150), 0.4)
    s.lamp(560, 600, 400, (255, 220, 200), 0.15)


def library(s):
    """A library: bookcases along the back wall, the reading table with its
    lamp, a candle stand at the left; rug and floor in front."""
    s.ambient = (170, 150, 130)
    wall(s, 0, 410, (90, 60, 45))
    for x0, x1 in ((0, 236), (250, 500), (514, 764), (778, 1024)):
        dr = s.draw()
        dr.rectangle([x0, 10, x1, 410], fill=(70, 42, 26, 255))
        s.box("front", x0, 10, x1, 410)
        rows = (rest(s, 2), 210, 110, 400) if x0 == 0 else (100, 200, 300, 400)
        for row in rows:
            shelf(s, x0 + 6, x1 - 6, row, (105, 66, 38), brackets=False)
            start = x0 + 70 if (x0 == 0 and row == rest(s, 2)) else x0 + 10
            books_on(s, start, x1 - 10, row - 3, x0 + row)
    boards(s, 410, (112, 72, 46))
    rug(s, 520, 600, 760, 170, (32, 72, 52))
    table_front(s, 590, 940, rest(s, 5), (100, 66, 40), legs=120)
    desk_lamp(s, 650, rest(s, 5))
    # the books on the table, in front of the dagger
    pile = art("books", 70)
    s.put(pile, 816, rest(s, 5) - pile.height / 2 + 2, front=True)
    table_front(s, 0, 80, rest(s, 4), (90, 60, 36), legs=100, apron=14)
    standing(s, "globe-showing-europe-africa", 320, 560, 110)
    s.lamp(15, rest(s, 4) - 50, 160, (255, 200, 120), 0.35)
    s.shadow(points=[(0, 410), (W, 410), (W, 450), (0, 450)], strength=0.3, blur=14)


def park(s):
    """A park at night: trees against the sky at the back, the grass with
    its path, a bench under the lamp, bushes along the edges."""
    s.ambient = (110, 120, 155)
    sky(s, 200, (10, 15, 40), (50, 60, 100), stars=120, moon=(160, 60, 30))
    polygon(s, "grass", [(0, 200), (W, 200), (W, H), (0, H)], (38, 74, 42))
    speckle(s, (0, 200, W, H), (38, 74, 42), 5000, "grass", sizes=(1, 1, 2), alpha=140)
    polygon(s, "path", [(440, 250), (600, 250), (900, H), (160, H)], (140, 122, 96))
    speckle(s, None, (140, 122, 96), 1800, "path", sizes=(1, 2), alpha=120,
            within=[(440, 250), (600, 250), (900, H), (160, H)])
    rng = d.seeded("park", s.case)
    for x in range(-30, W + 60, 80):
        tree = art(rng.choice(["deciduous-tree", "evergreen-tree"]), rng.randint(140, 190))
        foot = 250 + rng.randint(-10, 10)
        s.put(d.tinted(tree, (20, 40, 40), 0.3), x, foot - tree.height / 2)
    s.box("sky", 0, 0, W, 170)
    s.box("front", 0, 170, W, 250)
    s.box("grass", 0, 250, W, H)
    s.area("path", [(440, 250), (600, 250), (900, H), (160, H)])
    fx, fy = s.foot(5)
    dr = s.draw()
    dr.ellipse([fx - 70, fy - 40, fx + 70, fy + 26], fill=(110, 90, 66, 255))
    s.area("mud", [(fx - 66, fy - 30), (fx + 66, fy - 30), (fx + 66, fy + 22), (fx - 66, fy + 22)])
    # the bench
    seat = rest(s, 2)
    dr = s.draw()
    dr.rectangle([110, seat - 60, 380, seat - 40], fill=(120, 80, 40, 255))
    dr.rectangle([110, seat - 34, 380, seat - 18], fill=(120, 80, 40, 255))
    s.box("front", 110, seat - 62, 380, seat - 10)
    table_front(s, 110, 380, seat, (130, 88, 46), legs=60, kind="bench", apron=10)
    standing(s, "fountain", 780, 330, 150)
    dr = s.draw()
    dr.rectangle([486, 80, 494, 300], fill=(25, 25, 30, 255))
    dr.ellipse([478, 68, 502, 92], fill=(255, 240, 190, 255))
    s.box("wall", 484, 66, 496, 300)
    s.lamp(490, 200, 330, (255, 225, 150), 0.6)
    s.lamp(160, 60, 220, (200, 210, 255), 0.2)
    for x, foot, size in ((40, 480, 130), (960, 520, 140), (980, 700, 120), (60, 700, 110)):
        bush = d.tinted(art("herb", size), (20, 60, 30), 0.35)
        s.put(bush, s.screen_place(bush, x, foot - bush.height / 2), foot - bush.height / 2, front=True)


def club(s):
    """A club: the neon sign on the back wall over the stage with its
    instruments, the dance floor in front, small round tables."""
    s.ambient = (150, 120, 170)
    first = [(255, 40, 160), (40, 200, 255), (250, 230, 60)]
    second = first[1:] + first[:1]
    colours = second if s.frame == 2 else first
    # what stands nearest, out of the lamps' reach, is in the dark: the
    # same in both pictures, whichever colour the lamps have
    s.near_shade = ((20, 10, 30), 0.7)
    wall(s, 0, 300, (40, 20, 60))
    dr = s.draw()
    dr.rectangle([280, 50, 760, 190], fill=(20, 10, 30, 255))
    d.text(s.img, "NEON", 520, 120, 420, 110, colours[0] + (255,), stroke=4, stroke_colour=(255, 255, 255))
    s.box("sign", 280, 50, 760, 190)
    s.keep_clear(270, 40, 770, 200)
    for i, x in enumerate((120, 520, 900)):
        s.lamp(x, 40, 340, colours[i], 0.55, mean=d.mix(first[i], second[i], 0.5))
    polygon(s, "stage", [(0, 300), (W, 300), (W, 400), (0, 400)], (70, 44, 40))
    dr = s.draw()
    for x in range(0, W, 60):
        dr.line([x, 300, x, 400], fill=(55, 34, 30, 255), width=2)
    dr.rectangle([0, 400, W, 432], fill=(40, 20, 40, 255))
    s.box("front", 0, 398, W, 432)
    tiles(s, 432, (38, 28, 60), (72, 40, 92), 56)
    standing(s, "guitar", 120, 390, 120)
    standing(s, "drum", 880, 396, 110)
    standing(s, "studio-microphone", 330, 392, 100)
    fx, fy = s.foot(2)
    table_top(s, (fx - 80, fy - 30, fx + 80, fy + 18), (90, 60, 70), legs=40, round_top=True)
    fx, fy = s.foot(3)
    table_top(s, (fx - 90, fy - 30, fx + 70, fy + 18), (90, 60, 70), legs=40, round_top=True)
    for x in (80, 420, 700):
        stool = art("chair", 110)
        s.put(d.tinted(stool, *s.near_shade), x, 690 - stool.height / 2, front=True)
        s.box("front", x - stool.width * 0.45, 690 - stool.height, x + stool.width * 0.45, 690, screen=True)


def museum(s):
    """A gallery: paintings between columns on the wall, a plinth on the
    left with a vase, the crown's pedestal under glass on the right, the
    marble floor in front with a rope barrier."""
    s.ambient = (220, 215, 205)
    wall(s, 0, 430, (200, 190, 170))
    dr = s.draw()
    for x in (150, 860):
        dr.rectangle([x - 26, 0, x + 26, 430], fill=(225, 215, 195, 255))
        dr.rectangle([x - 36, 0, x + 36, 22], fill=(210, 200, 180, 255))
        s.box("front", x - 36, 0, x + 36, 430)
    for x, name in ((330, "sunrise-over-mountains"), (560, "night-with-stars"), (720, "milky-way")):
        dr = s.draw()
        dr.rectangle([x - 70, 90, x + 70, 240], fill=(170, 130, 40, 255))
        dr.rectangle([x - 58, 102, x + 58, 228], fill=(60, 80, 100, 255))
        s.put(art(name, 110), x, 165)
        s.box("wall", x - 70, 90, x + 70, 240)
    tiles(s, 430, (176, 168, 158), (214, 208, 198), 64)
    cabinet(s, 0, 90, rest(s, 3), 560, (232, 226, 214), kind="plinth", doors=1, knobs=False)
    cx, top = s.foot(2)
    cabinet(s, cx - 70, cx + 70, round(top) + 1, 680, (232, 226, 214), kind="plinth", doors=1, knobs=False)
    glass = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glass)
    gd.rectangle([cx - 74, top - 110, cx + 74, top + 2], fill=(200, 230, 255, 40), outline=(230, 240, 255, 200), width=3)
    gd.line([cx - 50, top - 100, cx - 20, top - 10], fill=(255, 255, 255, 110), width=6)
    gd.line([cx + 30, top - 100, cx + 50, top - 60], fill=(255, 255, 255, 90), width=4)
    s.img.alpha_composite(glass)
    s.front.alpha_composite(glass)
    # the rope barrier across the front
    rope = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    rd = ImageDraw.Draw(rope)
    posts = (180, 420, 640)
    for a, b in zip(posts, posts[1:]):
        pts = [(a + (b - a) * t / 20, 610 + 40 * math.sin(math.pi * t / 20)) for t in range(21)]
        rd.line(pts, fill=(150, 20, 40, 255), width=7)
    for x in posts:
        rd.rectangle([x - 5, 600, x + 5, 700], fill=(200, 170, 70, 255))
        rd.ellipse([x - 10, 592, x + 10, 612], fill=(220, 190, 80, 255))
        rd.ellipse([x - 22, 694, x + 22, 704], fill=(170, 140, 60, 255))
    s.img.alpha_composite(rope)
    s.front.alpha_composite(rope)
    for x in (330, 560, 720):
        s.lamp(x, 60, 200, (255, 245, 220), 0.3)
    s.lamp(cx, top - 60, 200, (255, 250, 230), 0.35)


def garage(s):
    """A garage whose car is gone: the wall with its pegboard and a shelf,
    the workbench on the right, the pump on the left, the oil where the car
    stood on the concrete."""
    s.ambient = (175, 180, 175)
    wall(s, 0, 400, (130, 138, 130))
    dr = s.draw()
    dr.rectangle([60, 60, 380, 330], fill=(170, 140, 100, 255))
    for x in range(70, 380, 20):
        for y in range(70, 330, 20):
            dr.ellipse([x, y, x + 4, y + 4], fill=(120, 95, 65, 255))
    s.box("wall", 60, 60, 380, 330)
    for i, t in enumerate(("wrench", "hammer", "screwdriver", "carpentry-saw")):
        s.put(art(t, 66), 110 + i * 75, 170)
    shelf(s, 420, 680, rest(s, 4), (110, 110, 115))
    x = 436
    rng = d.seeded("garage", s.case)
    while x < 670:
        name = rng.choice(("oil-drum", "package", "battery"))
        thing_ = art(name, rng.randint(34, 46))
        if abs(x - 530) > 50:
            s.put(thing_, x + thing_.width / 2, rest(s, 4) - 3 - thing_.height / 2)
        x += thing_.width + rng.randint(10, 30)
    dr = s.draw()
    dr.rectangle([720, 40, 1000, 330], fill=(75, 80, 88, 255))
    for y in range(50, 330, 26):
        dr.line([720, y, 1000, y], fill=(60, 64, 70, 255), width=5)
    s.box("wall", 720, 40, 1000, 330)
    concrete(s, 400, (92, 92, 96))
    fx, fy = s.foot(5)
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ImageDraw.Draw(layer).ellipse([fx - 150, fy - 60, fx + 170, fy + 40], fill=(34, 32, 36, 200))
    s.img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(6)))
    table_front(s, 770, 1010, rest(s, 3), (120, 90, 60), legs=130)
    standing(s, "toolbox", 640, 470, 100)
    standing(s, "oil-drum", 200, 480, 100)
    standing(s, "wheel", 960, 700, 110, front=True)
    s.lamp(512, 30, 460, (240, 245, 255), 0.35)
    s.lamp(880, 380, 220, (255, 230, 180), 0.3)


def station(s):
    """A railway platform at night: the train beyond the platform's edge
    and the station's brick wall at the back, the platform in front with
    its benches, lamps and a bin."""
    s.ambient = (150, 150, 175)
    sky(s, 60, (15, 20, 40), (40, 45, 80), stars=30)
    wall(s, 20, 150, (110, 62, 50), "brick", x0=560, x1=W)
    dr = s.draw()
    dr.rectangle([640, 50, 760, 110], fill=(40, 40, 40, 255))
    d.text(s.img, "PLATFORM 9", 700, 80, 110, 30, (255, 200, 60, 255))
    s.box("sign", 640, 50, 760, 110)
    s.put(art("railway-car", 250), 150, 150 - 70)
    s.put(art("locomotive", 240), 420, 150 - 66)
    s.box("car", 0, 20, 560, 150)
    dr = s.draw()
    dr.rectangle([0, 140, W, 160], fill=(220, 200, 60, 255))
    s.box("platform", 0, 140, W, 160)
    polygon(s, "platform", [(0, 160), (W, 160), (W, H), (0, H)], (112, 106, 100))
    dr = s.draw()
    y, step = 160, 26
    while y < H:
        dr.line([0, y, W, y], fill=(95, 90, 85, 255), width=2)
        for x in range(0, W, 120):
            dr.line([x + (y // 2) % 60, y, x + (y // 2) % 60, y + step], fill=(98, 92, 88, 255), width=2)
        y += step
        step = int(step * 1.08) + 1
    speckle(s, (0, 160, W, H), (112, 106, 100), 3000, "platform", alpha=80)
    s.box("platform", 0, 160, W, H)
    table_front(s, 60, 250, rest(s, 4), (110, 70, 40), legs=50, kind="bench", apron=8)
    table_front(s, 920, 1020, 230, (110, 70, 40), legs=50, kind="bench", apron=8)
    for x in (300, 760):
        dr = s.draw()
        dr.rectangle([x - 6, 60, x + 6, 560], fill=(40, 40, 46, 255))
        s.box("front", x - 8, 60, x + 8, 560)
    standing(s, "wastebasket", 90, 640, 90, front=True)
    for x in (300, 760):
        s.lamp(x, 250, 300, (255, 225, 160), 0.45)
    s.lamp(900, 180, 200, (255, 225, 160), 0.25)


def restaurant(s):
    """A restaurant: the wall with its window, the sideboard with the
    cruets along the back; a round table on the right, a long table across
    the front, chairs."""
    s.ambient = (200, 178, 168)
    wall(s, 0, 310, (120, 40, 40), "stripes")
    window(s, 560, 40, 240, 170, curtain=(200, 170, 80))
    cabinet(s, 200, 540, rest(s, 4), 380, (90, 55, 35), kind="sideboard", doors=4)
    tiles(s, 380, (40, 40, 40), (220, 215, 205), 50)
    s.area("floor", [(0, 310), (200, 310), (200, 380), (0, 380)])
    tiles(s, 310, (40, 40, 40), (220, 215, 205), 50, y1=380, x0=540)
    tiles(s, 310, (40, 40, 40), (220, 215, 205), 50, y1=380, x1=200)
    fx, fy = s.foot(2)
    standing(s, "chair", 760, 560, 140)
    table_top(s, (760, fy - 50, 1030, fy + 60), (240, 238, 232), legs=90, round_top=True)
    s.put(art("candle", 40), 860, fy - 20)
    fx, fy = s.foot(1)
    cloth = (-10, fy - 70, 560, PANEL_ROW + 40)
    table_top(s, cloth, (245, 243, 236), legs=0)
    # its cloth checked in red, in the restaurant's way
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    dr = ImageDraw.Draw(layer)
    for x in range(round(cloth[0]), round(cloth[2]), 32):
        dr.rectangle([x, cloth[1], x + 15, cloth[3]], fill=(170, 40, 45, 110))
    for y in range(round(cloth[1]), round(cloth[3]), 32):
        dr.rectangle([cloth[0], y, cloth[2], y + 15], fill=(170, 40, 45, 110))
    s.img.alpha_composite(layer)
    standing(s, "chair", 1000, 690, 150, flip=True, front=True)
    s.lamp(680, 120, 300, (255, 240, 220), 0.3)
    s.lamp(880, 480, 260, (255, 210, 150), 0.35)
    s.lamp(280, 650, 320, (255, 215, 160), 0.3)


def hospital(s):
    """A ward: the medicine cabinet and the counter along the wall, the
    bed in the middle with its bedside table, a trolley on the right."""
    s.ambient = (215, 225, 225)
    wall(s, 0, 330, (200, 225, 225))
    dr = s.draw()
    dr.rectangle([30, 40, 300, rest(s, 4) + 20], fill=(235, 240, 240, 255), outline=(150, 160, 160, 255), width=4)
    s.box("front", 30, 40, 300, rest(s, 4) + 20)
    shelf(s, 40, 290, 110, (200, 205, 205), brackets=False)
    shelf(s, 40, 290, rest(s, 4), (200, 205, 205), brackets=False)
    window(s, 400, 50, 200, 150, night=False, curtain=(140, 190, 200))
    tiles(s, 330, (180, 200, 200), (215, 230, 230), 56)
    skirting(s, 336, (170, 185, 185))
    cabinet(s, 690, 900, rest(s, 2), 360, (225, 230, 232), kind="counter", doors=3)
    standing(s, "bed", 560, 620, 300)
    table_front(s, 0, 120, rest(s, 3), (200, 200, 205), legs=110)
    table_front(s, 860, 1010, rest(s, 1), (190, 195, 200), legs=130)
    s.lamp(500, 120, 380, (255, 255, 250), 0.3)
    s.lamp(930, 500, 200, (250, 255, 255), 0.2)


def harbour(s):
    """The docks in fog: the sea with its ships at the back, the dock's
    planks in front with crates, nets, chains and a fish box."""
    s.ambient = (175, 180, 188)
    sky(s, 170, (60, 70, 90), (150, 160, 170))
    polygon(s, "water", [(0, 150), (W, 150), (W, 300), (0, 300)], (50, 80, 100))
    rng = d.seeded("sea", s.case)
    dr = s.draw()
    for _ in range(80):
        x, y = rng.randint(0, W), rng.randint(156, 296)
        dr.line([x, y, x + rng.randint(10, 30), y], fill=(140, 170, 190, 110), width=2)
    ship = art("ship", 260)
    s.put(ship, 740, 250 - ship.height / 2 + 40)
    s.put(art("sailboat", 130), 170, 230)
    s.box("water", 0, 150, W, 300)
    polygon(s, "dock", [(0, 290), (W, 290), (W, H), (0, H)], (120, 92, 62))
    dr = s.draw()
    for x in range(0, W, 52):
        dr.line([x, 290, x + (x - 512) * 0.3, H], fill=(90, 66, 42, 255), width=3)
    speckle(s, (0, 290, W, H), (120, 92, 62), 3000, "dock", alpha=90)
    dr.rectangle([0, 286, W, 298], fill=(90, 66, 44, 255))
    s.box("dock", 0, 286, W, H)
    for x in (60, 600, 960):
        dr.rectangle([x - 14, 250, x + 14, 300], fill=(70, 50, 35, 255))
        s.box("front", x - 14, 250, x + 14, 290)
    # a jetty running out over the water, where the second object lies
    jx, jy = s.foot(2)
    top = min(286, round(jy) - 24)
    jetty = [(jx - 70, top), (jx + 70, top), (jx + 84, 292), (jx - 84, 292)]
    polygon(s, "dock", jetty, (112, 86, 58))
    for y in range(top + 8, 292, 10):
        dr.line([jx - 84, y, jx + 84, y], fill=(84, 62, 40, 255), width=2)
    for px in (jx - 66, jx + 66):
        dr.rectangle([px - 6, top - 10, px + 6, top + 30], fill=(70, 50, 35, 255))
    speckle(s, None, (112, 86, 58), 300, "jetty", alpha=90, within=jetty)
    cx, top = s.foot(3)
    cabinet(s, cx - 60, cx + 60, round(top) + 1, round(top) + 90, (150, 110, 66), kind="crate", doors=1, knobs=False)
    fx, fy = s.foot(4)
    table_top(s, (fx - 80, fy - 40, fx + 80, fy + 24), (170, 200, 210), kind="crate", legs=10)
    standing(s, "package", 330, 640, 110, front=True)
    standing(s, "oil-drum", 760, 700, 100, front=True)
    s.lamp(300, 260, 300, (255, 230, 190), 0.3)
    s.haze = ((200, 205, 210), 0.0, 0.35)


def study(s):
    """The heir's study: bookshelves and the fireplace with its mantel on
    the wall, a cabinet on the right; the big desk on the rug in front."""
    s.ambient = (175, 155, 150)
    wall(s, 0, 340, (70, 50, 60), "panels")
    dr = s.draw()
    dr.rectangle([20, 10, 300, 340], fill=(70, 42, 26, 255))
    s.box("front", 20, 10, 300, 340)
    for row in (90, 170, 250, 330):
        shelf(s, 26, 294, row, (100, 64, 38), brackets=False)
        books_on(s, 30, 290, row - 3, row, names=("books", "closed-book", "green-book", "scroll"))
    mantel = rest(s, 3)
    dr = s.draw()
    dr.rectangle([400, mantel, 600, 340], fill=(140, 110, 95, 255))
    dr.rectangle([440, mantel + 40, 560, 340], fill=(30, 20, 18, 255))
    s.box("front", 400, mantel, 600, 340)
    shelf(s, 380, 620, mantel, (110, 80, 62), kind="mantel", brackets=False)
    s.put(art("framed-picture", 120), 500, mantel - 90)
    s.put(art("fire", 60), 500, 316)
    s.lamp(500, 320, 220, (255, 150, 60), 0.35)
    cabinet(s, 800, 1000, rest(s, 1), 400, (90, 55, 35), kind="cabinet", drawers=True)
    boards(s, 340, (90, 55, 35))
    rug(s, 540, 560, 860, 260, (100, 20, 30))
    table_top(s, (170, 420, 920, 560), (95, 58, 32), kind="desk", legs=70)
    desk_lamp(s, 620, 470, 80)
    standing(s, "chair", 120, 690, 160, front=True)
    standing(s, "globe-showing-europe-africa", 960, 680, 120, front=True)


PLACES = {
    "shore": shore, "living room": living_room, "alley": alley, "kitchen": kitchen, "office": office,
    "warehouse": warehouse, "hotel room": hotel_room, "library": library, "park": park, "club": club,
    "museum": museum, "garage": garage, "station": station, "restaurant": restaurant, "hospital": hospital,
    "harbour": harbour, "study": study,
}
