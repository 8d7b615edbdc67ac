#!/usr/bin/env python3
"""Draws the assistant's swimming mascot (a green cactus fish) as an animated PNG: 12 frames of
192 x 130 pixels at 12 frames a second, written to the path given (vorny-swim-96.apng)."""
import math
import struct
import sys
import zlib

W, H, FRAMES = 192, 130, 12
SS = 3  # samples per pixel side


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def inside_triangle(x, y, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((x, y), a, b), side((x, y), b, c), side((x, y), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def colour_at(x, y, t):
    bob = 6 * math.sin(2 * math.pi * t)
    wag = 14 * math.sin(2 * math.pi * t * 2)
    cy = 62 + bob
    # eye, then spines, then body, then tail
    if inside_ellipse(x, y, 128, cy - 10, 7, 7):
        if inside_ellipse(x, y, 130, cy - 10, 3.2, 3.2):
            return (20, 24, 20, 255)
        return (250, 250, 245, 255)
    for sx in (70, 92, 114):
        if inside_triangle(x, y, (sx - 5, cy - 30), (sx + 5, cy - 30), (sx, cy - 42)):
            return (38, 120, 62, 255)
    if inside_ellipse(x, y, 96, cy, 50, 32):
        shade = 0.85 + 0.15 * max(0.0, min(1.0, (cy - y) / 32 + 0.5))
        return (int(52 * shade), int(178 * shade), int(92 * shade), 255)
    if inside_triangle(x, y, (50, cy), (14, cy - 26 + wag), (14, cy + 26 + wag)):
        return (44, 150, 78, 255)
    for i, bx in enumerate((160, 174)):
        by = 40 - ((t * 60 + i * 25) % 40)
        if abs(math.hypot(x - bx, y - by) - 5) < 1.2:
            return (120, 190, 230, 220)
    return (0, 0, 0, 0)


def frame(t):
    rows = bytearray()
    for py in range(H):
        rows.append(0)
        for px in range(W):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS, t)
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            if acc[3]:
                rows += bytes((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(alpha)))
            else:
                rows += b"\0\0\0\0"
    return zlib.compress(bytes(rows), 9)


def main(path):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    out += chunk(b"acTL", struct.pack(">II", FRAMES, 0))
    seq = 0
    for i in range(FRAMES):
        data = frame(i / FRAMES)
        out += chunk(b"fcTL", struct.pack(">IIIIIHHBB", seq, W, H, 0, 0, 1, 12, 0, 0))
        seq += 1
        if i == 0:
            out += chunk(b"IDAT", data)
        else:
            out += chunk(b"fdAT", struct.pack(">I", seq) + data)
            seq += 1
    out += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])
