#!/usr/bin/python3
"""Writes one frame of a GIF as Pillow decodes it: the frame's own indexes mapped through the
frame's colour table, as a binary P6 PPM. Pillow composites later frames onto the earlier ones,
so the frame is first copied on its own into a single-frame GIF whose screen is exactly the
frame (a small block walker of this script, independent of the program's reader).

usage: pillow_frame.py IN.gif FRAME OUT.ppm [IN.gif FRAME OUT.ppm ...]
                                    (FRAME counts image frames from 0)
       pillow_frame.py --rgb IN.gif FRAME OUT.ppm [...]  (the composited frame as Pillow
                                    shows it)
"""
import io
import struct
import sys

from PIL import Image


def sub_blocks(data, pos):
    start = pos
    while True:
        n = data[pos]
        pos += 1 + n
        if n == 0:
            return data[start:pos], pos


def split_frame(data, want):
    flags = data[10]
    pos = 13
    gct = b""
    if flags & 0x80:
        size = 3 * (2 << (flags & 7))
        gct = data[pos:pos + size]
        pos += size
    pending = b""
    index = 0
    while pos < len(data):
        b = data[pos]
        if b == 0x21:
            body, end = sub_blocks(data, pos + 2)
            block = data[pos:pos + 2] + body
            if data[pos + 1] == 0xF9:
                pending = block
            pos = end
        elif b == 0x2C:
            left, top, w, h, pf = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            pos += 10
            lct = b""
            if pf & 0x80:
                size = 3 * (2 << (pf & 7))
                lct = data[pos:pos + size]
                pos += size
            code_size = data[pos:pos + 1]
            body, end = sub_blocks(data, pos + 1)
            pos = end
            if index == want:
                head = b"GIF89a" + struct.pack("<HH", w, h) + bytes([flags, 0, 0]) + gct
                desc = b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, pf)
                return head + pending + desc + lct + code_size + body + b"\x3b"
            index += 1
            pending = b""
        elif b == 0x3B:
            break
        else:
            pos += 1
    raise SystemExit("no frame %d" % want)


def write_ppm(path, w, h, rgb):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(rgb)


def main():
    args = sys.argv[1:]
    rgb = bool(args) and args[0] == "--rgb"
    if rgb:
        args = args[1:]
    for i in range(0, len(args) - 2, 3):
        (write_rgb if rgb else write_frame)(args[i], int(args[i + 1]), args[i + 2])


def write_rgb(src, frame, out):
    im = Image.open(src)
    im.seek(frame)
    rgb = im.convert("RGB")
    write_ppm(out, rgb.width, rgb.height, rgb.tobytes())


def write_frame(src, frame, out):
    with open(src, "rb") as f:
        data = f.read()
    single = split_frame(data, frame)
    im = Image.open(io.BytesIO(single))
    im.load()
    if im.mode != "P":
        raise SystemExit("frame decoded as %s, not as indexes" % im.mode)
    pal = im.getpalette() or [0, 0, 0]
    count = len(pal) // 3
    out_bytes = bytearray()
    for i in im.getdata():
        # Indexes past the table show black.
        out_bytes += bytes(pal[3 * i:3 * i + 3]) if i < count else b"\0\0\0"
    write_ppm(out, im.width, im.height, bytes(out_bytes))


main()
