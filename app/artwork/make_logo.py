#!/usr/bin/env python3
"""Draws the tool's logo: a green tile holding four nested frames whose sides
stand as 120 : 160 : 240 : 320, the four first densities. One drawing in a
96 x 96 space gives every form of it:
  logo.png                   96 x 96, the window's and the README's logo
  icons/quillfen-N.png       the desktop icons, N = 16 24 32 48 64 128 256
  icons/quillfen.svg         the scalable desktop icon
Plain Python (zlib and struct), 4 x 4 supersampling for smooth edges."""
import os
import struct
import zlib

SPACE, SS = 96, 4
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

TILE = (6, 6, 90, 90)  # left, top, right, bottom
TILE_RADIUS = 16
SHADOW_OFFSET = (1.5, 2.5)
SHADOW_ALPHA = 70
FRAME_LEFT, FRAME_BOTTOM, FRAME_WIDTH = 14, 82, 3.2
FRAME_SIDES = (26, 34.7, 52, 69.3)


def frame_colour(i):
    shade = 255 - i * 18
    return (shade, 255, shade)


def tile_colour(y):
    """Lighter at the top: a gentle vertical gradient."""
    g = 0.85 + 0.15 * (1 - y / SPACE)
    return (int(40 * g), int(190 * g), int(110 * g))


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
    """Straight-alpha RGBA of one subsample, in the 96 x 96 space."""
    for i, side in enumerate(FRAME_SIDES):
        if frame(x, y, FRAME_LEFT, FRAME_BOTTOM, side, FRAME_WIDTH):
            return frame_colour(i) + (255,)
    if rounded_box(x, y, *TILE, TILE_RADIUS):
        return tile_colour(y) + (255,)
    if rounded_box(x - SHADOW_OFFSET[0], y - SHADOW_OFFSET[1], *TILE, TILE_RADIUS):
        return (0, 0, 0, SHADOW_ALPHA)  # soft drop shadow
    return (0, 0, 0, 0)


def pixel(px, py, scale):
    total = [0.0] * 4
    for sy in range(SS):
        for sx in range(SS):
            r, g, b, a = sample((px + (sx + 0.5) / SS) * scale, (py + (sy + 0.5) / SS) * scale)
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


def write_png(name, size):
    scale = SPACE / size
    rows = b"".join(b"\0" + bytes(c for x in range(size) for c in pixel(x, y, scale)) for y in range(size))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(name, "wb") as out:
        out.write(png)


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def rounded_rect(left, top, right, bottom, extra):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>'
            % (left, top, right - left, bottom - top, TILE_RADIUS, extra))


def frame_path(side):
    """The frame as an outer square with the hollow cut out (even-odd)."""
    left, top, w = FRAME_LEFT, FRAME_BOTTOM - side, FRAME_WIDTH

    def square(x, y, s):
        return "M%g %gh%gv%gh%gz" % (x, y, s, s, -s)
    return square(left, top, side) + square(left + w, top + w, round(side - 2 * w, 4))


def write_svg(name):
    left, top, right, bottom = TILE
    dx, dy = SHADOW_OFFSET
    shapes = [
        rounded_rect(left + dx, top + dy, right + dx, bottom + dy,
                     'fill="#000000" fill-opacity="%.4f"' % (SHADOW_ALPHA / 255)),
        rounded_rect(left, top, right, bottom, 'fill="url(#tile)"'),
    ]
    # The smallest frame lies on top where the frames share their corner.
    for i in reversed(range(len(FRAME_SIDES))):
        shapes.append('<path fill-rule="evenodd" fill="%s" d="%s"/>'
                      % (hex_colour(frame_colour(i)), frame_path(FRAME_SIDES[i])))
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '  <defs>\n'
           '    <linearGradient id="tile" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="%d">\n'
           '      <stop offset="0" stop-color="%s"/>\n'
           '      <stop offset="1" stop-color="%s"/>\n'
           '    </linearGradient>\n'
           '  </defs>\n'
           % (SPACE, SPACE, SPACE, SPACE, SPACE, hex_colour(tile_colour(0)), hex_colour(tile_colour(SPACE))))
    svg += "".join("  %s\n" % shape for shape in shapes) + "</svg>\n"
    with open(name, "w") as out:
        out.write(svg)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs("icons", exist_ok=True)
    write_png("logo.png", SPACE)
    for size in ICON_SIZES:
        write_png("icons/quillfen-%d.png" % size, size)
    write_svg("icons/quillfen.svg")
