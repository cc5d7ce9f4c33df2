"""Particle property lists and the tutorial's ring-pulse animation (atlas + movement JSON).

Usage: effects.py ASSETS_DIR WORK_DIR   (WORK_DIR holds the rendered ring frames)
"""

import glob
import json
import os
import sys

import atlas
import plist


def emitter(**kw):
    base = {
        "maxParticles": 40, "duration": 0.1, "life": 0.5, "lifeVar": 0.2, "angle": 90.0, "angleVar": 180.0,
        "speed": 200.0, "speedVar": 60.0, "gravityX": 0.0, "gravityY": 0.0, "radialAccel": 0.0,
        "radialAccelVar": 0.0, "tangentialAccel": 0.0, "tangentialAccelVar": 0.0, "startSize": 20.0,
        "startSizeVar": 6.0, "endSize": 4.0, "endSizeVar": 2.0, "startSpin": 0.0, "startSpinVar": 0.0,
        "endSpin": 0.0, "endSpinVar": 0.0, "startColor": [1.0, 1.0, 1.0, 1.0], "startColorVar": [0.0] * 4,
        "endColor": [1.0, 1.0, 1.0, 0.0], "endColorVar": [0.0] * 4, "positionVarX": 0.0, "positionVarY": 0.0,
        "blend": "additive", "texture": "spark.png",
    }
    base.update(kw)
    base["emissionRate"] = float(kw.get("emissionRate", base["maxParticles"] / max(base["duration"], 0.05)))
    for k, v in base.items():
        if isinstance(v, int) and k != "maxParticles":
            base[k] = float(v)
    return base


# Tile burst: white start so the game's tint shows the tile's own colour.
EXPLODE = emitter(maxParticles=40, duration=0.08, life=0.6, lifeVar=0.15, speed=200.0, speedVar=80.0,
                  radialAccel=-150.0, gravityY=-380.0, startSize=32.0, startSizeVar=8.0, endSize=8.0,
                  positionVarX=14.0, positionVarY=14.0, endColor=[1.0, 1.0, 1.0, 0.0])

CHANGE = emitter(maxParticles=30, duration=0.25, life=0.6, lifeVar=0.2, speed=110.0, speedVar=40.0,
                 radialAccel=-120.0, startSize=30.0, startSizeVar=8.0, endSize=6.0, startSpin=0.0,
                 startSpinVar=90.0, endSpin=180.0, endSpinVar=90.0, startColor=[1.0, 0.95, 0.6, 1.0],
                 startColorVar=[0.0, 0.05, 0.3, 0.0], endColor=[0.8, 0.7, 1.0, 0.0], texture="twinkle.png")


def firework(n, colour, var, end):
    return emitter(maxParticles=n, duration=0.12, life=1.4, lifeVar=0.4, speed=320.0, speedVar=50.0,
                   radialAccel=-230.0, gravityY=-110.0, startSize=22.0, startSizeVar=6.0, endSize=4.0, endSizeVar=2.0,
                   startColor=colour, startColorVar=var, endColor=end, texture="fire_star.png")


FIREWORKS = {
    1: firework(130, [1.0, 0.55, 0.75, 1.0], [0.0, 0.2, 0.2, 0.0], [1.0, 0.85, 0.4, 0.0]),
    2: firework(150, [0.45, 0.85, 1.0, 1.0], [0.15, 0.1, 0.0, 0.0], [0.8, 0.6, 1.0, 0.0]),
    3: firework(110, [1.0, 0.88, 0.35, 1.0], [0.0, 0.1, 0.25, 0.0], [1.0, 0.4, 0.3, 0.0]),
}


def ring_pulse(assets, work):
    frames = sorted(glob.glob(os.path.join(work, "XX", "XX_*.png")))
    if not frames:
        raise SystemExit("ring frames missing: render the pictures first")
    out = os.path.join(assets, "particle", "XX")
    os.makedirs(out, exist_ok=True)
    atlas.build(os.path.join(out, "XX0.plist"), os.path.join(out, "XX0.png"), frames)
    movement = {"name": "pulse", "fps": 20, "loop": True, "frames": [os.path.basename(f) for f in frames]}
    with open(os.path.join(out, "XX.ExportJson"), "w", encoding="utf-8") as f:
        json.dump({"name": "XX", "atlas": "XX0.plist", "movements": [movement]}, f, indent=1)
        f.write("\n")


def main():
    assets, work = sys.argv[1], sys.argv[2]
    part = os.path.join(assets, "particle")
    plist.write(os.path.join(part, "explode.plist"), EXPLODE)
    plist.write(os.path.join(part, "change_.plist"), CHANGE)
    for i, fw in FIREWORKS.items():
        plist.write(os.path.join(part, f"firework_{i}.plist"), fw)
    ring_pulse(assets, work)
    unit = [os.path.join(work, "unit", f"unit_{k}.png") for k in range(1, 6)]
    unit.append(os.path.join(work, "unit", "unit_select.png"))
    atlas.build(os.path.join(assets, "play", "unit.plist"), os.path.join(assets, "play", "unit.png"), unit)


if __name__ == "__main__":
    main()
