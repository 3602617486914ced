#!/usr/bin/env python3
"""Draws the window's artwork with plain Python (zlib and struct), 4 x 4
supersampled: the two browse glyphs (image.png, folder.png, 24 x 24 with
alpha), the shadow under the banner (shadow.png, 6 x 6) and the banner
(banner.png, 650 x 116, saved as banner.jpg at quality 90 for the window).
The logo has its own script, make_logo.py."""
import math
import struct
import zlib

SS = 4


def write_png(name, width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def supersampled(sample):
    """Averages SS x SS straight-alpha subsamples, colour weighted by alpha."""
    def pixel(px, py):
        total = [0.0] * 4
        for sy in range(SS):
            for sx in range(SS):
                r, g, b, a = sample(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
        if total[3] == 0:
            return (0, 0, 0, 0)
        return tuple(round(c / total[3]) for c in total[:3]) + (round(total[3] / (SS * SS)),)
    return pixel


def inside_box(x, y, left, top, right, bottom, radius=0.0):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def image_glyph(x, y):
    """A framed picture: sky, sun and two hills."""
    if not inside_box(x, y, 2, 4, 22, 20, 1.5):
        return (0, 0, 0, 0)
    if not inside_box(x, y, 3.5, 5.5, 20.5, 18.5):
        return (70, 84, 96, 255)
    if (x - 16) ** 2 + (y - 9) ** 2 <= 2.2 ** 2:
        return (250, 196, 40, 255)
    if y > 18.5 - 7 * math.exp(-((x - 9) / 4.0) ** 2) or y > 18.5 - 5 * math.exp(-((x - 17) / 3.5) ** 2):
        return (52, 150, 90, 255)
    return (150, 200, 240, 255)


def folder_glyph(x, y):
    """An open folder: the back with its tab, and a lighter front flap leaning out."""
    if 10 <= y <= 20:
        left = 6 - (y - 10) * 0.3
        if left <= x <= left + 16:
            return (247, 200, 76, 255)
    if inside_box(x, y, 2.5, 7, 19.5, 20, 1.2) or inside_box(x, y, 2.5, 4.5, 10, 9, 1.2):
        return (196, 140, 32, 255)
    return (0, 0, 0, 0)


def shadow(x, y):
    alphas = (31, 26, 20, 15, 9, 0)
    return (0, 0, 9 + (x + y) % 2, alphas[y])


def banner(x, y):
    """A pale green field that darkens to the right, with faint density grids."""
    t = x / 650.0
    r, g, b = 236 - 40 * t, 246 - 22 * t, 238 - 36 * t
    for step in (12, 16, 24, 32):
        if t > 0.72 and (int(x) % step == 0 or int(y) % step == 0):
            r, g, b = r - 5, g - 3, b - 5
    return (round(r), round(g), round(b), 255)


write_png("image.png", 24, 24, supersampled(image_glyph))
write_png("folder.png", 24, 24, supersampled(folder_glyph))
write_png("shadow.png", 6, 6, shadow)
write_png("banner.png", 650, 116, banner)
