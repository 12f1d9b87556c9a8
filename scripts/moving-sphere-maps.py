#!/usr/bin/env python3
"""Writes the depth maps of a sphere moving across the picture, one grey PNG per frame:
moving-sphere-maps.py FOLDER FRAMES WIDTH HEIGHT. The sphere crosses the picture from left to
right once over the frames; its depth is that of a hemisphere, white nearest."""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_grey_png(path, width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" +
                     chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    folder, frames, width, height = Path(sys.argv[1]), *map(int, sys.argv[2:5])
    folder.mkdir(parents=True, exist_ok=True)
    radius = height // 3
    for k in range(frames):
        centre_x = radius + (width - 2 * radius) * k // max(frames - 1, 1)
        centre_y = height // 2
        rows = []
        for y in range(height):
            row = bytearray(width)
            dy = y - centre_y
            if abs(dy) < radius:
                half = int(math.sqrt(radius * radius - dy * dy))
                for x in range(max(centre_x - half, 0), min(centre_x + half + 1, width)):
                    dx = x - centre_x
                    inside = radius * radius - dx * dx - dy * dy
                    if inside > 0:
                        row[x] = 96 + int(159 * math.sqrt(inside) / radius)
            rows.append(row)
        write_grey_png(folder / f"sphere_{k:04d}.png", width, height, rows)


if __name__ == "__main__":
    main()
