#!/usr/bin/env python3
"""Counts the pixels of a body that lay still and then went, in the box W x H at (X, Y) of
window grabs (binary PPM): grabs taken while it lay, in time order over some seconds, and
grabs taken after it should have gone. A pixel belongs to the body when all lying grabs
agree on it (it lay still longer than a living creature stands) and every later grab shows
something else there (it went). Other creatures walking through the box cannot add to the
count: they change between the lying grabs, and one standing over the body in a later grab
cannot hide it in all of them. The hero's own box (HX, HY, HW x HH), where he breathes,
swings and may fall, is left out.
Usage: lying_body.py X Y W H HX HY HW HH LYING.ppm... -- GONE.ppm..."""
import sys

STILL = 12  # largest channel difference of a pixel that did not change
CHANGED = 40  # smallest channel difference of a pixel that changed


def box(path, x0, y0, w, h):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("%s is not a binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    if not (0 <= x0 and x0 + w <= width and 0 <= y0 and y0 + h <= height):
        sys.exit("the box lies outside %s" % path)
    pixels = fields[4]
    return [pixels[3 * (y * width + x0):3 * (y * width + x0 + w)] for y in range(y0, y0 + h)]


def difference(a, b, i):
    return max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))


def main():
    x0, y0, w, h, hx, hy, hw, hh = (int(v) for v in sys.argv[1:9])
    split = sys.argv.index("--")
    lying = [box(p, x0, y0, w, h) for p in sys.argv[9:split]]
    gone = [box(p, x0, y0, w, h) for p in sys.argv[split + 1:]]
    if len(lying) < 2 or not gone:
        sys.exit("two lying grabs and one later grab at least")
    count = 0
    for row in range(h):
        for i in range(0, 3 * w, 3):
            x, y = x0 + i // 3, y0 + row
            if hx <= x < hx + hw and hy <= y < hy + hh:
                continue
            first = lying[0][row]
            if all(difference(a[row], b[row], i) <= STILL for a, b in zip(lying, lying[1:])) and \
                    all(difference(first, g[row], i) >= CHANGED for g in gone):
                count += 1
    print(count)


if __name__ == "__main__":
    main()
