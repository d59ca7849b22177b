"""Civilians, armed hosts, agents and the boss, drawn in world units.

A body picture is 75 x 150 world units (the boss 100 x 200) facing right.
Each drawing is returned in three z-ordered groups: what lies below the shirt,
the shirt itself (white with grey shading, tinted by the game) and what lies
above it, so that the shirt overlay and the frame can be split apart.
"""

OUT = "#1d1a22"  # outline colour
SKIN = "#e8b48c"
SKIN_D = "#c98d66"
HAIR = "#5a3a22"
JEANS = "#3f5f8f"
JEANS_D = "#2f466b"
SHOE = "#3a2a20"
# A cool light rim around dark clothing (agents' suits, the black shirt), so
# that it stands out against the night city.
RIM = "#9aa8c4"


def limb(points, colour, width, outline=OUT, ow=1.6):
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in points)
    s = ""
    if outline:
        s += (f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{width + ow}" '
              'stroke-linecap="round" stroke-linejoin="round"/>')
    s += (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
          'stroke-linecap="round" stroke-linejoin="round"/>')
    return s


def shoe(x, y, colour=SHOE, tilt=0):
    """A shoe whose heel sits at the ankle (x, y), toe to the right."""
    return (f'<g transform="translate({x:.2f},{y:.2f}) rotate({tilt})">'
            f'<path d="M-3.5,-3 L5,-3 Q10.5,-2 11,2.5 L11,4 L-4,4 Q-5,0 -3.5,-3 Z" '
            f'fill="{colour}" stroke="{OUT}" stroke-width="0.9"/>'
            f'<path d="M-4,3.2 L11,3.2" stroke="#15110e" stroke-width="1.2"/></g>')


# Pose table: leg = (hip, knee, ankle, shoe tilt), arm = (shoulder, elbow, hand).
HIP = (39.0, 80.0)
SHOULDER_FAR = (37.0, 33.0)
SHOULDER_NEAR = (41.0, 33.5)

POSES = {
    "Still": dict(
        far_leg=[(37.5, 80), (36.5, 110), (35.5, 140)], far_tilt=0,
        near_leg=[(40.5, 80), (41.5, 110), (41.0, 140)], near_tilt=0,
        far_arm=[SHOULDER_FAR, (35.5, 54), (36.5, 74)],
        near_arm=[SHOULDER_NEAR, (42.5, 54), (43.5, 74)],
        lift=0.0),
    "Walk1": dict(
        far_leg=[(37.5, 80), (32.0, 109), (24.0, 136)], far_tilt=22,
        near_leg=[(40.5, 80), (49.0, 106), (53.0, 139)], near_tilt=-6,
        far_arm=[SHOULDER_FAR, (44.0, 52), (52.0, 68)],
        near_arm=[SHOULDER_NEAR, (35.0, 53), (28.0, 70)],
        lift=1.5),
    "Walk2": dict(
        far_leg=[(37.5, 80), (46.0, 106), (50.0, 139)], far_tilt=-6,
        near_leg=[(40.5, 80), (35.0, 109), (27.0, 136)], near_tilt=22,
        far_arm=[SHOULDER_FAR, (30.0, 53), (24.0, 69)],
        near_arm=[SHOULDER_NEAR, (49.0, 52), (56.0, 67)],
        lift=1.5),
    "Jump": dict(
        far_leg=[(37.5, 80), (31.0, 104), (26.0, 126)], far_tilt=30,
        near_leg=[(40.5, 80), (53.0, 92), (49.0, 118)], near_tilt=10,
        far_arm=[SHOULDER_FAR, (28.0, 22), (24.0, 8)],
        near_arm=[SHOULDER_NEAR, (53.0, 24), (59.0, 10)],
        lift=-2.0),
}


def _head(cx, cy, hair=HAIR, agent=False):
    s = ""
    # neck
    s += f'<rect x="{cx - 4}" y="{cy + 6}" width="8" height="9" fill="{SKIN_D}" stroke="{OUT}" stroke-width="0.8"/>'
    # head
    s += (f'<path d="M{cx - 9},{cy - 2} Q{cx - 9},{cy - 12} {cx + 1},{cy - 12} Q{cx + 10},{cy - 12} {cx + 10},{cy - 2} '
          f'L{cx + 12.5},{cy + 2} L{cx + 10},{cy + 4} Q{cx + 9},{cy + 10} {cx + 2},{cy + 10.5} '
          f'Q{cx - 8},{cy + 10} {cx - 9},{cy - 2} Z" fill="{SKIN}" stroke="{OUT}" stroke-width="1.1"/>')
    # ear
    s += f'<ellipse cx="{cx - 2}" cy="{cy + 1}" rx="2" ry="3" fill="{SKIN_D}" stroke="{OUT}" stroke-width="0.6"/>'
    if agent:
        # slicked hair and dark glasses
        s += (f'<path d="M{cx - 10},{cy + 1} Q{cx - 11},{cy - 13} {cx + 1},{cy - 13} Q{cx + 10},{cy - 13} {cx + 10.5},{cy - 5} '
              f'Q{cx + 3},{cy - 8} {cx - 4},{cy - 5} L{cx - 5},{cy + 1} Z" fill="#151515" stroke="{OUT}" stroke-width="0.8"/>')
        s += (f'<path d="M{cx + 3},{cy - 3} L{cx + 12},{cy - 3} L{cx + 11},{cy + 1.5} L{cx + 5},{cy + 1.5} Z" '
              f'fill="#0b0b10" stroke="#000" stroke-width="0.6"/>')
        s += f'<path d="M{cx + 5},{cy - 2} L{cx + 9},{cy - 2}" stroke="#6a7a90" stroke-width="0.7"/>'
        s += f'<path d="M{cx - 1},{cy - 2.5} L{cx + 3.5},{cy - 2.5}" stroke="#0b0b10" stroke-width="1"/>'
        s += f'<path d="M{cx + 5},{cy + 6} L{cx + 9},{cy + 5.5}" stroke="#7a4a3a" stroke-width="0.8"/>'
    else:
        s += (f'<path d="M{cx - 10},{cy + 2} Q{cx - 12},{cy - 14} {cx + 1},{cy - 13.5} Q{cx + 11},{cy - 13} {cx + 10.5},{cy - 4} '
              f'Q{cx + 6},{cy - 9} {cx},{cy - 7} Q{cx - 3},{cy - 3} {cx - 5},{cy + 2} Z" fill="{hair}" stroke="{OUT}" stroke-width="0.8"/>')
        s += f'<circle cx="{cx + 6.5}" cy="{cy - 1.5}" r="1.3" fill="#1b1b1b"/>'
        s += f'<path d="M{cx + 4},{cy - 4.5} L{cx + 9},{cy - 4.5}" stroke="{hair}" stroke-width="0.9"/>'
        s += f'<path d="M{cx + 5},{cy + 6} Q{cx + 7.5},{cy + 7} {cx + 9.5},{cy + 5.5}" fill="none" stroke="#8a4a3a" stroke-width="0.8"/>'
    return s


def _torso_path(lift):
    y0 = 30 + lift
    return (f"M31,{y0 + 3} Q39,{y0 - 2} 47,{y0 + 2} Q51,{y0 + 20} 49.5,{y0 + 50} "
            f"L29,{y0 + 50} Q27,{y0 + 22} 31,{y0 + 3} Z")


def _sleeve(shoulder, elbow, shade):
    sx, sy = shoulder
    ex, ey = elbow
    mx, my = sx + (ex - sx) * 0.55, sy + (ey - sy) * 0.55
    return limb([(sx, sy), (mx, my)], shade, 10.5, outline="#3a3a3a", ow=1.4)


def person(frame, armed=False):
    """Civilian ("Person") or armed host ("PersonWeapon") frame, as three groups."""
    p = POSES[frame]
    lift = p["lift"]
    below, shirt, above = "", "", ""
    # far arm (behind everything)
    far_arm = [(x, y + lift) for x, y in p["far_arm"]]
    below += limb(far_arm, SKIN_D, 6.0)
    below += f'<circle cx="{far_arm[2][0]}" cy="{far_arm[2][1]}" r="3.6" fill="{SKIN_D}" stroke="{OUT}" stroke-width="0.8"/>'
    # far leg
    fl = p["far_leg"]
    below += shoe(fl[2][0], fl[2][1], tilt=p["far_tilt"], colour="#2c2019")
    below += limb(fl, JEANS_D, 9.0)
    # shirt: far sleeve, torso, near sleeve
    shirt += _sleeve(far_arm[0], far_arm[1], "#b8b8b8")
    shirt += f'<path d="{_torso_path(lift)}" fill="#ffffff" stroke="#3a3a3a" stroke-width="1.2"/>'
    # shading and folds on the torso
    y0 = 30 + lift
    shirt += f'<path d="M31.5,{y0 + 8} Q30,{y0 + 28} 31,{y0 + 48} L35,{y0 + 48} Q33,{y0 + 28} 34,{y0 + 8} Z" fill="#d4d4d4"/>'
    shirt += f'<path d="M36,{y0 + 1} Q40,{y0 + 6} 44,{y0 + 1.5}" fill="none" stroke="#8c8c8c" stroke-width="1"/>'
    shirt += f'<path d="M44,{y0 + 30} Q46,{y0 + 38} 44.5,{y0 + 46}" fill="none" stroke="#c4c4c4" stroke-width="0.8"/>'
    near_arm = [(x, y + lift) for x, y in p["near_arm"]]
    if armed:
        shirt += _sleeve((41, 33.5 + lift), (50, 46 + lift), "#f4f4f4")
    else:
        shirt += _sleeve(near_arm[0], near_arm[1], "#f4f4f4")
    # trousers and near leg (above the shirt's hem)
    above += (f'<path d="M29,{y0 + 47} L49.5,{y0 + 47} L50,{y0 + 56} L29,{y0 + 56} Z" fill="{JEANS}" '
              f'stroke="{OUT}" stroke-width="1"/>')
    above += f'<rect x="29" y="{y0 + 47}" width="20.5" height="2.2" fill="#4a3526"/>'
    nl = p["near_leg"]
    above += shoe(nl[2][0], nl[2][1], tilt=p["near_tilt"])
    above += limb(nl, JEANS, 9.0)
    above += limb([nl[0], nl[1]], JEANS, 9.0, outline=None)
    # the rim: drawn in the frame so that the shirt's tint leaves it light
    above += (f'<path d="{_torso_path(lift)}" fill="none" stroke="{RIM}" stroke-width="0.9" '
              'stroke-linejoin="round" opacity="0.9"/>')
    above += _head(40, 14 + lift)
    if not armed:
        # the bare arm from the sleeve's hem to the hand, in one stroke
        hem = (near_arm[0][0] + (near_arm[1][0] - near_arm[0][0]) * 0.5,
               near_arm[0][1] + (near_arm[1][1] - near_arm[0][1]) * 0.5)
        above += limb([hem, near_arm[1], near_arm[2]], SKIN, 6.0)
        above += f'<circle cx="{near_arm[2][0]}" cy="{near_arm[2][1]}" r="3.8" fill="{SKIN}" stroke="{OUT}" stroke-width="0.8"/>'
    return below, shirt, above


# The armed arm reaches forward to the weapon's grip, about 17 to 25 units beyond
# the right edge of the collision box (x 55) and 22 above the centre (y 53).
ARM_SHOULDER = (44.0, 37.0)
ARM_ELBOW = (53.0, 50.0)
ARM_HAND = (65.0, 54.0)


def person_arm():
    s = limb([ARM_SHOULDER, ARM_ELBOW, ARM_HAND], SKIN, 6.0)
    s += f'<circle cx="{ARM_HAND[0]}" cy="{ARM_HAND[1]}" r="3.9" fill="{SKIN}" stroke="{OUT}" stroke-width="0.8"/>'
    s += f'<path d="M{ARM_HAND[0] - 1},{ARM_HAND[1] - 3.5} Q{ARM_HAND[0] + 4},{ARM_HAND[1] - 3} {ARM_HAND[0] + 3.5},{ARM_HAND[1] + 1}" fill="none" stroke="{OUT}" stroke-width="0.7"/>'
    return s


SUIT = "#2a2d36"
SUIT_L = "#464b58"
SUIT_D = "#1b1d23"
AGENT_HAND = (61.0, 55.0)


def agent(frame):
    p = POSES[frame]
    lift = p["lift"]
    y0 = 30 + lift
    s = ""
    far_arm = [(x, y + lift) for x, y in p["far_arm"]]
    s += limb(far_arm, SUIT_D, 8.0, outline=RIM, ow=1.4)
    s += f'<circle cx="{far_arm[2][0]}" cy="{far_arm[2][1]}" r="3.4" fill="{SKIN_D}" stroke="{OUT}" stroke-width="0.8"/>'
    fl = p["far_leg"]
    s += shoe(fl[2][0], fl[2][1], colour="#0c0c0e", tilt=p["far_tilt"])
    s += limb(fl, SUIT_D, 9.0, outline=RIM, ow=1.4)
    # jacket
    s += f'<path d="{_torso_path(lift)}" fill="{SUIT}" stroke="{RIM}" stroke-width="1.3"/>'
    s += (f'<path d="M29,{y0 + 50} L49.5,{y0 + 50} L50.5,{y0 + 58} L28.5,{y0 + 58} Z" fill="{SUIT}" '
          f'stroke="{RIM}" stroke-width="1.3"/>')
    # white shirt front, lapels and tie
    s += f'<path d="M41,{y0 + 0.5} L47,{y0 + 2} L45.5,{y0 + 20} Z" fill="#f2f2f2"/>'
    s += f'<path d="M43.5,{y0 + 2} L46,{y0 + 3} L45,{y0 + 18} L43.6,{y0 + 21} Z" fill="#0a0a0c"/>'
    s += f'<path d="M40,{y0 + 0.5} L44,{y0 + 14} L41,{y0 + 25}" fill="none" stroke="{SUIT_L}" stroke-width="1.4"/>'
    s += f'<path d="M32,{y0 + 10} Q31,{y0 + 30} 32,{y0 + 48}" fill="none" stroke="{SUIT_L}" stroke-width="1.5"/>'
    s += f'<circle cx="46.5" cy="{y0 + 32}" r="0.9" fill="#555a66"/>'
    s += f'<circle cx="46.8" cy="{y0 + 40}" r="0.9" fill="#555a66"/>'
    nl = p["near_leg"]
    s += shoe(nl[2][0], nl[2][1], colour="#0c0c0e", tilt=p["near_tilt"])
    s += limb(nl, SUIT, 9.0, outline=RIM, ow=1.4)
    s += limb([nl[0], nl[1]], SUIT, 9.0, outline=None)
    s += _head(40, 14 + lift, agent=True)
    # earpiece wire
    s += f'<path d="M38,{15 + lift} Q35,{22 + lift} 37,{28 + lift}" fill="none" stroke="#c8d0d8" stroke-width="0.6"/>'
    return s


def agent_arm():
    sh = (43.0, 36.5)
    el = (50.0, 50.0)
    s = limb([sh, el, (AGENT_HAND[0] - 5, AGENT_HAND[1])], SUIT, 7.5, outline=RIM, ow=1.4)
    s += limb([(AGENT_HAND[0] - 6.5, AGENT_HAND[1]), (AGENT_HAND[0] - 4, AGENT_HAND[1])], "#f2f2f2", 6.5, ow=0.8)
    s += f'<circle cx="{AGENT_HAND[0]}" cy="{AGENT_HAND[1]}" r="3.7" fill="{SKIN}" stroke="{OUT}" stroke-width="0.8"/>'
    return s


# ---------------------------------------------------------------- weapon marks on the sleeve
MARKS = ("Uzi", "Laser", "Shuriken", "Rocket")


def _near_sleeve_centre(frame, armed):
    p = POSES[frame]
    lift = p["lift"]
    if armed:
        # the weapon arm covers the sleeve: the mark sits on the back instead
        return 35.5, 47.0 + lift
    else:
        shoulder, elbow = [(x, y + lift) for x, y in p["near_arm"][:2]]
    t = 0.3
    return shoulder[0] + (elbow[0] - shoulder[0]) * t, shoulder[1] + (elbow[1] - shoulder[1]) * t


def _mark_symbol(name):
    """A white symbol about 5 units across, centred on the origin."""
    if name == "Uzi":  # three bullets in a row
        return "".join(f'<rect x="-2.3" y="{y - 0.45:.2f}" width="4.6" height="0.9" rx="0.45" fill="#fff"/>'
                       for y in (-1.6, 0.0, 1.6))
    if name == "Laser":  # a lightning bolt
        return '<path d="M0.8,-2.6 L-1.6,0.4 L0.1,0.4 L-0.8,2.6 L1.7,-0.6 L0,-0.6 Z" fill="#fff"/>'
    if name == "Shuriken":  # a four-point star
        return '<path d="M0,-2.7 L0.7,-0.7 L2.7,0 L0.7,0.7 L0,2.7 L-0.7,0.7 L-2.7,0 L-0.7,-0.7 Z" fill="#fff"/>'
    return '<path d="M0,-2.6 L1.9,1.0 L0.7,1.0 L0.7,2.5 L-0.7,2.5 L-0.7,1.0 L-1.9,1.0 Z" fill="#fff"/>'  # a rocket


def mark_patch(name):
    """The patch alone, centred on the origin."""
    return ('<circle r="3.9" fill="#15151c" stroke="#f0f0f4" stroke-width="0.7"/>'
            f'<g transform="scale(0.8)">{_mark_symbol(name)}</g>')


def weapon_mark(frame, armed, name):
    """The round patch of the shirt's weapon on the near sleeve (on the back
    of an armed host, whose weapon arm covers the sleeve) of one frame
    (a layer over the whole 75 x 150 body): dark with a light rim, so that it
    reads on every shirt colour; a different shape for each weapon."""
    cx, cy = _near_sleeve_centre(frame, armed)
    return f'<g transform="translate({cx:.2f},{cy:.2f})">{mark_patch(name)}</g>'
