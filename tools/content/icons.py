"""The web page's icons: the ones its manifest names for a phone's home
screen or a desktop's app list (192 and 512 pixels, and a 512 pixel one the
system may cut to its own shape), drawn from the game's own art: the title's
night sky and magnifying glass over a found fingerprint, with a strip of the
title's crime-scene tape.

They are written to the content folder's web/ (not packed with the scenes'
content; hosts/web copies them into the page) and named in the credits'
own table of them."""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import draw as d

# (file, pixels, maskable)
ICONS = (
    ("icon-192.png", 192, False),
    ("icon-512.png", 512, False),
    ("icon-maskable-512.png", 512, True),
)
FOLDER = "web"
SKY = ((5, 8, 25), (40, 35, 80))   # the title screen's sky, top to bottom
TAPE = (250, 210, 30)
DRAWN_AT = 1024


def app_icon(size, maskable):
    """The icon at size x size. A maskable one fills its square (the system
    cuts its own shape out of it) and keeps the lens and the print inside
    the middle circle four fifths across that every shape keeps; the other
    is a rounded square of its own with clear corners."""
    n = DRAWN_AT
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    sky = d.gradient(n, n, SKY[0], SKY[1])
    if not maskable:
        corners = Image.new("L", (n, n), 0)
        ImageDraw.Draw(corners).rounded_rectangle([0, 0, n - 1, n - 1], radius=round(n * 0.22), fill=255)
        sky.putalpha(corners)
    img.alpha_composite(sky)
    # what must be seen, in a box of side `unit` about the middle
    unit = n * (0.62 if maskable else 0.84)
    cx, cy = n / 2, n / 2

    halo = Image.new("L", (n, n), 0)
    r = unit * 0.36
    ImageDraw.Draw(halo).ellipse([cx - r, cy - r, cx + r, cy + r], fill=round(255 * 0.35))
    light = Image.new("RGBA", (n, n), (255, 230, 170, 255))
    light.putalpha(halo.filter(ImageFilter.GaussianBlur(unit * 0.12)))
    img.alpha_composite(light)

    tape = Image.new("RGBA", (round(n * 1.6), round(n * 0.13)), TAPE + (255,))
    d.text(tape, "CRIME SCENE - DO NOT CROSS - CRIME SCENE", tape.width / 2, tape.height / 2,
           tape.width - 40, tape.height * 0.62, (20, 20, 20, 255))
    tape = tape.rotate(8, expand=True, resample=Image.Resampling.BICUBIC)
    band = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d.put(band, tape, cx, n * (0.8 if maskable else 0.78))
    if not maskable:
        band.putalpha(ImageChops.multiply(band.getchannel("A"), sky.getchannel("A")))
    img.alpha_composite(band)

    # the lens over the middle, the handle down to the left; through the
    # lens, the print it has found
    side = unit * 0.8
    lens = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d.put_icon(lens, "magnifying-glass-tilted-right", cx - side * 0.1, cy + side * 0.1, side)
    blue = lens.convert("RGB").split()
    inside = ImageChops.subtract(blue[2], blue[0]).point(lambda v: 255 if v > 120 else 0)
    inside = ImageChops.multiply(inside, lens.getchannel("A").point(lambda a: 255 if a > 250 else 0))
    ink = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    x0, y0, x1, y1 = inside.getbbox()
    w = round((x1 - x0) * 0.62)
    d.put(ink, d.fingerprint((w, round(w * 1.15)), colour=(10, 50, 110), seed=7), (x0 + x1) / 2, (y0 + y1) / 2)
    ink.putalpha(ImageChops.multiply(ink.getchannel("A"), inside.filter(ImageFilter.GaussianBlur(2))))
    lens.alpha_composite(d.faded(ink, 0.8))
    img.alpha_composite(lens)
    return img.resize((size, size), Image.Resampling.LANCZOS)
