#!/usr/bin/env python3
"""Draws the void editor's cursor pictures: the pen (a .cur file, tip at the top left pixel) and
the paint bucket (a PNG, paint pouring onto the third pixel from the bottom of the left edge).
The code sets the hot spots; a pixel's colour comes from the first shape that holds its centre,
every shape gets a black edge and a white halo so the cursor shows on dark and light pictures.

    python3 scripts/make_cursors.py Source/void/resources/Cursor
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
LEAD = (48, 48, 48, 255)
WOOD = (232, 200, 160, 255)
BODY = (242, 194, 48, 255)
STRIPE = (214, 160, 24, 255)
FERRULE = (160, 160, 168, 255)
ERASER = (232, 144, 144, 255)
BUCKET = (112, 144, 176, 255)
BUCKET_INSIDE = (72, 96, 120, 255)
HANDLE = (64, 64, 64, 255)
# The editor's own void colour: the paint the bucket pours.
PAINT = (203, 241, 204, 255)


def pen_colour(x, y):
    u = (x + y) / math.sqrt(2)  # along the pencil, from its tip
    v = (x - y) / math.sqrt(2)  # across it
    half = 3.4
    if u < 0 or u > 30:
        return None
    if u < 8:
        if abs(v) > half * u / 8:
            return None
        return LEAD if u < 3 else WOOD
    if abs(v) > half:
        return None
    if u < 24:
        return STRIPE if abs(v) < 0.9 else BODY
    if u < 26:
        return FERRULE
    return ERASER


def bucket_colour(x, y):
    # The paint: a stream from the lip and a drop around the hot spot.
    if math.hypot(x - 2.0, y - 28.2) <= 2.7:
        return PAINT
    if segment_distance((x, y), (6.5, 16.0), (2.2, 27.5)) <= 1.9:
        return PAINT
    d = (-1 / math.sqrt(2), 1 / math.sqrt(2))  # from the bottom to the opening
    n = (1 / math.sqrt(2), 1 / math.sqrt(2))
    bx, by = 23.0, 9.0
    a = (x - bx) * d[0] + (y - by) * d[1]
    b = (x - bx) * n[0] + (y - by) * n[1]
    if 0 <= a <= 15 and abs(b) <= 5 + 2.5 * a / 15:
        return BUCKET_INSIDE if a > 13.4 else BUCKET
    # The handle: an arc behind the bucket.
    cx, cy = bx + 7 * d[0], by + 7 * d[1]
    r = math.hypot(x - cx, y - cy)
    if 9.2 <= r <= 10.6 and (x - cx) * d[0] + (y - cy) * d[1] < 0:
        return HANDLE
    return None


def segment_distance(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def draw(colour):
    fill = [[colour(x + 0.5, y + 0.5) for x in range(SIZE)] for y in range(SIZE)]

    def inside(x, y):
        return 0 <= x < SIZE and 0 <= y < SIZE and fill[y][x] is not None

    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside(x, y):
                edge = any(not inside(x + dx, y + dy) and 0 <= x + dx < SIZE and 0 <= y + dy < SIZE
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                pixels[y][x] = BLACK if edge else fill[y][x]
            elif any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                pixels[y][x] = WHITE
    return pixels


def png(pixels):
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def cur(pixels, hot_x, hot_y):
    # A 32-bit bitmap, rows from the bottom, with its 1-bit transparency mask after it.
    colour = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for x, p in enumerate(row):
            if p[3] == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Pen.cur"), "wb") as f:
        f.write(cur(draw(pen_colour), 0, 0))
    with open(os.path.join(folder, "paint_bucket_cursor.png"), "wb") as f:
        f.write(png(draw(bucket_colour)))


if __name__ == "__main__":
    main()
