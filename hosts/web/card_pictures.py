#!/usr/bin/env python3
"""Writes the how-to-play card's pictures into index.html.

Each <img data-picture="NAME"> of the card gets docs/NAME.png (the README's
pictures of the game's own scenes) made small: 240 x 180, WebP, as a data
address, so the page carries them itself (about 25 KB in all) and the card
needs no file of its own. Run it again when those pictures change:

    /usr/bin/python3 hosts/web/card_pictures.py     (Debian's python3-pil)
"""

import base64
import io
import pathlib
import re
import sys

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
DOCS = HERE.parent.parent / "docs"
PAGE = HERE / "index.html"
SIZE = (240, 180)
QUALITY = 70


def small(name):
    picture = Image.open(DOCS / f"{name}.png").convert("RGB").resize(SIZE, Image.LANCZOS)
    out = io.BytesIO()
    picture.save(out, format="WEBP", quality=QUALITY, method=6)
    return "data:image/webp;base64," + base64.b64encode(out.getvalue()).decode("ascii")


def main():
    html = PAGE.read_text(encoding="utf-8")
    tag = re.compile(r'(<img data-picture="([\w-]+)"[^>]*? src=")[^"]*(")')
    names = [m.group(2) for m in tag.finditer(html)]
    if not names:
        sys.exit(f"{PAGE}: no <img data-picture=...> to fill in")
    html = tag.sub(lambda m: m.group(1) + small(m.group(2)) + m.group(3), html)
    PAGE.write_text(html, encoding="utf-8")
    print(f"{PAGE}: {len(names)} pictures ({', '.join(names)})")


if __name__ == "__main__":
    main()
