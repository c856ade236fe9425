"""The game's sounds, synthesised with SoX: each STYLE of the manifest is a
recipe of SoX's tone generator and effects, normalised to a peak well under
full scale so that the sounds that meet over the music do not clip."""

import math
import shutil
import subprocess
import tempfile
from pathlib import Path

RATE = 44100

# Peak of each kind, in dB below full scale. The arrest plays the siren and
# the cell door at once over the music (which the game plays at half
# volume), with the click or blip of a touch: the one that made the arrest,
# or a button pressed while it sounds. Those four peaks together stay under
# full scale, so the mix cannot clip wherever in the music and in each other
# the sounds start: the touch sounds sit 3 dB under the other effects, the
# siren and the door lower still (the siren, a steady tone, still sounds as
# loud as a click).
PEAK_DB = {"siren": -14.5, "clank": -14.0, "click": -9.0, "blip": -9.0, "music": -9.0}
DEFAULT_PEAK_DB = -6.0


class SoundError(Exception):
    pass


def sox(*args):
    try:
        subprocess.run(["sox", "-R", *map(str, args)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    except subprocess.CalledProcessError as e:
        raise SoundError("sox %s: %s" % (" ".join(map(str, args)), e.stderr.decode(errors="replace").strip()))


def tone(out, seconds, *synth):
    """sox's synth into a mono file of exactly `seconds`."""
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, out, "synth", "%.4f" % seconds, *synth)


def recipe(style, seconds, tmp):
    """A raw WAV of the style, before its peak is set."""
    t = lambda name: str(Path(tmp) / name)
    out = t("raw.wav")
    s = seconds
    if style == "click":
        # a short plucked tick with a soft thump under it
        tone(t("a.wav"), s, "pluck", 1900, "fade", "q", 0.001, s, s * 0.9)
        tone(t("b.wav"), s, "sine", 180, "fade", "q", 0.001, s, s * 0.95)
        sox("-m", "-v", 1.0, t("a.wav"), "-v", 0.5, t("b.wav"), out, "highpass", 120)
    elif style == "blip":
        # a bright rising blip
        tone(out, s, "triangle", "500:1400", "fade", "h", 0.005, s, s * 0.6, "lowpass", 5000)
    elif style == "chime":
        # three bell notes rising (E, G sharp, B), ringing into each other
        for i, n in enumerate(("E6", "G#6", "B6")):
            # a struck note that dies away, with the bell's high partial
            length = s - 0.12 * i
            tone(t("n%d.wav" % i), length, "pluck", "%.1f" % hz(n), "sine", "%.1f" % (hz(n) * 2.76),
                 "remix", "1v0.8,2v0.15", "fade", "q", 0.002, length, length * 0.85, "pad", 0.12 * i)
        sox("-m", t("n0.wav"), t("n1.wav"), t("n2.wav"), t("m.wav"))
        sox(t("m.wav"), out, "reverb", 40, "remix", "-", "trim", 0, s)
    elif style == "eerie":
        # a scary sting: a sudden dissonant stab that dies into a low drone
        # under a thin rising whine
        tone(t("stab.wav"), s, "sawtooth", "%.1f" % hz("E3"), "sawtooth", "%.1f" % hz("F3"),
             "sawtooth", "%.1f" % hz("A#3"), "sawtooth", "%.1f" % hz("B3"), "remix", "-",
             "fade", "q", 0.004, s, s * 0.92, "lowpass", 3000, "overdrive", 6)
        sox(t("stab.wav"), t("stab2.wav"), "fade", "t", 0, s, s * 0.85)
        tone(t("drone.wav"), s, "sawtooth", 55, "sawtooth", 58.3, "sine", "1100:1700", "remix", "1v0.5,2v0.5,3v0.25",
             "lowpass", 2500, "tremolo", 7, 50, "fade", "q", 0.2, s, s * 0.45)
        sox("-m", "-v", 0.9, t("stab2.wav"), "-v", 0.7, t("drone.wav"), t("a.wav"))
        sox(t("a.wav"), out, "reverb", 70, "remix", "-", "trim", 0, s)
    elif style == "siren":
        # a police siren: the two-tone wail rising and falling twice a second
        steps = int(s * RATE)
        with open(t("wail.dat"), "w") as f:
            f.write("; Sample Rate %d\n; Channels 1\n" % RATE)
            phase = 0.0
            for i in range(steps):
                time = i / RATE
                sweep = 0.5 - 0.5 * math.cos(2 * math.pi * 2 * time)
                freq = 680 + 620 * sweep
                phase += 2 * math.pi * freq / RATE
                v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
                env = min(1.0, time / 0.03, (s - time) / 0.08)
                f.write("%.6f %.5f\n" % (time, 0.5 * v * env))
        sox(t("wail.dat"), "-b", 16, out, "overdrive", 6, "lowpass", 3500, "reverb", 25, "remix", "-",
            "trim", 0, s)
    elif style == "clank":
        # a heavy cell door slamming: a noise hit and ringing iron partials
        tone(t("hit.wav"), s, "brownnoise", "fade", "q", 0.001, s, s * 0.9, "lowpass", 900)
        sox(t("hit.wav"), t("h2.wav"), "fade", "q", 0, 0.12, 0.11, "pad", 0, s, "trim", 0, s)
        tone(t("ring.wav"), s, "pluck", 98, "pluck", 147, "pluck", 233, "pluck", 389, "pluck", 611,
             "remix", "-", "fade", "q", 0.002, s, s * 0.9)
        sox("-m", "-v", 1.2, t("h2.wav"), "-v", 0.8, t("ring.wav"), t("m.wav"), "overdrive", 10)
        sox(t("m.wav"), out, "reverb", 60, "remix", "-", "trim", 0, s)
    elif style == "fall":
        # a sad falling two-note "oh no"
        half = s / 2
        tone(t("a.wav"), half, "sawtooth", "%.1f:%.1f" % (hz("G4"), hz("F#4")), "fade", "q", 0.02, half, half * 0.3, "lowpass", 1400)
        tone(t("b.wav"), half, "sawtooth", "%.1f:%.1f" % (hz("D4"), hz("C#4")), "fade", "q", 0.02, half, half * 0.6, "lowpass", 1200)
        sox(t("a.wav"), t("b.wav"), t("c.wav"))
        sox(t("c.wav"), out, "tremolo", 5, 30, "reverb", 30, "remix", "-", "trim", 0, s)
    elif style == "tick":
        # tick ... tock, twice a second; the loop ends where it began
        half = s / 2
        tone(t("tick.wav"), 0.04, "pluck", 3200, "fade", "q", 0.0005, 0.04, 0.035)
        tone(t("tock.wav"), 0.04, "pluck", 2200, "fade", "q", 0.0005, 0.04, 0.035)
        sox(t("tick.wav"), t("a.wav"), "pad", 0, half - 0.04)
        sox(t("tock.wav"), t("b.wav"), "pad", 0, half - 0.04)
        sox(t("a.wav"), t("b.wav"), t("c.wav"), "highpass", 400)
        sox(t("c.wav"), out, "trim", 0, s)
    elif style == "beep":
        # the urgent beep of the last seconds
        on = min(s, 0.18)
        tone(t("a.wav"), on, "square", 1760, "fade", "q", 0.003, on, 0.01, "lowpass", 4500)
        sox(t("a.wav"), out, "pad", 0, s - on)
    elif style == "ring":
        # an old bell telephone: two tones rattled twenty times a second, then a pause
        on = min(s, 0.45)
        tone(t("a.wav"), on, "sine", 1200, "sine", 1500, "remix", "-", "tremolo", 20, 90,
             "fade", "q", 0.005, on, 0.02)
        sox(t("a.wav"), out, "pad", 0, s - on, "trim", 0, s)
    elif style == "music":
        music(s, tmp, out)
    else:
        raise SoundError("unknown sound style %r" % style)
    return out


# A slow progression in A minor, a chord every two seconds; the melody notes
# are picked over it so that the loop varies for its whole length.
CHORDS = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C3", "E3", "G3"), ("G3", "B3", "D4"),
          ("A3", "C4", "E4"), ("D3", "F3", "A3"), ("E3", "G#3", "B3"), ("A3", "C4", "E4")]
MELODY = ["E5", "C5", "A4", "C5", "F5", "E5", "C5", "A4", "G5", "E5", "C5", "E5", "D5", "B4", "G4", "B4",
          "C5", "E5", "A5", "E5", "A4", "D5", "F5", "D5", "B4", "E5", "G#4", "B4", "A4", "C5", "E5", ""]


def music(seconds, tmp, out):
    """A calm loop: soft pad chords, a slow plucked melody, gentle reverb. It
    ends on the chord it starts with, so the loop joins without a seam."""
    t = lambda name: str(Path(tmp) / name)
    bars = len(CHORDS)
    bar = seconds / (bars * 2)  # each chord plays twice, the second time with other melody notes
    parts = []
    note_len = bar / 2
    for rep in range(2):
        for i, chord in enumerate(CHORDS):
            k = rep * bars + i
            pad = t("pad%d.wav" % k)
            tone(pad, bar, *sum((["sine", "%.2f" % hz(n)] for n in chord), []),
                 "remix", "1v0.33,2v0.33,3v0.33", "fade", "q", bar * 0.3, bar, bar * 0.3, "vol", 0.5)
            notes = []
            for j in range(2):
                name = MELODY[(k * 2 + j + rep * 3) % len(MELODY)]
                f = t("m%d_%d.wav" % (k, j))
                if name:
                    tone(f, note_len, "pluck", "%.2f" % hz(name), "fade", "q", 0.005, note_len, note_len * 0.8, "vol", 0.6)
                else:
                    sox("-n", "-r", RATE, "-c", 1, "-b", 16, f, "trim", 0, "%.4f" % note_len)
                notes.append(f)
            line = t("line%d.wav" % k)
            sox(*notes, line)
            both = t("bar%d.wav" % k)
            sox("-m", pad, line, both)
            parts.append(both)
    sox(*parts, t("all.wav"))
    sox(t("all.wav"), out, "lowpass", 3000, "reverb", 50, 50, 80, "remix", "-", "trim", 0, seconds)


def hz(note):
    return 440.0 * 2 ** (semis(note) / 12)


def semis(note):
    """Semitones from A4 of a note name like 'C#4', as sox's %N wants."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    return n + (int(rest) - 4) * 12


def make(path, name, seconds, style, lame):
    peak = PEAK_DB.get(style, DEFAULT_PEAK_DB)
    with tempfile.TemporaryDirectory() as tmp:
        raw = recipe(style, seconds, tmp)
        level = str(Path(tmp) / "level.wav")
        sox(raw, "-r", RATE, "-c", 1, "-b", 16, level, "gain", "-n", peak)
        if path.suffix.lower() == ".wav":
            shutil.copyfile(level, path)
            return
        if path.suffix.lower() != ".mp3":
            raise SoundError("%s: sounds are .wav or .mp3" % name)
        encoded = Path(tmp) / "out.mp3"
        rate = "64" if style == "music" else "96"
        subprocess.run([lame, "--quiet", "-m", "m", "-b", rate, "--noreplaygain", level, str(encoded)], check=True)
        shutil.copyfile(encoded, path)
