# A parameter document of 2000 parameters for bench_param_xml: plain
# parameters with flags and texts, parents, arrays and meters.
import sys
import xml.etree.ElementTree as ET


def sub(parent, name, text=None, **attrs):
    e = ET.SubElement(parent, name, {k: str(v) for k, v in attrs.items()})
    if text is not None:
        e.text = str(text)
    return e


root = ET.Element("Parameters")
for k in range(20):
    t = sub(root, "Parameter", Name="Base%d" % k)
    s = sub(t, "Scale")
    sub(s, "Minimum", -60 + k)
    sub(s, "Maximum", 12)
    sub(s, "Resolution", 0.1)
    sub(s, "ScaleType", "linear")
    f = sub(t, "Flags")
    sub(f, "AlwaysUpdate")
    sub(f, "DontRecordUndo")
    sub(t, "Label", "Gain %d" % k)
    sub(t, "Units", "dB")
    sub(t, "DisplayFunction", "DisplayFloat1")
count = 20
i = 0
while count < 2000:
    kind = i % 5
    if kind == 0 and count + 8 <= 2000:
        p = sub(root, "Parameter", Name="Band%d" % i, ParamArraySize=8)
        s = sub(p, "Scale")
        st = sub(s, "ScaleType", Type="toggleMap")
        sub(st, "State", "0 1 2 3")
        d = sub(p, "DisplayStrings")
        for v, n in enumerate(["Off", "Low", "Mid", "High"]):
            sub(d, "RealWorld", String=n, Value=v)
        count += 8
    elif kind == 1:
        p = sub(root, "Parameter", Name="Child%d" % i, Parent="Base%d" % (i % 20))
        f = sub(p, "Flags")
        sub(f, "AlwaysUpdate", value="off")
        sub(f, "Drag")
        sub(p, "InitialValue", -6, Type="RealWorld")
        count += 1
    elif kind == 2:
        p = sub(root, "Parameter", Name="Meter%d" % i)
        x = sub(p, "ExtensionClass", Type="MeterWithClip" if i % 2 else "Meter")
        dsc = sub(x, "Description")
        sub(dsc, "Orientation", "TopRight")
        sub(dsc, "MeterType", "Output")
        dsp = sub(x, "Dsp")
        sub(dsp, "ReadResetVal", 0, Type="Native")
        sub(dsp, "StateOffset", i)
        r = sub(x, "Range")
        sub(r, "Min", 0)
        sub(r, "Max", 1)
        sm = sub(x, "Smoothing")
        sub(sm, "ReleaseTimeMilisec", 300)
        count += 1
    else:
        p = sub(root, "Parameter", Name="Plain%d" % i)
        s = sub(p, "Scale")
        sub(s, "Minimum", 20)
        sub(s, "Maximum", 20000)
        sub(s, "Resolution", 1)
        sub(s, "ScaleType", "logarithmic")
        f = sub(p, "Flags")
        sub(f, "NoDisplay")
        sub(p, "InitialValue", 1000, Type="RealWorld")
        sub(p, "Label", "Freq")
        sub(p, "Units", "Hz")
        sub(p, "DisplayFunction", "DisplayFloat0WithHz")
        sub(p, "LinkGroups", "1 2")
        count += 1
    i += 1
ET.ElementTree(root).write(sys.argv[1], encoding="utf-8", xml_declaration=True)
