"""Synthesises the game's sound effects with sox: short, soft, in one key (C major) so overlapping effects agree.

Usage: sounds.py ASSETS_DIR
"""

import os
import subprocess
import sys
import tempfile

RATE = "44100"


def sox(*args):
    subprocess.run(["sox", "-q", "-R", *args], check=True)


def tone(tmp, name, dur, *synth, fade=(0.005, 0.0), gain=-6):
    """One synthesised note as a WAV in tmp; synth is the sox 'synth' argument list after the duration."""
    out = os.path.join(tmp, name + ".wav")
    sox("-n", "-r", RATE, "-c", "1", out, "synth", str(dur), *synth, "fade", "q", str(fade[0]), str(dur),
        str(fade[1] or dur * 0.7), "gain", str(gain))
    return out


def sequence(tmp, name, notes, gap, dur, kind="pluck", gain=-6, tail=0.4):
    """Notes started `gap` seconds apart, each ringing `dur`, mixed together (an arpeggio)."""
    parts = []
    for i, n in enumerate(notes):
        w = tone(tmp, f"{name}_{i}", dur, kind, n, gain=gain)
        padded = os.path.join(tmp, f"{name}_{i}_p.wav")
        sox(w, padded, "pad", str(i * gap), str(tail))
        parts.append(padded)
    out = os.path.join(tmp, name + ".wav")
    if len(parts) == 1:
        sox(parts[0], out)
    else:
        sox("-m", *parts, out, "norm", "-3")
    return out


def encode(wav, dst, extra=(), peak=-4):
    """Writes the MP3, normalised to a peak level: small UI sounds sit lower than rewards."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    sox(wav, "-C", "96", dst, *extra, "norm", str(peak))


def firework(tmp, name, low, high, dur, seed):
    boom = os.path.join(tmp, name + "_boom.wav")
    sox("-n", "-r", RATE, "-c", "1", boom, "synth", str(dur), "brownnoise", "gain", "-8", "lowpass", str(low),
        "fade", "q", "0.005", str(dur), str(dur * 0.9))
    crackle = os.path.join(tmp, name + "_crackle.wav")
    sox("-n", "-r", RATE, "-c", "1", crackle, "synth", str(dur), "whitenoise", "gain", "-12", "highpass", str(high),
        "tremolo", str(17 + seed * 6), "90", "fade", "q", "0.2", str(dur), str(dur * 0.6))
    out = os.path.join(tmp, name + ".wav")
    sox("-m", boom, crackle, out, "norm", "-4")
    return out


def main():
    assets = sys.argv[1]
    music = os.path.join(assets, "music")
    part = os.path.join(assets, "particle")
    with tempfile.TemporaryDirectory() as tmp:
        encode(tone(tmp, "clik", 0.07, "sine", "1760", "sine", "2637", fade=(0.001, 0.06), gain=-8),
               os.path.join(music, "clik.mp3"), peak=-9)
        encode(sequence(tmp, "selectboy", ["E5", "A5"], 0.05, 0.14, "triangle", gain=-8, tail=0.05),
               os.path.join(music, "selectboy.mp3"), peak=-8)
        encode(tone(tmp, "useboy", 0.5, "sine", "600-1800", fade=(0.01, 0.35), gain=-8),
               os.path.join(music, "useboy.mp3"), ("tremolo", "24", "50", "reverb", "30"))
        encode(tone(tmp, "xiaochu", 0.14, "pluck", "C6", fade=(0.001, 0.12), gain=-5),
               os.path.join(music, "xiaochu.mp3"), ("pitch", "200"), peak=-7)
        encode(sequence(tmp, "good", ["C6", "E6"], 0.09, 0.35), os.path.join(music, "good.mp3"))
        encode(sequence(tmp, "cool", ["G5", "C6", "E6", "G6"], 0.06, 0.35, gain=-9),
               os.path.join(music, "cool.mp3"))
        encode(sequence(tmp, "win", ["C5", "E5", "G5", "C6", "E6", "G6"], 0.1, 0.6, tail=0.5),
               os.path.join(music, "win.mp3"), ("reverb", "40"))
        encode(sequence(tmp, "gameover", ["G5", "E5", "C5", "G4"], 0.22, 0.7, "triangle", gain=-10, tail=0.6),
               os.path.join(music, "gameover.mp3"), ("reverb", "50"))
        encode(sequence(tmp, "gameover2", ["C4", "G4", "C5", "E5"], 0.0, 1.3, "sine", gain=-12, tail=0.3),
               os.path.join(music, "gameover2.mp3"), ("tremolo", "5", "20", "reverb", "40"))
        encode(sequence(tmp, "highscore", ["C5", "G5", "C6", "E6", "G6", "C7"], 0.08, 0.8, tail=0.6),
               os.path.join(music, "highscore.mp3"), ("reverb", "50"))
        encode(sequence(tmp, "gold", ["B5", "E6"], 0.07, 0.4, "triangle", gain=-12, tail=0.1),
               os.path.join(music, "gold.mp3"), peak=-6)
        encode(sequence(tmp, "ui", ["C5", "G5", "E6"], 0.12, 0.9, "sine", gain=-12, tail=0.6),
               os.path.join(music, "ui.mp3"), ("reverb", "60"), peak=-8)
        for i, (low, high, dur) in enumerate(((500, 3000, 1.3), (700, 3500, 1.1), (400, 2500, 1.6)), start=1):
            encode(firework(tmp, f"fw{i}", low, high, dur, i), os.path.join(part, f"fireworks_0{i}.mp3"))


if __name__ == "__main__":
    main()
