"""The suspects of the case screens, drawn whole: an emoji bust in its own
clothes fills the mugshot to its lower edge; an emoji that is a head alone
gets the clothes its suspect wears (cases.LOOKS) drawn under it, the neck in
the skin of the head's tone."""

from PIL import Image

import draw as d
from cases import LOOKS, SKIN

# Where a suspect's picture shows what it carries (x from the left, at the
# chest), one thing or two, and the size of a print on file clipped to it.
CHEST_Y = 266
CHEST_ONE = (168,)
CHEST_TWO = (70, 170)
PRINT_CARD = (84, 110)


def tone_of(emoji):
    for tone in sorted(SKIN, key=len, reverse=True):
        if emoji.endswith("-" + tone):
            return tone
    return "medium"


def clothes(look, skin, w, h):
    """The shoulders and chest of a suspect drawn under a head: a 240 x 320
    picture's lower part (the head's chin comes at about y 212)."""
    coat, style, shirt, neck, accent = look["coat"], look["style"], look["shirt"], look["neck"], look["accent"]
    dark = d.darker(coat, 0.3)
    cx = w / 2

    def paint(dr, k, _):
        def poly(pts, fill):
            dr.polygon([(x * k, y * k) for x, y in pts], fill=fill + (255,))

        def rect(box, fill, r=0):
            dr.rounded_rectangle([c * k for c in box], r * k, fill=fill + (255,))

        # the neck, a shade darker under the chin
        rect((cx - 19, 170, cx + 19, 226), d.darker(skin, 0.12))
        # shoulders and chest
        rect((20, 204, w - 20, h + 60), coat, 58)
        if style == "dress":
            # a scoop neckline, the skin showing down to it
            dr.ellipse([(cx - 40) * k, 176 * k, (cx + 40) * k, 246 * k], fill=d.darker(skin, 0.05) + (255,))
            rect((20, 232, w - 20, h + 60), coat, 40)
            poly([(cx - 41, 214), (cx - 30, 240), (20, 250), (24, 222)], coat)
            poly([(cx + 41, 214), (cx + 30, 240), (w - 20, 250), (w - 24, 222)], coat)
        elif style == "captain":
            # a high collar with gold braid, epaulettes on the shoulders
            rect((cx - 34, 196, cx + 34, 224), dark, 8)
            rect((cx - 34, 216, cx + 34, 222), accent)
            for x0 in (26, w - 86):
                rect((x0, 212, x0 + 60, 230), accent, 6)
                for j in range(6):
                    rect((x0 + 4 + j * 9, 228, x0 + 9 + j * 9, 240), d.darker(accent, 0.15), 2)
            dr.line([(cx * k, 224 * k), (cx * k, (h + 10) * k)], fill=dark + (255,), width=3 * k)
        else:
            # an open front: the shirt (or the blouse) in a V, lapels either side
            if shirt:
                poly([(cx - 28, 204), (cx + 28, 204), (cx, 262)], shirt)
            if style in ("suit", "smoking", "blazer", "coat"):
                lapel = dark if style != "smoking" else d.darker(coat, 0.5)
                poly([(cx - 28, 204), (cx, 262), (cx - 12, 300), (cx - 46, 232), (cx - 40, 206)], lapel)
                poly([(cx + 28, 204), (cx, 262), (cx + 12, 300), (cx + 46, 232), (cx + 40, 206)], lapel)
            elif style == "waistcoat":
                poly([(cx - 28, 204), (cx + 28, 204), (cx + 16, h + 10), (cx - 16, h + 10)], shirt)
                poly([(cx - 52, 236), (cx - 8, 262), (cx - 10, h + 10), (cx - 58, h + 10)], dark)
                poly([(cx + 52, 236), (cx + 8, 262), (cx + 10, h + 10), (cx + 58, h + 10)], dark)
            elif style == "jacket":
                poly([(cx - 28, 204), (cx - 6, 252), (cx - 52, 226)], d.lighter(coat, 0.12))
                poly([(cx + 28, 204), (cx + 6, 252), (cx + 52, 226)], d.lighter(coat, 0.12))
                dr.line([(cx * k, 260 * k), (cx * k, (h + 10) * k)], fill=d.lighter(coat, 0.35) + (255,),
                        width=3 * k)
            elif style == "cardigan":
                poly([(cx - 24, 204), (cx - 2, 290), (cx - 10, h + 10), (cx - 40, h + 10), (cx - 40, 210)],
                     d.darker(coat, 0.12))
                poly([(cx + 24, 204), (cx + 2, 290), (cx + 10, h + 10), (cx + 40, h + 10), (cx + 40, 210)],
                     d.darker(coat, 0.12))
        # what is worn at the neck
        if neck == "tie":
            poly([(cx - 7, 206), (cx + 7, 206), (cx + 5, 218), (cx - 5, 218)], accent)
            poly([(cx - 5, 218), (cx + 5, 218), (cx + 10, 284), (cx, 296), (cx - 10, 284)], accent)
        elif neck == "bow":
            poly([(cx, 212), (cx - 20, 202), (cx - 20, 224)], accent)
            poly([(cx, 212), (cx + 20, 202), (cx + 20, 224)], accent)
            dr.ellipse([(cx - 5) * k, 207 * k, (cx + 5) * k, 217 * k], fill=d.darker(accent, 0.2) + (255,))
        elif neck == "cravat":
            dr.ellipse([(cx - 18) * k, 200 * k, (cx + 18) * k, 226 * k], fill=accent + (255,))
            poly([(cx - 14, 216), (cx + 14, 216), (cx + 8, 262), (cx - 8, 262)], d.darker(accent, 0.1))
        elif neck == "scarf":
            rect((cx - 44, 196, cx + 44, 222), accent, 12)
            poly([(cx - 30, 214), (cx - 8, 214), (cx - 14, 292), (cx - 34, 288)], d.darker(accent, 0.1))
        elif neck == "pearls":
            for i in range(11):
                t = (i - 5) / 5
                x, y = cx + t * 34, 222 + 16 * (1 - t * t)
                dr.ellipse([(x - 4) * k, (y - 4) * k, (x + 4) * k, (y + 4) * k], fill=accent + (255,),
                           outline=d.darker(accent, 0.25) + (255,), width=k)
    return d.smooth(w, h, paint)


def figure(name, emoji, w, h):
    """The suspect drawn whole on a clear picture of w x h, as the mugshot shows them."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    look = LOOKS.get(name)
    if look is None:
        # a bust in its own clothes, to the picture's lower edge
        person = d.icon(emoji, w - 8, h - 84)
        d.put(img, person, w / 2, h - person.height / 2)
        return img
    img.alpha_composite(clothes(look, SKIN[tone_of(emoji)], w, h))
    head = d.icon(emoji, 128, 128)
    d.put(img, head, w / 2, 214 - head.height / 2)
    return img


def silhouette(emoji, w, h, colour=(40, 42, 52)):
    """The head's shape alone, as a photo in shadow shows it."""
    return d.silhouette(d.icon(emoji, w, h), colour)
