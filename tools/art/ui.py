"""Interface pictures: cursors, HUD buttons, button backs, trophies, awards, lock, link icons,
the start and goal signs, the countdown watch and the "100" pop-up."""
import math

from svg import Svg, path, rect, circle, ellipse, group, poly, fmt, star_points, arc_points
from look import NAVY, gloss_rect, gloss_circle, lettering
import ttfpath


# --- cursors (hot spots: arrow at its tip 3,3; the others at their centres) ------------------------
def cursor_arrow():
    svg = Svg(32, 32)
    d = "M3 3 L3 25 L8.5 20 L12.5 29 L16.5 27.2 L12.6 18.5 L20 18.2 Z"
    svg.add(path(d, fill="#FFFFFF", stroke=NAVY, stroke_width=2, stroke_linejoin="round"))
    svg.add(path("M5.5 8 L5.5 19", stroke="#9DB8E0", stroke_width=1.5, fill="none"))
    return svg


def cursor_rotate():
    svg = Svg(40, 40)
    arc = "M31 13 A13 13 0 1 0 33 22"
    for w, c in ((7, NAVY), (3.6, "#FFFFFF")):
        svg.add(path(arc, fill="none", stroke=c, stroke_width=w, stroke_linecap="round"))
    svg.add(path("M25 8 L36 8 L34 19 Z", fill="#FFFFFF", stroke=NAVY, stroke_width=1.8, stroke_linejoin="round"))
    svg.add(circle(20, 20, 2.6, fill="#FFFFFF", stroke=NAVY, stroke_width=1.5))
    return svg


def cursor_move():
    svg = Svg(60, 60)
    arrow = "M30 4 L39 15 L33.5 15 L33.5 26.5 L45 26.5 L45 21 L56 30 L45 39 L45 33.5 L33.5 33.5 L33.5 45 L39 45 L30 56 L21 45 L26.5 45 L26.5 33.5 L15 33.5 L15 39 L4 30 L15 21 L15 26.5 L26.5 26.5 L26.5 15 L21 15 Z"
    svg.add(path(arrow, fill="#FFFFFF", stroke=NAVY, stroke_width=2.2, stroke_linejoin="round"))
    return svg


def cursor_wait():
    svg = Svg(54, 54)
    svg.add(circle(27, 27, 20, fill="#FFFFFF", stroke=NAVY, stroke_width=2.5))
    for i in range(8):
        a = math.radians(i * 45 - 90)
        op = 0.25 + 0.75 * i / 7
        svg.add(circle(27 + 12.5 * math.cos(a), 27 + 12.5 * math.sin(a), 3.4, fill="#2E7BD6", fill_opacity=op))
    return svg


def cursor_stop():
    svg = Svg(54, 54)
    svg.add(circle(27, 27, 21, fill="#FFFFFF", stroke=NAVY, stroke_width=2.2))
    svg.add(circle(27, 27, 16, fill="none", stroke="#D8332A", stroke_width=6))
    svg.add(path("M16 38 L38 16", stroke="#D8332A", stroke_width=6, stroke_linecap="butt"))
    return svg


# --- HUD buttons -----------------------------------------------------------------------------------
BLUE_TOP, BLUE_BOTTOM = "#6FD0FF", "#1763C4"


def round_button(size, icon):
    svg = Svg(size, size)
    r = size / 2 - 3
    svg.add(gloss_circle(svg, size / 2, size / 2 - 1, r, BLUE_TOP, BLUE_BOTTOM))
    svg.add(icon)
    return svg


def icon_outline(d, w=3.2):
    return path(d, fill="#FFFFFF", stroke=NAVY, stroke_width=w, stroke_linejoin="round")


def pause_button():
    return round_button(64, "".join([rect(21, 18, 8, 26, rx=2, fill="#FFFFFF", stroke=NAVY, stroke_width=2.4),
                                     rect(35, 18, 8, 26, rx=2, fill="#FFFFFF", stroke=NAVY, stroke_width=2.4)]))


def fast_forward_button():
    return round_button(64, icon_outline("M15 19 L31 31 L15 43 Z M31 19 L47 31 L31 43 Z", 2.4))


def speaker(extra):
    return icon_outline("M11 19 L18 19 L27 11 L27 37 L18 29 L11 29 Z", 2.2) + extra


def mute_button():
    x = path("M32 18 L42 30 M42 18 L32 30", stroke=NAVY, stroke_width=6, stroke_linecap="round") + \
        path("M32 18 L42 30 M42 18 L32 30", stroke="#FF6B5E", stroke_width=3, stroke_linecap="round")
    return round_button(48, speaker(x))


def unmute_button():
    waves = "".join(path(d, fill="none", stroke=NAVY, stroke_width=5, stroke_linecap="round") +
                    path(d, fill="none", stroke="#FFFFFF", stroke_width=2.4, stroke_linecap="round")
                    for d in ("M31 17 A9 9 0 0 1 31 31", "M35 12 A15 15 0 0 1 35 36"))
    return round_button(48, speaker(waves))


def skip_tutorial_button():
    svg = Svg(170, 44)
    svg.add(gloss_rect(svg, 2, 2, 166, 38, 19, BLUE_TOP, BLUE_BOTTOM))
    svg.add(lettering(svg, "skip tutorial", 18, 74, 27, "#FFFFFF", "#E4F3FF", outline_w=3.4, kind="plain", shadow=False))
    svg.add(icon_outline("M136 12 L148 21 L136 30 Z M148 12 L160 21 L148 30 Z", 1.8))
    return svg


# --- button backs ----------------------------------------------------------------------------------
def modal_button():
    svg = Svg(100, 36)
    svg.add(gloss_rect(svg, 1.5, 1.5, 97, 31, 9, "#55B8F0", "#1A5FAE"))
    return svg


def wide_button():
    svg = Svg(160, 46)
    svg.add(gloss_rect(svg, 2, 2, 156, 40, 20, "#6BD66B", "#23902F"))
    return svg


# --- trophies and awards ---------------------------------------------------------------------------
METALS = {
    "bronze": ("#FFD3A8", "#D08A4A", "#8A4B1C", "#4A2408"),
    "silver": ("#FFFFFF", "#CBD3DC", "#8A96A3", "#3E4751"),
    "gold": ("#FFF7B0", "#F5C722", "#B37F00", "#5A3D00"),
    "platinum": ("#FFFFFF", "#D9F2FF", "#8EB9D6", "#35576E"),
}


def cup(svg, metal, ghost=False):
    light, mid, dark, line = METALS[metal]
    body = svg.linear([(0, dark), (0.25, mid), (0.45, light), (0.6, mid), (1, dark)], 0, 0, 1, 0)
    op = 0.45 if ghost else 1.0
    parts = []
    # handles
    for side in (-1, 1):
        x0 = 48 + side * 26
        d = "M%s 26 C%s 24 %s 52 %s 52" % (fmt(48 + side * 22.0), fmt(48 + side * 42.0), fmt(48 + side * 38.0),
                                           fmt(48 + side * 16.0))
        parts.append(path(d, fill="none", stroke=line, stroke_width=9, stroke_linecap="round", stroke_opacity=op))
        parts.append(path(d, fill="none", stroke=mid, stroke_width=5, stroke_linecap="round", stroke_opacity=op))
    bowl = "M22 18 L74 18 L72 40 C70 58 58 64 48 64 C38 64 26 58 24 40 Z"
    parts.append(path(bowl, fill=body, stroke=line, stroke_width=2.5, fill_opacity=op, stroke_opacity=op,
                      stroke_linejoin="round"))
    parts.append(ellipse(48, 18, 26, 5, fill=dark, stroke=line, stroke_width=2, fill_opacity=op, stroke_opacity=op))
    parts.append(rect(43, 63, 10, 12, fill=body, stroke=line, stroke_width=2, fill_opacity=op, stroke_opacity=op))
    parts.append(path("M30 84 L66 84 L62 74 L34 74 Z", fill=body, stroke=line, stroke_width=2.2, fill_opacity=op,
                      stroke_opacity=op, stroke_linejoin="round"))
    parts.append(rect(26, 83, 44, 8, rx=2, fill=dark, stroke=line, stroke_width=2, fill_opacity=op, stroke_opacity=op))
    if not ghost:
        parts.append(path("M30 24 C31 40 35 50 41 56", fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.7,
                          stroke_linecap="round"))
    return "".join(parts)


def trophy(kind):
    svg = Svg(96, 96)
    if kind == "none":
        svg.add(cup(svg, "silver", ghost=True))
        svg.add(path("M48 28 L48 46", stroke="#FFFFFF", stroke_width=0))
        q = ttfpath.font("plain").text_path("?", 34, 48, 54, "middle")
        svg.add(path(q, fill="#FFFFFF", fill_opacity=0.9, stroke=NAVY, stroke_width=2.5, stroke_linejoin="round"))
        return svg
    svg.add(cup(svg, kind))
    if kind == "platinum":
        svg.add(path(poly(star_points(48, 36, 11, 4.5)), fill="#FFFFFF", stroke="#35576E", stroke_width=1.5,
                     stroke_linejoin="round"))
        for x, y, s in ((20, 14, 6), (78, 22, 5), (70, 60, 4)):
            svg.add(path(poly(star_points(x, y, s, s * 0.25, 4)), fill="#FFFFFF"))
    else:
        col = METALS[kind][3]
        svg.add(circle(48, 36, 8, fill="none", stroke=col, stroke_width=2, stroke_opacity=0.6))
    return svg


def medal(svg, ribbon, face_light, face_dark, line):
    parts = [path("M30 4 L46 40 L36 44 L20 8 Z", fill=ribbon[0], stroke=NAVY, stroke_width=1.5, stroke_linejoin="round"),
             path("M66 4 L50 40 L60 44 L76 8 Z", fill=ribbon[1], stroke=NAVY, stroke_width=1.5, stroke_linejoin="round")]
    face = svg.radial([(0, "#FFFFFF"), (0.3, face_light), (1, face_dark)], 0.4, 0.35, 0.7)
    parts.append(circle(48, 60, 31, fill=face, stroke=line, stroke_width=3))
    parts.append(circle(48, 60, 24, fill="none", stroke="#FFFFFF", stroke_width=1.5, stroke_opacity=0.6))
    return "".join(parts)


def award(kind):
    svg = Svg(96, 96)
    if kind == "mystery":
        svg.add(medal(svg, ("#7A7F8C", "#5B606B"), "#B8BEC8", "#5C6470", "#3A404A"))
        q = ttfpath.font("plain").text_path("?", 38, 48, 74, "middle")
        svg.add(path(q, fill="#FFFFFF", stroke=NAVY, stroke_width=3, stroke_linejoin="round"))
    elif kind == "light":
        svg.add(medal(svg, ("#3FA9F5", "#1B6FC9"), "#BFE8FF", "#2D8BD8", "#154A80"))
        drop = "M48 40 C56 52 62 58 62 66 C62 74 56 80 48 80 C40 80 34 74 34 66 C34 58 40 52 48 40 Z"
        svg.add(path(drop, fill="#FFFFFF", stroke="#154A80", stroke_width=2.5, stroke_linejoin="round"))
        svg.add(path("M41 66 C41 71 44 74 48 75", fill="none", stroke="#5FB4F0", stroke_width=3, stroke_linecap="round"))
    elif kind == "champ":
        svg.add(medal(svg, ("#E53935", "#B71C1C"), "#FFF1A0", "#E0A800", "#7A5600"))
        crown = "M30 72 L28 50 L38 60 L48 44 L58 60 L68 50 L66 72 Z"
        svg.add(path(crown, fill="#FFFFFF", stroke="#7A5600", stroke_width=2.5, stroke_linejoin="round"))
        for x in (38, 48, 58):
            svg.add(circle(x, 66, 2.6, fill="#E53935"))
    elif kind == "ultrazon":
        svg.add(medal(svg, ("#8E5BD6", "#5B2E9E"), "#F2E6FF", "#9A6AD8", "#40206E"))
        svg.add(path(poly(star_points(48, 61, 19, 8)), fill="#FFFFFF", stroke="#40206E", stroke_width=2.5,
                     stroke_linejoin="round"))
        svg.add(path(poly(star_points(48, 61, 8, 3.4)), fill="#C9A8FF"))
    elif kind == "mirror":
        svg.add(medal(svg, ("#26C6B0", "#128C7E"), "#D6FFF8", "#2BB39F", "#0D5A50"))
        left = "M46 44 C38 54 33 60 33 67 C33 74 39 78 46 78 Z"
        right = "M50 44 C58 54 63 60 63 67 C63 74 57 78 50 78 Z"
        svg.add(path(left, fill="#FFFFFF", stroke="#0D5A50", stroke_width=2.2, stroke_linejoin="round"))
        svg.add(path(right, fill="#9FF2E4", stroke="#0D5A50", stroke_width=2.2, stroke_linejoin="round"))
    return svg


def lock_icon():
    svg = Svg(28, 34)
    shackle = "M8 15 L8 10 A6 6 0 0 1 20 10 L20 15"
    svg.add(path(shackle, fill="none", stroke=NAVY, stroke_width=6, stroke_linecap="round"))
    svg.add(path(shackle, fill="none", stroke="#C7CED6", stroke_width=3, stroke_linecap="round"))
    body = svg.linear([(0, "#FFE680"), (0.5, "#F2B705"), (1, "#B07800")], 0, 0, 0, 1)
    svg.add(rect(3, 14, 22, 17, rx=3.5, fill=body, stroke=NAVY, stroke_width=2))
    svg.add(circle(14, 21, 2.6, fill=NAVY))
    svg.add(path("M14 22 L14 27", stroke=NAVY, stroke_width=2.4, stroke_linecap="round"))
    svg.add(rect(6, 16, 16, 3, rx=1.5, fill="#FFFFFF", fill_opacity=0.55))
    return svg


# --- link icons (generic symbols, no real brand marks) ---------------------------------------------
def link_icon(kind):
    svg = Svg(40, 40)
    colours = {"feed": ("#FFB74D", "#E66A00"), "bubble": ("#7FD3FF", "#1C8AD8"), "people": ("#8FA8FF", "#3550C8")}[kind]
    svg.add(gloss_rect(svg, 2, 2, 36, 34, 8, colours[0], colours[1], shine=0.4))
    if kind == "feed":
        svg.add(circle(12.5, 27.5, 3.3, fill="#FFFFFF"))
        svg.add(path("M10 18 A10 10 0 0 1 20 28", fill="none", stroke="#FFFFFF", stroke_width=3.4, stroke_linecap="round"))
        svg.add(path("M10 10 A18 18 0 0 1 28 28", fill="none", stroke="#FFFFFF", stroke_width=3.4, stroke_linecap="round"))
    elif kind == "bubble":
        svg.add(path("M9 10 L31 10 Q33 10 33 12 L33 24 Q33 26 31 26 L19 26 L12 31 L13 26 L9 26 Q7 26 7 24 L7 12 Q7 10 9 10 Z",
                     fill="#FFFFFF", stroke="#FFFFFF", stroke_width=1, stroke_linejoin="round"))
        for x in (14, 20, 26):
            svg.add(circle(x, 18, 1.9, fill=colours[1]))
    else:
        svg.add(circle(15, 14, 4.6, fill="#FFFFFF"))
        svg.add(path("M6 31 C6 23 10 20 15 20 C20 20 24 23 24 31 Z", fill="#FFFFFF"))
        svg.add(circle(26, 15, 4, fill="#FFFFFF", fill_opacity=0.85))
        svg.add(path("M22 21 C24 20 26 20 27 20 C31 20 34 23 34 30 L25 30", fill="#FFFFFF", fill_opacity=0.85))
    return svg


# --- signs, watch, pop-up --------------------------------------------------------------------------
def sign(text, w, h, top, bottom, icon=None):
    svg = Svg(w, h)
    svg.add(gloss_rect(svg, 1.5, 1.5, w - 3, h - 5, 7, top, bottom, shine=0.45))
    size = h * 0.4
    x = w / 2 + (8 if icon else 0)
    svg.add(lettering(svg, text, size, x, h * 0.62, "#FFFFFF", "#EAF6EA", outline_w=size * 0.2, kind="plain",
                      shadow=False))
    if icon:
        svg.add(icon)
    return svg


def start_sign():
    play = path("M7 10 L16 17 L7 24 Z", fill="#FFFFFF", stroke=NAVY, stroke_width=1.6, stroke_linejoin="round")
    return sign("START", 64, 36, "#7CEB6A", "#1F9A2E", play)


def goal_sign():
    flag = []
    for r in range(3):
        for c in range(3):
            if (r + c) % 2 == 0:
                flag.append(rect(6 + c * 4, 11 + r * 4, 4, 4, fill=NAVY))
    flag_box = rect(6, 11, 12, 12, fill="#FFFFFF", stroke=NAVY, stroke_width=1.2) + "".join(flag)
    return sign("GOAL", 72, 44, "#FF8A65", "#C62828", flag_box)


def flow_timer():
    """A stopwatch with a blank face; the countdown digits are drawn over it, 6 px below its middle."""
    svg = Svg(64, 76)
    svg.add(rect(27, 2, 10, 9, rx=2, fill="#C9D2DC", stroke=NAVY, stroke_width=1.8))
    svg.add(rect(23, 0.9, 18, 5, rx=2.5, fill="#E8EDF2", stroke=NAVY, stroke_width=1.8))
    svg.add(path("M50 17 L56 11", stroke=NAVY, stroke_width=6, stroke_linecap="round"))
    svg.add(path("M50 17 L56 11", stroke="#C9D2DC", stroke_width=3, stroke_linecap="round"))
    case = svg.linear([(0, "#FFE36B"), (0.5, "#F0B400"), (1, "#B07A00")], 0, 0, 1, 1)
    svg.add(circle(32, 46, 29, fill=case, stroke=NAVY, stroke_width=2.2))
    face = svg.radial([(0, "#FFFFFF"), (0.8, "#F4F7FA"), (1, "#D5DEE8")], 0.45, 0.4, 0.6)
    svg.add(circle(32, 46, 23.5, fill=face, stroke="#8C6200", stroke_width=1.2))
    ticks = []
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 19 if i % 3 else 17
        ticks.append("M%s %s L%s %s" % (fmt(32 + r0 * math.cos(a)), fmt(46 + r0 * math.sin(a)),
                                        fmt(32 + 21.5 * math.cos(a)), fmt(46 + 21.5 * math.sin(a))))
    svg.add(path("".join(ticks), stroke="#5A6675", stroke_width=1.6, stroke_linecap="round"))
    svg.add(path("M14 34 A22 22 0 0 1 28 25", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.8,
                 stroke_linecap="round"))
    return svg


def score_blurb():
    svg = Svg(110, 60)
    svg.add(lettering(svg, "100", 44, 55, 46, "#FFF36B", "#FF9F1A", outline_w=8))
    for x, y, s in ((10, 14, 6), (100, 12, 5), (96, 50, 4)):
        svg.add(path(poly(star_points(x, y, s, s * 0.3, 4)), fill="#FFFFFF", stroke=NAVY, stroke_width=0.8))
    return svg


def build(out_dir):
    made = {
        "cursors/arrow.svg": cursor_arrow(), "cursors/rotate.svg": cursor_rotate(), "cursors/move.svg": cursor_move(),
        "cursors/wait.svg": cursor_wait(), "cursors/stop.svg": cursor_stop(),
        "hud/pause.svg": pause_button(), "hud/fast_forward.svg": fast_forward_button(), "hud/mute.svg": mute_button(),
        "hud/unmute.svg": unmute_button(), "hud/skip_tutorial.svg": skip_tutorial_button(),
        "buttons/modal_button.svg": modal_button(), "buttons/wide_button.svg": wide_button(),
        "trophies/no_trophy.svg": trophy("none"), "trophies/bronze.svg": trophy("bronze"),
        "trophies/silver.svg": trophy("silver"), "trophies/gold.svg": trophy("gold"),
        "trophies/platinum.svg": trophy("platinum"),
        "awards/mystery.svg": award("mystery"), "awards/light.svg": award("light"), "awards/champ.svg": award("champ"),
        "awards/ultrazon.svg": award("ultrazon"), "awards/mirror.svg": award("mirror"),
        "trophies/lock.svg": lock_icon(),
        "links/feed.svg": link_icon("feed"), "links/bubble.svg": link_icon("bubble"), "links/people.svg": link_icon("people"),
        "pieces/start_sign.svg": start_sign(), "pieces/goal_sign.svg": goal_sign(),
        "pieces/flow_timer.svg": flow_timer(), "lettering/score_100.svg": score_blurb(),
    }
    for name, svg in made.items():
        svg.save(out_dir + "/" + name)
    return list(made)
