# Writes small PNG files with the standard library only, and a manifest of the
# pixel bytes a decoder that expands sub-byte samples to one byte must give:
#   name id width height bytes-per-pixel hex-of-rows   (hex "-" = must fail)
import struct
import sys
import zlib

out = sys.argv[1]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    per = 8 // depth
    row = bytearray()
    for i in range(0, len(samples), per):
        byte = 0
        group = samples[i:i + per]
        for j, s in enumerate(group):
            byte |= s << (8 - depth * (j + 1))
        row.append(byte)
    return bytes(row)


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, ctype, depth, pixels, interlace=0, extra=b""):
    # pixels: rows of pixels, each pixel a tuple of samples
    ch = CHANNELS[ctype]
    raw = bytearray()
    if interlace == 0:
        passes = [(0, 0, 1, 1)]
    else:
        passes = ADAM7
    for x0, y0, dx, dy in passes:
        for y in range(y0, height, dy):
            xs = list(range(x0, width, dx))
            if not xs:
                continue
            samples = [s for x in xs for s in pixels[y][x]]
            raw += b"\x00" + pack_row(samples, depth)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, ctype, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(bytes(raw))) +
            chunk(b"IEND", b""))


def expected(width, height, ctype, depth, pixels):
    bpp = CHANNELS[ctype] * (2 if depth == 16 else 1)
    data = bytearray()
    for row in pixels:
        for p in row:
            for s in p:
                data += struct.pack(">H", s) if depth == 16 else bytes([s])
    return bpp, data.hex()


manifest = []


def add(name, rid, width, height, ctype, depth, pixels, interlace=0, extra=b""):
    data = png(width, height, ctype, depth, pixels, interlace, extra)
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(data)
    bpp, hexdata = expected(width, height, ctype, depth, pixels)
    manifest.append(f"{name} {rid} {width} {height} {bpp} {hexdata}")
    return data


def grid(width, height, f):
    return [[f(x, y) for x in range(width)] for y in range(height)]


add("rgb", 100, 3, 2, 2, 8, grid(3, 2, lambda x, y: (x * 40, y * 90, 7)))
add("rgba", 101, 4, 3, 6, 8, grid(4, 3, lambda x, y: (x, y, 9, [0, 1, 128, 255][x])))
add("grey", 102, 5, 2, 0, 8, grid(5, 2, lambda x, y: (x * 50 + y,)))
add("greyalpha", 103, 2, 2, 4, 8, grid(2, 2, lambda x, y: (x * 100, y * 200)))
palette = chunk(b"PLTE", bytes(range(48))) + chunk(b"tRNS", bytes([0, 128]))
for rid, depth in zip((104, 105, 106, 107), (1, 2, 4, 8)):
    top = (1 << depth) - 1
    add(f"palette{depth}", rid, 5, 3, 3, depth, grid(5, 3, lambda x, y: ((x + y * 5) % (top + 1),)), extra=palette)
add("rgba16", 108, 3, 2, 6, 16, grid(3, 2, lambda x, y: (x * 20000, y * 30000, 65535, 258)))
add("adam7", 109, 9, 9, 6, 8, grid(9, 9, lambda x, y: (x * 9 + y, x, y, 255 if (x + y) % 2 else 0)), interlace=1)
# Wider than the 16-bit size allows: refused.
wide = png(40000, 1, 0, 1, [[(1,)] * 40000])
with open(f"{out}/wide.png", "wb") as f:
    f.write(wide)
manifest.append("wide 110 40000 1 1 -")
full = png(4, 3, 6, 8, grid(4, 3, lambda x, y: (x, y, 9, 255)))
for name, rid, cut in (("cut_idat", 111, len(full) - 30), ("cut_iend", 112, len(full) - 12), ("cut_header", 113, 20)):
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(full[:cut])
    manifest.append(f"{name} {rid} 0 0 0 -")
bad = bytearray(full)
bad[40] ^= 0xFF  # inside IDAT: its CRC no longer matches
with open(f"{out}/bad_crc.png", "wb") as f:
    f.write(bytes(bad))
manifest.append("bad_crc 114 0 0 0 -")
with open(f"{out}/manifest.txt", "w") as f:
    f.write("\n".join(manifest) + "\n")
