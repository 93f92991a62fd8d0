"""The shared look: glossy buttons and lettering with the house outline."""
from svg import path, rect, circle, ellipse, group, fmt
import ttfpath

NAVY = "#050D2B"
INK = "#0B1E4A"


def gloss_rect(svg, x, y, w, h, r, top, bottom, outline=NAVY, outline_w=2.0, shine=0.55):
    body = svg.linear([(0, top), (0.48, top), (0.52, bottom), (1, bottom)], 0, 0, 0, 1)
    rim = svg.linear([(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0.0)], 0, 0, 0, 1)
    return "".join([
        rect(x, y + 2, w, h, rx=r, fill="#000000", fill_opacity=0.25),
        rect(x, y, w, h, rx=r, fill=body, stroke=outline, stroke_width=outline_w),
        rect(x + 3, y + 2.5, w - 6, h * 0.42, rx=max(1, r - 3), fill=rim, fill_opacity=shine),
    ])


def gloss_body(svg, top, mid, bottom):
    return svg.linear([(0, top), (0.5, mid), (0.5, bottom), (1, mid)], 0, 0, 0, 1)


def gloss_circle(svg, cx, cy, r, top, bottom, outline=NAVY, outline_w=2.0):
    body = svg.radial([(0, top), (0.7, bottom), (1, bottom)], 0.5, 0.3, 0.75)
    shine = svg.linear([(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0.0)], 0, 0, 0, 1)
    return "".join([
        circle(cx, cy + 2, r, fill="#000000", fill_opacity=0.25),
        circle(cx, cy, r, fill=body, stroke=outline, stroke_width=outline_w),
        ellipse(cx, cy - r * 0.45, r * 0.72, r * 0.42, fill=shine),
    ])


def lettering(svg, text, size, x, baseline, fill_top, fill_bottom, anchor="middle", outline=NAVY,
              outline_w=None, tracking=0.0, kind="display", sx=1.0, inner=None, shadow=True):
    """Lettering as paths: a soft shadow, a thick round outline, a glossy two-tone fill."""
    font = ttfpath.font(kind)
    d = font.text_path(text, size, x, baseline, anchor, tracking, sx)
    ow = outline_w if outline_w is not None else size * 0.16
    top = baseline - size * 0.8
    fill = svg.linear([(0, "#FFFFFF"), (0.12, fill_top), (0.5, fill_top), (0.56, fill_bottom), (1, fill_bottom)],
                      0, top, 0, baseline + size * 0.05, user=True)
    parts = []
    if shadow:
        parts.append(path(d, fill="#000000", fill_opacity=0.35, stroke="#000000", stroke_opacity=0.35,
                          stroke_width=ow, stroke_linejoin="round", transform="translate(%s %s)" % (fmt(size * 0.04), fmt(size * 0.06))))
    parts.append(path(d, fill=outline, stroke=outline, stroke_width=ow, stroke_linejoin="round"))
    if inner:
        parts.append(path(d, fill=inner, stroke=inner, stroke_width=ow * 0.35, stroke_linejoin="round"))
    parts.append(path(d, fill=fill))
    return "".join(parts)


def text_width(text, size, tracking=0.0, kind="display", sx=1.0):
    return ttfpath.font(kind).text_width(text, size, tracking) * sx
