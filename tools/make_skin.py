#!/usr/bin/env python3
# make_skin.py -- draws the game's skin images into files/pic/ (python3 tools/make_skin.py [outdir]).
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngwrite import (Canvas, clamp, coverage, draw_text, hash_noise, mix, sd_round_rect,  # noqa: E402
                      smooth, text_width)

# Lane geometry of the play screen: the note widths put the lanes at these x.
LANE_X = [42, 93, 121, 145, 173, 197, 225, 249]
LANE_W = [49, 26, 22, 26, 22, 26, 22, 26]
LANES_LEFT, LANES_RIGHT = 42, 275  # inclusive
JUDGE_Y = 319
BGA = (277, 74, 607, 397)  # inclusive corners of the background picture

RED = (1.0, 0.25, 0.25)
WHITE = (0.86, 0.9, 1.0)
BLUE = (0.3, 0.55, 1.0)
CYAN = (0.3, 0.78, 1.0)


def c8(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def lane_kind(lane):
    return "scr" if lane == 0 else ("white" if lane % 2 == 1 else "blue")


def note_image(width, height, top, body_top, body_bottom, bottom):
    img = Canvas(width, height, (0, 0, 0, 1))
    for y in range(height):
        if y == 0:
            col = top
        elif y == height - 1:
            col = bottom
        else:
            col = mix(body_top, body_bottom, (y - 1) / max(1, height - 3))
        for x in range(width):
            c = col
            if x == 0 or x == width - 1:
                c = mix(col, (0, 0, 0), 0.3)
            img.set(x, y, (c[0], c[1], c[2], 1.0))
    return img


def make_notes(out):
    note_image(26, 6, c8(255, 255, 255), c8(236, 240, 248), c8(168, 174, 190),
               c8(96, 100, 116)).save(os.path.join(out, "white.png"))
    note_image(22, 6, c8(190, 222, 255), c8(86, 146, 255), c8(34, 78, 214),
               c8(18, 36, 120)).save(os.path.join(out, "blue.png"))
    note_image(49, 8, c8(255, 196, 196), c8(240, 70, 70), c8(168, 22, 34),
               c8(96, 10, 20)).save(os.path.join(out, "scr.png"))

    line = Canvas(233, 2, (0, 0, 0, 1))
    for x in range(233):
        line.set(x, 0, c8(150, 152, 170) + (1.0,))
        line.set(x, 1, c8(78, 80, 96) + (1.0,))
    line.save(os.path.join(out, "line.png"))


def make_bar(out):
    rows = [(c8(255, 120, 110), 0.45), (c8(255, 70, 60), 1.0), (c8(255, 225, 215), 1.0),
            (c8(235, 50, 45), 1.0), (c8(150, 20, 20), 0.5)]
    bar = Canvas(233, len(rows))
    for y, (col, a) in enumerate(rows):
        for x in range(233):
            # a touch brighter in the middle of the playfield
            u = abs((x + 0.5) / 233 * 2 - 1)
            bar.set(x, y, mix(col, (1, 1, 1), 0.12 * (1 - u)) + (a,))
    bar.save(os.path.join(out, "bar.png"))


def make_lane(out):
    # Drawn opaque at (42, 0): the playfield from the top of the screen to the judgement line.
    h = JUDGE_Y
    img = Canvas(233, h, (0, 0, 0, 1))
    bases = {"scr": c8(24, 9, 12), "white": c8(13, 13, 18), "blue": c8(8, 10, 24)}
    glows = {"scr": c8(120, 20, 24), "white": c8(60, 64, 84), "blue": c8(24, 46, 120)}
    for y in range(h):
        top_fade = 0.65 + 0.35 * smooth(0, 120, y)
        glow = 0.22 * smooth(150, h, y) ** 1.5
        for x in range(233):
            sx = x + LANES_LEFT
            lane = None
            for i in range(8):
                if LANE_X[i] <= sx < LANE_X[i] + LANE_W[i]:
                    lane = i
            if lane is None:
                # the two-pixel separator between lanes
                left = sx - 1 >= 0 and any(LANE_X[i] + LANE_W[i] == sx for i in range(8))
                col = c8(74, 76, 94) if left else c8(38, 40, 52)
                col = mix(col, (0, 0, 0), 0.25 * (1 - top_fade))
            else:
                kind = lane_kind(lane)
                u = (sx - LANE_X[lane] + 0.5) / LANE_W[lane] * 2 - 1
                col = tuple(bases[kind][i] * top_fade + glows[kind][i] * glow * (1 - 0.4 * u * u)
                            for i in range(3))
            img.set(x, y, col + (1.0,))
    img.save(os.path.join(out, "lane.png"))


def make_lasers(out):
    h = JUDGE_Y
    for name, w, col in (("scrlas.png", 49, c8(255, 70, 70)), ("wlas.png", 26, c8(190, 215, 255)),
                         ("blas.png", 22, c8(70, 140, 255))):
        img = Canvas(w, h)
        for y in range(h):
            v = y / (h - 1)
            for x in range(w):
                u = (x + 0.5) / w * 2 - 1
                prof = 1.0 - 0.6 * u * u
                a = 0.78 * v ** 2.2 * prof
                core = smooth(0.75, 1.0, v) * (1 - abs(u)) * 0.5
                img.set(x, y, mix(col, (1, 1, 1), core) + (clamp(a + core * 0.3),))
        img.save(os.path.join(out, name))


def make_leds(out):
    for name, core, tint in (("white_led.png", c8(255, 255, 246), c8(170, 205, 255)),
                             ("blue_led.png", c8(215, 235, 255), c8(40, 120, 255))):
        img = Canvas(20, 10)

        def fn(px, py, core=core, tint=tint):
            sd = sd_round_rect(px, py, 0.5, 0.5, 19.5, 9.5, 3.5)
            a = coverage(sd)
            if a <= 0:
                return None
            d = math.hypot((px - 10) / 10, (py - 5) / 5)
            return mix(core, tint, clamp(d * 1.1)), a
        img.shade(0, 0, 20, 10, fn)
        img.save(os.path.join(out, name))


def make_gauge_cells(out):
    lit = [c8(255, 64, 60), c8(60, 176, 255), c8(255, 188, 36)]
    img = Canvas(42, 15, (0, 0, 0, 1))
    for cell in range(6):
        base = lit[cell % 3]
        if cell >= 3:
            base = tuple(v * 0.28 for v in base)
        for y in range(15):
            t = y / 14
            col = mix(mix(base, (1, 1, 1), 0.35 if cell < 3 else 0.08), tuple(v * 0.72 for v in base),
                      t)
            if y == 0:
                col = mix(col, (1, 1, 1), 0.3 if cell < 3 else 0.05)
            for x in range(7):
                if x == 6:
                    c = c8(4, 4, 8)
                else:
                    c = col
                img.set(cell * 7 + x, y, c + (1.0,))
    img.save(os.path.join(out, "DEFAULT.png"))


def make_lanecover(out):
    w, h = 233, 320
    img = Canvas(w, h, (0, 0, 0, 1))
    for y in range(h):
        for x in range(w):
            n = hash_noise(x // 3, y, 7) * 0.025 + hash_noise(x, y, 9) * 0.012
            stripe = 0.018 if (x + y) % 10 < 2 else 0.0
            v = 0.11 + 0.04 * (y / h) + n + stripe
            img.set(x, y, (v * 0.92, v * 0.95, v * 1.12, 1.0))
    # embossed name in the middle of the cover
    tw = text_width("VINDARO", 3)
    tx, ty = (w - tw) // 2, 140
    draw_text(img, tx, ty - 1, "VINDARO", 3, lambda t: c8(70, 76, 96))
    draw_text(img, tx, ty + 1, "VINDARO", 3, lambda t: c8(8, 9, 14))
    draw_text(img, tx, ty, "VINDARO", 3, lambda t: c8(36, 40, 54))
    # the lip of the cover: a bevel and a lit edge
    for y in range(h - 14, h):
        k = y - (h - 14)
        for x in range(w):
            if k < 6:
                col = mix(c8(40, 44, 58), c8(70, 76, 96), k / 5)
            elif k < 8:
                col = c8(22, 24, 32)
            elif k < 10:
                col = mix(CYAN, (1, 1, 1), 0.1)
            elif k == 10:
                col = c8(200, 244, 255)
            elif k == 11:
                col = mix(CYAN, (0, 0, 0), 0.35)
            else:
                col = c8(8, 9, 12)
            img.set(x, y, col + (1.0,))
    img.save(os.path.join(out, "lanecover.png"))


def make_effect(out):
    fw, fh, frames = 181, 192, 16
    cx, cy = 80.0, 80.0  # lane centre and judgement line within a frame
    img = Canvas(fw * frames, fh, (0, 0, 0, 1))
    rays = 10
    sparks = []
    for i in range(14):
        ang = hash_noise(i, 1, 3) * 2 * math.pi
        spd = 0.55 + 0.45 * hash_noise(i, 2, 3)
        sparks.append((math.cos(ang), math.sin(ang), spd))
    for f in range(frames):
        t = f / (frames - 1)
        ring_r = 8 + 60 * (1 - (1 - t) ** 2)
        ring_w = 2.5 + 6 * t
        ray_len = 18 + 58 * t ** 0.6
        flash_r = 7 + 16 * t
        for y in range(0, 161):
            for x in range(0, 161):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                r = math.hypot(dx, dy)
                if r > 80:
                    continue
                inten = 1.7 * (1 - t) ** 2 * math.exp(-(r / flash_r) ** 2)
                inten += 1.05 * (1 - t) ** 1.3 * math.exp(-((r - ring_r) / ring_w) ** 2)
                if r < ray_len and r > 0.5:
                    th = math.atan2(dy, dx) + 0.3
                    seg = 2 * math.pi / rays
                    dth = (th % seg) - seg / 2
                    across = abs(dth) * r
                    inten += (0.75 * (1 - t) ** 1.5 * (1 - r / ray_len) *
                              math.exp(-(across / (1.2 + 0.03 * r)) ** 2))
                for sx, sy, spd in sparks:
                    d = 12 + 62 * spd * t ** 0.8
                    px, py = cx + sx * d, cy + sy * d
                    q = (x + 0.5 - px) ** 2 + (y + 0.5 - py) ** 2
                    if q < 16:
                        inten += 0.9 * (1 - t) * math.exp(-q / 2.2)
                inten *= 1.35 * (1 - smooth(64, 80, r))
                if inten <= 0.002:
                    continue
                col = (clamp(0.42 * inten ** 1.7), clamp(0.68 * inten ** 1.25), clamp(1.0 * inten))
                img.set(f * fw + x, y, col + (1.0,))
    img.save(os.path.join(out, "Kelvo blue.png"), alpha=False)


def bevel_plate(img, x0, y0, x1, y1, r, fill, rim_light, rim_dark, alpha=1.0):
    def fn(px, py):
        sd = sd_round_rect(px, py, x0, y0, x1, y1, r)
        a = coverage(sd)
        if a <= 0:
            return None
        col = fill
        if sd > -1.5:
            # lit from the top left
            col = rim_light if (px - x0) + (py - y0) < (x1 - px) + (y1 - py) else rim_dark
        return col, a * alpha
    img.shade(int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2, fn)


def make_frame(out):
    w, h = 640, 480
    img = Canvas(w, h, (0, 0, 0, 1))
    top, bottom = c8(28, 31, 44), c8(15, 17, 26)
    for y in range(h):
        base = mix(top, bottom, y / (h - 1))
        for x in range(w):
            n = hash_noise(x // 2, y, 1) * 0.018 + hash_noise(x, y, 2) * 0.01
            stripe = 0.012 if (x + y) % 9 == 0 else 0.0
            img.set(x, y, (base[0] + n + stripe, base[1] + n + stripe, base[2] + n * 1.2 + stripe,
                           1.0))

    dark, rim_l, rim_d = c8(10, 11, 17), c8(78, 86, 110), c8(6, 7, 10)
    inset_l, inset_d = c8(4, 5, 8), c8(70, 78, 100)  # an inset is lit from below

    # left bezel: a groove with a cyan light running down beside the lanes
    bevel_plate(img, 6, 6, 34, 312, 4, c8(20, 22, 32), rim_l, rim_d)
    for y in range(14, 306):
        g = 0.5 + 0.5 * math.sin(y / 22.0)
        for x in range(18, 22):
            img.blend(x, y, CYAN, 0.25 + 0.35 * g * (1 - abs(x - 19.5) / 2))

    # key panel under the judgement line: turntable, lamp sockets and keys
    bevel_plate(img, 34, 319, 276, 378, 3, c8(12, 13, 20), inset_l, inset_d)
    tcx, tcy = 66.0, 351.0

    def turntable(px, py):
        r = math.hypot(px - tcx, py - tcy)
        if r > 24.5:
            return None
        a = coverage(r - 24)
        if r > 21:
            col = c8(120, 124, 140)
        elif r > 7:
            groove = 0.02 * math.sin(r * 3.1)
            hl = 0.10 * max(0.0, math.cos(math.atan2(py - tcy, px - tcx) + 2.3)) ** 6
            v = 0.07 + groove + hl
            col = (v, v, v * 1.1)
        elif r > 1.8:
            col = c8(200, 40, 52)
        else:
            col = c8(220, 220, 230)
        return col, a
    img.shade(40, 325, 93, 378, turntable)
    for lane in range(1, 8):
        if lane % 2 == 1:
            lx, ly = 96 + 52 * (lane // 2), 330
        else:
            lx, ly = 70 + 52 * (lane // 2), 326
        bevel_plate(img, lx, ly, lx + 20, ly + 10, 3.5, c8(30, 34, 46), c8(8, 9, 12), c8(64, 70, 88))
        x0 = LANE_X[lane]
        if lane % 2 == 1:
            key_top, key_bot, ky0, ky1 = c8(222, 226, 236), c8(150, 156, 172), 345, 374
        else:
            key_top, key_bot, ky0, ky1 = c8(44, 58, 110), c8(18, 24, 52), 341, 370

        def key(px, py, x0=x0, w=LANE_W[lane], kt=key_top, kb=key_bot, y0=ky0, y1=ky1):
            sd = sd_round_rect(px, py, x0 + 1, y0, x0 + w - 1, y1, 3)
            a = coverage(sd)
            if a <= 0:
                return None
            col = mix(kt, kb, (py - y0) / (y1 - y0))
            if sd > -1.2:
                col = mix(col, (0, 0, 0), 0.35)
            return col, a
        img.shade(x0, ky0 - 1, x0 + LANE_W[lane] + 1, ky1 + 1, key)

    # bottom left: the game's name
    tw = text_width("VINDARO", 4)
    tx, ty = 138 - tw // 2, 418
    draw_text(img, tx + 2, ty + 2, "VINDARO", 4, lambda t: (0, 0, 0), 0.6)
    draw_text(img, tx, ty, "VINDARO", 4, lambda t: mix(c8(160, 236, 255), c8(40, 110, 230), t))
    sub = "7KEYS + SCRATCH"
    draw_text(img, 138 - text_width(sub, 1) // 2, 456, sub, 1, lambda t: c8(120, 140, 170))
    for x in range(tx, tx + tw):
        img.blend(x, 450, CYAN, 0.55 * (1 - abs((x - tx) / tw * 2 - 1)))

    # header over the picture: the title and the scroll position
    bevel_plate(img, 279, 3, 636, 69, 4, c8(22, 25, 36), rim_l, rim_d)
    bevel_plate(img, 334, 6, 632, 31, 3, dark, inset_l, inset_d)
    draw_text(img, 292, 15, "MUSIC", 1, lambda t: c8(120, 170, 220))
    bevel_plate(img, 494, 36, 592, 61, 3, dark, inset_l, inset_d)
    draw_text(img, 452, 45, "SCROLL", 1, lambda t: c8(120, 170, 220))

    # bottom right: the tempo display and a row of level meters for show
    bevel_plate(img, 281, 428, 378, 476, 4, c8(22, 25, 36), rim_l, rim_d)
    bevel_plate(img, 298, 449, 372, 472, 3, dark, inset_l, inset_d)
    draw_text(img, 288, 436, "BPM", 1, lambda t: c8(120, 170, 220))
    bevel_plate(img, 386, 408, 634, 476, 4, c8(18, 20, 30), rim_l, rim_d)
    for i in range(30):
        bx = 394 + i * 8
        level = 0.25 + 0.7 * abs(math.sin(i * 0.55) * math.cos(i * 0.23 + 0.4))
        segs = 9
        for s in range(segs):
            sy = 466 - s * 6
            on = s < level * segs
            col = mix(CYAN, c8(255, 120, 80), s / segs) if on else c8(28, 32, 44)
            for yy in range(sy, sy + 4):
                for xx in range(bx, bx + 6):
                    img.blend(xx, yy, col, 0.85 if on else 1.0)

    # the windows: the lanes and the background picture show through
    img.clear(LANES_LEFT, 0, LANES_RIGHT + 1, JUDGE_Y)
    img.clear(BGA[0], BGA[1], BGA[2] + 1, BGA[3] + 1)
    for y in range(0, JUDGE_Y):
        img.set(LANES_LEFT - 1, y, CYAN + (0.8,))
        img.set(LANES_RIGHT + 1, y, mix(CYAN, (0, 0, 0), 0.4) + (1.0,))
        img.set(LANES_LEFT - 2, y, c8(6, 7, 10) + (1.0,))
    for x in range(BGA[0] - 1, BGA[2] + 2):
        img.set(x, BGA[1] - 1, mix(CYAN, (0, 0, 0), 0.3) + (1.0,))
        img.set(x, BGA[3] + 1, mix(CYAN, (0, 0, 0), 0.3) + (1.0,))
    for y in range(BGA[1] - 1, BGA[3] + 2):
        img.set(BGA[0] - 1, y, mix(CYAN, (0, 0, 0), 0.3) + (1.0,))
        img.set(BGA[2] + 1, y, mix(CYAN, (0, 0, 0), 0.3) + (1.0,))

    # the groove gauge: a trough for the 50 cells (x 35-384, y 382-396), lying over the
    # picture's lower left corner, and a plate for the gauge value at (295, 360)
    bevel_plate(img, 31, 379, 389, 400, 3, c8(4, 5, 8), inset_l, inset_d)
    bevel_plate(img, 288, 355, 336, 379, 3, c8(6, 7, 12), c8(70, 78, 100), c8(4, 5, 8), 0.85)
    clear_x = 28 + 7 * 40  # the 40th cell: the clear line of NORMAL and EASY
    for y in range(401, 405):
        for x in range(clear_x - (y - 401), clear_x + (y - 401) + 1):
            img.blend(x, y, c8(255, 90, 80), 1.0)
    draw_text(img, 36, 404, "GROOVE GAUGE", 1, lambda t: c8(120, 170, 220))
    img.save(os.path.join(out, "frame.png"))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "files", "pic")
    os.makedirs(out, exist_ok=True)
    for step in (make_notes, make_bar, make_lane, make_lasers, make_leds, make_gauge_cells,
                 make_lanecover, make_effect, make_frame):
        step(out)
        print(step.__name__, "done")


if __name__ == "__main__":
    main()
