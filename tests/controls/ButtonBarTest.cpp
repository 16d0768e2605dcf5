// Buttons, the automation-only control and the bar controls of a real GUI:
// stepping on mouse-down, the plain drag, written descriptions, bar and
// marker geometry, hit tests and release points against python's tables.
#include "controls/CBar_X.h"
#include "controls/CButton_CTRL_X.h"
#include "controls/CControlForAutomation_X.h"
#include "gui/CButton_X.h"

#include "support/ControlBaseRig.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using namespace tolva_test;

namespace {

using Updates = std::vector<std::pair<uint32_t, double>>;

// A parameter of n discrete states.
std::string States(const std::string& name, int n)
{
    return ParameterXML(name, 0, 0, double(n), "toggle");
}

// The written control parsed by xmllint and by python's xml.etree; the
// children of its "Class" as "name=text" lines.
std::string ClassChildren(const std::string& xml)
{
    const std::string dir = MakeTempDir("xml");
    WriteFile(dir + "/c.xml", xml);
    const ProcessResult lint = RunProgram({"xmllint", "--noout", dir + "/c.xml"});
    EXPECT_EQ(lint.status, 0) << lint.out;
    const ProcessResult py = RunPython(R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
cls = root.find('Class')
for c in cls:
    print('%s=%s' % (c.tag, (c.text or '').strip()))
)",
                                       {dir + "/c.xml"});
    EXPECT_EQ(py.status, 0) << py.out;
    return py.out;
}

} // namespace

// A button without "SupportMouseDown" changes nothing on a press; with it
// (even as "false") a press steps only the plain mouse-down registrations
// and wraps, leaves a registration of other modifiers or another type alone,
// and resets a reset registration instead of stepping it. The drag rect is
// 200 x 200, the direction vertical, and the limits still widen.
TEST(ButtonControls, MouseDownStepsOnlyWhenAsked)
{
    ControlsRig rig(ControlXML("Plain", "TextKnob", "10 10 40 20", "", RegistrationsXML({{"A", {"MouseDown"}}})) +
                        ControlXML("Btn", "TextKnob", "60 10 40 20", "<SupportMouseDown>false</SupportMouseDown>",
                                   RegistrationsXML({{"A", {"MouseDown"}},
                                                     {"B", {"MouseDown:Shift"}},
                                                     {"C", {"MouseVertical"}},
                                                     {"R", {"MouseDown", "Reset"}}})),
                    States("A", 3) + States("B", 3) + ParameterXML("C") + States("R", 3));
    auto* plain = rig.As<tl::CButton_X>("Plain");
    auto* button = rig.As<tl::CButton_X>("Btn");
    ASSERT_TRUE(plain != nullptr && button != nullptr);
    EXPECT_FALSE(plain->SupportsMouseDown());
    EXPECT_TRUE(button->SupportsMouseDown());
    EXPECT_EQ(button->GetDirection(), tl::eDirectionVertical);
    EXPECT_EQ(button->GetMouseDragRect(), (tl::ZURect<short>(0, 0, 200, 200)));
    const uint32_t a = rig.ParamID("A"), r = rig.ParamID("R");

    auto e = ControlsRig::MouseEvent(20, 20);
    rig.Down(*plain, e);
    EXPECT_TRUE(rig.TakeUpdates().empty());

    rig.SetState("R", 1);
    rig.SetState("C", 400);
    rig.TakeUpdates();
    auto press = ControlsRig::MouseEvent(70, 20);
    bool handled = false;
    tl::ZURect<double> limits(1000, 1000, 0, 0);
    rig.Deliver(button->MouseDown(press, &limits, handled));
    const Updates first = rig.TakeUpdates();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), (std::pair<uint32_t, double>(a, 1)));
    for (const auto& [id, state] : first) {
        EXPECT_TRUE(id == a || id == r) << "only A steps and R resets, not " << id;
        if (id == r) {
            EXPECT_NE(state, 2) << "the reset registration is not stepped";
        }
    }
    EXPECT_EQ(limits.top, 400);
    EXPECT_EQ(limits.bottom, 400);
    for (double expected : {2.0, 0.0}) {
        rig.Down(*button, press);
        const Updates u = rig.TakeUpdates();
        ASSERT_FALSE(u.empty());
        EXPECT_EQ(u.front(), (std::pair<uint32_t, double>(a, expected)));
    }

    // Written back: the flag as an empty child only when set; a clone keeps it.
    EXPECT_EQ(ClassChildren(rig.WrittenXML(*plain)), "");
    EXPECT_EQ(ClassChildren(rig.WrittenXML(*button)), "SupportMouseDown=\n");
    std::unique_ptr<tl::ZCBaseControl> copy(button->Clone());
    ASSERT_NE(dynamic_cast<tl::CButton_X*>(copy.get()), nullptr);
    EXPECT_TRUE(static_cast<tl::CButton_X*>(copy.get())->SupportsMouseDown());
}

// The control button is made by its constructor and drags like the arc:
// each registration's vertical then horizontal delta as given, with the
// event's modifiers.
TEST(ButtonControls, ControlButtonDragsPlainly)
{
    ControlsRig rig("", ParameterXML("V") + ParameterXML("H") + ParameterXML("S"));
    tl::CButton_CTRL_X button(rig.gui);
    auto root = Parse(ControlXML(
        "Ctrl", "TextKnob", "10 10 40 20", "",
        RegistrationsXML({{"V", {"MouseVertical"}}, {"H", {"MouseHorizontal"}}, {"S", {"MouseVertical:Shift"}}})));
    button.ReadFromXMLWithAlg(root.get(), rig.alg.get(), true);
    button.FinishCreate();
    for (const char* n : {"V", "H", "S"})
        rig.SetState(n, 500);
    rig.TakeUpdates();
    auto e = ControlsRig::MouseEvent(20, 20);
    rig.Drag(button, e, 7, -30);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{rig.ParamID("V"), 470}, {rig.ParamID("H"), 507}}));
    auto shifted = ControlsRig::MouseEvent(20, 20, {tl::eModifierShift});
    rig.Drag(button, shifted, 0, 12);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{rig.ParamID("S"), 512}}));
    std::unique_ptr<tl::ZCBaseControl> copy(button.Clone());
    EXPECT_NE(dynamic_cast<tl::CButton_CTRL_X*>(copy.get()), nullptr);
}

// The automation-only control keeps "Steps" and "DiscreteStep" (and a
// clone does), draws nothing and writes no setting of its own.
TEST(ButtonControls, AutomationOnlyControlKeepsItsSettings)
{
    ControlsRig rig(ControlXML("Auto", "ControlForAutomation", "0 0 10 10",
                               "<Steps>12</Steps><DiscreteStep>false</DiscreteStep>",
                               RegistrationsXML({{"A", {"MouseVertical"}}})) +
                        ControlXML("Bare", "ControlForAutomation", "0 0 10 10", "", ""),
                    ParameterXML("A"));
    auto* automation = rig.As<tl::CControlForAutomation_X>("Auto");
    auto* bare = rig.As<tl::CControlForAutomation_X>("Bare");
    ASSERT_TRUE(automation != nullptr && bare != nullptr);
    EXPECT_EQ(automation->GetSteps(), 12);
    EXPECT_TRUE(automation->IsDiscreteStep());
    EXPECT_EQ(bare->GetSteps(), 0);
    EXPECT_FALSE(bare->IsDiscreteStep());
    EXPECT_EQ(automation->GetDirection(), tl::eDirectionNone);
    std::unique_ptr<tl::ZCBaseControl> copy(automation->Clone());
    auto* c = dynamic_cast<tl::CControlForAutomation_X*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetSteps(), 12);
    EXPECT_TRUE(c->IsDiscreteStep());

    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(automation->GetDrawInstructions(writer), 0);
    EXPECT_EQ(writer.GetStreamMemObj().GetPtrSize(), 0u);
    // Both settings are written back; the bare control writes none.
    EXPECT_EQ(ClassChildren(rig.WrittenXML(*automation)), "Steps=12\nDiscreteStep=\n");
    EXPECT_EQ(ClassChildren(rig.WrittenXML(*bare)), "");
}

namespace {

// One bar or marker: name, class, direction, control rect, margin (-1 the
// default), values of its registrations (the first two "Graph"), and
// whether the first registration also has "User1". Equal values are those
// the controls start with, so the side is decided by the first tie.
struct BarSpec {
    const char* name;
    const char* cls;
    const char* direction;
    int rect[4];
    int margin;
    std::vector<double> values;
    bool user1;
};

const BarSpec kBars[] = {
    {"H0", "Bar", "horizontal", {20, 30, 101, 20}, -1, {0}, false},
    {"H1000", "Bar", "horizontal", {20, 30, 101, 20}, -1, {1000}, false},
    {"H333", "Bar", "horizontal", {20, 30, 101, 20}, 0, {333}, false},
    {"V500", "Bar", "vertical", {150, 10, 20, 91}, -1, {500}, false},
    {"H82", "Bar", "horizontal", {20, 60, 101, 20}, -1, {800, 200}, false},
    {"H28", "Bar", "horizontal", {20, 60, 101, 20}, -1, {200, 800}, false},
    {"V82", "Bar", "vertical", {180, 10, 20, 91}, 3, {800, 200}, false},
    {"V28", "Bar", "vertical", {180, 10, 20, 91}, 3, {200, 800}, false},
    {"M1", "BarMarker", "horizontal", {20, 100, 101, 20}, -1, {250}, false},
    {"MLt", "BarMarker", "horizontal", {20, 130, 101, 20}, -1, {100, 700}, false},
    {"MGt", "BarMarker", "horizontal", {20, 160, 101, 20}, -1, {700, 100}, false},
    {"MEqU", "BarMarker", "horizontal", {20, 190, 101, 20}, -1, {0, 0}, true},
    {"MEq", "BarMarker", "vertical", {250, 10, 30, 121}, 7, {0, 0}, false},
    {"MV", "BarMarker", "vertical", {290, 10, 30, 121}, 7, {990, 100}, false},
    {"MVLow", "BarMarker", "vertical", {330, 10, 30, 121}, 7, {10, 900}, false},
};

std::string BarXML(const BarSpec& b)
{
    std::string regs = "<ParameterList>";
    for (size_t i = 0; i < b.values.size(); ++i) {
        regs += "<Param Name=\"" + std::string(b.name) + "_" + std::to_string(i) + "\" UpdateGraphics=\"true\">";
        if (i < 2)
            regs += "<RegisterType>Graph</RegisterType>";
        if (i == 0 && b.user1)
            regs += "<RegisterType>User1</RegisterType>";
        regs += "<RegisterType>MouseHorizontal</RegisterType></Param>";
    }
    regs += "</ParameterList>";
    const std::string margin = b.margin >= 0 ? "<BarMargin>" + std::to_string(b.margin) + "</BarMargin>" : "";
    return ControlXML(b.name, b.cls,
                      std::to_string(b.rect[0]) + " " + std::to_string(b.rect[1]) + " " + std::to_string(b.rect[2]) +
                          " " + std::to_string(b.rect[3]),
                      margin, "<Direction>" + std::string(b.direction) + "</Direction>" + regs);
}

std::string BarRig(std::string& params)
{
    std::string controls;
    for (const BarSpec& b : kBars) {
        controls += BarXML(b);
        for (size_t i = 0; i < b.values.size(); ++i)
            params += ParameterXML(std::string(b.name) + "_" + std::to_string(i));
    }
    return controls;
}

} // namespace

// Bar rectangles with swapped flags and marker lines with sides, release
// points and hit tests at probe points, each control against python's
// table of the same rules.
TEST(BarControls, GeometryAgainstPython)
{
    std::string params;
    const std::string controls = BarRig(params);
    ControlsRig rig(controls, params);
    std::string ours, spec;
    for (const BarSpec& b : kBars) {
        for (size_t i = 0; i < b.values.size(); ++i)
            rig.SetState((std::string(b.name) + "_" + std::to_string(i)).c_str(), b.values[i]);
        spec += std::string(b.name) + " " + b.cls + " " + b.direction;
        for (int v : b.rect)
            spec += " " + std::to_string(v);
        spec += " " + std::to_string(b.margin < 0 ? 5 : b.margin) + " " + (b.user1 ? "1" : "0");
        for (double v : b.values)
            spec += " " + std::to_string(int(v));
        spec += "\n";
    }
    for (const BarSpec& b : kBars) {
        auto* base = dynamic_cast<tl::CBarBase_X*>(rig.Control(b.name));
        ASSERT_NE(base, nullptr) << b.name;
        auto e = ControlsRig::MouseEvent(0, 0);
        rig.Up(*base, e);
        const tl::ZCPoint2D<short> release = base->GetCursorPosOnRelease();
        std::ostringstream line;
        line << b.name;
        if (auto* bar = dynamic_cast<tl::CBar_X*>(base)) {
            const auto& r = bar->GetBarRect();
            line << " rect " << r.left << " " << r.top << " " << r.right << " " << r.bottom << " swapped "
                 << bar->IsSwapped() << " thick " << bar->GetMarkThickness();
        } else {
            auto* m = static_cast<tl::CBarMarker_X*>(base);
            line << " line " << m->GetLineStart().x << " " << m->GetLineStart().y << " " << m->GetLineEnd().x << " "
                 << m->GetLineEnd().y << " side " << m->GetSide();
        }
        line << " release " << release.x << " " << release.y << " inside";
        const auto d = base->GetDrawableRect();
        for (int dx : {0, 1, 2, 3})
            for (int dy : {0, 1, 2}) {
                const short x = short(d.left + (d.right - d.left) * dx / 3 - (dx == 3 ? 1 : 0));
                const short y = short(d.top + (d.bottom - d.top) * dy / 2 - (dy == 2 ? 1 : 0));
                line << " " << base->IsPointInside({x, y}, nullptr);
            }
        ours += line.str() + "\n";
    }
    const ProcessResult expected = RunPython(R"(
import math, sys
for row in sys.argv[1].strip().split('\n'):
    f = row.split()
    name, cls, direction = f[0], f[1], f[2]
    l, t, w, h, margin, user1 = map(int, f[3:9])
    values = [int(v) for v in f[9:]]
    D = (l, t, l + w, t + h)  # left top right bottom
    horiz = direction != 'vertical'
    A = (l + margin, t, l + w - margin, t + h) if horiz else (l, t + margin, l + w, t + h - margin)
    def pos(v):
        if horiz:
            return math.floor(v * (A[2] - A[0]) * 0.001 + A[0] + 0.5)
        return math.floor(A[3] + 0.5 - v * (A[3] - A[1]) * 0.001)
    inbase = lambda x, y: D[0] <= x < D[2] and D[1] <= y < D[3]
    probes = []
    for dx in range(4):
        for dy in range(3):
            x = D[0] + (D[2] - D[0]) * dx // 3 - (1 if dx == 3 else 0)
            y = D[1] + (D[3] - D[1]) * dy // 2 - (1 if dy == 2 else 0)
            probes.append((x, y))
    if cls == 'Bar':
        r = list(A)
        a, b = (0, 2) if horiz else (1, 3)
        g = values[:2]
        if len(g) > 0: r[a] = pos(g[0])
        if len(g) > 1: r[b] = pos(g[1])
        swapped = r[a] > r[b]
        if swapped: r[a], r[b] = r[b], r[a]
        thick = (A[3] - A[1]) if horiz else (A[2] - A[0])
        rel = (int((r[0] + r[2]) / 2), int((r[1] + r[3]) / 2))
        ins = [int(inbase(x, y) and r[0] - 1 <= x < r[2] + 1 and r[1] - 1 <= y < r[3] + 1) for x, y in probes]
        out = '%s rect %d %d %d %d swapped %d thick %d' % (name, r[0], r[1], r[2], r[3], swapped, thick)
    else:
        p = pos(values[0])
        line = ((p, A[3]), (p, A[1])) if horiz else ((A[0], p), (A[2], p))
        side = 0
        if len(values) >= 2:
            side = 1 if values[0] < values[1] else -1 if values[0] > values[1] else (1 if user1 else -1)
        if horiz:
            rel = (min(max(p - margin * side, D[0]), D[2]), int((line[0][1] + line[1][1]) / 2))
        else:
            rel = (int((line[0][0] + line[1][0]) / 2), min(max(p - margin * side, D[1]), D[3]))
        ins = [int(inbase(x, y) and ((p - x) if horiz else (p - y)) * side > 0) for x, y in probes]
        out = '%s line %d %d %d %d side %d' % (name, line[0][0], line[0][1], line[1][0], line[1][1], side)
    print(out + ' release %d %d inside %s' % (rel[0], rel[1], ' '.join(map(str, ins))))
)",
                                             {spec});
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(ours, expected.out);
}

// Settings read, defaulted and filled up: colours from the description, the
// highlight lists extended from the normal ones, defaults when none are
// given; the hover flag and the colour index of a "User2" registration;
// a decided marker side kept when the values meet again; a double click or
// Alt inside the value rectangle leaves the release point.
TEST(BarControls, SettingsHoverColourIndexAndKeptSide)
{
    const std::string colours = "<BarColor red=\"1\" green=\"2\" blue=\"3\" alpha=\"4\"/><BarColor/>"
                                "<BarHighlightColor red=\"9\" green=\"9\" blue=\"9\" alpha=\"9\"/>"
                                "<MarkThickness>2.5</MarkThickness><MarkColor red=\"5\" green=\"6\" blue=\"7\"/>";
    ControlsRig rig(
        ControlXML("B", "Bar", "10 10 100 20", colours, RegistrationsXML({{"G", {"Graph"}}, {"Idx", {"User2"}}})) +
            ControlXML("M", "BarMarker", "10 40 100 20", "<MarkThickness>2.5</MarkThickness>",
                       RegistrationsXML({{"P", {"Graph"}}, {"Q", {"Graph"}}})),
        ParameterXML("G") + ParameterXML("Idx") + ParameterXML("P") + ParameterXML("Q"));
    auto* bar = rig.As<tl::CBar_X>("B");
    auto* marker = rig.As<tl::CBarMarker_X>("M");
    ASSERT_TRUE(bar != nullptr && marker != nullptr);
    using C = tl::ZCRGBAColor;
    EXPECT_EQ(bar->GetBarColors(), (std::vector<C>{{1, 2, 3, 4}, {0, 0, 0, 255}}));
    EXPECT_EQ(bar->GetHighlightColors(), (std::vector<C>{{9, 9, 9, 9}, {0, 0, 0, 255}}));
    EXPECT_EQ(bar->GetSwappedColors(), (std::vector<C>{tl::CBarBase_X::kDefaultSwappedColor}));
    EXPECT_EQ(bar->GetSwappedHighlightColors(), (std::vector<C>{tl::CBarBase_X::kDefaultSwappedColor}));
    EXPECT_EQ(bar->GetMarkColors().size(), 1u);
    EXPECT_EQ(bar->GetMarkHighlightColors(), bar->GetMarkColors());
    EXPECT_EQ(marker->GetBarColors(), (std::vector<C>{tl::CBarBase_X::kDefaultBarColor}));
    EXPECT_EQ(marker->GetMarkColors(), (std::vector<C>{tl::CBarBase_X::kDefaultMarkColor}));
    // The bar replaces its mark thickness with the area's height; the marker keeps it.
    EXPECT_EQ(bar->GetMarkThickness(), 20.0f);
    EXPECT_EQ(marker->GetMarkThickness(), 2.5f);
    EXPECT_EQ(bar->GetBarMargin(), 5);

    rig.SetState("Idx", 3);
    EXPECT_EQ(bar->GetColorIndex(), 3);
    auto e = ControlsRig::MouseEvent(20, 20);
    bool out = false;
    rig.Deliver(bar->MouseOver(e, true, &out));
    EXPECT_TRUE(bar->IsHovered());
    rig.Deliver(bar->MouseOver(e, false, &out));
    EXPECT_FALSE(bar->IsHovered());

    rig.SetState("P", 600);
    rig.SetState("Q", 300);
    EXPECT_EQ(marker->GetSide(), -1);
    rig.SetState("P", 300);
    EXPECT_EQ(marker->GetSide(), -1) << "a decided side is kept while the values are equal";
    rig.SetState("P", 100);
    EXPECT_EQ(marker->GetSide(), 1);

    // Written back: every list the reader would not make by itself (a
    // default list or a highlight list filled up from its own), the margin
    // and the thickness.
    EXPECT_EQ(
        ClassChildren(rig.WrittenXML(*bar)),
        "BarColor=\nBarColor=\nBarHighlightColor=\nBarHighlightColor=\nMarkColor=\nBarMargin=5\nMarkThickness=20\n");
    EXPECT_EQ(ClassChildren(rig.WrittenXML(*marker)), "BarMargin=5\nMarkThickness=2.5\n");

    auto up = ControlsRig::MouseEvent(20, 50);
    rig.Up(*marker, up);
    const auto release = marker->GetCursorPosOnRelease();
    rig.SetState("P", 900);
    auto twice = ControlsRig::MouseEvent(20, 50, {}, PVM::eClickDouble);
    rig.Up(*marker, twice);
    EXPECT_EQ(marker->GetCursorPosOnRelease(), release);
    auto alt = ControlsRig::MouseEvent(20, 50, {tl::eModifierAlt});
    if (marker->GetValueRect().PointInRect(alt.GetMouseLocation())) {
        rig.Up(*marker, alt);
        EXPECT_EQ(marker->GetCursorPosOnRelease(), release);
    }
}
