"""Backdrops (1024 x 600, placed at the screen's left edge) and the two layered hills drawings.

The hills drawings are one SVG each: groups "back", "mid" and "front" hold the pieces that pop up
one by one, each a group with its own id ("back-0", "back-1", ...). The game builds a sprite
tree from these ids, so the groups carry no transforms of their own.
"""
import math

from svg import Svg, Rng, path, rect, circle, ellipse, group, poly, fmt, star_points

W, H = 1024, 600


def stars(rng, count, y_max, bright=1.0, x_max=W):
    out = []
    for _ in range(count):
        x, y = rng.uniform(0, x_max), rng.uniform(0, y_max) ** 1.0
        r = rng.uniform(0.6, 1.8)
        op = rng.uniform(0.35, 0.95) * bright
        out.append(circle(x, y, r, fill="#FFFFFF", fill_opacity=op))
    for _ in range(count // 12):
        x, y = rng.uniform(0, x_max), rng.uniform(0, y_max * 0.8)
        s = rng.uniform(3, 6)
        out.append(path(poly(star_points(x, y, s, s * 0.22, 4)), fill="#FFFFFF", fill_opacity=0.85 * bright))
    return "".join(out)


def ellipse_d(cx, cy, rx, ry):
    return "M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z" % (fmt(float(cx - rx)), fmt(float(cy)), fmt(float(rx)), fmt(float(ry)),
                                                         fmt(float(2 * rx)), fmt(float(rx)), fmt(float(ry)), fmt(float(-2 * rx)))


def cloud(cx, cy, s, fill, opacity):
    # One path of puffs, so a see-through cloud is filled once where its puffs overlap.
    puffs = [(-1.0, 0.15, 0.55), (-0.45, -0.2, 0.7), (0.2, -0.3, 0.8), (0.8, 0.05, 0.6), (0.1, 0.25, 0.7)]
    d = "".join(ellipse_d(cx + dx * s, cy + dy * s, r * s, r * s * 0.75) for dx, dy, r in puffs)
    return path(d, fill=fill, fill_opacity=opacity)


def night_sky():
    rng = Rng(5)
    svg = Svg(W, H)
    sky = svg.linear([(0, "#060A26"), (0.45, "#142A66"), (0.8, "#2A5C9A"), (1, "#3E86B8")], 0, 0, 0, 1)
    svg.add(rect(0, 0, W, H, fill=sky))
    svg.add(stars(rng, 160, 420))
    moon_glow = svg.radial([(0, "#FFFBE0", 0.55), (0.4, "#BFD8FF", 0.18), (1, "#BFD8FF", 0)], 0.5, 0.5, 0.5)
    # the moon keeps clear of the title art, which spans most of the upper screen
    svg.add(circle(962, 74, 110, fill=moon_glow))
    moon = svg.radial([(0, "#FFFFF4"), (0.8, "#F2EBC4"), (1, "#D8CE9A")], 0.4, 0.4, 0.6)
    svg.add(circle(962, 74, 34, fill=moon))
    for x, y, r in ((951, 65, 6.5), (973, 85, 4.5), (966, 57, 3.2)):
        svg.add(circle(x, y, r, fill="#D9CF9E", fill_opacity=0.6))
    haze = svg.linear([(0, "#7FC4E8", 0), (1, "#7FC4E8", 0.35)], 0, 0, 0, 1)
    svg.add(rect(0, 380, W, 220, fill=haze))
    for cx, cy, s in ((170, 150, 60), (520, 90, 45), (700, 220, 55)):
        svg.add(cloud(cx, cy, s, "#9DB7E8", 0.12))
    return svg


def snowy_sky():
    rng = Rng(9)
    svg = Svg(W, H)
    sky = svg.linear([(0, "#2B3F78"), (0.45, "#6A7FB8"), (0.8, "#B9B8DA"), (1, "#E6D6E4")], 0, 0, 0, 1)
    svg.add(rect(0, 0, W, H, fill=sky))
    svg.add(stars(rng, 50, 200, 0.6))
    # far mountains
    pts = [(0, 430)]
    x = 0
    while x < W:
        x += rng.uniform(60, 130)
        pts.append((x, rng.uniform(300, 380)))
        x += rng.uniform(40, 90)
        pts.append((x, rng.uniform(390, 440)))
    pts += [(W, 440), (W, H), (0, H)]
    far = svg.linear([(0, "#DCE3F5"), (1, "#9FAAD3")], 0, 0, 0, 1)
    svg.add(path(poly(pts), fill=far, fill_opacity=0.75))
    for _ in range(140):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        svg.add(circle(x, y, rng.uniform(1, 3.2), fill="#FFFFFF", fill_opacity=rng.uniform(0.35, 0.85)))
    return svg


def day_sky():
    rng = Rng(13)
    svg = Svg(W, H)
    sky = svg.linear([(0, "#2E8FE8"), (0.55, "#7CC6F7"), (1, "#D9F2FF")], 0, 0, 0, 1)
    svg.add(rect(0, 0, W, H, fill=sky))
    sun = svg.radial([(0, "#FFFFF0", 0.95), (0.2, "#FFF6B0", 0.6), (1, "#FFF6B0", 0)], 0.5, 0.5, 0.5)
    # The sun and the clouds keep clear of the band under the score line (y 60-160), where white
    # text must stay readable.
    svg.add(circle(40, 30, 150, fill=sun))
    for cx, cy, s, op in ((330, 225, 60, 0.85), (760, 215, 75, 0.8), (560, 330, 55, 0.6), (120, 360, 60, 0.55),
                          (900, 330, 70, 0.5), (420, 470, 80, 0.5), (820, 520, 65, 0.45)):
        svg.add(cloud(cx, cy + 6, s, "#9CC9EC", op * 0.6))
        svg.add(cloud(cx, cy, s, "#FFFFFF", op))
    hills = svg.linear([(0, "#8BD36A"), (1, "#4E9E3E")], 0, 0, 0, 1)
    svg.add(path("M0 560 Q160 520 330 548 Q520 580 700 540 Q880 505 1024 545 L1024 600 L0 600 Z", fill=hills, fill_opacity=0.8))
    return svg


def space_sky():
    rng = Rng(21)
    svg = Svg(W, H)
    svg.add(rect(0, 0, W, H, fill="#03030F"))
    for cx, cy, r, col, op in ((260, 200, 320, "#5A1E8C", 0.55), (780, 380, 360, "#0E4A8C", 0.55),
                               (560, 120, 220, "#8C1E6A", 0.35), (120, 520, 240, "#14707A", 0.35)):
        neb = svg.radial([(0, col, op), (0.5, col, op * 0.45), (1, col, 0)], 0.5, 0.5, 0.5)
        svg.add(ellipse(cx, cy, r, r * 0.7, fill=neb))
    svg.add(stars(rng, 320, H, 1.0))
    planet = svg.radial([(0, "#FFD9A0"), (0.6, "#D8743A"), (1, "#5A1E10")], 0.35, 0.3, 0.75)
    ring = dict(fill="none", stroke="#F2D6B0", stroke_width=9, stroke_opacity=0.6)
    # the ring's far half behind the planet, its near half in front
    svg.add(group(path("M-150 0 A150 34 0 0 1 150 0", **ring), transform="translate(880 470) rotate(-18)"))
    svg.add(circle(880, 470, 78, fill=planet))
    svg.add(path("M812 445 A74 74 0 0 1 900 398", fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.25,
                 stroke_linecap="round"))
    svg.add(group(path("M-150 0 A150 34 0 0 0 150 0", **ring), transform="translate(880 470) rotate(-18)"))
    moon = svg.radial([(0, "#FFFFFF"), (1, "#8E9AB0")], 0.35, 0.35, 0.7)
    svg.add(circle(150, 110, 22, fill=moon))
    return svg


# --- hills drawings --------------------------------------------------------------------------------
def hill_points(x0, x1, top, base, steps=40):
    """Points along the hill's outline (the same curves as hill_path)."""
    w = x1 - x0
    segs = [((x0, base), (x0 + w * 0.12, top + (base - top) * 0.25), (x0 + w * 0.3, top), (x0 + w * 0.5, top)),
            ((x0 + w * 0.5, top), (x0 + w * 0.7, top), (x0 + w * 0.88, top + (base - top) * 0.25), (x1, base))]
    pts = []
    for p0, p1, p2, p3 in segs:
        for i in range(steps + 1):
            t = i / steps
            u = 1 - t
            pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def surface_y(hills, x, default):
    """The highest point of the layer's hills at x."""
    best = default
    for pts in hills:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            if ax <= x <= bx and bx > ax:
                best = min(best, ay + (by - ay) * (x - ax) / (bx - ax))
    return best


def hill_path(x0, x1, top, base, rng, bumps=2):
    """A rounded hill from x0 to x1 with its crest near `top`, down to `base`."""
    w = x1 - x0
    pts = "M%s %s " % (fmt(float(x0)), fmt(float(base)))
    pts += "C%s %s %s %s %s %s " % (fmt(x0 + w * 0.12), fmt(top + (base - top) * 0.25), fmt(x0 + w * 0.3), fmt(float(top)),
                                    fmt(x0 + w * 0.5), fmt(float(top)))
    pts += "C%s %s %s %s %s %s " % (fmt(x0 + w * 0.7), fmt(float(top)), fmt(x0 + w * 0.88), fmt(top + (base - top) * 0.25),
                                    fmt(float(x1)), fmt(float(base)))
    return pts + "Z"


def tree_round(x, y, s, leaf, leaf_dark, trunk):
    """A bushy broadleaf tree: a crown of overlapping puffs (one path each, so it fills evenly)."""
    crown_dark = "".join(ellipse_d(x + dx * s, y - s * dy, r * s, r * s) for dx, dy, r in
                         ((-0.3, 1.05, 0.36), (0.3, 1.05, 0.36), (0, 1.35, 0.42), (0, 0.95, 0.34)))
    crown_light = "".join(ellipse_d(x + dx * s, y - s * dy, r * s, r * s) for dx, dy, r in
                          ((-0.22, 1.14, 0.26), (0.05, 1.42, 0.3)))
    return "".join([path("M%s %s L%s %s L%s %s L%s %s Z" % (fmt(x - s * 0.09), fmt(float(y)), fmt(x - s * 0.05), fmt(y - s * 0.9),
                                                          fmt(x + s * 0.05), fmt(y - s * 0.9), fmt(x + s * 0.09), fmt(float(y))),
                         fill=trunk),
                    path(crown_dark, fill=leaf_dark),
                    path(crown_light, fill=leaf),
                    ellipse(x - s * 0.2, y - s * 1.52, s * 0.14, s * 0.08, fill="#FFFFFF", fill_opacity=0.22)])


def tree_pine(x, y, s, leaf, leaf_dark, trunk, snow=None):
    parts = [rect(x - s * 0.08, y - s * 0.35, s * 0.16, s * 0.35, fill=trunk)]
    for i, (w, h, yy) in enumerate(((0.55, 0.7, 0.25), (0.45, 0.6, 0.65), (0.32, 0.5, 1.0))):
        base = y - s * yy
        tri = poly([(x - s * w, base), (x, base - s * h), (x + s * w, base)])
        parts.append(path(tri, fill=leaf_dark if i % 2 == 0 else leaf))
        if snow:
            cap = poly([(x - s * w * 0.45, base - s * h * 0.55), (x, base - s * h), (x + s * w * 0.45, base - s * h * 0.55),
                        (x + s * w * 0.15, base - s * h * 0.48), (x, base - s * h * 0.58), (x - s * w * 0.2, base - s * h * 0.47)])
            parts.append(path(cap, fill=snow))
    return "".join(parts)


def hills_drawing(kind):
    if kind == "night":
        # local x 85..1109 and y 0..420 are on screen (the drawing stands at -200, 180)
        width, height, base = 1300, 440, 440
        layers = {
            "back": dict(tops=(210, 250), fill=("#2C5C8A", "#1E4470"), rim="#6FA6D6", count=5, trees=0),
            "mid": dict(tops=(280, 310), fill=("#1E5266", "#133A4C"), rim="#5FA0B8", count=5, trees=5),
            "front": dict(tops=(340, 370), fill=("#12384A", "#0A2433"), rim="#4F8FA8", count=5, trees=6),
        }
        seed = 3
    else:
        # local x 176..1200 and y 0..576 are on screen (the drawing stands at -291, 24)
        width, height, base = 1300, 600, 600
        layers = {
            "back": dict(tops=(330, 370), fill=("#EEF3FF", "#BAC7E6"), rim="#FFFFFF", count=5, trees=0),
            "mid": dict(tops=(400, 430), fill=("#F7FAFF", "#C9D4EE"), rim="#FFFFFF", count=5, trees=5),
            "front": dict(tops=(460, 490), fill=("#FFFFFF", "#D3DDF2"), rim="#FFFFFF", count=4, trees=6),
        }
        seed = 8
    rng = Rng(seed)
    svg = Svg(width, height)
    body = []
    for name, spec in layers.items():
        pieces = []
        n = spec["count"]
        span = (width + 160) / n
        grad = svg.linear([(0, spec["fill"][0]), (1, spec["fill"][1])], 0, 0, 0, 1)
        outlines = []
        for i in range(n):
            x0 = -80 + i * span + rng.uniform(-40, 20)
            x1 = x0 + span * rng.uniform(1.35, 1.7)
            top = rng.uniform(*spec["tops"])
            d = hill_path(x0, x1, top, base, rng)
            outlines.append(hill_points(x0, x1, top, base))
            parts = [path(d, fill=grad, stroke=spec["rim"], stroke_width=3, stroke_opacity=0.55)]
            pieces.append(group(parts, id="%s-%d" % (name, i)))
        for t in range(spec["trees"]):
            x = 60 + (t + 0.5) * (width - 120) / spec["trees"] + rng.uniform(-50, 50)
            y = surface_y(outlines, x, base) + 5
            s = rng.uniform(34, 50) if name == "front" else rng.uniform(24, 34)
            if kind == "night":
                tree = tree_round(x, y, s, "#1F6B5A", "#0F4A40", "#2A1E14") if t % 2 else \
                    tree_pine(x, y, s * 1.3, "#1B5E50", "#0E4038", "#2A1E14")
            else:
                tree = tree_pine(x, y, s * 1.4, "#2F7A5E", "#1E5A45", "#5A4030", snow="#FFFFFF")
            pieces.append(group(tree, id="%s-%d" % (name, spec["count"] + t)))
        body.append(group(pieces, id=name))
    svg.add("".join(body))
    return svg


def build(out_dir):
    made = {"backdrops/night_sky.svg": night_sky(), "backdrops/snowy_sky.svg": snowy_sky(),
            "backdrops/day_sky.svg": day_sky(), "backdrops/space_sky.svg": space_sky(),
            "scenery/night_hills.svg": hills_drawing("night"), "scenery/snow_hills.svg": hills_drawing("snow")}
    for name, svg in made.items():
        svg.save(out_dir + "/" + name)
    return list(made)
