"""A very small SVG writer for the picture generators.

Only what Qt SVG renders is used: paths, basic shapes, linear and radial gradients, groups with
transforms and opacity, and <use>. No filters, masks, clip paths or patterns.
"""
import math
import os


def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fmt(v)))
    return " ".join(out)


class Svg:
    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix="g"):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    # --- paint servers -----------------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, transform=None):
        """stops: list of (offset, colour[, opacity]). Coordinates are fractions of the shape's
        box unless `user` is set."""
        gid = self.uid("lg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        tr = ' gradientTransform="%s"' % transform if transform else ""
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s%s>%s</linearGradient>' % (
            gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), units, tr, self._stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
        gid = self.uid("rg")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        tr = ' gradientTransform="%s"' % transform if transform else ""
        f = ""
        if fx is not None:
            f = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s%s>%s</radialGradient>' % (
            gid, fmt(cx), fmt(cy), fmt(r), f, units, tr, self._stops(stops)))
        return "url(#%s)" % gid

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(off), col, fmt(op)))
        return "".join(out)

    def define(self, element_id, content):
        """A reusable group for <use>."""
        self.defs.append('<g id="%s">%s</g>' % (element_id, content))

    # --- content -----------------------------------------------------------------------------
    def add(self, text):
        self.body.append(text)
        return text

    def text(self):
        vb = " ".join(fmt(v) for v in self.view)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'version="1.2" baseProfile="tiny" width="%s" height="%s" viewBox="%s">' % (
                    fmt(self.width), fmt(self.height), vb))
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.text())


# --- element builders ------------------------------------------------------------------------
def path(d, **kw):
    return "<path d=\"%s\" %s/>" % (d, attrs(kw))


def rect(x, y, w, h, rx=None, **kw):
    return "<rect %s/>" % attrs(dict(x=x, y=y, width=w, height=h, rx=rx, ry=rx, **kw))


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(dict(cx=cx, cy=cy, r=r, **kw))


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse %s/>" % attrs(dict(cx=cx, cy=cy, rx=rx, ry=ry, **kw))


def line(x1, y1, x2, y2, **kw):
    return "<line %s/>" % attrs(dict(x1=x1, y1=y1, x2=x2, y2=y2, **kw))


def group(content, **kw):
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    a = attrs(kw)
    return "<g%s>%s</g>" % ((" " + a) if a else "", content)


def use(ref, **kw):
    return '<use xlink:href="#%s" %s/>' % (ref, attrs(kw))


def poly(points, close=True):
    d = "M" + " L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in points)
    return d + ("Z" if close else "")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_points(cx, cy, r, a0, a1, steps=24):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


class Rng:
    """A small deterministic random source, so regenerating gives the same pictures."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()
