"""Review shots for docs/: the tile atlas on a board, a dialog panel and the title screen, composed from the
finished assets the way the screens place them (640 x 1136 design area).

Usage: screenshots.py ASSETS_DIR DOCS_DIR
"""

import os
import random
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw, ImageFont

W, H = 640, 1136
FUN = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


def load(assets, name):
    return Image.open(os.path.join(assets, name)).convert("RGBA")


def frames(assets, plist_name):
    root = ET.parse(os.path.join(assets, plist_name)).getroot()
    top = root.find("dict")
    items = list(top)
    fr = items[items.index(next(e for e in items if e.text == "frames")) + 1]
    out = {}
    kids = list(fr)
    for k, v in zip(kids[::2], kids[1::2]):
        vals = list(v)
        rect = {a.text: int(b.text) for a, b in zip(vals[::2], vals[1::2])}
        out[k.text] = (rect["x"], rect["y"], rect["x"] + rect["w"], rect["y"] + rect["h"])
    return out


def background(assets):
    bg = load(assets, "play/backgroud_ipad.png")
    x = (bg.width - W) // 2
    return bg.crop((x, bg.height - H, x + W, bg.height))


def put(canvas, img, cx, cy, scale=1.0):
    """Places img centred at design point (cx, cy) with y measured from the bottom, as the game does."""
    if scale != 1.0:
        img = img.resize((round(img.width * scale), round(img.height * scale)), Image.LANCZOS)
    canvas.alpha_composite(img, (round(cx - img.width / 2), round(H - cy - img.height / 2)))


def caption(canvas, cx, cy, words, size, font=FUN, fill=(255, 255, 255), outline=(60, 30, 10)):
    f = ImageFont.truetype(font, size)
    d = ImageDraw.Draw(canvas)
    d.text((cx, H - cy), words, font=f, fill=fill, anchor="mm", stroke_width=3, stroke_fill=outline)


def bitmap_text(canvas, assets, fnt, cx, cy, words, scale):
    """Draws words with one of our bitmap fonts, centred at design point (cx, cy), as a label would."""
    folder = os.path.dirname(os.path.join(assets, fnt))
    chars, pages = {}, {}
    line_height = 0
    with open(os.path.join(assets, fnt), encoding="utf-8") as f:
        for line in f:
            kv = dict(tok.split("=", 1) for tok in line.split()[1:] if "=" in tok)
            if line.startswith("common "):
                line_height = int(kv["lineHeight"])
            elif line.startswith("page "):
                pages[int(kv["id"])] = Image.open(os.path.join(folder, kv["file"].strip('"'))).convert("RGBA")
            elif line.startswith("char "):
                chars[int(kv["id"])] = {k: int(v) for k, v in kv.items()}
    width = sum(chars[ord(c)]["xadvance"] for c in words if ord(c) in chars)
    label = Image.new("RGBA", (width + 40, line_height + 20), (0, 0, 0, 0))
    pen = 20
    for c in words:
        ch = chars.get(ord(c))
        if ch is None:
            continue
        glyph = pages[ch["page"]].crop((ch["x"], ch["y"], ch["x"] + ch["width"], ch["y"] + ch["height"]))
        label.alpha_composite(glyph, (pen + ch["xoffset"], 10 + ch["yoffset"]))
        pen += ch["xadvance"]
    put(canvas, label, cx, cy, scale)


def board_shot(assets, out):
    canvas = background(assets)
    atlas = load(assets, "play/unit.png")
    fr = frames(assets, "play/unit.plist")
    tiles = {k: atlas.crop(fr[f"unit_{k}.png"]) for k in range(1, 6)}
    select = atlas.crop(fr["unit_select.png"])
    rnd = random.Random(3)
    heights = [10, 10, 9, 10, 8, 10, 7, 10, 9, 6]
    grid = {(x, y): rnd.randint(1, 5) for x in range(10) for y in range(heights[x])}
    # show the selection marker on the biggest real group, the way two-tap mode highlights it
    group = set()
    for start in sorted(p for p in grid if p[1] <= 4):
        seen = {start}
        todo = [start]
        while todo:
            x, y = todo.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n not in seen and n[1] <= 4 and grid.get(n) == grid[start]:
                    seen.add(n)
                    todo.append(n)
        if len(seen) > len(group):
            group = seen
    for (x, y), k in grid.items():
        cx, cy = (x + 0.5) * 64, (y + 0.5) * 64 + 100
        put(canvas, tiles[k], cx, cy)
        if (x, y) in group and len(group) > 1:
            put(canvas, select, cx, cy)
    put(canvas, load(assets, "play/pause.png"), 50, 0.87 * H)
    put(canvas, load(assets, "play/magicb.png"), 524, 0.89 * H)
    put(canvas, load(assets, "play/repla.png"), 597, 0.89 * H)
    put(canvas, load(assets, "play/partid3.png"), 0.5 * W, 0.6 * H)
    big = load(assets, "font/shuzi.png")
    canvas = canvas.convert("RGB")
    sheet = Image.new("RGB", (W + 300, H), (26, 20, 72))
    sheet.paste(canvas, (0, 0))
    side = Image.new("RGBA", (300, H), (26, 20, 72, 255))
    side.alpha_composite(atlas, (22, 40))
    d = ImageDraw.Draw(side)
    d.text((150, 20), "play/unit.png", font=ImageFont.truetype(FUN, 22), fill=(220, 210, 255), anchor="mm")
    digits = big.crop((0, 0, min(big.width, 900), big.height))
    digits = digits.resize((280, round(digits.height * 280 / digits.width)), Image.LANCZOS)
    side.alpha_composite(digits, (10, 330))
    d.text((150, 310), "font/shuzi.fnt", font=ImageFont.truetype(FUN, 22), fill=(220, 210, 255), anchor="mm")
    sheet.paste(side.convert("RGB"), (W, 0))
    sheet.save(out)


def panel_shot(assets, out):
    canvas = background(assets)
    veil = Image.new("RGBA", (W, H), (0, 0, 0, 100))
    canvas.alpha_composite(veil)
    cx, cy = W / 2, H / 2
    put(canvas, load(assets, "pause/pauseback.png"), cx, cy)
    caption(canvas, cx, cy + 182.4, "Best Score", 50, outline=(42, 27, 105))
    bitmap_text(canvas, assets, "font/shuzi.fnt", cx, cy - 310 + 0.68 * 620, "28,640", 0.4)
    put(canvas, load(assets, "shopboy/backtomenu.png"), cx + 230, cy + 220.8)
    put(canvas, load(assets, "menu/buttype1.png"), cx, cy - 28.8)
    caption(canvas, cx, cy - 24, "Save & Exit", 34)
    plate = load(assets, "pause/buttype2.png")
    for dx in (-160, 0, 160):
        put(canvas, plate, cx + dx, cy - 163.2)
    put(canvas, load(assets, "menu/menusound.png"), cx - 160, cy - 163.2)
    put(canvas, load(assets, "play/click_1.png"), cx, cy - 163.2)
    put(canvas, load(assets, "pause/pausevideo.png"), cx + 160, cy - 163.2)
    badge = load(assets, "pause/freevideo-en.png")
    put(canvas, badge, cx + 160 + 148 * 0.2, cy - 163.2 - 94 * 0.4)
    caption(canvas, cx + 160 + 148 * 0.2, cy - 163.2 - 94 * 0.4 + 2, "Free", 24, outline=(109, 15, 28))
    canvas.convert("RGB").save(out)


def title_shot(assets, out, lang):
    canvas = background(assets)
    put(canvas, load(assets, f"menu/pnm-{lang}.png"), 0.5 * W, 0.68 * H)
    btn = load(assets, "menu/menubutton.png")
    words = {"en": ("New Game", "Stages", "Best:"), "cn": ("新游戏", "选择关卡", "最高分:")}[lang]
    font = FUN if lang == "en" else CJK
    put(canvas, btn, 0.5 * W, 0.45 * H)
    caption(canvas, 0.5 * W, 0.45 * H + 4, words[0], 47, font)
    put(canvas, btn, 0.5 * W, 0.35 * H)
    caption(canvas, 0.5 * W, 0.35 * H + 4, words[1], 47, font)
    put(canvas, load(assets, "menu/menusound.png"), 0.08 * W, 0.95 * H)
    caption(canvas, 0.4 * W, 0.95 * H, words[2], 36, font, outline=(42, 27, 105))
    bitmap_text(canvas, assets, "font/shuzi.fnt", 0.4 * W + 125, 0.95 * H - 2, "28640", 0.25)
    star = load(assets, "particle/liuxing.png")
    put(canvas, star, 0.75 * W, 0.86 * H, 0.5)
    canvas.convert("RGB").save(out)


def daily_shot(assets, out):
    canvas = background(assets)
    canvas.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 100)))
    cx, cy = W / 2, H / 2
    bg = load(assets, "logic/jianglidi.png")
    put(canvas, bg, cx, cy)
    caption(canvas, cx, cy - bg.height / 2 + 0.83 * bg.height, "Daily Reward", 55, outline=(122, 79, 4))
    row = load(assets, "logic/get_1.png")
    tick = load(assets, "logic/jiangliduihao.png")
    for i in range(1, 8):
        y = cy - (i - 5) * 86.4 - 50
        put(canvas, row, cx, y)
        caption(canvas, cx, y, f"{[2, 3, 4, 5, 6, 8, 10][i - 1]} coins", 30, outline=(42, 27, 105))
        caption(canvas, cx - row.width / 2 + 0.92 * row.width, y, f"Day {i}", 20, outline=(42, 27, 105))
        if i < 3:
            put(canvas, tick, 0.73 * W, y)
    put(canvas, load(assets, "menu/buttype1.png"), cx, cy - 345.6, 0.8)
    caption(canvas, cx, cy - 342, "Claim", 30)
    canvas.convert("RGB").save(out)


def shop_shot(assets, out):
    canvas = background(assets)
    canvas.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 100)))
    cx, cy = W / 2, H / 2
    put(canvas, load(assets, "shopboy/shop_11.png"), cx, cy)
    put(canvas, load(assets, "shopboy/backtomenu.png"), 0.92 * W, cy + 374.4)
    gift = load(assets, "shopboy/chaozhi-en.png")
    put(canvas, gift, cx, cy + 316.8)
    caption(canvas, cx + 20, cy + 316.8 - gift.height / 2 + 0.65 * gift.height, "Gift Pack", 35, outline=(109, 15, 28))
    caption(canvas, cx + 20, cy + 316.8 - gift.height / 2 + 0.35 * gift.height, "120 coins, one time", 25,
            outline=(109, 15, 28))
    for n, y in ((1, 192), (2, 86.4), (3, -19.2)):
        row = load(assets, f"shopboy/buyboy{1 if n < 3 else 2}.png")
        left = cx - row.width / 2
        put(canvas, row, cx, cy + y)
        put(canvas, load(assets, "shopboy/jinbi.png"), left + 60, cy + y)
        caption(canvas, left + 0.42 * row.width, cy + y, f"{[12, 40, 88][n - 1]} coins", 30, outline=(42, 27, 105))
        caption(canvas, left + row.width - 97, cy + y + 2, f"${[6, 18, 30][n - 1]}", 30, outline=(14, 77, 32))
        if n > 1:
            zhe = load(assets, "shopboy/zhe.png").rotate(45, expand=True, resample=Image.BICUBIC)
            put(canvas, zhe, left + 14, cy + y + 36, 0.7)
        if n == 3:
            put(canvas, load(assets, "shopboy/HOT.png"), left + row.width - 10, cy + y + 40, 0.8)
    put(canvas, load(assets, "menu/buttype1.png"), cx, cy - 268.8)
    put(canvas, load(assets, "award/awardcoin.png"), cx - 90, cy - 268.8)
    caption(canvas, cx + 15, cy - 264, "Free coins", 34)
    canvas.convert("RGB").save(out)


def shrink(path):
    """Palette-quantises a review shot; they are for looking at, not for pixel comparisons."""
    subprocess.run(["pngquant", "--quality", "80-98", "--speed", "1", "--strip", "--force", "--output", path, path])


def main():
    assets, docs = sys.argv[1], sys.argv[2]
    os.makedirs(docs, exist_ok=True)
    board_shot(assets, os.path.join(docs, "screenshot-tiles.png"))
    panel_shot(assets, os.path.join(docs, "screenshot-panel.png"))
    title_shot(assets, os.path.join(docs, "screenshot-title-en.png"), "en")
    title_shot(assets, os.path.join(docs, "screenshot-title-cn.png"), "cn")
    daily_shot(assets, os.path.join(docs, "screenshot-daily.png"))
    shop_shot(assets, os.path.join(docs, "screenshot-shop.png"))
    for name in os.listdir(docs):
        if name.startswith("screenshot-") and name.endswith(".png"):
            shrink(os.path.join(docs, name))


if __name__ == "__main__":
    main()
