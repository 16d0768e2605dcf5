"""Fixtures of the resource tests: zip archives and bundle folders.

usage: resource_fixtures.py zips DIR
       resource_fixtures.py bundle DIR NAME STYLE   (STYLE: plain, single, double, flow, none)
       resource_fixtures.py resources DIR NAME JSON (a bundle holding {type: {id: text}} as .xml files)
       resource_fixtures.py gui DIR NAME          (a plug-in bundle with its GUI description, pictures,
                                                   presets, skins and cursors)
Archives are written by Python's zipfile and by the zip tool, so the
library's reader is checked against archives it did not write.
"""
import json
import xml.etree.ElementTree as ET
import os
import random
import struct
import subprocess
import sys
import zipfile
import zlib

import yaml


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def zips(root):
    with zipfile.ZipFile(os.path.join(root, "py.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("images/", b"")
        z.writestr("images/1000.png", b"\x89PNG-bytes-" * 50)
        z.writestr("empty.txt", b"")
        z.writestr("deep/er/notes.txt", "notes of a deep entry\n")
        z.writestr("stored.bin", bytes(range(256)), compress_type=zipfile.ZIP_STORED)
    tree = os.path.join(root, "tree")
    write(os.path.join(tree, "a", "one.txt"), "one\n")
    write(os.path.join(tree, "a", "b", "two.txt"), "two two\n")
    write(os.path.join(tree, "three.xml"), "<three/>")
    subprocess.run(["zip", "-q", "-r", os.path.join(root, "tool.zip"), "."], cwd=tree, check=True)
    write(os.path.join(root, "notazip.zip"), "this is a text file with a zip name\n")
    damaged(root)


def deflate(data):
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def raw_zip(path, entries):
    """Writes entries (name, method, payload, crc, size, compressed size) as
    given, so that headers can state what the payload is not."""
    out, central = bytearray(), bytearray()
    for name, method, payload, crc, size, csize in entries:
        n = name.encode()
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, csize, size,
                               len(n), 0, 0, 0, 0, 0, len(out)) + n
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, csize, size, len(n), 0) + n
        out += payload
    at = len(out)
    out += central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), at, 0)
    write(path, bytes(out))


def damaged(root):
    text = b"".join(b"line %d of an entry that is checked\n" % i for i in range(400))
    packed = deflate(text)
    crc = zlib.crc32(text)
    flipped = bytearray(text)
    flipped[100] ^= 0x20
    zeros = deflate(bytes(8 << 20))
    noise = deflate(random.Random(1).randbytes(400000))
    raw_zip(os.path.join(root, "damaged.zip"), [
        ("good.txt", 8, packed, crc, len(text), len(packed)),
        ("badcrc.txt", 8, packed, crc ^ 0x00010000, len(text), len(packed)),
        ("flipped.txt", 0, bytes(flipped), crc, len(text), len(text)),
        ("cut.txt", 8, packed[: len(packed) // 2], crc, len(text), len(packed) // 2),
        ("longer.txt", 8, packed, crc, len(text) // 2, len(packed)),
        ("bomb.bin", 8, zeros, zlib.crc32(bytes(8 << 20)), 8 << 20, len(zeros)),
        ("huge.bin", 8, noise, 0, 300 << 20, len(noise)),
        ("lying.txt", 8, packed, crc, 0xFFFFFFF0, len(packed)),
    ])


def config_text(style, config):
    if style == "plain":
        return yaml.safe_dump(config, default_flow_style=False)
    if style == "single":
        return yaml.dump(config, default_style="'", default_flow_style=False)
    if style == "double":
        return yaml.dump(config, default_style='"', default_flow_style=False)
    if style == "flow":
        return yaml.safe_dump(config, default_flow_style=True)
    raise SystemExit("unknown style " + style)


def bundle(root, name, style):
    b = os.path.join(root, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    config = {
        "Extensions": {"GUIXML": ".xml", "PNG_": ".png", "AlgXML": ".xml"},
        "Redirection": {"GUIXML/1001.xml": "../Common/Main.xml", "GUIXML/1002.xml": "../../../../outside.xml"},
    }
    if style != "none":
        write(os.path.join(res, "resource_config.yaml"), config_text(style, config))
    # Ignored whenever the YAML file is there.
    write(os.path.join(res, "extensions.txt"), "GUIXML .txt\nPNG_ .gif\nAlgXML .alg\nAlgXML .xml\n")
    write(os.path.join(res, "GUIXML", "1000.xml"), '<GUI Name="plain"/>')
    write(os.path.join(res, "GUIXML", "1000?x.xml"), '<GUI Name="variant"/>')
    write(os.path.join(res, "GUIXML", "notes.txt"), "not of the type's extension")
    write(os.path.join(res, "Common", "Main.xml"), '<GUI Name="redirected"/>')
    write(os.path.join(root, "outside.xml"), '<GUI Name="outside"/>')
    write(os.path.join(res, "PNG_", "1000.png"), b"\x89PNG plain image")
    write(os.path.join(res, "AlgXML", "1000.xml"), '<cALGORITHM Name="alg"/>')
    with zipfile.ZipFile(os.path.join(b, "Contents", "GUIXML.zip"), "w") as z:
        z.writestr("2000.xml", '<GUI Name="contents-zip"/>')
    with zipfile.ZipFile(os.path.join(res, "GUIXML.zip"), "w") as z:
        z.writestr("2000.xml", '<GUI Name="resources-zip"/>')
        z.writestr("3000.xml", '<GUI Name="only-in-resources-zip"/>')
    with zipfile.ZipFile(os.path.join(res, "PNG_.zip"), "w") as z:
        z.writestr("pics/", b"")
        z.writestr("pics/12.png", b"\x89PNG twelve")
    long_type = "AVeryLongResourceTypeName"
    with zipfile.ZipFile(os.path.join(res, long_type + ".zip"), "w") as z:
        z.writestr("5", b"long type entry")


def resources(root, name, spec):
    """A bundle with only the given XML resources, each type's files ending ".xml"."""
    with open(spec) as f:
        table = json.load(f)
    b = os.path.join(root, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "resource_config.yaml"),
          config_text("plain", {"Extensions": {t: ".xml" for t in table}}))
    for kind, entries in table.items():
        for rid, text in entries.items():
            write(os.path.join(res, kind, rid + ".xml"), text)


def png(width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def gui_tree():
    """A GUITree v4 with every top-level list the GUI object reads."""
    root = ET.Element("GUITree", version="4")
    ET.SubElement(root, "ref", name="Default_Plugin")
    views = ET.SubElement(root, "ViewRect_List")
    ET.SubElement(views, "Rect", left="0", top="0", width="400", height="300")
    picts = ET.SubElement(root, "Pict_List")
    ET.SubElement(picts, "Image", Type="About", ResID="1001")
    ET.SubElement(picts, "Image", Type="Icon", ResID="1002")
    ET.SubElement(picts, "Image", Type="Base", ResID="1003")
    more = ET.SubElement(picts, "AdditionalImageList")
    ET.SubElement(more, "Image", Type="Base", ResID="1004")
    tools = ET.SubElement(root, "ToolBarControl_List")
    for name, kind in (("UndoButton", "Undo"), ("SwitchButton", "Switch")):
        ET.SubElement(tools, "ToolButton", Name=name, type=kind)
    controls = ET.SubElement(root, "Control_List")

    def controller(parent, name, cls, **attrs):
        c = ET.SubElement(parent, "cCONTROLLER", Name=name, **attrs)
        ET.SubElement(c, "Class", **cls)
        ET.SubElement(c, "ControlRect", left="10", top="10", width="20", height="20")
        return c

    controller(controls, "Band ReplaceByIndex Gain", {"Type": "NoGUI"}, Num="3", InitIndex="1")
    controller(controls, "Output", {"Type": "NoGUI"})
    controller(controls, "Hidden", {"AutomationType": "Param"})
    controller(controls, "Unknown", {"Type": "NoSuchControl"})
    templates = ET.SubElement(root, "Control_Template_List")
    controller(templates, "Strip", {"Type": "NoGUI"})
    order = ET.SubElement(ET.SubElement(root, "ControlOrder_List"), "ControlOrder", SubComp="abcd")
    for name in ("Output", "Band 1 Gain"):
        ET.SubElement(order, "Control", Name=name)
    ET.SubElement(order, "Dummy")
    tabs = ET.SubElement(root, "TabOrder_List")
    horiz = ET.SubElement(tabs, "TabHORIZ")
    for name in ("Band 1 Gain", "Band 2 Gain"):
        ET.SubElement(horiz, "Control", Name=name)
    flags = ET.SubElement(root, "Flag_List")
    ET.SubElement(flags, "NoSelectRect")
    return ET.tostring(root, encoding="utf-8", xml_declaration=True)


def gui_bundle(root, name):
    b = os.path.join(root, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    extensions = {"GUIXML": ".xml", "Presets": ".xml", "Skin": ".xml", "PNG_": ".png", "CURSOR": ".cur"}
    write(os.path.join(res, "resource_config.yaml"), config_text("plain", {"Extensions": extensions}))
    write(os.path.join(res, "GUIXML", "1000.xml"), gui_tree())
    # Bytes the dump must copy as they are: CR LF line ends, no final newline.
    presets = ET.Element("PresetXMLTree", version="2")
    ET.SubElement(presets, "Preset", Name="Warm \u00e9t\u00e9")
    write(os.path.join(res, "Presets", "1000.xml"),
          ET.tostring(presets, encoding="utf-8", xml_declaration=True).replace(b"\n", b"\r\n") + b"\r\n  ")
    skins = ET.Element("Skins")
    big = ET.SubElement(skins, "Skin", Name="Large", FatherName="")
    ET.SubElement(ET.SubElement(big, "ViewRect_List"), "Rect", left="0", top="0", width="800", height="600")
    ET.SubElement(skins, "Skin", Name="Dark", FatherName="Large")
    write(os.path.join(res, "Skin", "1000.xml"), ET.tostring(skins, encoding="utf-8"))
    for rid, colour in ((1001, (255, 0, 0, 255)), (1002, (0, 255, 0, 255)), (1003, (0, 0, 255, 255)),
                        (1004, (9, 9, 9, 255))):
        write(os.path.join(res, "PNG_", "%d.png" % rid), png(4, 2, colour))
    for i, rid in enumerate(range(1228, 1232)):
        write(os.path.join(res, "CURSOR", "%d.cur" % rid), b"\x00\x00\x02\x00cursor %d" % i)


if __name__ == "__main__":
    if sys.argv[1] == "zips":
        zips(sys.argv[2])
    elif sys.argv[1] == "bundle":
        bundle(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "resources":
        resources(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "gui":
        gui_bundle(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)
