#!/usr/bin/python3
"""Draws the game's icon from its own slug sprite: a scalable SVG and PNGs of
every size the desktop asks for. Usage: make_icons.py OUT_DIR"""
import os
import sys

from PIL import Image

import things
from svg import lin, render

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def icon_svg():
    # The green slug of the title and end pictures on a night-sky tile; the
    # slug's box is 25 x 25 world units, drawn over most of the 64-unit tile.
    slug = (things.slug_body(1) + things.slug_eye()).replace("slugShade", "slugShadeT")
    slug_defs = (things.SLUG_DEFS.replace("slugShade", "slugShadeT").replace("#ffffff", "#d8ff9a")
                 .replace("#e6e6e6", "#8ee05a").replace("#b4b4b4", "#3a8a2a"))
    sky = lin("tile", [(0, "#2b2250"), (1, "#0c0a1a")])
    ground = lin("street", [(0, "#4a4458"), (1, "#25212e")])
    body = '<rect x="2" y="2" width="60" height="60" rx="11" fill="url(#tile)" stroke="#06050c" stroke-width="1.5"/>'
    body += '<path d="M2.75,48 L61.25,48 L61.25,51 Q61.25,61.25 51,61.25 L13,61.25 Q2.75,61.25 2.75,51 Z" fill="url(#street)"/>'
    body += '<circle cx="15" cy="15" r="5" fill="#f4efc8" opacity="0.9"/>'
    body += f'<g transform="translate(8,6) scale(2)">{slug}</g>'
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">'
        f"<title>Velquor</title><defs>{slug_defs}{sky}{ground}</defs>{body}</svg>\n"
    )


def main():
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    svg = icon_svg()
    with open(os.path.join(out, "velquor.svg"), "w") as f:
        f.write(svg)
    for size in SIZES:
        png = os.path.join(out, f"velquor-{size}.png")
        render(svg, png, size, size)
        Image.open(png).convert("RGBA").save(png, optimize=True)
    print(f"make_icons: velquor.svg and {len(SIZES)} PNGs in {out}")


if __name__ == "__main__":
    main()
