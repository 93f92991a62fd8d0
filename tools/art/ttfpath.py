"""Turns lettering into SVG path data, read straight from a TrueType font's outlines.

The pictures carry their lettering as paths so that they look the same on every machine and
need no font at run time. Only what the lettering needs is read: cmap (format 4), hmtx, loca
and glyf (simple and compound glyphs). Kerning is not applied; callers set the tracking.
"""
import os
import struct

FONT_DIRS = ["/usr/share/fonts/truetype", "/usr/share/fonts"]


def find_font(*names):
    """First installed font file among `names` (file names such as "Comfortaa-Bold.ttf")."""
    for name in names:
        for base in FONT_DIRS:
            for root, _dirs, files in os.walk(base):
                if name in files:
                    return os.path.join(root, name)
    raise FileNotFoundError("none of these fonts is installed: " + ", ".join(names))


class Font:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        count = struct.unpack(">H", d[4:6])[0]
        self.tables = {}
        for i in range(count):
            rec = d[12 + 16 * i: 28 + 16 * i]
            tag = rec[:4].decode("latin-1")
            offset, length = struct.unpack(">II", rec[8:16])
            self.tables[tag] = (offset, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", d[head + 18: head + 20])[0]
        self.long_loca = struct.unpack(">h", d[head + 50: head + 52])[0] == 1
        maxp = self.tables["maxp"][0]
        self.num_glyphs = struct.unpack(">H", d[maxp + 4: maxp + 6])[0]
        hhea = self.tables["hhea"][0]
        self.ascender, self.descender = struct.unpack(">hh", d[hhea + 4: hhea + 8])
        self.num_hmetrics = struct.unpack(">H", d[hhea + 34: hhea + 36])[0]
        self._read_cmap()
        self._glyph_cache = {}

    # --- tables ------------------------------------------------------------------------------
    def _read_cmap(self):
        d = self.data
        base = self.tables["cmap"][0]
        n = struct.unpack(">H", d[base + 2: base + 4])[0]
        chosen = None
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", d[base + 4 + 8 * i: base + 12 + 8 * i])
            fmt = struct.unpack(">H", d[base + off: base + off + 2])[0]
            if fmt == 4 and (pid, eid) in ((3, 1), (0, 3), (0, 4), (0, 1)):
                chosen = base + off
                break
        if chosen is None:
            raise ValueError(self.path + ": no format-4 Unicode cmap")
        t = chosen
        segx2 = struct.unpack(">H", d[t + 6: t + 8])[0]
        seg = segx2 // 2
        ends = struct.unpack(">%dH" % seg, d[t + 14: t + 14 + segx2])
        starts = struct.unpack(">%dH" % seg, d[t + 16 + segx2: t + 16 + 2 * segx2])
        deltas = struct.unpack(">%dh" % seg, d[t + 16 + 2 * segx2: t + 16 + 3 * segx2])
        ro_pos = t + 16 + 3 * segx2
        offsets = struct.unpack(">%dH" % seg, d[ro_pos: ro_pos + segx2])
        self.cmap = {}
        for i in range(seg):
            for c in range(starts[i], ends[i] + 1):
                if c == 0xFFFF:
                    continue
                if offsets[i] == 0:
                    g = (c + deltas[i]) & 0xFFFF
                else:
                    addr = ro_pos + 2 * i + offsets[i] + 2 * (c - starts[i])
                    g = struct.unpack(">H", d[addr: addr + 2])[0]
                    if g:
                        g = (g + deltas[i]) & 0xFFFF
                if g:
                    self.cmap[c] = g

    def advance(self, glyph):
        d = self.data
        hmtx = self.tables["hmtx"][0]
        i = min(glyph, self.num_hmetrics - 1)
        return struct.unpack(">H", d[hmtx + 4 * i: hmtx + 4 * i + 2])[0]

    def _glyph_range(self, glyph):
        d = self.data
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", d[loca + 4 * glyph: loca + 4 * glyph + 8])
        else:
            a, b = struct.unpack(">HH", d[loca + 2 * glyph: loca + 2 * glyph + 4])
            a, b = 2 * a, 2 * b
        return a, b

    def contours(self, glyph):
        """List of contours; each a list of (x, y, on_curve) in font units."""
        if glyph in self._glyph_cache:
            return self._glyph_cache[glyph]
        d = self.data
        a, b = self._glyph_range(glyph)
        result = []
        if b > a:
            p = self.tables["glyf"][0] + a
            n = struct.unpack(">h", d[p: p + 2])[0]
            if n >= 0:
                result = self._simple(p, n)
            else:
                result = self._compound(p)
        self._glyph_cache[glyph] = result
        return result

    def _simple(self, p, n):
        d = self.data
        ends = struct.unpack(">%dH" % n, d[p + 10: p + 10 + 2 * n])
        q = p + 10 + 2 * n
        ilen = struct.unpack(">H", d[q: q + 2])[0]
        q += 2 + ilen
        total = ends[-1] + 1 if n else 0
        flags = []
        while len(flags) < total:
            f = d[q]
            q += 1
            flags.append(f)
            if f & 8:
                r = d[q]
                q += 1
                flags.extend([f] * r)
        xs, ys = [], []
        v = 0
        for f in flags:
            if f & 2:
                dx = d[q]
                q += 1
                v += dx if f & 16 else -dx
            elif not f & 16:
                v += struct.unpack(">h", d[q: q + 2])[0]
                q += 2
            xs.append(v)
        v = 0
        for f in flags:
            if f & 4:
                dy = d[q]
                q += 1
                v += dy if f & 32 else -dy
            elif not f & 32:
                v += struct.unpack(">h", d[q: q + 2])[0]
                q += 2
            ys.append(v)
        out, start = [], 0
        for e in ends:
            out.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, e + 1)])
            start = e + 1
        return out

    def _compound(self, p):
        d = self.data
        q = p + 10
        out = []
        while True:
            flags, glyph = struct.unpack(">HH", d[q: q + 4])
            q += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", d[q: q + 4])
                q += 4
            else:
                dx, dy = struct.unpack(">bb", d[q: q + 2])
                q += 2
            a, b, c, e = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = e = struct.unpack(">h", d[q: q + 2])[0] / 16384.0
                q += 2
            elif flags & 0x40:
                a, e = [v / 16384.0 for v in struct.unpack(">hh", d[q: q + 4])]
                q += 4
            elif flags & 0x80:
                a, b, c, e = [v / 16384.0 for v in struct.unpack(">hhhh", d[q: q + 8])]
                q += 8
            for contour in self.contours(glyph):
                out.append([(a * x + c * y + dx, b * x + e * y + dy, on) for x, y, on in contour])
            if not flags & 0x20:
                break
        return out

    # --- lettering ---------------------------------------------------------------------------
    def glyph_for(self, ch):
        return self.cmap.get(ord(ch), 0)

    def text_width(self, text, size, tracking=0.0):
        scale = size / self.units_per_em
        w = sum(self.advance(self.glyph_for(ch)) for ch in text) * scale
        return w + tracking * max(0, len(text) - 1)

    def glyph_path(self, glyph, ox, oy, scale, sx=1.0):
        parts = []
        for contour in self.contours(glyph):
            pts = [(ox + x * scale * sx, oy - y * scale, on) for x, y, on in contour]
            if not pts:
                continue
            # Start on an on-curve point (or the midpoint of two off-curve points).
            if not pts[0][2]:
                if pts[-1][2]:
                    pts = [pts[-1]] + pts[:-1]
                else:
                    mid = ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2, True)
                    pts = [mid] + pts
            seg = ["M%.2f %.2f" % (pts[0][0], pts[0][1])]
            i, n = 1, len(pts)
            while i <= n:
                cur = pts[i % n] if i < n else pts[0]
                if cur[2]:
                    seg.append("L%.2f %.2f" % (cur[0], cur[1]))
                    i += 1
                else:
                    nxt = pts[(i + 1) % n] if i + 1 < n else pts[0]
                    if nxt[2]:
                        seg.append("Q%.2f %.2f %.2f %.2f" % (cur[0], cur[1], nxt[0], nxt[1]))
                        i += 2
                    else:
                        mx, my = (cur[0] + nxt[0]) / 2, (cur[1] + nxt[1]) / 2
                        seg.append("Q%.2f %.2f %.2f %.2f" % (cur[0], cur[1], mx, my))
                        i += 1
            seg.append("Z")
            parts.append("".join(seg))
        return "".join(parts)

    def text_path(self, text, size, x, baseline, anchor="start", tracking=0.0, sx=1.0):
        """Path data of `text` at `size` px with its baseline at `baseline`. `sx` widens or narrows
        the letters; anchor is "start", "middle" or "end" of the advance width."""
        scale = size / self.units_per_em
        width = self.text_width(text, size, tracking) * sx
        if anchor == "middle":
            x -= width / 2
        elif anchor == "end":
            x -= width
        out = []
        pen = x
        for ch in text:
            g = self.glyph_for(ch)
            out.append(self.glyph_path(g, pen, baseline, scale, sx))
            pen += (self.advance(g) * scale + tracking) * sx
        return "".join(out)

    def letter_paths(self, text, size, x, baseline, anchor="start", tracking=0.0, sx=1.0):
        """One (path data, letter centre x) per non-blank letter, for lettering drawn letter by letter."""
        scale = size / self.units_per_em
        width = self.text_width(text, size, tracking) * sx
        if anchor == "middle":
            x -= width / 2
        elif anchor == "end":
            x -= width
        out = []
        pen = x
        for ch in text:
            g = self.glyph_for(ch)
            adv = (self.advance(g) * scale + tracking) * sx
            if not ch.isspace():
                out.append((self.glyph_path(g, pen, baseline, scale, sx), pen + adv / 2))
            pen += adv
        return out


_fonts = {}


def font(kind="display"):
    """"display": the rounded face of the game's lettering; "plain": a sturdy sans."""
    if kind not in _fonts:
        if kind == "display":
            path = find_font("Comfortaa-Bold.ttf", "LiberationSans-Bold.ttf")
        else:
            path = find_font("LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf")
        _fonts[kind] = Font(path)
    return _fonts[kind]
