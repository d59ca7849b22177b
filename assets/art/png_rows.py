#!/usr/bin/python3
"""Writes an 8-bit RGBA picture as a PNG whose rows carry no filter.

libpng undoes the adaptive row filters (Paeth above all) that most encoders
choose several times slower than it inflates the data: the first screen's
picture, decoded while the window opens, is written without them (about the
same size, a third of the time to decode). The pixels are the same.

Usage: png_rows.py RAW WIDTH HEIGHT OUT.png (RAW: the rows' R, G, B, A bytes)"""
import struct
import sys
import zlib


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_unfiltered(path, width, height, rgba):
    """Writes rgba (width * height * 4 bytes, rows top down) to path."""
    stride = width * 4
    if len(rgba) != stride * height:
        raise ValueError(f"{path}: {len(rgba)} bytes for {width} x {height} RGBA pixels")
    rows = b"".join(b"\x00" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, not interlaced
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows, 9)) +
                  _chunk(b"IEND", b""))


if __name__ == "__main__":
    raw, width, height, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    with open(raw, "rb") as f:
        write_unfiltered(out, width, height, f.read())
