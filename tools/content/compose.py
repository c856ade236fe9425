#!/usr/bin/python3
"""Lay the content's pictures out as a screen of the game shows them, for a
look at screens whose case is not playable yet (the bomb of case 6, a
series-two case). Positions are the design frame's (1024 x 768, origin
bottom left, pictures centred); labels are Verdana 30 as DejaVu Sans draws it.

  /usr/bin/python3 tools/content/compose.py bomb /tmp/bomb.png
  /usr/bin/python3 tools/content/compose.py --list

Needs python3-pil only."""

import argparse
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from cases import BACKGROUNDS

ASSETS = Path(__file__).resolve().parent.parent.parent / "assets"
FONT = ASSETS / "fonts" / "Verdana.ttf"

SERIES_ONE_LABELS = [("HINT : ", 50, 30), ("2", 120, 30)]
SERIES_TWO_LABELS = [("HINT : ", 50, 30), ("2", 120, 30), ("TIME : ", 200, 30), ("01:42", 300, 30)]

SCREENS = {
    # case 6 after the bomb is found: the opened bomb with the blue wire cut,
    # the cutter waiting at the right, the fuse running
    "bomb": {
        "pictures": [("level6_BG.png", 512, 384), ("Panel.png", 512, 31), ("bomb_Panel.png", 512, 384),
                     ("Bomb_Back_Part.png", 512, 384), ("Red_Full.png", 517, 445), ("Blue_Cut.png", 503, 403),
                     ("Green_Full.png", 512, 359), ("TNT.png", 298, 420), ("TNT.png", 728, 431),
                     ("pukked2.png", 890, 384)],
        "labels": SERIES_ONE_LABELS + [("TIME : ", 618, 642), ("00:06", 707, 642)],
    },
    # the wrong wire: the blast over the opened bomb
    "blast": {
        "pictures": [("level6_BG.png", 512, 384), ("Panel.png", 512, 31), ("bomb_Panel.png", 512, 384),
                     ("Bomb_Back_Part.png", 512, 384), ("Red_Full.png", 517, 445), ("Blue_Full.png", 503, 403),
                     ("Green_Cut.png", 512, 359), ("TNT.png", 298, 420), ("TNT.png", 728, 431),
                     ("Bomb_Blast__ (9).png", 512, 478)],
        "labels": SERIES_ONE_LABELS + [("TIME : ", 618, 642), ("00:03", 707, 642)],
    },
    # case 6's search, the bomb at the left edge
    "case6": {"search": 6, "pictures": [("level6_BG.png", 512, 384), ("Panel.png", 512, 31), ("Bomb.png", 23, 383)],
              "labels": SERIES_ONE_LABELS + [("Find The Bomb ", 512, 650)]},
    # a series-two search: case 8's library, two objects already found
    "case8": {"search": 8, "found": (2, 4), "pictures": [("Level_08_BG.png", 512, 384), ("Panel.png", 512, 31)],
              "labels": SERIES_TWO_LABELS},
    # series two's case screen: the evidence board between the suspects
    "case8-suspects": {"pictures": [("Back_Part2.png", 512, 384), ("level8Suspects_01.png", 250, 384),
                                    ("Evidance_Panle.png", 512, 384), ("level8Suspects_02.png", 772, 384)]},
    "case11-card": {"pictures": [("Back_Part.png", 512, 384), ("level11Suspects_01.png", 250, 384),
                                 ("Suspects_02_Icard.png", 772, 384), ("Megni.png", 512, 200)]},
    "case7-call": {"pictures": [("Back-part.png", 512, 384), ("Danny_Call.png", 512, 384),
                                ("Call_Button.png", 796, 150), ("Wrong_Number.png", 248, 150)]},
}


# every other case's search: its scene with all its objects still hidden
for _name, _case in BACKGROUNDS.items():
    SCREENS.setdefault("case%d" % _case, {
        "search": _case, "pictures": [(_name, 512, 384), ("Panel.png", 512, 31)],
        "labels": SERIES_ONE_LABELS if _case <= 7 else SERIES_TWO_LABELS})


def manifest_groups():
    """The manifest's groups: name -> [(picture, x, y)]."""
    groups, current = {}, None
    for line in (ASSETS / "manifest.txt").read_text(encoding="utf-8").splitlines():
        words = line.split("#")[0].split('"')
        head = words[0].split()
        if not head:
            continue
        if head[0] == "group":
            current = groups.setdefault(head[1], [])
        elif head[0] == "place" and current is not None and len(words) >= 3:
            x, y = map(float, words[2].split()[:2])
            current.append((words[1], x, y))
    return groups


def compose(screen):
    spec = SCREENS[screen]
    frame = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
    pictures = list(spec["pictures"])
    if "search" in spec:
        groups = manifest_groups()
        case = spec["search"]
        found = spec.get("found", ())
        objects = groups.get("case%d-search" % case, [])
        icons = groups.get("case%d-panel" % case, [])
        for k, (name, x, y) in enumerate(objects, 1):
            if k not in found:
                pictures.append((name, x, y))
        if case == 6:  # the panel shows the objects' own pictures at half size
            icons = [(name, x, 30, 0.5) for (name, _, _), x in zip(objects, (501, 620, 735, 855, 968))]
        else:
            icons = [(name, x, y, 1.0) for name, x, y in icons]
        for k, (name, x, y, scale) in enumerate(icons, 1):
            pictures.append((name, x, y, 0.35 if k in found else 1.0, scale))
    for entry in pictures:
        name, x, y = entry[:3]
        opacity = entry[3] if len(entry) > 3 else 1.0
        scale = entry[4] if len(entry) > 4 else 1.0
        image = Image.open(ASSETS / "pictures" / name).convert("RGBA")
        if scale != 1.0:
            image = image.resize((round(image.width * scale), round(image.height * scale)), Image.Resampling.LANCZOS)
        if opacity < 1.0:
            image.putalpha(image.getchannel("A").point(lambda a: round(a * opacity)))
        layer = Image.new("RGBA", frame.size, (0, 0, 0, 0))
        layer.paste(image, (round(x - image.width / 2), round(768 - y - image.height / 2)))
        frame.alpha_composite(layer)
    draw = ImageDraw.Draw(frame)
    font = ImageFont.truetype(str(FONT), 30)
    for text, x, y in spec.get("labels", []):
        colour = (0, 255, 0) if text.startswith("Find") else (0, 0, 0)
        draw.text((x, 768 - y), text, font=font, fill=colour + (255,), anchor="mm")
    return frame.convert("RGB")


def main(argv):
    parser = argparse.ArgumentParser(description="Lay a screen of the game out from its pictures.")
    parser.add_argument("screen", nargs="?", choices=sorted(SCREENS))
    parser.add_argument("out", nargs="?", type=Path)
    parser.add_argument("--list", action="store_true", help="name the screens it can lay out")
    args = parser.parse_args(argv)
    if args.list or not args.screen or not args.out:
        print("\n".join(sorted(SCREENS)))
        return 0 if args.list else 2
    compose(args.screen).save(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
