#!/usr/bin/python3
"""Renders every texture of the game into data/textures and writes
data/config/textures.xml. Usage: make_art.py DATA_DIR [NAME ...]"""
import concurrent.futures
import os
import sys
import tempfile

import numpy as np
from PIL import Image

import people
import png_rows
import scenes
import things
from svg import doc, render

HERE = os.path.dirname(os.path.abspath(__file__))


def sprite(w, h, body, defs="", scale=2):
    return dict(w=w, h=h, scale=scale, svg=doc(w * scale, h * scale, body, (0, 0, w, h), defs))


def textures():
    """name -> dict(w, h, scale, svg | split, wrap)."""
    t = {}
    for frame in ("Still", "Walk1", "Walk2", "Jump"):
        for base, armed in (("Person", False), ("PersonWeapon", True)):
            t[base + frame] = dict(w=75, h=150, scale=2, split=people.person(frame, armed), part="frame")
            t[base + frame + "Shirt"] = dict(w=75, h=150, scale=2, split=people.person(frame, armed), part="shirt")
        t["Agent" + frame] = sprite(75, 150, people.agent(frame))
    for frame in ("Still", "Walk1", "Walk2", "Jump"):
        for base, armed in (("Person", False), ("PersonWeapon", True)):
            for mark in people.MARKS:
                t[base + frame + "Mark" + mark] = sprite(75, 150, people.weapon_mark(frame, armed, mark))
    t["PersonWeaponArm"] = sprite(75, 150, people.person_arm())
    t["AgentArm"] = sprite(75, 150, people.agent_arm())
    for frame in ("Still", "Walk1", "Walk2"):
        t["Boss1" + frame] = sprite(100, 200, things.boss(frame))
    t["Boss1Jump"] = sprite(100, 100, things.boss_jump())
    t["Boss1Attack"] = sprite(150, 150, things.boss_attack())
    t["BrainSlug1"] = sprite(25, 25, things.slug_body(1), things.SLUG_DEFS, scale=4)
    t["BrainSlug2"] = sprite(25, 25, things.slug_body(2), things.SLUG_DEFS, scale=4)
    t["BrainSlugEye"] = sprite(25, 25, things.slug_eye(), scale=4)
    t["Uzi"] = sprite(25, 25, things.uzi(), scale=4)
    t["LaserGun"] = sprite(25, 25, things.laser_gun(), scale=4)
    t["Shuriken"] = sprite(25, 25, things.shuriken(), things.STEEL_DEFS, scale=4)
    t["BigGun"] = sprite(80, 40, things.big_gun())
    t["Bullet"] = sprite(10, 5, things.bullet(), scale=4)
    t["Tracer"] = sprite(36, 7, things.tracer(), things.TRACER_DEFS, scale=4)
    t["Laser"] = sprite(30, 10, things.laser_bolt(), scale=4)
    t["Rocket1"] = sprite(60, 15, things.rocket(1))
    t["Rocket2"] = sprite(60, 15, things.rocket(2))
    for n in range(1, 7):
        t[f"Explosion{n}"] = sprite(150, 150, things.explosion(n), things.FIRE_DEFS)
    for n in range(1, 5):
        t[f"Blood{n}"] = sprite(50, 50, things.blood(n))
    t["HealthPack"] = sprite(50, 50, things.health_pack(), things.PACK_DEFS)
    t["HealthBar"] = sprite(64, 8, things.health_bar(), scale=1)
    for name, fn, w, h, wrap in (("Ground", scenes.ground, 64, 128, False), ("Platform", scenes.platform, 128, 64, False),
                                 ("Background1", scenes.background1, 1600, 1100, True),
                                 ("Background2", scenes.background2, 1600, 550, True),
                                 ("HarbourNear", scenes.harbour_near, 1600, 1100, True),
                                 ("HarbourFar", scenes.harbour_far, 1600, 550, True),
                                 ("LabNear", scenes.lab_near, 1600, 1100, True),
                                 ("LabFar", scenes.lab_far, 1600, 550, True)):
        d, b = fn()
        t[name] = sprite(w, h, b, d, scale=1)
        t[name]["wrap"] = wrap
        if name == "Platform":
            t[name]["use"] = "platform"  # offered by the editor's texture palette
    # each level's own platforms (named in its level file), drawn at twice
    # their size so that they stay crisp when stretched
    for name, fn, w, h in (("CityRoof", scenes.city_roof, 256, 32), ("CityCrate", scenes.city_crate, 128, 128),
                           ("HarbourPier", scenes.harbour_pier, 256, 32),
                           ("HarbourContainer", scenes.harbour_container, 128, 160),
                           ("LabMetal", scenes.lab_metal, 256, 32), ("LabGlass", scenes.lab_glass, 64, 256)):
        d, b = fn()
        t[name] = sprite(w, h, b, d, scale=2)
        t[name]["use"] = "platform"
    t["HostMarker"] = sprite(80, 20, things.host_marker(), things.MARKER_DEFS, scale=2)
    t["LeapMarker"] = sprite(30, 29, things.leap_marker(), things.LEAP_DEFS, scale=2)
    t["SlugMarker"] = sprite(60, 18, things.slug_marker(), things.SLUG_RING_DEFS, scale=2)
    t["SlugOutline"] = sprite(25, 25, things.slug_outline(), scale=4)
    slug = things.slug_body(1) + things.slug_eye()
    slug_defs = things.SLUG_DEFS.replace("slugShade", "slugShadeT")
    slug_t = slug.replace("slugShade", "slugShadeT")
    green = slug_t
    green_defs = slug_defs.replace("#ffffff", "#d8ff9a").replace("#e6e6e6", "#8ee05a").replace("#b4b4b4", "#3a8a2a")
    below, shirt, above = people.person("Walk1")
    shirt = (shirt.replace("#ffffff", "#e0282e").replace("#f4f4f4", "#d82a30").replace("#d4d4d4", "#b81e24")
             .replace("#b8b8b8", "#961a1e").replace("#c4c4c4", "#a81c22").replace("#8c8c8c", "#701014"))
    figures = f'<g transform="translate(350,346) scale(-1.4,1.4)">{below}{shirt}{above}</g>'
    figures += f'<g transform="translate(760,316) scale(-1.6,1.6)">{people.agent("Still")}'
    figures += f'<g transform="translate(56.5,40.5)">{things.laser_gun()}</g>{people.agent_arm()}</g>'
    d, b = scenes.title_screen(green, figures)
    t["TitleScreen"] = sprite(800, 600, b, d + green_defs, scale=1)
    t["TitleScreen"]["start"] = True  # the first screen's: decoded while the window opens
    weapons = [("#ff4a4a", things.uzi(), 25, 25), ("#fff04a", things.laser_gun(), 25, 25),
               ("#c0c0c0", things.shuriken(), 25, 25), ("#ffa63a", things.big_gun(), 80, 40)]
    weapons = [w + (people.mark_patch(m),) for w, m in zip(weapons, people.MARKS)]
    d, b = scenes.instructions(slug_t, weapons)
    t["Instructions"] = sprite(800, 600, b, d + green_defs + things.STEEL_DEFS, scale=1)
    for kind in ("Lose", "LevelComplete", "YouWin"):
        d, b = scenes.end_screen(kind, end_art(kind))
        rays = '<radialGradient id="rays"><stop offset="0" stop-color="#fff6c8" stop-opacity="0.7"/><stop offset="1" stop-color="#fff6c8" stop-opacity="0"/></radialGradient>'
        t[kind] = sprite(800, 600, b, d + green_defs + rays, scale=1)
    return t


def green_slug(frame=1):
    return (things.slug_body(frame) + things.slug_eye()).replace("slugShade", "slugShadeT")


def end_art(kind):
    """The figure of each end picture; the street's top is at y 560."""
    if kind == "Lose":
        # the slug lies upside down on the street, two agents stand over it
        s = f'<g transform="translate(400,494) rotate(180) scale(3.2) translate(-12.5,-22)">{green_slug()}</g>'
        s += f'<g transform="translate(212,260) scale(2)">{people.agent("Still")}</g>'
        s += f'<g transform="translate(588,260) scale(-2,2)">{people.agent("Still")}</g>'
        s += f'<g transform="translate(296,374) scale(1.6)">{things.uzi()}</g>'
        return s
    if kind == "LevelComplete":
        # the boss lies beaten on the street, the slug stands on top of him
        s = '<circle cx="420" cy="470" r="150" fill="url(#rays)"/>'
        s += f'<g transform="translate(220,562) rotate(-90) scale(1.6)">{things.boss("Still")}</g>'
        s += f'<g transform="translate(305,372) scale(3.6)">{green_slug(2)}</g>'
        return s
    s = '<circle cx="400" cy="560" r="230" fill="url(#rays)"/>'
    rnd = __import__("random").Random(4)
    for _ in range(70):
        x, y = rnd.uniform(60, 740), rnd.uniform(220, 520)
        col = rnd.choice(("#ff4a4a", "#ffd21e", "#46d24a", "#4ac8ff", "#ff8a1c", "#ffffff"))
        s += f'<rect x="{x:.0f}" y="{y:.0f}" width="7" height="3.5" fill="{col}" transform="rotate({rnd.uniform(0, 180):.0f},{x:.0f},{y:.0f})"/>'
    for x, sc, fr in ((150, 2.6, 2), (265, 3.2, 1), (400, 5.6, 1), (535, 3.2, 2), (650, 2.6, 1)):
        s += f'<g transform="translate({x - 12.5 * sc},{560 - 22 * sc}) scale({sc})">{green_slug(fr)}</g>'
    # a crown for the champion
    s += ('<path d="M372,415 L372,385 L386,400 L400,378 L414,400 L428,385 L428,415 Z" fill="#ffd21e" '
          'stroke="#7a5a00" stroke-width="2" transform="translate(4,54)"/>')
    return s


def _load(path):
    return np.asarray(Image.open(path).convert("RGBA"), dtype=np.float32) / 255.0


def build(name, spec, outdir):
    out = os.path.join(outdir, name + ".png")
    W, H = spec["w"] * spec["scale"], spec["h"] * spec["scale"]
    if "split" in spec:
        below, shirt, above = spec["split"]
        view = (0, 0, spec["w"], spec["h"])
        with tempfile.TemporaryDirectory() as tmp:
            paths = {}
            for key, body in (("full", below + shirt + above), ("shirt", shirt), ("above", above)):
                paths[key] = os.path.join(tmp, key + ".png")
                render(doc(W, H, body, view), paths[key], W, H)
            full, sh, ab = _load(paths["full"]), _load(paths["shirt"]), _load(paths["above"])
        visible = sh[..., 3] * (1.0 - ab[..., 3])
        img = full.copy()
        if spec["part"] == "shirt":
            img[..., 3] = full[..., 3] * visible
            # the shirt is greyscale so that the game's tint colours it
            grey = img[..., :3].mean(axis=2, keepdims=True)
            img[..., :3] = grey
        else:
            img[..., 3] = full[..., 3] * (1.0 - visible)
        Image.fromarray((np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA").save(out, optimize=True)
    else:
        render(spec["svg"], out, W, H)
        # keep files small and uniformly RGBA
        Image.open(out).convert("RGBA").save(out, optimize=True)
    if spec.get("start"):
        # Decoded while the window opens: rows without filters decode fastest.
        png_rows.write_unfiltered(out, W, H, np.asarray(Image.open(out).convert("RGBA")).tobytes())
    return name


def write_config(data, t):
    lines = ["<textures>"]
    for name in sorted(t):
        wrap = "true" if t[name].get("wrap") else "false"
        use = f' use="{t[name]["use"]}"' if t[name].get("use") else ""
        start = ' start="true"' if t[name].get("start") else ""
        lines.append(f'  <texture name="{name}" file="textures/{name}.png" wrap="{wrap}"{use}{start}/>')
    lines.append("</textures>")
    os.makedirs(os.path.join(data, "config"), exist_ok=True)
    with open(os.path.join(data, "config", "textures.xml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    data = os.path.abspath(sys.argv[1])
    only = set(sys.argv[2:])
    outdir = os.path.join(data, "textures")
    os.makedirs(outdir, exist_ok=True)
    t = textures()
    names = [n for n in t if not only or n in only]
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for n in pool.map(build, names, [t[n] for n in names], [outdir] * len(names)):
            pass
    if not only:
        for f in os.listdir(outdir):
            if f.endswith(".png") and f[:-4] not in t:
                os.unlink(os.path.join(outdir, f))
    write_config(data, t)
    print(f"make_art: {len(names)} textures")


if __name__ == "__main__":
    main()
