"""The crime-scene pictures: a place drawn in layers (sky or wall, ground or
floor, furniture or buildings), then clutter around the spots where the
case's hidden objects lie, so that the player has to look for them."""

import math

from PIL import Image, ImageDraw

import draw as d
from cases import CASES

W, H = 1024, 768


def Y(y):
    """Design y (origin bottom left) to picture rows (origin top left)."""
    return H - y


# ---------------------------------------------------------------- layers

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


def wall(img, floor_row, colour, seed, stripes=True):
    tex = d.speckled(W, floor_row, colour, 4, seed, count=0)
    img.alpha_composite(tex, (0, 0))
    draw = ImageDraw.Draw(img)
    if stripes:
        for x in range(0, W, 64):
            draw.rectangle([x, 0, x + 30, floor_row], fill=d.darker(colour, 0.05) + (255,))
    # shade toward the ceiling
    img.alpha_composite(d.gradient(W, floor_row, (0, 0, 0, 110), (0, 0, 0, 0)), (0, 0))
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, floor_row - 18, W, floor_row], fill=d.darker(colour, 0.45) + (255,))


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


def tile_floor(img, floor_row, a, b):
    draw = ImageDraw.Draw(img)
    size = 48
    for row, y in enumerate(range(floor_row, H, size)):
        for col, x in enumerate(range(0, W, size)):
            draw.rectangle([x, y, x + size, y + size], fill=(a if (row + col) % 2 else b) + (255,))
    img.alpha_composite(d.gradient(W, H - floor_row, (0, 0, 0, 80), (0, 0, 0, 0)), (0, floor_row))


def window(img, x, y, w, h, night=True, curtain=(150, 40, 40)):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x - 10, y - 10, x + w + 10, y + h + 10], fill=(90, 60, 40, 255))
    pane = d.gradient(w, h, (15, 20, 60) if night else (120, 180, 240), (60, 50, 110) if night else (200, 230, 250))
    img.alpha_composite(pane, (x, y))
    if night:
        d.put_icon(img, "crescent-moon", x + w * 0.7, y + h * 0.3, min(w, h) * 0.3, shadow=False)
    draw = ImageDraw.Draw(img)
    draw.line([x + w // 2, y, x + w // 2, y + h], fill=(90, 60, 40, 255), width=8)
    draw.line([x, y + h // 2, x + w, y + h // 2], fill=(90, 60, 40, 255), width=8)
    if curtain:
        for side in (x - 30, x + w - 20):
            draw.rectangle([side, y - 20, side + 50, y + h + 30], fill=curtain + (255,))
            for k in range(4):
                draw.line([side + 8 + k * 11, y - 20, side + 8 + k * 11, y + h + 30],
                          fill=d.darker(curtain, 0.3) + (255,), width=3)


def door(img, x, y, w, h, colour=(110, 70, 40)):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x - 8, y - 8, x + w + 8, y + h], fill=d.darker(colour, 0.4) + (255,))
    draw.rectangle([x, y, x + w, y + h], fill=colour + (255,))
    for px, py in ((x + 15, y + 15), (x + 15, y + h // 2 + 10)):
        draw.rectangle([px, py, px + w - 30, py + h // 2 - 40], outline=d.darker(colour, 0.3) + (255,), width=4)
    draw.ellipse([x + w - 28, y + h // 2 - 8, x + w - 12, y + h // 2 + 8], fill=(220, 190, 80, 255))


def table(img, cx, top_row, w, colour=(120, 80, 50), legs=90):
    draw = ImageDraw.Draw(img)
    draw.rectangle([cx - w // 2, top_row, cx + w // 2, top_row + 16], fill=colour + (255,))
    draw.rectangle([cx - w // 2, top_row + 16, cx + w // 2, top_row + 22], fill=d.darker(colour, 0.35) + (255,))
    for lx in (cx - w // 2 + 12, cx + w // 2 - 24):
        draw.rectangle([lx, top_row + 22, lx + 12, top_row + 22 + legs], fill=d.darker(colour, 0.25) + (255,))


def shelf(img, x, y, w, h, rows, seed, things=("books",)):
    draw = ImageDraw.Draw(img)
    draw.rectangle([x, y, x + w, y + h], fill=(90, 55, 30, 255))
    draw.rectangle([x + 10, y + 10, x + w - 10, y + h - 10], fill=(60, 35, 20, 255))
    rng = d.seeded("shelf", seed)
    step = (h - 20) / rows
    for r in range(rows):
        base = y + 10 + (r + 1) * step
        draw = ImageDraw.Draw(img)
        draw.rectangle([x + 10, base - 8, x + w - 10, base], fill=(110, 70, 40, 255))
        cx = x + 20
        while cx < x + w - 40:
            size = rng.randint(int(step * 0.55), int(step * 0.8))
            d.put_icon(img, rng.choice(things), cx + size / 2, base - 8 - size / 2, size, shadow=False)
            cx += size * 0.85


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


def water(img, box, top=(40, 90, 140), bottom=(20, 50, 90), seed=0):
    x0, y0, x1, y1 = box
    img.alpha_composite(d.gradient(x1 - x0, y1 - y0, top, bottom), (x0, y0))
    rng = d.seeded("ripples", seed)
    draw = ImageDraw.Draw(img)
    for _ in range(120):
        x, y = rng.randint(x0, x1), rng.randint(y0, y1)
        l = rng.randint(10, 40)
        draw.line([x, y, x + l, y], fill=(160, 200, 230, 120), width=2)


def rug(img, cx, cy, w, h, colour):
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    dr = ImageDraw.Draw(layer)
    dr.ellipse([cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2], fill=colour + (255,))
    dr.ellipse([cx - w / 2 + 18, cy - h / 2 + 10, cx + w / 2 - 18, cy + h / 2 - 10],
               outline=d.lighter(colour, 0.3) + (255,), width=6)
    img.alpha_composite(layer)


def big(img, name, x, y, size, flip=False, shadow=True):
    """A large emoji standing with its foot at picture row y."""
    image = d.icon(name, size, flip=flip)
    if shadow:
        d.put(img, d.shadow_of(image, 6, 0.35), x + 6, y - image.height / 2 + 8)
    d.put(img, image, x, y - image.height / 2)


# ---------------------------------------------------------------- places

def shore(img, case):
    """A lake at dusk: the far bank of bushes and stones along the top, where
    things were thrown; the water in the middle; a sandy beach on the left
    where the body lies with its feet in the water; the near shore below."""
    sky(img, (40, 40, 90), (240, 150, 90), 110, stars=30, seed=case)
    draw = ImageDraw.Draw(img)
    draw.polygon([(0, 100), (180, 60), (380, 90), (600, 40), (820, 80), (1024, 50), (1024, 120), (0, 120)],
                 fill=(60, 60, 100, 255))
    rng = d.seeded("trees", case)
    for x in range(-20, W + 40, 40):
        big(img, rng.choice(["evergreen-tree", "deciduous-tree"]), x + rng.randint(-10, 10), 130 + rng.randint(0, 20),
            rng.randint(70, 100), shadow=False)
    img.alpha_composite(d.gradient(W, 170, (85, 120, 60), (110, 140, 70)), (0, 125))
    draw = ImageDraw.Draw(img)
    for _ in range(70):
        x, y = rng.randrange(W), rng.randrange(135, 285)
        r = rng.randint(14, 34)
        draw.ellipse([x - r, y - r * 0.7, x + r, y + r * 0.7], fill=d.mix((60, 100, 45), (95, 130, 55), rng.random()) + (255,))
    water(img, (0, 290, W, 540), seed=case)
    draw = ImageDraw.Draw(img)
    # the beach on the left, where the body lies, and the near shore
    draw.polygon([(0, 285), (150, 300), (250, 360), (260, 470), (200, 560), (0, 580)], fill=(205, 180, 130, 255))
    draw.polygon([(0, 560), (260, 520), (600, 540), (1024, 520), (1024, 768), (0, 768)], fill=(200, 175, 125, 255))
    draw.polygon([(0, 640), (400, 620), (1024, 650), (1024, 768), (0, 768)], fill=(185, 160, 110, 255))
    big(img, "sailboat", 900, 400, 100, shadow=False)
    for x, y in ((40, 600), (980, 600), (620, 700), (330, 560)):
        big(img, "sheaf-of-rice", x, y, 80)


def living_room(img, case):
    wall(img, 470, (170, 140, 110), case)
    wood_floor(img, 470, (120, 80, 50), case)
    window(img, 80, 90, 200, 170)
    door(img, 860, 150, 130, 320)
    rug(img, 520, 620, 620, 150, (120, 30, 40))
    big(img, "couch-and-lamp", 520, 520, 380)
    shelf(img, 320, 80, 260, 250, 3, case)
    big(img, "framed-picture", 700, 230, 130)
    big(img, "mantelpiece-clock", 700, 300, 60)


def alley(img, case, night=True):
    sky(img, (8, 10, 30), (40, 40, 80), 330, stars=80, seed=case, moon=(860, 80, 36))
    buildings(img, 470, case)
    ground(img, 470, (50, 50, 60), (30, 30, 38))
    draw = ImageDraw.Draw(img)
    for y in range(480, H, 40):
        draw.line([0, y, W, y], fill=(60, 60, 72, 255), width=2)
    draw.rectangle([0, 440, W, 478], fill=(70, 70, 80, 255))
    street_lamp(img, 120, 470)
    street_lamp(img, 760, 470)
    big(img, "wastebasket", 420, 520, 110)
    big(img, "package", 330, 520, 90)
    big(img, "automobile", 640, 560, 200)


def kitchen(img, case):
    wall(img, 430, (200, 210, 200), case, stripes=False)
    draw = ImageDraw.Draw(img)
    for x in range(0, W, 40):
        for y in range(120, 330, 40):
            draw.rectangle([x, y, x + 38, y + 38], fill=(225, 235, 230, 255), outline=(180, 195, 190, 255))
    tile_floor(img, 430, (190, 60, 50), (230, 220, 200))
    draw = ImageDraw.Draw(img)
    # counter along the back wall with cupboards
    draw.rectangle([0, 330, W, 350], fill=(150, 110, 70, 255))
    draw.rectangle([0, 350, W, 470], fill=(120, 85, 55, 255))
    for x in range(10, W, 128):
        draw.rectangle([x, 360, x + 110, 460], outline=(90, 60, 35, 255), width=4)
    for x in range(20, W, 200):
        draw.rectangle([x, 20, x + 160, 110], fill=(150, 110, 70, 255), outline=(100, 70, 40, 255), width=4)
    window(img, 420, 130, 180, 150, curtain=(230, 200, 90))
    big(img, "cooking", 760, 335, 90)
    big(img, "teapot", 240, 335, 80)
    table(img, 520, 560, 420, legs=120)


def office(img, case):
    wall(img, 450, (120, 130, 150), case)
    wood_floor(img, 450, (90, 70, 60), case)
    window(img, 640, 70, 260, 200, curtain=(60, 70, 90))
    shelf(img, 60, 90, 230, 300, 3, case, things=("file-folder", "books", "open-file-folder"))
    table(img, 600, 520, 520, colour=(100, 65, 40), legs=150)
    big(img, "desktop-computer", 640, 522, 150)
    big(img, "file-cabinet", 940, 560, 160)
    big(img, "potted-plant", 360, 560, 120)


def warehouse(img, case):
    wall(img, 470, (110, 105, 95), case, stripes=False)
    draw = ImageDraw.Draw(img)
    for x in range(0, W, 90):
        draw.line([x, 0, x, 470], fill=(85, 80, 72, 255), width=6)
    draw.rectangle([0, 40, W, 60], fill=(70, 65, 60, 255))
    ground(img, 470, (95, 95, 90), (70, 70, 68))
    draw = ImageDraw.Draw(img)
    draw.rectangle([380, 150, 660, 470], fill=(60, 60, 58, 255))
    for y in range(160, 470, 22):
        draw.line([380, y, 660, y], fill=(80, 80, 78, 255), width=4)
    for x, y, s in ((120, 480, 150), (230, 480, 120), (170, 370, 110), (800, 480, 160), (930, 480, 120),
                    (860, 340, 110)):
        big(img, "package", x, y, s)
    big(img, "oil-drum", 700, 500, 110)
    big(img, "ladder", 330, 480, 180)


def hotel_room(img, case):
    wall(img, 460, (150, 110, 140), case)
    wood_floor(img, 460, (100, 60, 50), case)
    window(img, 100, 80, 200, 200, curtain=(90, 30, 60))
    door(img, 880, 140, 120, 320, colour=(130, 90, 60))
    rug(img, 520, 640, 560, 130, (40, 60, 110))
    big(img, "bed", 560, 560, 340)
    big(img, "diya-lamp", 340, 480, 80)
    big(img, "framed-picture", 560, 220, 140)
    big(img, "luggage", 800, 560, 120)


def library(img, case):
    wall(img, 470, (90, 60, 45), case, stripes=False)
    for x in (20, 270, 520, 770):
        shelf(img, x, 40, 234, 420, 4, case + x,
              things=("books", "closed-book", "green-book", "blue-book", "orange-book"))
    wood_floor(img, 470, (110, 70, 45), case)
    rug(img, 520, 640, 700, 140, (30, 70, 50))
    table(img, 520, 560, 380, legs=110)


def park(img, case):
    sky(img, (10, 15, 40), (50, 60, 100), 330, stars=120, seed=case, moon=(160, 90, 40))
    draw = ImageDraw.Draw(img)
    ground(img, 330, (40, 80, 45), (30, 60, 35))
    draw = ImageDraw.Draw(img)
    draw.polygon([(430, 330), (600, 330), (900, 768), (150, 768)], fill=(150, 130, 100, 255))
    rng = d.seeded("park", case)
    for x in range(-30, W + 60, 90):
        big(img, rng.choice(["deciduous-tree", "evergreen-tree"]), x, 340 + rng.randint(-10, 10), rng.randint(150, 210),
            shadow=False)
    street_lamp(img, 330, 560, 320)
    big(img, "fountain", 760, 500, 180)
    draw = ImageDraw.Draw(img)
    # a bench
    draw.rectangle([60, 520, 300, 540], fill=(120, 80, 40, 255))
    draw.rectangle([60, 480, 300, 500], fill=(120, 80, 40, 255))
    for lx in (80, 270):
        draw.rectangle([lx, 540, lx + 12, 590], fill=(40, 40, 40, 255))


def club(img, case, frame=1):
    img.alpha_composite(d.gradient(W, H, (20, 5, 40), (5, 0, 15)))
    colours = [(255, 40, 160), (40, 200, 255), (250, 230, 60)]
    if frame == 2:
        colours = colours[1:] + colours[:1]
    for i, (x, y) in enumerate(((200, 120), (520, 90), (840, 140))):
        d.put(img, d.glow(420, colours[i], 0.7), x, y)
    draw = ImageDraw.Draw(img)
    # the stage and its lights
    draw.rectangle([0, 420, W, 460], fill=(60, 20, 70, 255))
    tile_floor(img, 460, (40, 30, 60), (70, 40, 90))
    d.text(img, "NEON", 520, 240, 420, 130, colours[0] + (255,), stroke=4, stroke_colour=(255, 255, 255))
    big(img, "guitar", 140, 420, 160)
    big(img, "drum", 880, 420, 150)
    big(img, "studio-microphone", 330, 420, 140)


def museum(img, case):
    wall(img, 460, (200, 190, 170), case, stripes=False)
    draw = ImageDraw.Draw(img)
    for x in (60, 964):
        draw.rectangle([x - 30, 0, x + 30, 460], fill=(225, 215, 195, 255))
        draw.rectangle([x - 40, 0, x + 40, 24], fill=(210, 200, 180, 255))
    tile_floor(img, 460, (160, 150, 140), (200, 195, 185))
    for x, frame_colour in ((260, (170, 130, 40)), (520, (150, 110, 30)), (780, (170, 130, 40))):
        draw = ImageDraw.Draw(img)
        draw.rectangle([x - 95, 90, x + 95, 260], fill=frame_colour + (255,))
        draw.rectangle([x - 80, 105, x + 80, 245], fill=(60, 80, 100, 255))
    big(img, "sunrise-over-mountains", 260, 240, 140, shadow=False)
    big(img, "night-with-stars", 520, 240, 140, shadow=False)
    big(img, "milky-way", 780, 240, 140, shadow=False)
    draw = ImageDraw.Draw(img)
    for x in (180, 520, 860):
        draw.rectangle([x - 60, 420, x + 60, 560], fill=(235, 230, 220, 255), outline=(150, 140, 130, 255), width=4)
    big(img, "moai", 180, 420, 140)
    big(img, "amphora", 860, 420, 120)


def garage(img, case):
    wall(img, 460, (130, 140, 130), case, stripes=False)
    draw = ImageDraw.Draw(img)
    draw.rectangle([60, 60, 560, 440], fill=(90, 95, 100, 255))
    for y in range(70, 440, 30):
        draw.line([60, y, 560, y], fill=(70, 75, 80, 255), width=6)
    draw.rectangle([620, 80, 980, 300], fill=(170, 140, 100, 255))
    ground(img, 460, (90, 90, 95), (60, 60, 65))
    draw = ImageDraw.Draw(img)
    for x, y, r in ((300, 600, 90), (700, 700, 60)):
        draw.ellipse([x - r * 2, y - r * 0.5, x + r * 2, y + r * 0.5], fill=(40, 40, 45, 200))
    big(img, "racing-car", 330, 560, 360)
    big(img, "toolbox", 880, 520, 130)
    big(img, "oil-drum", 720, 500, 110)
    for i, t in enumerate(("wrench", "hammer", "screwdriver", "carpentry-saw")):
        d.put_icon(img, t, 660 + i * 85, 190, 70)


def station(img, case):
    sky(img, (15, 20, 40), (60, 60, 90), 300, stars=60, seed=case)
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 0, W, 60], fill=(60, 50, 50, 255))
    for x in range(0, W, 120):
        draw.line([x, 60, x + 60, 300], fill=(70, 60, 60, 255), width=10)
    ground(img, 300, (70, 70, 75), (50, 50, 55))
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 300, W, 330], fill=(220, 200, 60, 255))
    big(img, "railway-car", 260, 300, 260, shadow=False)
    big(img, "locomotive", 600, 300, 260, shadow=False)
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 330, W, 768], fill=(110, 105, 100, 255))
    for y in range(360, H, 50):
        draw.line([0, y, W, y], fill=(95, 90, 85, 255), width=2)
    draw.rectangle([440, 90, 600, 150], fill=(30, 30, 30, 255))
    d.text(img, "PLATFORM 9", 520, 120, 150, 40, (255, 200, 60, 255))
    street_lamp(img, 900, 600, 280)
    street_lamp(img, 80, 600, 280)


def restaurant(img, case):
    wall(img, 440, (120, 40, 40), case)
    tile_floor(img, 440, (40, 40, 40), (220, 215, 205))
    window(img, 380, 70, 260, 180, curtain=(200, 170, 80))
    for cx in (220, 800):
        draw = ImageDraw.Draw(img)
        draw.ellipse([cx - 170, 480, cx + 170, 560], fill=(245, 245, 240, 255), outline=(200, 200, 195, 255), width=4)
        draw.rectangle([cx - 10, 540, cx + 10, 700], fill=(60, 40, 30, 255))
        big(img, "candle", cx, 510, 60)
        big(img, "chair", cx - 200, 650, 150)
        big(img, "chair", cx + 200, 650, 150, flip=True)


def hospital(img, case):
    wall(img, 450, (200, 225, 225), case, stripes=False)
    tile_floor(img, 450, (180, 200, 200), (215, 230, 230))
    window(img, 640, 80, 240, 180, night=False, curtain=(140, 190, 200))
    draw = ImageDraw.Draw(img)
    draw.rectangle([80, 150, 300, 300], fill=(240, 240, 240, 255), outline=(150, 150, 150, 255), width=4)
    draw.rectangle([180, 170, 200, 280], fill=(220, 40, 40, 255))
    draw.rectangle([130, 215, 250, 235], fill=(220, 40, 40, 255))
    big(img, "bed", 500, 600, 330)
    big(img, "potted-plant", 930, 520, 120)
    table(img, 820, 480, 220, colour=(200, 200, 205), legs=100)


def harbour(img, case):
    sky(img, (60, 70, 90), (150, 160, 170), 330, seed=case)
    water(img, (0, 330, W, 560), top=(50, 80, 100), bottom=(30, 50, 70), seed=case)
    big(img, "ship", 700, 420, 280, shadow=False)
    big(img, "sailboat", 220, 430, 150, shadow=False)
    draw = ImageDraw.Draw(img)
    draw.rectangle([0, 520, W, 768], fill=(120, 90, 60, 255))
    for x in range(0, W, 60):
        draw.line([x, 520, x, 768], fill=(90, 65, 40, 255), width=3)
    for x in (80, 500, 940):
        draw.rectangle([x - 14, 470, x + 14, 540], fill=(70, 50, 35, 255))
    # fog over everything
    fog = d.gradient(W, 300, (200, 205, 210, 0), (200, 205, 210, 120))
    img.alpha_composite(fog, (0, 250))
    for x, s in ((140, 130), (320, 110), (880, 140)):
        big(img, "package", x, 640, s)
    big(img, "oil-drum", 700, 660, 110)


def study(img, case):
    wall(img, 460, (70, 50, 60), case)
    wood_floor(img, 460, (90, 55, 35), case)
    shelf(img, 40, 60, 280, 380, 4, case, things=("books", "closed-book", "green-book", "scroll"))
    window(img, 420, 70, 200, 200, curtain=(40, 80, 60))
    d.put_icon(img, "framed-picture", 820, 170, 150)
    rug(img, 560, 650, 620, 130, (100, 20, 30))
    table(img, 600, 540, 440, colour=(80, 45, 25), legs=120)
    big(img, "globe-showing-europe-africa", 900, 560, 130)


PLACES = {
    "shore": shore, "living room": living_room, "alley": alley, "kitchen": kitchen, "office": office,
    "warehouse": warehouse, "hotel room": hotel_room, "library": library, "park": park, "club": club,
    "museum": museum, "garage": garage, "station": station, "restaurant": restaurant, "hospital": hospital,
    "harbour": harbour, "study": study,
}


def hiding_spots(manifest_groups, case):
    """Design centres and sizes of the case's hidden objects, from the layout
    (a picture placed twice, as case 3's body button, counts once)."""
    spots, seen = [], set()
    for spot in manifest_groups.get("case%d-search" % case, []):
        if spot not in seen and len(spots) < len(CASES[case]["objects"]):
            seen.add(spot)
            spots.append(spot)
    return spots


# Rows above which a place has sky, where nothing lies about.
SKY_ROWS = {"shore": 120, "alley": 380, "park": 300, "station": 300, "harbour": 330}

# Rows where the floor of a room begins: things hidden higher up on the wall
# stand on a shelf put up for them, with some clutter beside them.
FLOOR_ROWS = {"living room": 470, "kitchen": 330, "office": 450, "warehouse": 470, "hotel room": 460,
              "museum": 460, "garage": 460, "restaurant": 440, "hospital": 450, "study": 460}


def ledge(img, cx, row, length, colour=(125, 82, 48)):
    """A wall shelf whose top is at picture row `row`."""
    draw = ImageDraw.Draw(img)
    x0, x1 = cx - length / 2, cx + length / 2
    draw.rectangle([x0 + 4, row + 4, x1 + 4, row + 16], fill=(0, 0, 0, 70))
    draw.rectangle([x0, row, x1, row + 11], fill=colour + (255,))
    draw.rectangle([x0, row + 8, x1, row + 11], fill=d.darker(colour, 0.35) + (255,))
    for bx in (x0 + 14, x1 - 24):
        draw.polygon([(bx, row + 11), (bx + 10, row + 11), (bx + 10, row + 28)], fill=d.darker(colour, 0.3) + (255,))


# How each place is lit: the colour every loose thing in it takes on (a
# multiplier) and how far it takes on the colour of the ground it lies on.
# The hidden objects and the clutter around them get the same light, so that
# neither stands out from the other.
LIGHT = {
    "shore": ((215, 190, 175), 0.42), "living room": ((225, 205, 180), 0.40), "alley": ((150, 155, 195), 0.45),
    "kitchen": ((235, 230, 220), 0.38), "office": ((205, 205, 215), 0.42), "warehouse": ((190, 180, 165), 0.45),
    "hotel room": ((215, 190, 200), 0.42), "library": ((205, 170, 140), 0.45), "park": ((140, 155, 190), 0.48),
    "club": ((200, 150, 220), 0.45), "museum": ((230, 222, 210), 0.38), "garage": ((190, 195, 190), 0.45),
    "station": ((170, 170, 195), 0.45), "restaurant": ((225, 190, 170), 0.40), "hospital": ((230, 240, 240), 0.38),
    "harbour": ((185, 190, 200), 0.48), "study": ((200, 170, 160), 0.45),
}

# Rows (from the top) where the ground of an outdoor place begins: a thing
# hidden higher up lies on a ledge of a wall put up behind it, never in the sky.
HORIZONS = {"shore": 125, "alley": 470, "park": 330, "station": 300, "harbour": 520}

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

# Where the generator drew what a content check looks for: the decoys around
# each hidden object and the clues of each case. Written beside the content
# as `drawn.txt`.
RECORD = {"decoys": {}, "ground": {}}


def spot_index(case, spot):
    """Which object of the case lies at spot (x, row, w, h)."""
    return SPOT_INDEX[(case, spot)]


SPOT_INDEX = {}


def object_side(w, h):
    """How large a hidden object is drawn inside its box: well inside it,
    the size of the decoys around it."""
    return int(min(w, h) * 0.7)


def visible_box(x, row, w, h):
    """The part of an object's box that lies inside the frame."""
    x0, x1 = max(2, x - w / 2), min(W - 2, x + w / 2)
    y0, y1 = max(2, row - h / 2), min(H - 2, row + h / 2)
    return x0, y0, x1, y1


def graded(image, place, ground, extra=0.0):
    """A thing in the place's light, taking on the colour of the ground
    (`extra` more of it where it would stand out)."""
    light, amount = LIGHT[place]
    out = d.tinted(image, ground, min(0.9, amount + extra))
    flat = Image.new("RGBA", image.size, light + (255,))
    from PIL import ImageChops
    out = ImageChops.multiply(out, flat)
    out.putalpha(image.getchannel("A"))
    return out


def mean_colour(img, box):
    x0, y0, x1, y1 = [int(round(v)) for v in box]
    region = img.crop((max(0, x0), max(0, y0), min(W, x1), min(H, y1))).convert("RGB")
    small = region.resize((1, 1), Image.Resampling.BOX)
    return small.getpixel((0, 0))


def perch(img, place, x, row, w, h, rng):
    """A wall standing behind a thing hidden above the ground of an outdoor
    place, with a ledge for it to lie on: a fire escape, a kiosk, a shed."""
    horizon = HORIZONS[place]
    colour = {"alley": (58, 44, 48), "station": (70, 58, 52), "harbour": (88, 78, 70),
              "shore": (70, 80, 60), "park": (60, 60, 60)}[place]
    x0, x1 = x - w * 2.2, x + w * 2.2
    top = row - h / 2 - 40
    draw = ImageDraw.Draw(img)
    if place == "harbour":
        # over the water: a timber landing stage on piles rising from the dock
        deck = row + h / 2 - 6
        wood = (92, 66, 44)
        for px in (x0 + 12, x - 8, x1 - 28):
            draw.rectangle([px, deck, px + 16, horizon], fill=wood + (255,))
            draw.line([px + 3, deck, px + 3, horizon], fill=d.lighter(wood, 0.2) + (255,), width=2)
        for a0, a1 in ((x0 + 20, x - 0), (x, x1 - 20)):
            draw.line([a0, deck + 14, a1, horizon - 10], fill=d.darker(wood, 0.25) + (255,), width=6)
            draw.line([a1, deck + 14, a0, horizon - 10], fill=d.darker(wood, 0.25) + (255,), width=6)
        ledge(img, x, deck, w * 4.2, colour=(110, 80, 50))
        return
    draw.rectangle([x0, top, x1, horizon], fill=colour + (255,))
    for by in range(int(top) + 6, int(horizon), 14):
        off = 0 if (by // 14) % 2 else 12
        for bx in range(int(x0) + off, int(x1), 24):
            draw.rectangle([bx, by, bx + 20, by + 10], outline=d.darker(colour, 0.3) + (255,))
    draw.rectangle([x0, top, x1, top + 6], fill=d.darker(colour, 0.4) + (255,))
    ledge(img, x, row + h / 2 - 6, w * 4.2, colour=(90, 80, 75))


def scatter(img, case, spots, avoid):
    """Clutter around each hiding place and about the scene, of the objects'
    size and drawn in the same light, none on a hiding place itself. A place
    high on a wall gets a shelf, and the decoys next to it stand on it."""
    info = CASES[case]
    place = info["place"]
    rng = d.seeded("clutter", case)
    # never a twin of a hidden object: touching it would find nothing
    hidden = {name for name, _ in info["objects"]}
    clutter = [c for c in info["clutter"] if c not in hidden]
    taken = [(x, Y(y), max(w, h) * 0.55) for x, y, w, h in spots] + list(avoid)

    def free(x, y, r):
        return all(math.hypot(x - tx, y - ty) > r + tr + 4 for tx, ty, tr in taken)

    floor = FLOOR_ROWS.get(place)
    horizon = HORIZONS.get(place)
    shelved = []
    for k, (x, y, w, h) in enumerate(spots, 1):
        row = Y(y)
        if floor and row + h / 2 < floor - 20:
            ledge(img, x, row + h / 2 - 6, w * 3.2)
            shelved.append(k)
        elif horizon and row + h / 2 < horizon - 10:
            perch(img, place, x, row, w, h, rng)
            shelved.append(k)
    # the colour of the ground each object lies on, before the clutter
    for k, (x, y, w, h) in enumerate(spots, 1):
        RECORD["ground"][(case, k)] = mean_colour(img, visible_box(x, Y(y), w, h))
        SPOT_INDEX[(case, (x, Y(y), w, h))] = k

    def lay(name, px, py, side, ground, rotate=0, shadow=True):
        thing = graded(d.icon(name, side, side, rotate), place, ground)
        if shadow:
            d.put(img, d.shadow_of(thing, 2, 0.4), px + 2, py + 3)
        d.put(img, thing, px, py)
        return thing

    names = {name for name, _ in info["objects"]}
    alikes = {}
    for k, (x, y, w, h) in enumerate(spots, 1):
        row = Y(y)
        ground = RECORD["ground"][(case, k)]
        obj = info["objects"][k - 1][0] if k <= len(info["objects"]) else None
        alike = [a for a in ALIKE.get(obj, []) if a not in names and d.has_icon(a)] or clutter
        alikes[k] = alike
        side = object_side(w, h)
        decoys = RECORD["decoys"].setdefault((case, k), [])
        if k in shelved:
            # on the shelf or ledge beside it, as many a side as the ledge holds
            base = row + h / 2 - 6
            reach = w * (2.1 if floor is None else 1.6)
            for sgn in (-1, 1):
                offset = w / 2
                for _ in range(3):
                    s = int(side * rng.uniform(0.85, 1.1))
                    thing = d.icon(rng.choice(alike), s)
                    offset += thing.width / 2 + rng.randint(2, 10)
                    px = x + sgn * offset
                    py = base - thing.height / 2
                    offset += thing.width / 2
                    if offset > reach:
                        break
                    if 20 < px < W - 20 and free(px, py, min(thing.width, thing.height) * 0.4):
                        lay(rng.choice(alike), px, py, s, ground)
                        taken.append((px, py, s * 0.45))
                        decoys.append((px, py, s))
    # the decoys on the ground around each object, one round over all the
    # objects at a time, so that crowded ones get theirs too
    for n in range(7):
        for k, (x, y, w, h) in enumerate(spots, 1):
            if k in shelved and n >= 4:
                continue
            row = Y(y)
            side = object_side(w, h)
            for attempt in range(80):
                a = rng.uniform(0, 2 * math.pi)
                # further out where the near ground is taken
                dist = rng.uniform(58, 130 if attempt < 40 else 170)
                s = int(side * rng.uniform(0.85, 1.15))
                px, py = x + dist * math.cos(a), row + dist * math.sin(a) * 0.8
                # outdoors nothing lies in the sky: the decoys of a thing on a
                # ledge stand on the ledge beside it or on the ground below
                low_enough = horizon is None or py > horizon
                if 30 < px < W - 30 and 30 < py < H - 80 and low_enough and free(px, py, s * 0.45):
                    pick = alikes[k] if n % 2 == 0 else clutter
                    lay(rng.choice(pick), px, py, s, mean_colour(img, (px - s / 2, py - s / 2, px + s / 2, py + s / 2)),
                        rotate=rng.choice((0, 0, 15, -20)))
                    taken.append((px, py, s * 0.45))
                    RECORD["decoys"][(case, k)].append((px, py, s))
                    break
    for _ in range(14):
        for _ in range(20):
            px, py = rng.uniform(40, W - 40), rng.uniform(H * 0.45, H - 90)
            size = rng.randint(50, 80)
            if free(px, py, size * 0.45):
                lay(rng.choice(clutter), px, py, size, mean_colour(img, (px - 30, py - 30, px + 30, py + 30)),
                    rotate=rng.choice((0, 10, -10)))
                taken.append((px, py, size * 0.45))
                break


def crime_scene(case, groups, frame=1):
    img = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    place = CASES[case]["place"]
    if place == "club":
        club(img, case, frame)
    else:
        PLACES[place](img, case)
    spots = hiding_spots(groups, case)
    scatter(img, case, spots, avoid=[])
    return img
