# Parameter XML fixtures written with xml.etree from a table of the records
# they must build, and a checker of the written form against the same table.
#   param_fixtures.py write DIR      -> DIR/params.xml, DIR/expected.json
#   param_fixtures.py check DIR FILE -> exit 0 when FILE's "Parameter"
#                                       elements match the table
import json
import sys
import xml.etree.ElementTree as ET

NO_DISPLAY, DISPLAY_ONLY, DRAG, ALWAYS, NO_SAVE = 1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5
KEEP_TEXT, CONST_DISABLED, LAB, NO_UNDO = 1 << 8, 1 << 9, 1 << 14, 1 << 16


def sub(parent, name, text=None, **attrs):
    e = ET.SubElement(parent, name, {k: str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = str(text)
    return e


def scale(p, kind=None, minimum=None, maximum=None, resolution=None, states=None, attr=True):
    s = sub(p, "Scale")
    if minimum is not None:
        sub(s, "Minimum", minimum)
    if maximum is not None:
        sub(s, "Maximum", maximum)
    if resolution is not None:
        sub(s, "Resolution", resolution)
    if states is not None:
        sub(s, "NumberOfStates", states)
    if kind is not None:
        return sub(s, "ScaleType", **{"Type": kind}) if attr else sub(s, "ScaleType", kind)
    return s


def flags(p, *names, reset=False, **values):
    f = sub(p, "Flags", **({"ResetAllFlags": "true"} if reset else {}))
    for n in names:
        sub(f, n)
    for n, v in values.items():
        sub(f, n, value=v)
    return f


def build():
    root = ET.Element("Parameters")
    expected = []

    def param(name=None, **attrs):
        a = dict(attrs)
        if name is not None:
            a["Name"] = name
        return sub(root, "Parameter", **a)

    def expect(name, **fields):
        expected.append(dict(name=name, **fields))

    # A parent that is no "Parameter" itself: only a target of "Parent".
    base = sub(root, "Template", Name="Base")
    scale(base, "linear", -60, 12, 0.1, attr=False)
    flags(base, "AlwaysUpdate", "DontRecordUndo")
    sub(base, "Label", "Gain")
    sub(base, "Units", "dB")
    sub(base, "DisplayFunction", "DisplayFloat1")
    sub(sub(base, "ExtensionClass", Type="Meter"), "Range")

    g = param("Gain")
    scale(g, "linear", -60, 12, 0.1, attr=False)
    sub(g, "InitialValue", -6, Type="RealWorld")
    flags(g, "AlwaysUpdate", "Drag")
    sub(g, "Label", "Gain")
    sub(g, "DisplayFunction", "DisplayTheSame")
    expect("Gain", flags=ALWAYS | DRAG | KEEP_TEXT, states=1001, scale="linear", label="Gain",
           initial=-6.0, ext="")

    c = param("Child", Parent="Base")
    flags(c, "Drag", AlwaysUpdate="off")
    sub(c, "Label", "Child")
    expect("Child", flags=DRAG | NO_UNDO, states=1001, scale="linear", label="Child", units="dB", ext="Meter")

    c = param("Child2", Parent="Base")
    flags(c, "NoDisplay", reset=True)
    sub(c, "ExtensionClass", Type="DeleteParentValue")
    expect("Child2", flags=NO_DISPLAY, scale="linear", label="Gain", units="dB", ext="")

    c = param("Child3", Parent="Base")
    flags(c, AlwaysUpdate="False", Lab="no", NoDisplay="yes")
    sub(c, "ExtensionClass", Type="meter")
    expect("Child3", flags=ALWAYS | NO_UNDO | NO_DISPLAY, scale="linear", label="Gain", units="dB", ext="Meter")

    # A parent's own "Parent" is not followed.
    c = param("Grandchild", Parent="Child")
    expect("Grandchild", flags=DRAG, label="Child", units="", scale="None", ext="")

    a = param("Band", ParamArraySize=3)
    scale(a, "toggle", resolution=2, states=1001, attr=False)
    sub(a, "InitialValue", 1)
    for i in range(3):
        expect("Band_%d" % i, states=2, scale="toggle", array="Band", initial=0.0)

    a = param(ParamArraySize=2)
    for i in range(2):
        expect("Unknown Name_%d" % i, array="Unknown Name")

    param("Zero", ParamArraySize=0)
    expect("Zero")
    param("Negative", ParamArraySize=-4)
    expect("Negative")
    param()
    expect("Unknown Name")

    m = param("Map")
    t = scale(m, "toggleMap")
    sub(t, "State", "0 1,2;3")
    sub(m.find("Scale"), "OmitFromMap", 2)
    d = sub(m, "DisplayStrings")
    for i, s in enumerate(["Off", "Low", "Mid", "High"]):
        sub(d, "RealWorld", String=s, Value=i)
    expect("Map", realWorld=[0, 1, 3], state=[0, 1, 2], strings=["Off", "Low", "", "High"], states=3,
           scale="toggleMap")

    m = param("Mismatch")
    t = scale(m, "toggleMap")
    sub(t, "State", "0 1 2")
    sub(t, "RealWorld", "5 6")
    expect("Mismatch", realWorld=[], state=[], scale="toggleMap")

    # Breakpoints of a type given as text are not read.
    m = param("TextRanges")
    t = scale(m, "linearRanges", attr=False)
    sub(t, "State", "0 1000")
    expect("TextRanges", state=[], scale="linearRanges")

    s = param("Strings")
    d = sub(s, "DisplayStrings")
    sub(d, "RealWorld", String="five", Value=5)
    sub(d, "RealWorld", String="far", Value=40000)
    sub(d, "RealWorld", String="none")
    sub(d, "RealWorld", String="negative", Value=-1)
    expect("Strings", strings=["", "", "", "", "", "five"])

    lk = param("Links")
    sub(lk, "LinkGroups", "1 2;3")
    lg = sub(lk, "LinkGroupsThisParamControls")
    g1 = sub(lg, "Group")
    sub(g1, "GroupNumbers", "4,5")
    sub(g1, "LinkEnabledValue", 1000)
    sub(g1, "LinkFunction", "Offset")
    g2 = sub(lg, "Group")
    sub(g2, "GroupNumbers", "6")
    g3 = sub(lg, "Group")
    sub(g3, "GroupNumbers", "7")
    sub(g3, "LinkFunction", "Ratio")
    expect("Links", linkGroups=[1, 2, 3],
           controlled=[{"groups": [4, 5], "enabled": 1000.0, "function": "Offset"},
                       {"groups": [7], "enabled": 0.0, "function": "Ratio"}])

    n = param("NoTypes")
    scale(n, "linear", 0, 100, 1, attr=False)
    sub(n, "InitialValue", 50)
    sub(n, "ResetValue", 70)
    sub(n, "MouseAcceleration", 3)
    expect("NoTypes", scale="linear", initial=0.0, acceleration=-1.0)

    n = param("Typed")
    scale(n, "linear", 0, 100, 1, attr=False)
    sub(n, "InitialValue", 50, Type="RealWorld")
    sub(n, "ResetValue", 70, Type="RealWorld")
    sub(n, "MouseAcceleration", 3, Type="x")
    flags(n, "ConstantDisabled")
    expect("Typed", scale="linear", initial=50.0, reset=70.0, acceleration=3.0, flags=CONST_DISABLED, disabled=1)

    e = param("Meter")
    x = sub(e, "ExtensionClass", Type="Meter")
    dsc = sub(x, "Description")
    sub(dsc, "Orientation", "TopRight")
    sub(dsc, "MeterType", "Output")
    sub(sub(dsc, "DisplayInControlSurface"), "OrderInControlSurface", 4)
    dsp = sub(x, "Dsp")
    sub(dsp, "ReadResetVal", 0.5, Type="Native")
    sub(dsp, "ReadResetVal", 7)
    sub(dsp, "StateOffset", 12)
    sub(dsp, "Multiplier", 2)
    rng = sub(x, "Range")
    sub(rng, "Min", -1)
    sub(rng, "Max", 2)
    sub(rng, "Origin", -1)
    sm = sub(x, "Smoothing")
    sub(sm, "AttackTimeMilisec", 0)
    sub(sm, "ReleaseTimeMilisec", 300)
    expect("Meter", ext="Meter", meter={"orientation": 1, "type": 1, "surface": True, "order": 4,
                                        "native": 0.5, "dsp": 0.0, "withReset": True, "offset": 12,
                                        "multiplier": 2.0, "min": -1.0, "max": 2.0, "origin": -1.0,
                                        "attack": 0.0, "releaseMs": 300.0})
    for kind in ["MeterWithClip", "AttenuationMeter", "BoostAttenMeter", "DynamicMarkers", "ImageList",
                 "Matrix", "Menu"]:
        e = param("Ext" + kind)
        x = sub(e, "ExtensionClass", Type=kind)
        if kind == "MeterWithClip":
            sub(sub(x, "Clip"), "ClipLevel", 0.9)
        if kind == "DynamicMarkers":
            sub(x, "TemplateControl", Name="Marker")
        if kind == "ImageList":
            sub(x, "Image", ResID=1200)
            sub(x, "Image")
            sub(x, "Animation", ResID=1300, Valid="yes")
            sub(x, "Animation", ResID=1301)
            sub(x, "Image", ResID=1201)
        expect("Ext" + kind, ext=kind)

    dc = param("Graph")
    sub(dc, "DrawClass", Type="GraphData", DataType="long", Size=8)
    expect("Graph", graph=8)
    dc = param("NoGraph")
    sub(dc, "DrawClass", Type="GraphData", DataType="short", Size=8)
    expect("NoGraph", graph=-1)

    return root, expected


def check(path, expected):
    by_name = {e["name"]: e for e in expected}
    written = ET.parse(path).getroot().findall("Parameter")
    if len(written) != len(expected):
        print("count", len(written), len(expected))
        return 1
    order = ["DisplayOnlyParam", "NoDisplay", "Drag", "PositiveTextEntryToNegative", "AlwaysUpdate",
             "DontSaveToPreset", "DontReadFromPreset", "DontRecordUndo", "ConstantDisabled",
             "AvoidValidation", "LoadFromHostOnly"]
    bits = {"DisplayOnlyParam": 2, "NoDisplay": 1, "Drag": 3, "PositiveTextEntryToNegative": 7,
            "AlwaysUpdate": 4, "DontSaveToPreset": 5, "DontReadFromPreset": 6, "DontRecordUndo": 16,
            "ConstantDisabled": 9, "AvoidValidation": 10, "LoadFromHostOnly": 17}
    bad = 0
    for p in written:
        e = by_name.get(p.get("Name"))
        if e is None:
            print("unexpected", p.get("Name"))
            bad += 1
            continue
        f = p.find("Flags")
        names = [c.tag for c in f] if f is not None else []
        want = [n for n in order if e.get("flags", 0) & (1 << bits[n])]
        if names != want:
            print(e["name"], "flags", names, want)
            bad += 1
        st = p.find("Scale/ScaleType")
        kind = st.get("Type") or (st.text or "")
        if kind != e.get("scale", "None"):
            print(e["name"], "scale", kind)
            bad += 1
        if "realWorld" in e:
            rw = p.find("Scale/ScaleType/RealWorld")
            got = [float(v) for v in rw.text.split()] if rw is not None else []
            if got != [float(v) for v in e["realWorld"]]:
                print(e["name"], "realWorld", got)
                bad += 1
        if (p.findtext("Label") or "") != e.get("label", ""):
            print(e["name"], "label", p.findtext("Label"))
            bad += 1
        init = p.find("InitialValue")
        if init is None or init.get("Type") != "RealWorld":
            print(e["name"], "initial")
            bad += 1
        elif "initial" in e and float(init.text) != e["initial"]:
            print(e["name"], "initial", init.text)
            bad += 1
        rv = p.find("ResetValue")
        if ("reset" in e) != (rv is not None) or (rv is not None and float(rv.text) != e["reset"]):
            print(e["name"], "reset")
            bad += 1
        x = p.find("ExtensionClass")
        ext = e.get("ext", "")
        # Every meter is written as "Meter" except the meter with clip.
        if ext in ("AttenuationMeter", "BoostAttenMeter"):
            ext = "Meter"
        # A menu has no written form of its own.
        if ext == "Menu":
            ext = None
        if (x.get("Type") if x is not None else "") != (ext if ext is not None else None) and \
                not (ext is None and x is not None and x.get("Type") is None):
            print(e["name"], "ext", x.get("Type") if x is not None else None)
            bad += 1
        if x is not None and x.find("Dsp/StateOffset") is not None:
            print(e["name"], "StateOffset written")
            bad += 1
        ma = p.find("MouseAcceleration")
        if ma is None or ma.get("Type") != "double" or float(ma.text) != e.get("acceleration", -1.0):
            print(e["name"], "acceleration")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    root, expected = build()
    if sys.argv[1] == "write":
        ET.ElementTree(root).write(sys.argv[2] + "/params.xml", encoding="utf-8", xml_declaration=True)
        with open(sys.argv[2] + "/expected.json", "w") as out:
            json.dump(expected, out)
    else:
        sys.exit(check(sys.argv[3], expected))
