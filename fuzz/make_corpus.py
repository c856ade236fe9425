#!/usr/bin/env python3
"""Writes the fuzzers' seed inputs into fuzz/corpus/<target>/.

    python3 fuzz/make_corpus.py

Run it again when the shipped particle files or the case scripts change. The
seeds are the game's own files plus hand-made bad ones: every truncation of a
shipped particle file, deep nesting, missing and doubled keys, wrong value
types, NaN, inf, 1e309, negative and 2^31 counts, bad base64, a BOM, CRLF line
ends; small, palette, truncated and absurdly large pictures; broken scripts;
touch streams that play case 1.
"""
import shutil
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"


def fresh(target):
    folder = CORPUS / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    return folder


# ---------------------------------------------------------------- particle files

PLIST_HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
PLIST_TAIL = "</dict>\n</plist>\n"


def plist(*entries):
    body = "".join(f"\t<key>{k}</key>\n\t{v}\n" for k, v in entries)
    return PLIST_HEAD + body + PLIST_TAIL


def real(v):
    return f"<real>{v}</real>"


def integer(v):
    return f"<integer>{v}</integer>"


BASIC = [("maxParticles", integer(40)), ("particleLifespan", real(0.8)), ("speed", real(20)),
         ("startParticleSize", real(36)), ("textureFileName", "<string>particle_star.png</string>")]


def with_value(key, value):
    return plist(*[(k, value if k == key else v) for k, v in BASIC])


def particles():
    out = fresh("particles")
    shipped = sorted((ROOT / "assets" / "particles").glob("*.plist"))
    for f in shipped:
        data = f.read_bytes()
        (out / f.name).write_bytes(data)
        for n in range(len(data)):
            (out / f"cut-{f.stem}-{n:05d}").write_bytes(data[:n])
    first = shipped[0].read_bytes() if shipped else plist(*BASIC).encode()

    seeds = {
        "basic": plist(*BASIC),
        "nested-10000": PLIST_HEAD + "<key>maxParticles</key>" + "<dict>" * 10000 + "</dict>" * 10000 + PLIST_TAIL,
        "nested-10000-unclosed": PLIST_HEAD + "<dict><key>a</key>" * 10000,
        "missing-max-particles": plist(*BASIC[1:]),
        "missing-everything": plist(),
        "duplicate-keys": plist(*BASIC, ("maxParticles", integer(10000)), ("maxParticles", integer(-1))),
        "key-without-value": PLIST_HEAD + "<key>maxParticles</key>\n" + PLIST_TAIL,
        "keys-only": PLIST_HEAD + "".join(f"<key>{k}</key>" for k, _ in BASIC) + PLIST_TAIL,
        "value-is-dict": with_value("maxParticles", "<dict><key>x</key><real>1</real></dict>"),
        "value-is-array": with_value("speed", "<array><real>1</real><real>2</real></array>"),
        "value-is-string": with_value("maxParticles", "<string>forty</string>"),
        "value-is-true": with_value("maxParticles", "<true/>"),
        "value-is-date": with_value("particleLifespan", "<date>2012-01-01T00:00:00Z</date>"),
        "texture-is-number": with_value("textureFileName", real(3)),
        "texture-path": with_value("textureFileName", "<string>../../etc/passwd</string>"),
        "texture-empty": with_value("textureFileName", "<string></string>"),
        "nan": with_value("speed", real("nan")),
        "nan-count": with_value("maxParticles", real("NaN")),
        "inf": with_value("particleLifespan", real("inf")),
        "minus-inf": with_value("speed", real("-inf")),
        "1e309": with_value("maxParticles", real("1e309")),
        "1e309-life": with_value("particleLifespan", real("1e309")),
        "tiny-life": with_value("particleLifespan", real("1e-38")),
        "zero-life": with_value("particleLifespan", real("0")),
        "negative-life": with_value("particleLifespan", real("-5")),
        "huge-speed": with_value("speed", real("3e38")),
        "negative-count": with_value("maxParticles", integer(-40)),
        "count-2-31": with_value("maxParticles", integer(2**31)),
        "count-2-31-minus-1": with_value("maxParticles", integer(2**31 - 1)),
        "count-2-32": with_value("maxParticles", integer(2**32)),
        "count-2-63": with_value("maxParticles", integer(2**63)),
        "count-10001": with_value("maxParticles", integer(10001)),
        "count-hex": with_value("maxParticles", integer("0x7fffffff")),
        "count-spaces": with_value("maxParticles", integer("  40  ")),
        "count-fraction": with_value("maxParticles", real("0.4")),
        "bad-base64": plist(*BASIC[:4], ("textureImageData", "<string>H4sI!!not*base64%%==</string>")),
        "base64-not-gzip": plist(*BASIC[:4], ("textureImageData", "<string>aGVsbG8gd29ybGQ=</string>")),
        "base64-truncated": plist(*BASIC[:4], ("textureImageData", "<string>H4sIAAAAAAAAA</string>")),
        "no-plist": "<dict><key>maxParticles</key><integer>40</integer></dict>",
        "no-dict": '<?xml version="1.0"?><plist version="1.0"><array/></plist>',
        "two-dicts": PLIST_HEAD + "</dict><dict>" + PLIST_TAIL,
        "empty": "",
        "not-xml": "maxParticles = 40",
        "entities": PLIST_HEAD + '<key>textureFileName</key><string>&amp;&lt;&#0;&#xFFFFFFFF;&bogus;</string>' + PLIST_TAIL,
        "cdata": PLIST_HEAD + "<key>maxParticles</key><integer><![CDATA[40]]></integer>" + PLIST_TAIL,
        "doctype": plist(*BASIC).replace("<plist", '<!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa">]>\n<plist', 1),
        "long-key": PLIST_HEAD + "<key>" + "k" * 100000 + "</key><real>1</real>" + PLIST_TAIL,
    }
    for name, text in seeds.items():
        (out / name).write_bytes(text.encode() if isinstance(text, str) else text)
    (out / "bom").write_bytes(b"\xef\xbb\xbf" + first)
    (out / "bom-utf16").write_bytes(b"\xff\xfe" + first.decode().encode("utf-16-le"))
    (out / "crlf").write_bytes(first.replace(b"\n", b"\r\n"))
    (out / "cr-only").write_bytes(first.replace(b"\n", b"\r"))
    (out / "nul-inside").write_bytes(first[:200] + b"\0" + first[200:])


# ---------------------------------------------------------------- pictures

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type, bit_depth, rows, extra=b"", ihdr=None):
    head = ihdr if ihdr is not None else struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def pictures():
    out = fresh("picture")
    seeds = {
        "rgba-1x1.png": png(1, 1, 6, 8, b"\0\xff\x00\x00\x80"),
        "rgb-2x2.png": png(2, 2, 2, 8, b"\0" + b"\x10\x20\x30" * 2 + b"\1" + b"\x01\x02\x03" * 2),
        "grey-16bit-2x1.png": png(2, 1, 0, 16, b"\0\x12\x34\xab\xcd"),
        "grey-alpha-1x1.png": png(1, 1, 4, 8, b"\0\x80\xff"),
        "palette-4x1.png": png(4, 1, 3, 2, b"\0\x1b", chunk(b"PLTE", b"\xff\0\0\0\xff\0\0\0\xff\xff\xff\xff") +
                               chunk(b"tRNS", b"\x00\x80")),
        "palette-index-past-end.png": png(2, 1, 3, 8, b"\0\x00\xfe", chunk(b"PLTE", b"\xff\0\0")),
        "palette-missing.png": png(2, 1, 3, 8, b"\0\x00\x01"),
        "interlaced-3x3.png": png(3, 3, 6, 8, b"\0" * 40, ihdr=struct.pack(">IIBBBBB", 3, 3, 8, 6, 0, 0, 1)),
        "huge-declared.png": png(100000, 100000, 6, 8, b"\0" * 64),
        "huge-16384.png": png(16384, 16384, 6, 8, b"\0" * 64),
        "wide-strip.png": png(1 << 24, 1, 0, 8, b"\0" * 64),
        "zero-width.png": png(0, 10, 6, 8, b""),
        "max-int-size.png": png(0x7FFFFFFF, 0x7FFFFFFF, 6, 8, b""),
        "bad-crc.png": png(1, 1, 6, 8, b"\0\xff\x00\x00\x80").replace(b"IEND\xae", b"IEND\x00"),
        "bad-zlib.png": b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 6, 0, 0, 0)) +
                        chunk(b"IDAT", b"\x78\x9c\xff\xff\xff") + chunk(b"IEND", b""),
        "chunk-claims-2gb.png": b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)) +
                                struct.pack(">I", 0x7FF00000) + b"IDAT" + b"\x78\x9c\x63\x60",
        "chunk-cut-after-its-name.png": b"\x89PNG\r\n\x1a\n" +
                                        chunk(b"IHDR", struct.pack(">IIBBBBB", 6, 1, 16, 0, 0, 0, 0)) +
                                        struct.pack(">I", 0x4267430D) + b"IDAT\x82",
        "signature-only.png": b"\x89PNG\r\n\x1a\n",
        "not-a-picture.png": b"this is not a picture",
        "empty.png": b"",
    }
    small = png(4, 4, 6, 8, b"".join(b"\0" + bytes([x * 60, 255 - x * 60, 128, 255]) * 4 for x in range(4)))
    for n in (9, 20, 33, len(small) // 2, len(small) - 13, len(small) - 1):
        seeds[f"truncated-{n}.png"] = small[:n]
    for name, data in seeds.items():
        (out / name).write_bytes(data)
    for name in ("Icon-Small.png", "Red_Full.png"):
        source = ROOT / "assets" / "pictures" / name
        if source.exists():
            shutil.copy(source, out / name)


# ---------------------------------------------------------------- scripts

def scripts():
    out = fresh("script")
    for f in sorted((ROOT / "tests" / "cases" / "scripts").glob("*.txt")):
        shutil.copy(f, out / f.name)
    seeds = {
        "every-verb": "at 0 tap 1 2\nat 0.5 drag 1 2 3 4\nat 1 press 5 6\nat 1.1 move 7 8\nat 1.2 release 7 8\n"
                      "at 2 back\nat 3 pause\nat 4 resume\nat 5 lose-context\nat 6 end\n",
        "comments-blank": "# only a comment\n\n   \t\n# another\n",
        "crlf": "at 1.0 tap 418 348\r\nat 2.0 end\r\n",
        "bom": "\ufeffat 1.0 tap 418 348\n",
        "times": "at nan tap 1 1\n", "inf": "at inf back\n", "1e309": "at 1e309 back\n",
        "negative-time": "at -1 back\n", "longest-run": "at 86400 end\n", "past-longest": "at 86400.001 end\n",
        "hex-time": "at 0x10 back\n", "huge-coordinate": "at 1 tap 1e8 -1e8\n", "nan-coordinate": "at 1 tap nan 0\n",
        "too-few": "at 1 drag 1 2 3\n", "too-many": "at 1 back 1\n", "unknown": "at 1 jump\n",
        "no-at": "tap 1 2\n", "at-only": "at\n", "no-newline-end": "at 1 back",
        "long-line": "at 1 tap " + "9" * 100000 + " 1\n",
        "many-lines": "at 1 back\n" * 5000,
        "nul": "at 1 back\0 extra\n",
    }
    for name, text in seeds.items():
        (out / name).write_bytes(text.encode())


# ---------------------------------------------------------------- touches

def touches():
    out = fresh("touches")

    def coord(v, extent):  # view pixels to the fuzz target's 16-bit spread
        return max(0, min(65535, round((v + 100) / (extent + 200) * 65535)))

    def touch(phase, points):
        rec = bytes([phase, len(points)])
        for tid, x, y in points:
            rec += bytes([tid]) + struct.pack("<HH", coord(x, 1024), coord(768 - y, 768))
        return rec

    def tap(x, y):
        return touch(0, [(0, x, y)]) + touch(2, [(0, x, y)])

    def wait(seconds):
        frames = round(seconds * 60)
        rec = b""
        while frames > 0:
            step = min(frames, 64)
            rec += bytes([5, step - 1])
            frames -= step
        return rec

    def script_stream(path):
        rec, now = b"", 0.0
        for line in path.read_text().splitlines():
            words = line.split("#")[0].split()
            if len(words) < 3 or words[0] != "at":
                continue
            t = float(words[1])
            rec += wait(t - now)
            now = t
            if words[2] == "tap":
                rec += tap(float(words[3]), float(words[4])) + wait(1 / 60)
        return rec

    for f in sorted((ROOT / "tests" / "cases" / "scripts").glob("*.txt")):
        (out / f"play-{f.stem}").write_bytes(script_stream(f))
    raw = b"".join(struct.pack("<iff", *v) for v in [(-2**31, float("nan"), float("inf")),
                                                       (2**31 - 1, -1e30, 3e38), (1, 418.0, 420.0)])
    seeds = {
        "play-button": wait(1) + tap(418, 348) + wait(1),
        "back-on-title": wait(0.5) + bytes([6]) + wait(0.1),
        "level-selection-back": wait(1) + tap(418, 348) + wait(1) + bytes([6]) + wait(1),
        "two-fingers": wait(1) + touch(0, [(0, 418, 348), (1, 509, 530)]) + touch(1, [(0, 420, 350), (1, 100, 100)]) +
                       touch(2, [(1, 100, 100), (0, 420, 350)]),
        "end-without-begin": touch(2, [(3, 10, 10)]) + touch(3, [(2, 10, 10)]) + touch(1, [(1, 10, 10)]),
        "empty-set": bytes([0, 0, 1, 0, 2, 0, 3, 0]),
        "raw-values": bytes([4, 3]) + raw + bytes([0]) + bytes([4, 3]) + raw + bytes([2]),
        "pause-resume": wait(1) + bytes([7]) + tap(418, 348) + bytes([7]) + wait(2),
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    particles()
    pictures()
    scripts()
    touches()
    for target in sorted(CORPUS.iterdir()):
        print(f"{target.name}: {sum(1 for _ in target.iterdir())} seeds")
