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
    # The tag line under the name is drawn by the game, translated.
    return defs, body


def instructions(slug_svg="", weapons=()):
    """The instructions without their words: the game letters them over the
    picture, translated, with the keys as bound (src/game/Instructions.cpp
    holds the same places)."""
    defs, body = _scene_sky(TITLE_DEFS)
    body += '<rect x="24" y="16" width="752" height="568" rx="14" fill="#0a0a18" opacity="0.85" stroke="#6de04a" stroke-width="2"/>'
    if slug_svg:
        body += f'<g transform="translate(52,26) scale(2.6)">{slug_svg}</g>'
        body += f'<g transform="translate(748,26) scale(-2.6,2.6)">{slug_svg}</g>'

    def key(x, yy, w):
        return f'<rect x="{x}" y="{yy - 19}" width="{w}" height="26" rx="5" fill="#262a44" stroke="#8a90c0" stroke-width="1"/>'

    body += f'<path d="M400,182 L400,500" stroke="#3a3f66" stroke-width="1.5"/>'
    # walk, jump, fire, leap or leave (two lines of text), pause, leave
    for yy in (232, 268, 304, 340, 397, 433):
        body += key(56, yy, 78)
    if weapons:
        for i, (colour, svg, w, h, *mark) in enumerate(weapons):
            x = 56 + i * 84
            body += f'<rect x="{x}" y="470" width="76" height="56" rx="6" fill="#1a1d33" stroke="{colour}" stroke-width="2"/>'
            sc = min(60 / w, 30 / h)
            body += f'<g transform="translate({x + 38 - w * sc / 2},{490 - h * sc / 2}) scale({sc})">{svg}</g>'
            if mark:
                # the mark the shirt carries on its sleeve
                body += f'<g transform="translate({x + 68},{478}) scale(1.7)">{mark[0]}</g>'
    # the editor's tools, two rows
    for i in range(5):
        x = 420 + (i % 3) * 120 if i < 3 else 420 + (i - 3) * 150
        body += key(x, 262 + (i // 3) * 32, 26)
    # the editor's mouse and keys, eight rows
    for row in range(8):
        body += key(420, 332 + 27 * row, 112)
    return defs, body


def end_screen(kind, art):
    """Lose / LevelComplete / YouWin: a scene; the game letters the headline,
    the line under it and the key to go on over it (src/play/GameOver.cpp)."""
    rnd = random.Random({"Lose": 5, "LevelComplete": 6, "YouWin": 8}[kind])
    if kind == "Lose":
        defs = lin("s", [(0, "#12040a"), (0.6, "#3a0a18"), (1, "#7a1020")])
    elif kind == "LevelComplete":
        defs = lin("s", [(0, "#0b0f26"), (0.6, "#1f3a52"), (1, "#3a8a6a")])
    else:
        defs = lin("s", [(0, "#1a1040"), (0.5, "#5a2a6a"), (0.85, "#e07a4a"), (1, "#ffd27a")])
    body = '<rect width="800" height="600" fill="url(#s)"/>'
    for _ in range(60):
        body += f'<circle cx="{rnd.uniform(0, 800):.1f}" cy="{rnd.uniform(0, 300):.1f}" r="1" fill="#fff" opacity="{rnd.uniform(0.2, 0.8):.2f}"/>'
    body += _city_strip(rnd, col="#0a0812", hmin=60, hmax=200, lit=0.2 if kind != "Lose" else 0.05)
    body += '<rect y="560" width="800" height="40" fill="#15151a"/>'
    body += art
    body += '<rect y="556" width="800" height="5" fill="#5a5e66"/>'
    return defs, body


# ---------------------------------------------------------------- per-level platforms
# Each is stretched once over its platform, like "Platform": ledges are
# about ten times wider than high, blocks about square, columns tall. Every
# top edge is lit so that the surface to stand on reads at a glance.
def _lit_top(w, colour="#ffffff", opacity=0.55, y=0.6, h=1.4):
    return f'<rect y="{y}" width="{w}" height="{h}" fill="{colour}" opacity="{opacity}"/>'


def city_roof():
    """A rooftop ledge (256 x 32): a tar-paper top with a lit kerb over a
    brick face, a flashing strip and a shadowed underside."""
    rnd = random.Random(31)
    defs = lin("roofFace", [(0, "#8a4a3a"), (0.6, "#74392d"), (1, "#4e2620")])
    body = '<rect width="256" height="32" fill="url(#roofFace)"/>'
    for row, y in enumerate(range(9, 30, 5)):
        off = 0 if row % 2 else 8
        body += f'<rect x="0" y="{y}" width="256" height="0.8" fill="#3a1c16" opacity="0.8"/>'
        for x in range(off, 256, 16):
            body += f'<rect x="{x}" y="{y}" width="0.8" height="5" fill="#3a1c16" opacity="0.7"/>'
            if rnd.random() < 0.2:
                body += f'<rect x="{x + 1}" y="{y + 1}" width="14" height="3.8" fill="#9a5a48" opacity="0.5"/>'
    body += '<rect width="256" height="8" fill="#3c3a40"/>'
    body += '<rect y="6.5" width="256" height="2.2" fill="#a8a8ae"/>'
    body += _lit_top(256, "#e8e4dc", 0.9, 0.0, 1.8)
    body += '<rect y="28" width="256" height="4" fill="#000" opacity="0.35"/>'
    return defs, body


def city_crate():
    """A wooden crate (128 x 128): planks, a braced frame and a stencil."""
    defs = lin("crateWood", [(0, "#c89a5a"), (1, "#8a6232")])
    body = '<rect width="128" height="128" fill="url(#crateWood)"/>'
    for y in range(0, 128, 21):
        body += f'<rect y="{y}" width="128" height="1.4" fill="#5a3c1a" opacity="0.7"/>'
    body += '<path d="M14,14 L114,114 M114,14 L14,114" stroke="#7a5228" stroke-width="12"/>'
    body += '<path d="M14,14 L114,114 M114,14 L14,114" stroke="#b4864a" stroke-width="8"/>'
    body += ('<rect x="4" y="4" width="120" height="120" fill="none" stroke="#6a4420" stroke-width="16"/>'
             '<rect x="4" y="4" width="120" height="120" fill="none" stroke="#c09050" stroke-width="11"/>')
    for x, y in ((6, 6), (122, 6), (6, 122), (122, 122)):
        body += f'<circle cx="{x}" cy="{y}" r="2.5" fill="#3a3a3a"/>'
    body += _lit_top(128, "#fff0d0", 0.6, 0.0, 3)
    body += '<rect width="128" height="128" fill="none" stroke="#2a1a0a" stroke-width="2"/>'
    return defs, body


def harbour_pier():
    """A pier deck (256 x 32): weathered planks on a beam, with rope and
    bollards, wet and dark below."""
    rnd = random.Random(41)
    defs = lin("deck", [(0, "#a08a6a"), (1, "#6e5a42")])
    defs += lin("beam", [(0, "#3e3228"), (1, "#1e1812")])
    body = '<rect width="256" height="12" fill="url(#deck)"/>'
    x = 0
    while x < 256:
        w = rnd.uniform(18, 30)
        body += f'<rect x="{x:.1f}" y="0" width="0.9" height="12" fill="#3e3226"/>'
        body += f'<rect x="{x + 2:.1f}" y="{rnd.uniform(3, 8):.1f}" width="{w * 0.6:.1f}" height="0.6" fill="#584834" opacity="0.7"/>'
        x += w
    body += '<rect y="12" width="256" height="20" fill="url(#beam)"/>'
    for px in (20, 84, 148, 212):
        body += f'<rect x="{px}" y="12" width="10" height="20" fill="#2a221a" stroke="#14100c" stroke-width="0.8"/>'
        body += f'<rect x="{px}" y="24" width="10" height="8" fill="#2a4a44" opacity="0.7"/>'
    body += '<path d="M0,18 Q32,24 64,18 T128,18 T192,18 T256,18" fill="none" stroke="#c8b48a" stroke-width="1.4"/>'
    body += _lit_top(256, "#f4ead4", 0.8, 0.0, 1.6)
    return defs, body


def harbour_container():
    """A shipping container end (128 x 160): ribbed steel in harbour blue,
    doors, locking bars and a rust streak; stretches well to boxes and to
    tall stacks."""
    defs = lin("steelBlue", [(0, "#2f7ab0"), (1, "#1e4e78")], 0, 0, 1, 0)
    body = '<rect width="128" height="160" fill="url(#steelBlue)"/>'
    for x in range(8, 124, 8):
        body += f'<rect x="{x}" y="8" width="3" height="144" fill="#5aa0d0" opacity="0.35"/>'
        body += f'<rect x="{x + 3}" y="8" width="2" height="144" fill="#10304a" opacity="0.45"/>'
    body += '<rect x="62.5" y="8" width="3" height="144" fill="#10304a"/>'
    for x in (30, 46, 82, 98):
        body += f'<rect x="{x}" y="10" width="3" height="140" fill="#9ab0c0" stroke="#203040" stroke-width="0.6"/>'
        body += f'<rect x="{x - 2}" y="74" width="7" height="10" fill="#c0c8d0" stroke="#203040" stroke-width="0.6"/>'
    body += '<path d="M100,20 Q102,60 98,100 L96,100 Q99,60 97,20 Z" fill="#a0522a" opacity="0.5"/>'
    body += ('<rect x="0" y="0" width="128" height="9" fill="#1a3a58"/>'
             '<rect x="0" y="151" width="128" height="9" fill="#143048"/>'
             '<rect x="0" y="0" width="6" height="160" fill="#183654"/><rect x="122" y="0" width="6" height="160" fill="#183654"/>')
    for x, y in ((0, 0), (116, 0), (0, 148), (116, 148)):
        body += f'<rect x="{x}" y="{y}" width="12" height="12" fill="#c8c8c0" stroke="#303030" stroke-width="0.8"/>'
    body += _lit_top(128, "#e8f4ff", 0.7, 0.0, 2.4)
    return defs, body


def lab_metal():
    """A laboratory walkway (256 x 32): brushed steel deck with a hazard
    stripe on its edge, rivets and a cool underglow."""
    defs = lin("labSteel", [(0, "#d6dde4"), (0.3, "#9aa6b2"), (1, "#5a6672")])
    body = '<rect width="256" height="32" fill="url(#labSteel)"/>'
    for x in range(0, 256, 2):
        body += f'<rect x="{x}" y="0" width="1" height="10" fill="#ffffff" opacity="{0.04 + 0.05 * ((x * 7) % 5) / 4:.2f}"/>'
    body += '<rect y="10" width="256" height="7" fill="#222"/>'
    for x in range(-8, 256, 14):
        body += f'<path d="M{x},17 L{x + 7},10 L{x + 14},10 L{x + 7},17 Z" fill="#ffc21a"/>'
    for x in range(8, 256, 32):
        body += f'<circle cx="{x}" cy="24" r="1.5" fill="#3a4450" stroke="#e0e6ec" stroke-width="0.5"/>'
    body += '<rect y="29" width="256" height="3" fill="#39e6ff" opacity="0.45"/>'
    body += _lit_top(256, "#ffffff", 0.9, 0.0, 1.6)
    return defs, body


def lab_glass():
    """A glass specimen column (64 x 256): a steel cap and base around a
    green-lit tank with bubbles; for tall columns and walls."""
    rnd = random.Random(51)
    defs = lin("tank", [(0, "#0c3a34", 0.9), (0.35, "#2aa08a", 0.85), (0.65, "#1e7a6a", 0.85), (1, "#0a2a26", 0.9)], 0, 0, 1, 0)
    defs += lin("cap", [(0, "#e0e6ec"), (1, "#6a7682")])
    body = '<rect x="4" y="16" width="56" height="224" fill="url(#tank)"/>'
    for _ in range(26):
        x, y, r = rnd.uniform(12, 52), rnd.uniform(30, 232), rnd.uniform(1.2, 3.2)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="none" stroke="#bfffee" stroke-width="0.7" opacity="0.7"/>'
    body += '<rect x="12" y="16" width="4" height="224" fill="#ffffff" opacity="0.35"/>'
    body += '<rect x="46" y="16" width="2" height="224" fill="#ffffff" opacity="0.2"/>'
    body += '<rect width="64" height="16" fill="url(#cap)" stroke="#2a323a" stroke-width="1"/>'
    body += '<rect y="240" width="64" height="16" fill="url(#cap)" stroke="#2a323a" stroke-width="1"/>'
    body += '<rect x="0" y="16" width="4" height="224" fill="#8a96a2"/><rect x="60" y="16" width="4" height="224" fill="#5a6672"/>'
    body += _lit_top(64, "#ffffff", 0.9, 0.0, 2.4)
    return defs, body


# ---------------------------------------------------------------- the harbour and the laboratory
# Each level's backdrop pair: a near band of 1600 x 1100 whose bottom meets
# the ground, and a far band of 1600 x 550 above it that tiles both ways and
# whose colour at the seam is the near band's top colour.
def _wrapped(fn):
    """fn(dx) drawn three times, so that what crosses an edge comes back on
    the other side and the band repeats without a seam."""
    return "".join(f'<g transform="translate({dx},0)">{fn()}</g>' for dx in (-1600, 0, 1600))


HARBOUR_TOP = "#0a1c2c"


def harbour_far():
    """Far band of the harbour: a deep blue night sky with a few stars and
    long thin clouds, tileable both ways."""
    rnd = random.Random(17)
    body = f'<rect width="1600" height="550" fill="{HARBOUR_TOP}"/>'
    for _ in range(110):
        x, y = rnd.uniform(0, 1600), rnd.uniform(0, 550)
        r = rnd.choice((0.7, 0.9, 1.1, 1.5))
        for dx in (-1600, 0, 1600):
            for dy in (-550, 0, 550):
                if -5 < x + dx < 1605 and -5 < y + dy < 555:
                    body += f'<circle cx="{x + dx:.1f}" cy="{y + dy:.1f}" r="{r}" fill="#e8f0ff" opacity="{rnd.uniform(0.3, 0.9):.2f}"/>'
    for _ in range(9):
        x, y, w = rnd.uniform(0, 1600), rnd.uniform(40, 510), rnd.uniform(160, 420)
        for dx in (-1600, 0, 1600):
            body += (f'<ellipse cx="{x + dx:.0f}" cy="{y:.0f}" rx="{w / 2:.0f}" ry="{rnd.uniform(5, 11):.1f}" '
                     f'fill="#2a4a66" opacity="0.35"/>')
    return "", body


def _crane(x, base, h, col, rnd):
    """A gantry crane: two legs, a boom reaching over the water, a cab and a
    red light on top."""
    top = base - h
    s = f'<path d="M{x},{base} L{x + 14},{top} L{x + 22},{top} L{x + 10},{base} Z" fill="{col}"/>'
    s += f'<path d="M{x + 70},{base} L{x + 60},{top} L{x + 68},{top} L{x + 80},{base} Z" fill="{col}"/>'
    for k in range(1, 6):
        y = base - h * k / 6
        s += f'<rect x="{x + 8}" y="{y:.0f}" width="64" height="3" fill="{col}"/>'
    boom = rnd.uniform(180, 260)
    s += f'<rect x="{x - 40}" y="{top - 12}" width="{boom + 80:.0f}" height="8" fill="{col}"/>'
    for k in range(0, int(boom + 80), 20):
        s += f'<path d="M{x - 40 + k},{top - 2} L{x - 30 + k},{top - 14}" stroke="{HARBOUR_TOP}" stroke-width="1.5" opacity="0.6"/>'
    s += f'<rect x="{x + 24}" y="{top - 44}" width="30" height="30" fill="{col}"/>'
    s += f'<rect x="{x + 30}" y="{top - 38}" width="18" height="8" fill="#ffd98a" opacity="0.8"/>'
    s += f'<circle cx="{x + 39}" cy="{top - 48}" r="3.5" fill="#ff3a3a"/>'
    cable_x = x + boom
    s += f'<rect x="{cable_x:.0f}" y="{top - 2}" width="1.5" height="{rnd.uniform(60, 160):.0f}" fill="{col}"/>'
    return s


def harbour_near():
    """Near band of the harbour: the sky darkening up from a last glow over
    the sea, ships on the horizon, gantry cranes and stacks of containers
    along the quay."""
    rnd = random.Random(23)
    defs = lin("harbourSky", [(0, HARBOUR_TOP), (0.5, "#17344c"), (0.74, "#3a4a66"), (0.84, "#a0606a"), (0.875, "#e6a060"),
                              (1, "#e6a060")])
    defs += lin("sea", [(0, "#2a3a52"), (1, "#0a141e")])
    body = '<rect width="1600" height="1100" fill="url(#harbourSky)"/>'
    for _ in range(50):
        x, y = rnd.uniform(0, 1600), rnd.uniform(0, 480)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.choice((0.8, 1.0, 1.3))}" fill="#e8f0ff" opacity="{(1 - y / 500) * rnd.uniform(0.4, 0.9):.2f}"/>'
    horizon = 962
    # a lighthouse far off on a headland
    body += f'<path d="M180,{horizon} L180,{horizon - 30} Q260,{horizon - 46} 360,{horizon - 20} L420,{horizon} Z" fill="#1a2434"/>'
    body += f'<path d="M244,{horizon - 38} L250,{horizon - 120} L262,{horizon - 120} L268,{horizon - 38} Z" fill="#d8d4cc"/>'
    body += f'<rect x="246" y="{horizon - 96}" width="20" height="10" fill="#b83a3a"/><rect x="246" y="{horizon - 70}" width="20" height="10" fill="#b83a3a"/>'
    body += f'<path d="M256,{horizon - 126} L40,{horizon - 160} L40,{horizon - 100} Z" fill="#fff4c8" opacity="0.16"/>'
    body += f'<circle cx="256" cy="{horizon - 126}" r="7" fill="#fff4c8"/>'
    body += f'<rect y="{horizon}" width="1600" height="{1100 - horizon}" fill="url(#sea)"/>'
    # light on the water
    for _ in range(70):
        x, y = rnd.uniform(0, 1600), rnd.uniform(horizon + 4, 1060)
        body += f'<rect x="{x:.0f}" y="{y:.0f}" width="{rnd.uniform(12, 50):.0f}" height="1.4" fill="#f0b070" opacity="{rnd.uniform(0.1, 0.35):.2f}"/>'
    # ships on the horizon
    for x, w in ((560, 260), (1250, 190)):
        body += f'<path d="M{x},{horizon - 4} L{x + w},{horizon - 4} L{x + w - 20},{horizon + 8} L{x + 14},{horizon + 8} Z" fill="#141c28"/>'
        body += f'<rect x="{x + w * 0.62:.0f}" y="{horizon - 34}" width="{w * 0.2:.0f}" height="30" fill="#141c28"/>'
        for k in range(6):
            body += f'<rect x="{x + 20 + k * 22}" y="{horizon - 16}" width="18" height="12" fill="#1e2a3a"/>'
        body += f'<circle cx="{x + w * 0.7:.0f}" cy="{horizon - 38}" r="2.5" fill="#ffe08a"/>'

    def cranes():
        r = random.Random(29)
        return "".join(_crane(x, 1030, r.uniform(420, 520), "#1c2c3e", r) for x in (120, 820, 1380))
    body += _wrapped(cranes)
    # the cranes stand far off across the basin: a haze over them
    body += '<rect x="0" y="400" width="1600" height="640" fill="#3a4a66" opacity="0.28"/>'

    def quay():
        r = random.Random(31)
        s = ""
        # stacks of containers along the quay, dim so the people stand out
        colours = ("#4a2626", "#203e58", "#4a3e20", "#243e32", "#3c3048", "#56301e")
        x = -30
        while x < 1600:
            w = r.choice((90, 90, 180))
            stack = r.choice((0, 1, 1, 2))
            for k in range(stack):
                c = r.choice(colours)
                y = 1100 - 36 * (k + 1)
                s += f'<rect x="{x}" y="{y}" width="{w - 4}" height="34" fill="{c}"/>'
                for rib in range(x + 6, x + w - 8, 7):
                    s += f'<rect x="{rib}" y="{y + 3}" width="2" height="28" fill="#000" opacity="0.22"/>'
                s += f'<rect x="{x}" y="{y}" width="{w - 4}" height="2" fill="#ffffff" opacity="0.1"/>'
            x += w + r.choice((20, 60, 120, 200))
        return s
    body += _wrapped(quay)
    defs += lin("quayShade", [(0, "#000", 0), (1, "#000", 0.45)])
    body += '<rect y="940" width="1600" height="160" fill="url(#quayShade)"/>'
    return defs, body


LAB_TOP = "#0b1618"


_LAB_PIPES = ((60, 14, "#24343a"), (86, 8, "#1e2c30"), (700, 20, "#26383e"), (1130, 12, "#22323a"), (1150, 12, "#22323a"))


def _lab_upper_wall(height, clamps):
    """Panel seams every 200 and the tall pipes of the hall's upper wall,
    from the top down to height; shared by both bands so that they meet."""
    s = ""
    for x in range(0, 1600, 200):
        s += f'<rect x="{x}" y="0" width="3" height="{height}" fill="#1c2a2e"/>'
    for x, w, col in _LAB_PIPES:
        s += f'<rect x="{x}" y="0" width="{w}" height="{height}" fill="{col}"/>'
        s += f'<rect x="{x + 2}" y="0" width="2" height="{height}" fill="#ffffff" opacity="0.06"/>'
        for y in clamps:
            s += f'<rect x="{x - 3}" y="{y}" width="{w + 6}" height="10" fill="#33474e"/>'
    return s


def lab_far():
    """Far band of the laboratory: the dark upper wall and ceiling of the
    hall, steel panels, vertical pipes and vents, tileable both ways."""
    body = f'<rect width="1600" height="550" fill="{LAB_TOP}"/>'
    for y in (0, 275):
        body += f'<rect x="0" y="{y}" width="1600" height="3" fill="#1c2a2e"/>'
    body += _lab_upper_wall(550, (120, 395))
    for x, y in ((360, 140), (1460, 140), (900, 415)):
        body += f'<rect x="{x}" y="{y}" width="90" height="46" fill="#0e1a1c" stroke="#2a3c42" stroke-width="3"/>'
        for k in range(1, 6):
            body += f'<rect x="{x + 4}" y="{y + k * 8 - 2}" width="82" height="3" fill="#24363c"/>'
    return "", body


def lab_near():
    """Near band of the laboratory: the lower wall of a lit hall, glass tanks
    with green-lit specimens, pipes, ceiling lamps, and consoles with screens
    along the floor."""
    rnd = random.Random(37)
    defs = lin("labWall", [(0, LAB_TOP), (0.35, "#142428"), (0.7, "#1e3236"), (1, "#26393c")])
    # the tanks far back in the hall are dim and blue-green, so that the
    # bright green glass columns the player stands on read as the near ones
    defs += lin("tankGlow", [(0, "#0c2e30", 0.9), (0.5, "#1c6a66", 0.8), (1, "#0c2e30", 0.9)], 0, 0, 1, 0)
    defs += rad("lamp", [(0, "#e8fff8", 0.5), (1, "#e8fff8", 0)])
    body = '<rect width="1600" height="1100" fill="url(#labWall)"/>'
    body += '<rect x="0" y="0" width="1600" height="3" fill="#1c2a2e"/><rect x="0" y="230" width="1600" height="3" fill="#1c2a2e"/>'
    body += _lab_upper_wall(470, (120, 330))
    for y in (420, 620, 820):
        body += f'<rect x="0" y="{y}" width="1600" height="3" fill="#2e4448" opacity="0.8"/>'

    def hall():
        r = random.Random(41)
        s = ""
        for x in range(0, 1600, 200):
            s += f'<rect x="{x}" y="470" width="3" height="630" fill="#2a3e42" opacity="0.7"/>'
        # lamps hanging from above
        for x in (100, 500, 900, 1300):
            s += f'<rect x="{x - 1}" y="233" width="2" height="157" fill="#34484c"/>'
            s += f'<rect x="{x - 30}" y="390" width="60" height="10" fill="#3a5056"/>'
            s += f'<ellipse cx="{x}" cy="470" rx="120" ry="90" fill="url(#lamp)"/>'
            s += f'<rect x="{x - 26}" y="398" width="52" height="4" fill="#e8fff8"/>'
        # tall tanks with something floating inside
        for x in (240, 680, 1120, 1460):
            top, bottom = 560, 1000
            s += f'<rect x="{x - 6}" y="{top - 24}" width="112" height="24" fill="#4a5a62" stroke="#1a2226" stroke-width="2"/>'
            s += f'<rect x="{x}" y="{top}" width="100" height="{bottom - top}" fill="url(#tankGlow)"/>'
            s += f'<rect x="{x - 6}" y="{bottom}" width="112" height="30" fill="#4a5a62" stroke="#1a2226" stroke-width="2"/>'
            cy = r.uniform(700, 860)
            s += (f'<path d="M{x + 22},{cy + 20} Q{x + 22},{cy - 16} {x + 50},{cy - 20} Q{x + 80},{cy - 16} {x + 78},{cy + 20} '
                  f'Q{x + 50},{cy + 30} {x + 22},{cy + 20} Z" fill="#0a2a22" opacity="0.7"/>')
            s += f'<circle cx="{x + 66}" cy="{cy - 30}" r="7" fill="#0a2a22" opacity="0.7"/>'
            for _ in range(12):
                s += (f'<circle cx="{x + r.uniform(10, 90):.0f}" cy="{r.uniform(top + 10, bottom - 10):.0f}" r="{r.uniform(1.5, 4):.1f}" '
                      f'fill="none" stroke="#c8fff0" stroke-width="1" opacity="0.6"/>')
            s += f'<rect x="{x + 10}" y="{top}" width="6" height="{bottom - top}" fill="#ffffff" opacity="0.25"/>'
        # pipes along the wall
        s += '<rect x="0" y="470" width="1600" height="16" fill="#33474e"/><rect x="0" y="472" width="1600" height="3" fill="#ffffff" opacity="0.08"/>'
        s += '<rect x="0" y="505" width="1600" height="8" fill="#2a3c42"/>'
        for x in (420, 900, 1330):
            s += f'<rect x="{x}" y="486" width="10" height="420" fill="#2e4046"/>'
            s += f'<circle cx="{x + 5}" cy="640" r="14" fill="#3a5056" stroke="#1a2226" stroke-width="2"/>'
            s += f'<rect x="{x + 3}" y="628" width="4" height="10" fill="#ff5a3a"/>'
        # consoles along the floor
        for x in (20, 440, 900, 1330):
            w = 160
            s += f'<path d="M{x},1100 L{x},1020 L{x + 20},990 L{x + w - 20},990 L{x + w},1020 L{x + w},1100 Z" fill="#222e32"/>'
            s += f'<rect x="{x + 26}" y="998" width="{w - 52}" height="22" fill="#0a1a1e"/>'
            for k in range(5):
                col = r.choice(("#39e6ff", "#6aff8a", "#ffd23a"))
                s += f'<rect x="{x + 32 + k * 20}" y="{1004 + r.uniform(0, 8):.0f}" width="14" height="3" fill="{col}" opacity="0.85"/>'
            for k in range(4):
                s += f'<circle cx="{x + 30 + k * 32}" cy="1050" r="4" fill="{r.choice(("#ff5a3a", "#6aff8a", "#ffd23a"))}"/>'
        # hazard stripe where the wall meets the floor
        s += '<rect x="0" y="1088" width="1600" height="12" fill="#1a1a1a"/>'
        for x in range(-12, 1600, 24):
            s += f'<path d="M{x},1100 L{x + 12},1088 L{x + 24},1088 L{x + 12},1100 Z" fill="#c8a21a" opacity="0.8"/>'
        return s
    body += _wrapped(hall)
    # depth: the whole hall a little darker than what stands in front of it
    body += '<rect width="1600" height="1100" fill="#03080a" opacity="0.3"/>'
    return defs, body
