# pngwrite.py -- a small RGBA canvas and PNG writer for the asset tools (standard library only).
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(edge0, edge1, x):
    t = clamp((x - edge0) / (edge1 - edge0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hash_noise(x, y, seed=0):
    """Deterministic value in [0, 1) for an integer lattice point."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


class Canvas:
    """Straight-alpha RGBA floats (0..1); shapes are composited with 'over'."""

    def __init__(self, width, height, rgba=(0.0, 0.0, 0.0, 0.0)):
        self.w = width
        self.h = height
        self.px = [list(rgba) for _ in range(width * height)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def set(self, x, y, rgba):
        self.px[y * self.w + x] = list(rgba)

    def blend(self, x, y, rgb, a):
        if a <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        p = self.px[y * self.w + x]
        da = p[3]
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        for i in range(3):
            p[i] = (rgb[i] * a + p[i] * da * (1.0 - a)) / oa
        p[3] = oa

    def shade(self, x0, y0, x1, y1, fn):
        """Composites fn(px, py) -> (rgb, alpha) or None over pixels x0..x1-1, y0..y1-1;
        px, py are pixel centres."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                r = fn(x + 0.5, y + 0.5)
                if r is not None:
                    self.blend(x, y, r[0], r[1])

    def fill(self, x0, y0, x1, y1, rgb, a=1.0):
        self.shade(x0, y0, x1, y1, lambda x, y: (rgb, a))

    def clear(self, x0, y0, x1, y1):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y * self.w + x] = [0.0, 0.0, 0.0, 0.0]

    def set_alpha(self, x0, y0, x1, y1, a):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y * self.w + x][3] = a

    def save(self, path, alpha=True):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.append(int(clamp(p[0]) * 255.0 + 0.5))
                raw.append(int(clamp(p[1]) * 255.0 + 0.5))
                raw.append(int(clamp(p[2]) * 255.0 + 0.5))
                if alpha:
                    raw.append(int(clamp(p[3]) * 255.0 + 0.5))
        write_png(path, self.w, self.h, bytes(raw), 6 if alpha else 2)


def write_png(path, width, height, filtered_rows, colour_type):
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    png += chunk(b"IDAT", zlib.compress(filtered_rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def sd_round_rect(px, py, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle with corners x0,y0 - x1,y1 (edges)."""
    cx = (x0 + x1) * 0.5
    cy = (y0 + y1) * 0.5
    hx = (x1 - x0) * 0.5 - r
    hy = (y1 - y0) * 0.5 - r
    qx = abs(px - cx) - hx
    qy = abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def coverage(sd):
    return clamp(0.5 - sd)


# A 5 x 7 pixel font for the few labels the skin carries.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    " ": ["00000"] * 7,
}


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(canvas, x, y, text, scale, colour_fn, alpha=1.0):
    """Draws text with its top-left corner at x, y; colour_fn(ty) gives the colour
    at the fraction ty (0 top, 1 bottom) of the glyph height."""
    for i, ch in enumerate(text):
        rows = FONT[ch]
        gx = x + i * 6 * scale
        for row in range(7):
            for col in range(5):
                if rows[row][col] != "1":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        ty = (row * scale + sy + 0.5) / (7 * scale)
                        canvas.blend(gx + col * scale + sx, y + row * scale + sy,
                                     colour_fn(ty), alpha)
