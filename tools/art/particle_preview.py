"""Previews the particle files: a plain gravity-mode simulation, drawn at a few moments, so the effects can be
judged without the game. The tile burst is shown with each tile tint, as the game sets it.

Usage: particle_preview.py ASSETS_DIR OUT.png
"""

import math
import os
import random
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageChops

TINTS = [(255, 0, 0), (0, 150, 0), (0, 50, 255), (250, 255, 0), (100, 0, 252)]


def read_plist(path):
    def val(e):
        if e.tag == "dict":
            kids = list(e)
            return {k.text: val(v) for k, v in zip(kids[::2], kids[1::2])}
        if e.tag == "array":
            return [val(c) for c in e]
        if e.tag in ("integer", "real"):
            return float(e.text)
        return e.text

    return val(ET.parse(path).getroot().find("dict"))


def simulate(p, t_show, seed, start_colour=None):
    """Particles alive at t_show: (x, y, size, rgba), y up, origin at the emitter."""
    rnd = random.Random(seed)
    rate = p.get("emissionRate", p["maxParticles"] / p["life"])
    duration = p["duration"] if p["duration"] > 0 else t_show
    n = min(int(p["maxParticles"]), int(rate * duration) + 1)
    sc = list(start_colour or p["startColor"])
    out = []
    dt = 1 / 60
    for i in range(n):
        born = i / rate
        life = max(0.01, p["life"] + p["lifeVar"] * rnd.uniform(-1, 1))
        age = t_show - born
        if age < 0 or age > life:
            continue
        a = math.radians(p["angle"] + p["angleVar"] * rnd.uniform(-1, 1))
        sp = p["speed"] + p["speedVar"] * rnd.uniform(-1, 1)
        x = p["positionVarX"] * rnd.uniform(-1, 1)
        y = p["positionVarY"] * rnd.uniform(-1, 1)
        vx, vy = math.cos(a) * sp, math.sin(a) * sp
        radial = p["radialAccel"] + p["radialAccelVar"] * rnd.uniform(-1, 1)
        s0 = max(0, p["startSize"] + p["startSizeVar"] * rnd.uniform(-1, 1))
        s1 = s0 if p["endSize"] == -1 else max(0, p["endSize"] + p["endSizeVar"] * rnd.uniform(-1, 1))
        c0 = [min(1, max(0, sc[k] + p["startColorVar"][k] * rnd.uniform(-1, 1))) for k in range(4)]
        c1 = [min(1, max(0, p["endColor"][k] + p["endColorVar"][k] * rnd.uniform(-1, 1))) for k in range(4)]
        steps = int(age / dt)
        for _ in range(steps):
            d = math.hypot(x, y) or 1
            ax = p["gravityX"] + radial * x / d
            ay = p["gravityY"] + radial * y / d
            vx += ax * dt
            vy += ay * dt
            x += vx * dt
            y += vy * dt
        f = age / life
        out.append((x, y, s0 + (s1 - s0) * f, [c0[k] + (c1[k] - c0[k]) * f for k in range(4)]))
    return out


def draw(canvas, cx, cy, parts, tex, additive):
    for x, y, size, c in parts:
        if size < 1:
            continue
        sprite = tex.resize((max(1, round(size)), max(1, round(size))), Image.LANCZOS)
        r, g, b, a = sprite.split()
        r = r.point(lambda v: v * c[0])
        g = g.point(lambda v: v * c[1])
        b = b.point(lambda v: v * c[2])
        a = a.point(lambda v: v * c[3])
        px, py = round(cx + x - sprite.width / 2), round(cy - y - sprite.height / 2)
        if px < 0 or py < 0 or px + sprite.width > canvas.width or py + sprite.height > canvas.height:
            continue
        if additive:
            box = (px, py, px + sprite.width, py + sprite.height)
            premult = Image.merge("RGB", [ImageChops.multiply(ch, a) for ch in (r, g, b)])
            region = ImageChops.add(canvas.crop(box).convert("RGB"), premult).convert("RGBA")
            canvas.paste(region, box)
        else:
            canvas.alpha_composite(Image.merge("RGBA", (r, g, b, a)), (px, py))


def main():
    assets, out = sys.argv[1], sys.argv[2]
    part = os.path.join(assets, "particle")
    rows = [("explode.plist", [0.1, 0.25, 0.4], TINTS), ("change_.plist", [0.15, 0.35, 0.6], [None]),
            ("firework_1.plist", [0.3, 0.7, 1.1], [None]), ("firework_2.plist", [0.3, 0.7, 1.1], [None]),
            ("firework_3.plist", [0.3, 0.7, 1.1], [None])]
    cell = 220
    canvas = Image.new("RGBA", (cell * 7, cell * len(rows)), (20, 16, 60, 255))
    for r, (name, times, tints) in enumerate(rows):
        p = read_plist(os.path.join(part, name))
        tex = Image.open(os.path.join(part, p["texture"])).convert("RGBA")
        col = 0
        for tint in tints:
            for t in (times if tint is None else times[1:2]):
                sc = None if tint is None else [tint[0] / 255, tint[1] / 255, tint[2] / 255, 1.0]
                parts = simulate(p, t, 5 + col, sc)
                draw(canvas, col * cell + cell / 2, r * cell + cell / 2, parts, tex, p["blend"] == "additive")
                col += 1
    canvas.convert("RGB").save(out)
    subprocess.run(["pngquant", "--quality", "80-98", "--speed", "1", "--strip", "--force", "--output", out, out])


if __name__ == "__main__":
    main()
