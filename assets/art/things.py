"""Boss, slug, weapons, projectiles, effects, pickups and level textures."""
import math
import random

from people import OUT, limb
from svg import lin, rad

# ---------------------------------------------------------------- boss (100 x 200)
BOSS_SKIN = "#7d8a5a"
BOSS_SKIN_D = "#56603c"
ARMOUR = "#4a2530"
ARMOUR_L = "#6e3442"
ARMOUR_D = "#2c141b"
GLOW = "#ffcf3a"

BOSS_POSES = {
    "Still": dict(far_leg=[(45, 118), (43, 155), (41, 192)], near_leg=[(56, 118), (58, 155), (58, 192)],
                  far_arm=[(38, 56), (30, 88), (32, 116)], near_arm=[(62, 58), (70, 90), (70, 118)], lift=0),
    "Walk1": dict(far_leg=[(45, 118), (37, 152), (26, 186)], near_leg=[(56, 118), (68, 150), (72, 190)],
                  far_arm=[(38, 56), (46, 86), (58, 106)], near_arm=[(62, 58), (56, 90), (46, 114)], lift=2),
    "Walk2": dict(far_leg=[(45, 118), (56, 150), (62, 190)], near_leg=[(56, 118), (46, 152), (34, 186)],
                  far_arm=[(38, 56), (26, 86), (22, 112)], near_arm=[(62, 58), (76, 86), (84, 104)], lift=2),
}


def _boss_foot(x, y):
    return (f'<path d="M{x - 8},{y - 6} L{x + 10},{y - 6} Q{x + 17},{y - 4} {x + 17},{y + 4} L{x - 9},{y + 4} Z" '
            f'fill="{ARMOUR_D}" stroke="{OUT}" stroke-width="1.2"/>')


def _boss_fist(x, y, r=8):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{BOSS_SKIN}" stroke="{OUT}" stroke-width="1.2"/>'
            f'<path d="M{x - r * 0.6},{y - r * 0.2} L{x + r * 0.7},{y - r * 0.2} M{x - r * 0.5},{y + r * 0.3} L{x + r * 0.7},{y + r * 0.3}" '
            f'stroke="{BOSS_SKIN_D}" stroke-width="1"/>')


def _horns(cx, cy):
    """Two curved horns rising from the top of the head."""
    s = ""
    for side in (-1, 1):
        bx = cx + side * 8
        s += (f'<path d="M{bx - 4},{cy - 14} Q{bx + side * 4},{cy - 22} {bx + side * 9},{cy - 27} '
              f'Q{bx + side * 4},{cy - 17} {bx + 4},{cy - 12} Z" fill="#e8dcc0" stroke="{OUT}" stroke-width="1.1"/>')
    return s


def _boss_head(cx, cy, angry=True, horns=True):
    s = _horns(cx, cy) if horns else ""
    s += (f'<path d="M{cx - 13},{cy + 8} L{cx - 14},{cy - 8} Q{cx - 12},{cy - 18} {cx},{cy - 18} '
         f'Q{cx + 14},{cy - 18} {cx + 15},{cy - 6} L{cx + 17},{cy + 2} L{cx + 14},{cy + 6} L{cx + 13},{cy + 14} '
         f'Q{cx},{cy + 19} {cx - 13},{cy + 8} Z" fill="{BOSS_SKIN}" stroke="{OUT}" stroke-width="1.4"/>')
    # heavy brow and glowing eye
    s += f'<path d="M{cx + 1},{cy - 6} L{cx + 16},{cy - 3} L{cx + 15},{cy - 8} L{cx + 2},{cy - 10} Z" fill="{BOSS_SKIN_D}" stroke="{OUT}" stroke-width="0.9"/>'
    s += f'<ellipse cx="{cx + 9}" cy="{cy - 2.5}" rx="3.6" ry="2" fill="{GLOW}"/>'
    s += f'<ellipse cx="{cx + 9}" cy="{cy - 2.5}" rx="6" ry="4" fill="{GLOW}" opacity="0.25"/>'
    # jaw with teeth
    s += f'<path d="M{cx + 3},{cy + 8} L{cx + 14},{cy + 7} L{cx + 13},{cy + 11} L{cx + 4},{cy + 12} Z" fill="#2a1010"/>'
    s += f'<path d="M{cx + 5},{cy + 8} l1.5,2.5 l1.5,-2.5 l1.5,2.5 l1.5,-2.5 l1.5,2.5" fill="none" stroke="#f0ead0" stroke-width="0.9"/>'
    # scar
    s += f'<path d="M{cx - 6},{cy - 12} L{cx - 1},{cy + 2}" stroke="#4b3030" stroke-width="1"/>'
    return s


def _boss_torso(lift):
    y = lift
    s = (f'<path d="M28,{52 + y} Q50,{38 + y} 72,{52 + y} Q80,{80 + y} 68,{120 + y} L34,{120 + y} Q20,{80 + y} 28,{52 + y} Z" '
         f'fill="{ARMOUR}" stroke="{OUT}" stroke-width="1.6"/>')
    s += f'<path d="M36,{60 + y} Q50,{52 + y} 66,{60 + y} L63,{82 + y} L39,{82 + y} Z" fill="{ARMOUR_L}" stroke="{OUT}" stroke-width="1"/>'
    s += f'<path d="M38,{88 + y} L64,{88 + y} M39,{98 + y} L63,{98 + y} M40,{108 + y} L62,{108 + y}" stroke="{ARMOUR_D}" stroke-width="2"/>'
    s += f'<circle cx="51" cy="{71 + y}" r="4" fill="{GLOW}" stroke="{OUT}" stroke-width="0.8"/>'
    s += f'<circle cx="51" cy="{71 + y}" r="8" fill="{GLOW}" opacity="0.2"/>'
    s += f'<rect x="32" y="{114 + y}" width="38" height="9" fill="#1b0d12" stroke="{OUT}" stroke-width="1"/>'
    s += f'<rect x="47" y="{115 + y}" width="8" height="7" fill="#8a8a8a" stroke="{OUT}" stroke-width="0.6"/>'
    return s


def _spiked_pad(cx, cy, big=1.0):
    r = 15 * big
    s = f'<path d="M{cx - r},{cy + 4} Q{cx},{cy - r * 1.3} {cx + r},{cy + 4} Z" fill="{ARMOUR_L}" stroke="{OUT}" stroke-width="1.4"/>'
    for i, dx in enumerate((-0.6, 0.0, 0.6)):
        bx = cx + dx * r
        by = cy - r * (0.55 if i != 1 else 0.85)
        s += f'<path d="M{bx - 3},{by + 3} L{bx + dx * 4},{by - 9 * big} L{bx + 3},{by + 3} Z" fill="#cfc8b8" stroke="{OUT}" stroke-width="0.9"/>'
    return s


def boss(frame):
    p = BOSS_POSES[frame]
    L = p["lift"]
    s = ""
    fa = [(x, y + L) for x, y in p["far_arm"]]
    s += limb(fa, BOSS_SKIN_D, 13, ow=2)
    s += _boss_fist(*fa[2], r=8)
    fl = p["far_leg"]
    s += _boss_foot(*fl[2])
    s += limb(fl, ARMOUR_D, 16, ow=2)
    s += _spiked_pad(36, 54 + L, 0.9)
    s += _boss_torso(L)
    nl = p["near_leg"]
    s += _boss_foot(*nl[2])
    s += limb(nl, "#3a1c25", 16, ow=2)
    s += limb([nl[0], nl[1]], "#3a1c25", 16, outline=None)
    s += f'<circle cx="{nl[1][0]}" cy="{nl[1][1]}" r="7" fill="{ARMOUR_L}" stroke="{OUT}" stroke-width="1"/>'
    s += _boss_head(52, 27 + L)
    na = [(x, y + L) for x, y in p["near_arm"]]
    s += limb(na, BOSS_SKIN, 14, ow=2)
    s += f'<path d="M{na[1][0] - 7},{na[1][1] + 4} L{na[1][0] + 7},{na[1][1] + 4}" stroke="#2a2a2a" stroke-width="4"/>'
    s += _boss_fist(*na[2], r=9)
    s += _spiked_pad(63, 56 + L, 1.0)
    return s


def boss_jump():
    """A curled ball (100 x 100): reads well while spinning."""
    s = f'<circle cx="50" cy="50" r="44" fill="{ARMOUR}" stroke="{OUT}" stroke-width="2"/>'
    s += f'<path d="M50,6 A44,44 0 0 1 94,50 L70,50 A20,20 0 0 0 50,30 Z" fill="{ARMOUR_L}"/>'
    for a in range(0, 360, 45):
        r1, r2 = 44, 53
        x1, y1 = 50 + r1 * math.cos(math.radians(a - 7)), 50 + r1 * math.sin(math.radians(a - 7))
        x2, y2 = 50 + r2 * math.cos(math.radians(a)), 50 + r2 * math.sin(math.radians(a))
        x3, y3 = 50 + r1 * math.cos(math.radians(a + 7)), 50 + r1 * math.sin(math.radians(a + 7))
        s += f'<path d="M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f} L{x3:.1f},{y3:.1f} Z" fill="#cfc8b8" stroke="{OUT}" stroke-width="1"/>'
    s += _boss_fist(66, 64, 11)
    s += _boss_fist(36, 68, 10)
    s += f'<ellipse cx="58" cy="38" rx="5" ry="3" fill="{GLOW}"/>'
    s += f'<ellipse cx="58" cy="38" rx="9" ry="6" fill="{GLOW}" opacity="0.3"/>'
    s += f'<path d="M30,30 A28,28 0 0 1 70,26" fill="none" stroke="{ARMOUR_D}" stroke-width="3"/>'
    return s


def boss_attack():
    """Charging pose (150 x 150): the standing body tipped forward about the
    hips, the spiked near shoulder leading, legs in a long driving stride, and
    the head thrust out ahead at the front top corner, horns swept back, so
    the skull top is where a rider sits."""
    lean, hx, hy = 34, 66, 100
    c, n = math.cos(math.radians(lean)), math.sin(math.radians(lean))

    def P(x, y):  # a point of the standing torso, tipped forward
        return hx + (x - 51) * c - (y - 120) * n, hy + (x - 51) * n + (y - 120) * c

    tip = f'translate({hx},{hy}) rotate({lean}) translate(-51,-120)'
    s = ""
    # speed lines behind
    for y, l in ((40, 24), (60, 32), (82, 20)):
        s += f'<path d="M6,{y} L{6 + l},{y}" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>'
    # far arm pumping back behind the body
    fs = P(38, 56)
    s += limb([fs, (fs[0] - 22, fs[1] + 22), (fs[0] - 44, fs[1] + 14)], BOSS_SKIN_D, 13, ow=2)
    s += _boss_fist(fs[0] - 45, fs[1] + 14, 8)
    # back leg pushing off
    bh = P(45, 118)
    s += limb([bh, (40, 118), (16, 140)], ARMOUR_D, 16, ow=2)
    s += _boss_foot(16, 142)
    s += f'<g transform="{tip}">{_spiked_pad(36, 54, 0.9)}{_boss_torso(0)}</g>'
    # front leg driving forward
    fh = P(56, 118)
    s += limb([fh, (98, 112), (108, 140)], "#3a1c25", 16, ow=2)
    s += limb([fh, (98, 112)], "#3a1c25", 16, outline=None)
    s += _boss_foot(110, 142)
    s += f'<circle cx="98" cy="112" r="7" fill="{ARMOUR_L}" stroke="{OUT}" stroke-width="1"/>'
    # thick neck carrying the head out ahead of the chest
    hcx, hcy = 131, 25
    nk = P(50, 44)
    s += limb([nk, (hcx - 6, hcy + 8)], BOSS_SKIN_D, 17, ow=2)
    # horns swept back along the skull, then the head itself
    horns = ""
    for dx, dy in ((-6, 3), (0, 0)):
        x, y = hcx + dx, hcy + dy
        horns += (f'<path d="M{x - 2},{y - 17} Q{x - 16},{y - 21} {x - 31},{y - 17} '
                  f'Q{x - 18},{y - 12} {x - 11},{y - 7} Z" fill="#e8dcc0" stroke="{OUT}" stroke-width="1.1"/>')
    s += f'<g transform="rotate(5,{hcx},{hcy})">{horns}{_boss_head(hcx, hcy, horns=False)}</g>'
    # near arm tucked under the shoulder, fist forward
    ns = P(62, 60)
    s += limb([ns, (ns[0] + 4, ns[1] + 28), (ns[0] + 22, ns[1] + 34)], BOSS_SKIN, 14, ow=2)
    s += f'<path d="M{ns[0] - 3},{ns[1] + 26} L{ns[0] + 11},{ns[1] + 30}" stroke="#2a2a2a" stroke-width="4"/>'
    s += _boss_fist(ns[0] + 23, ns[1] + 34, 10)
    # the leading spiked shoulder, turned into the charge
    sp = P(63, 58)
    s += f'<g transform="rotate(64,{sp[0]:.2f},{sp[1]:.2f})">{_spiked_pad(round(sp[0], 2), round(sp[1], 2), 1.3)}</g>'
    return s


# ---------------------------------------------------------------- slug (25 x 25)
def slug_body(frame):
    """Light neutral body so that the game's tints read; two crawl frames."""
    if frame == 1:
        body = "M2,21 Q2,12 9,10 Q15,6 20,10 Q24,14 23,21 Q13,23.5 2,21 Z"
        folds = "M7,14 Q10,11 13,14 M12,12 Q15,9 18,13 M9,18 Q13,15 17,18"
    else:
        body = "M4,21 Q4,9 11,7 Q17,5 20,9 Q23,14 22,21 Q13,23 4,21 Z"
        folds = "M8,12 Q11,8 14,11 M13,9 Q16,7 18,11 M9,16 Q13,13 18,16"
    s = f'<path d="{body}" fill="url(#slugShade)" stroke="#4a4a4a" stroke-width="0.8"/>'
    s += f'<path d="{folds}" fill="none" stroke="#9a9a9a" stroke-width="0.8" stroke-linecap="round"/>'
    s += f'<path d="M3,21 Q13,23.8 23,21" fill="none" stroke="#7a7a7a" stroke-width="1"/>'
    return s


SLUG_DEFS = rad("slugShade", [(0, "#ffffff"), (0.7, "#e6e6e6"), (1, "#b4b4b4")], cx=0.45, cy=0.35, r=0.65)


def slug_eye():
    s = '<path d="M17,10 Q19,6 20.5,4.5" fill="none" stroke="#6b6b6b" stroke-width="1.4" stroke-linecap="round"/>'
    s += '<circle cx="20.8" cy="4.3" r="3.6" fill="#ffffff" stroke="#222" stroke-width="0.7"/>'
    s += '<circle cx="22" cy="4.4" r="1.7" fill="#141414"/>'
    s += '<circle cx="22.6" cy="3.6" r="0.6" fill="#ffffff"/>'
    return s


# ---------------------------------------------------------------- weapons
def uzi():
    s = '<path d="M3,9 L20,9 L21,12 L24.5,12 L24.5,14.5 L21,14.5 L20,16 L3,16 Z" fill="#3b3f46" stroke="#0d0d0f" stroke-width="0.8"/>'
    s += '<path d="M4,10.5 L19,10.5" stroke="#6a7080" stroke-width="0.8"/>'
    s += '<path d="M6,16 L10,16 L9.5,23.5 L6.5,23.5 Z" fill="#2a2d33" stroke="#0d0d0f" stroke-width="0.7"/>'
    s += '<path d="M13,16 L16,16 L15.5,22 L13.5,22 Z" fill="#1c1e22" stroke="#0d0d0f" stroke-width="0.6"/>'
    s += '<path d="M1,11 L3,11 L3,14 L1,14 Z" fill="#2a2d33"/>'
    return s


def laser_gun():
    s = '<path d="M3,8 Q6,5 14,6 L22,9 L22,14 L14,16 Q6,17 3,14 Z" fill="#dfe6ee" stroke="#1d2530" stroke-width="0.8"/>'
    s += '<rect x="21" y="9.8" width="3.5" height="3.4" fill="#39e6ff" stroke="#1d2530" stroke-width="0.5"/>'
    s += '<path d="M6,9 L15,9.5" stroke="#39e6ff" stroke-width="1.2"/>'
    s += '<circle cx="9" cy="12" r="2" fill="#ff4fd8" stroke="#1d2530" stroke-width="0.4"/>'
    s += '<path d="M7,15.5 L11,15.5 L10,22.5 L7,22.5 Z" fill="#8c96a6" stroke="#1d2530" stroke-width="0.7"/>'
    return s


def shuriken():
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        r = 12 if i % 2 == 0 else 4.2
        pts.append(f"{12.5 + r * math.cos(a):.2f},{12.5 + r * math.sin(a):.2f}")
    s = f'<polygon points="{" ".join(pts)}" fill="url(#steel)" stroke="#1a1c20" stroke-width="0.8" stroke-linejoin="round"/>'
    s += '<circle cx="12.5" cy="12.5" r="2.2" fill="#2a2d33" stroke="#cfd6de" stroke-width="0.6"/>'
    # glints on two blade tips, so that the spinning star flickers in flight
    s += '<circle cx="12.5" cy="1.8" r="1.3" fill="#ffffff"/><circle cx="23.2" cy="12.5" r="1.0" fill="#ffffff"/>'
    return s


STEEL_DEFS = lin("steel", [(0, "#f2f5f8"), (0.5, "#9aa4b0"), (1, "#5f6874")], 0, 0, 1, 1)


def big_gun():
    """A shoulder-carried rocket launcher (80 x 40), grip under its middle."""
    s = '<rect x="2" y="10" width="74" height="15" rx="3" fill="#4d5a3c" stroke="#15180f" stroke-width="1"/>'
    s += '<path d="M0,8 L8,8 L8,27 L0,27 Z" fill="#2d3424" stroke="#15180f" stroke-width="1"/>'
    s += '<path d="M72,7 L80,7 L80,28 L72,28 Z" fill="#2d3424" stroke="#15180f" stroke-width="1"/>'
    s += '<path d="M10,13 L70,13" stroke="#6f8057" stroke-width="1.5"/>'
    s += '<rect x="30" y="3" width="16" height="7" rx="1" fill="#22261c" stroke="#15180f" stroke-width="0.8"/>'
    s += '<circle cx="43" cy="6.5" r="2" fill="#ff5a2a"/>'
    s += '<path d="M38,25 L46,25 L44.5,38 L39,38 Z" fill="#2d3424" stroke="#15180f" stroke-width="0.9"/>'
    s += '<path d="M50,25 L55,25 L54,33 L51,33 Z" fill="#22261c" stroke="#15180f" stroke-width="0.8"/>'
    s += '<path d="M14,17 l6,0 M14,21 l6,0" stroke="#e6c229" stroke-width="1.3"/>'
    return s


# ---------------------------------------------------------------- projectiles
def bullet():
    """The bullet itself (flies right): a white-hot slug with a red-orange
    rim and a dark edge, readable on the night sky and on the bright horizon
    alike."""
    return ('<ellipse cx="5" cy="2.5" rx="4.9" ry="2.45" fill="#3a0010" opacity="0.8"/>'
            '<ellipse cx="5.1" cy="2.5" rx="4.3" ry="1.95" fill="#ff5a2a"/>'
            '<ellipse cx="5.6" cy="2.5" rx="3.3" ry="1.3" fill="#ffffff"/>')


def tracer():
    """The streak behind a bullet (36 x 7, flies right): transparent at the
    tail, hot red, then white at the head; unlike the lit windows it is long,
    thin and moving."""
    return ('<path d="M0,3.5 L30,0.6 Q36,1.2 36,3.5 Q36,5.8 30,6.4 Z" fill="url(#tracerGlow)"/>'
            '<path d="M8,3.5 L33,3.5" stroke="url(#tracerCore)" stroke-width="2.2" stroke-linecap="round"/>')


TRACER_DEFS = (lin("tracerGlow", [(0, "#ff2a4a", 0.0), (0.45, "#ff2a4a", 0.8), (1, "#ff8a3a", 1.0)], 0, 0, 1, 0)
               + lin("tracerCore", [(0, "#ffb0c0", 0.0), (0.6, "#ffe0e6", 0.9), (1, "#ffffff", 1.0)], 0, 0, 1, 0))


def laser_bolt():
    # a dark seam around the glow keeps the bolt readable on the pale horizon
    return ('<rect x="0.5" y="1" width="29" height="8" rx="4" fill="#39e6ff" opacity="0.45"/>'
            '<rect x="1.6" y="2.6" width="26.8" height="4.8" rx="2.4" fill="none" stroke="#00303a" stroke-width="0.6" opacity="0.8"/>'
            '<rect x="2" y="3" width="26" height="4" rx="2" fill="#7ff3ff"/>'
            '<rect x="4" y="4.2" width="22" height="1.6" rx="0.8" fill="#ffffff"/>')


def rocket(frame):
    # flame on the left (rocket flies right)
    if frame == 1:
        flame = ('<path d="M14,3 Q4,2 0.5,7.5 Q4,13 14,12 Z" fill="#ff7a1a" opacity="0.9"/>'
                 '<path d="M14,5 Q7,5 4,7.5 Q7,10 14,10 Z" fill="#ffe14a"/>')
    else:
        flame = ('<path d="M14,4 Q8,1 3,4.5 Q6,7.5 2,10.5 Q8,14 14,11 Z" fill="#ff5a14" opacity="0.9"/>'
                 '<path d="M14,5.5 Q10,4.5 7,7.5 Q10,10.5 14,9.5 Z" fill="#fff2a0"/>')
    body = ('<path d="M14,4.5 L48,4.5 Q58,5 59.5,7.5 Q58,10 48,10.5 L14,10.5 Z" fill="#d8dcd2" stroke="#262a22" stroke-width="0.8"/>'
            '<path d="M48,4.5 Q58,5 59.5,7.5 Q58,10 48,10.5 Z" fill="#c8312a" stroke="#262a22" stroke-width="0.8"/>'
            '<path d="M14,4.5 L20,0.5 L26,4.5 Z M14,10.5 L20,14.5 L26,10.5 Z" fill="#5d6a4a" stroke="#262a22" stroke-width="0.7"/>'
            '<path d="M16,6 L46,6" stroke="#ffffff" stroke-width="0.9" opacity="0.8"/>')
    return flame + body


# ---------------------------------------------------------------- effects
def explosion(n):
    """Frame n of 6 (150 x 150): flash, fireball, then rolling smoke; every
    puff stays inside the frame."""
    rnd = random.Random(100 + n)
    s = ""
    fire_r = [26, 46, 56, 58, 50, 36][n - 1]
    fire_a = [1.0, 1.0, 0.95, 0.8, 0.5, 0.18][n - 1]
    smoke_a = [0.0, 0.3, 0.65, 0.85, 0.85, 0.55][n - 1]
    smoke_r = [0, 40, 52, 60, 64, 66][n - 1]

    def puff(d, r, ang, lift=0.0):
        d = min(d, 72 - r)
        return 75 + d * math.cos(ang), 75 + d * math.sin(ang) - lift, r

    if smoke_a > 0:
        for i in range(14):
            ang = 2 * math.pi * i / 14 + rnd.uniform(-0.2, 0.2)
            r = smoke_r * rnd.uniform(0.32, 0.48)
            x, y, r = puff(smoke_r * rnd.uniform(0.45, 0.75), r, ang, lift=0)
            s += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="url(#smoke)" opacity="{smoke_a:.2f}"/>'
    for i in range(13):
        ang = rnd.uniform(0, 2 * math.pi)
        r = fire_r * rnd.uniform(0.35, 0.6)
        x, y, r = puff(fire_r * rnd.uniform(0.0, 0.6), r, ang)
        s += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="url(#fire)" opacity="{fire_a:.2f}"/>'
    if n <= 3:
        core = [22, 30, 20][n - 1]
        s += f'<circle cx="75" cy="75" r="{core}" fill="url(#core)"/>'
    if n <= 2:
        for i in range(14):
            a = 2 * math.pi * i / 14 + rnd.uniform(-0.15, 0.15)
            r1 = fire_r * 0.9
            r2 = min(70, fire_r * rnd.uniform(1.25, 1.55))
            s += (f'<path d="M{75 + r1 * math.cos(a):.1f},{75 + r1 * math.sin(a):.1f} L{75 + r2 * math.cos(a):.1f},{75 + r2 * math.sin(a):.1f}" '
                  f'stroke="#ffe07a" stroke-width="{2.6 - n * 0.6:.1f}" stroke-linecap="round"/>')
    if n >= 4:
        for i in range(10):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(10, 55)
            s += f'<circle cx="{75 + d * math.cos(a):.1f}" cy="{75 + d * math.sin(a):.1f}" r="1.6" fill="#ffb43a" opacity="{1.2 - n * 0.15:.2f}"/>'
    return s


FIRE_DEFS = (rad("fire", [(0, "#fff6c8"), (0.35, "#ffd23a"), (0.7, "#ff7a14"), (1, "#d8300c", 0.0)])
             + rad("core", [(0, "#ffffff"), (0.5, "#fff6c8", 0.9), (1, "#ffe07a", 0.0)])
             + rad("smoke", [(0, "#3a3430", 0.95), (0.6, "#4a423c", 0.8), (1, "#4a423c", 0.0)]))


def blood(n):
    """Frame n of 4 (50 x 50): a splash spraying to the left, breaking into drops."""
    rnd = random.Random(200 + n)
    t = (n - 1) / 3.0
    s = ""
    a = [1.0, 0.95, 0.85, 0.6][n - 1]
    if n <= 2:
        s += f'<ellipse cx="{30 - 4 * t}" cy="25" rx="{7 + 4 * t}" ry="{5 + 3 * t}" fill="#a3061a" opacity="{a}"/>'
    for i in range(14):
        ang = math.pi + rnd.uniform(-1.0, 1.0)
        d = (6 + 18 * t) * rnd.uniform(0.5, 1.2)
        r = rnd.uniform(1.2, 3.2) * (1.1 - 0.3 * t)
        x = 30 + d * math.cos(ang)
        y = 25 + d * math.sin(ang) + 8 * t * t * rnd.uniform(0.5, 1)
        col = "#c0102a" if i % 3 else "#7a0010"
        s += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{col}" opacity="{a}"/>'
        if n <= 3 and i % 2 == 0:
            s += (f'<path d="M{x:.1f},{y:.1f} L{x + 4 * math.cos(ang + math.pi):.1f},{y + 4 * math.sin(ang + math.pi):.1f}" '
                  f'stroke="{col}" stroke-width="{r:.1f}" stroke-linecap="round" opacity="{a}"/>')
    return s


# ---------------------------------------------------------------- pickups and bars
def health_pack():
    s = '<rect x="4" y="9" width="42" height="35" rx="5" fill="url(#packShade)" stroke="#2a2a2a" stroke-width="1.5"/>'
    s += '<path d="M17,9 L17,5 Q17,3 19,3 L31,3 Q33,3 33,5 L33,9" fill="none" stroke="#2a2a2a" stroke-width="2.5"/>'
    s += '<path d="M21,15 L29,15 L29,22 L36,22 L36,30 L29,30 L29,37 L21,37 L21,30 L14,30 L14,22 L21,22 Z" fill="#e0202e" stroke="#7a0a12" stroke-width="1"/>'
    s += '<path d="M6,12 L44,12" stroke="#ffffff" stroke-width="1.5" opacity="0.7"/>'
    return s


PACK_DEFS = lin("packShade", [(0, "#ffffff"), (1, "#c9d0d6")])


def health_bar():
    return '<rect x="0" y="0" width="64" height="8" fill="#ffffff"/><rect x="0" y="0" width="64" height="2" fill="#ffffff"/>'


# ---------------------------------------------------------------- the player's host marker (80 x 20)
def host_marker():
    """A soft green glow with a bright ring, drawn at the feet of the body the
    player's slug rides, so that the player finds it among the crowd."""
    return ('<ellipse cx="40" cy="10" rx="39.5" ry="9.8" fill="url(#marker)"/>'
            '<ellipse cx="40" cy="10" rx="31" ry="6.5" fill="none" stroke="#0a3a10" stroke-width="3.4" opacity="0.7"/>'
            '<ellipse cx="40" cy="10" rx="31" ry="6.5" fill="none" stroke="#c8ff8a" stroke-width="2.2"/>')


MARKER_DEFS = rad("marker", [(0, "#a8ff6a", 0.85), (0.6, "#46d24a", 0.55), (1, "#46d24a", 0.0)])


def leap_marker():
    """A bouncing arrow over the civilian the latch key would take now: the
    slug's own green with a dark edge, so it reads over any backdrop."""
    arrow = "M6,2 L24,2 L24,13 L29,13 L15,27 L1,13 L6,13 Z"
    return (f'<path d="{arrow}" fill="none" stroke="#0a2a0c" stroke-width="3.2" stroke-linejoin="round"/>'
            f'<path d="{arrow}" fill="url(#leapArrow)" stroke="#e8ffc8" stroke-width="1.3" stroke-linejoin="round"/>')


LEAP_DEFS = lin("leapArrow", [(0, "#e0ff8a"), (1, "#4cc43e")])


def slug_marker():
    """A ring at the bare slug's feet, in the light colour of its blink, so
    the small slug is found at a glance and also while it blinks."""
    return ('<ellipse cx="30" cy="9" rx="29" ry="8.3" fill="url(#slugRing)"/>'
            '<ellipse cx="30" cy="9" rx="23" ry="5.6" fill="none" stroke="#06303a" stroke-width="3.2" opacity="0.7"/>'
            '<ellipse cx="30" cy="9" rx="23" ry="5.6" fill="none" stroke="#b8f4ff" stroke-width="2"/>')


SLUG_RING_DEFS = rad("slugRing", [(0, "#bff6ff", 0.8), (0.6, "#3ab8e0", 0.45), (1, "#3ab8e0", 0.0)])


def slug_outline():
    """The bare slug's outline, drawn faintly in the blink frames that hide
    the slug itself, so that the player never loses it."""
    body = "M2,21 Q2,12 9,10 Q15,6 20,10 Q24,14 23,21 Q13,23.5 2,21 Z"
    stalk = "M17,10 Q19,6 20.5,4.5"
    s = f'<path d="{body}" fill="#b8f4ff" fill-opacity="0.25" stroke="#e8fcff" stroke-width="1.6"/>'
    s += f'<path d="{stalk}" fill="none" stroke="#e8fcff" stroke-width="1.4" stroke-linecap="round"/>'
    s += '<circle cx="20.8" cy="4.3" r="3.2" fill="none" stroke="#e8fcff" stroke-width="1.2"/>'
    return s
