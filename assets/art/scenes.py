"""Level textures (ground, platform, the two background bands) and the five
full-window pictures."""
import math
import random

from svg import lin, rad

FONT = "DejaVu Sans"


# ---------------------------------------------------------------- level textures
def ground():
    """Stretched once over thousands x 100: horizontal bands only (a kerb and
    pavement on top, the street below)."""
    defs = lin("g", [(0, "#d8d4cc"), (0.03, "#b9b4aa"), (0.05, "#9a958c"), (0.24, "#8a857c"),
                     (0.26, "#4a4742"), (0.3, "#6c6862"), (0.33, "#2f3036"), (0.8, "#26272c"), (1, "#141418")])
    body = '<rect width="64" height="128" fill="url(#g)"/>'
    body += '<rect y="2.5" width="64" height="0.8" fill="#ffffff" opacity="0.35"/>'
    body += '<rect y="17" width="64" height="0.7" fill="#6d6961" opacity="0.7"/>'
    body += '<rect y="70" width="64" height="1.6" fill="#d8c24a" opacity="0.45"/>'
    body += '<rect y="73" width="64" height="1.6" fill="#d8c24a" opacity="0.45"/>'
    return defs, body


def platform():
    """Stretched once over rectangles of any size: a lit top edge, a concrete
    face in soft bands, darker sides and underside."""
    defs = lin("p", [(0, "#f0ece4"), (0.05, "#cfc9be"), (0.08, "#8c877e"), (0.1, "#a39d92"),
                     (0.7, "#8a847a"), (0.94, "#6a655d"), (1, "#3e3a35")])
    defs += lin("side", [(0, "#000", 0.4), (0.05, "#000", 0.0), (0.95, "#000", 0.0), (1, "#000", 0.45)], 0, 0, 1, 0)
    body = '<rect width="128" height="64" fill="url(#p)"/>'
    body += '<rect y="28" width="128" height="0.8" fill="#6f6a62" opacity="0.5"/>'
    body += '<rect y="46" width="128" height="0.8" fill="#6f6a62" opacity="0.4"/>'
    body += '<rect width="128" height="64" fill="url(#side)"/>'
    return defs, body


SKY_TOP = "#0f1430"  # the colour where the far band meets the near band


def background2():
    """Far band: night sky, tileable both ways (1600 x 550)."""
    rnd = random.Random(7)
    body = f'<rect width="1600" height="550" fill="{SKY_TOP}"/>'
    for _ in range(170):
        x, y = rnd.uniform(0, 1600), rnd.uniform(0, 550)
        r = rnd.choice((0.7, 0.8, 1.0, 1.0, 1.3, 1.8))
        a = rnd.uniform(0.35, 1.0)
        col = rnd.choice(("#ffffff", "#fff4d8", "#d8e4ff"))
        for dx in (-1600, 0, 1600):
            for dy in (-550, 0, 550):
                if -5 < x + dx < 1605 and -5 < y + dy < 555:
                    body += f'<circle cx="{x + dx:.1f}" cy="{y + dy:.1f}" r="{r}" fill="{col}" opacity="{a:.2f}"/>'
    return "", body


def _building(x, top, w, base, fill, win, rnd, lit=0.35, roof=None):
    s = f'<rect x="{x:.1f}" y="{top:.1f}" width="{w:.1f}" height="{base - top:.1f}" fill="{fill}"/>'
    if roof == "antenna":
        s += f'<rect x="{x + w / 2 - 1.5:.1f}" y="{top - 40:.1f}" width="3" height="40" fill="{fill}"/>'
        s += f'<circle cx="{x + w / 2:.1f}" cy="{top - 41:.1f}" r="3" fill="#ff3a3a"/>'
    elif roof == "step":
        s += f'<rect x="{x + w * 0.2:.1f}" y="{top - 24:.1f}" width="{w * 0.6:.1f}" height="24" fill="{fill}"/>'
    elif roof == "tank":
        s += f'<rect x="{x + w * 0.6:.1f}" y="{top - 20:.1f}" width="18" height="20" rx="3" fill="{fill}"/>'
    if win:
        ww, wh, gx, gy = 7, 10, 15, 20
        cols = int((w - 10) // gx)
        rows = int((base - top - 20) // gy)
        ox = x + (w - cols * gx) / 2 + 4
        for r in range(rows):
            for c in range(cols):
                if rnd.random() < lit:
                    col = rnd.choice((win, win, "#ffd98a", "#bfe3ff"))
                    s += f'<rect x="{ox + c * gx:.1f}" y="{top + 14 + r * gy:.1f}" width="{ww}" height="{wh}" fill="{col}" opacity="{rnd.uniform(0.55, 1):.2f}"/>'
    return s


def background1():
    """Near band (1600 x 1100): sky fading to a warm horizon and a city skyline
    whose bottom meets the ground. Repeats horizontally."""
    rnd = random.Random(11)
    defs = lin("sky", [(0, SKY_TOP), (0.45, "#1c1f4a"), (0.75, "#4a2a5e"), (0.9, "#a04a5a"), (1, "#e0845a")])
    defs += rad("moon", [(0, "#fffbe8"), (0.6, "#f4ecc8"), (1, "#f4ecc8", 0)])
    body = '<rect width="1600" height="1100" fill="url(#sky)"/>'
    # stars fading out toward the horizon
    for _ in range(80):
        x, y = rnd.uniform(0, 1600), rnd.uniform(0, 500)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.choice((0.8, 1.0, 1.4))}" fill="#fff" opacity="{(1 - y / 520) * rnd.uniform(0.4, 1):.2f}"/>'
    body += '<circle cx="1180" cy="360" r="70" fill="url(#moon)" opacity="0.5"/>'
    body += '<circle cx="1180" cy="360" r="38" fill="#f6efd2"/>'
    body += '<circle cx="1168" cy="350" r="7" fill="#e2d9b4"/><circle cx="1192" cy="372" r="5" fill="#e2d9b4"/>'

    def wrap(fn):
        s = ""
        for dx in (-1600, 0, 1600):
            s += f'<g transform="translate({dx},0)">{fn()}</g>'
        return s

    layers = [
        # (count, min h, max h, colour, window colour, lit)
        (20, 160, 380, "#3a2c54", None, 0),
        (16, 120, 330, "#261d3c", "#f6d27a", 0.12),
        (13, 90, 260, "#15122a", "#ffcf6a", 0.3),
    ]
    for li, (count, hmin, hmax, col, win, lit) in enumerate(layers):
        items = []
        x = rnd.uniform(-40, 0)
        while x < 1600:
            w = rnd.uniform(70, 160)
            h = rnd.uniform(hmin, hmax)
            roof = rnd.choice((None, None, "antenna", "step", "tank"))
            items.append((x, w, h, roof, rnd.random()))
            x += w + rnd.uniform(-10, 30)
        seed = rnd.random()

        def draw(items=items, col=col, win=win, lit=lit, seed=seed):
            r2 = random.Random(seed)
            return "".join(_building(x, 1100 - h, w, 1100, col, win, r2, lit, roof) for x, w, h, roof, _ in items)
        body += wrap(draw)
    # a faint haze at the street line
    defs += lin("haze", [(0, "#e0845a", 0), (1, "#e0845a", 0.25)])
    body += '<rect y="1000" width="1600" height="100" fill="url(#haze)"/>'
    return defs, body


# ---------------------------------------------------------------- full-window pictures
def _text(x, y, txt, size, fill="#fff", weight="normal", anchor="start", extra=""):
    txt = txt.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}" {extra}>{txt}</text>')


def _title_word(x, y, size, word="VELQUOR"):
    s = _text(x + 4, y + 5, word, size, "#000", "bold", "middle", 'opacity="0.5" letter-spacing="6"')
    s += _text(x, y, word, size, "url(#titleGrad)", "bold", "middle",
               'stroke="#1a0a26" stroke-width="3" paint-order="stroke" letter-spacing="6"')
    return s


TITLE_DEFS = lin("titleGrad", [(0, "#d6ff7a"), (0.5, "#6de04a"), (1, "#2a8a3a")])


def _city_strip(rnd, base=600, col="#120f22", hmin=80, hmax=240, lit=0.3):
    s = ""
    x = -20
    while x < 820:
        w = rnd.uniform(60, 130)
        h = rnd.uniform(hmin, hmax)
        s += _building(x, base - h, w, base, col, "#ffcf6a", rnd, lit, rnd.choice((None, "antenna", "step")))
        x += w + rnd.uniform(0, 20)
    return s


def _scene_sky(defs_extra=""):
    defs = lin("s", [(0, "#0b0f26"), (0.55, "#2a1f52"), (0.85, "#8a3a5a"), (1, "#e0845a")])
    return defs + defs_extra, '<rect width="800" height="600" fill="url(#s)"/>'


def title_screen(slug_svg, figures=""):
    rnd = random.Random(3)
    defs, body = _scene_sky(TITLE_DEFS + rad("glow", [(0, "#b6ff6a", 0.55), (1, "#b6ff6a", 0)]))
    defs += rad("moonGlow", [(0, "#fff6d8", 0.5), (1, "#fff6d8", 0)])
    defs += lin("panel", [(0, "#000", 0.0), (0.15, "#000", 0.45), (1, "#000", 0.55)])
    for _ in range(90):
        x, y = rnd.uniform(0, 800), rnd.uniform(0, 330)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.choice((0.7, 1, 1.3))}" fill="#fff" opacity="{rnd.uniform(0.3, 0.9):.2f}"/>'
    body += '<circle cx="118" cy="118" r="80" fill="url(#moonGlow)"/>'
    body += '<circle cx="118" cy="118" r="44" fill="#f6efd2"/><circle cx="104" cy="106" r="8" fill="#e2d9b4"/><circle cx="132" cy="134" r="6" fill="#e2d9b4"/>'
    body += _city_strip(rnd, col="#2a2044", hmin=160, hmax=330, lit=0.08)
    body += _city_strip(rnd, col="#120f22", hmin=70, hmax=230, lit=0.3)
    # the street
    body += '<rect y="560" width="800" height="40" fill="#24252c"/><rect y="556" width="800" height="5" fill="#8a9096"/>'
    # calm panel behind the buttons
    body += '<rect x="30" y="312" width="190" height="288" rx="10" fill="url(#panel)"/>'
    # the hero: a brain slug lit by its own glow, on a lamp post top
    body += '<circle cx="500" cy="500" r="120" fill="url(#glow)"/>'
    body += figures
    body += f'<g transform="translate(425,420) scale(6.2)">{slug_svg}</g>'
    body += _title_word(470, 150, 104)
    body += _text(470, 196, "A BRAIN SLUG'S REVENGE", 24, "#f4e8ff", "bold", "middle", 'letter-spacing="5" opacity="0.9"')
    return defs, body


def instructions(slug_svg="", weapons=()):
    defs, body = _scene_sky(TITLE_DEFS)
    body += '<rect x="24" y="16" width="752" height="568" rx="14" fill="#0a0a18" opacity="0.85" stroke="#6de04a" stroke-width="2"/>'
    body += _title_word(400, 74, 46, "HOW TO PLAY")
    if slug_svg:
        body += f'<g transform="translate(52,26) scale(2.6)">{slug_svg}</g>'
        body += f'<g transform="translate(748,26) scale(-2.6,2.6)">{slug_svg}</g>'
    y = 114
    for line in ("You are a brain slug. Leap onto civilians, ride them and turn their",
                 "weapons on the agents who hunt you, then bring down their boss."):
        body += _text(400, y, line, 17, "#e8e0ff", "normal", "middle", 'font-style="italic"')
        y += 24

    def key(x, yy, w, label, size=15):
        return (f'<rect x="{x}" y="{yy - 19}" width="{w}" height="26" rx="5" fill="#262a44" stroke="#8a90c0" stroke-width="1"/>'
                + _text(x + w / 2, yy, label, size, "#fff", "bold", "middle"))

    body += f'<path d="M400,182 L400,500" stroke="#3a3f66" stroke-width="1.5"/>'
    body += _text(56, 196, "PLAY", 21, "#b6ff6a", "bold")
    rows_play = [("A / D", ["walk left / right"]), ("Space", ["jump"]), ("J", ["fire"]),
                 ("K", ["leap onto a civilian,", "or leave the host"]), ("P", ["pause"]), ("Esc", ["leave the level"])]
    yy = 232
    for k, lines in rows_play:
        body += key(56, yy, 78, k)
        for i, v in enumerate(lines):
            body += _text(146, yy + i * 21, v, 16, "#e8e8f0")
        yy += 36 + 21 * (len(lines) - 1)
    if weapons:
        body += _text(56, 468, "A host's shirt picks your weapon:", 15, "#e8e8f0")
        for i, (colour, label, svg, w, h) in enumerate(weapons):
            x = 56 + i * 84
            body += f'<rect x="{x}" y="480" width="76" height="56" rx="6" fill="#1a1d33" stroke="{colour}" stroke-width="2"/>'
            sc = min(60 / w, 30 / h)
            body += f'<g transform="translate({x + 38 - w * sc / 2},{500 - h * sc / 2}) scale({sc})">{svg}</g>'
            body += _text(x + 38, 530, label, 11, colour, "bold", "middle")
    body += _text(420, 196, "LEVEL EDITOR", 21, "#b6ff6a", "bold")
    yy = 232
    tools = [("B", "Boss"), ("C", "Civilian"), ("E", "Enemy"), ("H", "Health pack"), ("P", "Platform")]
    body += _text(420, yy, "Choose what a click adds:", 15, "#e8e8f0")
    yy += 30
    for i, (k, v) in enumerate(tools):
        x = 420 + (i % 3) * 120 if i < 3 else 420 + (i - 3) * 150
        y2 = yy + (i // 3) * 32
        body += key(x, y2, 26, k)
        body += _text(x + 32, y2, v, 14, "#e8e8f0")
    yy += 70
    rows_edit = [("Left click", "add, grab or stretch"), ("Ctrl + left", "copy"), ("Right click", "delete"),
                 ("Middle drag", "pan the view"), ("Wheel", "zoom"), ("Arrows", "scroll"),
                 ("F5", "save"), ("Esc", "save and leave")]
    for k, v in rows_edit:
        body += key(420, yy, 112, k, 14)
        body += _text(544, yy, v, 15, "#e8e8f0")
        yy += 28
    body += _text(400, 566, "Press Return or Esc to go back", 18, "#ffd24a", "bold", "middle")
    return defs, body


def end_screen(kind, art):
    """Lose / LevelComplete / YouWin: a headline, a scene and the key to go on."""
    rnd = random.Random({"Lose": 5, "LevelComplete": 6, "YouWin": 8}[kind])
    if kind == "Lose":
        defs = lin("s", [(0, "#12040a"), (0.6, "#3a0a18"), (1, "#7a1020")])
        head, sub, col = "YOU DIED", "The agents have caught the slug.", "#ff4a4a"
    elif kind == "LevelComplete":
        defs = lin("s", [(0, "#0b0f26"), (0.6, "#1f3a52"), (1, "#3a8a6a")])
        head, sub, col = "LEVEL COMPLETE", "The boss is down. The city lies ahead.", "#b6ff6a"
    else:
        defs = lin("s", [(0, "#1a1040"), (0.5, "#5a2a6a"), (0.85, "#e07a4a"), (1, "#ffd27a")])
        head, sub, col = "YOU WIN!", "The city belongs to the slugs now.", "#ffe14a"
    body = '<rect width="800" height="600" fill="url(#s)"/>'
    for _ in range(60):
        body += f'<circle cx="{rnd.uniform(0, 800):.1f}" cy="{rnd.uniform(0, 300):.1f}" r="1" fill="#fff" opacity="{rnd.uniform(0.2, 0.8):.2f}"/>'
    body += _city_strip(rnd, col="#0a0812", hmin=60, hmax=200, lit=0.2 if kind != "Lose" else 0.05)
    body += '<rect y="560" width="800" height="40" fill="#15151a"/>'
    body += art
    body += _text(404, 124, head, 76, "#000", "bold", "middle", 'opacity="0.5"')
    body += _text(400, 120, head, 76, col, "bold", "middle", 'stroke="#000" stroke-width="3" paint-order="stroke"')
    body += _text(400, 168, sub, 22, "#f0f0f0", "normal", "middle", 'font-style="italic"')
    body += '<rect y="556" width="800" height="5" fill="#5a5e66"/>'
    body += _text(400, 588, "Press Return to continue", 20, "#ffffff", "bold", "middle")
    return defs, body
