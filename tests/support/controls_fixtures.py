"""Bundles for the control tests: a GUI description, a parameter list and
PNG pictures drawn by PIL.

usage: controls_fixtures.py bundle DIR NAME SPEC.json
SPEC: {"gui": GUITree text, "params": ParamXML text, "skins": Skins text (optional),
       "pngs": [{"id": 100, "width": 20, "height": 10,
                 "color": [r, g, b, a], "clear": [left, top, right, bottom]}]}
"clear" is a half-open rectangle of fully transparent pixels (may be empty).
Writes DIR/NAME.bundle; both XML documents are checked with xmllint first.
"""
import json
import os
import subprocess
import sys

from PIL import Image


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def picture(spec):
    image = Image.new("RGBA", (spec["width"], spec["height"]), tuple(spec.get("color", [200, 40, 40, 255])))
    left, top, right, bottom = spec.get("clear", [0, 0, 0, 0])
    for y in range(max(top, 0), min(bottom, spec["height"])):
        for x in range(max(left, 0), min(right, spec["width"])):
            image.putpixel((x, y), (0, 0, 0, 0))
    return image


def bundle(root, name, spec_path):
    with open(spec_path) as f:
        spec = json.load(f)
    b = os.path.join(root, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "resource_config.yaml"),
          "Extensions:\n  AlgXML: .xml\n  GUIXML: .xml\n  ParamXML: .xml\n  PNG_: .png\n  Skin: .xml\n")
    write(os.path.join(res, "AlgXML", "1001.xml"), "<AlgXML><cALGORITHM><AlgName>%s</AlgName></cALGORITHM></AlgXML>" % name)
    documents = [("GUIXML", "1000", spec["gui"]), ("ParamXML", "1000", spec["params"])]
    if spec.get("skins"):
        documents.append(("Skin", "1", spec["skins"]))
    for kind, number, text in documents:
        path = os.path.join(res, kind, number + ".xml")
        write(path, text)
        subprocess.run(["xmllint", "--noout", path], check=True)
    for png in spec.get("pngs", []):
        path = os.path.join(res, "PNG_", "%d.png" % png["id"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        picture(png).save(path)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "bundle":
        bundle(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
