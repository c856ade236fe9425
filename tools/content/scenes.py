"""The crime scenes, drawn around where the game lays its hidden objects.

A case's place (places.py) is drawn on a `Scene`: its ground and furniture,
each surface a thing may lie on (a floor, a shelf, a table, the reeds) named
as it is drawn, the walls and the sky named too, so that what lies under any
point of the picture is known. The hidden objects are drawn in their boxes
first, so the place knows where each one rests; then the clutter is laid on
the surfaces around them and over the whole picture, and last one light
(the place's lamps and windows, the shadows of its furniture, a grain) goes
over the picture, the clutter and the objects alike, so that they read as one
picture. What stands in front of an object goes on the case's foreground as
well, which the game draws over the objects.

The layer helpers at the top are also the title's and level selection's."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageStat

import draw as d
from cases import BACKGROUNDS, BODIES, CASES, FOREGROUNDS, HIDING

W, H = 1024, 768
# The bottom panel covers the rows below this one, in every case.
PANEL_ROW = H - 62


def Y(y):
    """Design y (origin bottom left) to picture rows (origin top left)."""
    return H - y


# ---------------------------------------------------------------- layers of the title and level selection

def sky(img, top, bottom, horizon, stars=0, seed=0, moon=None):
    img.alpha_composite(d.gradient(W, horizon, top, bottom), (0, 0))
    if stars:
        rng = d.seeded("stars", seed)
        draw = ImageDraw.Draw(img)
        for _ in range(stars):
            x, y = rng.randrange(W), rng.randrange(int(horizon * 0.8))
            v = rng.randint(150, 255)
            draw.point((x, y), fill=(v, v, v, 255))
    if moon:
        x, y, r = moon
        d.put(img, d.glow(r * 6, (200, 210, 255), 0.5), x, y)
        d.put_icon(img, "full-moon", x, y, 2 * r, shadow=False)


def ground(img, horizon, top, bottom):
    img.alpha_composite(d.gradient(W, H - horizon, top, bottom), (0, horizon))


def wood_floor(img, floor_row, colour, seed):
    rng = d.seeded("floor", seed)
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, floor_row, W, H], fill=colour + (255,))
    y = floor_row
    step = 18
    while y < H:
        draw.line([0, y, W, y], fill=d.darker(colour, 0.3) + (255,), width=2)
        off = rng.randrange(0, 200)
        for x in range(off, W, 200):
            draw.line([x, y, x, y + step], fill=d.darker(colour, 0.25) + (255,), width=2)
        y += step
        step = int(step * 1.12) + 1
    img.alpha_composite(d.gradient(W, H - floor_row, (0, 0, 0, 90), (0, 0, 0, 0)), (0, floor_row))


def buildings(img, horizon, seed, colours=((30, 30, 50), (40, 38, 60), (25, 28, 45))):
    rng = d.seeded("town", seed)
    draw = ImageDraw.Draw(img)
    x = -20
    while x < W:
        w = rng.randint(90, 170)
        h = rng.randint(int(horizon * 0.35), int(horizon * 0.8))
        c = rng.choice(colours)
        draw.rectangle([x, horizon - h, x + w, horizon], fill=c + (255,))
        for wy in range(horizon - h + 16, horizon - 20, 30):
            for wx in range(x + 12, x + w - 16, 26):
                lit = rng.random() < 0.35
                draw.rectangle([wx, wy, wx + 14, wy + 18],
                               fill=((250, 215, 120) if lit else d.darker(c, 0.4)) + (255,))
        x += w + rng.randint(-10, 8)


def street_lamp(img, x, foot_row, height=300):
    draw = ImageDraw.Draw(img)
    top = foot_row - height
    d.put(img, d.glow(260, (255, 220, 140), 0.55), x, top + 10)
    draw = ImageDraw.Draw(img)
    draw.rectangle([x - 5, top, x + 5, foot_row], fill=(30, 30, 35, 255))
    draw.rectangle([x - 14, foot_row - 10, x + 14, foot_row], fill=(30, 30, 35, 255))
    draw.polygon([(x - 22, top + 18), (x + 22, top + 18), (x + 12, top - 6), (x - 12, top - 6)],
                 fill=(40, 40, 45, 255))
    draw.ellipse([x - 10, top + 10, x + 10, top + 30], fill=(255, 240, 190, 255))


def big(img, name, x, y, size, flip=False, shadow=True):
    """A large emoji standing with its foot at picture row y."""
    image = d.icon(name, size, flip=flip)
    if shadow:
        d.put(img, d.shadow_of(image, 6, 0.35), x + 6, y - image.height / 2 + 8)
    d.put(img, image, x, y - image.height / 2)



# ---------------------------------------------------------------- the scenes' art

# The crime scenes are drawn from the shaded emoji sets: Noto, and Fluent's
# colour style where Noto has no such emoji (the flat set last of all).
SHADED = ("noto", "fluent-emoji")


def art_source(name):
    for source in SHADED:
        if d.has_icon(name, source):
            return source
    return d.FLAT


def has_art(name):
    return any(d.has_icon(name, source) for source in SHADED + (d.FLAT,))


def art(name, width, height=None, rotate=0, flip=False):
    """A thing of the crime scenes, shaded, fitted inside width x height."""
    return d.icon(name, width, height, rotate, flip, source=art_source(name))


def thing(name, w, h, rotate=0, seed=0):
    """A hidden object as the scenes draw it: a shaded emoji, or one of the
    things the generator draws itself (a name starting with '*')."""
    if name == "*print":
        return d.fingerprint((max(w, h), max(w, h)), seed=seed)
    if name.startswith("*"):
        import pictures
        image = pictures.DRAWN[name](w, h)
        box = image.getbbox()
        return image.crop(box) if box else image
    return art(name, w, h, rotate)


# ---------------------------------------------------------------- surfaces

# What may not hold a thing: the content check keeps the same list. A body
# lies on ground only (a floor, the sand, a platform), never across furniture.
NOT_SUPPORTS = ("sky", "wall", "water", "window", "front", "sign", "car", "none")
GROUNDS = ("floor", "rug", "ground", "grass", "sand", "mud", "path", "cobbles", "platform", "dock", "reeds")


class Surface:
    """A part of a scene and what it is. An edge is the top of a shelf, a
    table, a sill seen from the front: a thing on it stands with its foot on
    the edge's row."""

    def __init__(self, kind, points, edge_row=None, screen=False):
        self.kind, self.points, self.edge_row = kind, [(float(x), float(y)) for x, y in points], edge_row
        # a screen stands in front of the hidden objects (on the foreground):
        # what lies behind it rests on the surface under it
        self.screen = screen
        xs, ys = [p[0] for p in self.points], [p[1] for p in self.points]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        x0, y0, x1, y1 = self.bbox
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        inside, pts = False, self.points
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside

    def area(self):
        pts = self.points
        return abs(sum(pts[i - 1][0] * p[1] - p[0] * pts[i - 1][1] for i, p in enumerate(pts))) / 2

    def holds(self):
        return self.kind not in NOT_SUPPORTS


class Art:
    """A hidden object as it is drawn in its scene, before its light: its
    picture and where its middle lies (picture pixels)."""

    def __init__(self, name, image, cx, cy):
        self.name, self.image, self.cx, self.cy = name, image, cx, cy

    def foot(self):
        return self.cx, self.cy + self.image.height / 2 - 1

    def box(self):
        return (self.cx - self.image.width / 2, self.cy - self.image.height / 2,
                self.cx + self.image.width / 2, self.cy + self.image.height / 2)


def visible_box(x, row, w, h):
    """The part of an object's box that the player sees: inside the frame and
    above the bottom panel."""
    x0, x1 = max(2, x - w / 2), min(W - 2, x + w / 2)
    y0, y1 = max(2, row - h / 2), min(PANEL_ROW - 2, row + h / 2)
    return x0, y0, x1, y1


def object_art(case, k, spot):
    """Object k of a case as its scene draws it: turned and sized as the
    case's hiding table says, in the middle of the visible part of its box
    (moved within it where the table says)."""
    name, rotate = CASES[case]["objects"][k - 1]
    hiding = HIDING[case]
    given = tuple(hiding["objects"][k - 1])
    turn, size, dx, dy = given + (None, None, 0, 0)[len(given):]
    turn = rotate if turn is None else turn
    size = size or hiding["size"]
    x, row, w, h = spot
    x0, y0, x1, y1 = visible_box(x, row, w, h)
    fw, fh = min(w * size, x1 - x0 - 6), min(h * size, y1 - y0 - 6)
    image = thing(name, int(fw), int(fh), turn, seed=case)
    cx = min(max((x0 + x1) / 2 + dx, x0 + image.width / 2 + 2), x1 - image.width / 2 - 2)
    cy = min(max((y0 + y1) / 2 + dy, y0 + image.height / 2 + 2), y1 - image.height / 2 - 2)
    return Art(name, image, cx, cy)


class Scene:
    """A crime scene as it is drawn: its picture, the foreground drawn over
    its objects, what each part of it is, its light, and where its objects
    lie."""

    def __init__(self, case, spots, frame=1):
        self.case, self.frame = case, frame
        self.place = CASES[case]["place"]
        self.img = Image.new("RGBA", (W, H), (0, 0, 0, 255))
        self.front = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        self.surfaces = []
        self.clear = []
        self.spots = spots
        self.objects = [object_art(case, k, spot) for k, spot in enumerate(spots, 1)]
        self.ambient = (235, 235, 235)
        self.lamps = []
        self.shade = Image.new("L", (W, H), 0)
        self.grain = 10
        self.near_shade = None  # (colour, how much of it) on what stands before the objects
        self.haze = None    # (colour, opacity at the top, at the bottom): a fog over everything
        self.light = None
        # the light of a scene whose lamps change colour from one picture to
        # the next, as it is on average (the lamps in the mean of their
        # colours): the same in every picture, for what the game lays over it
        self.steady_light = None
        self.decoys = {k: [] for k in range(1, len(spots) + 1)}
        self.ground = {}
        self.supports = {}

    # ------------------------------------------------------------ drawing

    def draw(self):
        return ImageDraw.Draw(self.img)

    def put(self, image, cx, cy, front=False, opacity=1.0):
        """An image centred at (cx, cy); in front of the objects too."""
        d.put(self.img, image, cx, cy, opacity)
        if front:
            d.put(self.front, image, cx, cy, opacity)

    def cover_of(self, image, cx, cy):
        """The largest share of any hidden object that `image`, centred at
        (cx, cy), would hide standing in front of it."""
        left, top = round(cx - image.width / 2), round(cy - image.height / 2)
        worst = 0.0
        for a in self.objects:
            ox, oy = round(a.cx - a.image.width / 2), round(a.cy - a.image.height / 2)
            x0, y0 = max(left, ox), max(top, oy)
            x1, y1 = min(left + image.width, ox + a.image.width), min(top + image.height, oy + a.image.height)
            if x1 <= x0 or y1 <= y0:
                continue
            mine = a.image.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
            theirs = image.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
            both = ImageChops.multiply(mine.crop((x0 - ox, y0 - oy, x1 - ox, y1 - oy)),
                                       theirs.crop((x0 - left, y0 - top, x1 - left, y1 - top)))
            total = mine.histogram()[255]
            worst = max(worst, both.histogram()[255] / total if total else 0.0)
        return worst

    def screen_place(self, image, cx, cy, most=0.4):
        """Where a thing standing in front of the objects goes: at (cx, cy),
        or moved sideways, as little as will do, until it hides no more than
        `most` of any object."""
        for step in range(0, 40):
            for dx in ((0,) if step == 0 else (-6 * step, 6 * step)):
                if self.cover_of(image, cx + dx, cy) <= most:
                    return cx + dx
        return cx

    def foot(self, k):
        """Where object k rests: the middle of its lowest row."""
        return self.objects[k - 1].foot()

    def top(self, k):
        return self.objects[k - 1].box()[1]

    # ------------------------------------------------------------ what each part is

    def area(self, kind, points, screen=False):
        self.surfaces.append(Surface(kind, points, screen=screen))

    def box(self, kind, x0, y0, x1, y1, screen=False):
        self.area(kind, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], screen)

    def edge(self, kind, x0, x1, row, depth=7):
        """The top of a shelf, a table or a sill at `row`, seen from the front."""
        self.surfaces.append(Surface(kind, [(x0, row - depth), (x1, row - depth), (x1, row + 4), (x0, row + 4)], row))

    def keep_clear(self, x0, y0, x1, y1):
        """Nothing is scattered over this box (a body, a sign, the water that waves)."""
        self.clear.append((x0, y0, x1, y1))

    def surface_at(self, x, y, behind=False):
        """What the point is: the last surface drawn over it (behind the
        foreground's screens, if `behind`)."""
        for s in reversed(self.surfaces):
            if s.contains(x, y) and not (behind and s.screen):
                return s
        return None

    # ------------------------------------------------------------ light

    def lamp(self, x, row, radius, colour, strength=1.0, mean=None):
        """A lamp; `mean` the colour it has on average, where it changes."""
        self.lamps.append((x, row, radius, colour, strength, mean))

    def shadow(self, points=None, ellipse=None, strength=0.5, blur=12):
        """A shadow over the scene, its objects and its foreground alike."""
        layer = Image.new("L", (W, H), 0)
        dr = ImageDraw.Draw(layer)
        value = round(255 * strength)
        if points:
            dr.polygon(points, fill=value)
        if ellipse:
            dr.ellipse(ellipse, fill=value)
        if blur:
            layer = layer.filter(ImageFilter.GaussianBlur(blur))
        self.shade = ImageChops.lighter(self.shade, layer)


def light_map(scene, steady=False):
    """The scene's light as a multiplier of every pixel: the ambient light,
    its lamps added (each in its mean colour, if `steady`), its shadows and a
    darkening toward the corners taken off, and a soft grain."""
    light = Image.new("RGB", (W, H), scene.ambient)
    for x, row, radius, colour, strength, mean in scene.lamps:
        colour = mean if steady and mean else colour
        g = d.glow(int(radius * 2), colour, strength)
        alpha = g.getchannel("A")
        lit = ImageChops.multiply(g.convert("RGB"), Image.merge("RGB", (alpha, alpha, alpha)))
        layer = Image.new("RGB", (W, H), (0, 0, 0))
        layer.paste(lit, (round(x - radius), round(row - radius)))
        light = ImageChops.add(light, layer)
    corners = Image.radial_gradient("L").resize((W * 3 // 2, H * 3 // 2), Image.Resampling.BILINEAR)
    corners = corners.crop((W // 4, H // 4, W // 4 + W, H // 4 + H)).point(lambda v: max(0, v - 150) * 0.9)
    shade = ImageChops.lighter(scene.shade, corners.convert("L"))
    keep = ImageChops.invert(shade)
    light = ImageChops.multiply(light, Image.merge("RGB", (keep, keep, keep)))
    if scene.grain:
        rng = d.seeded("grain", scene.case)
        noise = Image.frombytes("L", (W // 4, H // 4), rng.randbytes(W // 4 * (H // 4)))
        low = 255 - scene.grain
        noise = noise.resize((W, H), Image.Resampling.BICUBIC).point(lambda v: low + v * scene.grain // 255)
        light = ImageChops.multiply(light, Image.merge("RGB", (noise, noise, noise)))
    return light


def lit(image, light, left, top, haze=None):
    """An image laid at (left, top) of the scene, in the scene's light there
    (and its fog)."""
    box = (round(left), round(top), round(left) + image.width, round(top) + image.height)
    under = Image.new("RGB", image.size, (255, 255, 255))
    under.paste(light.crop(box), (0, 0))
    rgb = ImageChops.multiply(image.convert("RGB"), under)
    if haze is not None:
        colour, fog = haze
        rgb = Image.composite(Image.new("RGB", image.size, colour), rgb, fog.crop(box))
    rgb.putalpha(image.getchannel("A"))
    return rgb


def fog_of(scene):
    """The scene's fog: its colour and how thick it is at every pixel."""
    if not scene.haze:
        return None
    colour, top, bottom = scene.haze
    fog = d.gradient(1, H, (255, 255, 255, round(255 * top)), (255, 255, 255, round(255 * bottom)))
    return colour, fog.getchannel("A").resize((W, H))


# ---------------------------------------------------------------- hiding

def graded(image, case, ground, extra=0.0):
    """A thing in the place's colour of light, taking on some of the colour
    of the ground it lies on (`extra` more of it where it would stand out)."""
    light = LIGHT[CASES[case]["place"]]
    out = d.tinted(image, ground, min(0.9, HIDING[case]["tint"] + extra))
    out = ImageChops.multiply(out, Image.new("RGBA", image.size, light + (255,)))
    out.putalpha(image.getchannel("A"))
    return out


def mean_colour(img, box):
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    region = img.crop((max(0, x0), max(0, y0), min(W, x1), min(H, y1))).convert("RGB")
    return region.resize((1, 1), Image.Resampling.BOX).getpixel((0, 0))


def ground_around(background, spot):
    """The luminance histogram and mean colour of the scene around a box (a
    margin of half the box on every side, the box left out), as the content
    check measures it."""
    x, row, w, h = spot
    left, top = round(x - w / 2), round(row - h / 2)
    outer = (max(0, left - w // 2), max(0, top - h // 2), min(W, left + w + w // 2), min(H, top + h + h // 2))
    inner = (max(0, left), max(0, top), min(W, left + w), min(H, top + h))
    rgb = background.convert("RGB")
    a, b = rgb.crop(outer), rgb.crop(inner)
    hist = [p - q for p, q in zip(a.convert("L").histogram(), b.convert("L").histogram())]
    sa, sb = ImageStat.Stat(a).sum, ImageStat.Stat(b).sum
    n = a.width * a.height - b.width * b.height
    return hist, tuple((p - q) / n for p, q in zip(sa, sb))


def fitted_to_ground(image, case, k, background, spot):
    """The object in the place's light, taking on more of the ground's colour
    and light where it would still stand out from what lies around it: no
    brighter than seven tenths of its surroundings, close to their colour."""
    hist, around = ground_around(background, spot)
    total = sum(hist)
    count, bright = 0, 255
    for v, c in enumerate(hist):
        count += c
        if count >= total * 0.7:
            bright = v
            break
    ground = RECORD["ground"][(case, k)]
    mask = image.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    best = None
    around_lum = 0.299 * around[0] + 0.587 * around[1] + 0.114 * around[2]
    for step in range(8):
        graded_image = graded(image, case, ground, extra=0.07 * step)
        mean = ImageStat.Stat(graded_image.convert("RGB"), mask).mean
        lum = 0.299 * mean[0] + 0.587 * mean[1] + 0.114 * mean[2]
        if lum > bright and lum > 0:
            f = bright / lum
            rgb = graded_image.convert("RGB").point(lambda v: round(v * f))
            rgb.putalpha(graded_image.getchannel("A"))
            graded_image, mean = rgb, [m * f for m in mean]
        gap = math.dist(mean, around)
        lum = 0.299 * mean[0] + 0.587 * mean[1] + 0.114 * mean[2]
        detail = ImageStat.Stat(graded_image.convert("L"), mask).stddev[0]
        if best is not None and detail < 6:
            break           # any more and it would lose its shape
        best, best_gap, best_lum = graded_image, gap, abs(lum - around_lum)
        if gap <= 60 and best_lum <= 35:
            return best
    # still loud: worn into the ground, a little of the ground showing through
    opacity = max(0.6, min(1.0, 55 / max(best_gap, 1), 32 / max(best_lum, 1)))
    return d.faded(best, opacity) if opacity < 1 else best


# How each place is lit: the colour every loose thing in it takes on (a
# multiplier); how much of its ground's colour it takes is the case's (HIDING).
LIGHT = {
    "shore": (235, 215, 200), "living room": (240, 225, 205), "alley": (190, 195, 225),
    "kitchen": (245, 240, 232), "office": (225, 225, 235), "warehouse": (220, 210, 195),
    "hotel room": (235, 215, 222), "library": (230, 205, 180), "park": (185, 200, 225),
    "club": (225, 190, 235), "museum": (240, 235, 225), "garage": (215, 220, 215),
    "station": (205, 205, 225), "restaurant": (240, 215, 200), "hospital": (240, 248, 248),
    "harbour": (210, 215, 222), "study": (228, 205, 195),
}


# Things that look alike: the decoys drawn around a hidden object are of its
# shape where there is one, of the case's clutter otherwise.
ALIKE = {
    "glasses": ["sunglasses", "goggles"], "sunglasses": ["glasses", "goggles"],
    "mans-shoe": ["hiking-boot", "running-shoe", "womans-sandal"], "footprints": ["paw-prints", "fallen-leaf"],
    "kitchen-knife": ["fork-and-knife", "spoon", "dagger"], "dagger": ["kitchen-knife", "crossed-swords", "spoon"],
    "cigarette": ["pencil", "crayon", "chopsticks"], "bottle-with-popping-cork": ["baby-bottle", "wine-glass"],
    "old-key": ["key", "safety-pin", "paperclip"], "key": ["old-key", "safety-pin", "paperclip"],
    "watch": ["stopwatch", "alarm-clock", "coin"], "pill": ["candy", "lollipop", "peanuts"],
    "syringe": ["pencil", "test-tube", "thermometer"], "love-letter": ["envelope", "memo", "receipt"],
    "flashlight": ["battery", "lipstick", "magic-wand"], "mobile-phone": ["calculator", "credit-card", "memo"],
    "purse": ["handbag", "shopping-bags", "school-backpack"], "gloves": ["socks", "scarf", "mittens"],
    "hammer": ["wrench", "screwdriver", "hammer-and-wrench"], "coin": ["cookie", "yo-yo", "button"],
    "lipstick": ["crayon", "lollipop", "battery"], "receipt": ["memo", "ticket", "envelope"],
    "candle": ["bottle-with-popping-cork", "crayon", "salt"], "fountain-pen": ["pen", "pencil", "paintbrush"],
    "camera": ["video-camera", "radio", "flashlight"], "credit-card": ["identification-card", "ticket", "memo"],
    "hot-beverage": ["teacup-without-handle", "cup-with-straw", "bowl-with-spoon"],
    "pencil": ["pen", "crayon", "paintbrush"], "battery": ["flashlight", "crayon", "magnet"],
    "wrench": ["screwdriver", "hammer", "nut-and-bolt"], "alarm-clock": ["watch", "stopwatch", "timer-clock"],
    "scissors": ["paperclip", "safety-pin", "wrench"], "telephone": ["radio", "alarm-clock", "pager"],
    "handbag": ["purse", "shopping-bags", "luggage"], "womans-hat": ["top-hat", "billed-cap", "womans-sandal"],
    "closed-umbrella": ["walking-stick", "fishing-pole", "broom"], "newspaper": ["rolled-up-newspaper", "memo", "envelope"],
    "ring": ["coin", "yo-yo", "button"], "scroll": ["rolled-up-newspaper", "memo", "bookmark-tabs"],
    "feather": ["fallen-leaf", "leaf-fluttering-in-wind", "paintbrush"], "teddy-bear": ["bear", "dog-face", "chipmunk"],
    "microphone": ["studio-microphone", "flashlight", "lollipop"], "cocktail-glass": ["wine-glass", "tumbler-glass", "tropical-drink"],
    "money-bag": ["shopping-bags", "handbag", "package"], "admission-tickets": ["ticket", "memo", "receipt"],
    "gem-stone": ["crystal-ball", "ice", "diamond-with-a-dot"], "crown": ["trophy", "sports-medal", "bell"],
    "amphora": ["vase", "bottle-with-popping-cork", "teapot"], "framed-picture": ["world-map", "calendar", "memo"],
    "identification-card": ["credit-card", "ticket", "memo"], "fuel-pump": ["fire-extinguisher", "oil-drum", "battery"],
    "ticket": ["admission-tickets", "memo", "receipt"], "luggage": ["briefcase", "school-backpack", "package"],
    "coin-": [], "wine-glass": ["cocktail-glass", "tumbler-glass", "tropical-drink"],
    "fork-and-knife": ["spoon", "chopsticks", "kitchen-knife"], "test-tube": ["thermometer", "syringe", "crayon"],
    "stethoscope": ["link", "adhesive-bandage", "yarn"], "thermometer": ["test-tube", "syringe", "crayon"],
    "drop-of-blood": ["red-apple", "cherries", "strawberry"], "anchor": ["fishing-pole", "hook", "link"],
    "fishing-pole": ["closed-umbrella", "walking-stick", "broom"], "compass": ["alarm-clock", "watch", "coin"],
    "fish": ["tropical-fish", "blowfish", "crab"], "chains": ["link", "yarn", "knot"],
    "money-with-wings": ["dollar-banknote", "euro-banknote", "envelope"], "crystal-ball": ["globe-showing-americas", "bubbles", "baseball"],
    "*print": ["paw-prints", "fallen-leaf"], "*bullet": ["battery", "crayon", "lipstick"],
}


# ---------------------------------------------------------------- clutter

# Where the generator drew what the content check looks for: the ground each
# hidden object lies on (its colour and what it is), the decoys around it and
# what the bodies lie on. Written beside the content as `drawn.txt`.
RECORD = {"decoys": {}, "ground": {}, "support": {}, "body": {}}
# The scenes drawn so far, by (case, frame): their objects, light and foreground.
SCENES = {}


def scatter(scene):
    """Look-alikes and clutter around each hidden object, on the surfaces
    around it (the same shelf, the same floor), of its size and in the same
    light; then clutter over the rest of the picture's surfaces. Nothing on a
    wall or in the sky, on a hidden object or a box kept clear."""
    case = scene.case
    info, hiding = CASES[case], HIDING[case]
    rng = d.seeded("clutter", case)
    # never a twin of a hidden object: touching it would find nothing
    hidden = {name for name, _ in info["objects"]}
    clutter = [c for c in info["clutter"] if c not in hidden and has_art(c)]
    # what lies where: the hidden objects kept clear of all else, the
    # clutter overlapping a little as a heap of things does
    taken = [(a.cx, a.cy, max(a.image.size) * 0.55, True) for a in scene.objects]

    def free(x, y, r):
        if any(x0 - r < x < x1 + r and y0 - r < y < y1 + r for x0, y0, x1, y1 in scene.clear):
            return False
        return all(math.hypot(x - tx, y - ty) > (r + tr + 3 if hidden_one else (r + tr) * 0.75)
                   for tx, ty, tr, hidden_one in taken)

    for k, spot in enumerate(scene.spots, 1):
        RECORD["ground"][(case, k)] = mean_colour(scene.img, visible_box(*spot))
        scene.supports[k] = scene.surface_at(*scene.foot(k), behind=True)
        RECORD["support"][(case, k)] = scene.supports[k]

    def lay(name, px, foot, side, rotate=0):
        """A thing with its foot at (px, foot), if a surface there holds it and
        there is room; where it was laid, or None."""
        surface = scene.surface_at(px, foot)
        if surface is None or not surface.holds():
            return None
        if surface.edge_row is not None:
            foot = surface.edge_row + 1
        image = art(name, side, side, rotate)
        cy = foot - image.height / 2 + 1
        r = max(image.size) * 0.45
        if not (24 < px < W - 24 and cy - image.height / 2 > 6 and foot < PANEL_ROW - 6):
            return None
        if surface.edge_row is not None and not (surface.bbox[0] + 2 <= px - image.width / 2 and
                                                 px + image.width / 2 <= surface.bbox[2] - 2):
            return None
        if not free(px, cy, r):
            return None
        # nothing stands out against the sky or the water, and what lies on
        # the ground does not reach up the wall behind it
        against = (("sky", "water", "car", "sign") if surface.edge_row is not None else
                   ("sky", "water", "car", "sign", "wall", "window", "front"))
        for cx, cy2 in ((px, cy - image.height * 0.25), (px - image.width / 2 + 2, cy), (px + image.width / 2 - 2, cy)):
            behind = scene.surface_at(cx, cy2)
            if behind is None or behind.kind in against:
                return None
        # nor does it stand just behind a car or a cabinet's front, as if on its top
        below = scene.surface_at(px, foot + 10)
        if surface.edge_row is None and below is not None and below.kind in ("car", "sign", "front", "wall", "window"):
            return None
        ground = mean_colour(scene.img, (px - image.width / 2, foot - 6, px + image.width / 2, foot + 6))
        shaded = graded(image, case, ground)
        scene.put(d.shadow_of(shaded, 2, 0.45), px + 2, cy + 3)
        scene.put(shaded, px, cy)
        taken.append((px, cy, r, False))
        return px, cy, side

    alikes = {}
    for k, a in enumerate(scene.objects, 1):
        alikes[k] = [x for x in ALIKE.get(a.name, []) if x not in hidden and has_art(x)] or clutter
    def decoy_for(k, a, n, reach=3.0):
        side = max(a.image.size)
        fx, fy = a.foot()
        on_edge = scene.supports[k] is not None and scene.supports[k].edge_row is not None
        for attempt in range(90):
            s = max(12, int(side * rng.uniform(0.85, 1.15)))
            if (on_edge or reach > 3.0) and attempt < 45:
                # along the shelf or the table it stands on (or the strip of ground)
                px, foot = fx + rng.choice((-1, 1)) * rng.uniform(side * 0.7, side * 2.6), fy
            else:
                t = rng.uniform(0, 2 * math.pi)
                dist = rng.uniform(side * 0.8, side * (2.2 if attempt < 50 else reach))
                px, foot = fx + dist * math.cos(t), fy + dist * math.sin(t) * 0.75
            pick = alikes[k] if n % 2 == 0 else clutter
            laid = lay(rng.choice(pick), px, foot, s, rng.choice((0, 0, 0, 15, -20, 90)))
            if laid:
                scene.decoys[k].append(laid)
                return

    # one round over all the objects at a time, so that crowded ones get theirs too
    for n in range(hiding["decoys"]):
        for k, a in enumerate(scene.objects, 1):
            decoy_for(k, a, n)
    # an object in a crowded corner: more tries, from further off
    for n in range(hiding["decoys"]):
        for k, a in enumerate(scene.objects, 1):
            if len(scene.decoys[k]) < 4:
                decoy_for(k, a, n, reach=4.0)
    # the rest of the picture: on every surface that holds things, by its size
    holding = [s for s in scene.surfaces if s.holds()]
    weights = [max(s.area(), (s.bbox[2] - s.bbox[0]) * 30) for s in holding]
    sides = [max(a.image.size) for a in scene.objects] or [60]
    for _ in range(hiding["clutter"]):
        for _ in range(30):
            surface = rng.choices(holding, weights)[0]
            x0, y0, x1, y1 = surface.bbox
            px, foot = rng.uniform(x0, x1), rng.uniform(y0, y1)
            if lay(rng.choice(clutter), px, foot, int(rng.choice(sides) * rng.uniform(0.8, 1.2)),
                   rng.choice((0, 0, 10, -10, 90))):
                break
    for k in scene.decoys:
        RECORD["decoys"][(case, k)] = scene.decoys[k]


def screens(scene):
    """What stands partly before an object (its case's `cover`): a thing on
    the same ground a little nearer than the object, moved along until it
    hides about the share asked of it (never more than that and a little),
    drawn on the foreground too, of the object's size or as many times it as
    the table says. Nothing lies on it."""
    for k, name, share, *larger in HIDING[scene.case].get("cover", ()):
        a = scene.objects[k - 1]
        image = art(name, int(max(a.image.size) * 0.85 * (larger[0] if larger else 1)))
        if scene.near_shade:
            image = d.tinted(image, *scene.near_shade)
        fx, fy = a.foot()
        cy = min(fy + 6, PANEL_ROW - 2) - image.height / 2
        reach = int(max(a.image.size))
        best = None
        for dx in range(-reach, reach + 1, 3):
            c = scene.cover_of(image, fx + dx, cy)
            if c <= share + 0.05 and (best is None or abs(c - share) < abs(best[1] - share)):
                best = (fx + dx, c)
        if best is None or best[1] < 0.1:
            continue
        x = best[0]
        foot = cy + image.height / 2
        scene.shadow(ellipse=[x - image.width * 0.5, foot - 8, x + image.width * 0.5, foot + 10], strength=0.35, blur=8)
        scene.put(image, x, cy, front=True)
        scene.box("front", x - image.width * 0.45, cy - image.height * 0.45, x + image.width * 0.45, foot, screen=True)


def finish(scene):
    """The scene's light over its picture and its foreground; nothing of the
    foreground below the top of the bottom panel. Where the lamps change
    colour from picture to picture, the foreground and the hidden objects
    are in their steady light, and each picture shows the foreground as it
    is, so that it stands the same before every one of them."""
    scene.light = light_map(scene)
    changing = any(lamp[5] for lamp in scene.lamps)
    scene.steady_light = light_map(scene, steady=True) if changing else scene.light
    scene.fog = fog_of(scene)
    scene.img = lit(scene.img, scene.light, 0, 0, scene.fog)
    front = lit(scene.front, scene.steady_light, 0, 0, scene.fog)
    if changing:
        scene.img.alpha_composite(front)
    alpha = scene.front.getchannel("A")
    ImageDraw.Draw(alpha).rectangle([0, PANEL_ROW, W, H], fill=0)
    front.putalpha(alpha)
    scene.front = front


def body_support(scene, picture, at, mask):
    """What a body's outline lies on, sampled over its figure: the ground
    under most of it, or whatever that is not ground lies under some of it."""
    x, y = at
    left, top = x - mask.width / 2, Y(y) - mask.height / 2
    kinds, boxes = {}, []
    for j in range(0, mask.height, 6):
        for i in range(0, mask.width, 6):
            if mask.getpixel((i, j)) < 128 or not (0 <= top + j < PANEL_ROW):
                continue
            s = scene.surface_at(left + i, top + j)
            kind = s.kind if s else "none"
            if kind not in GROUNDS:
                return kind, s.bbox if s else (left + i, top + j, left + i, top + j)
            kinds[kind] = kinds.get(kind, 0) + 1
            boxes.append(s.bbox)
    if not boxes:
        return "none", (left, top, left, top)
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    return max(sorted(kinds), key=lambda k: kinds[k]), box


def crime_scene(case, groups, frame=1):
    """The case's scene picture (and its objects, light and foreground,
    kept in SCENES for their own pictures)."""
    import places
    spots = [(x, Y(y), w, h) for x, y, w, h in hiding_spots(groups, case)]
    scene = Scene(case, spots, frame)
    places.PLACES[scene.place](scene)
    screens(scene)
    scatter(scene)
    finish(scene)
    SCENES[(case, frame)] = scene
    if frame == 1 and case in BODIES:
        import pictures
        picture, at = BODIES[case]
        w, h = 300, 160
        mask = pictures.body_shape(w - 24, h - 24, case)
        RECORD["body"][case] = (picture, at) + body_support(scene, picture, at, mask)
    return scene.img


def hiding_spots(manifest_groups, case):
    """Design centres and sizes of the case's hidden objects, from the layout
    (a picture placed twice, as case 3's body button, counts once)."""
    spots, seen = [], set()
    for spot in manifest_groups.get("case%d-search" % case, []):
        if spot not in seen and len(spots) < len(CASES[case]["objects"]):
            seen.add(spot)
            spots.append(spot)
    return spots


# ---------------------------------------------------------------- the pictures over a scene

# A print left in the scene is dusted with grey powder, as a detective would
# find it: light ridges over their dark shadow read on dark and light ground.
DUSTED = (226, 228, 236)


def object_picture(case, k, w, h):
    """Object k's sprite: the object as its scene drew it, in the scene's
    light where the sprite stands, fitted to its ground, with its shadow;
    nothing of it under the bottom panel."""
    scene = SCENES[(case, 1)]
    a = scene.objects[k - 1]
    x, row, bw, bh = scene.spots[k - 1]
    left, top = x - w / 2, row - h / 2
    image = a.image
    if a.name == "*print":
        image = d.silhouette(image, d.mix(RECORD["ground"][(case, k)], DUSTED, 0.3))
    image = lit(image, scene.steady_light, a.cx - image.width / 2, a.cy - image.height / 2, scene.fog)
    image = fitted_to_ground(image, case, k, scene.img, (x, row, bw, bh))
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d.put(img, d.shadow_of(image, 2, 0.45), a.cx - left + 2, a.cy - top + 3)
    d.put(img, image, a.cx - left, a.cy - top)
    if top + h > PANEL_ROW:
        alpha = img.getchannel("A")
        ImageDraw.Draw(alpha).rectangle([0, round(PANEL_ROW - top), w, h], fill=0)
        img.putalpha(alpha)
    return img


# How much larger than the object in the scene its icon may show, and the
# least an icon shows across, to be told at a glance; cases 6 and 7 draw
# their icons at half their pictures' size.
ICON_GROWTH, ICON_LEAST = 1.35, 36
ICON_SCALE = {6: 0.5, 7: 0.5}


def icon_picture(case, k, w, h):
    """Object k's icon in the bottom panel: the object as it is, upright and
    whole, to be recognised, near the size it has in the scene."""
    name, rotate = CASES[case]["objects"][k - 1]
    drawn = max(SCENES[(case, 1)].objects[k - 1].image.size)
    side = round(max(ICON_LEAST, drawn * ICON_GROWTH) / ICON_SCALE.get(case, 1.0))
    image = thing(name, min(w - 4, side), min(h - 4, side), rotate, seed=case)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d.put(img, image, w / 2, h / 2)
    return img


def foreground_picture(case):
    return SCENES[(case, 1)].front


def lit_at(image, case, centre):
    """A picture the game lays over a scene at design `centre`, in the scene's light there."""
    scene = SCENES[(case, 1)]
    return lit(image, scene.light, centre[0] - image.width / 2, Y(centre[1]) - image.height / 2, scene.fog)


def patch_of(case, picture_size, centre, mask, kind="water"):
    """The stretch of the scene under a picture the game lays over it (case
    1's waving water), cut out with a soft edge, and only where the scene
    is of that kind (the water, not the beach beside it)."""
    scene = SCENES[(case, 1)]
    w, h = picture_size
    left, top = round(centre[0] - w / 2), round(Y(centre[1]) - h / 2)
    patch = scene.img.crop((left, top, left + w, top + h))
    where = Image.new("L", (W, H), 0)
    dr = ImageDraw.Draw(where)
    for surface in scene.surfaces:
        dr.polygon(surface.points, fill=255 if surface.kind == kind else 0)
    where = where.crop((left, top, left + w, top + h)).filter(ImageFilter.GaussianBlur(3))
    patch.putalpha(ImageChops.multiply(mask, where))
    return patch


def record_lines(case, places):
    """drawn.txt's lines for a case's scene: each hidden object, the decoys
    around it and what it lies on; the body and what it lies on."""
    def design_box(box):
        x0, y0, x1, y1 = box
        return "%s %s %s %s" % tuple(num(v) for v in (x0, H - y1, x1, H - y0))

    lines = []
    scene_name = {c: n for n, c in BACKGROUNDS.items()}[case]
    for picture, c in sorted(FOREGROUNDS.items()):
        if c == case:
            lines.append('foreground %d "%s"' % (case, picture))
    for k, (pic, x, y) in enumerate(places, 1):
        lines.append('hidden %d "%s" %s %s "%s"' % (case, pic, num(x), num(y), scene_name))
        for px, py, side in RECORD["decoys"].get((case, k), []):
            lines.append('decoy %d "%s" %s %s %d' % (case, pic, num(px), num(H - py), side))
        s = RECORD["support"].get((case, k))
        lines.append('support %d "%s" "%s" %s' % (case, pic, s.kind if s else "none",
                                                   design_box(s.bbox if s else (x, H - y, x, H - y))))
    if case in RECORD["body"]:
        picture, (x, y), kind, box = RECORD["body"][case]
        lines.append('body %d "%s" %s %s "%s"' % (case, picture, num(x), num(y), scene_name))
        lines.append('support %d "%s" "%s" %s' % (case, picture, kind, design_box(box)))
    return lines


def num(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")

