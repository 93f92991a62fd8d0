"""Lettering pictures and the title art: the title sprite ("trueTitle" and its pipe pieces), the
champion logo, "well done", the maker's splash, the loading screen and the house ad."""
import math

from svg import Svg, Rng, path, rect, circle, ellipse, group, poly, fmt, star_points
from look import NAVY, gloss_rect, lettering, text_width
import board

BLUE_PIPE = dict(dark="#0E3A66", rim="#8FD4FF", rim_mid="#4E9FD8", rim_light="#E6F6FF", body="#CFEFFF",
                 liq="#2FB4FF", liq_deep="#0A6FC2", liq_light="#C8EEFF")
GREEN_PIPE = dict(dark="#0B4A1A", rim="#9BEA7A", rim_mid="#4CB548", rim_light="#E9FFD9", body="#DDF8CC",
                  liq="#56D63C", liq_deep="#1E8A22", liq_light="#D6FFC4")

SEG = 64          # one pipe piece of the title, a board tile at half size
TITLE = "Flumora"


def pipe_tile(svg, shape, x, y, rot, pal, ends=None, valve=False):
    """A board pipe drawn at half size with its top-left at (x, y), turned by `rot` degrees."""
    inner = board.liquid(shape, svg, pal) + board.glass(shape, svg, pal, ends)
    if valve:
        inner += board.spigot_valve(svg)
    return group(inner, transform="translate(%s %s) scale(0.5) rotate(%d 64 64)" % (fmt(float(x)), fmt(float(y)), rot))


def title_frame(svg, pal, left, bottom, count):
    """The pipe cradle under the word: a tap at the top left, down, along the bottom, up to a tap at
    the top right. Returns the pieces as (drawing, x, y)."""
    pieces = []
    right = left + (count + 1) * SEG
    pieces.append(pipe_tile(svg, "Spigot", left, bottom - 2 * SEG, 0, pal, valve=True))
    pieces.append(pipe_tile(svg, "Straight", left, bottom - SEG, 0, pal))
    pieces.append(pipe_tile(svg, "Elbow", left, bottom, 0, pal))
    for i in range(count):
        pieces.append(pipe_tile(svg, "Straight", left + (i + 1) * SEG, bottom, 90, pal))
    pieces.append(pipe_tile(svg, "Elbow", right, bottom, 270, pal))
    pieces.append(pipe_tile(svg, "Straight", right, bottom - SEG, 0, pal))
    pieces.append(pipe_tile(svg, "Spigot", right, bottom - 2 * SEG, 0, pal, valve=True))
    return pieces


def word(svg, size, cx, baseline, top, bottom):
    # letters bob up and down a little, so the word looks like it floats on the liquid
    from ttfpath import font
    f = font("display")
    letters = f.letter_paths(TITLE, size, cx, baseline, "middle", tracking=size * 0.02)
    ow = size * 0.16
    fill = svg.linear([(0, "#FFFFFF"), (0.15, top), (0.5, top), (0.56, bottom), (1, bottom)], 0, baseline - size * 0.8,
                      0, baseline + size * 0.05, user=True)
    shadow, outline, body = [], [], []
    for i, (d, lx) in enumerate(letters):
        dy = -6 * math.sin(i * 1.1)
        tilt = 4 * math.sin(i * 1.7)
        tr = "translate(0 %s) rotate(%s %s %s)" % (fmt(dy), fmt(tilt), fmt(lx), fmt(baseline - size * 0.35))
        shadow.append(path(d, fill="#000000", fill_opacity=0.35, stroke="#000000", stroke_opacity=0.35, stroke_width=ow,
                           stroke_linejoin="round", transform="translate(5 8) " + tr))
        outline.append(path(d, fill=NAVY, stroke=NAVY, stroke_width=ow, stroke_linejoin="round", transform=tr))
        outline.append(path(d, fill="#FFFFFF", stroke="#FFFFFF", stroke_width=ow * 0.42, stroke_linejoin="round", transform=tr))
        body.append(path(d, fill=fill, transform=tr))
    return "".join(shadow + outline + body)


# The whole title art in local coordinates: the title screen puts the origin at (358, 181) on the
# screen, so x 39 is the middle of the screen.
FRAME_LEFT, FRAME_BOTTOM, FRAME_COUNT = -345, 30, 10
WORD_X, WORD_BASELINE, WORD_SIZE = 39, 2, 132
TITLE_VIEW = (-360, -140, 800, 250)


def title_art(svg, pal, top, bottom):
    return "".join(title_frame(svg, pal, FRAME_LEFT, FRAME_BOTTOM, FRAME_COUNT)) + \
        word(svg, WORD_SIZE, WORD_X, WORD_BASELINE, top, bottom)


def fitted(inner, width, height, margin=4):
    """`inner` (title art in its own coordinates) scaled and centred into width x height."""
    vx, vy, vw, vh = TITLE_VIEW
    scale = min((width - 2 * margin) / vw, (height - 2 * margin) / vh)
    tx = width / 2 - (vx + vw / 2) * scale
    ty = height / 2 - (vy + vh / 2) * scale
    return group(inner, transform="translate(%s %s) scale(%s)" % (fmt(tx), fmt(ty), fmt(scale)))


def title_sprite():
    svg = Svg(TITLE_VIEW[2], TITLE_VIEW[3], view=TITLE_VIEW)
    pieces = title_frame(svg, BLUE_PIPE, FRAME_LEFT, FRAME_BOTTOM, FRAME_COUNT)
    true_title = "".join(pieces) + word(svg, WORD_SIZE, WORD_X, WORD_BASELINE, "#FFE94A", "#FF9A1F")
    body = [group(true_title, id="trueTitle")]
    for i, p in enumerate(pieces):
        body.append(group(p, id="pipe-%d" % i))
    svg.add("".join(body))
    return svg


def green_title():
    """The champion screen's logo: the title in green."""
    svg = Svg(600, 220)
    svg.add(fitted(title_art(svg, GREEN_PIPE, "#C8FF6A", "#2FB82F"), 600, 220))
    return svg


def well_done():
    svg = Svg(420, 150)
    svg.add(group(lettering(svg, "well done", 72, 210, 94, "#FFF36B", "#FF8A1A", outline_w=14),
                  transform="rotate(-5 210 75)"))
    rng = Rng(4)
    for x, y, s in ((26, 30, 12), (396, 28, 10), (380, 122, 8), (40, 126, 7), (210, 14, 7)):
        svg.add(path(poly(star_points(x, y, s, s * 0.28, 4)), fill="#FFFFFF", stroke=NAVY, stroke_width=1.4,
                     stroke_linejoin="round"))
    return svg


def droplet(svg, cx, cy, s, top="#7FD8FF", bottom="#1877D6"):
    d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (
        cx, cy - s,
        cx + s * 0.35, cy - s * 0.45, cx + s * 0.72, cy - s * 0.1, cx + s * 0.72, cy + s * 0.3,
        cx + s * 0.72, cy + s * 0.75, cx + s * 0.38, cy + s, cx, cy + s,
        cx - s * 0.38, cy + s, cx - s * 0.72, cy + s * 0.75, cx - s * 0.72, cy + s * 0.3))
    d = d[:-1] + " C%s %s %s %s %s %s Z" % tuple(fmt(float(v)) for v in (cx - s * 0.72, cy - s * 0.1, cx - s * 0.35,
                                                                          cy - s * 0.45, cx, cy - s))
    body = svg.linear([(0, top), (1, bottom)], 0, 0, 0.3, 1)
    return "".join([path(d, fill=body, stroke=NAVY, stroke_width=s * 0.07, stroke_linejoin="round"),
                    ellipse(cx - s * 0.3, cy + s * 0.1, s * 0.12, s * 0.26, fill="#FFFFFF", fill_opacity=0.75,
                            transform="rotate(20 %s %s)" % (fmt(cx - s * 0.3), fmt(cy + s * 0.1)))])


def splash():
    """The maker's splash, shown centred on white."""
    svg = Svg(480, 300)
    svg.add(rect(0, 0, 480, 300, fill="#FFFFFF"))
    svg.add(droplet(svg, 240, 92, 62))
    # a friendly face on the drop
    svg.add(circle(224, 104, 6, fill=NAVY))
    svg.add(circle(256, 104, 6, fill=NAVY))
    svg.add(path("M224 124 Q240 138 256 124", fill="none", stroke=NAVY, stroke_width=5, stroke_linecap="round"))
    svg.add(lettering(svg, "the Flumora team", 42, 240, 226, "#4FC3FF", "#1565C0", outline_w=7, shadow=False))
    svg.add(lettering(svg, "presents", 24, 240, 270, "#8A9BB0", "#5C6B80", outline_w=0.01, shadow=False, outline="#FFFFFF"))
    return svg


def loading_screen():
    svg = Svg(1024, 600)
    sky = svg.linear([(0, "#0A1A4A"), (0.6, "#1D4E8F"), (1, "#2F78B8")], 0, 0, 0, 1)
    svg.add(rect(0, 0, 1024, 600, fill=sky))
    rng = Rng(2)
    for _ in range(90):
        svg.add(circle(rng.uniform(0, 1024), rng.uniform(0, 600), rng.uniform(0.6, 1.6), fill="#FFFFFF",
                       fill_opacity=rng.uniform(0.2, 0.7)))
    glow = svg.radial([(0, "#9FE0FF", 0.35), (1, "#9FE0FF", 0)], 0.5, 0.5, 0.5)
    svg.add(ellipse(512, 230, 420, 190, fill=glow))
    svg.add(group(fitted(title_art(svg, BLUE_PIPE, "#FFE94A", "#FF9A1F"), 640, 200), transform="translate(192 130)"))
    return svg


def house_ad():
    svg = Svg(240, 60)
    svg.add(gloss_rect(svg, 2, 2, 236, 54, 12, "#FFB74D", "#E65100"))
    svg.add(rect(10, 8, 42, 42, rx=9, fill="#1D4E8F", stroke=NAVY, stroke_width=1.5))
    svg.add(droplet(svg, 31, 30, 15))
    svg.add(lettering(svg, "Get Flumora", 24, 146, 31, "#FFFFFF", "#FFF3D6", outline_w=4.5, shadow=False))
    svg.add(lettering(svg, "on your phone!", 15, 146, 49, "#FFFFFF", "#FFF3D6", outline_w=3, shadow=False, kind="plain"))
    return svg


def build(out_dir):
    made = {"title/title_sprite.svg": title_sprite(), "lettering/green_title.svg": green_title(),
            "lettering/well_done.svg": well_done(), "lettering/splash.svg": splash(),
            "title/loading.svg": loading_screen(), "title/house_ad.svg": house_ad()}
    for name, svg in made.items():
        svg.save(out_dir + "/" + name)
    return list(made)
