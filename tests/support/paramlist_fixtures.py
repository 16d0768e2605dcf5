"""Bundles whose parameter XML the algorithm builds its parameter list from.

usage: paramlist_fixtures.py bundle DIR NAME KIND
KIND: "five"  an array of 4 inheriting from a template, and one plain parameter
      "sizes" the same plus "ParamArraySize" 0 and -3 (one parameter each)
      "linked" "Link" (0 or 1, on) switching "Reverse" group 1 of "Left" at 400
               and "Right" at 600, linear 0..1000, and an unlinked "Solo"
Writes DIR/NAME.bundle and DIR/NAME.expected.json with the count and the
names the list must hold, computed here from the document itself. Every
document is checked with xmllint.
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def sub(parent, name, text=None, **attrs):
    e = ET.SubElement(parent, name, {k: str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = str(text)
    return e


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def linear(p, minimum, maximum, initial):
    s = sub(p, "Scale")
    sub(s, "Minimum", minimum)
    sub(s, "Maximum", maximum)
    sub(s, "Resolution", 1)
    sub(s, "ScaleType", "linear")
    sub(p, "InitialValue", initial, Type="RealWorld")


def linked():
    root = ET.Element("ParamXML")
    link = sub(root, "Parameter", Name="Link")
    linear(link, 0, 1, 1)
    group = sub(sub(link, "LinkGroupsThisParamControls"), "Group")
    sub(group, "GroupNumbers", 1)
    sub(group, "LinkEnabledValue", 1)
    sub(group, "LinkFunction", "Reverse")
    for name, initial in (("Left", 400), ("Right", 600)):
        p = sub(root, "Parameter", Name=name)
        linear(p, 0, 1000, initial)
        sub(p, "LinkGroups", 1)
    linear(sub(root, "Parameter", Name="Solo"), 0, 1000, 100)
    return root


def document(kind):
    if kind == "linked":
        return linked()
    root = ET.Element("ParamXML")
    base = sub(root, "Template", Name="BandBase")
    s = sub(base, "Scale")
    sub(s, "Minimum", -144)
    sub(s, "Maximum", 12)
    sub(s, "Resolution", 0.1)
    sub(s, "ScaleType", "linear")
    sub(base, "DisplayFunction", "DisplayFloat1")
    band = sub(root, "Parameter", Name="Band", ParamArraySize=4, Parent="BandBase")
    sub(band, "DrawClass", Type="GraphData", DataType="long", Size=4)
    gain = sub(root, "Parameter", Name="Gain")
    s = sub(gain, "Scale")
    sub(s, "Minimum", 20)
    sub(s, "Maximum", 20000)
    sub(s, "Resolution", 1)
    sub(s, "ScaleType", "logarithmic")
    sub(gain, "ExtensionClass", Type="Meter")
    if kind == "sizes":
        sub(root, "Parameter", Name="Zero", ParamArraySize=0)
        sub(root, "Parameter", Name="Negative", ParamArraySize=-3)
    # Not a parameter: only an inheritance target.
    sub(root, "Other", Name="Ignored")
    return root


def expected_names(root):
    names = []
    for p in root.findall("Parameter"):
        size = int(p.get("ParamArraySize", "0"))
        name = p.get("Name", "Unknown Name")
        if size > 0:
            names += ["%s_%d" % (name, i) for i in range(size)]
        else:
            names.append(name)
    return names


def bundle(root_dir, name, kind):
    b = os.path.join(root_dir, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "resource_config.yaml"), b"Extensions:\n  AlgXML: .xml\n  ParamXML: .xml\n")
    alg = ET.Element("AlgXML")
    sub(sub(alg, "cALGORITHM"), "AlgName", "Params")
    write(os.path.join(res, "AlgXML", "1001.xml"), ET.tostring(alg, encoding="utf-8"))
    root = document(kind)
    path = os.path.join(res, "ParamXML", "1000.xml")
    write(path, ET.tostring(root, encoding="utf-8", xml_declaration=True))
    subprocess.run(["xmllint", "--noout", path], check=True)
    names = expected_names(root)
    with open(os.path.join(root_dir, name + ".expected.json"), "w") as f:
        json.dump({"count": len(names), "names": names}, f)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "bundle":
        bundle(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
