"""Every picture of the game by its file name: which case it belongs to and
how it is drawn. `draw_picture` returns None for a name it has no drawing
for; the generator then makes a labelled box and says so."""

import math
import re

from PIL import Image, ImageDraw, ImageFilter

import draw as d
import scenes
from cases import BACKGROUNDS, CARDS, CASES

GOLD = (250, 200, 60)
INK = (30, 30, 40)


def blank(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


# ---------------------------------------------------------------- things drawn here

def bullet(w, h):
    def paint(dr, k, _):
        cw, ch = w * k, h * k
        x0, x1 = cw * 0.38, cw * 0.62
        dr.rectangle([x0, ch * 0.42, x1, ch * 0.9], fill=(200, 160, 60, 255))
        dr.rectangle([x0 - k * 2, ch * 0.86, x1 + k * 2, ch * 0.92], fill=(170, 130, 40, 255))
        dr.rectangle([x0 + k * 3, ch * 0.45, x0 + k * 7, ch * 0.86], fill=(240, 210, 120, 255))
        dr.chord([x0, ch * 0.08, x1, ch * 0.62], 180, 360, fill=(180, 100, 60, 255))
        dr.rectangle([x0, ch * 0.34, x1, ch * 0.44], fill=(180, 100, 60, 255))
    return smooth_rotated(w, h, paint, 40)


def smooth_rotated(w, h, paint, angle):
    image = d.smooth(w, h, paint).rotate(angle, resample=Image.Resampling.BICUBIC)
    return image


def print_card(w, h, seed, caption=None):
    img = blank(w, h)
    d.rounded(img, (4, 4, w - 4, h - 4), 10, (250, 248, 240, 255), outline=(170, 160, 140, 255), width=2)
    pad = 0.18 if caption else 0.08
    fp = d.fingerprint((int(w * 0.8), int(h * (1 - pad - 0.08))), seed=seed)
    d.put(img, fp, w / 2, h * (1 - pad) / 2 + h * 0.04)
    if caption:
        d.text(img, caption, w / 2, h * 0.9, w * 0.86, h * 0.12, INK + (255,), bold=True)
    return img


def number_note(w, h):
    img = blank(w, h)
    note = Image.new("RGBA", (w - 30, h - 40), (255, 245, 170, 255))
    dr = ImageDraw.Draw(note)
    for y in range(50, note.height, 34):
        dr.line([10, y, note.width - 10, y], fill=(150, 170, 220, 255), width=2)
    d.text(note, "Call me:", note.width / 2, 60, note.width * 0.7, 40, (40, 40, 120, 255), bold=False, serif=True)
    d.text(note, "555-0147", note.width / 2, 125, note.width * 0.86, 60, (160, 20, 30, 255), serif=True)
    d.text(note, "- D.", note.width * 0.7, 190, note.width * 0.4, 40, (40, 40, 120, 255), bold=False, serif=True)
    note = note.rotate(-5, resample=Image.Resampling.BICUBIC, expand=True)
    d.put(img, d.shadow_of(note, 5, 0.4), w / 2 + 5, h / 2 + 6)
    d.put(img, note, w / 2, h / 2)
    d.put_icon(img, "pushpin", w / 2, 34, 44)
    return img


DRAWN = {"*bullet": bullet}


# A print left in the scene is dusted with grey powder, as a detective would
# find it: light ridges over their dark shadow read on dark and light ground.
DUSTED = (226, 228, 236)


def thing(name, w, h, rotate=0, seed=0, dusted=False):
    """A hidden object or an icon: an emoji or one of the things drawn here."""
    if name == "*print":
        return d.fingerprint((w, h), colour=DUSTED, seed=seed) if dusted else d.fingerprint((w, h), seed=seed)
    if name in DRAWN:
        image = DRAWN[name](w, h)
        box = image.getbbox()
        return image.crop(box) if box else image
    return d.icon(name, w, h, rotate)


# ---------------------------------------------------------------- case pictures

def hidden_object(case, k, w, h, shadow):
    name, rotate = CASES[case]["objects"][k - 1]
    margin = 4 if shadow else 2
    image = thing(name, w - 2 * margin, h - 2 * margin, rotate, seed=case, dusted=shadow)
    img = blank(w, h)
    if shadow:
        d.put(img, d.shadow_of(image, 2, 0.5), w / 2 + 2, h / 2 + 3)
    d.put(img, image, w / 2, h / 2)
    return img


def mugshot(case, which, w, h):
    name, emoji = CASES[case]["suspects"][which - 1]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d.rounded(img, (0, 0, w - 1, h - 1), 16, (70, 80, 95, 255))
    wall = d.gradient(w - 16, h - 70, (190, 195, 200), (140, 145, 155))
    dr = ImageDraw.Draw(wall)
    for i, y in enumerate(range(10, wall.height, 24)):
        dr.line([0, y, 22 if i % 2 else 12, y], fill=(60, 60, 70, 255), width=2)
        dr.line([wall.width - (22 if i % 2 else 12), y, wall.width, y], fill=(60, 60, 70, 255), width=2)
    img.alpha_composite(wall, (8, 8))
    person = d.icon(emoji, w - 36, h - 90)
    d.put(img, person, w / 2, 8 + (h - 70) - person.height / 2)
    dr = ImageDraw.Draw(img)
    dr.rectangle([18, h - 62, w - 18, h - 12], fill=(20, 20, 25, 255))
    d.text(img, name.upper(), w / 2, h - 44, w - 48, 26, (255, 255, 255, 255))
    d.text(img, "SUSPECT %d  -  CASE %d" % (which, case), w / 2, h - 21, w - 60, 14, GOLD + (255,))
    return img


def evidence_bag(item, w, h, seed=0, label="EVIDENCE", smudged=False):
    img = blank(w, h)
    d.rounded(img, (10, 20, w - 10, h - 6), 14, (215, 225, 235, 235), outline=(150, 165, 180, 255), width=3)
    dr = ImageDraw.Draw(img)
    dr.rectangle([10, 20, w - 10, 64], fill=(200, 30, 40, 255))
    dr.line([16, 74, w - 16, 74], fill=(120, 135, 150, 255), width=4)
    d.text(img, label, w / 2, 42, w - 40, 34, (255, 255, 255, 255))
    if item == "*print":
        image = d.fingerprint((int(w * 0.6), int(h * 0.55)), seed=seed)
    elif item == "*number":
        image = number_note(int(w * 0.8), int(h * 0.66))
    else:
        image = thing(item, int(w * 0.64), int(h * 0.55), 20, seed)
    d.put(img, d.shadow_of(image, 3, 0.35), w / 2 + 3, (80 + h) / 2 + 4)
    d.put(img, image, w / 2, (80 + h) / 2)
    if smudged:
        # a print left on it, for the scanner to match
        mark = d.fingerprint((int(w * 0.22), int(h * 0.2)), colour=(60, 50, 70), seed=seed + 50)
        d.put(img, mark, w / 2 - w * 0.08, (80 + h) / 2 - h * 0.02, opacity=0.7)
    for y in range(92, h - 20, 46):
        dr = ImageDraw.Draw(img)
        dr.line([24, y, 44, y], fill=(255, 255, 255, 140), width=3)
    return img


def evidence_board(case, w, h):
    """Series two: the evidence pinned to a small cork board."""
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 12, (110, 70, 40, 255))
    cork = d.speckled(w - 24, h - 24, (190, 150, 100), 14, "board%d" % case)
    img.alpha_composite(cork, (12, 12))
    item = CASES[case]["evidence"]
    photo = blank(w - 60, h - 110)
    d.rounded(photo, (0, 0, photo.width - 1, photo.height - 1), 4, (250, 250, 245, 255))
    inner = d.gradient(photo.width - 20, photo.height - 40, (210, 220, 230), (170, 180, 195))
    photo.alpha_composite(inner, (10, 10))
    obj = (d.fingerprint((inner.width - 20, inner.height - 10), seed=case) if item == "*print"
           else thing(item, inner.width - 30, inner.height - 30, 0, case))
    d.put(photo, obj, photo.width / 2, 10 + inner.height / 2)
    photo = photo.rotate(4, resample=Image.Resampling.BICUBIC, expand=True)
    d.put(img, d.shadow_of(photo, 4, 0.5), w / 2 + 4, (h - 40) / 2 + 6)
    d.put(img, photo, w / 2, (h - 40) / 2 + 2)
    d.put_icon(img, "pushpin", w / 2, 26, 40)
    dr = ImageDraw.Draw(img)
    dr.rectangle([20, h - 56, w - 20, h - 18], fill=(250, 245, 225, 255))
    d.text(img, "EVIDENCE", w / 2, h - 37, w - 60, 28, (170, 20, 30, 255))
    return img


def body_shape(w, h, case):
    """The figure of a body lying on its back, head to the left, as a mask:
    head, trunk, arms flung out and legs apart; each case's a little different."""
    k = 4
    mask = Image.new("L", (w * k, h * k), 0)
    dr = ImageDraw.Draw(mask)
    rng = d.seeded("body", case)
    cy = h / 2
    limb = h * 0.11

    def capsule(x0, y0, x1, y1, r):
        dr.line([x0 * k, y0 * k, x1 * k, y1 * k], fill=255, width=int(2 * r * k))
        for x, y in ((x0, y0), (x1, y1)):
            dr.ellipse([(x - r) * k, (y - r) * k, (x + r) * k, (y + r) * k], fill=255)

    head_x, r_head = w * 0.09, h * 0.13
    dr.ellipse([(head_x - r_head) * k, (cy - r_head * 1.1) * k, (head_x + r_head) * k, (cy + r_head * 1.1) * k],
               fill=255)
    capsule(w * 0.12, cy, w * 0.24, cy, h * 0.055)                     # neck
    capsule(w * 0.25, cy, w * 0.5, cy, h * 0.14)                       # trunk
    limb = h * 0.06
    up, down = rng.uniform(0.3, 0.4), rng.uniform(0.3, 0.4)
    capsule(w * 0.25, cy - h * 0.12, w * 0.33, cy - h * up, limb)      # arms, bent at the elbow
    capsule(w * 0.33, cy - h * up, w * 0.27 + w * rng.uniform(0, 0.12), cy - h * 0.45, limb)
    capsule(w * 0.25, cy + h * 0.12, w * 0.36, cy + h * down, limb)
    capsule(w * 0.36, cy + h * down, w * 0.45, cy + h * 0.45, limb)
    spread = rng.uniform(0.2, 0.3)
    capsule(w * 0.5, cy - h * 0.07, w * 0.72, cy - h * spread * 0.8, limb * 1.3)   # legs
    capsule(w * 0.72, cy - h * spread * 0.8, w * 0.94, cy - h * spread, limb * 1.1)
    capsule(w * 0.5, cy + h * 0.07, w * 0.72, cy + h * spread * 0.8, limb * 1.3)
    capsule(w * 0.72, cy + h * spread * 0.8, w * 0.94, cy + h * spread, limb * 1.1)
    return mask.resize((w, h), Image.Resampling.LANCZOS)


def chalk_body(w, h, case):
    """Where the victim lay: a chalk outline on the ground, with a marker."""
    img = blank(w, h)
    mask = body_shape(w - 24, h - 24, case)
    figure = Image.new("RGBA", mask.size, (0, 0, 0, 255))
    figure.putalpha(mask.point(lambda a: round(a * 0.35)))
    d.put(img, figure, w / 2, h / 2)
    solid = Image.new("RGBA", mask.size, (0, 0, 0, 255))
    solid.putalpha(mask)
    d.put(img, d.outline_of(solid, 4, (250, 250, 245)), w / 2, h / 2)
    dr = ImageDraw.Draw(img)
    dr.polygon([(w - 40, h - 8), (w - 10, h - 8), (w - 25, h - 42)], fill=(250, 200, 30, 255), outline=(60, 50, 0, 255))
    d.text(img, str(case), w - 25, h - 18, 16, 14, (0, 0, 0, 255))
    return img


def card(k, background, w, h):
    img = Image.new("RGBA", (w, h), (20, 20, 25, 255))
    if background is not None:
        thumb = background.resize((w - 16, round((w - 16) * 768 / 1024)), Image.Resampling.LANCZOS)
        top = (thumb.height - (h - 16)) // 2
        img.alpha_composite(thumb.crop((0, top, thumb.width, top + h - 16)), (8, 8))
    else:
        img.alpha_composite(d.gradient(w - 16, h - 16, (40, 40, 70), (10, 10, 20)), (8, 8))
        d.put_icon(img, "detective", w / 2, h / 2 - 20, 150, shadow=False)
    band = d.gradient(w - 16, 84, (0, 0, 0, 0), (0, 0, 0, 220))
    img.alpha_composite(band, (8, h - 92))
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, 0, w - 1, h - 1], outline=GOLD + (255,), width=6)
    if k <= 17:
        dr.rectangle([18, 18, 150, 58], fill=(180, 20, 30, 255))
        d.text(img, "CASE %d" % k, 84, 38, 120, 32, (255, 255, 255, 255))
        d.text(img, CASES[k]["title"], w / 2, h - 34, w - 80, 34, (255, 255, 255, 255), shadow=True)
    else:
        d.text(img, "MORE CASES SOON", w / 2, h - 36, w - 60, 40, (255, 255, 255, 255), shadow=True)
    return img


def phone_call(case, which, w, h):
    name, emoji = CASES[case]["suspects"][which - 1]
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 28, (25, 25, 35, 255))
    img.alpha_composite(d.gradient(w - 24, h - 24, (40, 60, 110), (15, 20, 40)), (12, 12))
    dr = ImageDraw.Draw(img)
    dr.ellipse([w / 2 - 85, 30, w / 2 + 85, 200], fill=(230, 230, 240, 255))
    d.put_icon(img, emoji, w / 2, 115, 150, shadow=False)
    d.text(img, name, w / 2, 232, w - 80, 44, (255, 255, 255, 255))
    d.text(img, "calling...", w / 2, 272, w - 160, 26, (180, 200, 230, 255), bold=False)
    for x, colour, icon in ((w / 2 - 110, (220, 50, 50), "telephone-receiver"),
                            (w / 2 + 110, (50, 180, 80), "telephone-receiver")):
        dr = ImageDraw.Draw(img)
        dr.ellipse([x - 28, 292, x + 28, 348], fill=colour + (255,))
        d.put_icon(img, icon, x, 320, 34, shadow=False)
    return img


def id_card(case, which, w, h):
    name, emoji = CASES[case]["suspects"][which - 1]
    img = blank(w, h)
    d.rounded(img, (2, 2, w - 3, h - 3), 18, (235, 240, 250, 255), outline=(90, 110, 160, 255), width=3)
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([2, 2, w - 3, 52], 18, fill=(50, 80, 150, 255))
    dr.rectangle([2, 30, w - 3, 52], fill=(50, 80, 150, 255))
    d.text(img, "IDENTITY CARD", w / 2, 28, w - 40, 30, (255, 255, 255, 255))
    ph = int(h * 0.52)
    dr.rectangle([18, 66, 18 + ph * 0.8, 66 + ph], fill=(200, 210, 225, 255))
    d.put_icon(img, emoji, 18 + ph * 0.4, 66 + ph / 2, ph * 0.75, shadow=False)
    x0 = 30 + ph * 0.8
    lines = [("NAME", name), ("FILE", "No. %d-%d" % (case, 100 + which * 7)), ("BORN", "19%02d" % (50 + case * 2 + which))]
    for i, (k, v) in enumerate(lines):
        y = 66 + i * (ph / 3)
        dr = ImageDraw.Draw(img)
        dr.text((x0, y), k, font=d.font(12, bold=False), fill=(90, 100, 130, 255))
        f = d.fit_font(dr, v, w - x0 - 18, 24, 24)
        dr.text((x0, y + 15), v, font=f, fill=INK + (255,))
    fp = d.fingerprint((int(w * 0.2), int(h * 0.28)), seed=case * 10 + which)
    d.put(img, fp, w - fp.width / 2 - 16, h - fp.height / 2 - 12)
    for x in range(20, int(w * 0.6), 6):
        dr = ImageDraw.Draw(img)
        dr.line([x, h - 30, x, h - 16], fill=(40, 40, 40, 255), width=2 if x % 4 else 3)
    return img


# ---------------------------------------------------------------- front end and shared screens

def title_logo(w, h):
    img = blank(w, h)
    d.put_icon(img, "magnifying-glass-tilted-right", w - 50, h * 0.3, 90)
    d.text(img, "DETECTIVE", w / 2 - 14, h * 0.36, w - 60, h * 0.56, GOLD + (255,), stroke=5,
           stroke_colour=(60, 30, 0), shadow=True)
    dr = ImageDraw.Draw(img)
    dr.rectangle([20, h * 0.66, w - 20, h * 0.92], fill=(180, 20, 30, 235))
    d.text(img, "CRIME SCENE CASES", w / 2, h * 0.79, w - 70, h * 0.2, (255, 255, 255, 255))
    return img


def button(w, h, words, colour, icon=None, text_colour=(255, 255, 255)):
    img = blank(w, h)
    r = min(24, h // 3)
    d.rounded(img, (2, 4, w - 3, h - 1), r, d.darker(colour, 0.45) + (255,))
    d.rounded(img, (2, 1, w - 3, h - 5), r, colour + (255,))
    img.alpha_composite(d.gradient(w - 20, (h - 6) // 2, d.lighter(colour, 0.35) + (255,), colour + (255,)), (10, 3))
    tx = w / 2
    if icon:
        size = h * 0.6
        d.put_icon(img, icon, 6 + size / 2 + 4, h / 2 - 2, size, shadow=False)
        tx = (size + 10 + w) / 2
    if words:
        room = w - (h * 0.6 + 20 if icon else 0) - 24
        d.text(img, words, tx, h / 2 - 2, room, h * 0.55, text_colour + (255,), stroke=2,
               stroke_colour=d.darker(colour, 0.5))
    return img


def play_button(w, h):
    img = blank(w, h)
    colour = (40, 170, 70)
    d.rounded(img, (0, 4, w - 1, h - 1), 26, (20, 80, 35, 255))
    d.rounded(img, (0, 0, w - 1, h - 6), 26, colour + (255,))
    d.text(img, "PLAY", w / 2 + 18, h / 2 - 3, w * 0.5, h * 0.6, (255, 255, 255, 255), stroke=3,
           stroke_colour=(20, 80, 35))
    dr = ImageDraw.Draw(img)
    cx, cy = 60, h / 2 - 3
    dr.polygon([(cx - 14, cy - 20), (cx - 14, cy + 20), (cx + 20, cy)], fill=(255, 255, 255, 255))
    return img


def arrow(w, h, right):
    img = blank(w, h)

    def paint(dr, k, _):
        dr.ellipse([2 * k, 4 * k, (w - 2) * k, (h - 1) * k], fill=(120, 20, 25, 255))
        dr.ellipse([2 * k, 1 * k, (w - 2) * k, (h - 5) * k], fill=(210, 40, 45, 255), outline=(255, 220, 120, 255),
                   width=3 * k)
        cx, cy = w / 2 * k, (h / 2 - 2) * k
        s = w * 0.22 * k
        pts = [(cx - s * 0.7, cy - s), (cx - s * 0.7, cy + s), (cx + s, cy)]
        if not right:
            pts = [(2 * cx - x, y) for x, y in pts]
        dr.polygon(pts, fill=(255, 255, 255, 255))
    img.alpha_composite(d.smooth(w, h, paint))
    return img


def level_button(w, h):
    img = button(w, h, "", (60, 90, 160))
    dr = ImageDraw.Draw(img)
    s, g = 9, 3
    x0, y0 = w / 2 - (3 * s + 2 * g) / 2, 9
    for r in range(3):
        for c in range(3):
            dr.rectangle([x0 + c * (s + g), y0 + r * (s + g), x0 + c * (s + g) + s, y0 + r * (s + g) + s],
                         fill=(255, 255, 255, 255))
    d.text(img, "LEVELS", w / 2, h - 14, w - 16, 16, (255, 255, 255, 255))
    return img


def lock_badge(w, h):
    """A locked card: the card dimmed, a big padlock whose shackle rises above
    the fox drawn over the middle, and the word on a band along the bottom."""
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 18, (10, 10, 20, 170))
    lock = d.icon("locked", w * 0.9, h * 0.98)
    d.put(img, lock, w / 2, h / 2)
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, h - 30, w - 1, h - 4], fill=(180, 20, 30, 255))
    d.text(img, "LOCKED", w / 2, h - 17, w - 40, 22, (255, 255, 255, 255))
    return img


def projector(w, h):
    img = blank(w, h)
    cone = blank(w, h)
    dr = ImageDraw.Draw(cone)
    dr.polygon([(w * 0.3, 26), (w * 0.7, 26), (w, h), (0, h)], fill=(255, 240, 180, 70))
    img.alpha_composite(cone.filter(ImageFilter.GaussianBlur(4)))
    d.rounded(img, (w * 0.28, 0, w * 0.72, 30), 10, (50, 50, 60, 255), outline=(20, 20, 25, 255), width=2)
    dr = ImageDraw.Draw(img)
    dr.rectangle([w * 0.33, 24, w * 0.67, 32], fill=(255, 245, 200, 255))
    return img


def police_light(w, h, lit):
    """The flashing beacon: frame 1 the red side lit, frame 2 the blue."""
    img = blank(w, h)
    red_on = lit == 1
    d.put(img, d.glow(int(w * 1.1), (255, 40, 40) if red_on else (40, 110, 255), 0.9),
          w * (0.32 if red_on else 0.68), h / 2)
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([w * 0.12, h * 0.35, w * 0.88, h * 0.78], 12, fill=(40, 40, 45, 255))
    left = (255, 90, 90) if red_on else (120, 30, 30)
    right = (30, 50, 120) if red_on else (90, 150, 255)
    dr.rounded_rectangle([w * 0.16, h * 0.25, w * 0.48, h * 0.7], 10, fill=left + (255,))
    dr.rounded_rectangle([w * 0.52, h * 0.25, w * 0.84, h * 0.7], 10, fill=right + (255,))
    return img


def police(w, h):
    img = blank(w, h)
    d.put(img, d.glow(w, (80, 120, 255), 0.5), w / 2, h * 0.55)
    officer = d.icon("police-officer-medium-light", w - 10, h - 70)
    d.put(img, d.shadow_of(officer, 5, 0.5), w / 2 + 4, h - officer.height / 2 - 2)
    d.put(img, officer, w / 2, h - officer.height / 2 - 6)
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([w * 0.18, 6, w * 0.82, 52], 10, fill=(20, 40, 110, 255), outline=GOLD + (255,), width=3)
    d.text(img, "POLICE", w / 2, 29, w * 0.56, 34, (255, 255, 255, 255))
    return img


def panel_bar(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.alpha_composite(d.gradient(w, h, (235, 220, 185), (200, 180, 140)))
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, 0, w, 4], fill=(120, 85, 45, 255))
    dr.line([0, 6, w, 6], fill=(255, 245, 220, 255), width=2)
    return img


def cork_board(w, h, seed, colour=(180, 140, 95), frame=(100, 60, 30), title="CASE FILE"):
    img = Image.new("RGBA", (w, h), frame + (255,))
    cork = d.speckled(w - 48, h - 48, colour, 14, seed)
    img.alpha_composite(cork, (24, 24))
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, 0, w - 1, h - 1], outline=d.darker(frame, 0.4) + (255,), width=6)
    rng = d.seeded("board", seed)
    for (x, y, rot) in ((70, 90, -6), (w - 150, 80, 5), (90, h - 170, 4), (w - 160, h - 180, -5)):
        note = Image.new("RGBA", (110, 90), rng.choice([(255, 245, 170), (250, 250, 245), (200, 230, 250)]) + (255,))
        ndr = ImageDraw.Draw(note)
        for ly in range(26, 86, 14):
            ndr.line([10, ly, 100 - rng.randint(0, 40), ly], fill=(90, 90, 120, 255), width=2)
        note = note.rotate(rot, expand=True, resample=Image.Resampling.BICUBIC)
        d.put(img, d.shadow_of(note, 3, 0.4), x + 3, y + 4)
        d.put(img, note, x, y)
        d.put_icon(img, "round-pushpin", x, y - 40, 30, shadow=False)
    dr = ImageDraw.Draw(img)
    dr.line([(130, 120), (w / 2, 150), (w - 100, 110)], fill=(200, 20, 30, 255), width=3)
    dr.rectangle([w / 2 - 170, 30, w / 2 + 170, 92], fill=(250, 245, 225, 255), outline=(120, 30, 30, 255), width=3)
    d.text(img, title, w / 2, 61, 300, 44, (150, 20, 30, 255), serif=True)
    return img


def interview_room(w, h):
    img = Image.new("RGBA", (w, h), (60, 70, 80, 255))
    img.alpha_composite(d.gradient(w, h, (90, 100, 110), (40, 45, 55)))
    dr = ImageDraw.Draw(img)
    for x in range(0, w, 80):
        dr.line([x, 0, x, h], fill=(70, 80, 90, 255), width=2)
    for y in range(0, h, 80):
        dr.line([0, y, w, y], fill=(70, 80, 90, 255), width=2)
    d.put(img, d.glow(700, (255, 240, 200), 0.35), w / 2, 120)
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, h - 140, w, h], fill=(50, 40, 35, 255))
    dr.rectangle([w / 2 - 180, 24, w / 2 + 180, 84], fill=(20, 25, 35, 255), outline=(200, 200, 210, 255), width=2)
    d.text(img, "INTERROGATION", w / 2, 54, 330, 40, (230, 230, 240, 255))
    return img


def stamp(w, h, words, colour):
    big = blank(w, h)
    dr = ImageDraw.Draw(big)
    dr.rounded_rectangle([8, 10, w - 9, h - 11], 12, outline=colour + (255,), width=7)
    d.text(big, words, w / 2, h / 2, w - 40, h - 44, colour + (255,))
    big = big.rotate(-6, resample=Image.Resampling.BICUBIC)
    # worn ink
    rng = d.seeded("stamp", words)
    alpha = big.getchannel("A")
    holes = Image.new("L", big.size, 255)
    hd = ImageDraw.Draw(holes)
    for _ in range(70):
        x, y = rng.randrange(w), rng.randrange(h)
        r = rng.randint(1, 3)
        hd.ellipse([x - r, y - r, x + r, y + r], fill=90)
    from PIL import ImageChops
    big.putalpha(ImageChops.multiply(alpha, holes))
    return big


def verdict_frame(w, h, colour):
    """A see-through panel: a glowing border round whatever lies under it."""
    img = blank(w, h)
    glow = blank(w, h)
    ImageDraw.Draw(glow).rounded_rectangle([6, 6, w - 7, h - 7], 18, outline=colour + (200,), width=10)
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(4)))
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([8, 8, w - 9, h - 9], 16, outline=d.lighter(colour, 0.4) + (255,), width=4)
    return img


def banner(w, h, words, small, colour, icon):
    img = blank(w, h)
    d.rounded(img, (6, 10, w - 7, h - 5), 26, (0, 0, 0, 140))
    d.rounded(img, (0, 0, w - 1, h - 14), 26, colour + (255,), outline=GOLD + (255,), width=5)
    img.alpha_composite(d.gradient(w - 40, (h - 14) // 2, d.lighter(colour, 0.3) + (255,), colour + (255,)), (20, 8))
    d.put_icon(img, icon, 90, (h - 14) / 2, 120)
    d.put_icon(img, icon, w - 90, (h - 14) / 2, 120, flip=True)
    d.text(img, words, w / 2, (h - 14) * 0.42, w - 330, (h - 14) * 0.5, (255, 255, 255, 255), stroke=4,
           stroke_colour=d.darker(colour, 0.5), shadow=True)
    d.text(img, small, w / 2, (h - 14) * 0.78, w - 330, (h - 14) * 0.2, (255, 240, 200, 255), bold=False)
    return img


def new_evidence(w, h):
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 20, (20, 25, 40, 235), outline=GOLD + (255,), width=4)
    d.put_icon(img, "magnifying-glass-tilted-left", 50, h / 2, 64)
    d.text(img, "NEW EVIDENCE!", (100 + w) / 2 - 6, h / 2, w - 120, h * 0.5, GOLD + (255,))
    return img


def jail(w, h):
    """Bars over the culprit; between them the culprit shows."""
    def paint(dr, k, _):
        dr.rounded_rectangle([0, 0, (w - 1) * k, (h - 1) * k], 10 * k, outline=(50, 55, 60, 255), width=14 * k)
        for y in (h * 0.3, h * 0.7):
            dr.rectangle([0, (y - 8) * k, w * k, (y + 8) * k], fill=(60, 65, 72, 255))
        n = 6
        for i in range(1, n + 1):
            x = i * w / (n + 1)
            dr.rectangle([(x - 6) * k, 0, (x + 6) * k, h * k], fill=(75, 80, 88, 255))
            dr.rectangle([(x - 3) * k, 0, (x - 1) * k, h * k], fill=(150, 155, 165, 255))
    img = d.smooth(w, h, paint)
    d.put_icon(img, "locked", w / 2, h * 0.7, 54)
    return img


def light_bar(w, h, glow, peak, core, core_half):
    """A band of light across the picture: `glow` fading in to `peak` opacity
    at the middle and out again, with a bright `core` line there."""
    img = blank(w, h)
    img.alpha_composite(d.gradient(w, h // 2, glow + (0,), glow + (peak,)), (0, 0))
    img.alpha_composite(d.gradient(w, h - h // 2, glow + (peak,), glow + (0,)), (0, h // 2))
    ImageDraw.Draw(img).rectangle([0, h // 2 - core_half, w, h // 2 + core_half], fill=core + (255,))
    return img


def search_bar(w, h):
    return light_bar(w, h, (60, 255, 200), 140, (220, 255, 240), 2)


def scan_light(w, h):
    return light_bar(w, h, (80, 255, 120), 170, (230, 255, 230), 3)


def scanner(w, h, seed, body=(50, 55, 70)):
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 30, d.darker(body, 0.4) + (255,))
    d.rounded(img, (6, 6, w - 7, h - 7), 26, body + (255,))
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([30, 24, w - 30, 70], 10, fill=(10, 30, 20, 255))
    d.text(img, "PRINT SCANNER", w / 2, 47, w - 90, 28, (80, 255, 120, 255), mono=True)
    glass = (36, 90, w - 36, h - 90)
    dr.rounded_rectangle(glass, 16, fill=(20, 40, 50, 255), outline=(120, 140, 160, 255), width=3)
    fp = d.fingerprint((glass[2] - glass[0] - 50, glass[3] - glass[1] - 40), colour=(90, 220, 170), seed=seed)
    d.put(img, fp, w / 2, (glass[1] + glass[3]) / 2)
    for i, c in enumerate(((80, 255, 120), (255, 200, 60), (255, 60, 60))):
        x = w / 2 - 50 + i * 50
        dr = ImageDraw.Draw(img)
        dr.ellipse([x - 12, h - 62, x + 12, h - 38], fill=c + (255,), outline=(20, 20, 20, 255), width=2)
    return img


def wire(w, h, colour, cut):
    def paint(dr, k, img):
        for x0, x1 in (((0, w * 0.44), (w * 0.56, w)) if cut else ((0, w),)):
            dr.rounded_rectangle([x0 * k, 3 * k, x1 * k, (h - 3) * k], (h // 2 - 3) * k, fill=colour + (255,))
            dr.rectangle([x0 * k, 5 * k, x1 * k, 8 * k], fill=d.lighter(colour, 0.45) + (255,))
        for x in (0, w - 14):
            dr.rectangle([x * k, 1 * k, (x + 14) * k, (h - 1) * k], fill=(190, 190, 200, 255))
        if cut:
            for xe, sgn in ((w * 0.44, 1), (w * 0.56, -1)):
                for j in range(3):
                    dr.line([xe * k, (h / 2 - 4 + j * 4) * k, (xe + sgn * 10) * k, (h / 2 - 6 + j * 6) * k],
                            fill=(220, 140, 60, 255), width=2 * k)
    return d.smooth(w, h, paint)


def dynamite(w, h, sticks=3, label="TNT"):
    img = blank(w, h)

    def paint(dr, k, _):
        sw = w / sticks
        for i in range(sticks):
            x0 = i * sw + 2
            dr.rounded_rectangle([x0 * k, h * 0.16 * k, (x0 + sw - 4) * k, (h - 2) * k], sw * 0.4 * k,
                                 fill=(200, 40, 35, 255))
            dr.rectangle([(x0 + sw * 0.2) * k, h * 0.2 * k, (x0 + sw * 0.35) * k, (h - 6) * k],
                         fill=(240, 110, 100, 255))
            dr.line([(x0 + sw / 2) * k, h * 0.16 * k, (x0 + sw / 2 + 4) * k, 2 * k], fill=(60, 50, 40, 255),
                    width=max(2, int(w / 40)) * k)
        dr.rectangle([0, h * 0.45 * k, w * k, h * 0.6 * k], fill=(40, 35, 30, 255))
    img.alpha_composite(d.smooth(w, h, paint))
    if label:
        d.text(img, label, w / 2, h * 0.74, w * 0.8, h * 0.18, (255, 230, 120, 255), stroke=2)
    return img


def small_bomb(w, h):
    img = dynamite(w, int(h * 0.85), 3, None)
    out = blank(w, h)
    d.put(out, img, w / 2, h - img.height / 2)
    dr = ImageDraw.Draw(out)
    dr.rounded_rectangle([6, h * 0.42, w - 6, h * 0.62], 4, fill=(20, 20, 20, 255), outline=(200, 200, 200, 255))
    d.text(out, "0:10", w / 2, h * 0.52, w - 16, h * 0.16, (255, 40, 40, 255), mono=True)
    return out


def bomb_panel(w, h):
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 24, (60, 62, 66, 255))
    d.rounded(img, (10, 10, w - 11, h - 11), 18, (90, 94, 100, 255), outline=(40, 40, 44, 255), width=3)
    dr = ImageDraw.Draw(img)
    for x, y in ((26, 26), (w - 26, 26), (26, h - 26), (w - 26, h - 26)):
        dr.ellipse([x - 9, y - 9, x + 9, y + 9], fill=(170, 170, 175, 255), outline=(50, 50, 50, 255), width=2)
        dr.line([x - 5, y, x + 5, y], fill=(60, 60, 60, 255), width=2)
    for i in range(12):
        y = 40 + i * (h - 80) / 11
        dr.line([w * 0.02 + 30, y, w * 0.02 + 60, y], fill=(230, 200, 40, 255) if i % 2 else (20, 20, 20, 255), width=6)
        dr.line([w - 60, y, w - 30, y], fill=(230, 200, 40, 255) if i % 2 else (20, 20, 20, 255), width=6)
    return img


def bomb_inside(w, h):
    """The board inside the opened bomb, under the wires."""
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 14, (25, 90, 55, 255), outline=(15, 50, 30, 255), width=4)
    rng = d.seeded("board", "bomb")
    dr = ImageDraw.Draw(img)
    for _ in range(40):
        x, y = rng.randrange(20, w - 20), rng.randrange(20, h - 20)
        l = rng.randint(30, 140)
        if rng.random() < 0.5:
            dr.line([x, y, min(w - 20, x + l), y], fill=(180, 160, 70, 255), width=2)
        else:
            dr.line([x, y, x, min(h - 20, y + l)], fill=(180, 160, 70, 255), width=2)
        dr.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(210, 190, 90, 255))
    for x, y in ((90, 60), (w - 130, 60), (90, h - 90), (w - 150, h - 80)):
        dr.rectangle([x, y, x + 60, y + 34], fill=(20, 20, 22, 255))
        for j in range(5):
            dr.line([x + 6 + j * 12, y - 6, x + 6 + j * 12, y], fill=(200, 200, 200, 255), width=2)
            dr.line([x + 6 + j * 12, y + 34, x + 6 + j * 12, y + 40], fill=(200, 200, 200, 255), width=2)
    # a warning plate along the top edge
    dr.rectangle([w / 2 - 120, 10, w / 2 + 120, 54], fill=(250, 210, 30, 255), outline=(30, 30, 30, 255), width=3)
    for x in range(int(w / 2 - 116), int(w / 2 + 116), 24):
        dr.polygon([(x, 52), (x + 12, 52), (x + 24, 40), (x + 12, 40)], fill=(30, 30, 30, 255))
    d.text(img, "DANGER", w / 2, 27, 200, 28, (180, 20, 20, 255))
    return img


def blast_frame(i, n, w, h):
    """Explosion frame i of n: a white flash, the bang and a ball of fire
    growing, then dark smoke rolling out and thinning away."""
    t = (i - 1) / (n - 1)
    img = blank(w, h)
    rng = d.seeded("blast", i)
    cx, cy = w / 2, h / 2
    smoke = max(0.0, (t - 0.25) / 0.75)
    if smoke > 0:
        fade = 1 - max(0.0, (t - 0.7) / 0.3)
        for k in range(9):
            a = k * 2 * math.pi / 9 + rng.uniform(-0.3, 0.3)
            dist = w * (0.08 + 0.26 * smoke)
            size = int(w * (0.3 + 0.25 * smoke))
            puff = d.tinted(d.icon("cloud", size), (60, 55, 55), 0.55 + 0.2 * smoke)
            d.put(img, puff, cx + dist * math.cos(a), cy + dist * math.sin(a) * 0.8 - smoke * 30,
                  opacity=0.9 * fade)
    if t < 0.6:
        grow = min(1.0, 0.25 + t / 0.3)
        heat = 1 - t / 0.6
        for k in range(7):
            a = k * 2 * math.pi / 7 + 0.4
            dist = w * 0.2 * grow
            d.put(img, d.icon("fire", int(w * 0.34 * grow) + 8), cx + dist * math.cos(a),
                  cy + dist * math.sin(a), opacity=min(1.0, heat * 1.6))
        d.put(img, d.glow(int(w * 0.9 * grow), (255, 200, 80), heat), cx, cy)
        bang = d.icon("collision", int(w * 0.85 * grow))
        d.put(img, bang.rotate(i * 17, resample=Image.Resampling.BICUBIC), cx, cy, opacity=min(1.0, heat * 1.5))
    if t < 0.15:
        d.put(img, d.glow(int(w * (0.6 + t * 3)), (255, 255, 235), 1.0 - t * 4), cx, cy)
    return img


def cut_zone(w, h):
    img = blank(w, h)
    dr = ImageDraw.Draw(img)
    dr.ellipse([2, 2, w - 3, h - 3], outline=(255, 255, 255, 90), width=2)
    return img


def cutter(w, h):
    return framed_icon("scissors", w, h, rotate=-45)


def framed_icon(name, w, h, rotate=0):
    img = blank(w, h)
    image = d.icon(name, w - 4, h - 4, rotate)
    d.put(img, d.shadow_of(image, 2, 0.5), w / 2 + 2, h / 2 + 2)
    d.put(img, image, w / 2, h / 2)
    return img


def water_patch(w, h):
    """The stretch of lake that waves: water fading out at its edges."""
    img = d.gradient(w, h, (50, 105, 150), (30, 70, 115))
    rng = d.seeded("water", 1)
    dr = ImageDraw.Draw(img)
    for _ in range(70):
        x, y = rng.randrange(w), rng.randrange(h)
        l = rng.randint(14, 44)
        dr.line([x, y, x + l, y], fill=(170, 205, 235, 150), width=2)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([14, 14, w - 15, h - 15], 40, fill=255)
    img.putalpha(mask.filter(ImageFilter.GaussianBlur(10)))
    return img


# ---------------------------------------------------------------- by name

def case_of(name):
    m = re.match(r"(?:level|lavel)_?(\d+)", name) or re.match(r"BG_(\d+)_", name)
    return int(m.group(1)) if m else None


def known(match):
    """Whether a name's case and item number are ones cases.py describes."""
    case, k = int(match.group(1)), int(match.group(2))
    if case not in CASES:
        return False
    return k <= max(len(CASES[case]["objects"]), len(CASES[case]["suspects"]))


class Painter:
    def __init__(self, groups, sizes):
        self.groups = groups      # group name -> [(picture, x, y, w, h)]
        self.sizes = sizes
        self.made = {}

    def background(self, case, frame=1):
        key = ("bg", case, frame)
        if key not in self.made:
            spots = [(x, y, w, h) for _, x, y, w, h in self.groups.get("case%d-search" % case, [])]
            self.made[key] = scenes.crime_scene(case, {"case%d-search" % case: spots}, frame)
        return self.made[key]

    def title_screen(self):
        img = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
        scenes.sky(img, (5, 8, 25), (40, 35, 80), 420, stars=150, seed=99, moon=(120, 90, 45))
        scenes.buildings(img, 520, 99)
        scenes.ground(img, 520, (40, 40, 50), (60, 60, 72))
        scenes.street_lamp(img, 640, 540, 330)
        d.put(img, d.glow(600, (255, 40, 40), 0.25), 300, 560)
        d.put(img, d.glow(600, (40, 80, 255), 0.25), 700, 560)
        scenes.big(img, "police-car", 860, 600, 240)
        tape = Image.new("RGBA", (1300, 46), (250, 210, 30, 255))
        d.text(tape, "CRIME SCENE  -  DO NOT CROSS  -  CRIME SCENE  -  DO NOT CROSS", 650, 23, 1260, 30,
               (20, 20, 20, 255))
        tape = tape.rotate(6, expand=True, resample=Image.Resampling.BICUBIC)
        d.put(img, tape, 512, 470)
        return img

    def selection_screen(self):
        img = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
        img.alpha_composite(d.gradient(1024, 768, (40, 30, 30), (15, 10, 10)))
        scenes.wood_floor(img, 560, (80, 50, 30), 7)
        d.put(img, d.glow(900, (255, 230, 170), 0.35), 509, 240)
        # the detective's desk below the card: files, a lens, a cold coffee
        draw = ImageDraw.Draw(img)
        draw.rectangle([0, 560, 1024, 574], fill=(60, 35, 20, 255))
        for x, y, name, size, rot in ((250, 610, "file-folder", 130, -8), (420, 640, "open-file-folder", 120, 6),
                                      (620, 625, "magnifying-glass-tilted-left", 110, 0),
                                      (790, 640, "hot-beverage", 90, 0), (930, 600, "detective", 150, 0),
                                      (520, 655, "fountain-pen", 80, 30)):
            d.put_icon(img, name, x, y, size, rotate=rot)
        d.text(img, "CHOOSE YOUR CASE", 512, 740, 520, 40, GOLD + (255,), stroke=2, stroke_colour=(60, 30, 0))
        return img

    def draw(self, name, w, h, style):
        """The picture of that name, or None when there is no drawing for it."""
        if style == "softdot":
            return None
        if name in BACKGROUNDS:
            return self.background(BACKGROUNDS[name])
        if name == "Level_10_BG_02.png":
            return self.background(10, 2)
        if name == "level3_bg1.png":
            img = self.background(3).filter(ImageFilter.GaussianBlur(6))
            img = Image.blend(img, Image.new("RGBA", img.size, (0, 0, 0, 255)), 0.45)
            for angle, y in ((8, 250), (-6, 560)):
                tape = Image.new("RGBA", (1400, 60), (250, 210, 30, 255))
                d.text(tape, "POLICE LINE  -  DO NOT CROSS  -  POLICE LINE  -  DO NOT CROSS", 700, 30, 1360, 40,
                       (20, 20, 20, 255))
                d.put(img, tape.rotate(angle, expand=True, resample=Image.Resampling.BICUBIC), 512, y)
            return img
        if name in CARDS:
            k = CARDS[name]
            return card(k, self.background(k) if k <= 17 else None, w, h)
        m = re.match(r"(?:level|lavel)(\d+)_bgobj(\d+)\.png$", name) or re.match(r"BG_(\d+)_Objects_0(\d)", name)
        if m and not known(m):
            return None
        if m:
            return hidden_object(int(m.group(1)), int(m.group(2)), w, h, shadow=True)
        m = (re.match(r"level(\d+)_panel(?:obj)?(\d+)\.png$", name) or
             re.match(r"BG_(\d+)_Panele_Object_(?:Evidance_)?0(\d)", name))
        if m and not known(m):
            return None
        if m:
            return hidden_object(int(m.group(1)), int(m.group(2)), w, h, shadow=False)
        m = (re.match(r"level(\d+)_?[Ss]uspects_?0?(\d)\.png$", name) or re.match(r"level(\d+)Suspects_0(\d)", name))
        if m and not known(m):
            return None
        if m:
            return mugshot(int(m.group(1)), int(m.group(2)), w, h)
        m = re.match(r"Suspects_0(\d)\.png$", name)
        if m:
            return mugshot(1, int(m.group(1)), w, h)
        m = re.match(r"Suspects_0(\d)_Icard\.png$", name)
        if m:
            return id_card(11, int(m.group(1)), w, h)
        m = re.match(r"level(\d+)Evidance_Panle\.png$", name)
        if m:
            return evidence_board(int(m.group(1)), w, h)
        m = re.match(r"level(\d+)Finger_Print_Scan\.png$", name)
        if m:
            return scanner(w, h, int(m.group(1)), body=(70, 50, 80))
        m = re.match(r"Body_0(\d)\.png$", name)
        if m:
            return chalk_body(w, h, int(m.group(1)))
        m = re.match(r"Bomb_Blast__ \((\d+)\)\.png$", name)
        if m:
            return blast_frame(int(m.group(1)), 31, w, h)
        fixed = {
            "mainscreen_BG.png": self.title_screen,
            "lavel_screen_bg.png": self.selection_screen,
            "Tittle.png": lambda: title_logo(w, h),
            "Play.png": lambda: play_button(w, h),
            "Police.png": lambda: police(w, h),
            "level1_Police.png": lambda: police(w, h),
            "Light_01.png": lambda: police_light(w, h, 1),
            "Light_02.png": lambda: police_light(w, h, 2),
            "lock.png": lambda: lock_badge(w, h),
            "lvl_next.png": lambda: arrow(w, h, True),
            "lvl_previus.png": lambda: arrow(w, h, False),
            "Level_Button.png": lambda: level_button(w, h),
            "Projecter.png": lambda: projector(w, h),
            "Fox.png": lambda: framed_icon("fox", w, h),
            "Panel.png": lambda: panel_bar(w, h),
            "Back-part.png": lambda: cork_board(w, h, 1),
            "Back_Part2.png": lambda: cork_board(w, h, 2, colour=(70, 90, 120), frame=(30, 35, 50),
                                                 title="CASE FILE"),
            "Back_Part.png": lambda: interview_room(w, h),
            "Jail.png": lambda: jail(w, h),
            "Arrest.png": lambda: button(w, h, "ARREST", (30, 60, 150), icon="police-car-light"),
            "Match.png": lambda: stamp(w, h, "MATCH", (30, 170, 60)),
            "Not_Match.png": lambda: stamp(w, h, "NO MATCH", (210, 30, 30)),
            "Right_Panel.png": lambda: verdict_frame(w, h, (40, 220, 80)),
            "Rong_Panel.png": lambda: verdict_frame(w, h, (230, 40, 40)),
            "Search_Panel.png": lambda: search_bar(w, h),
            "Scan_Light.png": lambda: scan_light(w, h),
            "New_Avidence.png": lambda: new_evidence(w, h),
            "Case_Failed.png": lambda: banner(w, h, "CASE FAILED", "The culprit walks free...", (150, 25, 30),
                                              "skull"),
            "congratulations_Case_Solved.png": lambda: banner(w, h, "CASE SOLVED!", "Congratulations, detective",
                                                              (25, 120, 50), "trophy"),
            "BG_Water.png": lambda: water_patch(w, h),
            "Avidence.png": lambda: evidence_bag(CASES[1]["evidence"], w, h, 1),
            "Avidence-panel.png": lambda: evidence_bag(CASES[2]["evidence"], w, h, 2, smudged=True),
            "Avidence_Hint.png": lambda: evidence_bag(CASES[4]["evidence"], w, h, 4),
            "Finger_Print_Find.png": lambda: print_card(w, h, 5, "LATENT PRINT"),
            "Find_Number_Call.png": lambda: number_note(w, h),
            "Evidance_Panle.png": lambda: evidence_board(8, w, h),
            "ID_Card_New_Avidence.png": lambda: id_card(3, 2, w, h),
            "Magenifire.png": lambda: framed_icon("magnifying-glass-tilted-left", w, h),
            "Megni.png": lambda: framed_icon("magnifying-glass-tilted-right", w, h),
            "Finger_Print_Scaner.png": lambda: scanner(w, h, 2),
            "Finger_Print_Scan.png": lambda: scanner(w, h, 8, body=(40, 60, 80)),
            "Bomb.png": lambda: small_bomb(w, h),
            "TNT.png": lambda: dynamite(w, h),
            "bomb_Panel.png": lambda: bomb_panel(w, h),
            "Bomb_Back_Part.png": lambda: bomb_inside(w, h),
            "Red_Full.png": lambda: wire(w, h, (210, 30, 30), False),
            "Blue_Full.png": lambda: wire(w, h, (40, 90, 220), False),
            "Green_Full.png": lambda: wire(w, h, (40, 170, 60), False),
            "Blue_Cut.png": lambda: wire(w, h, (40, 90, 220), True),
            "Green_Cut.png": lambda: wire(w, h, (40, 170, 60), True),
            "Icon-Small.png": lambda: cut_zone(w, h),
            "pukked2.png": lambda: cutter(w, h),
            "Danny_Call.png": lambda: phone_call(7, 1, w, h),
            "Lisa_Call.png": lambda: phone_call(7, 2, w, h),
            "Call_Button.png": lambda: button(w, h, "CALL", (40, 160, 70), icon="telephone-receiver"),
            "Wrong_Number.png": lambda: button(w, h, "WRONG NUMBER", (190, 30, 35)),
        }
        if name in fixed:
            return fixed[name]()
        return None
