"""Pictures of the puzzle board: pipes (glass, liquid, frost), the source, drain and portal pieces,
the blocker, the tile glows, the path highlights and the two draining sheets.

Every pipe, liquid, drain and portal picture is drawn in yellow: the level colours are hue
rotations of it, and yellow's rotation is the identity. Pieces draw in a 128 x 128 frame; the
shapes are shown unturned (straight: up-down, elbow: up-right, spigot: centre-down).
"""
import math

from svg import Svg, Rng, path, rect, circle, ellipse, group, poly, fmt, star_points

S = 128
C = 64

# Tube geometry, as offsets from the centre line.
OUTER = 32      # outer edge of the glass wall
WALL = 28       # centre of the wall
WALL_W = 8
INNER = 24      # inner edge of the wall: the liquid runs inside this
LIQUID = 22

GLASS_DARK = "#6E5F00"
GLASS_RIM = "#E4D11A"
GLASS_RIM_LIGHT = "#FFF6A0"
GLASS_BODY = "#FFFBE6"
LIQ = "#F5D617"
LIQ_DEEP = "#B99400"
LIQ_LIGHT = "#FFF9C4"


# --- centre-line offsets -------------------------------------------------------------------------
# k > 0 lies on the outer side (left of a straight, away from the elbow's inner corner).
def straight_off(k):
    x = C - k
    return ["M%s 0 L%s %d" % (fmt(float(x)), fmt(float(x)), S)]


def elbow_off(k):
    r = 24 + k
    x, y = C - k, C + k
    if r > 0.01:
        return ["M%s 0 L%s 40 A%s %s 0 0 0 88 %s L128 %s" % tuple(fmt(float(v)) for v in (x, x, r, r, y, y))]
    return ["M%s 0 L%s %s L128 %s" % tuple(fmt(float(v)) for v in (x, x, y, y))]


def spigot_off(k):
    k = abs(k)
    return ["M%s 128 L%s 64 A%s %s 0 0 1 %s 64 L%s 128" % tuple(fmt(float(v)) for v in (C - k, C - k, k, k, C + k, C + k))]


def cross_off(k):
    # The four corner walls of the junction (k taken as a distance from both centre lines).
    k = abs(k)
    a, b = C - k, C + k
    f = lambda v: fmt(float(v))
    return ["M%s 0 L%s %s L0 %s" % (f(a), f(a), f(a), f(a)),
            "M%s 0 L%s %s L128 %s" % (f(b), f(b), f(a), f(a)),
            "M%s 128 L%s %s L128 %s" % (f(b), f(b), f(b), f(b)),
            "M%s 128 L%s %s L0 %s" % (f(a), f(a), f(b), f(b))]


OFFSETS = {"Straight": straight_off, "Elbow": elbow_off, "Spigot": spigot_off, "Cross": cross_off}


def region(shape, k):
    """Closed area within offset k of the centre line."""
    f = lambda v: fmt(float(v))
    if shape == "Straight":
        return "M%s 0 L%s 128 L%s 128 L%s 0 Z" % (f(C - k), f(C - k), f(C + k), f(C + k))
    if shape == "Elbow":
        ro, ri = 24 + k, 24 - k
        inner = ("L%s 0" % f(C + k)) if ri <= 0.01 else ""
        d = "M%s 0 L%s 40 A%s %s 0 0 0 88 %s L128 %s L128 %s " % (f(C - k), f(C - k), f(ro), f(ro), f(C + k), f(C + k), f(C - k))
        if ri > 0.01:
            d += "L88 %s A%s %s 0 0 1 %s 40 L%s 0 Z" % (f(C - k), f(ri), f(ri), f(C + k), f(C + k))
        else:
            d += "L%s %s L%s 0 Z" % (f(C + k), f(C - k), f(C + k))
        return d
    if shape == "Spigot":
        return "M%s 128 L%s 64 A%s %s 0 0 1 %s 64 L%s 128 Z" % (f(C - k), f(C - k), f(k), f(k), f(C + k), f(C + k))
    if shape == "Cross":
        a, b = C - k, C + k
        return poly([(a, 0), (b, 0), (b, a), (128, a), (128, b), (b, b), (b, 128), (a, 128), (a, b), (0, b), (0, a), (a, a)])
    raise ValueError(shape)


ENDS = {"Straight": ["up", "down"], "Elbow": ["up", "right"], "Spigot": ["down"], "Cross": ["up", "right", "down", "left"]}
ROT = {"up": 0, "right": 90, "down": 180, "left": 270}


def strokes(shape, k, width, colour, opacity=1.0, both=True, cap="butt"):
    offs = OFFSETS[shape]
    ds = list(offs(k))
    if both and shape in ("Straight", "Elbow"):
        ds += offs(-k)
    return "".join(path(d, fill="none", stroke=colour, stroke_width=width, stroke_opacity=opacity,
                        stroke_linecap=cap, stroke_linejoin="round") for d in ds)


# --- glass -----------------------------------------------------------------------------------------
YELLOW = dict(dark=GLASS_DARK, rim=GLASS_RIM, rim_mid="#BFAE00", rim_light=GLASS_RIM_LIGHT, body=GLASS_BODY,
              liq=LIQ, liq_deep=LIQ_DEEP, liq_light=LIQ_LIGHT)


def collar(svg, end, pal=YELLOW):
    """The flange where the pipe meets its neighbour, drawn at the top edge and turned to `end`."""
    body = svg.linear([(0, pal["dark"]), (0.08, pal["rim_mid"]), (0.3, pal["rim"]), (0.45, pal["rim_light"]),
                       (0.6, pal["rim"]), (0.92, pal["rim_mid"]), (1, pal["dark"])], 0, 0, 1, 0)
    d = "M26 0 L102 0 L102 9 Q102 13 98 13 L30 13 Q26 13 26 9 Z"
    parts = [path(d, fill=body, stroke=pal["dark"], stroke_width=1.6, stroke_linejoin="round"),
             rect(30, 2.5, 68, 2.5, fill="#FFFFFF", fill_opacity=0.55),
             rect(30, 10, 68, 1.5, fill=pal["dark"], fill_opacity=0.35)]
    return group(parts, transform="rotate(%d 64 64)" % ROT[end])


def glass(shape, svg=None, pal=YELLOW, ends=None):
    """The empty glass tube. With `svg` given, returns the drawing for that document instead."""
    own = svg is None
    svg = svg or Svg(S, S)
    out = []
    # A pale, nearly white sheen: the liquid seen through the glass keeps its own colour.
    out.append(path(region(shape, INNER), fill=pal["body"], fill_opacity=0.16))
    out.append(strokes(shape, 20, 8, pal["rim"], 0.18))
    out.append(strokes(shape, WALL, WALL_W, pal["rim"]))
    out.append(strokes(shape, 30.5, 2.5, pal["rim_mid"], 0.9))
    out.append(strokes(shape, 24.6, 1.6, pal["rim_light"], 0.95))
    out.append(strokes(shape, OUTER, 1.8, pal["dark"]))
    if shape == "Spigot":
        out.append(path("M48 128 L48 64 A16 16 0 0 1 58 49.2", fill="none", stroke="#FFFFFF",
                        stroke_width=5, stroke_opacity=0.6, stroke_linecap="round"))
        out.append(path("M81 128 L81 70", fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.3))
    elif shape == "Cross":
        for seg in ("M48 0 L48 36", "M48 92 L48 128", "M0 48 L36 48", "M92 48 L128 48"):
            out.append(path(seg, fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.6))
        for seg in ("M81 0 L81 38", "M81 90 L81 128", "M0 81 L38 81", "M90 81 L128 81"):
            out.append(path(seg, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.3))
        # the round seat of the junction
        out.append(circle(64, 64, 12, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.35))
    else:
        out.append(strokes(shape, 16, 5, "#FFFFFF", 0.6, both=False))
        out.append(strokes(shape, -17, 2, "#FFFFFF", 0.3, both=False))
    for end in (ENDS[shape] if ends is None else ends):
        out.append(collar(svg, end, pal))
    if not own:
        return "".join(out)
    svg.add("".join(out))
    return svg


# --- liquid ----------------------------------------------------------------------------------------
def liquid(shape, svg=None, pal=YELLOW):
    own = svg is None
    svg = svg or Svg(S, S)
    LIQ, LIQ_DEEP, LIQ_LIGHT = pal["liq"], pal["liq_deep"], pal["liq_light"]
    out = [path(region(shape, LIQUID), fill=LIQ)]
    if shape == "Cross":
        out.append(strokes(shape, 19, 6, LIQ_DEEP, 0.5))
        for seg in ("M55 0 L55 128", "M0 55 L128 55"):
            out.append(path(seg, fill="none", stroke=LIQ_LIGHT, stroke_width=6, stroke_opacity=0.8))
        out.append(circle(64, 64, 9, fill=LIQ_LIGHT, fill_opacity=0.35))
    elif shape == "Spigot":
        out.append(path("M45 128 L45 64 A19 19 0 0 1 83 64 L83 128", fill="none", stroke=LIQ_DEEP,
                        stroke_width=6, stroke_opacity=0.5))
        out.append(path("M55 128 L55 64 A9 9 0 0 1 60 56", fill="none", stroke=LIQ_LIGHT, stroke_width=6,
                        stroke_opacity=0.8, stroke_linecap="round"))
    else:
        out.append(strokes(shape, 19, 6, LIQ_DEEP, 0.5))
        out.append(strokes(shape, 9, 6, LIQ_LIGHT, 0.8, both=False))
    # a few bubbles, so the liquid reads as liquid even when the glass and liquid colours match
    bubbles = {"Straight": [(70, 30, 3.5), (74, 92, 2.5), (60, 110, 2)],
               "Elbow": [(70, 22, 3.5), (104, 70, 2.5), (118, 58, 2)],
               "Cross": [(72, 24, 3), (104, 72, 2.5), (30, 70, 2), (66, 106, 2.5)],
               "Spigot": [(70, 80, 3.5), (60, 108, 2.5)]}[shape]
    for x, y, r in bubbles:
        out.append(circle(x, y, r, fill="#FFFFFF", fill_opacity=0.55, stroke=LIQ_DEEP, stroke_width=0.8, stroke_opacity=0.4))
    if not own:
        return "".join(out)
    svg.add("".join(out))
    return svg


# --- frost -----------------------------------------------------------------------------------------
def _on_border(a, b):
    return (a[0] == b[0] and a[0] in (0, S)) or (a[1] == b[1] and a[1] in (0, S))


def jagged(points, rng, amp=3.0, step=7.0):
    out = []
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        out.append(a)
        if _on_border(a, b):
            continue
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        pieces = max(1, int(length / step))
        nx, ny = -(b[1] - a[1]) / (length or 1), (b[0] - a[0]) / (length or 1)
        for j in range(1, pieces):
            t = j / pieces
            off = rng.uniform(-amp, amp)
            out.append((a[0] + (b[0] - a[0]) * t + nx * off, a[1] + (b[1] - a[1]) * t + ny * off))
    return out


def frost_outline(shape, k):
    if shape == "Straight":
        return [(C - k, 0), (C - k, S), (C + k, S), (C + k, 0)]
    if shape == "Cross":
        a, b = C - k, C + k
        return [(a, 0), (b, 0), (b, a), (S, a), (S, b), (b, b), (b, S), (a, S), (a, b), (0, b), (0, a), (a, a)]
    if shape == "Elbow":
        pts = [(C - k, 0), (C - k, 40)]
        r = 24 + k
        for i in range(1, 12):
            ang = math.radians(180 - 90 * i / 12)
            pts.append((88 + r * math.cos(ang), 40 + r * math.sin(ang)))
        pts += [(88, C + k), (S, C + k), (S, C - k), (C + k, C - k), (C + k, 0)]
        return pts
    raise ValueError(shape)


def inside(pt, polygon):
    x, y = pt
    c = False
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def frost(shape):
    rng = Rng({"Straight": 11, "Elbow": 23, "Cross": 37}[shape])
    svg = Svg(S, S)
    outline = frost_outline(shape, 35)
    rough = jagged(outline, rng, 3.2, 6.5)
    ice = svg.linear([(0, "#FFFFFF", 0.55), (0.5, "#D8F1FF", 0.28), (1, "#BCE6FF", 0.5)], 0, 0, 1, 1)
    out = [path(poly(rough), fill=ice, stroke="#FFFFFF", stroke_width=2.2, stroke_opacity=0.9, stroke_linejoin="round"),
           path(poly(rough), fill="none", stroke="#6FB6E0", stroke_width=0.9, stroke_opacity=0.8, stroke_linejoin="round")]
    # frosty crust along the walls
    inner_rough = jagged(frost_outline(shape, 25), rng, 2.5, 5)
    out.append(path(poly(inner_rough), fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.35, stroke_linejoin="round"))
    # crystals
    crystals = []
    tries = 0
    while len(crystals) < 9 and tries < 500:
        tries += 1
        p = (rng.uniform(8, 120), rng.uniform(8, 120))
        if inside(p, outline) and all(math.hypot(p[0] - q[0], p[1] - q[1]) > 22 for q in crystals):
            crystals.append(p)
    for i, (x, y) in enumerate(crystals):
        r = rng.uniform(5, 9)
        a0 = rng.uniform(0, 60)
        arms = []
        for j in range(3):
            a = math.radians(a0 + 60 * j)
            arms.append("M%s %s L%s %s" % (fmt(x - r * math.cos(a)), fmt(y - r * math.sin(a)), fmt(x + r * math.cos(a)), fmt(y + r * math.sin(a))))
        out.append(path("".join(arms), fill="none", stroke="#FFFFFF", stroke_width=1.8 if i % 2 else 1.2,
                        stroke_opacity=0.95, stroke_linecap="round"))
    for i in range(5):
        p = (rng.uniform(10, 118), rng.uniform(10, 118))
        if inside(p, outline):
            out.append(path(poly(star_points(p[0], p[1], 4.5, 1.2, 4)), fill="#FFFFFF", fill_opacity=0.95))
    svg.add("".join(out))
    return svg


# --- source valve ---------------------------------------------------------------------------------
def spigot_valve(svg=None):
    """The tap on top of the source: a chrome seat with a yellow hand wheel over the pipe's end."""
    own = svg is None
    svg = svg or Svg(S, S)
    chrome = svg.radial([(0, "#FFFFFF"), (0.45, "#D7DDE3"), (0.85, "#8C97A3"), (1, "#5B6571")], 0.4, 0.35, 0.65)
    wheel = svg.linear([(0, "#FFF58A"), (0.5, "#EAD21E"), (1, "#A88F00")], 0, 0, 1, 1)
    hub = svg.radial([(0, "#FFFBD0"), (0.6, "#F0D820"), (1, "#9A8300")], 0.4, 0.35, 0.6)
    out = []
    out.append(circle(64, 66, 33, fill="#000000", fill_opacity=0.18))
    out.append(circle(64, 64, 31, fill=chrome, stroke="#3E4752", stroke_width=1.8))
    out.append(circle(64, 64, 24, fill="none", stroke="#FFFFFF", stroke_width=1.5, stroke_opacity=0.6))
    # the wheel: a rim with four spokes
    spokes = []
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        spokes.append("M64 64 L%s %s" % (fmt(64 + 22 * math.cos(r)), fmt(64 + 22 * math.sin(r))))
    out.append(path("".join(spokes), stroke=GLASS_DARK, stroke_width=9, stroke_linecap="round", fill="none"))
    out.append(path("".join(spokes), stroke=wheel, stroke_width=6, stroke_linecap="round", fill="none"))
    out.append(circle(64, 64, 22, fill="none", stroke=GLASS_DARK, stroke_width=9))
    out.append(circle(64, 64, 22, fill="none", stroke=wheel, stroke_width=6))
    out.append(path("M46 54 A22 22 0 0 1 60 42.3", fill="none", stroke="#FFFFFF", stroke_width=2.2, stroke_opacity=0.8, stroke_linecap="round"))
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        out.append(circle(64 + 22 * math.cos(r), 64 + 22 * math.sin(r), 4.2, fill=hub, stroke=GLASS_DARK, stroke_width=1.3))
    out.append(circle(64, 64, 9, fill=hub, stroke=GLASS_DARK, stroke_width=1.6))
    out.append(circle(61, 61, 3, fill="#FFFFFF", fill_opacity=0.85))
    if not own:
        return "".join(out)
    svg.add("".join(out))
    return svg


# --- drain -----------------------------------------------------------------------------------------
def drain_base():
    """The basin under the drain: a dark round sink with a grate, not tinted."""
    svg = Svg(S, S)
    stone = svg.radial([(0, "#9AA6B3"), (0.8, "#6D7886"), (1, "#3C4450")], 0.45, 0.4, 0.6)
    hole = svg.radial([(0, "#02040A"), (0.55, "#0E1726"), (1, "#2E3D52")], 0.5, 0.5, 0.5)
    out = [rect(6, 6, 116, 116, rx=22, fill=stone, stroke="#2A313B", stroke_width=1.8),
           rect(9, 8, 110, 110, rx=20, fill="none", stroke="#FFFFFF", stroke_width=1.5, stroke_opacity=0.35),
           circle(64, 64, 50, fill=hole)]
    bars = []
    for i in range(-3, 4):
        x = 64 + i * 11
        h = math.sqrt(max(0, 30 ** 2 - (i * 11) ** 2))
        bars.append("M%s %s L%s %s" % (fmt(float(x)), fmt(64 - h), fmt(float(x)), fmt(64 + h)))
    out.append(path("".join(bars), stroke="#46566C", stroke_width=3.5, stroke_linecap="round", fill="none"))
    out.append(circle(64, 64, 31, fill="none", stroke="#46566C", stroke_width=3))
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        out.append(circle(64 + 53 * math.cos(r) * 1.05, 64 + 53 * math.sin(r) * 1.05, 3.2, fill="#C5CDD6", stroke="#2A313B", stroke_width=1))
    svg.add("".join(out))
    return svg


def drain_ring():
    """The glossy collar round the drain hole, tinted in the pipe colour."""
    svg = Svg(S, S)
    ring = svg.linear([(0, GLASS_RIM_LIGHT), (0.35, GLASS_RIM), (0.75, "#BFA900"), (1, "#8E7C00")], 0, 0, 0.6, 1)
    out = [circle(64, 64, 53, fill="none", stroke=GLASS_DARK, stroke_width=12),
           circle(64, 64, 53, fill="none", stroke=ring, stroke_width=9),
           path("M25 50 A41 41 0 0 1 56 12.6", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.7, stroke_linecap="round"),
           circle(64, 64, 47.5, fill="none", stroke="#000000", stroke_width=1.5, stroke_opacity=0.35)]
    svg.add("".join(out))
    return svg


def _spiral(cx, cy, r0, r1, a0, turns, steps=40):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        r = r0 + (r1 - r0) * t
        a = math.radians(a0 + 360 * turns * t)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, close=False)


def draining_sheet(portal=False, frames=26):
    """Liquid pooling and then swirling away, one 128 x 128 frame after another."""
    svg = Svg(S * frames, S)
    out = []
    for i in range(frames):
        ox = i * S
        parts = []
        if portal:
            # drawn into the spinning disc: the pool tightens into a bright point and is gone
            if i < 4:
                radius = 22 + 24 * i / 3
            else:
                t = (i - 4) / (frames - 5)
                radius = 46 * (1 - t) ** 1.4
            spin = 40 * i + 8 * i * i
        else:
            if i < 5:
                radius = 20 + 28 * i / 4
            else:
                t = (i - 5) / (frames - 6)
                radius = 48 * (1 - t) ** 1.3
            spin = 32 * i + 5 * i * i
        if radius > 0.8:
            pool = svg.radial([(0, LIQ_DEEP), (0.35, "#D9B800"), (0.8, LIQ), (1, "#E8C400")], 0.5, 0.5, 0.5)
            # the portal's pool carries a bright rim so it stands out on a disc of the same colour
            rim, rim_w = (("#FFFFFF", max(1.2, radius / 11)) if portal else (LIQ_DEEP, max(0.8, radius / 18)))
            parts.append(circle(64, 64, radius, fill=pool, stroke=rim, stroke_width=rim_w, stroke_opacity=0.8))
            arm_w = max(1.0, radius / 9)
            for a in range(3):
                parts.append(path(_spiral(64, 64, radius * 0.95, radius * 0.1, spin + 120 * a, 0.8), fill="none",
                                  stroke=LIQ_LIGHT, stroke_width=arm_w, stroke_opacity=0.85, stroke_linecap="round"))
                parts.append(path(_spiral(64, 64, radius * 0.8, radius * 0.15, spin + 120 * a + 55, 0.7), fill="none",
                                  stroke=LIQ_DEEP, stroke_width=arm_w * 0.7, stroke_opacity=0.45, stroke_linecap="round"))
            parts.append(ellipse(64 - radius * 0.3, 64 - radius * 0.45, radius * 0.35, radius * 0.14,
                                 fill="#FFFFFF", fill_opacity=0.45, transform="rotate(-30 %s %s)" % (fmt(64 - radius * 0.3), fmt(64 - radius * 0.45))))
        # droplets flung round the rim while it swirls
        if (not portal and 5 <= i < frames - 3) or (portal and 3 <= i < frames - 2):
            for a in range(4):
                ang = math.radians(spin * 1.3 + 90 * a)
                rr = radius + 5
                parts.append(circle(64 + rr * math.cos(ang), 64 + rr * math.sin(ang), max(1.2, radius / 16), fill=LIQ,
                                    stroke=LIQ_DEEP, stroke_width=0.8))
        if not portal and frames - 4 <= i < frames - 1:
            # the last gulps: a bubble rising out of the emptied hole
            k = i - (frames - 4)
            parts.append(circle(64, 64, 3 + 2.5 * k, fill="none", stroke=LIQ_LIGHT, stroke_width=2.2 - 0.5 * k,
                                stroke_opacity=0.9))
        if portal and frames - 6 <= i < frames - 1:
            k = i - (frames - 6)
            sz = [6, 12, 16, 10, 4][k]
            parts.append(path(poly(star_points(64, 64, sz, sz * 0.25, 4)), fill="#FFFFFF", fill_opacity=0.95))
            parts.append(circle(64, 64, sz * 0.5, fill=LIQ_LIGHT, fill_opacity=0.8))
        out.append(group(parts, transform="translate(%d 0)" % ox))
    svg.add("".join(out))
    return svg


# --- portal ----------------------------------------------------------------------------------------
def portal():
    svg = Svg(S, S)
    disc = svg.radial([(0, "#1A1400"), (0.25, "#5E4E00"), (0.6, "#C9AE00"), (0.85, "#F2DA2A"), (1, "#FFF27A")], 0.5, 0.5, 0.5)
    out = [circle(64, 64, 60, fill=GLASS_DARK),
           circle(64, 64, 57, fill=disc)]
    for a in range(6):
        out.append(path(_spiral(64, 64, 56, 6, a * 60, 0.55, 30), fill="none", stroke="#FFF59A", stroke_width=5,
                        stroke_opacity=0.75, stroke_linecap="round"))
        out.append(path(_spiral(64, 64, 52, 8, a * 60 + 25, 0.5, 30), fill="none", stroke="#6B5900", stroke_width=3,
                        stroke_opacity=0.6, stroke_linecap="round"))
    out.append(circle(64, 64, 57, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.45))
    out.append(circle(64, 64, 12, fill="#0B0900", fill_opacity=0.85))
    out.append(path("M20 46 A48 48 0 0 1 50 16", fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.6, stroke_linecap="round"))
    svg.add("".join(out))
    return svg


# --- blocker ---------------------------------------------------------------------------------------
def cement_blocker():
    rng = Rng(77)
    svg = Svg(S, S)
    face = svg.linear([(0, "#C9C6BE"), (0.5, "#A9A59C"), (1, "#86827A")], 0, 0, 1, 1)
    out = [rect(5, 7, 118, 118, rx=14, fill="#000000", fill_opacity=0.3),
           rect(4, 4, 120, 118, rx=14, fill=face, stroke="#4B4842", stroke_width=2),
           rect(12, 12, 104, 102, rx=8, fill="none", stroke="#FFFFFF", stroke_width=2, stroke_opacity=0.35),
           rect(14, 14, 104, 102, rx=8, fill="none", stroke="#5E5A52", stroke_width=2, stroke_opacity=0.35)]
    speck = []
    for _ in range(70):
        x, y = rng.uniform(14, 114), rng.uniform(14, 112)
        speck.append(circle(x, y, rng.uniform(0.6, 1.6), fill="#5F5B53" if rng.next() < 0.6 else "#E8E5DE", fill_opacity=0.6))
    out.append("".join(speck))
    out.append(path("M30 20 L42 40 L38 52 L50 66", fill="none", stroke="#4B4842", stroke_width=2, stroke_linecap="round", stroke_linejoin="round"))
    out.append(path("M98 86 L86 94 L88 108", fill="none", stroke="#4B4842", stroke_width=2, stroke_linecap="round", stroke_linejoin="round"))
    bolt = svg.radial([(0, "#F2F2F2"), (0.6, "#9EA3A8"), (1, "#4F555B")], 0.35, 0.35, 0.6)
    for x, y in ((22, 22), (106, 22), (22, 104), (106, 104)):
        out.append(circle(x, y, 6, fill=bolt, stroke="#33363A", stroke_width=1.2))
        out.append(path("M%d %d L%d %d" % (x - 3, y - 3, x + 3, y + 3), stroke="#33363A", stroke_width=1.3))
    # a no-entry mark so the blocker reads at a glance at any tile size
    out.append(circle(64, 64, 24, fill="#B23A2E", stroke="#5A1610", stroke_width=2))
    out.append(rect(48, 59, 32, 10, rx=3, fill="#FFFFFF"))
    out.append(path("M47 52 A20 20 0 0 1 70 44.5", fill="none", stroke="#FFFFFF", stroke_width=2.5, stroke_opacity=0.5, stroke_linecap="round"))
    svg.add("".join(out))
    return svg


# --- tile glows ------------------------------------------------------------------------------------
def glow(colour):
    svg = Svg(S, S)
    out = [rect(4, 4, 120, 120, rx=16, fill=colour, fill_opacity=0.10),
           rect(5, 5, 118, 118, rx=15, fill="none", stroke=colour, stroke_width=10, stroke_opacity=0.22),
           rect(5, 5, 118, 118, rx=15, fill="none", stroke=colour, stroke_width=6, stroke_opacity=0.45),
           rect(5, 5, 118, 118, rx=15, fill="none", stroke=colour, stroke_width=2.6, stroke_opacity=0.95),
           rect(11, 11, 106, 106, rx=11, fill="none", stroke=colour, stroke_width=3, stroke_opacity=0.25)]
    svg.add("".join(out))
    return svg


# --- path highlights -------------------------------------------------------------------------------
def paths_sheet():
    """Cells, left to right: straight (left to right), cross, spigot (centre to bottom), elbow (top to right)."""
    svg = Svg(S * 4, S)
    cells = [["M0 64 L128 64"], ["M0 64 L128 64", "M64 0 L64 128"], ["M64 64 L64 128"],
             ["M64 0 L64 40 A24 24 0 0 0 88 64 L128 64"]]
    out = []
    for i, ds in enumerate(cells):
        parts = []
        for width, alpha in ((30, 0.16), (20, 0.28), (11, 0.55), (5, 1.0)):
            for d in ds:
                cap = "round" if i == 2 else "butt"
                parts.append(path(d, fill="none", stroke="#FFFFFF", stroke_width=width, stroke_opacity=alpha,
                                  stroke_linecap=cap, stroke_linejoin="round"))
        if i == 2:
            parts.append(circle(64, 64, 9, fill="#FFFFFF", fill_opacity=0.9))
        # travelling dots along the path
        out.append(group(parts, transform="translate(%d 0)" % (i * S)))
    svg.add("".join(out))
    return svg


def build(out_dir):
    made = {}
    for shape in ("Elbow", "Straight", "Cross", "Spigot"):
        made["pipes/%s_clear.svg" % shape.lower()] = glass(shape)
        made["pipes/%s_full.svg" % shape.lower()] = liquid(shape)
    for shape in ("Elbow", "Straight", "Cross"):
        made["pipes/%s_frost.svg" % shape.lower()] = frost(shape)
    made["pipes/paths_sheet.svg"] = paths_sheet()
    made["pieces/spigot_valve.svg"] = spigot_valve()
    made["pieces/drain_base.svg"] = drain_base()
    made["pieces/drain_ring.svg"] = drain_ring()
    made["pieces/draining_sheet.svg"] = draining_sheet(False)
    made["pieces/draining_portal_sheet.svg"] = draining_sheet(True)
    made["pieces/portal.svg"] = portal()
    made["pieces/cement_blocker.svg"] = cement_blocker()
    made["pieces/glow_white.svg"] = glow("#FFFFFF")
    made["pieces/glow_green.svg"] = glow("#52FF3A")
    for name, svg in made.items():
        svg.save(out_dir + "/" + name)
    return list(made)
