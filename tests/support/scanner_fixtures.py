"""Fixtures of the scanner tests: bundles with scan filters, affiliation,
process-description and component resources, feature flags and scan views.

usage: scanner_fixtures.py bundle DIR NAME < SPEC.json   prints the bundle path
       scanner_fixtures.py yaml FILE STYLE < DATA.json    STYLE: block, flow, quoted
                                                          (DATA a list: one document each)
       scanner_fixtures.py host DIR < OPTIONS.json        a host shell with plug-in folders;
                                                          prints its paths and the table of
                                                          components the host must be told of
XML is written by xml.etree and YAML by PyYAML, so the library reads files
it did not write.

SPEC keys (all optional):
  scan_filter: {"id", "wrapped", "Version": [min, max], "APIVersion": [min, max],
                "Thng": [...], "SubComp": [...], "Affiliation": [...], and the
                plain elements PluginFolderHint, ScanDepth, CheckInternalVersions,
                DisplayPluginsLocateDialog, BranchName}
  affiliations: text of the "Affiliations" resource (latin-1 bytes)
  affiliation_codes: codes that get a resource of their own (type = code, id 1)
  process_xml: [{"block": code, "types": [[name, code], ...],
                 "matches": [[["thng", code, flag or null] or
                              ["FeatureFlag", type, flag name], ...], ...]}, ...]
  resources: {"Type/leaf": text} written as given (AlgXML, Prescan, Xinf, ...)
  plugin: a plug-in of the maker or of the plug-in API:
          {"info": "Xinf/InfoXML" (leaf of the information resource, null for none),
           "vendor", "api", "internal", "external": texts of that resource,
           "components": [[name, type, sub-type, virtual, described], ...]
              (ProcessXML 1000 and 1001 list them, AlgXML 1001 marks the
               virtual ones, described false leaves out the process code),
           "process": false drops both ProcessXML resources,
           "prescan": [[name, type, sub-type(, path)], ...] a prescan document,
           "no_linux64": true removes Contents/Linux64}
  path_length: (bundles only) folders are put above the bundle so that its
               path has exactly that many characters
  scanner_prefs: {"PluginScannerInfo": {"FolderSelectionDialogTitle": text, ...}, ...}
                 the host's "ScanFilter" 1002 preferences
  scan_view: {"id": 1004, "data": {...}} a scan view resource of type "ScanFilter"
             written by PyYAML
  anicursor: id of an "ANICURSORS" resource (an empty animated cursor)

host OPTIONS (all optional): "display_dialog" (default false), "scan_view" (the
data of the host's resource 1004; none without), "branch" (default "Main"),
"prefs" (false leaves out resource 1002).
"""
import json
import os
import sys
import xml.etree.ElementTree as ET

import yaml

EXTENSIONS = ["ScanFilter", "ProcessXML", "AlgXML", "Prescan", "Xinf", "InfoXML", "GUIXML"]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def tree_bytes(root):
    return ET.tostring(root, encoding="utf-8", xml_declaration=True)


def scan_filter(spec):
    root = ET.Element("ScanFilter")
    wrapped = spec.get("wrapped", True)
    for name in ("Version", "APIVersion"):
        if name in spec:
            pair = ET.SubElement(root, name)
            ET.SubElement(pair, "Minimal").text = spec[name][0]
            ET.SubElement(pair, "Maximal").text = spec[name][1]
    for item, wrapper in (("Thng", "ThngList"), ("SubComp", "SubCompList"), ("Affiliation", "AffiliationList")):
        if item in spec:
            parent = ET.SubElement(root, wrapper) if wrapped else root
            for code in spec[item]:
                ET.SubElement(parent, item).text = code
    for name in ("PluginFolderHint", "ScanDepth", "CheckInternalVersions", "DisplayPluginsLocateDialog",
                 "BranchName"):
        if name in spec:
            ET.SubElement(root, name).text = str(spec[name])
    return tree_bytes(root)


def process_xml(subs):
    root = ET.Element("ProcessXML")
    for sub in subs:
        element = ET.SubElement(root, "SubComponent")
        if sub.get("block"):
            element.set("BlockAffiliation", sub["block"])
        for name, code in sub.get("types", []):
            ET.SubElement(element, "SubComponentType", Name=name).text = code
        for match in sub.get("matches", []):
            m = ET.SubElement(element, "ProcessCodeMatch")
            for child in match:
                if child[0] == "thng":
                    t = ET.SubElement(m, "thng")
                    t.text = child[1]
                    if child[2]:
                        t.set("FeatureFlag", child[2])
                else:
                    f = ET.SubElement(m, "FeatureFlag", Type=child[1])
                    f.text = child[2]
            ET.SubElement(m, "Other").text = "ignored"
    if not subs:
        ET.SubElement(root, "Other").text = "no sub-component"
    return tree_bytes(root)


def plugin(res, b, spec):
    info = spec.get("info", "Xinf/InfoXML")
    if info:
        root = ET.Element("Xinf")
        versions = ET.SubElement(root, "Versions")
        ET.SubElement(versions, "APIVersion").text = spec.get("api", "10.0.4.15")
        if spec.get("internal", "2.0.0.0") is not None:
            ET.SubElement(versions, "InternalVersion").text = spec.get("internal", "2.0.0.0")
        ET.SubElement(root, "PluginExternalVersion").text = spec.get("external", "2.0")
        ET.SubElement(root, "VendorName").text = spec.get("vendor", "Tolva Audio")
        write(os.path.join(res, info + ".xml"), tree_bytes(root))
    comps = spec.get("components", [])
    if spec.get("process", True):
        proc = ET.Element("ProcessXML")
        for name, ctype, sub, _virtual, described in comps:
            element = ET.SubElement(proc, "SubComponent")
            ET.SubElement(element, "SubComponentType", Name=name).text = sub
            m = ET.SubElement(element, "ProcessCodeMatch")
            ET.SubElement(m, "thng").text = ctype
            if described:
                ET.SubElement(m, "ProcessCodeDescriptionID", final="yes").text = "D" + sub
        for name, ctype, sub, _virtual, described in comps:
            d = ET.SubElement(proc, "ProcessCodeDescription", ID="D" + sub)
            ET.SubElement(d, "ProcessFunctionName").text = "Proc" + sub
        for rid in ("1000", "1001"):
            write(os.path.join(res, "ProcessXML", rid + ".xml"), tree_bytes(proc))
    alg = ET.Element("AlgXML")
    for name, ctype, sub, virtual, _described in comps:
        a = ET.SubElement(alg, "cALGORITHM", SubComp=sub)
        ET.SubElement(a, "Name").text = name
        if virtual:
            ET.SubElement(a, "IsVirtualInstrument").text = "anything"
    write(os.path.join(res, "AlgXML", "1001.xml"), tree_bytes(alg))
    if "prescan" in spec:
        pre = ET.Element("Prescan")
        for entry in spec["prescan"]:
            name, ctype, sub = entry[:3]
            c = ET.SubElement(pre, "TolvaComponentInfo")
            if len(entry) > 3:
                ET.SubElement(c, "pluginFilePath").text = entry[3]
            ET.SubElement(c, "componentType").text = ctype
            ET.SubElement(c, "componentSubType").text = sub
            ET.SubElement(c, "shortName").text = name
        write(os.path.join(res, "Prescan", "1000.xml"), tree_bytes(pre))
    if spec.get("no_linux64"):
        os.rmdir(os.path.join(b, "Contents", "Linux64"))


def bundle(root, name, spec):
    b = os.path.join(root, name + ".bundle")
    res = os.path.join(b, "Contents", "Resources")
    os.makedirs(os.path.join(b, "Contents", "Linux64"), exist_ok=True)
    write(os.path.join(res, "extensions.txt"), "".join("%s .xml\n" % t for t in EXTENSIONS))
    if "scan_filter" in spec:
        sf = spec["scan_filter"]
        write(os.path.join(res, "ScanFilter", "%d.xml" % sf.get("id", 1000)), scan_filter(sf))
    if "affiliations" in spec:
        write(os.path.join(res, "Affiliations", "1"), spec["affiliations"].encode("latin-1"))
    for code in spec.get("affiliation_codes", []):
        write(os.path.join(res, code, "1"), b"")
    if "process_xml" in spec:
        write(os.path.join(res, "ProcessXML", "1001.xml"), process_xml(spec["process_xml"]))
    for leaf, text in spec.get("resources", {}).items():
        write(os.path.join(res, leaf), text)
    if "plugin" in spec:
        plugin(res, b, spec["plugin"])
    if "scanner_prefs" in spec:
        root = ET.Element("ScannerPrefs")
        for kind, texts in spec["scanner_prefs"].items():
            element = ET.SubElement(root, kind)
            for name, text in texts.items():
                ET.SubElement(element, name).text = text
        write(os.path.join(res, "ScanFilter", "1002.xml"), tree_bytes(root))
    if "scan_view" in spec:
        view = spec["scan_view"]
        write(os.path.join(res, "ScanFilter", "%d.xml" % view.get("id", 1004)),
              yaml.safe_dump(view["data"], default_flow_style=False))
    if "anicursor" in spec:
        write(os.path.join(res, "ANICURSORS", str(spec["anicursor"])), b"RIFF\x04\0\0\0ACON")
    return b


def padded(parent, name, length):
    """parent with folders of at most 255 characters below it, so that the
    bundle NAME below them has a path of LENGTH characters"""
    left = length - len(parent) - len("/" + name + ".bundle")
    while left > 0:
        step = min(256, left)
        if left - step == 1:
            step -= 1
        if step < 2:
            raise SystemExit("no folder fits the path_length of " + name)
        parent = os.path.join(parent, "p" * (step - 1))
        left -= step
    if left < 0:
        raise SystemExit("path_length too short for " + name)
    return parent


def yaml_text(documents, style):
    if style == "block":
        return yaml.safe_dump_all(documents, default_flow_style=False)
    if style == "flow":
        return yaml.safe_dump_all(documents, default_flow_style=True)
    if style == "quoted":
        return yaml.dump_all(documents, default_style='"', default_flow_style=False)
    raise SystemExit("unknown style " + style)


def maker_plugin(*components):
    return {"affiliations": "jrTL",
            "plugin": {"components": [[name, "efct", sub, False, True] for name, sub in components]}}


# The host's plug-in folders, below the host's own folder; a component is
# listed with the folder that holds its bundle.
HOST_BUNDLES = {
    "Plugins/A/Alpha": maker_plugin(("Alpha", "aaaa"), ("Beta", "bbbb")),
    "Plugins/A/Stranger": dict(maker_plugin(("Other", "aaaa")), affiliations="XXXX"),
    "Plugins/B/Gamma": maker_plugin(("Gamma", "cccc")),
    "Plugins/B/Undescribed": {"affiliations": "jrTL",
                              "plugin": {"components": [["Quiet", "efct", "eeee", False, False]]}},
    "Chosen/Delta": maker_plugin(("Delta", "dddd")),
}
HOST_TOLD = [("A", "Alpha", "Plugins/A/Alpha"), ("A", "Beta", "Plugins/A/Alpha"),
             ("B", "Gamma", "Plugins/B/Gamma"), ("Chosen", "Delta", "Chosen/Delta")]


def host(root, options):
    top = os.path.join(root, "Host")
    shell = {
        "scan_filter": {"id": 1000, "Thng": ["efct"], "Affiliation": ["jrTL"],
                        "Version": ["1.0.0.0", "5.0.0.0"], "APIVersion": ["1.0.0.0", "20.0.0.0"],
                        "PluginFolderHint": "V10PluginFolder", "ScanDepth": 1,
                        "DisplayPluginsLocateDialog": str(options.get("display_dialog", False)).lower(),
                        "BranchName": options.get("branch", "Main")},
        "anicursor": 100,
    }
    if options.get("prefs", True):
        shell["scanner_prefs"] = {
            "PluginScannerInfo": {"FolderSelectionDialogTitle": "Locate the plug-ins",
                                  "FolderSelectionDialogMessage": "Choose the folder of the plug-ins",
                                  "PreferencesDialogTitle": "Scanner preferences"},
            "ZPAPIScannerInfo": {"FolderSelectionDialogTitle": "Locate the API plug-ins"}}
    if options.get("scan_view") is not None:
        shell["scan_view"] = {"id": 1004, "data": options["scan_view"]}
    out = {"host": bundle(top, "Shell", shell), "folders": {}}
    for rel, spec in HOST_BUNDLES.items():
        parent = os.path.join(top, os.path.dirname(rel))
        os.makedirs(parent, exist_ok=True)
        bundle(parent, os.path.basename(rel), spec)
    for name in ("A", "B", "Empty"):
        os.makedirs(os.path.join(top, "Plugins", name), exist_ok=True)
        out["folders"][name] = os.path.join(top, "Plugins", name)
    out["folders"]["Chosen"] = os.path.join(top, "Chosen")
    out["told"] = [{"folder": folder, "name": name, "bundle": os.path.join(top, rel + ".bundle")}
                   for folder, name, rel in HOST_TOLD]
    return out


if __name__ == "__main__":
    data = json.load(sys.stdin)
    if sys.argv[1] == "bundle":
        print(bundle(sys.argv[2], sys.argv[3], data))
    elif sys.argv[1] == "bundles":
        # DIR < {"relative/name": SPEC, ...}: several bundles, folders made as needed
        for rel, spec in data.items():
            parent = os.path.join(sys.argv[2], os.path.dirname(rel))
            if "path_length" in spec:
                parent = padded(parent, os.path.basename(rel), spec["path_length"])
            os.makedirs(parent, exist_ok=True)
            print(bundle(parent, os.path.basename(rel), spec))
    elif sys.argv[1] == "host":
        print(json.dumps(host(sys.argv[2], data)))
    elif sys.argv[1] == "yaml":
        write(sys.argv[2], yaml_text(data, sys.argv[3]))
    else:
        raise SystemExit(__doc__)
