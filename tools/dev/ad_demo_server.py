#!/usr/bin/env python3
"""A loopback stand-in for the two ad networks, so the desktop runner's --ad-demo has something to show.

    tools/dev/ad_demo_server.py --port 6602 --kind picture &
    build/release/app/desktop/tilefall --start --ad-demo --ad-server http://127.0.0.1:6602 \
        --ad2-server http://127.0.0.1:6602

Kinds: text (three lines on the black backing), picture (a picture banner), html (an HTML banner),
interstitial (a picture interstitial on the cover), none (no ad: the game asks the second feed, which
answers with an HTML banner). Listens on 127.0.0.1 only and logs every request it gets.
"""

import argparse
import json
import pathlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = pathlib.Path(__file__).resolve().parents[2]
PICTURES = {
    "picture": ROOT / "assets" / "play" / "partid1.png",
    "interstitial": ROOT / "assets" / "menu" / "invitepic.jpg",
}


def first_feed_answer(kind, base):
    reports = {"0": [base + "/es/shown"], "30": [base + "/es/later"]}
    common = {"act": 1, "al": "http://127.0.0.1/landing", "ec": [base + "/ec/click"], "es": reports}
    if kind == "none":
        # Answers of 39 bytes or less are refused before they are read.
        return {"res": 1, "co": 0, "mg": "", "ad": [], "note": "no ad for this slot"}
    if kind == "text":
        ad = {"at": 1, "ati": "Tilefall Deluxe", "ast": "Five colours, no waiting", "ate": "Tap to learn more"}
    elif kind == "html":
        ad = {"at": 4, "xs": "<a href='http://127.0.0.1/landing'>An HTML banner</a>", "as": "640x100"}
    else:
        ad = {"at": 0 if kind == "picture" else 3, "api": [base + "/picture/" + kind]}
    ad.update(common)
    return {"res": 1, "co": 1, "mg": "", "ad": [ad]}


def second_feed_answer(base):
    page = "<html><body><a href='http://127.0.0.1/landing'>Second feed banner</a></body></html>"
    return {"msg": "SUCCESS", "count": 1, "ads": [{"height": "100", "src": base + "/", "page": page}]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=6602)
    parser.add_argument("--kind", choices=["text", "picture", "html", "interstitial", "none"], default="picture")
    args = parser.parse_args()
    base = "http://127.0.0.1:%d" % args.port

    class Handler(BaseHTTPRequestHandler):
        def reply(self, status, body, content_type):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            length = min(int(self.headers.get("Content-Length", "0") or 0), 1 << 20)
            self.rfile.read(length)
            if self.path == "/agent/openRequest.do":
                answer = first_feed_answer(args.kind, base)
            elif self.path == "/v10/getad":
                answer = second_feed_answer(base)
            else:
                return self.reply(404, b"", "text/plain")
            self.reply(200, json.dumps(answer).encode(), "application/json")

        def do_GET(self):
            if self.path.startswith("/picture/"):
                picture = PICTURES.get(self.path[len("/picture/"):])
                if picture and picture.exists():
                    suffix = "png" if picture.suffix == ".png" else "jpeg"
                    return self.reply(200, picture.read_bytes(), "image/" + suffix)
                return self.reply(404, b"", "text/plain")
            self.reply(200, b"ok", "text/plain")

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("ad demo server on %s, kind %s" % (base, args.kind), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
