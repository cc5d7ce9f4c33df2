"""Contact sheet: lays pictures out on a night-blue card so a person can review them at a glance.

Usage: sheet.py OUT.png SCALE FILE...
"""

import sys

from PIL import Image, ImageDraw


def sheet(out, scale, files, width=1200):
    imgs = [Image.open(f).convert("RGBA") for f in files]
    imgs = [i.resize((max(1, int(i.width * scale)), max(1, int(i.height * scale))), Image.LANCZOS) for i in imgs]
    x = y = 16
    row_h = 0
    places = []
    for im in imgs:
        if x + im.width + 16 > width and x > 16:
            x, y = 16, y + row_h + 16
            row_h = 0
        places.append((x, y))
        x += im.width + 16
        row_h = max(row_h, im.height)
    card = Image.new("RGBA", (width, y + row_h + 16), (26, 20, 72, 255))
    draw = ImageDraw.Draw(card)
    for (px, py), im in zip(places, imgs):
        draw.rectangle([px - 1, py - 1, px + im.width, py + im.height], outline=(60, 52, 120, 255))
        card.alpha_composite(im, (px, py))
    card.convert("RGB").save(out)


if __name__ == "__main__":
    sheet(sys.argv[1], float(sys.argv[2]), sys.argv[3:])
