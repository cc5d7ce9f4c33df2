"""Small SVG building blocks shared by every picture: one visual style for panels, buttons and icons.

Every helper returns an SVG fragment string. `Doc` collects definitions (gradients, filters) with
unique ids so fragments can be combined freely inside one picture.
"""

import math
from xml.sax.saxutils import escape

FONT_LATIN = "Liberation Sans"
FONT_FUN = "Comic Neue"
FONT_CJK = "Noto Sans CJK SC"
# Traditional Chinese pictures: the same font family with the traditional glyph forms.
FONT_CJK_TC = "Noto Sans CJK TC"

# Button and accent colour schemes: (top, bottom, rim, text shadow).
SCHEMES = {
    "orange": ("#ffd25e", "#ff8422", "#b9500c", "#8a3a06"),
    "green": ("#9af57a", "#27b24c", "#16702f", "#0e4d20"),
    "blue": ("#7fd8ff", "#2c7de3", "#1a4c9e", "#123670"),
    "violet": ("#bf9cff", "#6b47db", "#3c2792", "#2a1b69"),
    "red": ("#ff9a8e", "#e23a48", "#96192a", "#6d0f1c"),
    "grey": ("#d4d4de", "#8d8ca0", "#5c5b6e", "#3e3d4c"),
    "gold": ("#fff3a6", "#ffbe2e", "#b5780a", "#7a4f04"),
    "teal": ("#8ff2e6", "#1fb3b0", "#0f6e73", "#0a4c50"),
}

PANEL_TOP = "#3b3190"
PANEL_BOTTOM = "#1f1857"
PANEL_RIM = "#b4a6ff"


def mix(c1, c2, t):
    """Blend two #rrggbb colours (t = 0 gives c1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def rgb(r, g, b):
    return f"#{r:02x}{g:02x}{b:02x}"


class Doc:
    """One SVG picture of a fixed pixel size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, base):
        self._n += 1
        return f"{base}{self._n}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
        f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>')
        return f"url(#{gid})"

    def shadow(self, blur=4, dy=3, opacity=0.45, colour="#050216"):
        fid = self.uid("sh")
        self.defs.append(
            f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="o"/>'
            f'<feFlood flood-color="{colour}" flood-opacity="{opacity}"/>'
            f'<feComposite in2="o" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{fid})"

    def glow(self, blur=6, colour="#ffffff", opacity=0.8):
        fid = self.uid("gl")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}" result="b"/>'
            f'<feFlood flood-color="{colour}" flood-opacity="{opacity}"/>'
            f'<feComposite in2="b" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        return f"url(#{fid})"

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
        return f"url(#{fid})"

    def add(self, *frags):
        self.body.extend(frags)
        return self

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


def g(content, transform="", filt=None, opacity=None):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if filt:
        attrs += f' filter="{filt}"'
    if opacity is not None:
        attrs += f' opacity="{opacity}"'
    return f"<g{attrs}>{content}</g>"


def rrect(x, y, w, h, r, fill, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}"{s}{o}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}{o}/>'


def path(d, fill="none", stroke=None, sw=0, opacity=None, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}{extra}/>'


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def text(x, y, s, size, fill="#ffffff", family=FONT_FUN, weight="bold", anchor="middle", stroke=None, sw=0,
         spacing=0, extra=""):
    """Centred text; a stroke is drawn as a separate layer below the fill so outlines never eat glyphs."""
    fam = f"{family}, {FONT_CJK}, {FONT_LATIN}"
    common = (f'x="{x}" y="{y}" font-family="{fam}" font-size="{size}" font-weight="{weight}" '
              f'text-anchor="{anchor}" letter-spacing="{spacing}"{extra}')
    out = ""
    if stroke:
        out += (f'<text {common} fill="{stroke}" stroke="{stroke}" stroke-width="{sw}" '
                f'stroke-linejoin="round">{escape(s)}</text>')
    out += f'<text {common} fill="{fill}">{escape(s)}</text>'
    return out


# --- composite pieces -----------------------------------------------------------------------------------------

def panel(d, x, y, w, h, r=30, top=PANEL_TOP, bottom=PANEL_BOTTOM, rim=PANEL_RIM, shadow=True, alpha=1.0):
    """The dialog panel: deep violet body, light rim, inner sheen, soft drop shadow."""
    body = d.linear([(0, top, alpha), (1, bottom, alpha)])
    sheen = d.linear([(0, "#ffffff", 0.16), (0.5, "#ffffff", 0.0)])
    parts = rrect(x, y, w, h, r, body, stroke=rim, sw=4)
    parts += rrect(x + 7, y + 7, w - 14, h - 14, max(r - 6, 4), "none", stroke="#ffffff", sw=1.5, opacity=0.22)
    parts += rrect(x + 4, y + 4, w - 8, h * 0.45, max(r - 3, 4), sheen)
    # a few faint twinkles in the corners keep big panels from looking empty
    for fx, fy, fr in ((0.08, 0.05, 9), (0.15, 0.09, 5), (0.92, 0.95, 8), (0.85, 0.92, 4.5)):
        if w > 200 and h > 200:
            parts += sparkle(x + w * fx, y + h * fy, fr, "#ffffff", opacity=0.35)
    return g(parts, filt=d.shadow(8, 6, 0.55) if shadow else None)


def button(d, x, y, w, h, scheme="orange", pressed=False, r=None):
    """Glossy pill button with a darker rim below; pressed sinks and darkens."""
    top, bottom, rim, _ = SCHEMES[scheme]
    if pressed:
        top, bottom = mix(top, "#000000", 0.18), mix(bottom, "#000000", 0.18)
    r = h / 2 if r is None else r
    lip = 0 if pressed else max(4, h * 0.07)
    yy = y + (max(4, h * 0.07) if pressed else 0)
    body_h = h - max(4, h * 0.07)
    parts = rrect(x, yy + lip, w, body_h, r, rim)
    parts += rrect(x, yy, w, body_h, r, d.linear([(0, top), (1, bottom)]), stroke=mix(rim, "#000000", 0.1), sw=2)
    gl = d.linear([(0, "#ffffff", 0.7), (1, "#ffffff", 0.08)])
    parts += rrect(x + r * 0.35, yy + 4, w - r * 0.7, body_h * 0.42, min(r, body_h * 0.21), gl)
    return g(parts, filt=d.shadow(3, 3, 0.45))


def round_button(d, cx, cy, rad, scheme="violet", pressed=False):
    top, bottom, rim, _ = SCHEMES[scheme]
    if pressed:
        top, bottom = mix(top, "#000000", 0.2), mix(bottom, "#000000", 0.2)
    parts = circle(cx, cy + 3, rad, rim)
    parts += circle(cx, cy, rad, d.linear([(0, top), (1, bottom)]), stroke=mix(rim, "#000000", 0.1), sw=2)
    gl = d.linear([(0, "#ffffff", 0.75), (1, "#ffffff", 0.05)])
    parts += f'<ellipse cx="{cx}" cy="{cy - rad * 0.42}" rx="{rad * 0.7}" ry="{rad * 0.42}" fill="{gl}"/>'
    return g(parts, filt=d.shadow(2.5, 2, 0.5))


def ribbon(d, x, y, w, h, scheme="red"):
    """Title ribbon with folded tails."""
    top, bottom, rim, _ = SCHEMES[scheme]
    t = h * 0.32
    dark = mix(rim, "#000000", 0.25)
    tail_l = path(f"M{x} {y + t} L{x + h * 0.9} {y + t} L{x + h * 0.9} {y + h + t * 0.6} L{x} {y + h + t * 0.6} "
                  f"L{x + h * 0.35} {y + t + (h + t * 0.6 - t) / 2} Z", fill=dark)
    tail_r = path(f"M{x + w} {y + t} L{x + w - h * 0.9} {y + t} L{x + w - h * 0.9} {y + h + t * 0.6} "
                  f"L{x + w} {y + h + t * 0.6} L{x + w - h * 0.35} {y + t + (h + t * 0.6 - t) / 2} Z", fill=dark)
    bx, bw = x + h * 0.55, w - h * 1.1
    body = rrect(bx, y, bw, h, h * 0.18, d.linear([(0, top), (1, bottom)]), stroke=rim, sw=3)
    gl = rrect(bx + 6, y + 4, bw - 12, h * 0.38, h * 0.14, d.linear([(0, "#ffffff", 0.55), (1, "#ffffff", 0.05)]))
    return g(tail_l + tail_r + body + gl, filt=d.shadow(4, 4, 0.5))


def coin(d, cx, cy, r):
    face = d.radial([(0, "#fff6b0"), (0.6, "#ffcc33"), (1, "#e09410")], cx=0.4, cy=0.35, r=0.7)
    parts = circle(cx, cy + r * 0.08, r, "#9a5f05")
    parts += circle(cx, cy, r, face, stroke="#b8760a", sw=max(1.5, r * 0.08))
    parts += circle(cx, cy, r * 0.7, "none", stroke="#c98a12", sw=max(1, r * 0.07), opacity=0.8)
    parts += path(star_points(cx, cy, r * 0.45, r * 0.2), fill="#fff3b0", stroke="#c98a12", sw=max(0.8, r * 0.04))
    parts += f'<ellipse cx="{cx - r * 0.3}" cy="{cy - r * 0.45}" rx="{r * 0.35}" ry="{r * 0.18}" fill="#ffffff" opacity="0.6"/>'
    return parts


def sparkle(cx, cy, r, fill="#ffffff", opacity=1.0):
    """Four-pointed twinkle."""
    k = r * 0.18
    return path(f"M{cx} {cy - r} Q{cx + k} {cy - k} {cx + r} {cy} Q{cx + k} {cy + k} {cx} {cy + r} "
                f"Q{cx - k} {cy + k} {cx - r} {cy} Q{cx - k} {cy - k} {cx} {cy - r} Z", fill=fill, opacity=opacity)
