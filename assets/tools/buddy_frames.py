#!/usr/bin/env python3
"""Writes the mascot's frames: assets/img/buddy0..11.svg (idle: the foam fizzes and bubbles rise;
at 30 frames a second the loop lasts 0.4 s, so the motion is kept small) and assets/img/buddy_knippoog0..23.svg (the wink: one eye closes and opens again,
closed in the middle frames, with a thumbs up). Every frame is the same drawing with a few
numbers changed. Run from anywhere: python3 assets/tools/buddy_frames.py"""
import math
import os

IMG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "img")
INK = "#2a170c"
W, H = 300, 360

DEFS = """  <defs>
    <linearGradient id="beer" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0%" stop-color="#ffc83a"/>
      <stop offset="100%" stop-color="#d9770a"/>
    </linearGradient>
    <linearGradient id="glass" x1="0%" y1="0%" x2="100%" y2="0%">
      <stop offset="0%" stop-color="#ffffff" stop-opacity="0.55"/>
      <stop offset="35%" stop-color="#ffffff" stop-opacity="0.15"/>
      <stop offset="100%" stop-color="#ffffff" stop-opacity="0.3"/>
    </linearGradient>
  </defs>
"""


def n(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def smooth(a, b, t):
    """0 before a, 1 after b, an eased ramp between."""
    if t <= a:
        return 0.0
    if t >= b:
        return 1.0
    x = (t - a) / (b - a)
    return x * x * (3 - 2 * x)


def eye(cx, cy, openness, look):
    """An eye: a white oval with a pupil; closed it is a happy arc."""
    if openness < 0.15:
        return (f'    <path d="M{n(cx-17)} {n(cy+2)} Q{n(cx)} {n(cy-14)} {n(cx+17)} {n(cy+2)}" fill="none" '
                f'stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n')
    ry = 21 * openness
    s = f'    <ellipse cx="{n(cx)}" cy="{n(cy)}" rx="17" ry="{n(ry)}" fill="#ffffff" stroke="{INK}" stroke-width="5"/>\n'
    pr = min(10, ry - 2)
    s += f'    <ellipse cx="{n(cx+look)}" cy="{n(cy+3*openness)}" rx="10" ry="{n(pr)}" fill="{INK}"/>\n'
    if openness > 0.5:
        s += f'    <circle cx="{n(cx+look-4)}" cy="{n(cy-3)}" r="3.5" fill="#ffffff"/>\n'
    return s


def frame(bob, wobble, bubble_t, wink, arm, grin):
    """One drawing. bob: vertical shift; wobble: foam phase; bubble_t: 0..1 rise of the bubbles;
    wink: 1 open .. 0 closed for the right eye; arm: 0 resting .. 1 thumbs up; grin: 0..1 wider smile."""
    s = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} {H}" width="{W}" height="{H}">\n'
    s += "  <!-- mascot: a cheerful pint of beer with a foam head -->\n" + DEFS
    # shadow on the floor stays put while the mug bobs
    s += f'  <ellipse cx="150" cy="343" rx="{n(92 - bob * 1.5)}" ry="10" fill="#000000" opacity="0.3"/>\n'
    s += f'  <g transform="translate(0 {n(bob)})">\n'
    # handle
    s += f'    <path d="M214 170 Q272 164 272 228 Q272 290 210 288" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round"/>\n'
    s += '    <path d="M214 170 Q272 164 272 228 Q272 290 210 288" fill="none" stroke="#e8f0ee" stroke-width="17" stroke-linecap="round" opacity="0.9"/>\n'
    s += '    <path d="M236 186 Q256 196 256 228" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
    # the glass and the beer in it
    s += f'    <path d="M64 118 L84 322 Q86 334 98 334 L202 334 Q214 334 216 322 L236 118 Z" fill="#e8f0ee" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>\n'
    s += '    <path d="M76 128 L94 312 Q95 320 103 320 L197 320 Q205 320 206 312 L224 128 Z" fill="url(#beer)"/>\n'
    # rising bubbles: two columns of evenly spaced bubbles that climb one spacing per loop,
    # so the last frame runs on into the first without a jump
    for bx, r, off in ((100, 4.5, 0.0), (196, 4.0, 0.5)):
        for k in range(5):
            t = (k + off + bubble_t) / 5
            y = 312 - t * 170
            fade = 0.8 - 0.55 * t
            s += f'    <circle cx="{bx}" cy="{n(y)}" r="{n(r * (0.7 + 0.5 * t))}" fill="#fff4dc" opacity="{n(fade)}"/>\n'
    s += '    <path d="M62 118 L82 322 Q84 334 98 334 L202 334 Q214 334 216 322 L236 118" fill="url(#glass)"/>\n'
    s += '    <path d="M84 140 L100 300" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.5"/>\n'
    s += '    <path d="M88 334 L212 334" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.5"/>\n'
    # foam head spilling over the rim, with one drip
    blobs = ((72, 118, 26), (108, 98, 32), (150, 86, 36), (194, 98, 32), (228, 116, 26), (130, 122, 24), (176, 122, 24))
    foam = ""
    for k, (fx, fy, r) in enumerate(blobs):
        rr = r + 1.2 * math.sin(wobble + k * 1.7)
        foam += f'      <circle cx="{fx}" cy="{n(fy - 2 * math.sin(wobble + k * 2.1))}" r="{n(rr)}"/>\n'
    drip = 28 + 3 * math.sin(wobble)
    s += f'    <g fill="{INK}" stroke="{INK}" stroke-width="14">\n{foam}      <path d="M58 116 L58 {n(116 + drip)} Q58 {n(128 + drip)} 68 {n(128 + drip)} Q78 {n(128 + drip)} 78 {n(116 + drip)} L78 116 Z"/>\n    </g>\n'
    s += f'    <g fill="#fff8ea">\n{foam}      <path d="M58 116 L58 {n(116 + drip)} Q58 {n(128 + drip)} 68 {n(128 + drip)} Q78 {n(128 + drip)} 78 {n(116 + drip)} L78 116 Z"/>\n    </g>\n'
    s += '    <path d="M96 84 Q112 70 130 74 M140 66 Q156 58 170 64" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n'
    s += '    <path d="M104 134 Q150 142 200 132" fill="none" stroke="#e9d6ab" stroke-width="5" stroke-linecap="round"/>\n'
    # face
    s += '    <ellipse cx="104" cy="244" rx="15" ry="9" fill="#ff7a5a" opacity="0.55"/>\n'
    s += f'    <ellipse cx="196" cy="{n(244 - 3 * grin)}" rx="15" ry="9" fill="#ff7a5a" opacity="0.55"/>\n'
    s += eye(122, 206, 1.0, 2)
    s += eye(178, 206 - 2 * grin, wink, 2)
    s += f'    <path d="M104 176 Q120 166 138 174 M162 {n(174 - 4 * grin)} Q180 {n(164 - 6 * grin)} 196 {n(174 - 2 * grin)}" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n'
    mw = 30 + 8 * grin
    md = 26 + 6 * grin
    s += f'    <path d="M{n(150-mw)} 246 Q150 {n(246 + md * 1.6)} {n(150+mw)} 246 Z" fill="#6e1510" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n'
    s += f'    <path d="M{n(150-mw*0.45)} {n(246 + md * 0.62)} Q150 {n(246 + md * 0.3)} {n(150+mw*0.45)} {n(246 + md * 0.62)} Q150 {n(246 + md * 0.9)} {n(150-mw*0.45)} {n(246 + md * 0.62)} Z" fill="#ff6f6f"/>\n'
    s += f'    <path d="M{n(150-mw+6)} 249 L{n(150+mw-6)} 249" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
    # the left arm: resting along the glass, or raised in a thumbs up
    sx, sy = 74, 236
    hx = 44 + (34 - 44) * arm
    hy = 290 + (182 - 290) * arm
    ex = 48 - 12 * arm
    ey = 262 - 10 * arm
    s += f'    <path d="M{sx} {sy} Q{n(ex)} {n(ey)} {n(hx)} {n(hy)}" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>\n'
    s += f'    <path d="M{sx} {sy} Q{n(ex)} {n(ey)} {n(hx)} {n(hy)}" fill="none" stroke="#f2c26a" stroke-width="6" stroke-linecap="round"/>\n'
    if arm > 0.5:
        s += f'    <rect x="{n(hx-7)}" y="{n(hy-38)}" width="14" height="30" rx="7" fill="#fff4dc" stroke="{INK}" stroke-width="5"/>\n'
    s += f'    <circle cx="{n(hx)}" cy="{n(hy)}" r="15" fill="#fff4dc" stroke="{INK}" stroke-width="5"/>\n'
    if arm > 0.5:
        s += f'    <path d="M{n(hx-9)} {n(hy-3)} L{n(hx+6)} {n(hy-3)} M{n(hx-9)} {n(hy+5)} L{n(hx+6)} {n(hy+5)}" stroke="{INK}" stroke-width="3" stroke-linecap="round" opacity="0.6"/>\n'
    s += "  </g>\n</svg>\n"
    return s


def main():
    for i in range(12):
        t = i / 12
        svg = frame(bob=-1 * math.sin(2 * math.pi * t), wobble=2 * math.pi * t, bubble_t=t, wink=1.0, arm=0.0, grin=0.0)
        with open(os.path.join(IMG, f"buddy{i}.svg"), "w") as f:
            f.write(svg)
    for i in range(24):
        t = i / 23
        # closes over frames 0..7, stays shut 8..15, opens over 16..23
        openness = 1 - smooth(1, 7, i) + smooth(16, 22, i)
        arm = smooth(0, 5, i) - smooth(18, 23, i)
        svg = frame(bob=-7 * math.sin(math.pi * t), wobble=2 * math.pi * i / 12, bubble_t=(i % 12) / 12,
                    wink=openness, arm=arm, grin=arm)
        with open(os.path.join(IMG, f"buddy_knippoog{i}.svg"), "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
