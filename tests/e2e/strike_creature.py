#!/usr/bin/env python3
"""Kills a creature that comes within the hero's reach, judged from fast grabs of the game
window (screenshots with ImageMagick take seconds on a busy machine, while a creature walks
two units a second).
The window shows the ground circles (drawBoundBoxes, shadows off): the hero's in the middle,
one for every living creature. A creature whose circle stands still within striking
distance of the hero's (0.7 to 1.6 world units) is clicked on; the hero turns to it and
swings. The blow shows the creature's damage number (green label font) over it; a hit
creature stops to strike back, so that further clicks on the same spot land too, until its
circle goes (a dying creature is not solid). A creature that was missed is given up for
the next one.
Prints "X Y TIME LABELS": the spot (screen pixels), the time its circle was seen gone
(seconds since the epoch) and the grabs after a click that showed a damage number there;
exits 1 when TIMEOUT seconds pass first. Each further argument PATH@SECONDS has the window
grabbed that many seconds after the circle went, saved as the binary PPM PATH: the body
can be judged while it lies, and after it has gone.
With --boars only creatures that show neither the devil's red nor the wolf's grey over
their circle are struck: boars and bears, the kinds that leave loot (brown as the bare
ground, so told apart by what they are not).
Usage: strike_creature.py WINDOW TIMEOUT UNIT_X UNIT_Y REST_X REST_Y [--boars] [PATH@SECONDS...]
(DISPLAY is used)."""
import os
import re
import subprocess
import sys
import time

from watch_screen import Window

CIRCLE = (232, 66, 40)
TOLERANCE = 16
HUD_ROWS = 135  # the head-up display's panels at the bottom of the window


def colour_runs(frame, ranges):
    """Runs of pixels whose red, green and blue lie in the given ranges, as (row, first
    column, last column). Each channel is cut out of the raw bytes and mapped to 0 or 1 by
    a table; the three are joined as big numbers: all at the speed of the library."""
    joined = None
    for channel, (low, high) in zip(frame.channels, ranges):
        table = bytes(1 if low <= v <= high else 0 for v in range(256))
        plane = frame.raw[channel::4].translate(table)
        bits = int.from_bytes(plane, "big")
        joined = bits if joined is None else joined & bits
    mask = joined.to_bytes(len(plane), "big")
    per_row = frame.pitch // 4
    runs = []
    for match in re.finditer(b"\x01+", mask):
        row, column = divmod(match.start(), per_row)
        runs.append((row, column, column + match.end() - match.start() - 1))
    return runs


def blobs(frame):
    """The patches of the circle colour: [x, y, area] with x, y the centroid."""
    runs = [r for r in colour_runs(frame, [(c - TOLERANCE, c + TOLERANCE) for c in CIRCLE])
            if r[0] < frame.height - HUD_ROWS]
    parent = list(range(len(runs)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    by_row = {}
    for i, (row, first, last) in enumerate(runs):
        for j in by_row.get(row - 1, []):
            _, f, l = runs[j]
            if f <= last + 1 and l >= first - 1:
                parent[root(i)] = root(j)
        by_row.setdefault(row, []).append(i)
    sums = {}
    for i, (row, first, last) in enumerate(runs):
        n = last - first + 1
        s = sums.setdefault(root(i), [0.0, 0.0, 0])
        s[0] += n * (first + last) / 2.0
        s[1] += n * row
        s[2] += n
    return [[sx / n, sy / n, n] for sx, sy, n in sums.values() if n >= 40]


class Scene:
    def __init__(self, frame, unit_x, unit_y):
        self.frame = frame
        self.unit = (unit_x, unit_y)
        found = blobs(frame)
        mx, my = frame.width / 2.0, frame.height / 2.0
        near = [b for b in found if (b[0] - mx) ** 2 + (b[1] - my) ** 2 < 45 ** 2]
        hero = min(near, key=lambda b: (b[0] - mx) ** 2 + (b[1] - my) ** 2) if near else None
        self.hero = (hero[0], hero[1]) if hero else (mx, my)
        self.creatures = []
        for b in found:
            if b is hero:
                continue
            d = self.units(b, self.hero)
            # Scraps of the hero's circle cut by his legs, and scraps of other circles.
            if d < 0.6 or (d < 1.1 and b[2] < 500) or b[2] < 150:
                continue
            self.creatures.append((b[0], b[1], d))

    def units(self, a, b):
        return (((a[0] - b[0]) / self.unit[0]) ** 2 + ((a[1] - b[1]) / self.unit[1]) ** 2) ** 0.5

    def near(self, point, reach):
        return [c for c in self.creatures if self.units(c, point) < reach]


def label_pixels(frame, x, y):
    """Pixels of the green label font in the box over a creature's circle at (x, y), where
    its damage number shows and rises."""
    return sum(last - first + 1 for row, first, last in colour_runs(frame, [(0, 90), (180, 255), (0, 90)])
               if y - 150 <= row <= y + 20 and x - 40 <= first <= x + 100)


# The box over a creature's circle where its body shows, and the hero's own box (he holds a
# steel sword), left out of it; in pixels from the circles' centres.
BODY_BOX = (-45, -80, 45, 5)
HERO_BOX = (-35, -115, 35, 15)
KIND_PIXELS = 120  # red or grey pixels from which a creature is a devil or a wolf (they show 600 or more)


def kind_pixels(frame, creature, hero):
    """(red, grey): pixels of the devil's red and of the wolf's grey in the box over the
    creature's circle. The ground circles' own red is not counted."""
    x0, y0 = int(creature[0]), int(creature[1])
    hx, hy = int(hero[0]), int(hero[1])
    red = grey = 0
    for y in range(max(0, y0 + BODY_BOX[1]), min(frame.height - HUD_ROWS, y0 + BODY_BOX[3])):
        for x in range(max(0, x0 + BODY_BOX[0]), min(frame.width, x0 + BODY_BOX[2])):
            if hx + HERO_BOX[0] <= x < hx + HERO_BOX[2] and hy + HERO_BOX[1] <= y < hy + HERO_BOX[3]:
                continue
            r, g, b = frame.pixel(x, y)
            if all(abs(v - c) <= TOLERANCE for v, c in zip((r, g, b), CIRCLE)):
                continue
            if r >= 50 and g <= 0.26 * r and b <= 0.26 * r:
                red += 1
            elif 45 <= max(r, g, b) <= 200 and max(r, g, b) - min(r, g, b) <= 0.12 * max(r, g, b):
                grey += 1
    return red, grey


def trace(text):
    if os.environ.get("E2E_TRACE"):
        print(time.strftime("%T"), text, file=sys.stderr, flush=True)


def main():
    window = int(sys.argv[1], 0)
    timeout = float(sys.argv[2])
    unit_x, unit_y = float(sys.argv[3]), float(sys.argv[4])
    rest = sys.argv[5:7]
    boars = "--boars" in sys.argv[7:]
    grabs = sorted((float(seconds), path) for path, seconds in (a.rsplit("@", 1) for a in sys.argv[7:]
                                                                if a != "--boars"))
    source = Window(window)
    origin = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], check=True,
                            capture_output=True, text=True).stdout
    geometry = dict(line.split("=") for line in origin.split())
    ox, oy, height = int(geometry["X"]), int(geometry["Y"]), int(geometry["HEIGHT"])

    def grab():
        return source.grab(0, height)

    def click(x, y):
        subprocess.run(["xdotool", "mousemove", str(ox + int(x)), str(oy + int(y)), "click", "1"], check=True)

    end = time.monotonic() + timeout
    while time.monotonic() < end:
        before = Scene(grab(), unit_x, unit_y)
        time.sleep(0.15)
        now = Scene(grab(), unit_x, unit_y)
        still = [c for c in now.creatures if 0.7 <= c[2] <= 1.6 and before.near(c, 0.15)]
        trace("creatures %s, still within reach %s" % ([(int(c[0]), int(c[1]), round(c[2], 2)) for c in now.creatures], still))
        if boars and still:
            kinds = [kind_pixels(now.frame, c, now.hero) for c in still]
            trace("red and grey over them %s" % kinds)
            still = [c for c, (red, grey) in zip(still, kinds) if red < KIND_PIXELS and grey < KIND_PIXELS]
        if not still:
            continue
        x, y, _ = min(still, key=lambda c: abs(c[2] - 1.1))
        click(x, y)
        labels = 0
        hit_end = time.monotonic() + 1.5
        while time.monotonic() < hit_end and not labels:
            labels += label_pixels(grab(), x, y) >= 15
        trace("clicked %d %d: label %d" % (x, y, labels))
        if not labels:
            continue
        # Struck: it stands to strike back. Clicks on the spot until its circle has gone;
        # the time it went is taken once no other circle shows near the spot either, and
        # a further grab still shows none there.
        gone = None
        for _ in range(12):
            click(x, y)
            click_end = time.monotonic() + 0.4
            while time.monotonic() < click_end:
                frame = grab()
                labels += label_pixels(frame, x, y) >= 15
                scene = Scene(frame, unit_x, unit_y)
                if scene.near((x, y), 0.35):
                    gone = None
                    continue
                gone = gone or time.time()
                if scene.near((x, y), 0.8) or Scene(grab(), unit_x, unit_y).near((x, y), 0.35):
                    continue
                subprocess.run(["xdotool", "mousemove", *rest], check=True)
                print("%d %d %.3f %d" % (ox + x, oy + y, gone, labels), flush=True)
                for seconds, path in grabs:
                    time.sleep(max(0.0, gone + seconds - time.time()))
                    with open(path, "wb") as f:
                        f.write(grab().ppm())
                return 0
    subprocess.run(["xdotool", "mousemove", *rest], check=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
