#!/usr/bin/env python3
"""Draws the program's icon, a dark game pad on a blue tile, into taluven.ico (32 x 32 and
16 x 16, 32-bit with alpha). Run it from anywhere: python3 frontend/make_icon.py"""
import os
import struct


def draw(size):
    s = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def inside_round_rect(x, y, left, top, right, bottom, radius):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2

    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / s, (j + 0.5) / s
            if not inside_round_rect(x, y, 1, 1, 31, 31, 6):
                continue
            shade = int(150 + 80 * (1 - y / 32))          # tile: blue, lighter at the top
            colour = (40, 70, shade, 255)
            if inside_round_rect(x, y, 4, 10, 28, 24, 6):  # pad body
                colour = (36, 36, 44, 255)
            if (8 <= x <= 10.5 and 12.5 <= y <= 21.5) or (4.8 <= x <= 13.7 and 15.8 <= y <= 18.2):
                colour = (220, 220, 228, 255)               # direction cross
            for bx, by, rgb in ((19, 19, (230, 60, 60)), (22.5, 16.5, (250, 200, 40)), (26, 14, (70, 200, 90))):
                if (x - bx) ** 2 + (y - by) ** 2 <= 2.0 ** 2:
                    colour = rgb + (255,)
            if 14 <= x <= 18 and 11.5 <= y <= 13:           # start button
                colour = (150, 150, 160, 255)
            pixels[j][i] = colour
    return pixels


def dib(size):
    pixels = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''
    for j in reversed(range(size)):                       # bottom-up
        for r, g, b, a in pixels[j]:
            rows += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = b''
    for j in reversed(range(size)):
        bits = 0
        row = bytearray(mask_row)
        for i in range(size):
            if pixels[j][i][3] == 0:
                row[i // 8] |= 0x80 >> (i % 8)
        mask += bytes(row)
    return header + rows + mask


def main():
    images = [(32, dib(32)), (16, dib(16))]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for size, data in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'taluven.ico')
    with open(path, 'wb') as f:
        f.write(out + entries + blobs)


if __name__ == '__main__':
    main()
