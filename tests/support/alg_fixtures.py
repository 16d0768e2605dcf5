"""Bundle fixtures of the algorithm shell tests.

usage: alg_fixtures.py bundle DIR NAME KIND
KIND: "full"   every switch (texts "false"), undo levels, name lists, variants
      "bare"   only a name
      "thread" "NeedProcessThreadSafe" and "UsesProcessFunctionInAlg"
      "none"   no AlgXML resource
Writes DIR/NAME.bundle and DIR/NAME.expected.json: what the shell must read
for the component (type TNat, sub-type Full), from a table kept here. Every
AlgXML document is checked with xmllint before it is used.
"""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SWITCHES = [
    ("NeedProcessThreadSafe", 0x1), ("IsTempoListener", 0x2), ("IsMidiListener", 0x4),
    ("IsMidiRealtime", 0x8), ("IsMidiBroadcaster", 0x10), ("IsTrackInfoListener", 0x20),
    ("IsBeatInfoListener", 0x40), ("UsesProcessFunctionInAlg", 0x80), ("UsesVecLibSetup", 0x100),
    ("CanProcessVarIO", 0x200), ("IsStickyTouch", 0x400), ("DoesntExportFactoryPresets", 0x800),
    ("HasGlobalDataInPresets", 0x1000), ("DontSuspendProcess", 0x2000), ("IsDragAndDropEnabled", 0x10000),
    ("IsNKSSupport", 0x20000), ("UsesPluginCommunication", 0x40000), ("IsSampleBased", 0x80000),
    ("NeedOwnAutomationThread", 0x100000),
]


def fourcc(text):
    return int.from_bytes(text.encode("ascii"), "big")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def full():
    root = ET.Element("AlgXML")
    # Filtered out for this component: another sub-component, another OS.
    other = ET.SubElement(root, "cALGORITHM", SubComp="Othr")
    ET.SubElement(other, "AlgName").text = "Not This One"
    ET.SubElement(other, "IsMidiListener")
    a = ET.SubElement(root, "cALGORITHM")
    ET.SubElement(a, "AlgName").text = "Tolva Full Test Algorithm With A Long Name"
    names = ET.SubElement(a, "AlgNameList")
    ET.SubElement(names, "Name", NumChars="31").text = "Tolva Full Test"
    ET.SubElement(names, "Name", NumChars="4").text = "ABCD"
    ET.SubElement(names, "Name", NumChars="3").text = "FULLER"
    ET.SubElement(a, "UserManualName").text = "Full Manual"
    ET.SubElement(a, "AlgType").text = "'Abcd'"
    ET.SubElement(a, "PresetCompatibleType").text = "Efgh"
    ET.SubElement(a, "PresetCompatibleSubComp").text = "'Sub2'"
    ET.SubElement(a, "UndoLevel").text = "5"
    ET.SubElement(a, "UndoLevel").text = "32"
    ET.SubElement(a, "UndoTypePreset").text = "false"
    ET.SubElement(a, "PresetXMLResID").text = "1200"
    ET.SubElement(a, "OptimalRefreshRate").text = "0"
    ET.SubElement(a, "IsVirtualInstrument").text = "false"
    for name, _bit in SWITCHES:
        ET.SubElement(a, name).text = "false"
    # Differs from a key only in case: ignored.
    ET.SubElement(a, "ismidilistener")
    linux = ET.SubElement(root, "cALGORITHM", OS="Linux")
    ET.SubElement(linux, "OptimalRefreshRate").text = "25"
    windows = ET.SubElement(root, "cALGORITHM", OS="Win")
    ET.SubElement(windows, "OptimalRefreshRate").text = "99"
    mine = ET.SubElement(root, "cALGORITHM", SubComp="Full")
    ET.SubElement(mine, "PresetCompatibleType").text = "Ijkl"
    # Not a description: skipped by the reader.
    ET.SubElement(root, "NotAnAlgorithm").text = "x"
    option = 0
    for _name, bit in SWITCHES:
        option |= bit
    expected = {
        "name": "Tolva Full Test Algorithm With A Long Name",
        "short": "FUL",
        "name31": "Tolva Full Test Algorithm With ",
        "manual": "Full Manual",
        "type": fourcc("Abcd"),
        "presetTypes": [fourcc("Abcd"), fourcc("Efgh"), fourcc("Ijkl")],
        "presetSubComps": [fourcc("Full"), fourcc("Sub2")],
        "undoLevel": 5,
        "undoType": 1,
        "presetResNum": 1200,
        "refreshRate": 25,
        "virtual": True,
        "option": option,
    }
    return root, expected


def bare():
    root = ET.Element("AlgXML")
    a = ET.SubElement(root, "cALGORITHM")
    ET.SubElement(a, "AlgName").text = "Bare"
    expected = {
        "name": "Bare", "short": "", "name31": "Bare", "manual": "Bare", "type": fourcc("????"),
        "presetTypes": [], "presetSubComps": [fourcc("Full")], "undoLevel": 32, "undoType": 0,
        "presetResNum": 1000, "refreshRate": 80, "virtual": False, "option": 0,
    }
    return root, expected


def thread():
    root, expected = bare()
    a = root.find("cALGORITHM")
    ET.SubElement(a, "NeedProcessThreadSafe")
    ET.SubElement(a, "UsesProcessFunctionInAlg")
    expected["option"] = 0x1 | 0x80
    return root, expected


def bundle(root_dir, name, kind):
    b = os.path.join(root_dir, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "resource_config.yaml"),
          b"Extensions:\n  AlgXML: .xml\n  ProcessXML: .xml\n  ParamXML: .xml\n")
    expected = {
        "name": "", "short": "", "name31": "", "manual": "", "type": fourcc("????"), "presetTypes": [],
        "presetSubComps": [fourcc("Full")], "undoLevel": 32, "undoType": 0, "presetResNum": 1000,
        "refreshRate": 80, "virtual": False, "option": 0,
    }
    if kind != "none":
        tree, expected = {"full": full, "bare": bare, "thread": thread}[kind]()
        path = os.path.join(res, "AlgXML", "1001.xml")
        write(path, ET.tostring(tree, encoding="utf-8", xml_declaration=True))
        subprocess.run(["xmllint", "--noout", path], check=True)
    process = ET.Element("ProcessXML")
    sub = ET.SubElement(process, "SubComponent")
    ET.SubElement(sub, "SubComponentType").text = "Full"
    match = ET.SubElement(sub, "ProcessCodeMatch")
    ET.SubElement(match, "thng").text = "TNat"
    ET.SubElement(match, "ProcessCodeDescriptionID", final="yes").text = "Native"
    desc = ET.SubElement(process, "ProcessCodeDescription", ID="Native")
    ET.SubElement(desc, "ProcessorFamily").text = "x86"
    can = ET.SubElement(desc, "CanRunOn")
    ET.SubElement(can, "ProcessorSpecific").text = "Generic"
    ET.SubElement(desc, "ProcessFunctionName").text = "FullProcess"
    for rid in ("1000", "1001"):
        write(os.path.join(res, "ProcessXML", rid + ".xml"), ET.tostring(process, encoding="utf-8"))
    with open(os.path.join(root_dir, name + ".expected.json"), "w") as f:
        json.dump(expected, f)


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "bundle":
        bundle(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        raise SystemExit(__doc__)
