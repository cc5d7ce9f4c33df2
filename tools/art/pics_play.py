"""Play screen pictures: tiles, the background, the props bar, praise pictures and small buttons."""

import random

from registry import picture
from svg import (Doc, FONT_CJK, FONT_CJK_TC, FONT_FUN, FONT_LATIN, circle, coin, g, mix, panel, path, rgb,
                 ribbon, round_button, rrect, sparkle, star_points, text)

# Tile colours follow the tints of the tile bursts so a burst always matches the tile it came from.
TILE_COLOURS = {
    1: rgb(255, 0, 0),
    2: rgb(0, 150, 0),
    3: rgb(0, 50, 255),
    4: rgb(250, 255, 0),
    5: rgb(100, 0, 252),
}


def emblem(kind, fill, stroke):
    """Emblem path in a 100x100 box; each colour has its own shape for colour-blind players."""
    sw = 7
    if kind == 1:  # heart
        return path("M50 86 C22 66 8 50 13 31 C18 14 41 11 50 29 C59 11 82 14 87 31 C92 50 78 66 50 86 Z",
                    fill=fill, stroke=stroke, sw=sw)
    if kind == 2:  # leaf
        return (path("M18 84 C16 46 40 18 86 14 C88 56 62 84 18 84 Z", fill=fill, stroke=stroke, sw=sw)
                + path("M26 76 C40 58 54 44 72 30", stroke=stroke, sw=5))
    if kind == 3:  # drop
        return path("M50 8 C62 28 82 46 82 64 C82 82 68 92 50 92 C32 92 18 82 18 64 C18 46 38 28 50 8 Z",
                    fill=fill, stroke=stroke, sw=sw)
    if kind == 4:  # star
        return path(star_points(50, 54, 44, 19), fill=fill, stroke=stroke, sw=sw)
    # gem
    return (path("M28 16 L72 16 L92 40 L50 90 L8 40 Z", fill=fill, stroke=stroke, sw=sw)
            + path("M8 40 L92 40 M28 16 L38 40 L50 90 M72 16 L62 40 L50 90 M38 40 L50 16 L62 40", stroke=stroke,
                   sw=4))


def tile(d, x, y, size, kind, with_emblem=True):
    base = TILE_COLOURS[kind]
    light = mix(base, "#ffffff", 0.55)
    dark = mix(base, "#000000", 0.45)
    if kind == 4:  # pure yellow needs a warmer shade to read as glossy, not flat
        dark = mix("#e0a000", "#000000", 0.3)
    s = size / 64
    body = d.linear([(0, light), (0.45, base), (1, mix(base, "#000000", 0.25))])
    parts = rrect(x + 2 * s, y + 3 * s, 60 * s, 60 * s, 13 * s, dark)
    parts += rrect(x + 2 * s, y + 1 * s, 60 * s, 59 * s, 13 * s, body, stroke=dark, sw=2 * s)
    gloss = d.linear([(0, "#ffffff", 0.75), (1, "#ffffff", 0.05)])
    parts += rrect(x + 7 * s, y + 4 * s, 50 * s, 24 * s, 10 * s, gloss)
    if not with_emblem:
        return parts + circle(x + 14 * s, y + 10 * s, 2.6 * s, "#ffffff", opacity=0.9)
    em = emblem(kind, "#ffffff", dark)
    parts += g(em, transform=f"translate({x + 17 * s},{y + 17 * s}) scale({0.30 * s})", opacity=0.93)
    parts += circle(x + 14 * s, y + 10 * s, 2.6 * s, "#ffffff", opacity=0.9)
    return parts


def _register_tile(k):
    @picture(f"@unit/unit_{k}.png", quant=False)
    def _tile():
        d = Doc(64, 64)
        return d.add(tile(d, 0, 0, 64, k))


for _k in range(1, 6):
    _register_tile(_k)


@picture("@unit/unit_select.png", quant=False)
def unit_select():
    d = Doc(64, 64)
    glow = d.glow(3, "#fff7c0", 0.9)
    ring = rrect(3, 3, 58, 58, 13, "none", stroke="#ffffff", sw=4)
    ring += rrect(7, 7, 50, 50, 10, "none", stroke="#fff1a0", sw=1.5, opacity=0.8)
    corners = "".join(sparkle(cx, cy, 6, "#ffffff") for cx, cy in ((8, 8), (56, 56)))
    return d.add(g(ring + corners, filt=glow))


def starfield(d, w, h, n, seed, ymax=1.0):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * ymax) ** 1.0
        r = rnd.choice((0.6, 0.8, 1.0, 1.2, 1.5, 1.9))
        out.append(circle(f"{x:.1f}", f"{y:.1f}", r, "#ffffff", opacity=f"{rnd.uniform(0.25, 0.85):.2f}"))
    for _ in range(n // 14):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h * ymax * 0.8)
        out.append(sparkle(x, y, rnd.uniform(4, 8), "#ffffff", opacity=0.7))
    return "".join(out)


def night_sky(d, w, h, seed=7):
    sky = d.linear([(0, "#070622"), (0.45, "#17124a"), (0.8, "#2b1d67"), (1, "#3a2477")])
    parts = f'<rect width="{w}" height="{h}" fill="{sky}"/>'
    neb1 = d.radial([(0, "#6a4bd6", 0.35), (1, "#6a4bd6", 0)])
    neb2 = d.radial([(0, "#2a73c9", 0.28), (1, "#2a73c9", 0)])
    parts += f'<ellipse cx="{w * 0.2}" cy="{h * 0.3}" rx="{w * 0.55}" ry="{h * 0.16}" fill="{neb1}"/>'
    parts += f'<ellipse cx="{w * 0.85}" cy="{h * 0.62}" rx="{w * 0.5}" ry="{h * 0.2}" fill="{neb2}"/>'
    parts += starfield(d, w, h, 170, seed, 0.95)
    hills = d.linear([(0, "#2c1f66"), (1, "#160f3d")])
    parts += path(f"M0 {h} L0 {h - 60} C{w * 0.2} {h - 110} {w * 0.35} {h - 40} {w * 0.55} {h - 75} "
                  f"C{w * 0.75} {h - 110} {w * 0.9} {h - 55} {w} {h - 85} L{w} {h} Z", fill=hills, opacity=0.9)
    return parts


@picture("play/backgroud_ipad.png", quant=False)
def background():
    d = Doc(768, 1400)
    return d.add(night_sky(d, 768, 1400))


@picture("play/pause.png")
def pause_button():
    d = Doc(64, 64)
    return d.add(round_button(d, 32, 30, 28, "violet"), rrect(21, 17, 8, 24, 3, "#ffffff"),
                 rrect(35, 17, 8, 24, 3, "#ffffff"))


def wand(d, x, y, s):
    return g(rrect(-4, 0, 8, 40, 3, "#3b2a7a", stroke="#ffffff", sw=2)
             + rrect(-4, 0, 8, 9, 3, "#ffffff")
             + path(star_points(0, -6, 13, 5.5), fill="#ffe14d", stroke="#b07a00", sw=1.5),
             transform=f"translate({x},{y}) rotate(35) scale({s})")


@picture("play/magicb.png")
def magic_button():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "violet"), wand(d, 40, 26, 0.9), sparkle(18, 22, 6),
                 sparkle(54, 50, 4))


@picture("play/repla.png")
def shuffle_button():
    d = Doc(72, 72)
    arrows = (path("M18 28 C26 16 46 14 54 26", stroke="#ffffff", sw=6)
              + path("M56 16 L56 30 L42 30 Z", fill="#ffffff")
              + path("M54 42 C46 54 26 56 18 44", stroke="#ffffff", sw=6)
              + path("M16 54 L16 40 L30 40 Z", fill="#ffffff"))
    return d.add(round_button(d, 36, 34, 32, "teal"), g(arrows, transform="translate(0,1)"))


@picture("play/addboy.png")
def props_bar():
    d = Doc(640, 300)
    return d.add(panel(d, 8, -40, 624, 330, r=34))


def plus_button(d, pressed):
    return (round_button(d, 30, 28, 25, "green", pressed=pressed)
            + rrect(18, 24, 24, 8, 3, "#ffffff") + rrect(26, 16, 8, 24, 3, "#ffffff"))


@picture("play/add.png")
def add_button():
    d = Doc(60, 60)
    return d.add(plus_button(d, False))


@picture("play/add_1.png")
def add_button_pressed():
    d = Doc(60, 60)
    return d.add(plus_button(d, True))


@picture("play/zhuan.png")
def spin_glow():
    d = Doc(84, 84)
    halo = d.radial([(0.55, "#fff3a0", 0), (0.75, "#fff3a0", 0.55), (1, "#fff3a0", 0)])
    rays = "".join(g(path("M42 4 L46 16 L38 16 Z", fill="#fffbe0", opacity=0.8), transform=f"rotate({a} 42 42)")
                   for a in range(0, 360, 45))
    return d.add(circle(42, 42, 40, halo), rays)


@picture("play/oneadd.png")
def coin_star():
    d = Doc(72, 72)
    return d.add(g(coin(d, 36, 36, 26), filt=d.glow(4, "#fff2a0", 0.9)),
                 text(54, 66, "+1", 22, "#ffffff", FONT_LATIN, stroke="#7a4f04", sw=5))


def praise(d, w, h, stars, scheme):
    out = ribbon(d, 10, 30, w - 20, h - 60, scheme)
    cx = w / 2
    n = stars
    gap = 62
    for i in range(n):
        x = cx + (i - (n - 1) / 2) * gap
        big = 30 if (n == 3 and i == 1) else 26
        yy = h / 2 + (-6 if big == 30 else 0)
        out += g(path(star_points(x, yy, big, big * 0.45), fill=d.linear([(0, "#fff7b0"), (1, "#ffb700")]),
                      stroke="#a86400", sw=3), filt=d.glow(3, "#fff5c0", 0.8))
    out += sparkle(30, 24, 10) + sparkle(w - 28, h - 22, 8) + sparkle(w - 50, 20, 6)
    return out


@picture("play/partid1.png")
def praise1():
    d = Doc(300, 140)
    return d.add(praise(d, 300, 140, 1, "blue"))


@picture("play/partid2.png")
def praise2():
    d = Doc(300, 140)
    return d.add(praise(d, 300, 140, 2, "violet"))


@picture("play/partid3.png")
def praise3():
    d = Doc(300, 140)
    return d.add(praise(d, 300, 140, 3, "red"))


def target_reached(d, w, h, words, size, family):
    out = ribbon(d, 10, 26, w - 20, h - 52, "gold")
    if words:
        out += text(w / 2, h / 2 + size * 0.36, words, size, "#ffffff", family, stroke="#8a4b00", sw=8)
    else:
        out += path("M{0} {1} L{2} {3} L{4} {5}".format(w / 2 - 34, h / 2, w / 2 - 8, h / 2 + 24, w / 2 + 38,
                                                        h / 2 - 26), stroke="#8a4b00", sw=22)
        out += path("M{0} {1} L{2} {3} L{4} {5}".format(w / 2 - 34, h / 2, w / 2 - 8, h / 2 + 24, w / 2 + 38,
                                                        h / 2 - 26), stroke="#ffffff", sw=12)
    out += sparkle(26, 20, 11) + sparkle(w - 24, h - 18, 9)
    return out


@picture("play/partid10.png")
def praise_target():
    d = Doc(400, 140)
    return d.add(target_reached(d, 400, 140, None, 0, FONT_FUN))


@picture("play/partid10-cn.png")
def praise_target_cn():
    d = Doc(400, 140)
    return d.add(target_reached(d, 400, 140, "目标达成!", 50, FONT_CJK))


@picture("play/partid10-tw.png")
def praise_target_tw():
    d = Doc(400, 140)
    return d.add(target_reached(d, 400, 140, "目標達成!", 50, FONT_CJK_TC))


@picture("play/partid10-en.png")
def praise_target_en():
    d = Doc(400, 140)
    return d.add(target_reached(d, 400, 140, "Target reached!", 40, FONT_FUN))


def finger(d, x, y, s, taps):
    """A pointing hand, fingertip at the top-left of its box."""
    skin = d.linear([(0, "#fff1e0"), (1, "#f6c9a0")])
    hand = path("M10 6 C14 2 22 4 24 10 L40 36 C44 32 52 33 54 38 C58 35 65 37 66 43 C70 41 77 44 77 50 "
                "L80 66 C82 80 72 92 58 92 L46 92 C38 92 32 88 28 82 L12 56 C9 51 12 45 18 46 L28 52 L6 16 "
                "C4 12 6 8 10 6 Z", fill=skin, stroke="#6b3d1f", sw=4)
    cuff = rrect(44, 88, 40, 12, 4, "#6b47db", stroke="#3c2792", sw=3)
    out = g(hand + cuff, transform=f"translate({x},{y}) scale({s})")
    if taps:
        out += circle(x + 9 * s, y + 9 * s, 9 * s, "none", stroke="#ffffff", sw=3, opacity=0.9)
        out += circle(x + 9 * s, y + 9 * s, 15 * s, "none", stroke="#ffffff", sw=2, opacity=0.5)
    return out


@picture("play/hand.png")
def hand():
    d = Doc(192, 96)
    return d.add(finger(d, 8, 2, 0.88, False), finger(d, 104, 6, 0.84, True))


def tap_icon(d, count):
    out = finger(d, 30, 10, 0.55, True)
    if count == 2:
        out += circle(30 + 9 * 0.55, 10 + 9 * 0.55, 22 * 0.55, "none", stroke="#ffe14d", sw=2, opacity=0.8)
    out += text(26, 60, str(count), 34, "#ffe14d", FONT_LATIN, stroke="#3c2792", sw=6)
    return out


@picture("play/click_1.png")
def one_tap():
    d = Doc(100, 70)
    return d.add(tap_icon(d, 1))


@picture("play/click_2.png")
def two_taps():
    d = Doc(100, 70)
    return d.add(tap_icon(d, 2))


