#!/usr/bin/env python3
"""Draws the tool's logo, logo.png: 96 x 96 with alpha. A green tile holds four
nested frames whose sides stand as 120 : 160 : 240 : 320, the four densities.
Plain Python (zlib and struct), 4 x 4 supersampling for smooth edges."""
import struct
import zlib

SIZE, SS = 96, 4


def rounded_box(x, y, left, top, right, bottom, radius):
    """True when (x, y) lies in the box with rounded corners."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= right and top <= y <= bottom


def frame(x, y, left, bottom, side, width):
    inside = left <= x <= left + side and bottom - side <= y <= bottom
    hollow = left + width < x < left + side - width and bottom - side + width < y < bottom - width
    return inside and not hollow


def sample(x, y):
    """Straight-alpha RGBA of one subsample."""
    for i, side in enumerate((26, 34.7, 52, 69.3)):
        if frame(x, y, 14, 82, side, 3.2):
            shade = 255 - i * 18
            return (shade, 255, shade, 255)
    if rounded_box(x, y, 6, 6, 90, 90, 16):
        g = 0.85 + 0.15 * (1 - y / SIZE)
        return (int(40 * g), int(190 * g), int(110 * g), 255)
    if rounded_box(x - 1.5, y - 2.5, 6, 6, 90, 90, 16):
        return (0, 0, 0, 70)  # soft drop shadow
    return (0, 0, 0, 0)


def pixel(px, py):
    total = [0.0] * 4
    for sy in range(SS):
        for sx in range(SS):
            r, g, b, a = sample(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
            total[0] += r * a
            total[1] += g * a
            total[2] += b * a
            total[3] += a
    alpha = total[3] / (SS * SS)
    if alpha == 0:
        return (0, 0, 0, 0)
    return tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open("logo.png", "wb") as out:
    out.write(png)
