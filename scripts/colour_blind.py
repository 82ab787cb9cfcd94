#!/usr/bin/env python3
"""Colour-blind views of a screenshot, and a check that the caps stay apart in them.

    scripts/colour_blind.py simulate SHOT.png OUTDIR
        writes OUTDIR/NAME-protanopia.png, -deuteranopia.png and -tritanopia.png: the
        screenshot as seen with each of the three dichromacies, by the matrices of
        Machado, Oliveira and Fernandes (2009) at full severity, applied to linear RGB.

    scripts/colour_blind.py caps SHOT.png:X,Y ...
        for caps centred on the given layout points of screenshots (any size of the
        16:9 picture, points in the 1920x1080 layout), cuts the
        symbol out of each cap in every simulation (the pixels nearer in colour to the
        symbol's dark ink than to the cap's own colour) and prints, for every pair, how
        much of the two symbols differs; fails when any pair differs by less than 15%.

Plain Python, no libraries: PNG files are read and written with zlib.
"""
import math
import struct
import sys
import zlib

MACHADO = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j] for j in range(stride) if channels == 3 or j % 4 != 3))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


TO_LINEAR = [((v / 255) / 12.92 if v / 255 <= 0.04045 else (((v / 255) + 0.055) / 1.055) ** 2.4) for v in range(256)]


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(s * 255))


def simulate_row(row, m):
    out = bytearray(len(row))
    cache = {}
    for i in range(0, len(row), 3):
        key = row[i:i + 3]
        px = cache.get(key)
        if px is None:
            r, g, b = (TO_LINEAR[c] for c in key)
            px = bytes(to_srgb(m[k][0] * r + m[k][1] * g + m[k][2] * b) for k in range(3))
            cache[key] = px
        out[i:i + 3] = px
    return bytes(out)


def simulated(rows, name):
    return [simulate_row(r, MACHADO[name]) for r in rows]


def pixel(rows, x, y):
    r = rows[y]
    return r[3 * x:3 * x + 3]


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(a, b))


def symbol_mask(rows, width, cx, cy, radius, ink, cap):
    """The cap's symbol: pixels inside the radius nearer to the ink than to the cap."""
    mask = set()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy > radius * radius:
                continue
            p = pixel(rows, cx + dx, cy + dy)
            if distance(p, ink) < distance(p, cap):
                mask.add((dx, dy))
    return mask


def caps(points):
    shots = {}
    caps_at = []
    for p in points:
        shot, _, at = p.rpartition(":")
        if shot not in shots:
            shots[shot] = read_png(shot)
        width = shots[shot][0]
        k = width / 1920
        x, y = (float(v) for v in at.split(","))
        caps_at.append((shot, int(x * k), int(y * k), k, p.rsplit("/", 1)[-1]))
    worst = 1.0
    views = {}
    for name in ["normal"] + list(MACHADO):
        masks = []
        for shot, cx, cy, k, label in caps_at:
            if (shot, name) not in views:
                rows = shots[shot][2]
                views[(shot, name)] = rows if name == "normal" else simulated(rows, name)
            view = views[(shot, name)]
            # The ink is the darkest pixel near the centre; the cap's colour is read on
            # its skirt, 40 layout pixels out.
            ink = min((pixel(view, cx + dx, cy + dy) for dx in range(-6, 7) for dy in range(-6, 7)), key=sum)
            cap = pixel(view, cx + int(40 * k), cy)
            masks.append((label, symbol_mask(view, shots[shot][0], cx, cy, int(26 * k), ink, cap)))
        for i in range(len(masks)):
            for j in range(i + 1, len(masks)):
                a, b = masks[i][1], masks[j][1]
                differs = len(a ^ b) / max(1, len(a | b))
                worst = min(worst, differs)
                print(f"{name:13} {masks[i][0]:>22} vs {masks[j][0]:<22} symbols differ by {100 * differs:5.1f}%")
    print(f"smallest difference: {100 * worst:.1f}%")
    return 0 if worst >= 0.15 else 1


def main(argv):
    if len(argv) == 4 and argv[1] == "simulate":
        width, height, rows = read_png(argv[2])
        base = argv[2].rsplit("/", 1)[-1].rsplit(".", 1)[0]
        for name in MACHADO:
            write_png(f"{argv[3]}/{base}-{name}.png", width, height, simulated(rows, name))
        return 0
    if len(argv) >= 4 and argv[1] == "caps":
        return caps(argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
