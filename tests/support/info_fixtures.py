"""Fixtures of the category and library-information tests.

usage: info_fixtures.py bundle DIR      writes DIR/Info.bundle
Resources (every document checked with xmllint):
  DAEFlags 1000  categories for sub-type "Full" and for everyone, one sub-component filtered out
  DAEFlags 1001  categories only under another sub-component
  DAEFlags 1002  misspelt names, a nested sub-component that is not read
  DAEFlags 1003  not XML
  TInf 1000      a complete description with a Windows and a 32-bit element filtered out
  TInf 1001      an empty fourth company text
  TInf 1002      five company texts
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def sub(parent, name, text=None, **attrib):
    e = ET.SubElement(parent, name, attrib)
    if text is not None:
        e.text = text
    return e


def categories(*groups):
    root = ET.Element("DAEFlags")
    for attrib, names in groups:
        s = sub(root, "SubComponent", **attrib)
        for n in names:
            sub(s, "DAECategory", n)
    return root


def flags():
    p = "ePlugInCategory_"
    yield "1000", categories(({"SubComp": "Full"}, [p + "EQ", p + "EQ"]), ({}, [p + "Delay", p + "EQ"]),
                             ({"SubComp": "Othr"}, [p + "Reverb"]))
    yield "1001", categories(({"SubComp": "Othr"}, [p + "Reverb"]), ({"SubComp": "Abcd"}, [p + "Dither"]))
    root = categories(({}, [p + "reverb", "Reverb", p + "Internal", p + "Undefined", p]))
    wrapper = sub(root, "Wrapper")
    deep = sub(wrapper, "SubComponent")
    sub(deep, "DAECategory", p + "Effect")
    yield "1002", root


def info(kind):
    root = ET.Element("TolvaInfo")
    v = sub(root, "Versions")
    sub(v, "APIVersion", "10.5")
    sub(v, "InternalVersion", "3.25")
    sub(root, "DynamicPluginLibName", "first.so")
    sub(root, "DynamicPluginLibName", "second.so")
    sub(root, "DynamicPluginLibName", "windows.dll", OS="Win")
    sub(root, "DynamicPluginLibName", "thirty-two.so", arch="32")
    sub(root, "DynamicPluginLibRelativeLevel", "2")
    company = sub(root, "CompanyInfo")
    texts = ["Tolva Audio", "1 Harbour Road", "Dockside", "www.example.test"]
    if kind == "1001":
        texts[3] = ""
    if kind == "1002":
        texts.append("a fifth line")
    for t in texts:
        sub(company, "string", t)
    return root


def bundle(root_dir):
    b = os.path.join(root_dir, "Info.bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "resource_config.yaml"), b"Extensions:\n  DAEFlags: .xml\n  TInf: .xml\n")
    docs = [(os.path.join(res, "DAEFlags", rid + ".xml"), tree) for rid, tree in flags()]
    docs += [(os.path.join(res, "TInf", rid + ".xml"), info(rid)) for rid in ("1000", "1001", "1002")]
    for path, tree in docs:
        write(path, ET.tostring(tree, encoding="utf-8", xml_declaration=True))
        subprocess.run(["xmllint", "--noout", path], check=True)
    write(os.path.join(res, "DAEFlags", "1003.xml"), b"<DAEFlags><SubComponent>")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "bundle":
        bundle(sys.argv[2])
    else:
        sys.exit(__doc__)
