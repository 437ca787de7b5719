#!/usr/bin/env python3
"""Draws the small pictures stored with the forms that are pixel art: the main menu's bitmaps,
the diskette glyph and the exercise screen's compasses icon. Every picture is a 24-bit BMP whose
bottom-left colour (magenta) is its transparent colour, so edges are hard: a blended edge pixel
would show as a magenta fringe. Run it from anywhere; it writes next to itself.
"""
import math
import os
import struct

KEY = (255, 0, 255)
HERE = os.path.dirname(os.path.abspath(__file__))


def write_bmp(name, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), 'wb') as out:
        out.write(header + info + body)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[KEY] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):  # inclusive corners
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.rect(x0, y0, x1, y0, colour)
        self.rect(x0, y1, x1, y1, colour)
        self.rect(x0, y0, x0, y1, colour)
        self.rect(x1, y0, x1, y1, colour)

    def where(self, inside, colour):  # pixel centres, no blending
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.px[y][x] = colour

    def line(self, ax, ay, bx, by, half, colour):
        def near(x, y):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half
        self.where(near, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    result = not result
            return result
        self.where(inside, colour)

    def save(self, name):
        assert self.px[self.h - 1][0] == KEY, name  # the transparent colour
        write_bmp(name, self.px)


NAVY, BLUE, WHITE, SILVER, GREY, DARK = (0, 0, 128), (40, 80, 200), (255, 255, 255), (192, 192, 192), (128, 128, 128), (64, 64, 64)
MAROON, TEAL, OLIVE, GOLD, GREEN, RED = (128, 0, 0), (0, 128, 128), (128, 128, 0), (255, 204, 0), (0, 150, 60), (200, 30, 30)


def environment():  # a form of the designer with a component on it
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 13, WHITE)
    c.frame(1, 2, 14, 13, DARK)
    c.rect(2, 3, 13, 5, NAVY)
    c.rect(11, 4, 12, 4, WHITE)
    c.rect(3, 7, 8, 9, TEAL)
    c.rect(3, 11, 12, 11, GREY)
    c.save('menu_environment.bmp')


def language():  # a page of source text
    c = Canvas(16, 16)
    c.polygon([(2, 1), (11, 1), (14, 4), (14, 15), (2, 15)], WHITE)
    c.rect(2, 1, 10, 1, DARK)
    c.rect(2, 1, 2, 15, DARK)
    c.rect(2, 15, 14, 15, DARK)
    c.rect(14, 4, 14, 15, DARK)
    c.line(11, 1, 14, 4, 0.5, DARK)
    c.rect(11, 1, 11, 4, DARK)
    c.rect(11, 4, 14, 4, DARK)
    for y, x1, colour in ((6, 9, MAROON), (8, 11, NAVY), (10, 12, NAVY), (12, 8, MAROON)):
        c.rect(4, y, x1, y, colour)
    c.save('menu_language.bmp')


def exercises():  # a pencil
    c = Canvas(16, 16)
    c.line(4, 12, 12, 4, 2.1, GOLD)
    c.line(12, 4, 13.5, 2.5, 2.1, RED)
    c.polygon([(1, 15), (2, 11), (5, 14)], (230, 200, 160))
    c.polygon([(1, 15), (1.6, 13.2), (2.8, 14.4)], DARK)
    c.line(4.5, 12.5, 12.5, 4.5, 0.45, (200, 150, 0))
    c.save('menu_exercises.bmp')


def reference():  # a closed book
    c = Canvas(16, 16)
    c.rect(3, 1, 13, 14, MAROON)
    c.rect(4, 14, 13, 15, WHITE)
    c.rect(3, 15, 3, 15, MAROON)
    c.rect(13, 14, 13, 15, DARK)
    c.rect(3, 1, 3, 14, (90, 0, 0))
    c.rect(6, 4, 11, 6, GOLD)
    c.rect(6, 9, 11, 9, GOLD)
    c.save('menu_reference.bmp')


def library():  # three component blocks
    c = Canvas(16, 16)
    for x, y, colour in ((1, 8, RED), (8, 8, BLUE), (4, 1, GREEN)):
        c.rect(x, y, x + 6, y + 6, colour)
        c.rect(x, y, x + 6, y, WHITE)
        c.rect(x, y, x, y + 6, WHITE)
        c.rect(x, y + 6, x + 6, y + 6, DARK)
        c.rect(x + 6, y, x + 6, y + 6, DARK)
    c.save('menu_library.bmp')


def exit_door():  # an open door with an arrow going out
    c = Canvas(16, 16)
    c.rect(2, 1, 10, 15, DARK)
    c.rect(3, 2, 9, 15, (240, 240, 230))
    c.polygon([(3, 2), (8, 4), (8, 15.9), (3, 14)], (150, 90, 40))
    c.rect(7, 9, 7, 10, GOLD)
    c.line(9, 8, 14, 8, 0.9, GREEN)
    c.polygon([(12, 5), (15.5, 8), (12, 11)], GREEN)
    c.save('menu_exit.bmp')


def diskette():  # a 3.5-inch diskette: shutter on top, label below
    c = Canvas(21, 21)
    c.polygon([(1, 1), (18, 1), (20, 3), (20, 20), (1, 20)], (30, 60, 150))
    c.rect(6, 1, 15, 7, SILVER)
    c.frame(6, 1, 15, 7, GREY)
    c.rect(12, 2, 13, 6, DARK)
    c.rect(4, 10, 17, 19, WHITE)
    c.rect(5, 12, 16, 12, (150, 150, 220))
    c.rect(5, 15, 16, 15, (150, 150, 220))
    c.rect(2, 18, 2, 19, DARK)
    c.save('diskette.bmp')


def compasses():  # a set square, a ruler block and a pair of compasses
    c = Canvas(48, 48)
    c.rect(26, 6, 44, 24, MAROON)
    c.polygon([(4, 44), (20, 14), (36, 44)], TEAL)
    c.rect(37, 3, 40, 8, DARK)
    c.line(38.5, 9, 30, 44, 1.6, DARK)
    c.line(38.5, 9, 46, 44, 1.6, DARK)
    c.where(lambda x, y: math.hypot(x - 38.5, y - 10) <= 2.6, SILVER)
    c.where(lambda x, y: math.hypot(x - 38.5, y - 10) <= 1.0, DARK)
    c.line(33.5, 28, 43.2, 28, 0.8, DARK)
    c.save('compasses.bmp')


for draw in (environment, language, exercises, reference, library, exit_door, diskette, compasses):
    draw()
