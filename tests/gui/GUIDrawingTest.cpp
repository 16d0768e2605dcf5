#include "gui/CStandardGUI_X.h"

#include "GUIDrawingRig.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// One line per command, as the python decoder reads it: data records by
// purpose and text, stream and frame heads by length, owner and rectangle,
// images by id, position and clip, shapes by method, colour, width, pattern.
std::string Commands(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const std::string dir = MakeTempDir("gs");
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    WriteFile(dir + "/s.bin", std::string(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize()));
    const auto out = RunPython(R"(
import json, subprocess, sys
records = json.loads(subprocess.run(['/usr/bin/python3', sys.argv[1], '--json', sys.argv[2]],
                                    capture_output=True, check=True).stdout)
for r in records:
    if r['command'] == 'data':
        line = ['data', r['purpose'], r.get('text', r['count'])]
    elif r['id'] in ('BSTM', 'BFRM'):
        line = [r['id'], r['length'], r['owner'], *r['rect']] + ([r['name']] if 'name' in r else [])
    elif r['id'] == 'ePNG':
        line = ['ePNG', r['resid'], *r['draw_rect'], *r['clip_rect']]
    elif r['id'] == 'dVIN':
        line = ['dVIN', r['method'], *r['color'], r['width'], r['pattern']]
    else:
        line = [r['id']]
    print(' '.join(str(x) for x in line))
)",
                               {TOLVA_TEST_SUPPORT_DIR "/gs_decode.py", dir + "/s.bin"});
    EXPECT_EQ(out.status, 0) << out.out;
    return out.out;
}

std::string Stream(tl::CStandardGUI_X& gui, bool remarks = true)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(remarks);
    EXPECT_EQ(gui.GetDrawInstructions(writer), tl::eNoErr);
    return writer.GetStreamMemObj().GetPtrSize() == 0 ? std::string() : Commands(writer);
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const std::string kView = "<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"200\" height=\"100\"/></ViewRect_List>";

} // namespace

// The whole stream of a small GUI in its order: head, resource base,
// clip, background (images of id -1 or outside the view skipped), toolbar
// buttons, controls that are neither children nor hidden, each in a frame
// owned by its object, and the white selection rectangle last.
TEST(GUIDrawing, StreamHoldsItsPartsInOrder)
{
    DrawingRig rig;
    rig.Read(kView +
             "<Pict_List><Image Type=\"Base\" ResID=\"7\"/><Image Type=\"Base\" ResID=\"-1\"/>"
             "<Image Type=\"Base\" ResID=\"8\"><PositionRect left=\"20\" top=\"10\" width=\"30\" height=\"30\"/>"
             "</Image><Image Type=\"Base\" ResID=\"9\"><PositionRect left=\"300\" top=\"0\" width=\"10\" "
             "height=\"10\"/></Image></Pict_List>"
             "<ToolBarControl_List><ToolButton Name=\"H\" type=\"Help\"><ControlRect left=\"150\" top=\"2\" "
             "width=\"20\" height=\"10\"/></ToolButton></ToolBarControl_List>"
             "<Control_List>" +
             Knob("A", "10 20 30 40", "<Flags><DefaultDraw/></Flags>") +
             Knob("Child", "12 22 5 5", "<Flags><DefaultDraw/><ChildControl/></Flags>") +
             Knob("Gone", "60 20 5 5", "<Flags><DefaultDraw/><Hidden/></Flags>") + "</Control_List>");
    ASSERT_EQ(rig.gui.GetNumGUIControllers(), 3u);
    ASSERT_EQ(rig.gui.GetNumToolbarButtons(), 1u);
    rig.gui.m_Drag.selectRect = tl::ZURect<short>(5, 6, 50, 90);
    const tl::ZCGUIControl* a = rig.Control("A");
    const tl::X_CToolbarButton* help = rig.gui.GetToolbarButton(0);
    const std::string stream = Stream(rig.gui);
    const std::string expected = "BSTM 112 0 0 0 200 100 Drawn\n"
                                 "data RURL " +
                                 rig.bundle.path +
                                 "\n"
                                 "cRIN\n"
                                 "data #REM BasePict\n"
                                 "ePNG 7 0 0 0 0 0 0 200 100\n"
                                 "data #REM BasePict\n"
                                 "ePNG 8 20 10 0 0 0 0 200 100\n"
                                 "data #REM ToolbarButton \"H\" (Help)\n"
                                 "BFRM 32 " +
                                 std::to_string(DrawingRig::Owner(help)) + " 150 2 20 10\n";
    ASSERT_EQ(stream.substr(0, expected.size()), expected) << stream;
    const std::string control = "data #REM Control \"A\" (Knob)\n"
                                "BFRM 32 " +
                                std::to_string(DrawingRig::Owner(a)) +
                                " 10 20 30 40\n"
                                "data pnt2 8\n"
                                "dVIN poly 220 220 220 255 1.0 65535\n"
                                "data pnt2 10\n"
                                "dVIN strp 0 0 0 255 1.0 65535\n"
                                "EFRM\n"
                                "data pnt2 10\n"
                                "dVIN strp 255 255 255 255 1.0 65535\n"
                                "ESTM\n";
    ASSERT_GE(stream.size(), control.size());
    EXPECT_EQ(stream.substr(stream.size() - control.size()), control) << stream;
    EXPECT_EQ(Count(stream, "Child"), 0u);
    EXPECT_EQ(Count(stream, "Gone"), 0u);

    // Without remarks the same stream has none; an empty selection writes no
    // wire rectangle.
    rig.gui.m_Drag.selectRect = tl::ZURect<short>(5, 6, 5, 90);
    const std::string plain = Stream(rig.gui, false);
    EXPECT_EQ(Count(plain, "#REM"), 0u) << plain;
    EXPECT_EQ(Count(plain, "255 255 255 255"), 0u) << plain;
    EXPECT_EQ(Count(plain, "BFRM"), 2u) << plain;
}

// Without "NoAlwaysDraw" every stream is full; with it exactly two after a
// request, then only what changed; "DropBaseImage" leaves out the
// background and "NoImages" writes nothing at all.
TEST(GUIDrawing, FullAndIncrementalStreams)
{
    const std::string body = kView + "<Pict_List><Image Type=\"Base\" ResID=\"7\"/></Pict_List><Control_List>" +
                             Knob("A", "0 0 10 10") + Knob("B", "20 0 10 10") + Knob("C", "40 0 10 10") +
                             "</Control_List>";
    struct Case {
        const char* flags;
        int fullStreams; // of the first three after FinishCreate
        bool background;
    };
    for (const Case& c : {Case{"", 3, true}, Case{"<NoAlwaysDraw/>", 2, true}, Case{"<DropBaseImage/>", 3, false},
                          Case{"<NoAlwaysDraw/><DropBaseImage/>", 2, false}}) {
        DrawingRig rig;
        rig.Read(body + "<Flag_List>" + c.flags + "</Flag_List>");
        ASSERT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
        for (int i = 0; i < 3; ++i) {
            const std::string s = Stream(rig.gui);
            const bool full = i < c.fullStreams;
            EXPECT_EQ(Count(s, "BasePict"), full && c.background ? 1u : 0u) << c.flags << i << s;
            EXPECT_EQ(Count(s, "BFRM"), full ? 3u : 0u) << c.flags << i << s;
        }
        // One changed control: only it, in the next two streams.
        rig.Control("B")->SetNeedToRedrawControl();
        const bool always = std::string(c.flags).find("NoAlwaysDraw") == std::string::npos;
        for (int i = 0; i < 3; ++i) {
            const std::string s = Stream(rig.gui);
            EXPECT_EQ(Count(s, "BFRM"), always ? 3u : i < 2 ? 1u : 0u) << c.flags << i << s;
            EXPECT_EQ(Count(s, "Control \"B\""), always || i < 2 ? 1u : 0u) << c.flags << i << s;
        }
        rig.gui.SetNeedToRedrawGUI();
        EXPECT_EQ(Count(Stream(rig.gui), "BFRM"), 3u) << c.flags;
        EXPECT_EQ(Count(Stream(rig.gui), "BFRM"), 3u) << c.flags;
        EXPECT_EQ(Count(Stream(rig.gui), "BFRM"), always ? 3u : 0u) << c.flags;
    }
    DrawingRig rig;
    rig.Read(body + "<Flag_List><NoImages/></Flag_List>");
    rig.gui.SetNeedToRedrawGUI();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(rig.gui.GetDrawInstructions(writer), tl::eNoErr);
    EXPECT_EQ(writer.GetStreamMemObj().GetPtrSize(), 0u);
    EXPECT_EQ(rig.gui.GetRedrawCounter(), 2) << "a stream not written counts for nothing";
}

// A control whose hover text shows, or has just gone, is asked for again in
// the next stream, drawn or not, shown or not.
TEST(GUIDrawing, HoverAsksForTheNextStream)
{
    DrawingRig rig;
    rig.Read(kView + "<Control_List>" + Knob("A", "0 0 10 10") + Knob("H", "20 0 10 10", "<Flags><Hidden/></Flags>") +
             Knob("Z", "40 0 10 10") + "</Control_List><Flag_List><NoAlwaysDraw/></Flag_List>");
    ASSERT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    Stream(rig.gui);
    Stream(rig.gui);
    tl::ZCGUIControl* a = rig.Control("A");
    tl::ZCGUIControl* h = rig.Control("H");
    ASSERT_FALSE(a->NeedToRedrawControl());
    a->SetMouseDownOnHover();
    h->SetMouseDownOnHover();
    std::string drawn;
    for (int i = 0; i < 3; ++i) {
        const std::string s = Stream(rig.gui);
        drawn += std::to_string(Count(s, "Control \"A\"")) + std::to_string(Count(s, "Control \"H\""));
    }
    EXPECT_EQ(drawn, "001010"); // marked by the first stream, then drawn while shown
    EXPECT_TRUE(h->NeedToRedrawControl()) << "marked, though hidden";
    // Gone: one more request after it went off, then nothing.
    a->ClearMouseHover();
    a->ClearMouseHover();
    drawn.clear();
    for (int i = 0; i < 4; ++i)
        drawn += std::to_string(Count(Stream(rig.gui), "Control \"A\""));
    EXPECT_EQ(drawn, "1100");
    EXPECT_EQ(Count(Stream(rig.gui), "Control \"Z\""), 0u);
}

namespace {

// A control that, while it draws, asks for two others to be drawn.
class MarkingControl : public tl::ZCGUIControl {
public:
    using ZCGUIControl::ZCGUIControl;
    int GetDrawInstructions(tl::tlGS::ZCGraphicStreamBinaryWriter& writer) override
    {
        for (tl::ZCGUIControl* c : marks)
            c->SetNeedToRedrawControl();
        return ZCGUIControl::GetDrawInstructions(writer);
    }
    std::vector<tl::ZCGUIControl*> marks;
};

// The controls an incremental stream draws, by name, in stream order.
std::string Drawn(DrawingRig& rig)
{
    std::string names;
    const std::string s = Stream(rig.gui);
    for (size_t at = s.find("Control \""); at != std::string::npos; at = s.find("Control \"", at + 1)) {
        const size_t from = at + 9;
        names += (names.empty() ? "" : " ") + s.substr(from, s.find('"', from) - from);
    }
    return names;
}

} // namespace

// An incremental stream draws the controls marked since they were last drawn
// in the order of the control list, whatever the order of the marks, also
// after the list changed in place; a control marked while others draw comes
// in the same stream when it stands later in the list.
TEST(GUIDrawing, IncrementalStreamsDrawTheMarkedControlsInListOrder)
{
    DrawingRig rig;
    std::string list;
    for (int i = 0; i < 8; ++i)
        list += Knob("K" + std::to_string(i), std::to_string(i * 20) + " 0 10 10");
    rig.Read(kView + "<Control_List>" + list + "</Control_List><Flag_List><NoAlwaysDraw/></Flag_List>");
    auto* marking = new MarkingControl(&rig.gui);
    marking->SetName(tl::ZCFixedString<63>("M"));
    marking->SetDrawableRect(tl::ZURect<short>(20, 0, 30, 10));
    rig.gui.m_Controls.insert(rig.gui.m_Controls.begin() + 3, marking);
    ASSERT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    EXPECT_EQ(Drawn(rig), "K0 K1 K2 M K3 K4 K5 K6 K7");
    Drawn(rig);
    ASSERT_EQ(Drawn(rig), "");
    auto k = [&](int i) { return rig.Control(("K" + std::to_string(i)).c_str()); };

    k(6)->SetNeedToRedrawControl();
    k(1)->SetNeedToRedrawControl();
    k(4)->SetNeedToRedrawControl();
    EXPECT_EQ(Drawn(rig), "K1 K4 K6");
    EXPECT_EQ(Drawn(rig), "K1 K4 K6");
    EXPECT_EQ(Drawn(rig), "");

    // M marks K7, after it, and K0, before it.
    marking->marks = {k(7), k(0)};
    marking->SetNeedToRedrawControl();
    EXPECT_EQ(Drawn(rig), "M K7");
    EXPECT_EQ(Drawn(rig), "K0 M K7");
    EXPECT_EQ(Drawn(rig), "K0");
    EXPECT_EQ(Drawn(rig), "");
    marking->marks.clear();

    // Hidden controls wait; two controls change places in the same list.
    k(2)->Hide();
    k(2)->SetNeedToRedrawControl();
    k(5)->SetNeedToRedrawControl();
    std::swap(rig.gui.m_Controls[1], rig.gui.m_Controls[6]); // K1 and K5
    k(1)->SetNeedToRedrawControl();
    EXPECT_EQ(Drawn(rig), "K5 K1");
    k(2)->Show();
    EXPECT_EQ(Drawn(rig), "K5 K2 K1");
    EXPECT_EQ(Drawn(rig), "K2");
    EXPECT_EQ(Drawn(rig), "");

    // A marked control out of the list is drawn once it is back; a deleted
    // one is not drawn at all.
    tl::ZCGUIControl* out = k(3);
    rig.gui.m_Controls.erase(std::find(rig.gui.m_Controls.begin(), rig.gui.m_Controls.end(), out));
    out->SetNeedToRedrawControl();
    k(7)->SetNeedToRedrawControl();
    EXPECT_EQ(Drawn(rig), "K7");
    rig.gui.m_Controls.insert(rig.gui.m_Controls.begin(), out);
    EXPECT_EQ(Drawn(rig), "K3 K7");
    k(4)->SetNeedToRedrawControl();
    ASSERT_EQ(rig.gui.DeleteControl(k(4), true), tl::eNoErr);
    EXPECT_EQ(Drawn(rig), "K3");
    EXPECT_EQ(Drawn(rig), "");
}

namespace {

// Edit modes whose overlay is one remark.
class OverlayEditModes : public tl::CTolvaEditModes_X {
public:
    void SetGUIEditorMode_Move() override {}
    void SetGUIEditorMode_Resize() override {}
    void ExitGUIEditorMode() override {}
    int GetDrawInstructions(tl::tlGS::ZCGraphicStreamBinaryWriter& writer) override
    {
        writer.Remark("overlay");
        return 0;
    }
};

} // namespace

// The edit modes' overlay closes the stream while the algorithm's edit mode
// is on; the scissor rectangle is the view while its offset is 0.
TEST(GUIDrawing, EditModesOverlayAndScissors)
{
    DrawingRig rig;
    rig.Read("<ViewRect_List><Rect left=\"10\" top=\"5\" width=\"200\" height=\"100\"/></ViewRect_List>");
    EXPECT_EQ(rig.gui.GetRectToLimitDrawWithScissors(), tl::ZURect<short>(5, 10, 105, 210));
    rig.gui.m_EditModes = std::make_unique<OverlayEditModes>();
    for (bool on : {false, true}) {
        rig.alg.m_EditModeEnabled = on;
        const std::string s = Stream(rig.gui);
        EXPECT_EQ(s.ends_with("data #REM overlay\nESTM\n"), on) << s;
    }
}

// The stream's name is the short name cut to 63 characters and a NUL; the
// head stays 112 bytes.
TEST(GUIDrawing, LongShortNamesAreCutInAHeadOfFixedSize)
{
    for (size_t length : {0u, 1u, 62u, 63u, 64u, 70u}) {
        const std::string name(length, 'n');
        DrawingRig rig({{"Other", {{"1", "<x/>"}}}}, name.c_str());
        rig.Read(kView);
        const std::string s = Stream(rig.gui);
        const std::string head = s.substr(0, s.find('\n'));
        const std::string kept = name.substr(0, 63);
        EXPECT_EQ(head, "BSTM 112 0 0 0 200 100 " + kept) << length;
    }
}

// A background asked for inside a rectangle: each image that meets it, at
// its place relative to the rectangle and clipped to the rectangle's size,
// from the current picture vector only.
TEST(GUIDrawing, BackgroundInsideARectangle)
{
    DrawingRig rig;
    rig.Read(kView +
             "<Pict_List><Image Type=\"Base\" ResID=\"1\"/>"
             "<Image Type=\"Base\" ResID=\"2\"><PositionRect left=\"50\" top=\"40\" width=\"10\" height=\"10\"/>"
             "</Image>"
             "<AdditionalImageList><Image Type=\"Base\" ResID=\"3\"/></AdditionalImageList></Pict_List>");
    struct Case {
        unsigned vector;
        tl::ZURect<short> rect;
        const char* expected;
    };
    for (const Case& c :
         {Case{0, tl::ZURect<short>(30, 45, 60, 80),
               "data #REM BasePict\nePNG 1 -45 -30 0 0 0 0 35 30\n"
               "data #REM BasePict\nePNG 2 5 10 0 0 0 0 35 30\n"},
          // Touching edges do not meet.
          Case{0, tl::ZURect<short>(0, 0, 40, 200), "data #REM BasePict\nePNG 1 0 0 0 0 0 0 200 40\n"},
          Case{1, tl::ZURect<short>(30, 45, 60, 80), "data #REM BasePict\nePNG 3 -45 -30 0 0 0 0 35 30\n"},
          Case{5, tl::ZURect<short>(30, 45, 60, 80),
               "data #REM BasePict\nePNG 1 -45 -30 0 0 0 0 35 30\n"
               "data #REM BasePict\nePNG 2 5 10 0 0 0 0 35 30\n"}}) {
        rig.gui.SetCurrentBasePictVec(c.vector);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        writer.ActivateRemarks(true);
        EXPECT_EQ(rig.gui.GetDrawInstructionsBasePict(writer, c.rect), tl::eNoErr);
        EXPECT_EQ(Commands(writer), c.expected) << c.vector;
    }
    rig.gui.ClearBasePicts();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    EXPECT_EQ(rig.gui.GetDrawInstructionsBasePict(writer, tl::ZURect<short>(0, 0, 100, 200)), tl::eNoErr);
    EXPECT_EQ(writer.GetStreamMemObj().GetPtrSize(), 0u);
}

// One control in its frame, without its background and without touching
// its redraw count; nothing for an index past the list.
TEST(GUIDrawing, OneControlByIndex)
{
    DrawingRig rig;
    rig.Read(kView + "<Control_List>" + Knob("A", "0 0 10 10") +
             Knob("B", "20 5 10 10", "<Flags><DefaultDraw/></Flags>") +
             "</Control_List><Flag_List><NoAlwaysDraw/></Flag_List>");
    tl::ZCGUIControl* b = rig.Control("B");
    b->SetNeedToRedrawControl();
    const int before = b->GetRedrawCount();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    EXPECT_EQ(rig.gui.GetDrawInstructionsForControl(1, writer), tl::eNoErr);
    EXPECT_EQ(Commands(writer), "data #REM Control \"B\" (Knob)\nBFRM 32 " + std::to_string(DrawingRig::Owner(b)) +
                                    " 20 5 10 10\ndata pnt2 8\ndVIN poly 220 220 220 255 1.0 65535\n"
                                    "data pnt2 10\ndVIN strp 0 0 0 255 1.0 65535\nEFRM\n");
    EXPECT_EQ(b->GetRedrawCount(), before);
    for (unsigned index : {2u, 3u, 1000u}) {
        tl::tlGS::ZCGraphicStreamBinaryWriter none(0);
        EXPECT_EQ(rig.gui.GetDrawInstructionsForControl(index, none), tl::eNoErr);
        EXPECT_EQ(none.GetStreamMemObj().GetPtrSize(), 0u) << index;
    }
}

namespace {

std::string DesktopFile(const std::string& leaf)
{
    tl::FM::ZCStPath desktop(tl::eUserDomain, tl::eDesktopFolder);
    return std::string(desktop.c_str()) + "/" + leaf;
}

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// A 200 x 100 GUI over a blue background image, one default-drawn control,
// one whose drawing carries a block that goes by pointer, and a selection.
struct FileRig : DrawingRig {
    FileRig()
    {
        alg.SetAlgName("Drawn Alg");
        const auto made = RunPython(R"(
import os, sys
from PIL import Image
folder = os.path.join(sys.argv[1], 'Contents', 'Resources', 'PNG_')
os.makedirs(folder, exist_ok=True)
Image.new('RGBA', (200, 100), (0, 0, 255, 255)).save(os.path.join(folder, '7.png'))
)",
                                    {bundle.path});
        EXPECT_EQ(made.status, 0) << made.out;
        Read(kView + "<Pict_List><Image Type=\"Base\" ResID=\"7\"/></Pict_List><Control_List>" +
             Knob("A", "20 20 40 30", "<Flags><DefaultDraw/></Flags>") +
             "<cCONTROLLER Name=\"Big\"><Class "
             "Type=\"BigData\"/><ControlRect left=\"100\" top=\"60\" width=\"10\" height=\"10\"/></cCONTROLLER>" +
             "</Control_List>");
        gui.m_Drag.selectRect = tl::ZURect<short>(10, 120, 50, 180);
        writer.ActivateRemarks(true);
        EXPECT_EQ(gui.GetDrawInstructions(writer), tl::eNoErr);
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer{0};
};

} // namespace

// A stream written to a ".gs" file leaves the process: every data block is
// inline, so the python decoder (which refuses pointers) reads all of it,
// the big block's values included.
TEST(GUIDrawingFiles, GraphicStreamFileCarriesItsDataInline)
{
    FileRig rig;
    ASSERT_EQ(rig.gui.GetDataPtrThreshold(), 128u);
    ASSERT_EQ(rig.gui.WriteGraphicStreamToFile(rig.writer, "gs"), tl::eNoErr);
    const std::string file = DesktopFile("Drawn Alg.gs");
    EXPECT_EQ(ModeOf(file), 0644u);
    const auto out = RunPython(R"(
import sys
sys.path.insert(0, sys.argv[1])
import gs_decode
records = gs_decode.decode(open(sys.argv[2], 'rb').read())
big = [r for r in records if r['command'] == 'data' and r['count'] == 128]
print(len(records), big[0]['type'], big[0]['values'][0], big[0]['values'][127])
)",
                               {TOLVA_TEST_SUPPORT_DIR, file});
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_NE(out.out.find(" 16in 1000 1127\n"), std::string::npos) << out.out;
    // The in-process stream is the one that went by pointer.
    tl::Utils::ZCStMemObj& bytes = rig.writer.GetStreamMemObj();
    EXPECT_LT(bytes.GetPtrSize(), ReadFile(file).size());
}

// "yaml" and "graph_data" hold the YAML dump, "svg" the rendering; any other
// format writes nothing.
TEST(GUIDrawingFiles, YamlAndSvgFiles)
{
    FileRig rig;
    for (const char* format : {"yaml", "graph_data", "svg", "png", ""})
        EXPECT_EQ(rig.gui.WriteGraphicStreamToFile(rig.writer, format), tl::eNoErr) << format;
    for (const char* leaf : {"Drawn Alg.yaml", "Drawn Alg.graph_data", "Drawn Alg.svg"})
        EXPECT_EQ(ModeOf(DesktopFile(leaf)), 0644u) << leaf;
    EXPECT_EQ(ModeOf(DesktopFile("Drawn Alg.png")), 0u);
    EXPECT_EQ(ModeOf(DesktopFile("Drawn Alg.")), 0u);
    EXPECT_EQ(ReadFile(DesktopFile("Drawn Alg.yaml")), ReadFile(DesktopFile("Drawn Alg.graph_data")));

    const auto yaml = RunPython(R"(
import sys, yaml
doc = yaml.safe_load(open(sys.argv[1]))
text = repr(doc)
print(type(doc).__name__, 'BasePict' in text, 'Control "A" (Knob)' in text, '1127' in text)
)",
                                {DesktopFile("Drawn Alg.yaml")});
    ASSERT_EQ(yaml.status, 0) << yaml.out;
    EXPECT_NE(yaml.out.find("True True True"), std::string::npos) << yaml.out;

    const std::string svg = DesktopFile("Drawn Alg.svg");
    EXPECT_EQ(RunProgram({"xmllint", "--noout", svg}).status, 0);
    // The renderer reads images only beside the document: render a copy that
    // lies in the bundle's image folder, which the document's base names.
    const std::string images = rig.bundle.path + "/Contents/Resources/PNG_";
    WriteFile(images + "/gui.svg", ReadFile(svg));
    ASSERT_EQ(RunProgram({"rsvg-convert", "-o", images + "/gui.png", images + "/gui.svg"}).status, 0);
    const auto sampled = RunPython(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGBA')
def kind(p):
    r, g, b, a = image.getpixel(p)
    if (r, g, b, a) == (0, 0, 255, 255): return 'blue'
    if (r, g, b, a) == (220, 220, 220, 255): return 'grey'
    if r > 100 and g > 100 and b > 200: return 'white'
    return '%d,%d,%d,%d' % (r, g, b, a)
print(image.size, ' '.join(kind(p) for p in [(5, 5), (40, 35), (120, 30), (150, 10), (150, 80)]))
)",
                                   {images + "/gui.png"});
    ASSERT_EQ(sampled.status, 0) << sampled.out;
    EXPECT_EQ(sampled.out, "(200, 100) blue grey white white blue\n");
}

// The algorithm's name becomes a file name on the desktop: one that is no
// plain leaf name is refused.
TEST(GUIDrawingFiles, NamesThatAreNoLeafAreRefused)
{
    FileRig rig;
    for (const char* name : {"../Escape", "a/b", "..", ""}) {
        rig.alg.SetAlgName(name);
        EXPECT_EQ(rig.gui.WriteGraphicStreamToFile(rig.writer, "gs"), tl::eFMWrongParameters) << name;
    }
    EXPECT_EQ(ModeOf(std::string(tl::FM::ZCStPath(tl::eUserDomain, tl::eDesktopFolder).c_str()) + "/../Escape.gs"), 0u);
}
