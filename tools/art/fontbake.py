"""Our bitmap-font baker: renders glyphs from TrueType files into page textures and writes a text .fnt.

Each character is taken from the first font of the chain that has it, so one bitmap font can carry Latin,
CJK, Hangul and Thai together. Glyphs share one baseline; the .fnt offsets are measured from the line top.

Usage: fontbake.py ASSETS_DIR   (bakes font/en.fnt, font/wenzi.fnt and font/shuzi.fnt)
"""

import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTCollection, TTFont
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))

LIBERATION_BOLD = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
COMIC_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
NOTO_CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
LOMA_BOLD = "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

PAGE = 1024
PAD = 2


class Face:
    def __init__(self, path, size, index=0):
        # basic layout: single glyphs need no shaping, and it never adds dotted circles to lone marks
        self.font = ImageFont.truetype(path, size, index=index, layout_engine=ImageFont.Layout.BASIC)
        if path.endswith(".ttc"):
            tt = TTCollection(path).fonts[index]
        else:
            tt = TTFont(path, lazy=True)
        self.cmap = set(tt.getBestCmap().keys())

    def has(self, ch):
        return ord(ch) in self.cmap


def load_chain(chain, size):
    return [Face(p, size, i) for p, i in chain]


def glyph_image(face, ch, style):
    """Renders one glyph; returns (image, x offset from the pen, top relative to the baseline, advance)."""
    sw = style.get("stroke", 0)
    x0, y0, x1, y1 = face.font.getbbox(ch, anchor="ls", stroke_width=sw)
    adv = round(face.font.getlength(ch)) + style.get("extra_advance", 0)
    w, h = max(x1 - x0, 1), max(y1 - y0, 1)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text((-x0, -y0), ch, font=face.font, fill=255, anchor="ls", stroke_width=sw,
                              stroke_fill=255)
    fill = Image.new("L", (w, h), 0)
    ImageDraw.Draw(fill).text((-x0, -y0), ch, font=face.font, fill=255, anchor="ls")
    img = Image.new("RGBA", (w, h), style["outline"] + (255,))
    top = style["top"]
    bottom = style.get("bottom", top)
    grad = Image.new("RGBA", (1, h))
    span = style.get("grad_span") or (h - 1 or 1)
    for y in range(h):
        # the gradient runs over the cap height, measured from the baseline, so all glyphs agree
        t = min(max((y + y0 + span) / span, 0.0), 1.0)
        grad.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    img.paste(grad.resize((w, h)), (0, 0), fill)
    img.putalpha(mask if sw else fill)
    return img, x0, y0, adv


def language_chars(assets, pattern):
    """Every character of the language files matching pattern (under assets/local/)."""
    chars = set()
    for f in sorted(glob.glob(os.path.join(assets, "local", pattern))):
        try:
            root = ET.parse(f).getroot()
        except ET.ParseError as e:
            print(f"fontbake: skipping unreadable language file {f}: {e}", file=sys.stderr)
            continue
        for el in root.iter():
            if el.text:
                chars.update(el.text)
    return chars


def printable(chars):
    return {c for c in chars if c.isprintable()}


ASCII = {chr(c) for c in range(32, 127)}
# Invisible marks of the language files (Thai word boundaries): listed with no picture and no advance,
# so the font covers every character a text holds and the marks take no room.
ZERO_WIDTH = {"\u200b"}
PUNCTUATION = set("’‘“”…–—•·°×©")


def english_chars(assets):
    return printable(ASCII | PUNCTUATION | language_chars(assets, "en-new.xml"))


def text_chars(assets):
    """Every character of every language file, plus ASCII, the fallback list and a few whole scripts."""
    chars = ASCII | PUNCTUATION | language_chars(assets, "*.xml")
    with open(os.path.join(HERE, "fallback_chars.txt"), encoding="utf-8") as fb:
        for line in fb:
            if not line.startswith("#"):
                chars.update(line.strip())
    for lo, hi in ((0xC0, 0xFF), (0x1EA0, 0x1EF9), (0x0E01, 0x0E5B), (0x3041, 0x3096), (0x30A1, 0x30FC)):
        chars.update(chr(c) for c in range(lo, hi + 1))
    chars.update("ĂăĐđĨĩŨũƠơƯư")
    return printable(chars) | (chars & ZERO_WIDTH)


def bake(assets, name, size, chars, chain, style):
    faces = load_chain(chain, size)
    primary = faces[0].font
    ascent, descent = primary.getmetrics()
    line_height = ascent + descent + style.get("stroke", 0) * 2
    base = ascent + style.get("stroke", 0)
    glyphs = []
    missing = []
    for ch in sorted(chars - ZERO_WIDTH):
        face = next((f for f in faces if f.has(ch)), None)
        if face is None:
            missing.append(ch)
            continue
        glyphs.append((ch,) + glyph_image(face, ch, style))
    if missing:
        print(f"fontbake: {name}: no font has {len(missing)} characters: {''.join(missing)[:40]}", file=sys.stderr)

    # shelf-pack into as many pages as needed
    order = sorted(glyphs, key=lambda g: (-g[1].height, g[0]))
    pages = [[]]
    x = y = PAD
    shelf = 0
    placed = []
    for ch, img, x0, y0, adv in order:
        w, h = img.size
        if x + w + PAD > PAGE:
            x, y, shelf = PAD, y + shelf + PAD, 0
        if y + h + PAD > PAGE:
            pages.append([])
            x = y = PAD
            shelf = 0
        pages[-1].append((ch, img, x, y))
        placed.append((ch, x, y, w, h, x0, base + y0, adv, len(pages) - 1))
        x += w + PAD
        shelf = max(shelf, h)

    out_dir = os.path.join(assets, "font")
    os.makedirs(out_dir, exist_ok=True)
    for old in glob.glob(os.path.join(out_dir, f"{name}*.png")):
        os.remove(old)
    page_files = []
    for i, page in enumerate(pages):
        # every page of a font has the same size, since scaleW/scaleH describe them all; a font with a
        # single page is trimmed to what it uses (kept a multiple of 64)
        width = height = PAGE
        if len(pages) == 1:
            width = min(PAGE, (max(px + img.width for _, img, px, _ in page) + PAD + 63) // 64 * 64)
            height = min(PAGE, (max(py + img.height for _, img, _, py in page) + PAD + 63) // 64 * 64)
        sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        for _, img, px, py in page:
            sheet.paste(img, (px, py))
        fname = f"{name}.png" if len(pages) == 1 else f"{name}_{i}.png"
        path = os.path.join(out_dir, fname)
        sheet.save(path)
        q = subprocess.run(["pngquant", "--quality", "80-98", "--speed", "1", "--strip", "--force", "--output",
                            path, path])
        if q.returncode not in (0, 99):
            raise RuntimeError(f"pngquant failed on {path}")
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=True)
        page_files.append((fname, width, height))

    sw, sh = page_files[0][1], page_files[0][2]
    lines = [f'info face="{name}" size={size}',
             f"common lineHeight={line_height} base={base} scaleW={sw} scaleH={sh} pages={len(page_files)}"]
    for i, (fname, _, _) in enumerate(page_files):
        lines.append(f'page id={i} file="{fname}"')
    for ch in sorted(ZERO_WIDTH & chars):
        placed.append((ch, 0, 0, 0, 0, 0, 0, 0, 0))
    lines.append(f"chars count={len(placed)}")
    for ch, x, y, w, h, xo, yo, adv, page in sorted(placed, key=lambda p: ord(p[0])):
        lines.append(f"char id={ord(ch)} x={x} y={y} width={w} height={h} xoffset={xo} yoffset={yo} "
                     f"xadvance={adv} page={page} chnl=15")
    with open(os.path.join(out_dir, f"{name}.fnt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"   font/{name}.fnt: {len(placed)} characters on {len(page_files)} page(s)")


TEXT_CHAIN = [(LIBERATION_BOLD, 0), (NOTO_CJK_BOLD, 0), (LOMA_BOLD, 0), (DEJAVU_BOLD, 0)]


def main():
    assets = sys.argv[1]
    # labels scale bitmap text by size / 50, so the text fonts are drawn at 50
    white = {"top": (255, 255, 255), "outline": (42, 27, 105), "stroke": 3}
    bake(assets, "en", 50, english_chars(assets), [(COMIC_BOLD, 0)] + TEXT_CHAIN, white)
    bake(assets, "wenzi", 50, text_chars(assets), TEXT_CHAIN, white)
    # big figures: the score labels show them scaled to 0.25 .. 0.6
    gold = {"top": (255, 247, 190), "bottom": (255, 150, 30), "outline": (74, 30, 120), "stroke": 9,
            "grad_span": 110}
    bake(assets, "shuzi", 150, set("0123456789+-,.x:/ "), [(COMIC_BOLD, 0)], gold)


if __name__ == "__main__":
    main()
