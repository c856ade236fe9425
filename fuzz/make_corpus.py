#!/usr/bin/env python3
"""Writes the fuzz seeds that come from the game's own files into OUT/<target>/.

    python3 fuzz/make_corpus.py OUT

The build runs it (into the build folder's fuzz/seeds/), so the seeds follow
the shipped particle files, pictures and case scripts as they change: every
shipped particle file and every truncation of one, the first one with a BOM,
as UTF-16, with CRLF or CR line ends and with a NUL inside; two shipped
pictures; the case scripts; the case scripts as touch streams.

The hand-made seeds (broken and hostile inputs, the fuzzers' past finds) are
files in fuzz/corpus/<target>/, kept in the repository; a new one is added
there as a file.
"""
import shutil
import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def fresh(out, target):
    folder = out / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    return folder


def case_scripts():
    return sorted((ROOT / "tests" / "cases" / "scripts").glob("*.txt"))


def particles(out):
    out = fresh(out, "particles")
    shipped = sorted((ROOT / "assets" / "particles").glob("*.plist"))
    for f in shipped:
        data = f.read_bytes()
        (out / f.name).write_bytes(data)
        for n in range(len(data)):
            (out / f"cut-{f.stem}-{n:05d}").write_bytes(data[:n])
    if not shipped:
        return
    first = shipped[0].read_bytes()
    (out / "bom").write_bytes(b"\xef\xbb\xbf" + first)
    (out / "bom-utf16").write_bytes(b"\xff\xfe" + first.decode().encode("utf-16-le"))
    (out / "crlf").write_bytes(first.replace(b"\n", b"\r\n"))
    (out / "cr-only").write_bytes(first.replace(b"\n", b"\r"))
    (out / "nul-inside").write_bytes(first[:200] + b"\0" + first[200:])


def pictures(out):
    out = fresh(out, "picture")
    for name in ("Icon-Small.png", "Red_Full.png"):
        source = ROOT / "assets" / "pictures" / name
        if source.exists():
            shutil.copy(source, out / name)


def scripts(out):
    out = fresh(out, "script")
    for f in case_scripts():
        shutil.copy(f, out / f.name)


# The touches target's records (fuzz/touches.cpp): a phase, a count, then per
# touch an id and x, y spread over the view and a margin of 100 around it.
def touches(out):
    out = fresh(out, "touches")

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

    for f in case_scripts():
        (out / f"play-{f.stem}").write_bytes(script_stream(f))


# ---------------------------------------------------------------- progress records

def progress(out):
    """The progress record is made by the game as it plays, from no shipped
    file: its seeds are all hand-made (fuzz/corpus/progress/), and its folder
    here stays empty."""
    fresh(out, "progress")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_corpus.py OUT")
    out = Path(sys.argv[1])
    for make in (particles, pictures, scripts, touches, progress):
        make(out)
