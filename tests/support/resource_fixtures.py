"""Fixtures of the resource tests: zip archives and bundle folders.

usage: resource_fixtures.py zips DIR
       resource_fixtures.py bundle DIR NAME STYLE   (STYLE: plain, single, double, flow, none)
Archives are written by Python's zipfile and by the zip tool, so the
library's reader is checked against archives it did not write.
"""
import os
import subprocess
import sys
import zipfile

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


if __name__ == "__main__":
    if sys.argv[1] == "zips":
        zips(sys.argv[2])
    elif sys.argv[1] == "bundle":
        bundle(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
