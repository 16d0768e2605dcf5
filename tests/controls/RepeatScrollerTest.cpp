// Repeat buttons, the fixed-state toggle and the scrollers of a real GUI
// under the manual clock: the repeat timeline, pausing off the button, the
// timer's life, scroll bar thumbs against python and rsvg-convert, paging,
// dragging and zooming, and the scroller button's steps.
#include "controls/CIncDec.h"
#include "controls/CScroller.h"

#include "platform/PlatformWindows.h"
#include "support/ControlsRig.h"
#include "support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
using namespace tolva_test;

namespace {

using Updates = std::vector<std::pair<uint32_t, double>>;

class RepeatControls : public testing::Test {
protected:
    void SetUp() override { tl::Platform::UseManualClock(1000); }
    void TearDown() override { tl::Platform::UseSystemClock(); }

    // Advances the clock in 0.1 s steps to the time (ms after the press),
    // pumping after each; the number of updates of the parameter.
    static size_t RunTo(ControlsRig& rig, uint32_t id, int& now, int until)
    {
        size_t n = 0;
        while (now < until) {
            tl::Platform::AdvanceManualClock(100);
            now += 100;
            tl::Platform::PumpWindowMessages();
            for (const auto& [p, s] : rig.TakeUpdates())
                n += p == id ? 1 : 0;
        }
        return n;
    }
};

std::string IncDecXML(const std::string& name, const std::string& settings, const std::string& param)
{
    return ControlXML(name, "IncDec", "10 10 40 20", settings, RegistrationsXML({{param.c_str(), {"MouseDown"}}}));
}

} // namespace

// The repeat timeline (time after the press -> steps sent so far) for the
// defaults, a single rate, three rates with two change times and a pause
// off the button; each step's value read back from the algorithm.
TEST_F(RepeatControls, TimelineUnderTheClock)
{
    struct Case {
        const char* what;
        const char* settings;
        // Pointer off the button at the first time, back at the second (0: never).
        int offAt, backAt;
        std::vector<std::pair<int, size_t>> timeline;
    } cases[] = {
        {"defaults", "", 0, 0, {{0, 1}, {500, 1}, {600, 2}, {700, 3}, {800, 4}, {1500, 11}}},
        {"single rate", "<Rates>0.3</Rates>", 0, 0, {{0, 1}, {200, 1}, {300, 2}, {600, 3}, {900, 4}, {1000, 4}}},
        {"three rates",
         "<Rates>0.5 0.2 0.1</Rates><WhenToChangeRates>0.5 1.1</WhenToChangeRates>",
         0,
         0,
         {{0, 1}, {400, 1}, {500, 2}, {600, 2}, {700, 3}, {900, 4}, {1000, 4}, {1100, 5}, {1200, 6}, {1300, 7}}},
        {"pause and resume", "", 250, 850, {{0, 1}, {800, 1}, {900, 2}, {1000, 3}, {1100, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlsRig rig(IncDecXML("I", c.settings, "P"), ParameterXML("P", 0, 1000, 1));
        auto* button = rig.As<tl::CIncDec>("I");
        ASSERT_NE(button, nullptr);
        const uint32_t id = rig.ParamID("P");
        rig.SetState("P", 100);
        rig.TakeUpdates();
        auto e = ControlsRig::MouseEvent(20, 20);
        rig.Down(*button, e);
        const Updates first = rig.TakeUpdates();
        ASSERT_EQ(first.size(), 1u);
        const double step = first[0].second - 100;
        EXPECT_GT(step, 0);
        size_t steps = 1;
        int now = 0;
        bool off = false, back = false;
        for (const auto& [when, expected] : c.timeline) {
            while (now < when) {
                const int next = now + 100;
                if (c.offAt != 0 && !off && c.offAt < next) {
                    e.SetMouseLocation({200, 200});
                    rig.Drag(*button, e, 0, 0);
                    off = true;
                }
                if (c.backAt != 0 && !back && c.backAt < next) {
                    e.SetMouseLocation({30, 15});
                    rig.Drag(*button, e, 0, 0);
                    back = true;
                }
                steps += RunTo(rig, id, now, next);
                if (off && !back) {
                    EXPECT_FALSE(button->IsPushed()) << "at " << now;
                }
            }
            EXPECT_EQ(steps, expected) << "at " << when << " ms";
            EXPECT_DOUBLE_EQ(rig.State("P"), 100 + step * double(steps)) << "at " << when << " ms";
        }
        EXPECT_TRUE(button->IsRunning());
        EXPECT_TRUE(button->IsPushed());
        rig.Up(*button, e);
        EXPECT_FALSE(button->IsRunning());
        EXPECT_FALSE(button->IsPushed());
        EXPECT_EQ(RunTo(rig, id, now, now + 1000), 0u) << "no step after the release";
    }
}

// "Resolution" and the rate lists from the description: a resolution of no
// positive finite length keeps 0.1 s (so the timer does not fire on every
// pump), wrong counts or rates and times that cannot be waited for give the
// defaults, a single rate is kept, "Constant" -1 steps down; the written
// settings read back the same.
TEST_F(RepeatControls, SettingsFromTheDescription)
{
    struct Case {
        const char* settings;
        double interval;
        std::vector<double> rates, when;
    } cases[] = {
        {"<Resolution>0</Resolution>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Resolution>-2</Resolution>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Resolution>nan</Resolution>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Resolution>inf</Resolution>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Resolution>0.05</Resolution>", 0.05, {0.6, 0.1}, {0.6}},
        {"<Rates>0.4 0.2 0.1</Rates><WhenToChangeRates>1</WhenToChangeRates>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Rates>0.4 -0.2</Rates><WhenToChangeRates>1</WhenToChangeRates>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Rates>0.4 0.2</Rates><WhenToChangeRates>nan</WhenToChangeRates>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Rates>0.4 0.2</Rates><WhenToChangeRates>0</WhenToChangeRates>", 0.1, {0.6, 0.1}, {0.6}},
        {"<Rates>0.25</Rates>", 0.1, {0.25}, {}},
        {"<Rates>0.4 0.2</Rates><WhenToChangeRates>1.5</WhenToChangeRates>", 0.1, {0.4, 0.2}, {1.5}},
    };
    std::string controls, params;
    for (size_t i = 0; i < std::size(cases); ++i)
        controls += IncDecXML("I" + std::to_string(i), cases[i].settings, "P");
    controls += IncDecXML("Down", "<Constant>-1</Constant>", "Q");
    ControlsRig rig(controls, ParameterXML("P", 0, 1000, 1) + ParameterXML("Q", 0, 1000, 1));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].settings);
        auto* b = rig.As<tl::CIncDec>(("I" + std::to_string(i)).c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetInterval(), cases[i].interval);
        EXPECT_EQ(b->GetRates(), cases[i].rates);
        EXPECT_EQ(b->GetWhenToChangeRates(), cases[i].when);
        EXPECT_EQ(b->GetConstant(), 1.0);
    }
    // A zero resolution would tick on every pump.
    auto* zero = rig.As<tl::CIncDec>("I0");
    auto e = ControlsRig::MouseEvent(20, 20);
    rig.Down(*zero, e);
    EXPECT_EQ(rig.TakeUpdates().size(), 1u);
    for (int i = 0; i < 10; ++i)
        tl::Platform::PumpWindowMessages();
    EXPECT_TRUE(rig.TakeUpdates().empty());
    rig.Up(*zero, e);

    auto* down = rig.As<tl::CIncDec>("Down");
    rig.SetState("Q", 500);
    rig.TakeUpdates();
    rig.Down(*down, e);
    rig.Up(*down, e);
    EXPECT_LT(rig.State("Q"), 500);

    // Written and read back by python: the settings as given, the toggle's after.
    auto* kept = rig.As<tl::CIncDec>("I10");
    const std::string dir = MakeTempDir("incdec");
    WriteFile(dir + "/c.xml", rig.WrittenXML(*kept));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/c.xml"}).status, 0);
    const ProcessResult py = RunPython(R"(
import sys, xml.etree.ElementTree as ET
cls = ET.parse(sys.argv[1]).getroot().find('Class')
print(cls.get('Type'), [(c.tag, [float(x) for x in (c.text or '').split()]) for c in cls])
)",
                                       {dir + "/c.xml"});
    EXPECT_EQ(py.out, "IncDec [('Constant', [1.0]), ('Resolution', [0.1]), ('Rates', [0.4, 0.2]), "
                      "('WhenToChangeRates', [1.5])]\n");
}

// Mouse-up and destruction stop the timer; a clone of a running button
// has a timer of its own that is not running; without the left button a
// press steps nothing and starts nothing.
TEST_F(RepeatControls, TimerLife)
{
    ControlsRig rig(IncDecXML("I", "", "P"), ParameterXML("P", 0, 1000, 1));
    auto* button = rig.As<tl::CIncDec>("I");
    ASSERT_NE(button, nullptr);
    const int before = tl::Platform::LiveTimerCount();
    auto right = ControlsRig::MouseEvent(20, 20, {}, PVM::eClickSingle, PVM::eMouseButtonRight);
    rig.Down(*button, right);
    EXPECT_TRUE(rig.TakeUpdates().empty());
    EXPECT_FALSE(button->IsRunning());

    auto e = ControlsRig::MouseEvent(20, 20);
    rig.Down(*button, e);
    EXPECT_EQ(tl::Platform::LiveTimerCount(), before + 1);
    std::unique_ptr<tl::ZCBaseControl> copy(button->Clone());
    auto* clone = dynamic_cast<tl::CIncDec*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsRunning());
    EXPECT_EQ(clone->GetRates(), button->GetRates());
    rig.Up(*button, e);
    EXPECT_EQ(tl::Platform::LiveTimerCount(), before);

    rig.Down(*clone, e);
    EXPECT_TRUE(clone->IsRunning());
    EXPECT_EQ(tl::Platform::LiveTimerCount(), before + 1);
    copy.reset();
    EXPECT_EQ(tl::Platform::LiveTimerCount(), before);
    tl::Platform::AdvanceManualClock(1000);
    tl::Platform::PumpWindowMessages();
    rig.TakeUpdates();
}

// A fixed-state toggle pressed twice sends the fixed state, then 0; a
// registration asking for a reset is not toggled.
TEST_F(RepeatControls, FixedStateToggleWithOff)
{
    const std::string regs = "<ParameterList><Param Name=\"F\"><RegisterType>MouseDown</RegisterType>"
                             "<RegisterType State=\"2\">FixedState</RegisterType></Param></ParameterList>";
    ControlsRig rig(ControlXML("T", "FixedStateToggleWithOff", "10 10 40 20", "", regs),
                    ParameterXML("F", 0, 0, 4, "toggle"));
    auto* toggle = rig.As<tl::CFixedStateToggleWithOff>("T");
    ASSERT_NE(toggle, nullptr);
    const uint32_t f = rig.ParamID("F");
    auto e = ControlsRig::MouseEvent(20, 20);
    for (double expected : {2.0, 0.0, 2.0}) {
        rig.Down(*toggle, e);
        rig.Up(*toggle, e);
        EXPECT_EQ(rig.TakeUpdates(), (Updates{{f, expected}}));
        EXPECT_EQ(rig.State("F"), expected);
    }
    std::unique_ptr<tl::ZCBaseControl> copy(toggle->Clone());
    EXPECT_NE(dynamic_cast<tl::CFixedStateToggleWithOff*>(copy.get()), nullptr);
}

namespace {

// A scroll bar over "S" (states 0..1000, one per value) and "Z" (0..4).
std::string ScrollerXML(const std::string& name, const std::string& rect, const std::string& direction,
                        const std::string& settings = "")
{
    return ControlXML(name, "Scrollbar", rect, settings,
                      "<Direction>" + direction + "</Direction>" +
                          RegistrationsXML({{"S", {"ScrollY"}}, {"Z", {"ZoomY"}}}));
}

const std::string kScrollParams = ParameterXML("S", 0, 1000, 1) + ParameterXML("Z", 0, 4, 0.001);

} // namespace

// Thumbs of a vertical and a horizontal bar for zoom 0 (taken as 1), 1, 2, 4
// and scroll 0, 0.5, 1 against python's table; a zoom-4 drawing rendered by
// rsvg-convert shows the black bar and the thumb colour where the table says.
TEST_F(RepeatControls, ScrollerThumbsAgainstPython)
{
    ControlsRig rig(ScrollerXML("V", "10 10 20 200", "vertical") + ScrollerXML("H", "50 10 300 16", "horizontal"),
                    kScrollParams);
    auto* v = rig.As<tl::CScroller>("V");
    auto* h = rig.As<tl::CScroller>("H");
    ASSERT_TRUE(v != nullptr && h != nullptr);
    EXPECT_EQ(v->GetMinThumbHeight(), 20);
    EXPECT_EQ(v->GetMinThumbWidth(), 15);
    EXPECT_EQ(h->GetMinThumbWidth(), 30);
    EXPECT_EQ(h->GetMinThumbHeight(), 15);
    EXPECT_FALSE(v->GetControlFlag(tl::eDisplayCursor));
    std::string ours;
    for (double zoom : {0.0, 1.0, 2.0, 4.0})
        for (double scroll : {0.0, 500.0, 1000.0}) {
            rig.SetState("Z", zoom * 250);
            rig.SetState("S", scroll);
            for (tl::CScroller* s : {v, h}) {
                const auto& r = s->GetThumbRect();
                ours += std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                        std::to_string(r.bottom) + (s == v ? " | " : "\n");
            }
        }
    const ProcessResult expected = RunPython(R"(
import math
rnd = lambda x: math.floor(x + 0.5)
def thumb(l, t, w, h, vertical, z, s):
    z = z if z > 0 else 1
    if vertical:
        length = max(rnd(h / z), 15 if h / 10 < 16 else h / 10)
        top = t + rnd((1 - s) * (h - length))
        return (l, top, l + w, int(top + length))
    length = max(rnd(w / z), 15 if w / 10 < 16 else w / 10)
    left = l + rnd((w - length) * s)
    return (left, t, int(left + length), t + h)
for z in (0, 1, 2, 4):
    for s in (0, 0.5, 1):
        a = thumb(10, 10, 20, 200, True, z, s)
        b = thumb(50, 10, 300, 16, False, z, s)
        print('%d %d %d %d | %d %d %d %d' % (a + b))
)");
    ASSERT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(ours, expected.out);

    // Zoom 4, scroll 0.5: the thumb spans y 85..135 of the bar at 10..210.
    rig.SetState("Z", 1000);
    rig.SetState("S", 500);
    EXPECT_EQ(v->GetThumbRect(), (tl::ZURect<short>(85, 10, 135, 30)));
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    ControlsRig::DrawInto(writer, *v);
    const auto pixels = ControlsRig::RenderedPixels(
        writer, 400, 300, {{20, 20}, {20, 82}, {20, 88}, {20, 132}, {20, 138}, {20, 200}, {11, 110}});
    const std::array<int, 4> black{0, 0, 0, 255}, thumb{0x76, 0x7C, 0x7F, 255};
    const std::vector<std::array<int, 4>> want{black, black, thumb, thumb, black, black, thumb};
    EXPECT_EQ(pixels, want);
}

// Paging beside the thumb by ten differing states; dragging a vertical
// thumb that fills its bar changes nothing (no infinite state); dragging a
// horizontal thumb to the far right sends 1000; Alt on the thumb hides the
// pointer and zooms; touch reaches the mouse operations; "ScrollColor" is
// written unless it is black.
TEST_F(RepeatControls, ScrollerPagesDragsAndZooms)
{
    ControlsRig rig(ScrollerXML("V", "10 10 20 200", "vertical") +
                        ScrollerXML("H", "50 10 300 16", "horizontal",
                                    "<ScrollColor red=\"10\" green=\"20\" blue=\"30\" alpha=\"255\"/>") +
                        ScrollerXML("K", "50 40 300 16", "horizontal",
                                    "<ScrollColor red=\"0\" green=\"0\" blue=\"0\" alpha=\"128\"/>"),
                    kScrollParams);
    auto* v = rig.As<tl::CScroller>("V");
    auto* h = rig.As<tl::CScroller>("H");
    ASSERT_TRUE(v != nullptr && h != nullptr);
    const uint32_t s = rig.ParamID("S"), z = rig.ParamID("Z");
    rig.SetState("Z", 1000); // zoom 4
    rig.SetState("S", 500);
    rig.TakeUpdates();
    // Below the vertical thumb (85..135) pages down, above it up.
    auto below = ControlsRig::MouseEvent(20, 180);
    rig.Down(*v, below);
    rig.Up(*v, below);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{s, 490}}));
    auto above = ControlsRig::MouseEvent(20, 15);
    rig.Down(*v, above);
    rig.Up(*v, above);
    EXPECT_EQ(rig.TakeUpdates(), (Updates{{s, 500}}));

    // Zoom 1: the thumb fills the bar; dragging it keeps the state.
    rig.SetState("Z", 250);
    rig.TakeUpdates();
    ASSERT_EQ(v->GetThumbRect(), v->GetDrawableRect());
    auto grab = ControlsRig::MouseEvent(20, 100);
    rig.Down(*v, grab);
    EXPECT_TRUE(v->IsDragging());
    grab.SetMouseLocation({20, 130});
    rig.Drag(*v, grab, 0, 30);
    for (const auto& [id, state] : rig.TakeUpdates()) {
        EXPECT_TRUE(std::isfinite(state));
        if (id == s) {
            EXPECT_EQ(state, 500);
        }
    }
    EXPECT_EQ(rig.State("S"), 500);
    rig.Up(*v, grab);

    // The horizontal thumb at zoom 4 (75 wide) dragged far right.
    rig.SetState("Z", 1000);
    rig.SetState("S", 0);
    rig.TakeUpdates();
    const auto t = h->GetThumbRect();
    EXPECT_EQ(t, (tl::ZURect<short>(10, 50, 26, 125)));
    auto drag = ControlsRig::MouseEvent(80, 18);
    rig.Down(*h, drag);
    drag.SetMouseLocation({390, 18});
    rig.Drag(*h, drag, 310, 0);
    EXPECT_EQ(rig.State("S"), 1000);
    rig.Up(*h, drag);

    // Alt on the thumb: the pointer hides and a drag zooms.
    rig.TakeUpdates();
    const auto t2 = h->GetThumbRect();
    auto alt = ControlsRig::MouseEvent(short(t2.left + 5), 18, {tl::eModifierAlt});
    bool hide = false;
    rig.Down(*h, alt, &hide);
    EXPECT_TRUE(hide);
    rig.Drag(*h, alt, -100, 0);
    EXPECT_LT(rig.State("Z"), 1000);
    EXPECT_EQ(rig.State("S"), 1000);
    rig.Up(*h, alt);

    // Touch: a tap beside the thumb pages like a click.
    rig.SetState("S", 500);
    rig.TakeUpdates();
    auto tap = ControlsRig::MouseEvent(20, 200);
    bool handled = false;
    tl::ZURect<double> limits;
    rig.Deliver(v->TouchDown(tap, &limits, handled));
    rig.Deliver(v->TouchUp(tap));
    EXPECT_EQ(rig.State("S"), 490);
    (void)z;

    // Written back.
    const std::string dir = MakeTempDir("scroll");
    std::string lines;
    for (const char* name : {"V", "H", "K"}) {
        WriteFile(dir + "/" + name + ".xml", rig.WrittenXML(*rig.Control(name)));
        EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/" + name + ".xml"}).status, 0);
    }
    const ProcessResult py = RunPython(R"(
import sys, xml.etree.ElementTree as ET
for n in ('V', 'H', 'K'):
    c = ET.parse(sys.argv[1] + '/' + n + '.xml').getroot().find('Class').find('ScrollColor')
    print(n, None if c is None else (c.get('red'), c.get('green'), c.get('blue')))
)",
                                       {dir});
    // The default colour is left out; black is written like any other.
    EXPECT_EQ(py.out, "V None\nH ('10', '20', '30')\nK ('0', '0', '0')\n");
}

namespace {

std::string ScrollerButtonXML(const std::string& name, const std::string& settings)
{
    return ControlXML(name, "ScrollerButton", "10 10 20 20", settings,
                      RegistrationsXML({{"S", {"ScrollX"}}, {"Z", {"ZoomX"}}}));
}

} // namespace

// The scroller button scrolls by one constant's worth of view, the same
// size both ways and smaller as the zoom grows; a zoom button of constant
// 2 doubles the zoom at every step; neither type sends nothing.
TEST_F(RepeatControls, ScrollerButtonSteps)
{
    ControlsRig rig(ScrollerButtonXML("Up", "<IncDecTypeScroll/><Constant>1</Constant>") +
                        ScrollerButtonXML("Down", "<IncDecTypeScroll/><Constant>-1</Constant>") +
                        ScrollerButtonXML("Zoom", "<IncDecTypeZoom/><Constant>2</Constant>") +
                        ScrollerButtonXML("None", "<Constant>2</Constant>"),
                    ParameterXML("S", 0, 100, 0.001) + ParameterXML("Z", 0, 16, 0.001));
    auto* up = rig.As<tl::CScrollerButton>("Up");
    auto* down = rig.As<tl::CScrollerButton>("Down");
    auto* zoom = rig.As<tl::CScrollerButton>("Zoom");
    auto* none = rig.As<tl::CScrollerButton>("None");
    ASSERT_TRUE(up && down && zoom && none);
    EXPECT_EQ(none->GetIncDecType(), tl::CScrollerButton::eIncDecNeither);
    const uint32_t s = rig.ParamID("S"), z = rig.ParamID("Z");
    auto realWorld = [&](uint32_t id) { return rig.alg->GetParamRealWorld(id); };
    auto press = [&](tl::CScrollerButton* b) {
        auto e = ControlsRig::MouseEvent(20, 20);
        rig.Down(*b, e);
        rig.Up(*b, e);
    };
    struct Step {
        double zoom;
        tl::CScrollerButton* button;
        double scrollAfter;
    } steps[] = {{1, down, 49}, {1, up, 51}, {2, up, 50.5}, {2, down, 49.5}, {4, down, 49.75}, {4, up, 50.25}};
    for (const Step& st : steps) {
        rig.SetState("Z", st.zoom / 16 * 1000);
        rig.SetState("S", 500);
        ASSERT_NEAR(realWorld(s), 50, 1e-9);
        ASSERT_NEAR(realWorld(z), st.zoom, 1e-9);
        press(st.button);
        EXPECT_NEAR(realWorld(s), st.scrollAfter, 1e-6) << "zoom " << st.zoom;
    }
    rig.SetState("Z", 1000.0 / 16);
    for (double expected : {2.0, 4.0, 8.0}) {
        press(zoom);
        EXPECT_NEAR(realWorld(z), expected, 1e-6);
    }
    rig.TakeUpdates();
    press(none);
    EXPECT_TRUE(rig.TakeUpdates().empty());

    // The type's element is written before the repeat settings.
    const std::string dir = MakeTempDir("sbutton");
    WriteFile(dir + "/c.xml", rig.WrittenXML(*zoom));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", dir + "/c.xml"}).status, 0);
    const ProcessResult py = RunPython(R"(
import sys, xml.etree.ElementTree as ET
print([c.tag for c in ET.parse(sys.argv[1]).getroot().find('Class')][:3])
)",
                                       {dir + "/c.xml"});
    EXPECT_EQ(py.out, "['IncDecTypeZoom', 'Constant', 'Resolution']\n");
}

// The repeat button's own operation comes right after the toggle's table
// (the control table, then the entries of the overriders of its other
// bases), and the scroller button fills the same slot.
TEST(RepeatSlots, UpdateValueFollowsTheToggleTable)
{
    const long last = Slot(&tl::CToggle_X::StnGUI);
    EXPECT_GT(last, Slot(&tl::ZCGUIControl::ShouldDisableGUIControl));
    EXPECT_EQ(Slot(&tl::CIncDec::UpdateValue), last + 1);
    EXPECT_EQ(Slot(&tl::CScrollerButton::UpdateValue), last + 1);
}
