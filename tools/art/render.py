"""Renders every registered picture: SVG source -> rsvg-convert -> PNG (palette-quantised where it looks the same).

Usage: render.py ASSETS_DIR WORK_DIR [substring ...]   (substrings pick a subset, for quick iteration)
Pictures named "@..." are intermediates (atlas frames) written under WORK_DIR instead of ASSETS_DIR.
"""

import concurrent.futures
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pics_menu  # noqa: E402,F401  (registers pictures)
import pics_play  # noqa: E402,F401
import pics_screens  # noqa: E402,F401
from registry import PICTURES  # noqa: E402

SVG_DIR = os.path.join(HERE, "svg")


def out_path(name, assets, work):
    if name.startswith("@"):
        return os.path.join(work, name[1:])
    return os.path.join(assets, name)


def render_one(name, assets, work):
    fn, quant, jpg = PICTURES[name]
    doc = fn()
    svg_name = name.lstrip("@").replace("/", "__").rsplit(".", 1)[0] + ".svg"
    svg_path = os.path.join(SVG_DIR, svg_name)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(doc.svg())
    dst = out_path(name, assets, work)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if jpg:
        tmp = dst + ".tmp.png"
        subprocess.run(["rsvg-convert", "-b", "#1a1448", "-o", tmp, svg_path], check=True)
        from PIL import Image
        Image.open(tmp).convert("RGB").save(dst, "JPEG", quality=86, optimize=True)
        os.remove(tmp)
        return dst
    subprocess.run(["rsvg-convert", "-o", dst, svg_path], check=True)
    if quant:
        q = subprocess.run(["pngquant", "--quality", "75-98", "--speed", "1", "--strip", "--force", "--output",
                            dst, dst])
        if q.returncode not in (0, 99):  # 99: quality not reachable, keep the full-colour file
            raise RuntimeError(f"pngquant failed on {dst}")
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", dst], check=True)
    return dst


def main():
    assets, work = sys.argv[1], sys.argv[2]
    picks = sys.argv[3:]
    os.makedirs(SVG_DIR, exist_ok=True)
    if not picks:  # a full run drops the sources of pictures that no longer exist
        for old in os.listdir(SVG_DIR):
            os.remove(os.path.join(SVG_DIR, old))
    names = [n for n in sorted(PICTURES) if not picks or any(p in n for p in picks)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for dst in pool.map(lambda n: render_one(n, assets, work), names):
            print("  ", os.path.relpath(dst))


if __name__ == "__main__":
    main()
