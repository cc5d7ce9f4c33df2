#!/usr/bin/python3
"""A cross-promotion and online-parameter server on loopback, for looking at the promotion icon and
popup in the desktop runner (README: "Cross-promotion on a loopback server").

    tools/promo_server.py [--port N] [--seconds S]

Listens on 127.0.0.1 only, prints its base address, and stops by itself after --seconds (default
600). It switches "recommend" on, lists three sample games, and draws their icons and promotion
pictures (Debian's python3-pil). Every request is printed.
"""
import argparse
import io
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from PIL import Image, ImageDraw, ImageFont

GAMES = [
    ("500100201", "Marble Drift", (232, 93, 74), (255, 196, 87)),
    ("500100202", "Orchard Rush", (76, 175, 80), (205, 240, 120)),
    ("500100203", "Night Kites", (63, 81, 181), (150, 200, 255)),
]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def gradient(size, top, bottom):
    w, h = size
    image = Image.new("RGBA", size)
    draw = ImageDraw.Draw(image)
    for y in range(h):
        t = y / max(h - 1, 1)
        draw.line([(0, y), (w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return image


def icon(index):
    _, name, dark, light = GAMES[index]
    size = 132
    base = gradient((size, size), light, dark)
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, size - 1, size - 1], radius=30, fill=255)
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.paste(base, (0, 0), mask)
    draw = ImageDraw.Draw(out)
    draw.ellipse([30, 22, 102, 94], fill=(255, 255, 255, 230))
    draw.text((size // 2, 58), name[0], font=font(46), fill=dark + (255,), anchor="mm")
    draw.text((size // 2, 114), "PLAY", font=font(20), fill=(255, 255, 255, 255), anchor="mm")
    return out


def poster(index):
    _, name, dark, light = GAMES[index]
    w, h = 500, 620
    base = gradient((w, h), light, dark)
    bubbles = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(bubbles)
    for i in range(7):
        r = 26 + 9 * i
        x, y = 70 + 60 * i, 150 + (i % 3) * 70
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 255, 40 + 10 * i))
    base = Image.alpha_composite(base, bubbles)
    draw = ImageDraw.Draw(base)
    draw.rounded_rectangle([6, 6, w - 7, h - 7], radius=28, outline=(255, 255, 255, 255), width=6)
    draw.text((w // 2, 380), name, font=font(46), fill=(255, 255, 255, 255), anchor="mm")
    draw.text((w // 2, 440), "A new game from our studio", font=font(22), fill=(255, 255, 255, 230), anchor="mm")
    draw.rounded_rectangle([110, 500, w - 110, 570], radius=34, fill=(255, 255, 255, 255))
    draw.text((w // 2, 535), "Get it free", font=font(30), fill=dark + (255,), anchor="mm")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=34, fill=255)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(base, (0, 0), mask)
    return out


def png(image):
    buffer = io.BytesIO()
    image.save(buffer, "PNG")
    return buffer.getvalue()


class Handler(BaseHTTPRequestHandler):
    pictures = {}
    base = ""

    def log_message(self, fmt, *args):
        sys.stdout.write("promo_server: " + (fmt % args) + "\n")
        sys.stdout.flush()

    def send(self, status, body, kind="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def json(self, value):
        self.send(200, json.dumps(value, ensure_ascii=False).encode())

    def do_GET(self):
        if self.path.startswith("/QKGameServer/app/v1/gameParam/"):
            self.json({"code": 0, "dataList": [{"name": "recommend", "value": "1"}]})
        elif self.path in self.pictures:
            self.send(200, self.pictures[self.path], "image/png")
        else:
            self.send(404, b"")

    def do_POST(self):
        length = min(int(self.headers.get("Content-Length") or 0), 65536)
        body = self.rfile.read(length).decode(errors="replace")
        sys.stdout.write("promo_server: body " + body + "\n")
        if self.path == "/morvane/gameInfoIF/getRanGameInfos/v2":
            games = []
            for i, (app_id, name, _, _) in enumerate(GAMES):
                games.append({
                    "gameInfoId": str(i + 1), "operatingSystem": "android", "language": "en",
                    "appId": app_id, "packageName": "org.studio.g%d" % i, "schemes": "studiog%d://" % i,
                    "downloadUrl": self.base + "/get/" + app_id, "name": name,
                    "fullIcon": self.base + "/pic/icon-%d.png" % i,
                    "fullImagePath": self.base + "/pic/poster-%d.png" % i,
                    "fullIconButton": self.base + "/pic/icon-%d.png" % i,
                })
            self.json({"code": "000000", "gameInfoList": games})
        elif self.path == "/morvane/gameInfoIF/getUnexchangedRewardList":
            self.json({"code": "RE0001"})
        elif self.path.startswith("/morvane/gameInfoIF/"):
            self.json({"code": "000000"})
        else:
            self.send(404, b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--seconds", type=float, default=600)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    Handler.base = "http://127.0.0.1:%d" % server.server_address[1]
    for i in range(len(GAMES)):
        Handler.pictures["/pic/icon-%d.png" % i] = png(icon(i))
        Handler.pictures["/pic/poster-%d.png" % i] = png(poster(i))
    print(Handler.base, flush=True)
    threading.Timer(args.seconds, server.shutdown).start()
    server.serve_forever()
    server.server_close()


if __name__ == "__main__":
    main()
