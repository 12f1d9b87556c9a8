#!/usr/bin/env python3
"""Writes the hostile inputs that scripts/check-memory-bounds.sh draws, into the folder given:
  huge.png    a valid 16000 x 16000 grey PNG of about 250 KB (rows of a few kinds, which deflate
              packs tightly): a large map or texture of a small file;
  claims.png  a 69-byte PNG whose header says 16000 x 16000 and whose data stops at once;
  claims.jpg  a baseline JPEG of about 160 bytes whose header says 16000 x 16000, cut short after
              its first bytes of scan data.
Usage: scripts/hostile-files.py FOLDER"""
import os
import struct
import sys
import zlib

SIDE = 16000


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, idat):
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)  # 8-bit grey, not interlaced
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


def huge_png():
    # A raised square in the middle: three kinds of row, each filtered "none".
    far = b"\x00" + bytes(SIDE)
    near = b"\x00" + bytes(SIDE // 4) + b"\xc0" * (SIDE // 2) + bytes(SIDE // 4)
    packer = zlib.compressobj(9)
    data = []
    for y in range(SIDE):
        data.append(packer.compress(near if SIDE // 4 <= y < 3 * SIDE // 4 else far))
    data.append(packer.flush())
    return png(SIDE, SIDE, b"".join(data))


def claims_png():
    # The start of a deflate stream and no more: 69 bytes in all.
    return png(SIDE, SIDE, zlib.compress(bytes(64))[:4])


def marker(code, data=b""):
    return b"\xff" + bytes([code]) + (struct.pack(">H", len(data) + 2) + data if data else b"")


def claims_jpeg():
    quant = b"\x00" + bytes([1] * 64)
    frame = struct.pack(">BHHB", 8, SIDE, SIDE, 1) + b"\x01\x11\x00"
    # One code of one bit in each table: DC difference 0, and end of block.
    dc = b"\x00" + bytes([1] + [0] * 15) + b"\x00"
    ac = b"\x10" + bytes([1] + [0] * 15) + b"\x00"
    scan = b"\x01\x01\x00\x00\x3f\x00"
    return (marker(0xD8) + marker(0xDB, quant) + marker(0xC0, frame) + marker(0xC4, dc) +
            marker(0xC4, ac) + marker(0xDA, scan) + b"\x00\x00")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, content in (("huge.png", huge_png()), ("claims.png", claims_png()),
                          ("claims.jpg", claims_jpeg())):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)


if __name__ == "__main__":
    main()
