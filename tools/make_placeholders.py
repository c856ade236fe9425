#!/usr/bin/python3
"""Make the game's content from assets/manifest.txt: this is the content
generator, the one way the committed content is made (it is named for what
it first made, the labelled boxes its --boxes mode still draws).

Writes, under the content folder (assets/ beside this tool by default):

  pictures/NAME    the picture at its listed size, drawn from open emoji art
                   (tools/content/) with its words in DejaVu Sans; with --boxes,
                   a tinted box with its name on it, for checking the layout
  sounds/NAME      a short effect or the music loop, synthesised with SoX
                   (WAV: 16-bit PCM; MP3: encoded by lame); with --boxes, tones
  particles/NAME   an emitter description in the XML property-list format
  fonts/FILE       the open stand-in for the face the scenes ask for, with its licence
  web/NAME         the web page's icons (its manifest's), from the title's art
  CREDITS.md       every file with what it was made from, and the sources' licences
  drawn.txt        where the hidden objects, their decoys and the clues were drawn,
                   for the content test (whole runs only: it is recorded as every
                   scene and clue is drawn)

The output is the same on every run. Artwork from elsewhere replaces a file
by being dropped in its place; run with --missing-only to leave every
existing file alone and make only what is missing.

Needs python3-pil, librsvg2-bin, pngquant, sox and lame, and the emoji set
that `npm ci` in tools/content/ installs (--boxes needs only python3-pil and lame).
"""

import argparse
import array
import colorsys
import io
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import wave
import zlib
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT_SOURCE = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
FONT_LICENCE = Path("/usr/share/doc/fonts-dejavu-core/copyright")
FONT_LICENCE_NAME = "LICENSE-DejaVu.txt"
SAMPLE_RATE = 44100


# ---------------------------------------------------------------- manifest

class ManifestError(Exception):
    pass


def tokenize(line, line_no):
    """Split one manifest line into words; "quoted names" keep their blanks.
    A '#' outside quotes ends the line."""
    words = []
    i, n = 0, len(line)
    while i < n:
        ch = line[i]
        if ch in " \t\r":
            i += 1
        elif ch == "#":
            break
        elif ch == '"':
            end = line.find('"', i + 1)
            if end < 0:
                raise ManifestError("line %d: unclosed quote" % line_no)
            words.append(line[i + 1:end])
            i = end + 1
        else:
            start = i
            while i < n and line[i] not in " \t\r#\"":
                i += 1
            words.append(line[start:i])
    return words


def number(word, line_no):
    try:
        return float(word)
    except ValueError:
        raise ManifestError("line %d: %r is not a number" % (line_no, word)) from None


def read_manifest(path):
    """Returns dict with lists 'pictures', 'sounds', 'particles', 'fonts' and
    'cases' (the numbers of the cases' sections, in order).
    Layout groups are the content check's business; they are read only to
    catch mistakes in the file."""
    found = {"pictures": [], "sounds": [], "particles": [], "fonts": [], "groups": {}}
    group = None
    seen = set()
    arity = {"picture": (3, 5), "sound": (3, 3), "particle": (3, 3), "font": (2, 2),
             "group": (1, 1), "place": (3, 5), "label": (5, 5), "keepout": (5, 5),
             "section": (1, 1), "case": (1, 1)}
    cases = []
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            words = tokenize(line.rstrip("\n"), line_no)
            if not words:
                continue
            kind, args = words[0], words[1:]
            if kind not in arity:
                raise ManifestError("line %d: unknown entry %r" % (line_no, kind))
            low, high = arity[kind]
            if not low <= len(args) <= high or (kind == "place" and len(args) == 4):
                raise ManifestError("line %d: wrong number of fields for %s" % (line_no, kind))
            if kind == "case":
                if not args[0].isdigit() or int(args[0]) < 1 or int(args[0]) in cases:
                    raise ManifestError("line %d: case %s: a case's section is case N, once for each case" %
                                        (line_no, args[0]))
                cases.append(int(args[0]))
                continue
            if kind == "section":
                continue
            if kind in ("picture", "sound", "particle", "font"):
                key = (kind, args[0])
                if key in seen:
                    raise ManifestError("line %d: %s %r listed twice" % (line_no, kind, args[0]))
                seen.add(key)
            if kind == "picture":
                w, h = number(args[1], line_no), number(args[2], line_no)
                if w < 1 or h < 1 or w != int(w) or h != int(h):
                    raise ManifestError("line %d: bad picture size" % line_no)
                style, like = "", ""
                if len(args) == 4 and args[3] in ("softdot", "frame"):
                    style = args[3]
                elif len(args) == 5 and args[3] == "like":
                    like = args[4]
                elif len(args) != 3:
                    raise ManifestError("line %d: a picture ends in softdot, frame or like \"OTHER\"" % line_no)
                found["pictures"].append((args[0], int(w), int(h), style, like))
            elif kind == "sound":
                found["sounds"].append((args[0], number(args[1], line_no), args[2]))
            elif kind == "particle":
                found["particles"].append((args[0], args[1], args[2]))
            elif kind == "font":
                found["fonts"].append((args[0], args[1]))
            else:
                for word in args[1:]:
                    number(word, line_no)
                if kind == "group":
                    group = found["groups"].setdefault(args[0], [])
                elif kind == "place" and group is not None:
                    scale = (float(args[3]), float(args[4])) if len(args) == 5 else (1.0, 1.0)
                    group.append((args[0], float(args[1]), float(args[2])) + scale)
    found["cases"] = cases
    names = {p[0] for p in found["pictures"]}
    for p in found["pictures"]:
        if p[4] and p[4] not in names:
            raise ManifestError("%s is like %s, which is not a listed picture" % (p[0], p[4]))
    return found


# ---------------------------------------------------------------- pictures

def name_hue(name):
    """Hue from the name, with the picture's number stepped by the golden
    ratio so that the objects of one case (and neighbouring frames) differ."""
    stem = re.sub(r"\d+", "#", name)
    numbers = re.findall(r"\d+", name)
    hue = zlib.crc32(stem.encode("utf-8")) / 2.0 ** 32
    if numbers:
        hue += int(numbers[-1]) * 0.6180339887
    return hue % 1.0


def rgb(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return (round(r * 255), round(g * 255), round(b * 255))


def fitted_text(draw, text, font_path, max_w, max_h, largest):
    """Largest font size (and the text broken into lines) that fits the box.
    Names break after '_', '-' or a blank when one line would be too small."""
    pieces = re.findall(r"[^_\- ]+[_\- ]?|[_\- ]", text)
    layouts = [[text]]
    for count in (2, 3):
        if len(pieces) >= count:
            # cut where the lines come out most even
            total = len(text)
            lines, current = [], ""
            for piece in pieces:
                if current and len(current) + len(piece) > total / count + 2 and len(lines) < count - 1:
                    lines.append(current)
                    current = piece
                else:
                    current += piece
            lines.append(current)
            layouts.append(lines)
    def fits(size, lines):
        font = font_of(font_path, size)
        return (size * 1.2 * len(lines) <= max_h and
                max(draw.textlength(line, font=font) for line in lines) <= max_w)

    best = None
    for lines in layouts:
        low, high = 6, int(largest)          # 6 stands for "nothing fits"
        while low < high:
            mid = (low + high + 1) // 2
            if fits(mid, lines):
                low = mid
            else:
                high = mid - 1
        if low >= 7 and (best is None or low > best[0]):
            best = (low, lines)
    return best


_fonts = {}


def font_of(font_path, size):
    key = (font_path, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(font_path, size)
    return _fonts[key]


def make_box_picture(path, name, width, height, style, like, font_path):
    if style == "softdot":
        image = Image.new("RGBA", (width, height), (255, 255, 255, 0))
        cx, cy, radius = (width - 1) / 2, (height - 1) / 2, min(width, height) / 2
        pixels = image.load()
        for y in range(height):
            for x in range(width):
                d = math.hypot(x - cx, y - cy) / radius
                alpha = max(0.0, 1.0 - d) ** 1.5
                pixels[x, y] = (255, 255, 255, round(alpha * 255))
        image.save(path, optimize=True)
        return

    if style == "frame":
        # a see-through panel: a thick border around whatever lies under it
        hue = name_hue(name)
        image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, width - 1, height - 1], outline=rgb(hue, 0.8, 0.95) + (255,), width=8)
        font = font_of(font_path, 14)
        draw.text((width / 2, 16), name, fill=rgb(hue, 0.8, 0.6) + (255,), font=font, anchor="mm")
        image.save(path, optimize=True)
        return

    hue = name_hue(like or name)
    backdrop = width * height >= 400000
    if backdrop:
        fill = rgb(hue, 0.22, 0.62)
    else:
        fill = rgb(hue, 0.70, 0.95)
    border = tuple(round(c * 0.55) for c in fill)
    image = Image.new("RGB", (width, height), fill)
    draw = ImageDraw.Draw(image)
    if backdrop:
        # a faint grid every 128 design pixels helps to place things by eye
        grid = tuple(round(c * 0.9) for c in fill)
        for x in range(128, width, 128):
            draw.line([(x, 0), (x, height - 1)], fill=grid)
        for y in range(height - 128, 0, -128):
            draw.line([(0, y), (width - 1, y)], fill=grid)
    edge = 2 if min(width, height) > 6 else 1
    draw.rectangle([0, 0, width - 1, height - 1], outline=border, width=edge)

    if min(width, height) >= 24:
        luminance = 0.299 * fill[0] + 0.587 * fill[1] + 0.114 * fill[2]
        ink = (0, 0, 0) if luminance > 140 else (255, 255, 255)
        margin = 4 if width < 120 else 10
        largest = max(8, min(36, height * 0.45))
        size_text = "%d x %d" % (width, height)
        show_size = height >= 80 and width >= 80
        room = height - 2 * margin - (height * 0.2 if show_size else 0)
        fit = fitted_text(draw, name, font_path, width - 2 * margin, room, largest)
        if fit:
            size, lines = fit
            font = font_of(font_path, size)
            line_h = size * 1.2
            block = line_h * len(lines)
            # big pictures carry their name in the upper part, clear of
            # whatever the scene puts over their middle
            top = height * 0.18 if height >= 240 else (height - block) / 2 - (line_h * 0.35 if show_size else 0)
            top = max(margin, top)
            for i, line in enumerate(lines):
                draw.text((width / 2, top + i * line_h + line_h / 2), line, fill=ink, font=font, anchor="mm")
            if show_size:
                small = font_of(font_path, max(8, min(20, round(size * 0.6))))
                draw.text((width / 2, top + block + line_h * 0.45), size_text, fill=ink, font=small, anchor="mm")
    # few colours: a palette picture is a fraction of the size
    image = image.quantize(colors=32, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    image.save(path, optimize=True)


def save_art(image, path, colours=256):
    """A drawn picture as a palette PNG of at most `colours` colours, by
    pngquant, which keeps soft edges and see-through parts; saved as it is
    when pngquant is missing or would not make it smaller."""
    buffer = io.BytesIO()
    if image.getchannel("A").getextrema() == (255, 255):
        image = image.convert("RGB")
    image.save(buffer, format="PNG")
    pngquant = shutil.which("pngquant")
    if pngquant:
        squeezed = subprocess.run([pngquant, "--speed", "1", "--strip", str(colours), "-"], input=buffer.getvalue(),
                                  stdout=subprocess.PIPE, check=True).stdout
        if len(squeezed) < buffer.tell():
            path.write_bytes(squeezed)
            return
    image.save(path, optimize=True)


# ---------------------------------------------------------------- sounds

def name_pitch(name, low=220.0, high=880.0):
    """A pitch from the name, spread over two octaves."""
    t = zlib.crc32(name.encode("utf-8")) / 2.0 ** 32
    return low * (high / low) ** t


def envelope(i, count, attack, release):
    a = min(1.0, i / attack) if attack > 0 else 1.0
    r = min(1.0, (count - 1 - i) / release) if release > 0 else 1.0
    return a * r


def synthesize(name, seconds, style):
    """Samples in -1..1 for one placeholder sound."""
    count = max(1, round(seconds * SAMPLE_RATE))
    f0 = name_pitch(name)
    noise = random.Random(zlib.crc32(name.encode("utf-8")))
    out = [0.0] * count
    sr = SAMPLE_RATE
    fade = int(0.004 * sr)
    if style == "click":
        for i in range(count):
            t = i / sr
            out[i] = math.sin(2 * math.pi * f0 * 2 * t) * math.exp(-t * 60) * envelope(i, count, 20, fade)
    elif style == "blip":
        for i in range(count):
            t = i / sr
            f = f0 * (1 + t / seconds)
            out[i] = 0.8 * math.sin(2 * math.pi * f * t) * envelope(i, count, fade, count // 3)
    elif style == "chime":
        notes = (1.0, 1.25, 1.5)
        part = count // len(notes)
        for k, ratio in enumerate(notes):
            for i in range(part):
                t = i / sr
                v = math.sin(2 * math.pi * f0 * 2 * ratio * t) * math.exp(-t * 6)
                out[k * part + i] += 0.7 * v * envelope(i, part, fade, fade)
    elif style == "eerie":
        for i in range(count):
            t = i / sr
            f = f0 * 0.5 * (1 + 0.03 * math.sin(2 * math.pi * 5 * t))
            v = math.sin(2 * math.pi * f * t) + 0.4 * math.sin(2 * math.pi * f * 1.5 * t)
            out[i] = 0.5 * v * envelope(i, count, count // 4, count // 3)
    elif style == "siren":
        phase = 0.0
        for i in range(count):
            t = i / sr
            f = f0 * (1.0 if int(t * 4) % 2 == 0 else 1.33)
            phase += 2 * math.pi * f / sr
            out[i] = 0.6 * math.sin(phase) * envelope(i, count, fade, fade * 4)
    elif style == "clank":
        for i in range(count):
            t = i / sr
            hit = math.exp(-t * 12)
            v = 0.6 * noise.uniform(-1, 1) * math.exp(-t * 40) + 0.6 * math.sin(2 * math.pi * f0 * 0.5 * t) * hit
            out[i] = v * envelope(i, count, 10, fade)
    elif style == "fall":
        phase = 0.0
        for i in range(count):
            t = i / sr
            f = f0 * (1.0 - 0.5 * t / seconds)
            phase += 2 * math.pi * f / sr
            out[i] = 0.7 * math.sin(phase) * envelope(i, count, fade, count // 4)
    elif style == "tick":
        # two ticks a second; the sound loops, so it ends where it began
        for start in (0, count // 2):
            for i in range(min(int(0.02 * sr), count - start)):
                t = i / sr
                out[start + i] += 0.8 * math.sin(2 * math.pi * f0 * 4 * t) * math.exp(-t * 300)
    elif style == "beep":
        for i in range(count):
            t = i / sr
            out[i] = 0.6 * math.sin(2 * math.pi * f0 * 2 * t) * envelope(i, count, fade, fade)
    elif style == "ring":
        # a two-tone ring for 0.4 s then quiet; loops into the next ring
        ring = min(count, int(0.4 * sr))
        for i in range(ring):
            t = i / sr
            v = math.sin(2 * math.pi * f0 * t) + math.sin(2 * math.pi * f0 * 1.09 * t)
            v *= 0.5 + 0.5 * math.sin(2 * math.pi * 20 * t)
            out[i] = 0.35 * v * envelope(i, ring, fade, fade)
    elif style == "music":
        # eight soft notes of a minor arpeggio, each ending in silence, so
        # the loop joins without a click
        steps = (0, 3, 7, 12, 7, 3, 0, -5)
        part = count // len(steps)
        base = f0 * 0.5
        for k, semis in enumerate(steps):
            f = base * 2 ** (semis / 12)
            for i in range(part):
                t = i / sr
                v = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * f * 2 * t)
                out[k * part + i] = 0.35 * v * envelope(i, part, int(0.03 * sr), int(0.2 * sr))
    else:
        raise ManifestError("%s: unknown sound style %r" % (name, style))
    return out


def wav_bytes(samples):
    frames = array.array("h", (max(-32767, min(32767, round(s * 32767))) for s in samples))
    if sys.byteorder != "little":
        frames.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(frames.tobytes())
    return buffer.getvalue()


def make_sound(path, name, seconds, style, lame):
    data = wav_bytes(synthesize(name, seconds, style))
    if path.suffix.lower() == ".wav":
        path.write_bytes(data)
        return
    if path.suffix.lower() != ".mp3":
        raise ManifestError("%s: sounds are .wav or .mp3" % name)
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "in.wav"
        target = Path(tmp) / "out.mp3"
        source.write_bytes(data)
        subprocess.run([lame, "--quiet", "-m", "m", "-b", "96", "--noreplaygain",
                        str(source), str(target)], check=True)
        shutil.copyfile(target, path)


# ---------------------------------------------------------------- particles

def emitter(style, texture):
    """Settings of the two particle effects of the game."""
    common = {
        "emitterType": 0, "blendFuncSource": 770, "blendFuncDestination": 1,
        "angle": 90.0, "angleVariance": 180.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "textureFileName": texture,
    }
    if style == "burst":
        # stars thrown outward in half a second, fading as they go
        own = {
            "maxParticles": 60, "duration": 0.5,
            "speed": 180.0, "speedVariance": 60.0,
            "particleLifespan": 0.6, "particleLifespanVariance": 0.2,
            "startParticleSize": 28.0, "startParticleSizeVariance": 8.0,
            "finishParticleSize": 6.0, "finishParticleSizeVariance": 2.0,
            "sourcePositionVariancex": 6.0, "sourcePositionVariancey": 6.0,
            "radialAcceleration": -60.0,
            "startColorRed": 1.0, "startColorGreen": 0.9, "startColorBlue": 0.35, "startColorAlpha": 1.0,
            "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.1,
            "startColorVarianceBlue": 0.2, "startColorVarianceAlpha": 0.0,
            "finishColorRed": 1.0, "finishColorGreen": 0.55, "finishColorBlue": 0.1, "finishColorAlpha": 0.0,
            "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.1,
            "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        }
    elif style == "twinkle":
        # a glitter around the spot for three seconds; the last sparks fade
        # out within a second after that and the effect draws nothing more
        own = {
            "maxParticles": 40, "duration": 3.0,
            "speed": 20.0, "speedVariance": 10.0,
            "particleLifespan": 0.8, "particleLifespanVariance": 0.3,
            "startParticleSize": 36.0, "startParticleSizeVariance": 12.0,
            "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
            "sourcePositionVariancex": 40.0, "sourcePositionVariancey": 40.0,
            "tangentialAcceleration": 30.0,
            "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 0.8, "startColorAlpha": 1.0,
            "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
            "startColorVarianceBlue": 0.2, "startColorVarianceAlpha": 0.0,
            "finishColorRed": 1.0, "finishColorGreen": 0.85, "finishColorBlue": 0.3, "finishColorAlpha": 0.0,
            "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
            "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        }
    else:
        raise ManifestError("unknown particle style %r" % style)
    common.update(own)
    return common


def plist_text(settings):
    def esc(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in sorted(settings):
        value = settings[key]
        out.append("\t<key>%s</key>" % esc(key))
        if isinstance(value, str):
            out.append("\t<string>%s</string>" % esc(value))
        elif isinstance(value, int):
            out.append("\t<integer>%d</integer>" % value)
        else:
            out.append("\t<real>%s</real>" % repr(float(value)))
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


# ---------------------------------------------------------------- credits

CREDITS_NAME = "CREDITS.md"
GENERATOR = "tools/make_placeholders.py"
# The emoji sets beside the flat one, drawn from in the crime scenes: their
# licence, its address and their author, as tools/content/ pins them. A
# licence whose text must go with the work is copied beside the credits.
FLAT_SET = "fluent-emoji-flat"
SHADED_SETS = {
    "fluent-emoji": ("MIT", "https://github.com/microsoft/fluentui-emoji/blob/main/LICENSE", "Microsoft Corporation"),
    "noto": ("Apache-2.0", "https://github.com/googlefonts/noto-emoji/blob/main/svg/LICENSE", "Google Inc"),
}
LICENCE_TEXTS = {"Apache-2.0": (Path("/usr/share/common-licenses/Apache-2.0"), "LICENSE-Apache-2.0.txt")}


def read_credit_rows(path, section="Files"):
    """The rows of a files table of an existing credits file (the content's,
    or the web page's icons'): file -> made from."""
    rows = {}
    if not path.exists():
        return rows
    in_files = False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_files = line.strip() == "## " + section
        elif in_files and line.startswith("| ") and not line.startswith("| file ") and "---" not in line:
            cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
            if len(cells) == 2:
                rows[cells[0].strip("`")] = cells[1]
    return rows


def pinned_icon_package(source=None):
    """The emoji set as tools/content/package.json pins it (for kept files
    when the set itself is not installed)."""
    import json
    with open(Path(__file__).resolve().parent / "content" / "package.json", encoding="utf-8") as f:
        pinned = json.load(f)["dependencies"]
    name = "@iconify-json/" + (source or FLAT_SET)
    if source in SHADED_SETS:
        return (name, pinned.get(name, "?")) + SHADED_SETS[source]
    return name, pinned.get(name, "?"), "MIT"


def debian_version(package):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=True).stdout.decode().strip()
        return out or "?"
    except (OSError, subprocess.CalledProcessError):
        return "?"


WEB_ICONS_SECTION = "The web page's icons"


def write_credits(path, rows, icon_info, web_rows=None, shaded_info=()):
    font_version = debian_version("fonts-dejavu-core")
    lines = [
        "# Where the game's content comes from",
        "",
        "Every file under this folder is made by `%s` from `manifest.txt`" % GENERATOR,
        "(see docs/content.md). The pictures are drawn from the open emoji %s below," %
        ("sets" if shaded_info else "set"),
        "rasterised with librsvg and composed with Pillow; their words are set in",
        "DejaVu Sans. The sounds are synthesised with SoX and hold no recorded",
        "material. This file is written by the generator; the content test checks",
        "that it names every file the manifest lists.",
        "",
        "## Sources",
        "",
        "| source | package | version | licence | author |",
        "|---|---|---|---|---|",
    ]
    if icon_info:
        name, version, licence = icon_info
        lines.append("| emoji (`icons.json`) | npm `%s` | %s | %s (the set's own licence: "
                     "https://github.com/microsoft/fluentui-emoji/blob/main/LICENSE) | Microsoft Corporation |"
                     % (name, version, licence))
    for name, version, licence, url, author in shaded_info:
        text = LICENCE_TEXTS.get(licence)
        own = "the licence's text: `%s`; the set's own: %s" % (text[1], url) if text else "the set's own licence: " + url
        lines.append("| shaded emoji of the crime scenes (`icons.json`) | npm `%s` | %s | %s (%s) | %s |"
                     % (name, version, licence, own, author))
    lines += [
        "| DejaVu fonts (`DejaVuSans*.ttf`, `DejaVuSerif*.ttf`) | Debian `fonts-dejavu-core` | %s | "
        "Bitstream Vera and DejaVu licence, public-domain changes (`fonts/%s`) | DejaVu fonts team |"
        % (font_version, FONT_LICENCE_NAME),
        "| sounds | Debian `sox`, `lame` (tools only) | - | made by the generator, no source material | - |",
        "",
        "## Files",
        "",
        "| file | made from |",
        "|---|---|",
    ]
    for file in sorted(rows, key=lambda f: (f.split("/")[0], f.lower())):
        lines.append("| `%s` | %s |" % (file, rows[file]))
    if web_rows:
        lines += [
            "",
            "## " + WEB_ICONS_SECTION,
            "",
            "The icons the web page's manifest names (hosts/web copies them into the page); they",
            "are not part of the scenes' content, and are drawn from the same sources.",
            "",
            "| file | made from |",
            "|---|---|",
        ]
        for file in sorted(web_rows):
            lines.append("| `%s` | %s |" % (file, web_rows[file]))
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def describe_sources(icons, fonts, shaded=None):
    parts = []
    if icons:
        parts.append("emoji " + ", ".join(sorted(icons)) + " (fluent-emoji-flat)")
    for source in sorted(shaded or {}):
        parts.append("emoji " + ", ".join(sorted(shaded[source])) + " (%s)" % source)
    if fonts:
        parts.append("text in " + ", ".join(sorted(fonts)) + " (fonts-dejavu-core)")
    return "; ".join(parts) if parts else "drawn by the generator"


# ---------------------------------------------------------------- main

def main(argv):
    here = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description="Make the game's content from the manifest.")
    parser.add_argument("--assets", type=Path, default=here / "assets",
                        help="content folder (default: assets/ of this work tree)")
    parser.add_argument("--manifest", type=Path, default=None,
                        help="manifest file (default: ASSETS/manifest.txt)")
    parser.add_argument("--missing-only", action="store_true",
                        help="leave existing files alone; make only the missing ones")
    parser.add_argument("--boxes", action="store_true",
                        help="labelled boxes and plain tones instead of the artwork, for checking the layout")
    parser.add_argument("--only", action="append", default=[], metavar="NAME",
                        help="make only the files of this name (may be given more than once)")
    args = parser.parse_args(argv)
    assets = args.assets
    manifest_path = args.manifest or assets / "manifest.txt"

    try:
        manifest = read_manifest(manifest_path)
    except (OSError, ManifestError) as e:
        print("make_placeholders: %s" % e, file=sys.stderr)
        return 1

    folders = {k: assets / k for k in ("pictures", "sounds", "particles", "fonts")}
    for folder in folders.values():
        folder.mkdir(parents=True, exist_ok=True)

    painter, draw, sounds, icon_info = None, None, None, None
    if not args.boxes:
        sys.path.insert(0, str(Path(__file__).resolve().parent / "content"))
        import cases
        import draw
        import pictures
        import sounds
        # every case in the manifest's sections and in every table of the cases
        problems = cases.missing_rows()
        if manifest["cases"] != sorted(cases.CASES):
            problems.append("the manifest's case sections (%s) are not the cases of tools/content/cases.py (%s)" %
                            (", ".join(map(str, manifest["cases"])), ", ".join(map(str, sorted(cases.CASES)))))
        for problem in problems:
            print("make_placeholders: %s" % problem, file=sys.stderr)
        if problems:
            return 1
        try:
            for source in draw.ICON_SETS:
                draw.icon_set(source)
        except draw.MissingSource as e:
            print("make_placeholders: %s" % e, file=sys.stderr)
            return 1
        for tool in ("rsvg-convert", "sox"):
            if not shutil.which(tool):
                print("make_placeholders: %s is needed (librsvg2-bin, sox)" % tool, file=sys.stderr)
                return 1
        icon_info = draw.icon_package_info()
        sizes = {p[0]: (p[1], p[2]) for p in manifest["pictures"]}
        groups = {}
        for group, places in manifest["groups"].items():
            groups[group] = [(pic, x, y, sizes.get(pic, (0, 0))[0] * sx, sizes.get(pic, (0, 0))[1] * sy)
                             for pic, x, y, sx, sy in places]
        painter = pictures.Painter(groups, sizes)

    credits_path = assets / CREDITS_NAME
    old_rows = read_credit_rows(credits_path)
    old_rows.update(read_credit_rows(credits_path, WEB_ICONS_SECTION))
    rows, web_rows = {}, {}
    made, kept = 0, 0

    def wanted(path, key, table=rows):
        nonlocal kept
        if args.only and path.name not in args.only:
            table[key] = old_rows.get(key, "not recorded")
            return False
        if args.missing_only and path.exists():
            kept += 1
            table[key] = old_rows.get(key, "not recorded (placed by hand)")
            return False
        return True

    # the font first: the pictures are labelled with it
    font_path = str(FONT_SOURCE)
    font_row = "DejaVuSans.ttf of Debian fonts-dejavu-core, renamed to the face the scenes ask for"
    for _, file_name in manifest["fonts"]:
        target = folders["fonts"] / file_name
        if wanted(target, "fonts/" + file_name):
            shutil.copyfile(FONT_SOURCE, target)
            rows["fonts/" + file_name] = font_row
            made += 1
        licence = folders["fonts"] / FONT_LICENCE_NAME
        if wanted(licence, "fonts/" + FONT_LICENCE_NAME):
            shutil.copyfile(FONT_LICENCE, licence)
            rows["fonts/" + FONT_LICENCE_NAME] = "the copyright file of Debian fonts-dejavu-core"
            made += 1

    boxed = []
    for name, width, height, style, like in manifest["pictures"]:
        target = folders["pictures"] / name
        key = "pictures/" + name
        if not wanted(target, key):
            continue
        image = None
        if painter:
            draw.used.clear()
            image = painter.draw(name, width, height, style)
        if image is not None:
            if image.size != (width, height):
                print("make_placeholders: drew %s at %d x %d, not %d x %d" % ((name,) + image.size + (width, height)),
                      file=sys.stderr)
                return 1
            # full-window pictures and the blast frames keep fewer colours: they
            # are most of the pack's size, and their soft shades dither well
            save_art(image, target, 128 if width * height >= 400000 else 64 if "Blast" in name else 256)
            rows[key] = describe_sources(draw.used.icons, draw.used.fonts, draw.used.shaded)
        else:
            make_box_picture(target, name, width, height, style, like, font_path)
            rows[key] = ("drawn by the generator" if style == "softdot" else
                         "a labelled box drawn by the generator; text in DejaVuSans.ttf")
            if painter and style != "softdot":
                boxed.append(name)
        made += 1

    if painter and not args.only and not args.missing_only:
        # where the hidden objects, decoys and clues were drawn, for the content check
        (assets / "drawn.txt").write_text(painter.record(), encoding="utf-8")
    elif painter:
        # the record is made as every scene and clue is drawn: a part cannot write it
        print("note: %s left as it was; a whole run writes it again" % (assets / "drawn.txt"))

    lame = shutil.which("lame")
    for name, seconds, style in manifest["sounds"]:
        target = folders["sounds"] / name
        key = "sounds/" + name
        if wanted(target, key):
            if target.suffix.lower() == ".mp3" and not lame:
                print("make_placeholders: lame is needed for %s" % name, file=sys.stderr)
                return 1
            try:
                if sounds:
                    sounds.make(target, name, seconds, style, lame)
                    rows[key] = "synthesised with SoX (%s)" % style
                else:
                    make_sound(target, name, seconds, style, lame)
                    rows[key] = "a plain tone synthesised by the generator"
            except (ManifestError, getattr(sounds, "SoundError", ManifestError)) as e:
                print("make_placeholders: %s" % e, file=sys.stderr)
                return 1
            made += 1

    picture_names = {p[0] for p in manifest["pictures"]}
    for name, style, texture in manifest["particles"]:
        if texture not in picture_names:
            print("make_placeholders: %s draws %s, which is not a listed picture" % (name, texture),
                  file=sys.stderr)
            return 1
        target = folders["particles"] / name
        key = "particles/" + name
        if wanted(target, key):
            try:
                target.write_text(plist_text(emitter(style, texture)), encoding="utf-8")
            except ManifestError as e:
                print("make_placeholders: %s: %s" % (name, e), file=sys.stderr)
                return 1
            rows[key] = "written by the generator"
            made += 1

    # the web page's icons, from the title's art (labelled boxes with --boxes)
    sys.path.insert(0, str(Path(__file__).resolve().parent / "content"))
    import icons
    (assets / icons.FOLDER).mkdir(exist_ok=True)
    for name, size, maskable in icons.ICONS:
        target = assets / icons.FOLDER / name
        key = icons.FOLDER + "/" + name
        if not wanted(target, key, web_rows):
            continue
        if painter:
            draw.used.clear()
            save_art(icons.app_icon(size, maskable), target)
            web_rows[key] = describe_sources(draw.used.icons, draw.used.fonts, draw.used.shaded)
        else:
            make_box_picture(target, "Detective", size, size, "", "", font_path)
            web_rows[key] = "a labelled box drawn by the generator; text in DejaVuSans.ttf"
        made += 1

    listed = {
        "pictures": picture_names,
        "sounds": {s[0] for s in manifest["sounds"]},
        "particles": {p[0] for p in manifest["particles"]},
        "fonts": {f[1] for f in manifest["fonts"]} | {FONT_LICENCE_NAME},
    }
    for kind, folder in folders.items():
        for extra in sorted(set(os.listdir(folder)) - listed[kind]):
            print("note: %s/%s is not in the manifest" % (kind, extra))
    for name in boxed:
        print("note: no drawing for %s yet; made a labelled box" % name)

    described = list(rows.values()) + list(web_rows.values())
    if icon_info is None and any("emoji" in r for r in described):
        icon_info = pinned_icon_package()
    shaded_info = []
    for source in sorted(SHADED_SETS):
        if any("(%s)" % source in r for r in described):
            info = draw.icon_package_info(source) if painter else pinned_icon_package(source)
            shaded_info.append(info)
            text = LICENCE_TEXTS.get(info[2])
            if text and text[0].exists():
                shutil.copyfile(text[0], assets / text[1])
    write_credits(credits_path, rows, icon_info, web_rows, shaded_info)
    print("made %d files, kept %d existing ones" % (made, kept))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
