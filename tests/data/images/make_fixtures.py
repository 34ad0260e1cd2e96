#!/usr/bin/env python3
"""Writes the tiny image fixtures of the image-file tests (standard library only)."""
import struct
import zlib


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(path, width, height, depth, color_type, rows, extra=b"", interlaced=False):
    """rows: list of bytes objects, each one unfiltered row (already packed)."""
    raw = b"".join(b"\0" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlaced else 0)
    data = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(raw))
    with open(path, "wb") as f:
        f.write(data + png_chunk(b"IEND", b""))


def adam7_rows(pixels, width, height, bpp):
    """Interlaced scanlines of 8-bit pixels given as bytes per pixel."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    rows = []
    for x0, y0, dx, dy in passes:
        for y in range(y0, height, dy):
            row = b"".join(pixels[y][x] for x in range(x0, width, dx))
            if row:
                rows.append(row)
    return rows


def make_pngs():
    # Palette with transparency: red, half green, clear blue, white.
    plte = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    extra = png_chunk(b"PLTE", plte) + png_chunk(b"tRNS", bytes([255, 128, 0]))
    png("palette.png", 3, 2, 8, 3, [bytes([0, 1, 2]), bytes([3, 0, 1])], extra)
    # 2-bit grey 0..3 in one byte.
    png("grey2.png", 4, 1, 2, 0, [bytes([0b00011011])])
    # 8-bit grey with alpha.
    png("greyalpha.png", 2, 1, 8, 4, [bytes([100, 50, 200, 255])])
    # 8-bit RGB.
    png("rgb8.png", 2, 2, 8, 2, [bytes([1, 2, 3, 4, 5, 6]), bytes([250, 251, 252, 7, 8, 9])])
    # 16-bit RGBA: each sample XYXY so that reduction to 8 bits is exact.
    s16 = lambda v: struct.pack(">H", v * 257)
    png("rgba16.png", 2, 1, 16, 6, [s16(0x40) + s16(0x80) + s16(0xC0) + s16(0xFF) + s16(0x10) + s16(0x20) + s16(0x30) + s16(0x80)])
    # 9 x 9 interlaced RGBA: pixel (x, y) = (x, y, x * y, 255).
    pixels = [[bytes([x, y, x * y, 255]) for x in range(9)] for y in range(9)]
    png("interlaced.png", 9, 9, 8, 6, adam7_rows(pixels, 9, 9, 4), interlaced=True)


def lzw(indices, m, clear_after=None):
    clear, end = 1 << m, (1 << m) + 1
    bits, nbits, out = 0, 0, bytearray()

    def write(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return m + 1, {(i,): i for i in range(clear)}, clear + 2

    size, table, nxt = reset()
    write(clear, size)
    w = (indices[0],)
    written = 0
    for k in indices[1:]:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        write(table[w], size)
        written += 1
        if clear_after is not None and written == clear_after:
            write(clear, size)
            size, table, nxt = reset()
        elif nxt < 4095:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        w = (k,)
    write(table[w], size)
    write(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out) + b"\0"


def color_table(colors):
    return b"".join(bytes(c) for c in colors)


def gif_image(width, height, indices, m, local=None, interlaced=False, clear_after=None):
    flags = (0x40 if interlaced else 0)
    table = b""
    if local is not None:
        bits = max(0, (len(local) - 1).bit_length() - 1)
        flags |= 0x80 | bits
        table = color_table(local)
    return (b"," + struct.pack("<HHHHB", 0, 0, width, height, flags) + table + bytes([m]) +
            sub_blocks(lzw(indices, m, clear_after)))


def gif(path, width, height, global_colors, body):
    bits = max(0, (len(global_colors) - 1).bit_length() - 1) if global_colors else 0
    flags = (0x80 | bits) if global_colors else 0
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, flags, 0, 0) + color_table(global_colors or [])
    with open(path, "wb") as f:
        f.write(head + body + b";")


def gce(transparent):
    return b"!\xf9\x04" + bytes([1 if transparent is not None else 0, 10, 0, transparent or 0]) + b"\0"


def interlace_order(height):
    order = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        order += list(range(start, height, step))
    return order


def make_gifs():
    four = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    # Transparent index 2, with a comment extension before it.
    comment = b"!\xfe\x05hello\0"
    gif("transparent.gif", 4, 2, four, comment + gce(2) + gif_image(4, 2, [0, 1, 2, 3, 2, 2, 1, 0], 2))
    # Interlaced: row r has colour index r; rows are stored in interlace order.
    reds = [(r * 16, 0, 0) for r in range(16)]
    for height, name in ((10, "interlaced.gif"), (3, "interlaced3.gif")):
        stored = [r for r in interlace_order(height) for _ in range(2)]
        gif(name, 2, height, reds, gif_image(2, height, stored, 4, interlaced=True))
    # A local colour table replaces the global one; a second frame is never read.
    black = [(0, 0, 0)] * 4
    local = [(10, 20, 30), (40, 50, 60)]
    frame2 = gce(None) + gif_image(2, 1, [0, 0], 2)
    gif("local.gif", 2, 1, black, gce(None) + gif_image(2, 1, [0, 1], 2, local=local) + frame2)
    # 16 x 16 of varied indices, with a clear code in the middle of the data.
    pattern = [(x * 7 + y * 3) % 16 for y in range(16) for x in range(16)]
    gif("pattern.gif", 16, 16, reds, gif_image(16, 16, pattern, 4, clear_after=40))
    # Two colours, but a pixel uses index 3.
    gif("badindex.gif", 2, 1, four[:2], gif_image(2, 1, [0, 3], 2))


def make_tgas():
    def tga(path, bits, rows):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, len(rows[0]), len(rows), bits, 8)
        with open(path, "wb") as f:
            f.write(header + b"".join(b"".join(p for p in row) for row in rows))

    # File rows are bottom-up: the first file row is the image's bottom row.
    bgra = lambda v: struct.pack("<I", v)
    tga("bottomup.tga", 32, [[bgra(0xFF0000FF), bgra(0x80FFFFFF)], [bgra(0x00000000), bgra(0xFF102030)]])
    tga("rgb24.tga", 24, [[b"\1\2\3", b"\4\5\6"]])


if __name__ == "__main__":
    make_pngs()
    make_gifs()
    make_tgas()
