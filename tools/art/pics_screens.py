"""Dialog pictures (pause, result, shop, gift pack, daily reward), the mascot, and effect textures."""

import math

from pics_menu import gift_icon
from pics_play import tile
from registry import picture
from svg import (FONT_CJK, FONT_CJK_TC, FONT_FUN, Doc, circle, coin, g, panel, path, ribbon, round_button, rrect,
                 sparkle, star_points, text)

LANG = {"": None, "-cn": FONT_CJK, "-tw": FONT_CJK_TC, "-en": FONT_FUN}
CJK = (FONT_CJK, FONT_CJK_TC)


@picture("pause/pauseback.png")
def pause_panel():
    d = Doc(560, 620)
    return d.add(panel(d, 10, 10, 540, 596, r=36))


@picture("pause/pausevideo.png")
def video_icon():
    d = Doc(76, 54)
    cam = (rrect(6, 10, 46, 36, 8, "#ffffff", stroke="#3c2792", sw=3)
           + path("M52 22 L70 12 L70 44 L52 34 Z", fill="#ffffff", stroke="#3c2792", sw=3)
           + path("M22 19 L36 28 L22 37 Z", fill="#ff5d7a"))
    return d.add(g(cam, filt=d.shadow(2, 2, 0.4)))


def badge(d, w, h, scheme_fill, edge):
    return g(rrect(3, 3, w - 6, h - 8, (h - 8) / 2, d.linear([(0, scheme_fill[0]), (1, scheme_fill[1])]),
                   stroke=edge, sw=2.5)
             + rrect(10, 6, w - 20, (h - 8) * 0.38, (h - 8) * 0.19, "#ffffff", opacity=0.35),
             filt=d.shadow(2, 2, 0.4))


# Badges that carry a caption drawn by the game: same shape in every language.
for _suffix in ("", "-cn", "-en"):
    @picture(f"pause/freevideo{_suffix}.png")
    def _free():
        d = Doc(116, 46)
        return d.add(badge(d, 116, 46, ("#ff9a8e", "#e23a48"), "#96192a"))


@picture("shopboy/zhe.png")
def discount_badge():
    d = Doc(112, 44)
    return d.add(badge(d, 112, 44, ("#ff9a8e", "#e23a48"), "#96192a"))


@picture("shopboy/shouchong.png")
def first_buy_badge():
    d = Doc(124, 44)
    return d.add(badge(d, 124, 44, ("#9af57a", "#27b24c"), "#16702f"))


def emblem_title(d, w, h, scheme, words, fam, size, icon):
    out = ribbon(d, 8, h * 0.22, w - 16, h * 0.56, scheme)
    if words:
        out += text(w / 2, h * 0.5 + size * 0.36, words, size, "#ffffff", fam, stroke="#2a1b69", sw=8)
    else:
        out += icon
    return out


def crescent(cx, cy, r, ix, iy, ir):
    """The part of circle (cx, cy, r) outside circle (ix, iy, ir), as a path: a moon that shows the
    ribbon and the sky through its dark side instead of a disc painted over them."""
    dx, dy = ix - cx, iy - cy
    dist = math.hypot(dx, dy)
    a = (r * r - ir * ir + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, r * r - a * a))
    mx, my = cx + a * dx / dist, cy + a * dy / dist
    p1 = (mx + h * dy / dist, my - h * dx / dist)
    p2 = (mx - h * dy / dist, my + h * dx / dist)
    return (f"M{p1[0]:.2f} {p1[1]:.2f} A{r} {r} 0 1 0 {p2[0]:.2f} {p2[1]:.2f} "
            f"A{ir} {ir} 0 0 1 {p1[0]:.2f} {p1[1]:.2f} Z")


@picture("over/over.png")
def result_title():
    d = Doc(440, 170)
    moon = path(crescent(220, 82, 44, 238, 70, 38), fill=d.radial([(0, "#fffbe6"), (1, "#f0dc9a")]),
                stroke="#b5780a", sw=3)
    stars = "".join(g(path(star_points(x, 84, 18, 8), fill="#ffe14d", stroke="#a86400", sw=2.5))
                    for x in (130, 310))
    out = ribbon(d, 8, 46, 424, 84, "violet") + g(moon, filt=d.shadow(3, 3, 0.5)) + stars
    out += sparkle(40, 30, 10) + sparkle(400, 150, 8) + sparkle(380, 30, 6)
    return d.add(out)


HIGHSCORE = {"": None, "-cn": "新纪录!", "-tw": "新紀錄!", "-en": "New Best!"}


def crown(d, cx, cy, s):
    shape = path(f"M{cx - 40 * s} {cy + 22 * s} L{cx - 46 * s} {cy - 22 * s} L{cx - 20 * s} {cy} "
                 f"L{cx} {cy - 34 * s} L{cx + 20 * s} {cy} L{cx + 46 * s} {cy - 22 * s} L{cx + 40 * s} {cy + 22 * s} Z",
                 fill=d.linear([(0, "#fff7b0"), (1, "#ffb700")]), stroke="#8a4b00", sw=4)
    gems = circle(cx, cy + 10 * s, 6 * s, "#ff5d7a") + circle(cx - 24 * s, cy + 12 * s, 4 * s, "#4fc3ff") + circle(
        cx + 24 * s, cy + 12 * s, 4 * s, "#7ee35a")
    return g(shape + gems, filt=d.glow(4, "#fff2a0", 0.7))


for _suffix, _words in HIGHSCORE.items():
    @picture(f"over/highscore{_suffix}.png")
    def _hs(words=_words, fam=LANG[_suffix]):
        d = Doc(420, 170)
        # The neutral plate is left blank under its small crown: other languages write their words on it.
        out = emblem_title(d, 420, 170, "gold", words, fam, 54 if fam in CJK else 48, "")
        out += g(crown(d, 0, 0, 0.5), transform="translate(210,28)")
        out += sparkle(30, 40, 11) + sparkle(392, 130, 9)
        return d.add(out)


VIDEOONCE = {"": None, "-cn": "再看一次", "-tw": "再看一次", "-en": "Once more"}

for _suffix, _words in VIDEOONCE.items():
    @picture(f"over/videoonce{_suffix}.png")
    def _vo(words=_words, fam=LANG[_suffix]):
        d = Doc(200, 70)
        out = badge(d, 200, 70, ("#7fd8ff", "#2c7de3"), "#1a4c9e")
        if words:
            out += text(100, 37 + 10, words, 28 if fam in CJK else 25, "#ffffff", fam, stroke="#123670", sw=5)
        else:
            out += path("M84 18 L120 34 L84 50 Z", fill="#ffffff")
        return d.add(out)


@picture("over/overback.png")
def result_panel():
    d = Doc(560, 660)
    return d.add(panel(d, 10, 10, 540, 636, r=36, top="#43379e", bottom="#221a5c", rim="#ffd26a"))


GLODFNT = {"-cn": ("金币大礼包", FONT_CJK, 52), "-tw": ("金幣大禮包", FONT_CJK_TC, 52), "-en": ("Coin Bundle", FONT_FUN, 46)}

for _suffix, (_words, _fam, _size) in GLODFNT.items():
    @picture(f"over/glodfnt{_suffix}.png")
    def _gf(words=_words, fam=_fam, size=_size):
        d = Doc(380, 90)
        fill = d.linear([(0, "#fff7c2"), (0.55, "#ffd248"), (1, "#ff9a1f")])
        return d.add(g(text(190, 45 + size * 0.36, words, size, fill, fam, stroke="#6a3a00", sw=9),
                       filt=d.shadow(3, 4, 0.5)))


@picture("shopboy/backtomenu.png")
def close_button():
    d = Doc(70, 70)
    x = path("M24 22 L46 44 M46 22 L24 44", stroke="#ffffff", sw=8)
    return d.add(round_button(d, 35, 33, 30, "red"), x)


@picture("Default/btn_ad_close.png")
def ad_close():
    d = Doc(56, 56)
    return d.add(g(circle(28, 28, 24, "#202030", stroke="#ffffff", sw=3, opacity=0.9), filt=d.shadow(2, 2, 0.5)),
                 path("M19 19 L37 37 M37 19 L19 37", stroke="#ffffff", sw=5))


def product_row(d, w, h, hot):
    top, bottom, rim = ("#5c4bc4", "#33287f", "#b4a6ff") if not hot else ("#7a4fd0", "#4a2a93", "#ffd26a")
    out = g(rrect(6, 4, w - 12, h - 14, 24, d.linear([(0, top), (1, bottom)]), stroke=rim, sw=3.5),
            filt=d.shadow(4, 4, 0.5))
    out += rrect(16, 10, w - 32, (h - 14) * 0.36, 14, "#ffffff", opacity=0.1)
    out += g(rrect(w - 170, 20, 146, h - 46, (h - 46) / 2, d.linear([(0, "#9af57a"), (1, "#27b24c")]),
                   stroke="#16702f", sw=2.5), filt=d.shadow(2, 2, 0.4))
    return out


@picture("shopboy/buyboy1.png")
def product_row_plain():
    d = Doc(540, 100)
    return d.add(product_row(d, 540, 100, False))


@picture("shopboy/buyboy2.png")
def product_row_hot():
    d = Doc(540, 100)
    return d.add(product_row(d, 540, 100, True), sparkle(30, 18, 8), sparkle(500, 80, 6))


@picture("shopboy/HOT.png")
def hot_badge():
    d = Doc(64, 72)
    flame = path("M32 6 C36 20 52 26 52 46 C52 60 42 68 32 68 C20 68 12 60 12 46 C12 34 22 28 22 18 "
                 "C28 24 28 30 30 34 C34 26 34 16 32 6 Z", fill=d.linear([(0, "#ffe14d"), (1, "#ff4a1f")]),
                 stroke="#a8200a", sw=3)
    inner = path("M32 38 C36 46 42 48 42 56 C42 62 37 66 32 66 C27 66 22 62 22 56 C22 50 28 48 32 38 Z",
                 fill="#fff3a0")
    return d.add(g(flame + inner, filt=d.glow(3, "#ffb04d", 0.7)))


CHAOZHI = {"": None, "-cn": "超值", "-tw": "超值", "-en": "Best"}

for _suffix, _words in CHAOZHI.items():
    @picture(f"shopboy/chaozhi{_suffix}.png")
    def _cz(words=_words, fam=LANG[_suffix]):
        d = Doc(520, 130)
        out = g(rrect(8, 8, 504, 108, 30, d.linear([(0, "#ff9ab0"), (1, "#d8325a")]), stroke="#ffe27a", sw=4),
                filt=d.shadow(5, 5, 0.5))
        out += rrect(20, 16, 480, 44, 20, "#ffffff", opacity=0.22)
        out += g(gift_icon(0, 0), transform="translate(70,70) scale(1.3)")
        tag = g(rrect(400, -2, 112, 44, 16, "#ffe14d", stroke="#a86400", sw=3), filt=d.shadow(2, 2, 0.4))
        if words:
            tag += text(456, 30, words, 26 if fam in CJK else 24, "#8a3a06", fam)
        else:
            tag += path(star_points(456, 20, 15, 6.5), fill="#ff8422")
        return d.add(out, tag)


@picture("shopboy/jinbi.png")
def coin_pile():
    d = Doc(92, 76)
    out = "".join(g(coin(d, x, y, 20)) for x, y in ((28, 50), (64, 50), (46, 40), (46, 22)))
    return d.add(g(out, filt=d.shadow(2, 2, 0.4)), sparkle(80, 14, 7))


@picture("shopboy/shop_11.png")
def shop_panel():
    d = Doc(620, 860)
    return d.add(panel(d, 10, 10, 600, 836, r=40))


@picture("logic/coinimage.png")
def coin_small():
    d = Doc(48, 48)
    return d.add(coin(d, 24, 23, 20))


@picture("award/awardcoin.png")
def award_coin():
    d = Doc(60, 60)
    return d.add(g(coin(d, 28, 32, 22), filt=d.glow(3, "#fff2a0", 0.8)), sparkle(50, 12, 8))


@picture("logic/logicscore.png")
def coin_shop_button():
    d = Doc(68, 68)
    plus = rrect(44, 44, 20, 7, 3, "#ffffff") + rrect(50.5, 37.5, 7, 20, 3, "#ffffff")
    return d.add(round_button(d, 34, 32, 30, "violet"), coin(d, 32, 31, 18),
                 circle(54, 48, 12, "#27b24c", stroke="#ffffff", sw=2), g(plus, transform="translate(-0,0)"))


@picture("logic/get_1.png")
def daily_row():
    d = Doc(520, 72)
    return d.add(g(rrect(6, 4, 508, 58, 20, d.linear([(0, "#4f43ad"), (1, "#2f267d")]), stroke="#b4a6ff", sw=3),
                   filt=d.shadow(3, 3, 0.45)), rrect(16, 9, 488, 22, 11, "#ffffff", opacity=0.09),
                 coin(d, 52, 33, 17))


@picture("logic/jiangliduihao.png")
def tick():
    d = Doc(64, 64)
    out = circle(32, 32, 26, d.linear([(0, "#9af57a"), (1, "#27b24c")]), stroke="#ffffff", sw=3)
    out += path("M19 33 L28 42 L46 22", stroke="#ffffff", sw=7)
    return d.add(g(out, filt=d.shadow(2, 2, 0.45)))


@picture("logic/jianglidi.png")
def daily_panel():
    # tall enough that the title band (at 0.83 of the height) clears the first day's row
    d = Doc(600, 1120)
    out = panel(d, 10, 10, 580, 1096, r=40)
    out += ribbon(d, 70, 1120 * 0.17 - 35, 460, 70, "gold")
    return d.add(out)


@picture("person/person_2.png")
def mascot():
    d = Doc(200, 260)
    out = g(tile(d, 0, 0, 64, 5, with_emblem=False), transform="translate(20,60) scale(2.5)")
    face = (circle(76, 138, 13, "#ffffff") + circle(124, 138, 13, "#ffffff") + circle(79, 141, 7, "#1a0f45")
            + circle(127, 141, 7, "#1a0f45") + circle(82, 137, 2.5, "#ffffff") + circle(130, 137, 2.5, "#ffffff")
            + path("M82 170 C92 184 108 184 118 170", stroke="#1a0f45", sw=5)
            + circle(62, 164, 9, "#ff8ab0", opacity=0.6) + circle(138, 164, 9, "#ff8ab0", opacity=0.6))
    hat = g(path(star_points(100, 38, 34, 15), fill=d.linear([(0, "#fff7b0"), (1, "#ffb700")]), stroke="#a86400",
                 sw=3), filt=d.glow(4, "#fff2a0", 0.8))
    feet = rrect(56, 226, 34, 18, 9, "#3c2792") + rrect(110, 226, 34, 18, 9, "#3c2792")
    return d.add(feet, out, face, hat)


# --- effect textures ------------------------------------------------------------------------------------------

def streak(d, size, head, tail_colour):
    grad = d.linear([(0, "#ffffff", 0), (1, tail_colour, 0.9)], x1=1, y1=0, x2=0, y2=1)
    s = size
    tail = path(f"M{s * 0.12} {s * 0.80} L{s * 0.96} {s * 0.02} L{s * 0.98} {s * 0.04} L{s * 0.20} {s * 0.88} Z",
                fill=grad)
    glow = d.radial([(0, "#ffffff", 1), (0.35, head, 0.8), (1, head, 0)])
    return tail + circle(s * 0.16, s * 0.84, s * 0.12, glow)


@picture("particle/liuxing.png")
def shooting_star():
    d = Doc(220, 220)
    return d.add(streak(d, 220, "#bfe4ff", "#bfe4ff"))


@picture("particle/liuxing2.png")
def shooting_star_small():
    d = Doc(160, 160)
    return d.add(streak(d, 160, "#ffe6a8", "#ffd27a"))


@picture("particle/spark.png", quant=False)
def spark():
    d = Doc(32, 32)
    return d.add(circle(16, 16, 16, d.radial([(0, "#ffffff", 1), (0.5, "#ffffff", 0.9), (1, "#ffffff", 0)])))


@picture("particle/twinkle.png", quant=False)
def twinkle():
    d = Doc(32, 32)
    return d.add(circle(16, 16, 10, d.radial([(0, "#ffffff", 0.9), (1, "#ffffff", 0)])), sparkle(16, 16, 15))


@picture("particle/fire_star.png", quant=False)
def fire_star():
    d = Doc(24, 24)
    return d.add(circle(12, 12, 12, d.radial([(0, "#ffffff", 1), (0.25, "#ffffff", 0.9), (1, "#ffffff", 0)])))


def ring_frame(i, n):
    t = i / n
    r = 14 + 26 * t
    a = math.sin(math.pi * t) * 0.85 + 0.15 if t < 1 else 0
    d = Doc(96, 96)
    glow = d.glow(3, "#ffe9a0", 0.9)
    return d.add(g(circle(48, 48, r, "none", stroke="#fff6d0", sw=5 - 3 * t, opacity=f"{a:.3f}")
                   + circle(48, 48, max(r - 8, 4), "none", stroke="#ffd27a", sw=2, opacity=f"{a * 0.6:.3f}"),
                   filt=glow))


RING_FRAMES = 10
for _i in range(RING_FRAMES):
    @picture(f"@XX/XX_{_i:02d}.png", quant=False)
    def _ring(i=_i):
        return ring_frame(i, RING_FRAMES)


