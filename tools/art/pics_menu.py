"""Main menu, continue prompt, exchange and stage-select pictures."""

from pics_play import tile
from registry import picture
from svg import (FONT_CJK, FONT_CJK_TC, FONT_FUN, FONT_LATIN, Doc, button, circle, g, panel, path, ribbon,
                 round_button, rrect, sparkle, star_points, text)


def title(d, w, h, words, size, family, sub=None):
    out = ""
    # five falling tiles behind the name
    for i, (k, x, y, rot) in enumerate(((1, 40, 40, -14), (2, 118, 4, 8), (3, w - 190, 10, -8), (4, w - 110, 46, 12),
                                        (5, w / 2 - 32, 0, 4))):
        out += g(tile(d, 0, 0, 64, k), transform=f"translate({x},{y}) rotate({rot} 32 32) scale(0.9)",
                 opacity=0.95)
    fill = d.linear([(0, "#fff7c2"), (0.5, "#ffd248"), (1, "#ff8a1f")])
    base = h * 0.66
    out += g(text(w / 2, base, words, size, "#1a0f45", family, stroke="#1a0f45", sw=22), filt=d.shadow(6, 8, 0.6))
    out += text(w / 2, base, words, size, fill, family, stroke="#5a2a9e", sw=12)
    gl = d.linear([(0, "#ffffff", 0.6), (0.5, "#ffffff", 0)])
    out += text(w / 2, base, words, size, gl, family)
    if sub:
        out += text(w / 2, h * 0.9, sub, 34, "#d9ccff", FONT_FUN, stroke="#2a1b69", sw=7, spacing=6)
    for x, y, r in ((30, h * 0.5, 12), (w - 34, h * 0.42, 14), (w * 0.3, h * 0.95, 8), (w * 0.74, h * 0.93, 9)):
        out += sparkle(x, y, r, "#fff6c8")
    return out


@picture("menu/pnm-en.png")
def title_en():
    d = Doc(600, 300)
    return d.add(title(d, 600, 300, "Tilefall", 140, FONT_FUN, sub="~ a starry puzzle ~"))


# Other languages: the name alone, without the English line under it.
@picture("menu/pnm.png")
def title_plain():
    d = Doc(600, 300)
    return d.add(title(d, 600, 300, "Tilefall", 140, FONT_FUN))


@picture("menu/pnm-cn.png")
def title_cn():
    d = Doc(600, 300)
    return d.add(title(d, 600, 300, "缤纷方块", 118, FONT_CJK, sub="TILEFALL"))


@picture("menu/pnm-tw.png")
def title_tw():
    d = Doc(600, 300)
    return d.add(title(d, 600, 300, "繽紛方塊", 118, FONT_CJK_TC, sub="TILEFALL"))


def register_button(name, w, h, scheme, pressed=False):
    @picture(name)
    def _b():
        d = Doc(w, h)
        return d.add(button(d, 4, 2, w - 8, h - 8, scheme, pressed=pressed))


register_button("menu/menubutton.png", 340, 100, "orange")
register_button("menu/menubutton2.png", 340, 100, "grey")
register_button("menu/btn_newbtnbg.png", 232, 86, "blue")
register_button("menu/buttype1.png", 264, 90, "orange")
register_button("menu/buttype1_.png", 264, 90, "orange", pressed=True)
register_button("over/btntype3.png", 252, 88, "green")
register_button("menu/btn_select_sure.png", 124, 72, "green")
register_button("pause/buttype2.png", 148, 94, "violet")
register_button("menu/btn_gift_0.png", 244, 84, "violet")
register_button("menu/btn_gift_1.png", 244, 84, "violet", pressed=True)


def speaker(on):
    out = path("M16 28 L26 28 L38 17 L38 55 L26 44 L16 44 Z", fill="#ffffff", stroke="#ffffff", sw=3)
    if on:
        out += path("M45 27 C50 32 50 40 45 45", stroke="#ffffff", sw=4.5)
        out += path("M50 20 C59 29 59 43 50 52", stroke="#ffffff", sw=4.5)
    else:
        out += path("M45 28 L58 44 M58 28 L45 44", stroke="#ffdddd", sw=5)
    return out


@picture("menu/menusound.png")
def sound_on():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "blue"), g(speaker(True), transform="translate(-1,-2)"))


@picture("menu/menusound_.png")
def sound_off():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "grey"), g(speaker(False), transform="translate(-1,-2)"))


@picture("menu/ktpoint.png")
def news_dot():
    d = Doc(28, 28)
    return d.add(circle(14, 14, 11, d.radial([(0, "#ff8a8a"), (1, "#e0202e")], cx=0.4, cy=0.35),
                        stroke="#ffffff", sw=2.5), circle(11, 10, 3, "#ffffff", opacity=0.7))


@picture("menu/jckuang.png")
def text_frame():
    d = Doc(560, 320)
    return d.add(panel(d, 10, 8, 540, 298, r=32))


@picture("menu/btn_gamedes.png")
def help_button():
    d = Doc(68, 68)
    return d.add(round_button(d, 34, 32, 30, "teal"), text(34, 47, "?", 42, "#ffffff", FONT_LATIN))


def entry(d, w, h, icon, words, scheme, family):
    out = round_button(d, w / 2, 50, 44, scheme)
    out += icon
    out += g(rrect(4, h - 40, w - 8, 34, 14, "#1f1857", stroke="#b4a6ff", sw=2.5), filt=d.shadow(2, 2, 0.4))
    if words:  # the plain entry leaves its band empty for the game to write on
        out += text(w / 2, h - 15, words, 22 if family in (FONT_CJK, FONT_CJK_TC) else 19, "#ffffff", family)
    return out


def gift_icon(cx, cy):
    return (rrect(cx - 22, cy - 8, 44, 30, 4, "#ff5d7a", stroke="#ffffff", sw=2.5)
            + rrect(cx - 25, cy - 18, 50, 12, 3, "#ff8aa0", stroke="#ffffff", sw=2.5)
            + rrect(cx - 4, cy - 18, 8, 40, 1, "#ffe14d")
            + path(f"M{cx} {cy - 18} C{cx - 16} {cy - 34} {cx - 22} {cy - 20} {cx} {cy - 18} "
                   f"C{cx + 16} {cy - 34} {cx + 22} {cy - 20} {cx} {cy - 18}", fill="#ffe14d", stroke="#ffffff",
                   sw=2))


def flag_icon(cx, cy):
    return (rrect(cx - 18, cy - 24, 5, 50, 2, "#ffffff")
            + path(f"M{cx - 13} {cy - 22} C{cx} {cy - 30} {cx + 8} {cy - 14} {cx + 22} {cy - 20} L{cx + 22} {cy + 2} "
                   f"C{cx + 8} {cy + 8} {cx} {cy - 8} {cx - 13} {cy}  Z", fill="#ffe14d", stroke="#ffffff", sw=2.5))


def cart_icon(cx, cy):
    return (path(f"M{cx - 26} {cy - 18} L{cx - 16} {cy - 18} L{cx - 8} {cy + 10} L{cx + 20} {cy + 10} "
                 f"L{cx + 26} {cy - 10} L{cx - 13} {cy - 10}", stroke="#ffffff", sw=5)
            + circle(cx - 4, cy + 20, 5, "#ffffff") + circle(cx + 16, cy + 20, 5, "#ffffff"))


def ticket_icon(cx, cy):
    return (path(f"M{cx - 26} {cy - 16} L{cx + 26} {cy - 16} L{cx + 26} {cy - 6} C{cx + 20} {cy - 6} {cx + 20} "
                 f"{cy + 6} {cx + 26} {cy + 6} L{cx + 26} {cy + 16} L{cx - 26} {cy + 16} L{cx - 26} {cy + 6} "
                 f"C{cx - 20} {cy + 6} {cx - 20} {cy - 6} {cx - 26} {cy - 6} Z", fill="#ffe14d", stroke="#ffffff",
                 sw=2.5)
            + path(star_points(cx, cy, 9, 4), fill="#ff8422"))


ENTRIES = (
    ("menu/shouchong_", gift_icon, "red", "首充礼包", "首充禮包", "Gift Pack"),
    ("menu/btn_active", flag_icon, "violet", "活动", "活動", "Events"),
    ("menu/gameshop_", cart_icon, "green", "商店", "商店", "Shop"),
    ("menu/btn_exchange", ticket_icon, "blue", "兑换", "兌換", "Redeem"),
)


def register_entry(base, icon, scheme, cn, tw, en):
    for suffix, words, fam in (("-cn", cn, FONT_CJK), ("-tw", tw, FONT_CJK_TC), ("-en", en, FONT_FUN),
                               ("", None, None)):
        @picture(f"{base}{suffix}.png")
        def _e(words=words, fam=fam):
            d = Doc(124, 136)
            return d.add(entry(d, 124, 136, icon(62, 50), words, scheme, fam))


for _e in ENTRIES:
    register_entry(*_e)


@picture("menu/shouchong.png")
def gift_corner():
    d = Doc(100, 100)
    return d.add(round_button(d, 50, 48, 40, "red"), gift_icon(50, 52))


@picture("menu/invitepic.jpg", jpg=True)
def invite_picture():
    d = Doc(220, 220)
    bg = d.linear([(0, "#2b2378"), (1, "#151044")])
    out = rrect(0, 0, 220, 220, 0, bg)
    out += "".join(sparkle(x, y, r, "#ffffff", 0.7) for x, y, r in ((30, 30, 7), (190, 40, 5), (180, 180, 6),
                                                                     (40, 170, 4)))
    env = (rrect(40, 70, 140, 96, 10, "#fff4dc", stroke="#d9a64a", sw=3)
           + path("M42 74 L110 124 L178 74", stroke="#d9a64a", sw=4)
           + path("M42 164 L96 116 M178 164 L124 116", stroke="#e6c27a", sw=3))
    out += g(env, filt=d.shadow(4, 4, 0.5))
    out += g(path(star_points(110, 60, 30, 13), fill=d.linear([(0, "#fff7b0"), (1, "#ffb700")]), stroke="#a86400",
                  sw=3), filt=d.glow(5, "#fff2a0", 0.8))
    return d.add(out)


@picture("menu/shurukuang.png")
def input_box():
    d = Doc(120, 66)
    return d.add(rrect(3, 3, 114, 60, 14, "#120d38", stroke="#b4a6ff", sw=3),
                 rrect(8, 7, 104, 10, 5, "#ffffff", opacity=0.08))


def register_title(name, cn, tw, en):
    # The neutral ribbon carries no words: other languages draw their own title over it.
    for suffix, words, fam, size in (("-cn", cn, FONT_CJK, 46), ("-tw", tw, FONT_CJK_TC, 46), ("-en", en, FONT_FUN, 40),
                                     ("", None, None, 0)):
        @picture(f"{name}{suffix}.png")
        def _t(words=words, fam=fam, size=size):
            d = Doc(440, 110)
            if not words:
                return d.add(ribbon(d, 6, 12, 428, 78, "red"))
            return d.add(ribbon(d, 6, 12, 428, 78, "red"),
                         text(220, 51 + size * 0.36, words, size, "#ffffff", fam, stroke="#6d0f1c", sw=7))


register_title("menu/spr_exchange", "兑换码", "兌換碼", "Redeem Code")
register_title("menu/spr_game_select", "选择关卡", "選擇關卡", "Select Stage")


@picture("menu/spr_select_frame.png")
def select_frame():
    d = Doc(580, 124)
    body = d.linear([(0, "#4a3ea6"), (1, "#2c2375")])
    return d.add(g(rrect(6, 4, 568, 110, 22, body, stroke="#b4a6ff", sw=3), filt=d.shadow(4, 3, 0.5)),
                 rrect(14, 10, 552, 36, 14, "#ffffff", opacity=0.08))


@picture("menu/spr_select_input.png")
def select_input():
    d = Doc(184, 48)
    return d.add(rrect(2, 2, 180, 44, 14, "#140f3e", stroke="#8f80e6", sw=2.5))


SHUOMING = {
    "-cn": ("关卡选择说明", ["通过的关卡会出现在列表里。", "花一些金币就能从该关直接开始，",
                           "分数从你到达该关时的最好成绩算起。", "多闯几关，就能解锁更多关卡！"], FONT_CJK, 40, 25),
    "-tw": ("關卡選擇說明", ["通過的關卡會出現在列表裡。", "花一些金幣就能從該關直接開始，",
                           "分數從你到達該關時的最好成績算起。", "多闖幾關，就能解鎖更多關卡！"], FONT_CJK_TC, 40, 25),
    "-en": ("About Stage Select", ["Every stage you reach shows up here.", "Spend a few coins to start right at it,",
                                  "with the best score you had there.", "Go further to unlock more stages!"],
            FONT_FUN, 36, 23),
    # Without words: other languages write their explanation over it.
    "": (None, [], None, 0, 0),
}


def register_explanation(suffix):
    head, lines, fam, hs, ls = SHUOMING[suffix]

    @picture(f"menu/shuoming{suffix}.png")
    def _s():
        d = Doc(520, 420)
        out = panel(d, 6, 6, 508, 404, r=28, top="#40359a", bottom="#271f66")
        if head:
            out += text(260, 70, head, hs, "#ffe27a", fam, stroke="#2a1b69", sw=6)
            out += path("M60 92 L460 92", stroke="#b4a6ff", sw=2, opacity=0.6)
        for i, line in enumerate(lines):
            out += text(260, 150 + i * 56, line, ls, "#ffffff", fam)
        for i, k in enumerate(range(1, 6)):
            out += g(tile(d, 0, 0, 64, k), transform=f"translate({150 + i * 46},{356}) scale(0.6)")
        return d.add(out)


for _s in SHUOMING:
    register_explanation(_s)


def bubble(words, fam, size):
    return (path("M12 14 C12 8 16 6 22 6 L50 6 C56 6 60 8 60 14 L60 40 C60 46 56 48 50 48 L30 48 L18 58 L20 48 "
                 "C14 48 12 46 12 40 Z", fill="#ffffff", stroke="#3c2792", sw=2.5)
            + text(36, 27 + size * 0.36, words, size, "#3c2792", fam))


@picture("pause/pausekt.png")
def community_cn():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "orange"), g(bubble("社区", FONT_CJK, 17), transform="translate(0,4)"))


@picture("pause/pausekt-tw.png")
def community_tw():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "orange"), g(bubble("社區", FONT_CJK_TC, 17), transform="translate(0,4)"))


@picture("pause/pausekt-en.png")
def community_en():
    d = Doc(72, 72)
    return d.add(round_button(d, 36, 34, 32, "orange"), g(bubble("Chat", FONT_FUN, 15), transform="translate(0,4)"))


