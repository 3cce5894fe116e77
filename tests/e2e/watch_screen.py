#!/usr/bin/env python3
"""Watches the rows Y to Y+H-1 of a window until at least MIN_COUNT pixels of its columns
X to X+W-1 have every channel at or above MIN_LEVEL (0-255), then saves that very grab of
the rows (full window width) as a binary PPM and exits 0; exits 1 when TIMEOUT seconds
pass first. Screenshots with ImageMagick take a fraction of a second each, too slow for a
picture that shows for a single frame; a band of rows is grabbed some hundred times a
second. The window is read directly: the root window's image need not include a GL
window's contents.
It prints "watching" once its first grab is done, so that the caller can act after that.
With a tenth argument R,G,B,TOL a pixel counts instead when each channel lies within TOL of
that colour (MIN_LEVEL is then not used): a tinted text over the world, for example.
Usage: watch_screen.py WINDOW Y H X W MIN_LEVEL MIN_COUNT TIMEOUT OUTPUT.ppm [R,G,B,TOL]
(DISPLAY is used)."""
import ctypes
import ctypes.util
import sys
import time

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Frame:
    """One grab of rows of the window: 32-bit pixels, least significant byte first."""

    def __init__(self, raw, width, height, pitch, masks):
        self.raw, self.width, self.height, self.pitch = raw, width, height, pitch
        # Byte index of red, green and blue inside a pixel.
        self.channels = [{0xFF: 0, 0xFF00: 1, 0xFF0000: 2, 0xFF000000: 3}[m] for m in masks]

    def pixel(self, x, y):
        offset = y * self.pitch + 4 * x
        return tuple(self.raw[offset + c] for c in self.channels)

    def ppm(self):
        rgb = bytearray(3 * self.width * self.height)
        for y in range(self.height):
            row = self.raw[y * self.pitch:y * self.pitch + 4 * self.width]
            for i, c in enumerate(self.channels):
                rgb[3 * self.width * y + i:3 * self.width * (y + 1):3] = row[c::4]
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + bytes(rgb)


class Window:
    def __init__(self, window):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the display")
        self.window = window

    def grab(self, top, rows):
        root = ctypes.c_ulong()
        x, y = ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x11.XGetGeometry(self.display, self.window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            sys.exit("XGetGeometry failed")
        image = self.x11.XGetImage(self.display, self.window, 0, top, w.value, rows, ALL_PLANES, Z_PIXMAP)
        if not image:
            sys.exit("XGetImage failed")
        img = image.contents
        if img.bits_per_pixel != 32 or img.byte_order != 0:
            sys.exit("unexpected window format: %d bits per pixel" % img.bits_per_pixel)
        frame = Frame(ctypes.string_at(img.data, img.bytes_per_line * img.height), img.width, img.height,
                      img.bytes_per_line, (img.red_mask, img.green_mask, img.blue_mask))
        self.x11.XFree(img.data)
        self.x11.XFree(image)
        return frame


def main():
    window = int(sys.argv[1], 0)
    top, rows, x0, w, level, count = (int(v) for v in sys.argv[2:8])
    timeout, output = float(sys.argv[8]), sys.argv[9]
    if len(sys.argv) > 10:
        r, g, b, tolerance = (int(v) for v in sys.argv[10].split(","))
        counts = lambda p: abs(p[0] - r) <= tolerance and abs(p[1] - g) <= tolerance and abs(p[2] - b) <= tolerance
    else:
        counts = lambda p: min(p) >= level
    source = Window(window)
    end = time.monotonic() + timeout
    announced = False
    while time.monotonic() < end:
        frame = source.grab(top, rows)
        if not announced:
            print("watching", flush=True)
            announced = True
        bright = sum(1 for y in range(rows) for x in range(x0, x0 + w) if counts(frame.pixel(x, y)))
        if bright >= count:
            with open(output, "wb") as f:
                f.write(frame.ppm())
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
