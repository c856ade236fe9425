"""Every picture of the game by its file name: which case it belongs to and
how it is drawn. `draw_picture` returns None for a name it has no drawing
for; the generator then makes a labelled box and says so."""

import math
import re

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as d
import scenes
import clues
import suspects
from cases import (BACKGROUNDS, BOARD_NOTES, BOARD_OF, BODIES, CARDS, CASES, CLOSING, CLUES, CULPRITS, EVIDENCE_MARKS,
                   EVIDENCE_PICTURES, FOREGROUNDS, SOLVED_MARKS, STORIES, SUSPECT_PICTURES, WATER)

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


def print_card_blank(w, h):
    """The card a print found at a scene is lifted onto, before the print."""
    img = blank(w, h)
    d.rounded(img, (4, 4, w - 4, h - 4), 10, (250, 248, 240, 255), outline=(170, 160, 140, 255), width=2)
    d.text(img, "LATENT PRINT", w / 2, h - 26, w * 0.86, 26, INK + (255,), bold=True)
    return img


def print_marks(w, h, case, picture):
    """What the card of the print found shows of its case: the finger named
    and the print, its pattern large."""
    img = blank(w, h)
    d.text(img, CLUES[case]["finger"], w / 2, 24, w * 0.6, 20, (150, 30, 30, 255), bold=True)
    pw, ph = 166, 194  # the shape of the print on a file card (70 x 82), larger
    x0 = round((w - pw) / 2)
    # the card's own white under the print, so the marks carry all of it
    d.rounded(img, (x0 - 4, 38, x0 + pw + 4, 42 + ph + 4), 8, (250, 248, 240, 255))
    put_evidence_print(img, picture, case, x0, 42, pw, ph)
    return img


def number_note(w, h, picture=None, case=7):
    img = blank(w, h)
    note = Image.new("RGBA", (w - 30, h - 40), (255, 245, 170, 255))
    dr = ImageDraw.Draw(note)
    for y in range(50, note.height, 34):
        dr.line([10, y, note.width - 10, y], fill=(150, 170, 220, 255), width=2)
    d.text(note, "Call me:", note.width / 2, 60, note.width * 0.7, 40, (40, 40, 120, 255), bold=False, serif=True)
    d.text(note, "555-0147", note.width / 2, 125, note.width * 0.86, 60, (160, 20, 30, 255), serif=True)
    d.text(note, "x x", note.width * 0.7, 190, note.width * 0.4, 40, (40, 40, 120, 255), bold=False, serif=True)
    note = note.rotate(-5, resample=Image.Resampling.BICUBIC, expand=True)
    d.put(img, d.shadow_of(note, 5, 0.4), w / 2 + 5, h / 2 + 6)
    d.put(img, note, w / 2, h / 2)
    if picture:
        # the pin stuck through the note, where a pushpin would be
        put_clue(img, picture, case, w / 2, 40)
    else:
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
    """Object k of a case: in the scene (shadow), as its scene drew it, in
    its light and taking on its ground (scenes.py); on the panel, the object
    as it is, to be recognised."""
    return scenes.object_picture(case, k, w, h) if shadow else scenes.icon_picture(case, k, w, h)


# ---------------------------------------------------------------- clues

def culprit_of(case):
    return CULPRITS[case]


def put_clue(img, picture, case, cx, cy, role="evidence"):
    """The twin of the case's clue (the thing the culprit carries and the
    evidence shows) drawn on picture `picture` centred at (cx, cy)."""
    clue = CLUES[case]
    symbol, colour = clue["twin"]
    clues.put_worn(img, picture, role, case, clue["kind"], symbol, colour, cx, cy)


def put_evidence_print(img, picture, case, x0, y0, w, h):
    """The print found at the scene: the culprit's, of the finger the case names."""
    clues.put_print(img, picture, "evidence", case, CLUES[case]["twin"][0], x0, y0, w, h)


def mugshot(case, which, w, h, name_of_picture=None):
    """A suspect drawn whole against the height chart, the name plate along
    the top where no stamp or button of the case screen comes, and what they
    carry of the case's clue: the culprit its twin, the other suspect things
    of its kind that differ from it."""
    name, emoji = CASES[case]["suspects"][which - 1]
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d.rounded(img, (0, 0, w - 1, h - 1), 16, (70, 80, 95, 255))
    wall = d.gradient(w - 16, h - 16, (190, 195, 200), (140, 145, 155))
    dr = ImageDraw.Draw(wall)
    for i, y in enumerate(range(70, wall.height, 24)):
        dr.line([0, y, 22 if i % 2 else 12, y], fill=(60, 60, 70, 255), width=2)
        dr.line([wall.width - (22 if i % 2 else 12), y, wall.width, y], fill=(60, 60, 70, 255), width=2)
    person = suspects.figure(name, emoji, w, h).crop((8, 8, w - 8, h - 8))
    wall.alpha_composite(person)
    img.alpha_composite(wall, (8, 8))
    dr = ImageDraw.Draw(img)
    dr.rectangle([18, 12, w - 18, 62], fill=(20, 20, 25, 255))
    d.text(img, name.upper(), w / 2, 30, w - 48, 26, (255, 255, 255, 255))
    d.text(img, "SUSPECT %d  -  CASE %d" % (which, case), w / 2, 53, w - 60, 14, GOLD + (255,))
    if name_of_picture:
        carry(img, name_of_picture, case, which)
    return img


def carry(img, picture, case, which):
    """What suspect `which` carries of the case's clue, on their picture."""
    clue = CLUES[case]
    items = clue["wears"][which]
    culprit = culprit_of(case) == which
    if clue["kind"] == "print":
        cw, ch = suspects.PRINT_CARD
        pattern = items[0][0]
        clues.put_print_card(img, picture, "twin" if culprit else "decoy", case, pattern, clue["finger"],
                             img.width - cw - 14, img.height - ch - 14, cw, ch)
        return
    xs = suspects.CHEST_ONE if len(items) == 1 else suspects.CHEST_TWO
    for x, (symbol, colour) in zip(xs, items):
        role = ("twin" if (symbol, colour) == tuple(clue["twin"]) else None) if culprit else "decoy"
        clues.put_worn(img, picture, role, case, clue["kind"], symbol, colour, x, suspects.CHEST_Y)


def evidence_bag(item, w, h, seed=0, label="EVIDENCE", smudged=False, clue=None):
    img = blank(w, h)
    d.rounded(img, (10, 20, w - 10, h - 6), 14, (215, 225, 235, 255), outline=(150, 165, 180, 255), width=3)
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
    if clue:
        # above where the new-evidence notice stands over the bag
        put_clue(img, clue[0], clue[1], round(w * 0.74), round(h * 0.66))
    return img


def evidence_board_blank(w, h, seed):
    """Series two: the small cork board evidence is pinned to, labelled."""
    img = blank(w, h)
    d.rounded(img, (0, 0, w - 1, h - 1), 12, (110, 70, 40, 255))
    cork = d.speckled(w - 24, h - 24, (190, 150, 100), 14, "board%d" % seed)
    img.alpha_composite(cork, (12, 12))
    dr = ImageDraw.Draw(img)
    dr.rectangle([20, h - 56, w - 20, h - 18], fill=(250, 245, 225, 255))
    d.text(img, "EVIDENCE", w / 2, h - 37, w - 60, 28, (170, 20, 30, 255))
    return img


def evidence_board(case, w, h, name):
    """Series two: the case's evidence pinned to a small cork board."""
    img = evidence_board_blank(w, h, case)
    img.alpha_composite(evidence_marks(case, w, h, name))
    return img


def evidence_marks(case, w, h, name):
    """What a case pins to the evidence board: a photo of its evidence and the clue."""
    img = blank(w, h)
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
    put_clue(img, name, case, round(w * 0.74), round(h * 0.64))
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
    """Where the victim lay: a chalk outline on the ground, with a marker, in
    the scene's light where the game lays it."""
    return scenes.lit_at(chalk_outline(w, h, case), case, BODIES[case][1])


def chalk_outline(w, h, case):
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
    if k in CASES:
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
    # hang up on the left, answer on the right: a white handset on each,
    # laid down on the red button
    for x, colour, turn in ((w / 2 - 110, (220, 50, 50), 135), (w / 2 + 110, (50, 180, 80), 0)):
        dr = ImageDraw.Draw(img)
        dr.ellipse([x - 28, 292, x + 28, 348], fill=colour + (255,))
        handset = d.silhouette(d.icon("telephone-receiver", 34, 34, turn), (255, 255, 255))
        d.put(img, handset, x, 320)
    return img


def id_card_base(w, h):
    img = blank(w, h)
    d.rounded(img, (2, 2, w - 3, h - 3), 18, (235, 240, 250, 255), outline=(90, 110, 160, 255), width=3)
    dr = ImageDraw.Draw(img)
    dr.rounded_rectangle([2, 2, w - 3, 52], 18, fill=(50, 80, 150, 255))
    dr.rectangle([2, 30, w - 3, 52], fill=(50, 80, 150, 255))
    d.text(img, "IDENTITY CARD", w / 2, 28, w - 40, 30, (255, 255, 255, 255))
    return img


def id_fields(img, x0, lines, height):
    for i, (k, v) in enumerate(lines):
        y = 66 + i * (height / 3)
        dr = ImageDraw.Draw(img)
        dr.text((x0, y), k, font=d.font(12, bold=False), fill=(90, 100, 130, 255))
        # the value's size in points kept under the gap to the next label
        f = d.fit_font(dr, v, img.width - x0 - 18, height / 3 - 17, max(10, int(height / 3 - 16)))
        dr.text((x0, y + 15), v, font=f, fill=INK + (255,))


def id_card(case, which, w, h):
    """A suspect's own identity card, which the lens goes over once they are picked."""
    name, emoji = CASES[case]["suspects"][which - 1]
    img = id_card_base(w, h)
    dr = ImageDraw.Draw(img)
    ph = int(h * 0.52)
    dr.rectangle([18, 66, 18 + ph * 0.8, 66 + ph], fill=(200, 210, 225, 255))
    d.put_icon(img, emoji, 18 + ph * 0.4, 66 + ph / 2, ph * 0.75, shadow=False)
    id_fields(img, 30 + ph * 0.8, [("NAME", name), ("FILE", "No. %d-%d" % (case, 100 + which * 7)),
                                    ("BORN", "19%02d" % (50 + case * 2 + which))], ph)
    for x in range(20, int(w * 0.6), 6):
        dr = ImageDraw.Draw(img)
        dr.line([x, h - 30, x, h - 16], fill=(40, 40, 40, 255), width=2 if x % 4 else 3)
    return img


def torn_id_card(case, w, h, picture):
    """The card the thief dropped, torn: the photo in shadow (the culprit's
    head, a shape only), the name gone with the torn-off corner, and the
    clue caught in it."""
    culprit = culprit_of(case)
    _, emoji = CASES[case]["suspects"][culprit - 1]
    img = id_card_base(w, h)
    dr = ImageDraw.Draw(img)
    ph = int(h * 0.56)
    dr.rectangle([18, 66, 18 + ph * 0.8, 66 + ph], fill=(150, 160, 180, 255))
    shade = suspects.silhouette(emoji, int(ph * 0.72), int(ph * 0.8), (45, 48, 60))
    d.put(img, shade, 18 + ph * 0.4, 66 + ph - shade.height / 2)
    id_fields(img, 30 + ph * 0.8, [("NAME", ""), ("FILE", "No. 3-1"), ("BORN", "19")], ph)
    # mud over the name
    dr = ImageDraw.Draw(img)
    rng = d.seeded("mud", case)
    for _ in range(14):
        x, y = 34 + ph * 0.8 + rng.uniform(0, 110), 84 + rng.uniform(0, 16)
        r = rng.uniform(6, 12)
        dr.ellipse([x - r, y - r * 0.6, x + r, y + r * 0.6], fill=(110, 90, 70, 220))
    # the torn edge: everything right of a jagged line is gone
    mask = Image.new("L", (w, h), 255)
    tear = [(w * 0.74, 0)]
    for i in range(1, 13):
        tear.append((w * 0.74 + rng.uniform(-14, 14) + i * 3, h * i / 12))
    ImageDraw.Draw(mask).polygon(tear + [(w, h), (w, 0)], fill=0)
    img.putalpha(ImageChops.multiply(img.getchannel("A"), mask))
    for x in range(20, int(w * 0.5), 6):
        dr = ImageDraw.Draw(img)
        dr.line([x, h - 30, x, h - 16], fill=(40, 40, 40, 255), width=2 if x % 4 else 3)
    put_clue(img, picture, case, round(w * 0.72), round(h * 0.66))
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
    # the band along the top, clear of the card's title below and its number tag
    dr.rectangle([14, 8, w - 15, 32], fill=(180, 20, 30, 255))
    d.text(img, "LOCKED", w / 2, 20, w - 60, 20, (255, 255, 255, 255))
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


def wrapped(words, width, height, largest=22, smallest=15, bold=False, serif=False):
    """The words in lines no wider than width, at the largest size from
    `largest` down that fits them in height: (font, lines, line height)."""
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    for size in range(largest, smallest - 1, -1):
        f = d.font(size, bold=bold, serif=serif)
        lines, line = [], ""
        for word in words.split():
            trial = (line + " " + word).strip()
            if probe.textlength(trial, font=f) <= width or not line:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
        step = round(size * 1.25)
        if step * len(lines) <= height and all(probe.textlength(x, font=f) <= width for x in lines):
            return f, lines, step
    raise ValueError("%r does not fit in %d x %d" % (words, width, height))


def note(size, colour, words, rot, ink=(35, 35, 70), largest=22, smallest=15, bold=False, centred=False):
    """A note pinned to the board, its words written on it, turned a little."""
    w, h = size
    paper = Image.new("RGBA", (w, h), colour + (255,))
    dr = ImageDraw.Draw(paper)
    dr.rectangle([0, 0, w - 1, h - 1], outline=d.darker(colour, 0.18) + (255,), width=1)
    f, lines, step = wrapped(words, w - 24, h - 30, largest, smallest, bold=bold)
    top = 16 + (h - 26 - step * len(lines)) / 2
    for i, line in enumerate(lines):
        y = top + i * step
        dr.line([10, y + step - 2, w - 10, y + step - 2], fill=d.darker(colour, 0.12) + (255,), width=1)
        if centred:
            dr.text((w / 2, y + step / 2), line, font=f, fill=ink + (255,), anchor="mm")
        else:
            dr.text((12, y + step - 4), line, font=f, fill=ink + (255,), anchor="ls")
    return paper.rotate(rot, expand=True, resample=Image.Resampling.BICUBIC)


def pinned(img, paper, x, y, pin="round-pushpin"):
    d.put(img, d.shadow_of(paper, 3, 0.4), x + 3, y + 4)
    d.put(img, paper, x, y)
    d.put_icon(img, pin, x, y - paper.height / 2 + 6, 30, shadow=False)


NOTE_W = 344  # the story's notes, either side of a title plate 270 wide


def story_notes(img, case, top, bottom):
    """The case's story on the two large notes at the top of its case file,
    left and right of the title: what happened, then what was found. The
    notes stand between `top` and `bottom` (rows), clear of the suspects."""
    w = img.width
    first, second = STORIES[case]
    nh = bottom - top
    left = note((NOTE_W, nh), (255, 245, 170), first, -2, largest=28, smallest=17)
    right = note((NOTE_W, nh), (250, 250, 245), second, 2, largest=28, smallest=17)
    pinned(img, left, 24 + left.width / 2, top + left.height / 2 - 4)
    pinned(img, right, w - 24 - right.width / 2, top + right.height / 2 - 4)


def case_board(w, h, series_two):
    """The cork board a case screen stands on, the case file's: series one's
    brown, series two's blue. Each case's notes come over it."""
    colour, frame = ((70, 90, 120), (30, 35, 50)) if series_two else ((180, 140, 95), (100, 60, 30))
    img = Image.new("RGBA", (w, h), frame + (255,))
    img.alpha_composite(d.speckled(w - 48, h - 48, colour, 14, 2 if series_two else 1), (24, 24))
    dr = ImageDraw.Draw(img)
    dr.rectangle([0, 0, w - 1, h - 1], outline=d.darker(frame, 0.4) + (255,), width=6)
    dr.line([(24 + NOTE_W - 6, 92), (w / 2, 124), (w - 24 - NOTE_W + 6, 92)], fill=(200, 20, 30, 255), width=3)
    dr.rectangle([w / 2 - 135, 30, w / 2 + 135, 92], fill=(250, 245, 225, 255), outline=(120, 30, 30, 255), width=3)
    d.text(img, "CASE FILE", w / 2, 61, 240, 44, (150, 20, 30, 255), serif=True)
    return img


# The cases whose evidence leaves the case screen when the suspects come:
# their board keeps a photo of the clue found, where the evidence stood (it
# lies under the evidence while the evidence is there), so that the suspects
# are compared with it.
EVIDENCE_LEAVES = (2, 3, 5, 7, 11, 12, 13, 15, 16, 17)


def clue_photo(img, picture, case, cx, cy):
    """A photo of the clue found, pinned to the board at (cx, cy)."""
    clue = CLUES[case]
    pw, ph = 150, 184
    x0, y0 = round(cx - pw / 2), round(cy - ph / 2)
    frame = blank(pw, ph)
    d.rounded(frame, (0, 0, pw - 1, ph - 1), 4, (250, 250, 245, 255), outline=(190, 185, 175, 255), width=1)
    d.put(img, d.shadow_of(frame, 3, 0.45), cx + 3, cy + 4)
    img.alpha_composite(frame, (x0, y0))
    if clue["kind"] == "print":
        d.text(img, clue["finger"], cx, y0 + 16, pw - 20, 16, (150, 30, 30, 255), bold=True)
        put_evidence_print(img, picture, case, round(cx - 49), y0 + 28, 98, 115)
    else:
        put_clue(img, picture, case, round(cx), y0 + 70)
        d.text(img, clue["kind"].upper(), cx, y0 + 128, pw - 24, 18, INK + (255,), bold=True)
    d.text(img, "FOUND", cx, y0 + ph - 18, pw - 30, 18, (150, 30, 30, 255), bold=True)
    d.put_icon(img, "round-pushpin", cx, y0 + 4, 26, shadow=False)


def board_notes(case, w, h, name=None):
    """A case's notes over its board: its story on the two large notes at
    the top, above where the suspects stand (lower in the second series), and
    on the cork boards its suspects and its title on two small ones in the
    lower corners, clear of where the arrest button comes; where its
    evidence leaves, a photo of the clue between the suspects."""
    img = blank(w, h)
    board = BOARD_OF[case]
    if case in EVIDENCE_LEAVES:
        # where the evidence stands: series one's at (513, 437), series two's at
        # (512, 384), in design pixels from the lower left; case 3's middle
        # keeps the purse found, so its photo lies lower
        at = (513, 437) if board == "Back-part.png" else (512, 384)
        if case == 3:
            at = (513, 190)
        clue_photo(img, name, case, at[0], h - at[1])
    if board == "Back_Part.png":
        story_notes(img, case, 22, 200)
        return img
    story_notes(img, case, 24, 196 if board == "Back_Part2.png" else 164)
    names = " / ".join(n for n, _ in CASES[case]["suspects"])
    pinned(img, note((112, 92), (200, 230, 250), "Suspects: " + names, 4, largest=17, smallest=12, bold=True,
                     centred=True), 84, h - 92)
    pinned(img, note((112, 92), (255, 245, 170), "Case %d: %s" % (case, CASES[case]["title"]), -5, largest=17,
                     smallest=12, bold=True, centred=True), w - 76, h - 92)
    return img


def closing_marks(w, h, line):
    """The last case's own line over the solved banner, on a ribbon across
    the banner's small line."""
    img = blank(w, h)
    y0, y1 = round((h - 14) * 0.64), round((h - 14) * 0.94)
    d.rounded(img, (150, y0, w - 150, y1), 12, (25, 90, 45, 255), outline=GOLD + (255,), width=2)
    d.text(img, line, w / 2, (y0 + y1) / 2, w - 330, (y1 - y0) * 0.75, (255, 240, 200, 255), bold=True)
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
    dr.rectangle([w / 2 - 135, 28, w / 2 + 135, 80], fill=(20, 25, 35, 255), outline=(200, 200, 210, 255), width=2)
    d.text(img, "INTERROGATION", w / 2, 54, 250, 34, (230, 230, 240, 255))
    return img


def lens(w, h):
    """The magnifier: a ring round clear glass, so that what it goes over
    shows through it, a glint on the glass and the handle to the lower right."""
    img = blank(w, h)
    cx, cy, r = w / 2, h / 2, w * 0.33

    def paint(dr, k, _):
        # the handle, from the ring out to the corner
        a = math.radians(45)
        x0, y0 = cx + r * math.cos(a), cy + r * math.sin(a)
        x1, y1 = w - 8, h - 8
        dr.line([(x0 * k, y0 * k), (x1 * k, y1 * k)], fill=(70, 45, 30, 255), width=round(w * 0.11 * k))
        dr.line([(x0 * k, y0 * k), ((x0 + 10) * k, (y0 + 10) * k)], fill=(60, 60, 70, 255),
                width=round(w * 0.13 * k))
        # the glass: a faint blue, mostly clear
        dr.ellipse([(cx - r) * k, (cy - r) * k, (cx + r) * k, (cy + r) * k], fill=(190, 225, 255, 38))
        dr.arc([(cx - r * 0.72) * k, (cy - r * 0.72) * k, (cx + r * 0.72) * k, (cy + r * 0.72) * k], 200, 250,
               fill=(255, 255, 255, 170), width=round(4 * k))
        dr.arc([(cx - r * 0.5) * k, (cy - r * 0.5) * k, (cx + r * 0.5) * k, (cy + r * 0.5) * k], 205, 230,
               fill=(255, 255, 255, 120), width=round(3 * k))
        # the ring
        dr.ellipse([(cx - r - 7) * k, (cy - r - 7) * k, (cx + r + 7) * k, (cy + r + 7) * k],
                   outline=(45, 45, 55, 255), width=round(11 * k))
        dr.ellipse([(cx - r - 5) * k, (cy - r - 5) * k, (cx + r + 5) * k, (cy + r + 5) * k],
                   outline=(150, 150, 165, 255), width=round(4 * k))
    ring = d.smooth(w, h, paint)
    d.put(img, d.shadow_of(ring, 3, 0.35), w / 2 + 3, h / 2 + 4)
    img.alpha_composite(ring)
    return img


# Level selection draws the fox at (506, 506), over the card at (509, 530),
# 480 x 300, and its picture must stay smaller than the lock badge drawn
# under it: the fox sits in its picture's upper right corner, so that on the
# card it stands right of the middle, above the title and clear of the last
# card's detective. Where, in design pixels from the frame's lower left: the
# fox's middle, and its size.
FOX_AT = (590, 570)
FOX_SIDE = 60
FOX_SPRITE = (506, 506)


def fox(w, h):
    """The fox in its corner of a picture centred where level selection puts
    it; the rest of the picture is clear."""
    img = blank(w, h)
    cx = w / 2 + FOX_AT[0] - FOX_SPRITE[0]
    cy = h / 2 - (FOX_AT[1] - FOX_SPRITE[1])
    animal = d.icon("fox", FOX_SIDE)
    d.put(img, d.shadow_of(animal, 3, 0.5), cx + 3, cy + 4)
    d.put(img, animal, cx, cy)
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
    """The bomb at the left edge of the scene, whose left 8 pixels lie outside
    the frame: the sticks and their display drawn right of that."""
    edge = 9
    img = dynamite(w - edge, int(h * 0.85), 3, None)
    out = blank(w, h)
    d.put(out, img, edge + (w - edge) / 2, h - img.height / 2)
    dr = ImageDraw.Draw(out)
    dr.rounded_rectangle([edge, h * 0.4, w - 2, h * 0.62], 4, fill=(20, 20, 20, 255), outline=(200, 200, 200, 255))
    d.text(out, "0:10", edge + (w - edge) / 2, h * 0.51, w - edge - 8, h * 0.18, (255, 40, 40, 255), mono=True)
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
    # a dark board: the green words said over it ("Bomb Difuse") must read
    d.rounded(img, (0, 0, w - 1, h - 1), 14, (34, 36, 48, 255), outline=(15, 15, 20, 255), width=4)
    rng = d.seeded("board", "bomb")
    dr = ImageDraw.Draw(img)
    for _ in range(40):
        x, y = rng.randrange(20, w - 20), rng.randrange(20, h - 20)
        l = rng.randint(30, 140)
        if rng.random() < 0.5:
            dr.line([x, y, min(w - 20, x + l), y], fill=(150, 105, 60, 255), width=2)
        else:
            dr.line([x, y, x, min(h - 20, y + l)], fill=(150, 105, 60, 255), width=2)
        dr.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(175, 130, 75, 255))
    for x, y in ((90, 60), (w - 130, 60), (150, h - 90), (w - 150, h - 80)):
        dr.rectangle([x, y, x + 60, y + 34], fill=(20, 20, 22, 255))
        for j in range(5):
            dr.line([x + 6 + j * 12, y - 6, x + 6 + j * 12, y], fill=(200, 200, 200, 255), width=2)
            dr.line([x + 6 + j * 12, y + 34, x + 6 + j * 12, y + 40], fill=(200, 200, 200, 255), width=2)
    # a warning plate along the top edge
    dr.rectangle([w / 2 - 120, 10, w / 2 + 120, 54], fill=(250, 210, 30, 255), outline=(30, 30, 30, 255), width=3)
    for x in range(int(w / 2 - 116), int(w / 2 + 116), 24):
        dr.polygon([(x, 52), (x + 12, 52), (x + 24, 40), (x + 12, 40)], fill=(30, 30, 30, 255))
    d.text(img, "DANGER", w / 2, 27, 200, 28, (180, 20, 20, 255))
    # the maker's guild badge, riveted to the lid it was built into
    plate = (22, h - 108, 110, h - 20)
    d.rounded(img, plate, 8, (150, 152, 160, 255), outline=(70, 70, 76, 255), width=3)
    dr = ImageDraw.Draw(img)
    for x, y in ((plate[0] + 9, plate[1] + 9), (plate[2] - 9, plate[1] + 9), (plate[0] + 9, plate[3] - 9),
                 (plate[2] - 9, plate[3] - 9)):
        dr.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(90, 90, 96, 255))
    put_clue(img, "Bomb_Back_Part.png", 6, (plate[0] + plate[2]) // 2, (plate[1] + plate[3]) // 2)
    return img


def blast_frame(i, n, w, h):
    """Explosion frame i of n: a white flash, the bang and a ball of fire
    growing, then thick smoke rolling out with debris flying through it. The
    last frame stays on show over the wrecked bomb: a dense cloud of smoke and
    scattered debris filling the frame."""
    t = (i - 1) / (n - 1)
    img = blank(w, h)
    rng = d.seeded("blast", i)
    cx, cy = w / 2, h / 2
    smoke = max(0.0, (t - 0.2) / 0.8)
    if smoke > 0:
        # the cloud spreads and thickens until it fills the frame
        puffs = 9 + int(10 * smoke)
        for k in range(puffs):
            a = k * 2 * math.pi / puffs + rng.uniform(-0.25, 0.25)
            dist = w * (0.06 + 0.26 * smoke) * (0.6 if k % 2 else 1.0)
            size = int(w * (0.32 + 0.28 * smoke))
            puff = d.tinted(d.icon("cloud", size), d.mix((70, 62, 58), (40, 38, 40), k % 3 / 2), 0.6 + 0.3 * smoke)
            d.put(img, puff, cx + dist * math.cos(a), cy + dist * math.sin(a) * 0.85, opacity=min(1.0, 0.5 + smoke))
        if smoke > 0.5:
            # the thick of it: a solid dark mass under the rolling puffs
            thick = min(1.0, (smoke - 0.5) * 2.4)
            mass = blank(w, h)
            ImageDraw.Draw(mass).ellipse([w * 0.1, h * 0.1, w * 0.9, h * 0.9], fill=(92, 88, 86, round(255 * thick)))
            img.alpha_composite(mass.filter(ImageFilter.GaussianBlur(w * 0.04)))
            for k in range(8):
                a = k * 2 * math.pi / 8 + 0.3
                puff = d.tinted(d.icon("cloud", int(w * 0.42)), (62, 58, 56), 0.75)
                d.put(img, puff, cx + w * 0.27 * math.cos(a), cy + h * 0.27 * math.sin(a), opacity=thick)
        # debris: shards of the case, bolts and bits of wire thrown out
        drng = d.seeded("debris", 1)
        dr = ImageDraw.Draw(img)
        for k in range(26):
            a = drng.uniform(0, 2 * math.pi)
            reach = drng.uniform(0.15, 0.46) * w * min(1.0, smoke * 1.6)
            x, y = cx + reach * math.cos(a), cy + reach * math.sin(a)
            s = drng.uniform(5, 14)
            turn = drng.uniform(0, math.pi) + smoke * 3
            pts = [(x + s * math.cos(turn + j * 2.1), y + s * 0.6 * math.sin(turn + j * 2.1)) for j in range(3)]
            colour = drng.choice([(30, 30, 32), (90, 92, 100), (150, 40, 35), (200, 170, 60), (60, 62, 66)])
            dr.polygon(pts, fill=colour + (255,))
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
    # round off at the frame's edge: the cloud never shows the square it is drawn in
    edge = Image.new("L", (w, h), 0)
    ImageDraw.Draw(edge).ellipse([w * 0.06, h * 0.06, w * 0.94, h * 0.94], fill=255)
    edge = edge.filter(ImageFilter.GaussianBlur(w * 0.03))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), edge))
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
    """The stretch of lake that waves: the scene's own water where the game
    lays it, fading out at its edges."""
    _, case, centre = WATER
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([14, 14, w - 15, h - 15], 40, fill=255)
    return scenes.patch_of(case, (w, h), centre, mask.filter(ImageFilter.GaussianBlur(10)))


# ---------------------------------------------------------------- by name

def clue_lines(case):
    """drawn.txt's lines for the case's clue: what it is and its colour,
    whether it takes its colour and its symbol together, and where each
    thing of its kind was drawn: on the evidence, the culprit's twin of it and
    what the other suspect carries in its place."""
    clue = CLUES[case]
    colour = clue["twin"][1] or clues.INK
    lines = ['clue %d "%s" %d %d %d' % ((case, clue["what"]) + colour)]
    if clue.get("pair"):
        lines.append("clue-pair %d" % case)
    notes = [n for n, k in BOARD_NOTES.items() if k == case]
    for picture in EVIDENCE_PICTURES[case] + notes + list(SUSPECT_PICTURES[case]):
        for role, c, box, symbol in clues.DRAWN.get(picture, []):
            if c == case:
                lines.append('clue-%s %d "%s" %d %d %d %d %d %d %d %d' % ((role, case, picture) + box + symbol))
    return lines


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

    def search_spots(self, case):
        spots = [(x, y, w, h) for _, x, y, w, h in self.groups.get("case%d-search" % case, [])]
        return {"case%d-search" % case: spots}

    def background(self, case, frame=1):
        key = ("bg", case, frame)
        if key not in self.made:
            self.made[key] = scenes.crime_scene(case, self.search_spots(case), frame)
        return self.made[key]

    def record(self):
        """drawn.txt: where the hidden objects lie, the decoys drawn around
        them, what they and the bodies lie on, and the clues of each case,
        for the content check."""
        lines = ["# Where the content generator drew what the content check looks for (written by",
                 "# tools/make_placeholders.py; see tests/content/scene_check.h for the format).", ""]
        for case in sorted(CASES):
            self.background(case)
            places, seen = [], set()
            for pic, x, y, _, _ in self.groups.get("case%d-search" % case, []):
                if pic not in seen and len(places) < len(CASES[case]["objects"]):
                    seen.add(pic)
                    places.append((pic, x, y))
            lines += scenes.record_lines(case, places)
            for line in clue_lines(case):
                lines.append(line)
            lines.append("")
        return "\n".join(lines)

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
        clues.DRAWN.pop(name, None)  # drawn again: where its clues are is told anew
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
            return card(k, self.background(k) if k in CASES else None, w, h)
        m = re.match(r"(?:level|lavel)(\d+)_bgobj(\d+)\.png$", name) or re.match(r"BG_(\d+)_Objects_0(\d)", name)
        if m and not known(m):
            return None
        if m:
            case, k = int(m.group(1)), int(m.group(2))
            self.background(case)
            return hidden_object(case, k, w, h, shadow=True)
        m = (re.match(r"level(\d+)_panel(?:obj)?(\d+)\.png$", name) or
             re.match(r"BG_(\d+)_Panele_Object_(?:Evidance_)?0(\d)", name))
        if m and not known(m):
            return None
        if m:
            self.background(int(m.group(1)))
            return hidden_object(int(m.group(1)), int(m.group(2)), w, h, shadow=False)
        m = (re.match(r"level(\d+)_?[Ss]uspects_?0?(\d)\.png$", name) or re.match(r"level(\d+)Suspects_0(\d)", name))
        if m and not known(m):
            return None
        if m:
            return mugshot(int(m.group(1)), int(m.group(2)), w, h, name)
        m = re.match(r"Suspects_0(\d)\.png$", name)
        if m:
            return mugshot(1, int(m.group(1)), w, h, name)
        m = re.match(r"Suspects_0(\d)_Icard\.png$", name)
        if m:
            return id_card(11, int(m.group(1)), w, h)
        m = re.match(r"level(\d+)Evidance_Panle\.png$", name)
        if m:
            return evidence_board(int(m.group(1)), w, h, name)
        if name in BOARD_NOTES:
            return board_notes(BOARD_NOTES[name], w, h, name)
        if name in EVIDENCE_MARKS:
            case = EVIDENCE_MARKS[name]
            return (print_marks(w, h, case, name) if CLUES[case]["kind"] == "print"
                    else evidence_marks(case, w, h, name))
        if name in SOLVED_MARKS:
            return closing_marks(w, h, CLOSING)
        m = re.match(r"level(\d+)Finger_Print_Scan\.png$", name)
        if m:
            return scanner(w, h, int(m.group(1)), body=(70, 50, 80))
        m = re.match(r"Body_0(\d)\.png$", name)
        if m:
            self.background(int(m.group(1)))
            return chalk_body(w, h, int(m.group(1)))
        if name == WATER[0]:
            self.background(WATER[1])
            return water_patch(w, h)
        if name in FOREGROUNDS:
            self.background(FOREGROUNDS[name])
            return scenes.foreground_picture(FOREGROUNDS[name])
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
            "Fox.png": lambda: fox(w, h),
            "Panel.png": lambda: panel_bar(w, h),
            "Back-part.png": lambda: case_board(w, h, False),
            "Back_Part2.png": lambda: case_board(w, h, True),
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
            "Avidence.png": lambda: evidence_bag(CASES[1]["evidence"], w, h, 1, clue=(name, 1)),
            "Avidence-panel.png": lambda: evidence_bag(CASES[2]["evidence"], w, h, 2, smudged=True, clue=(name, 2)),
            "Avidence_Hint.png": lambda: evidence_bag(CASES[4]["evidence"], w, h, 4, clue=(name, 4)),
            "Finger_Print_Find.png": lambda: print_card_blank(w, h),
            "Find_Number_Call.png": lambda: number_note(w, h, name, 7),
            "Evidance_Panle.png": lambda: evidence_board_blank(w, h, 8),
            # the ID card dropped in the alley is the culprit's
            "ID_Card_New_Avidence.png": lambda: torn_id_card(3, w, h, name),
            "Magenifire.png": lambda: lens(w, h),
            "Megni.png": lambda: lens(w, h),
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
