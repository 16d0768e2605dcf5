"""Fills a bundle's Contents/Resources: the resource folders of
examples/plugin/resources copied as they are, "resource_config.yaml" and the
pictures, each a plain colour so that pixels of a rendering can be checked.

usage: make_bundle.py RESOURCES_DIR BUNDLE_RESOURCES_DIR
"""
import os
import shutil
import struct
import sys
import zlib

# id: (width, height, RGBA, transparent margin left and right); the colours
# are read back by scripts/check-example.
PICTURES = {
    1000: (360, 200, (40, 44, 52, 255), 0),   # background
    1001: (30, 12, (230, 120, 40, 255), 0),   # slider thumb
    1002: (40, 20, (90, 90, 90, 255), 0),     # toggle released
    1003: (40, 20, (60, 200, 90, 255), 0),    # toggle pushed
    1004: (16, 160, (10, 60, 120, 255), 0),   # meter background
    1005: (16, 160, (240, 220, 40, 255), 4),  # meter lit, narrower than its background
}

EXTENSIONS = {"AlgXML": ".xml", "ParamXML": ".xml", "GUIXML": ".xml", "Presets": ".xml", "PNG_": ".png"}


def png(width, height, rgba, margin):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    clear = bytes(4) * margin
    row = b"\x00" + clear + bytes(rgba) * (width - 2 * margin) + clear
    rows = row * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(source, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    for kind in sorted(os.listdir(source)):
        if os.path.isdir(os.path.join(source, kind)):
            shutil.copytree(os.path.join(source, kind), os.path.join(target, kind))
    os.makedirs(os.path.join(target, "PNG_"), exist_ok=True)
    for rid, (width, height, rgba, margin) in PICTURES.items():
        with open(os.path.join(target, "PNG_", "%d.png" % rid), "wb") as f:
            f.write(png(width, height, rgba, margin))
    with open(os.path.join(target, "resource_config.yaml"), "w") as f:
        f.write("Extensions:\n" + "".join("  %s: %s\n" % kv for kv in EXTENSIONS.items()))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2])
