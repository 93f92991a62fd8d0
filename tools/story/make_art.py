#!/usr/bin/env python3
"""Draws the art of the four story pages as SVG.

Each page is one drawing on the 800 x 600 design stage. Its pieces are top-level groups with
ids ("sky", "moon", "drop", ...); the game rasterises every piece on its own and moves it in code,
so a piece's place in the drawing is its home on the page. The illustration sits in a panel
(x 20..780, y 14..474) and the captions go in the band below it. Only what Qt SVG renders is
used: paths, shapes, gradients and groups (no filters, masks or clip paths).

    python3 tools/story/make_art.py          # writes assets/story/page_*.svg
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
from svg import Rng, Svg, circle, ellipse, group, path, poly, rect, star_points  # noqa: E402

OUT = os.path.join(ROOT, "assets", "story")
W, H = 800, 600
PANEL = (20, 14, 760, 460)  # x, y, width, height
PX, PY, PW, PH = PANEL
BOTTOM = PY + PH


def fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def smooth(points, close_to=None):
    """A path through the points with gentle curves (Catmull-Rom turned into Beziers)."""
    d = "M%s %s" % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % tuple(fmt(v) for v in (*c1, *c2, *p2))
    if close_to is not None:
        d += " L%s %s L%s %s Z" % (fmt(points[-1][0]), fmt(close_to), fmt(points[0][0]), fmt(close_to))
    return d


def hill(points, fill, bottom=BOTTOM + 40, **kw):
    return path(smooth(points, close_to=bottom), fill=fill, **kw)


def frame_piece(svg, edge="#ffffff", line="#3b4a66"):
    """White paper outside the panel's rounded corners, and the panel's border."""
    r = 26
    x0, y0, x1, y1 = PX, PY, PX + PW, PY + PH
    rounded = ("M%d %d H%d A%d %d 0 0 1 %d %d V%d A%d %d 0 0 1 %d %d H%d A%d %d 0 0 1 %d %d V%d A%d %d 0 0 1 %d %dZ"
               % (x0 + r, y0, x1 - r, r, r, x1, y0 + r, y1 - r, r, r, x1 - r, y1, x0 + r, r, r, x0, y1 - r,
                  y0 + r, r, r, x0 + r, y0))
    outer = "M%d %d H%d V%d H%d Z " % (x0 - 4, y0 - 4, x1 + 4, y1 + 4, x0 - 4)
    svg.add(group([
        path(outer + rounded, fill=edge, fill_rule="evenodd"),
        path(rounded, fill="none", stroke=line, stroke_width=5),
        path(rounded, fill="none", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.35,
             transform="translate(0 2)"),
    ], id="frame"))


def sky(svg, stops, radial=False):
    fill = svg.radial(stops, cx=0.5, cy=0.35, r=0.75) if radial else svg.linear(stops)
    svg.add(group(rect(PX - 2, PY - 2, PW + 4, PH + 4, fill=fill), id="sky"))


def stars(svg, ident, seed, count, box, colour="#ffffff", big=0.15):
    rng = Rng(seed)
    x0, y0, x1, y1 = box
    parts = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if rng.next() < big:
            parts.append(path(poly(star_points(x, y, 5.5, 1.6, 4, rot=0)), fill=colour))
        else:
            parts.append(circle(x, y, rng.uniform(0.8, 1.9), fill=colour, opacity=rng.uniform(0.55, 1)))
    svg.add(group(parts, id=ident))


def drop_shape(cx, cy, s=1.0):
    """A teardrop 56 wide and 78 tall around (cx, cy), point up."""
    def p(x, y):
        return "%s %s" % (fmt(cx + x * s), fmt(cy + y * s))
    return ("M%s C%s %s %s A%s %s 0 0 1 %s C%s %s %sZ"
            % (p(0, -40), p(9, -24), p(28, -6), p(28, 12), fmt(28 * s), fmt(28 * s), p(-28, 12),
               p(-28, -6), p(-9, -24), p(0, -40)))


def drop(svg, ident, cx, cy, body=("#c8ff7a", "#58d23a", "#248f1e"), look_up=False, extra=None, s=1.0,
         outline="#1b5e16"):
    """The hero: a drop of glowing goo with big eyes."""
    fill = svg.radial([(0, body[0]), (0.55, body[1]), (1, body[2])], cx=0.38, cy=0.42, r=0.7)
    ey = -3 if look_up else 0
    parts = [
        path(drop_shape(cx, cy, s), fill=fill, stroke=outline, stroke_width=2.5 * s),
        ellipse(cx - 12 * s, cy - 14 * s, 5 * s, 9 * s, fill="#ffffff", opacity=0.55,
                transform="rotate(-25 %s %s)" % (fmt(cx - 12 * s), fmt(cy - 14 * s))),
    ]
    for side in (-1, 1):
        ex = cx + side * 10 * s
        parts.append(ellipse(ex, cy + 6 * s, 7 * s, 8.5 * s, fill="#ffffff", stroke=outline, stroke_width=1.2 * s))
        parts.append(circle(ex + 1.2 * s, cy + (6 + ey) * s, 3.8 * s, fill="#1d2333"))
        parts.append(circle(ex + 2.4 * s, cy + (4.6 + ey) * s, 1.3 * s, fill="#ffffff"))
    parts.append(path("M%s %s Q%s %s %s %s" % (fmt(cx - 7 * s), fmt(cy + 20 * s), fmt(cx), fmt(cy + 27 * s),
                                               fmt(cx + 7 * s), fmt(cy + 20 * s)),
                      fill="none", stroke=outline, stroke_width=2.2 * s, stroke_linecap="round"))
    parts.append(ellipse(cx - 17 * s, cy + 17 * s, 4 * s, 2.4 * s, fill="#ff8fa3", opacity=0.6))
    parts.append(ellipse(cx + 17 * s, cy + 17 * s, 4 * s, 2.4 * s, fill="#ff8fa3", opacity=0.6))
    if extra:
        parts.append(extra)
    svg.add(group(parts, id=ident))


def glow(svg, ident, cx, cy, r, colour, strength=0.55):
    fill = svg.radial([(0, colour, strength), (0.5, colour, strength * 0.35), (1, colour, 0)])
    svg.add(group(circle(cx, cy, r, fill=fill), id=ident))


def pipe_stroke(svg, d, width=30, colours=("#9aa684", "#5f6b4b", "#cfd8b8")):
    """A round pipe along a path: dark rim, body and a highlight."""
    dark, body, light = colours[1], colours[0], colours[2]
    return [
        path(d, fill="none", stroke=dark, stroke_width=width + 6, stroke_linecap="butt", stroke_linejoin="round"),
        path(d, fill="none", stroke=body, stroke_width=width, stroke_linecap="butt", stroke_linejoin="round"),
        path(d, fill="none", stroke=light, stroke_width=width * 0.22, stroke_linecap="butt",
             stroke_linejoin="round", stroke_opacity=0.7, transform="translate(0 %s)" % fmt(-width * 0.22)),
    ]


def collar(x, y, w, h, colours=("#b5bf9c", "#5f6b4b")):
    return rect(x - w / 2, y - h / 2, w, h, rx=4, fill=colours[0], stroke=colours[1], stroke_width=3)


def pine(x, y, h, fill="#0d2133", snow=None):
    w = h * 0.55
    parts = [rect(x - h * 0.05, y - h * 0.15, h * 0.1, h * 0.18, fill="#3a2a1c")]
    for i in range(3):
        top = y - h + i * h * 0.25
        base = top + h * 0.5
        half = w * (0.45 + 0.22 * i)
        parts.append(path(poly([(x, top), (x + half, base), (x - half, base)]), fill=fill))
        if snow:
            parts.append(path(poly([(x, top), (x + half * 0.45, top + h * 0.22), (x, top + h * 0.17),
                                    (x - half * 0.45, top + h * 0.22)]), fill=snow))
    return group(parts)


def cloud(cx, cy, s, fill="#ffffff", opacity=1.0):
    parts = [ellipse(cx, cy, 60 * s, 22 * s), ellipse(cx - 35 * s, cy + 4 * s, 34 * s, 18 * s),
             ellipse(cx + 38 * s, cy + 5 * s, 30 * s, 16 * s), ellipse(cx + 5 * s, cy - 15 * s, 34 * s, 22 * s)]
    return group(parts, fill=fill, opacity=opacity)


def snowflake(cx, cy, r, colour="#ffffff"):
    arms = []
    for i in range(6):
        a = math.radians(i * 60)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        arms.append("M%s %s L%s %s" % (fmt(cx), fmt(cy), fmt(x), fmt(y)))
        for t, b in ((0.55, 0.35),):
            bx, by = cx + r * t * math.cos(a), cy + r * t * math.sin(a)
            for side in (-1, 1):
                aa = a + side * math.radians(45)
                arms.append("M%s %s L%s %s" % (fmt(bx), fmt(by), fmt(bx + r * b * math.cos(aa)),
                                               fmt(by + r * b * math.sin(aa))))
    return path(" ".join(arms), fill="none", stroke=colour, stroke_width=r * 0.22, stroke_linecap="round")


# --- page one: the night hills ---------------------------------------------------------------

def page_one():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, fill="#ffffff"))
    sky(svg, [(0, "#0a1533"), (0.55, "#1b3566"), (1, "#3d5f93")])
    stars(svg, "stars-a", 11, 60, (PX, PY, PX + PW, PY + 260))
    stars(svg, "stars-b", 29, 50, (PX, PY, PX + PW, PY + 240), colour="#fff6c8")
    glow(svg, "moon-glow", 630, 100, 110, "#fff3b0", 0.45)
    moon = svg.radial([(0, "#fffbe6"), (0.7, "#f5e6a8"), (1, "#d9c47a")], cx=0.4, cy=0.4, r=0.65)
    svg.add(group([circle(630, 100, 44, fill=moon),
                   circle(615, 88, 8, fill="#e2cf86", opacity=0.7), circle(645, 112, 11, fill="#e2cf86", opacity=0.6),
                   circle(640, 80, 5, fill="#e2cf86", opacity=0.6)], id="moon"))
    svg.add(group([hill([(0, 300), (120, 268), (260, 300), (420, 250), (600, 292), (720, 262), (820, 290)], "#243d63")],
                  id="hills-back"))
    svg.add(group([hill([(0, 350), (150, 322), (330, 356), (520, 312), (690, 344), (820, 320)], "#1a314f"),
                   pine(470, 318, 46, "#13263d"), pine(500, 322, 36, "#13263d"), pine(690, 342, 40, "#13263d"),
                   pine(120, 330, 42, "#13263d")], id="hills-mid"))
    # The old pipe rises from the front hill and bends to the right.
    d = "M190 500 V350 Q190 318 222 318 H262"
    svg.add(group(pipe_stroke(svg, d, 32) + [collar(190, 410, 46, 16), collar(262, 318, 16, 48),
                                             circle(232, 304, 3, fill="#3f4a31"), circle(204, 332, 3, fill="#3f4a31")],
                  id="pipe"))
    svg.add(group([hill([(0, 380), (110, 360), (250, 392), (420, 372), (600, 404), (820, 380)], "#0f2238"),
                   pine(60, 380, 70, "#0a1a2c"), pine(735, 396, 60, "#0a1a2c")], id="hills-front"))
    # Four new pipes that lay themselves from the old pipe's mouth to the right edge.
    for i in range(4):
        x = 270 + i * 128
        svg.add(group(pipe_stroke(svg, "M%d 318 H%d" % (x, x + 128), 30, ("#f3d04a", "#9c7a12", "#fff3b5"))
                      + [collar(x + 124, 318, 12, 44, ("#ffe27a", "#9c7a12"))], id="road-%d" % i))
    glow(svg, "drop-glow", 300, 300, 70, "#b6ff6a", 0.6)
    drop(svg, "drop", 300, 300)
    frame_piece(svg)
    return svg


# --- page two: the snowy hills ---------------------------------------------------------------

PAGE_TWO_PIPE = [(60, 420), (230, 420), (230, 330), (430, 330), (430, 230), (640, 230), (640, 150), (800, 150)]


def page_two():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, fill="#ffffff"))
    sky(svg, [(0, "#7fa6cf"), (0.6, "#bcd6ec"), (1, "#e8f2fa")])
    svg.add(group(path(poly(star_points(738, 54, 20, 6, 4, rot=0)), fill="#fff7c2", stroke="#ffe066", stroke_width=2),
                  id="twinkle"))
    glow(svg, "twinkle-glow", 738, 54, 60, "#fff7c2", 0.8)
    svg.add(group(cloud(180, 80, 1.0, "#ffffff", 0.92), id="cloud-0"))
    svg.add(group(cloud(540, 110, 0.8, "#f4f8fc", 0.9), id="cloud-1"))
    far = [(0, 250), (90, 190), (160, 230), (260, 160), (360, 240), (470, 175), (560, 235), (680, 165), (820, 230)]
    svg.add(group([path(poly(far + [(820, 520), (0, 520)]), fill="#c9dcee"),
                   path(poly([(90, 190), (112, 206), (76, 205)]), fill="#ffffff"),
                   path(poly([(260, 160), (292, 188), (236, 186)]), fill="#ffffff"),
                   path(poly([(470, 175), (498, 198), (446, 197)]), fill="#ffffff"),
                   path(poly([(680, 165), (712, 192), (652, 190)]), fill="#ffffff")], id="snow-far"))
    svg.add(group([hill([(0, 330), (160, 300), (350, 340), (560, 290), (820, 320)], "#e4eef8"),
                   pine(120, 318, 48, "#2f5a57", "#ffffff"), pine(150, 322, 36, "#2f5a57", "#ffffff"),
                   pine(600, 300, 50, "#2f5a57", "#ffffff"), pine(632, 306, 38, "#2f5a57", "#ffffff")],
                  id="snow-hills"))
    d = "M" + " L".join("%d %d" % p for p in PAGE_TWO_PIPE)
    frost = ("#c6e3f2", "#5b86a3", "#ffffff")
    bits = pipe_stroke(svg, d, 28, frost)
    for (x, y) in PAGE_TWO_PIPE[1:-1]:
        bits.append(collar(x, y, 40, 40, ("#e3f2fa", "#5b86a3")))
    svg.add(group(bits, id="pipe"))
    icicles = []
    rng = Rng(5)
    for (x0, y0), (x1, y1) in zip(PAGE_TWO_PIPE, PAGE_TWO_PIPE[1:]):
        if y0 != y1:
            continue
        x = x0 + 26
        while x < x1 - 22:
            h = rng.uniform(10, 26)
            icicles.append(path(poly([(x - 4, y0 + 16), (x + 4, y0 + 16), (x, y0 + 16 + h)]), fill="#eaf7ff",
                                stroke="#8fb8d4", stroke_width=1))
            x += rng.uniform(16, 30)
    svg.add(group(icicles, id="icicles"))
    svg.add(group([hill([(0, 430), (140, 410), (300, 440), (500, 418), (680, 446), (820, 424)], "#f7fbff"),
                   hill([(0, 452), (200, 440), (420, 462), (620, 446), (820, 458)], "#dde9f4")], id="snow-front"))
    gust = [path("M%d %d q40 -18 80 0 t80 0 q22 10 30 -6" % (x, y), fill="none", stroke="#ffffff", stroke_width=4,
                 stroke_linecap="round", opacity=0.85) for x, y in ((60, 250), (140, 290), (40, 330))]
    svg.add(group(gust, id="gust"))
    svg.add(group(snowflake(400, 40, 8), id="flake"))
    scarf = group([path("M-24 22 Q0 34 24 22 L26 30 Q0 42 -26 30Z", fill="#e8414a", stroke="#8e1c24", stroke_width=1.5),
                   path("M12 30 L22 52 L10 54 L4 34Z", fill="#e8414a", stroke="#8e1c24", stroke_width=1.5)],
                  transform="translate(90 380)")
    glow(svg, "drop-glow", 90, 380, 64, "#b6ff6a", 0.45)
    drop(svg, "drop", 90, 380, body=("#d6ffa0", "#6ad84c", "#2e9a26"), extra=scarf)
    frame_piece(svg)
    return svg


# --- page three: outer space -----------------------------------------------------------------

def page_three():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, fill="#ffffff"))
    sky(svg, [(0, "#3a1a6b"), (0.5, "#1b0f3d"), (1, "#070616")], radial=True)
    for ident, cx, cy, r, col in (("nebula-0", 200, 330, 190, "#ff5fa2"), ("nebula-1", 620, 160, 210, "#4fc3ff")):
        fill = svg.radial([(0, col, 0.35), (0.6, col, 0.12), (1, col, 0)])
        svg.add(group(ellipse(cx, cy, r, r * 0.7, fill=fill), id=ident))
    stars(svg, "stars-a", 41, 90, (PX, PY, PX + PW, BOTTOM), big=0.2)
    stars(svg, "stars-b", 77, 70, (PX, PY, PX + PW, BOTTOM), colour="#cfe8ff", big=0.2)
    # A ringed planet.
    body = svg.radial([(0, "#ffd08a"), (0.7, "#f08a3c"), (1, "#a34b1c")], cx=0.4, cy=0.35, r=0.7)
    svg.add(group([ellipse(170, 130, 92, 22, fill="none", stroke="#f7e1b0", stroke_width=7, opacity=0.9,
                           transform="rotate(-16 170 130)"),
                   circle(170, 130, 52, fill=body),
                   path("M122 118 Q170 104 218 118", fill="none", stroke="#ffe3b3", stroke_width=6, opacity=0.5),
                   path("M124 146 Q170 160 216 146", fill="none", stroke="#c9622a", stroke_width=7, opacity=0.6),
                   # The ring's near half passes in front of the planet.
                   path("M78 130 A92 22 0 0 0 262 130", fill="none", stroke="#f7e1b0", stroke_width=7,
                        transform="rotate(-16 170 130)")], id="planet"))
    moon = svg.radial([(0, "#f2f2f5"), (0.7, "#c7c9d6"), (1, "#8d90a6")], cx=0.4, cy=0.35, r=0.7)
    svg.add(group([circle(640, 350, 62, fill=moon), circle(620, 330, 12, fill="#a9acbd"),
                   circle(662, 372, 16, fill="#a9acbd"), circle(668, 330, 7, fill="#a9acbd"),
                   circle(606, 378, 6, fill="#a9acbd")], id="moon"))
    tail = svg.linear([(0, "#ffffff", 0), (1, "#bfe9ff", 0.9)], x1=1, y1=0, x2=0, y2=0)
    svg.add(group([path("M600 60 L740 20 L742 34 Z", fill=tail), circle(600, 62, 8, fill="#ffffff"),
                   circle(600, 62, 14, fill="#bfe9ff", opacity=0.35)], id="comet"))
    for ident, cx, cy, col, dark in (("portal-a", 330, 200, "#6cf06a", "#1d7a2a"), ("portal-b", 560, 250, "#ffb14a", "#9a4f0c")):
        inner = svg.radial([(0, "#ffffff", 0.9), (0.5, col, 0.5), (1, col, 0.05)])
        svg.add(group([ellipse(cx, cy, 36, 44, fill=inner), ellipse(cx, cy, 36, 44, fill="none", stroke=dark,
                                                                      stroke_width=11),
                       ellipse(cx, cy, 36, 44, fill="none", stroke=col, stroke_width=6)], id=ident))
    d = "M120 500 V300 Q120 270 150 270 H200"
    space = ("#b9c4d6", "#4a5674", "#f1f5ff")
    svg.add(group(pipe_stroke(svg, d, 28, space) + [collar(120, 420, 42, 14, ("#dfe6f2", "#4a5674")),
                                                     collar(200, 270, 14, 42, ("#dfe6f2", "#4a5674"))], id="pipe"))
    svg.add(group([cloud(110, 470, 1.6, "#efe6ff", 0.95), cloud(330, 490, 1.4, "#e4dbfa", 0.95),
                   cloud(560, 475, 1.7, "#efe6ff", 0.95), cloud(760, 490, 1.4, "#e4dbfa", 0.95)], id="clouds-low"))
    helmet = svg.radial([(0, "#ffffff", 0.05), (0.8, "#bfe9ff", 0.18), (1, "#e8f8ff", 0.65)])
    bubble = group([circle(0, 2, 46, fill=helmet, stroke="#e8f8ff", stroke_width=2.5),
                    path("M-30 -20 Q-22 -36 -4 -40", fill="none", stroke="#ffffff", stroke_width=4,
                         stroke_linecap="round", opacity=0.8)], transform="translate(230 270)")
    drop(svg, "drop", 230, 270, extra=bubble)
    frame_piece(svg)
    return svg


# --- page four: the end of the journey -------------------------------------------------------

RAINBOW = (330, 430, 250)  # centre x, centre y, outer radius: the arc runs from x 80 to x 580


def page_four():
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, fill="#ffffff"))
    sky(svg, [(0, "#6fc0ef"), (0.65, "#bfe6f7"), (1, "#fff1c9")])
    rays = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 5), math.radians(i * 30 + 5)
        rays.append(path(poly([(680, 90), (680 + 150 * math.cos(a0), 90 + 150 * math.sin(a0)),
                               (680 + 150 * math.cos(a1), 90 + 150 * math.sin(a1))]), fill="#fff6b3", opacity=0.55))
    svg.add(group(rays, id="sun-rays"))
    sun = svg.radial([(0, "#fffbe0"), (0.7, "#ffe266"), (1, "#ffc233")])
    svg.add(group(circle(680, 90, 46, fill=sun), id="sun"))
    svg.add(group(cloud(170, 90, 0.9, "#ffffff", 0.95), id="cloud-0"))
    cx, cy, r = RAINBOW
    bands = ["#ff5a5a", "#ff9f40", "#ffe14d", "#6ad45a", "#4fb6ff", "#9a6cff"]
    arcs = []
    for i, col in enumerate(bands):
        rr = r - 10 - i * 13
        arcs.append(path("M%d %d A%d %d 0 0 1 %d %d" % (cx - rr, cy, rr, rr, cx + rr, cy), fill="none", stroke=col,
                         stroke_width=13, opacity=0.85))
    svg.add(group(arcs, id="rainbow"))
    svg.add(group([hill([(0, 400), (160, 372), (330, 398), (520, 366), (700, 392), (820, 380)], "#7fd16a"),
                   hill([(0, 440), (200, 420), (420, 446), (640, 424), (820, 436)], "#5bb84e")], id="hills"))
    water = svg.linear([(0, "#8ff3ff"), (1, "#1fa3c9")])
    svg.add(group([ellipse(cx + r - 60, 432, 150, 34, fill="#3e8f3a"),
                   ellipse(cx + r - 60, 430, 140, 28, fill=water),
                   ellipse(cx + r - 80, 422, 60, 6, fill="#ffffff", opacity=0.55)], id="pool"))
    # The pipe over the hills, and the last pipe, which bends down over the rainbow's top.
    gold = ("#f3d04a", "#9c7a12", "#fff3b5")
    svg.add(group(pipe_stroke(svg, "M10 60 H240", 30, gold) + [collar(240, 60, 14, 44, ("#ffe27a", "#9c7a12"))],
                  id="pipe"))
    svg.add(group(pipe_stroke(svg, "M240 60 Q280 60 280 100", 30, gold)
                  + [collar(280, 102, 44, 14, ("#ffe27a", "#9c7a12"))], id="pipe-last"))
    splash = []
    for i in range(9):
        a = math.radians(200 + i * 17.5)
        x, y = cx + r - 60 + 40 * math.cos(a), 420 + 40 * math.sin(a)
        splash.append(path(drop_shape(x, y, 0.22), fill="#bff8ff", stroke="#1fa3c9", stroke_width=1.5,
                           transform="rotate(%s %s %s)" % (fmt(math.degrees(a) + 90), fmt(x), fmt(y))))
    svg.add(group(splash, id="splash"))
    # The crowd waiting at the pool, each drop its own colour.
    crowd = [(("#ffb3b3", "#ff5a5a", "#b52a2a"), "#7a1a1a"), (("#b3dcff", "#4fa3ff", "#1f5fb5"), "#123d7a"),
             (("#ffe0a8", "#ffa63d", "#b8661a"), "#7a3f0e"), (("#e2c8ff", "#a36cff", "#5e2fb5"), "#3a1a7a"),
             (("#ffc8ec", "#ff6cc4", "#b52f83"), "#7a1a55"), (("#c8fff4", "#3fe0c4", "#1a9a86"), "#0e5c50")]
    for i, (colours, line) in enumerate(crowd):
        drop(svg, "buddy-%d" % i, 360 + i * 70, 392, body=colours, s=0.62, outline=line)
    drop(svg, "drop", 280, 150)
    the_end(svg, 480, 150)
    frame_piece(svg)
    return svg


def the_end(svg, cx, baseline, size=76):
    from ttfpath import font
    d = font("display").text_path("The End", size, cx, baseline, "middle", tracking=size * 0.03)
    fill = svg.linear([(0, "#fff6c0"), (0.5, "#ffd23f"), (1, "#ff8a1f")], 0, baseline - size * 0.75, 0, baseline,
                      user=True)
    svg.add(group([path(d, fill="#000000", fill_opacity=0.25, stroke="#000000", stroke_opacity=0.25,
                        stroke_width=12, stroke_linejoin="round", transform="translate(4 6)"),
                   path(d, fill="#5a2a7a", stroke="#5a2a7a", stroke_width=12, stroke_linejoin="round"),
                   path(d, fill="#ffffff", stroke="#ffffff", stroke_width=4, stroke_linejoin="round"),
                   path(d, fill=fill)], id="the-end"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("page_one", page_one), ("page_two", page_two), ("page_three", page_three),
                       ("page_four", page_four)):
        target = os.path.join(OUT, name + ".svg")
        make().save(target)
        print(os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
