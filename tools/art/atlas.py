"""Our sprite-atlas packer: packs frames into one texture and writes the frame rectangles as a property list.

Frames keep their full size (no trimming, no rotation) so a frame draws exactly like its source picture.
Usage: atlas.py OUT.plist TEXTURE.png FRAME.png...   (frame names are the source file names)
"""

import os
import subprocess
import sys

from PIL import Image

import plist

PAD = 2


def pack(sizes, max_width):
    """Shelf packing, tallest first; returns positions and the texture size (powers of two)."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    pos = [None] * len(sizes)
    x = y = PAD
    shelf = 0
    used_w = 0
    for i in order:
        w, h = sizes[i]
        if x + w + PAD > max_width and x > PAD:
            x, y = PAD, y + shelf + PAD
            shelf = 0
        pos[i] = (x, y)
        x += w + PAD
        shelf = max(shelf, h)
        used_w = max(used_w, x)
    used_h = y + shelf + PAD
    pot = lambda n: 1 << (n - 1).bit_length()  # noqa: E731
    return pos, (pot(used_w), pot(used_h))


def build(out_plist, texture, frames):
    imgs = [(os.path.basename(f), Image.open(f).convert("RGBA")) for f in frames]
    width = 256
    while True:
        pos, (tw, th) = pack([im.size for _, im in imgs], width)
        if th <= tw * 2 or width >= 4096:
            break
        width *= 2
    sheet = Image.new("RGBA", (tw, th), (0, 0, 0, 0))
    table = {}
    for (name, im), (x, y) in zip(imgs, pos):
        sheet.paste(im, (x, y))
        table[name] = {"x": x, "y": y, "w": im.width, "h": im.height}
    sheet.save(texture, optimize=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", texture], check=True)
    rel = os.path.relpath(texture, os.path.dirname(out_plist))
    plist.write(out_plist, {"frames": dict(sorted(table.items())),
                            "metadata": {"textureFileName": rel, "width": tw, "height": th}})


if __name__ == "__main__":
    build(sys.argv[1], sys.argv[2], sys.argv[3:])
