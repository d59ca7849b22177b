"""Small helpers for writing SVG pictures and rendering them with rsvg-convert."""
import os
import subprocess
import tempfile


def doc(width, height, body, view=None, defs=""):
    """An SVG document of the given pixel size; view is the user-space box."""
    vb = view or (0, 0, width, height)
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="{vb[0]} {vb[1]} {vb[2]} {vb[3]}">'
        f"<defs>{defs}</defs>{body}</svg>"
    )


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in _stops(stops))
    f = ""
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def _stops(stops):
    for st in stops:
        if len(st) == 2:
            yield st[0], st[1], 1
        else:
            yield st


def render(svg_text, out_png, width, height):
    """Renders svg_text into out_png at width x height pixels (RGBA)."""
    fd, path = tempfile.mkstemp(suffix=".svg")
    with os.fdopen(fd, "w") as f:
        f.write(svg_text)
    try:
        subprocess.run(
            ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out_png, path],
            check=True,
        )
    finally:
        os.unlink(path)
