// The zoom-vertices graph over a GUI built from its description: markers
// made from a template follow the vertices of a dynamic-markers parameter,
// event records add, remove, drag and key-move vertices with undo steps,
// an Alt drag zooms through zoom and scroll parameters, and conversions and
// whole edit scripts are checked against an independent python model.
#include "controls/CMarker_X.h"
#include "controls/ZCZoomVerticesGraph.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "presets/UndoAPI.h"
#include "support/ControlsRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;
using System = tl::ZCZoomVerticesGraph::DisplayCoordinateSystem;

namespace {

constexpr auto kDouble = tl::PluginViewManager::eClickDouble;

// The script gets the caller's arguments after its own path. A non-zero exit is recorded as a
// failure with the script's output but does not end the test. Text that is not JSON comes back as
// a discarded value instead of an exception, which the array check in the conversion test then
// stops on.
nlohmann::json Model(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/zoom_vertices_model.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult out = RunProgram(argv);
    EXPECT_EQ(out.status, 0) << out.out;
    return nlohmann::json::parse(out.out, nullptr, false);
}

// The name in TemplateControl has to equal the name of the control in Templates(). With different
// names vertices are still added but no marker is made for them, which
// MasterAndPendingWithoutVerticesOrTemplate uses on purpose.
const std::string kEnvParam =
    ParameterXML("Env", 0, 100, 0.001, "linear",
                 "<Flags><AlwaysUpdate/></Flags><ExtensionClass Type=\"DynamicMarkers\"><TemplateControl "
                 "Name=\"VM\"/></ExtensionClass>");

// The template marker: 10 x 10, dragged by the pointer, selectable.
std::string Templates(const std::string& name = "VM")
{
    // MaxSelection 3 is why a selected marker reads 3 in the tests below, and why they select with
    // SetSelection(3, true). Image 301 is the 10 x 10 picture that Scene registers, so the
    // marker's size comes from there.
    return "<Control_Template_List>" +
           ControlXML(name, "Marker", "0 0 0 0", "<Image Type=\"Off\" ResID=\"301\"/><NoHideMouse/>",
                      "<MaxSelection>3</MaxSelection>") +
           "</Control_Template_List>";
}

// A graph over (20, 20)-(320, 220); its class body and registrations.
std::string GraphXML(const std::string& classBody, const std::string& registrations)
{
    // The four numbers are left, top, width and height. Values run from 0 to 1000 on both axes,
    // with y upwards, so pixel (x, y) stands for ((x - 20) / 300 * 1000, (220 - y) / 200 * 1000)
    // at zoom 1. One pixel down is 5 less in y. The expected numbers in the tests follow from
    // this.
    return ControlXML("ZG", "ZoomVerticesGraph", "20 20 300 200", classBody, registrations);
}

// One GUI with the graph, its parameters and an undo manager. Parameters a test does not register,
// such as the zoom and scroll ones in the default setup, exist but have no link to the graph. The
// vertices are edited directly in the parameter's marker data, and Idle() then brings the graph's
// markers in line.
struct Scene {
    // Each argument replaces one part of the description: the class body, the registrations, the
    // template list, and the flags put before the registrations. An empty class body leaves out
    // ClearMasterVertexOnMouseUp.
    explicit Scene(const std::string& classBody = "<ClearMasterVertexOnMouseUp/>",
                   const std::string& regs =
                       RegistrationsXML({{"Env", {"Vertices"}}, {"H", {"MouseHorizontal"}}, {"V", {"MouseVertical"}}}),
                   const std::string& templates = Templates(), const std::string& flags = "")
        : rig(GraphXML(classBody, flags + regs),
              kEnvParam + ParameterXML("H") + ParameterXML("V") + ParameterXML("ZX", 0.01, 100) +
                  ParameterXML("SX", -10, 10) + ParameterXML("ZY", 0.01, 100) + ParameterXML("SY", -10, 10) +
                  ParameterXML("Gain"),
              {{301, 10, 10, {10, 200, 10, 255}}}, templates)
    {
        // Both pointers stay null if the GUI holds no graph of that name, so a broken description
        // shows up as a failed assertion in the tests that check them first.
        graph = rig.As<tl::ZCZoomVerticesGraph>("ZG");
        if (graph != nullptr)
            markers = graph->GetDynamicMarkersData();
        // The GUI's own manager, as the presets layer makes it.
        EXPECT_EQ(tl::Undo::API::CreateDefaultUndoManager(rig.gui->GetUndoManagerRef()), tl::eNoErr);
    }
    // The body runs before the members are destroyed, so the GUI that holds the manager still
    // exists here. Copying is deleted below because a second Scene would dispose of the same
    // manager again.
    ~Scene() { tl::Undo::API::DisposeUndoManager(rig.gui->GetUndoManagerRef()); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // The display pass: parameters marked for update reach their controls.
    void Idle() { rig.alg->DoIdle(3); }
    // Points are given as values from 0 to 1000, in ascending x, so that the marker at index i
    // belongs to the point at index i. The display pass at the end makes the markers; before it,
    // Marker(i) still sees the earlier set.
    void SetVertices(const std::vector<std::array<double, 2>>& points)
    {
        markers->clear();
        for (const auto& p : points)
            markers->CreateVertex({p[0], p[1]});
        Idle();
    }
    // Returns a copy of the positions in list order, so a result kept by a test does not change
    // with later edits.
    std::vector<std::array<double, 2>> Vertices() const
    {
        std::vector<std::array<double, 2>> out;
        for (const auto& v : markers->GetVertices())
            out.push_back({v.m_Position.x, v.m_Position.y});
        return out;
    }
    // Sends only the press, straight to the graph and past the GUI's routing. A test that needs
    // recorded undo steps has to go through the GUI instead, as the click helper in
    // EnvelopeEditsAreUndoStepsWithTheirVertices does. The result is the number of parameter
    // requests the press caused.
    size_t DoubleClick(short x, short y)
    {
        auto e = ControlsRig::MouseEvent(x, y, {}, kDouble);
        return rig.Down(*graph, e);
    }
    // Counts events added to the manager, which is not the same as steps on the undo stack. An
    // event becomes a step only when RecordUndo runs, so tests that call the graph directly look
    // at this count.
    int UndoEvents() const { return tl::Undo::API::GetNumEvents(rig.gui->GetUndoManager()); }
    void ClearUndo() { tl::Undo::API::ClearUndoEvents(rig.gui->GetUndoManager()); }
    // The checked access turns a missing marker into an exception that fails the test, where a
    // plain index would read past the end.
    tl::CMarker_X& Marker(size_t i) { return *graph->GetMarkers().at(i); }

    // Declared first and so destroyed last; the two pointers below refer to objects inside it and
    // own nothing.
    ControlsRig rig;
    tl::ZCZoomVerticesGraph* graph = nullptr;
    tl::ZCParamExtensionDynamicMarkers* markers = nullptr;
};

TEST(ZoomVerticesSystem, ConversionsMatchPythonAndRoundTrip)
{
    // The last argument is the number of cases asked for, and the next line requires that many, so
    // a short answer cannot pass as success.
    const nlohmann::json cases = Model({"system", "61", "40"});
    ASSERT_TRUE(cases.is_array() && cases.size() == 40u);
    for (const auto& c : cases) {
        System s;
        s.SetZoom({c["zoom"][0], c["zoom"][1]});
        s.SetPosition({c["scroll"][0], c["scroll"][1]});
        // The rectangle takes top, left, bottom, right in that order, here and in the rest of the
        // tests.
        s.SetDisplayArea(tl::ZURect<double>(c["area"][0], c["area"][1], c["area"][2], c["area"][3]));
        for (size_t i = 0; i < c["screen"].size(); ++i) {
            const tl::ZCPoint2D<double> v = s.convert(tl::ZCPoint2D<short>(c["screen"][i][0], c["screen"][i][1]));
            EXPECT_NEAR(v.x, double(c["toValue"][i][0]), 1e-7);
            EXPECT_NEAR(v.y, double(c["toValue"][i][1]), 1e-7);
            // Screen positions are compared exactly, so the rounding to whole pixels has to agree
            // with the model. Values in the other direction are allowed 1e-7.
            const tl::ZCPoint2D<short> p = s.convert(tl::ZCPoint2D<double>(c["values"][i][0], c["values"][i][1]));
            EXPECT_EQ(p.x, int(c["toScreen"][i][0])) << c["values"][i];
            EXPECT_EQ(p.y, int(c["toScreen"][i][1])) << c["values"][i];
        }
        // Going to a value and back ends in whole pixels again, so one pixel of difference is
        // accepted on each axis.
        for (const auto& q : c["inside"]) {
            const tl::ZCPoint2D<short> p(q[0], q[1]);
            const tl::ZCPoint2D<short> back = s.convert(s.convert(p));
            EXPECT_LE(std::abs(back.x - p.x), 1);
            EXPECT_LE(std::abs(back.y - p.y), 1);
        }
    }
}

// Zero, negative, NaN and infinite zooms all have to give the result of zoom 1. Pixel (95, 170) is
// then x = 75 / 300 * 1000 = 250 and y = 50 / 200 * 1000 = 250, and the value converts back to the
// same pixel.
TEST(ZoomVerticesSystem, BrokenZoomIsTakenAsOneAndRectanglesAreOrdered)
{
    System one;
    one.SetZoom({1, 1});
    one.SetDisplayArea(tl::ZURect<double>(20, 20, 220, 320));
    for (double bad : {0.0, -2.0, std::nan(""), double(INFINITY)}) {
        // A fresh copy for each bad zoom, so that one case cannot influence the next.
        System s = one;
        s.SetZoom({bad, bad});
        const tl::ZCPoint2D<double> v = s.convert(tl::ZCPoint2D<short>(95, 170));
        EXPECT_DOUBLE_EQ(v.x, 250.0) << bad;
        EXPECT_DOUBLE_EQ(v.y, 250.0) << bad;
        EXPECT_EQ(s.convert(tl::ZCPoint2D<double>(250, 250)), tl::ZCPoint2D<short>(95, 170)) << bad;
    }
    // Far outside: at most 50 pixels beyond the area.
    EXPECT_EQ(one.convert(tl::ZCPoint2D<double>(-1e9, 1e9)), tl::ZCPoint2D<short>(-30, -30));
    // The edges are top 170, left 95, bottom 70, right 245. Pixel rows 170 and 70 are values 250
    // and 750, columns 95 and 245 are 250 and 750, so the smaller value comes first on both axes.
    const tl::ZURect<double> r = one.convert(tl::ZURect<short>(170, 95, 70, 245));
    EXPECT_EQ(r, tl::ZURect<double>(250, 250, 750, 750));
}

TEST(ZoomVerticesGraph, FinishClassifiesRegistrations)
{
    // ZoomY is given without ScrollY to show that an axis can be zoomed only when both of its
    // parameters are registered.
    Scene s("", RegistrationsXML({{"Env", {"Vertices"}},
                                  {"ZX", {"ZoomX"}},
                                  {"SX", {"ScrollX"}},
                                  {"ZY", {"ZoomY"}},
                                  {"H", {"MouseHorizontal:Shift"}},
                                  {"V", {"MouseVertical", "MouseHorizontal"}}}));
    ASSERT_NE(s.graph, nullptr);
    EXPECT_TRUE(s.graph->HasVertices());
    EXPECT_TRUE(s.graph->IsZoomXEnabled());
    EXPECT_FALSE(s.graph->IsZoomYEnabled()); // no ScrollY
    EXPECT_FALSE(s.graph->GetReleaseClearsMaster());
    ASSERT_NE(s.graph->GetHorizontalReg(), nullptr);
    ASSERT_NE(s.graph->GetVerticalReg(), nullptr);
    EXPECT_EQ(s.graph->GetHorizontalReg()->GetParamID(), s.rig.ParamID("H"));
    // "V" is classified by its first kind and keeps the other.
    EXPECT_FALSE(s.graph->GetVerticalReg()->GetRegisterFlag(tl::eRegisterMouseVertical));
    EXPECT_TRUE(s.graph->GetVerticalReg()->GetRegisterFlag(tl::eRegisterMouseHorizontal));
    // The kind under which a registration was taken is removed from its flags, and the graph keeps
    // the registration by pointer instead. That is what keeps the ordinary mouse drag from also
    // moving "H".
    EXPECT_FALSE(s.graph->GetHorizontalReg()->GetRegisterFlag(tl::eRegisterMouseHorizontal));
    EXPECT_EQ(s.graph->GetSystem().zoomX, 1.0);
    EXPECT_EQ(s.graph->GetSystem().right, 320.0);
    // The generic drag no longer moves them.
    auto e = ControlsRig::MouseEvent(100, 100, {tl::eModifierShift});
    s.rig.Drag(*s.graph, e, 10, 10);
    EXPECT_TRUE(s.rig.TakeUpdates().empty());
}

TEST(ZoomVerticesGraph, DoubleClicksAddSelectAndRemoveWithUndo)
{
    Scene s;
    ASSERT_NE(s.markers, nullptr);
    // With (900, 900) the marker centre is x = 20 + 0.9 * 300 = 290 and y = 220 - 0.9 * 200 = 40.
    // The three controllers are the graph and its two markers.
    s.SetVertices({{100, 100}, {900, 900}});
    ASSERT_EQ(s.graph->GetMarkers().size(), 2u);
    EXPECT_EQ(s.Marker(1).GetCenter(), tl::ZCPoint2D<short>(290, 40));
    EXPECT_EQ(s.rig.gui->GetNumGUIControllers(), 3u);
    // Setting up leaves events and updates of its own; both are emptied so the counts below belong
    // to the double click alone.
    s.ClearUndo();
    s.rig.TakeUpdates();

    // Empty spot: a vertex at the value there; its new marker is selected.
    EXPECT_EQ(s.DoubleClick(170, 120), 1u) << "the vertices parameter is requested again";
    EXPECT_EQ(s.rig.TakeUpdates().size(), 1u);
    EXPECT_EQ(s.UndoEvents(), 1);
    s.Idle();
    EXPECT_EQ(s.Vertices(), (std::vector<std::array<double, 2>>{{100, 100}, {500, 500}, {900, 900}}));
    ASSERT_EQ(s.graph->GetMarkers().size(), 3u);
    EXPECT_EQ(s.Marker(1).GetSelection(), 3);
    EXPECT_EQ(s.Marker(0).GetSelection(), 0);
    EXPECT_EQ(s.Marker(1).GetCenter(), tl::ZCPoint2D<short>(170, 120));
    EXPECT_EQ(s.graph->GetMasterMarker(), -1) << "ClearMasterVertexOnMouseUp";

    // On a marker: its vertex goes; a non-deletable one stays.
    s.ClearUndo();
    // Vertex 0 at (100, 100) has its marker at (50, 200). The double click there still adds an
    // undo event although the vertex stays.
    s.markers->SetDeletable(0, false);
    s.DoubleClick(50, 200);
    s.Idle();
    EXPECT_EQ(s.Vertices().size(), 3u);
    EXPECT_EQ(s.UndoEvents(), 1);
    s.DoubleClick(170, 120);
    s.Idle();
    EXPECT_EQ(s.Vertices(), (std::vector<std::array<double, 2>>{{100, 100}, {900, 900}}));
    EXPECT_EQ(s.graph->GetMarkers().size(), 2u);
    EXPECT_EQ(s.rig.gui->GetNumGUIControllers(), 3u);

    // Outside the draw area, and a single click, do nothing.
    EXPECT_EQ(s.DoubleClick(10, 10), 0u);
    auto once = ControlsRig::MouseEvent(170, 120);
    s.rig.Down(*s.graph, once);
    s.Idle();
    EXPECT_EQ(s.Vertices().size(), 2u);

    // The last vertex gone: every marker gone.
    s.markers->SetDeletable(0, true);
    s.DoubleClick(50, 200);
    s.Idle();
    s.DoubleClick(290, 40);
    s.Idle();
    EXPECT_TRUE(s.Vertices().empty());
    EXPECT_TRUE(s.graph->GetMarkers().empty());
    EXPECT_TRUE(s.graph->GetZOrder().empty());
    EXPECT_EQ(s.rig.gui->GetNumGUIControllers(), 1u);
}

// Edits reach the graph through the GUI's own routing, which records the
// undo step at mouse-up: each add, removal and marker drag is one step of its
// own, after the steps of another parameter, and Undo and Redo move the
// vertex list with it.
TEST(ZoomVerticesGraph, EnvelopeEditsAreUndoStepsWithTheirVertices)
{
    using Vertices = std::vector<std::array<double, 2>>;
    Scene s("<ClearMasterVertexOnMouseUp/>",
            RegistrationsXML({{"Env", {"Vertices"}}, {"H", {"MouseHorizontal"}}, {"V", {"MouseVertical"}}}) +
                "<MaxSelection>3</MaxSelection>");
    ASSERT_NE(s.markers, nullptr);
    tl::CStandardGUI_X& gui = *s.rig.gui;
    tl::Undo::ZTUndoManagerType undo = gui.GetUndoManager();
    tl::Undo::API::SetUndoLevel(undo, 32);
    s.SetVertices({{100, 100}, {900, 900}});
    // The state before the edits is recorded first, so that undoing the first step has something
    // to return to. It does not count in the stack size, which is 2 after the two Gain steps.
    tl::Undo::API::AddUndoEvent(undo, tl::ZCFixedString<63>("Initial Settings"));
    gui.RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoInitialSettings);
    // Two steps of another parameter, as two drags leave them.
    const uint32_t gain = s.rig.ParamID("Gain");
    for (double state : {300.0, 600.0}) {
        s.rig.Deliver(s.rig.alg->UpdateParamRequestState(gain, state));
        tl::Undo::API::AddUndoEvent(undo, tl::ZCFixedString<63>("Gain"));
        gui.RecordUndo(tl::Undo::eInsertUnlessSame, tl::Undo::eUndoMouseUp);
    }
    ASSERT_EQ(tl::Undo::API::GetUndoStackSize(undo), 2u);
    // Goes through the GUI from press to release, with a move only if the target differs from the
    // start. The button state of the last event is reset so that it reads as released. The display
    // pass then updates the markers before the next click looks for them.
    auto click = [&](short x, short y, tl::PluginViewManager::ZEClickCount clicks, short toX, short toY) {
        auto down = ControlsRig::MouseEvent(x, y, {}, clicks);
        gui.DoMouseDown(down);
        if (toX != x || toY != y) {
            auto move = ControlsRig::MouseEvent(toX, toY);
            gui.DoMouseMove(move);
        }
        auto up = ControlsRig::MouseEvent(toX, toY, {}, clicks);
        up.ResetMouseButtonState();
        gui.DoMouseUp(up);
        s.Idle();
    };
    // Checks one finished edit, then undoes and redoes it. The redo matters for the caller too: it
    // leaves the edit in place, so the next one starts from there and the step count goes on from
    // 3 to 4 to 5.
    auto undoRedo = [&](const Vertices& before, const Vertices& after, unsigned steps) {
        EXPECT_EQ(s.Vertices(), after);
        EXPECT_EQ(tl::Undo::API::GetUndoStackSize(undo), steps);
        tl::ZCFixedString<255> name;
        tl::Undo::API::GetLastUndoCommandName(undo, name);
        EXPECT_NE(std::string(name.c_str()).find("Vertex changes"), std::string::npos) << name.c_str();
        // One step back must restore the vertices and leave Gain at 600. If the edit had been
        // merged into the last Gain step, Gain would fall back to 300 here.
        gui.System_ExecuteUndo(1);
        s.Idle();
        EXPECT_EQ(s.Vertices(), before);
        EXPECT_EQ(s.graph->GetMarkers().size(), before.size());
        EXPECT_DOUBLE_EQ(s.rig.State("Gain"), 600.0) << "the Gain steps stay";
        gui.System_ExecuteRedo(1);
        s.Idle();
        EXPECT_EQ(s.Vertices(), after);
        EXPECT_EQ(s.graph->GetMarkers().size(), after.size());
    };

    // A double click on an empty spot adds a vertex.
    click(170, 120, kDouble, 170, 120);
    undoRedo({{100, 100}, {900, 900}}, {{100, 100}, {500, 500}, {900, 900}}, 3);
    // A double click on its marker removes it again.
    click(170, 120, kDouble, 170, 120);
    undoRedo({{100, 100}, {500, 500}, {900, 900}}, {{100, 100}, {900, 900}}, 4);
    // A marker dragged from (50, 200) to (110, 160).
    click(50, 200, tl::PluginViewManager::eClickSingle, 110, 160);
    // Pixel (110, 160) is 90 / 300 and 60 / 200 of the area, so the vertex goes from (100, 100) to
    // (300, 300).
    undoRedo({{100, 100}, {900, 900}}, {{300, 300}, {900, 900}}, 5);
    // Undo all the way back reaches the Gain steps with the first vertex list.
    gui.System_ExecuteUndo(3);
    s.Idle();
    EXPECT_EQ(s.Vertices(), (Vertices{{100, 100}, {900, 900}}));
    EXPECT_DOUBLE_EQ(s.rig.State("Gain"), 600.0);
    gui.System_ExecuteUndo(1);
    EXPECT_DOUBLE_EQ(s.rig.State("Gain"), 300.0);
}

TEST(ZoomVerticesGraph, EditScriptMatchesPython)
{
    for (const char* seed : {"3", "11", "61"}) {
        SCOPED_TRACE(seed);
        const nlohmann::json model = Model({"envelope", seed});
        Scene s;
        ASSERT_NE(s.markers, nullptr);
        s.markers->clear();
        for (const auto& v : model["start"])
            s.markers->CreateVertex({v[0], v[1]});
        // The flags are set by index, so they wait until the whole list exists. Each row of the
        // model holds x, y, the two lock arguments and whether the vertex can be deleted.
        for (size_t i = 0; i < model["start"].size(); ++i) {
            const auto& v = model["start"][i];
            s.markers->LockVertex(unsigned(i), v[2], v[3]);
            s.markers->SetDeletable(unsigned(i), v[4]);
        }
        s.Idle();
        for (size_t step = 0; step < model["ops"].size(); ++step) {
            const auto& op = model["ops"][step];
            // The model gives the undo count for each step by itself, not a running total.
            s.ClearUndo();
            const std::string kind = op[0];
            // The first entry names the operation and fixes the rest: "dbl" has a pixel position,
            // "key" a marker index and a key code, "drag" a marker index with start and end
            // positions. The last branch takes a list of markers to select and the marker that
            // gets the Backspace.
            if (kind == "dbl") {
                s.DoubleClick(op[1], op[2]);
            } else if (kind == "key") {
                auto e = ControlsRig::KeyEvent(tl::PluginViewManager::ZEKeyCode(int(op[2])));
                s.rig.Key(s.Marker(op[1]), e);
            } else if (kind == "drag") {
                auto down = ControlsRig::MouseEvent(op[2], op[3]);
                s.rig.Down(s.Marker(op[1]), down);
                auto to = ControlsRig::MouseEvent(op[4], op[5]);
                s.rig.Drag(s.Marker(op[1]), to, 0, 0);
                s.rig.Up(s.Marker(op[1]), to);
            } else {
                // Earlier steps leave markers selected, for example a newly added one, so the
                // whole selection is cleared before the listed markers are set.
                for (size_t i = 0; i < s.graph->GetMarkers().size(); ++i)
                    s.Marker(i).SetSelection(0, true);
                for (const auto& i : op[1])
                    s.Marker(i).SetSelection(3, true);
                auto e = ControlsRig::KeyEvent(tl::PluginViewManager::eKeyBackspace);
                s.rig.Key(s.Marker(op[2]), e);
            }
            // The next step addresses markers by index, so they have to follow the vertex list
            // first.
            s.Idle();
            const auto& want = model["expected"][step];
            const auto got = s.Vertices();
            // A wrong size ends the test here because the loop below reads both lists with the
            // same index.
            ASSERT_EQ(got.size(), want["vertices"].size()) << "step " << step << " " << op;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i][0], double(want["vertices"][i][0]), 1e-6) << "step " << step << " " << op;
                EXPECT_NEAR(got[i][1], double(want["vertices"][i][1]), 1e-6) << "step " << step << " " << op;
            }
            EXPECT_EQ(s.graph->GetMarkers().size(), got.size());
            EXPECT_EQ(s.UndoEvents(), int(want["undo"])) << "step " << step << " " << op;
        }
    }
}

// Markers selected (s) or not (-) over vertices deletable (d) or kept (k).
TEST(ZoomVerticesGraph, BackspaceRemovesOnlySelectedVertices)
{
    struct Case {
        const char* selected;
        const char* deletable;
        std::vector<double> kept; // x of the vertices left
    };
    // In the first case vertices 100 and 300 are selected and deletable and go, 200 is selected
    // but kept, and 400 is not selected. That leaves 200 and 400.
    const Case cases[] = {
        {"sss-", "dkdd", {200, 400}}, // a kept one between two selected
        {"ss-s", "dkdd", {200, 300}}, // the unselected neighbour stays
        {"-s-s", "dddd", {100, 300}}, {"ssss", "kkkk", {100, 200, 300, 400}}, {"ssss", "dddd", {}},
    };
    for (const Case& c : cases) {
        Scene s;
        s.SetVertices({{100, 500}, {200, 500}, {300, 500}, {400, 500}});
        ASSERT_EQ(s.graph->GetMarkers().size(), 4u);
        for (unsigned i = 0; i < 4; ++i) {
            s.markers->SetDeletable(i, c.deletable[i] == 'd');
            s.Marker(i).SetSelection(c.selected[i] == 's' ? 3 : 0, true);
        }
        bool handled = false;
        auto e = ControlsRig::KeyEvent(tl::PluginViewManager::eKeyBackspace);
        // The key always goes to marker 0, which is not selected in the third case, so the removal
        // depends on the selection and not on the marker that receives the key. It counts as
        // handled even if every vertex is kept.
        s.rig.Key(s.Marker(0), e, &handled);
        EXPECT_TRUE(handled);
        s.Idle();
        std::vector<double> xs;
        for (const auto& v : s.Vertices())
            xs.push_back(v[0]);
        EXPECT_EQ(xs, c.kept) << c.selected << " " << c.deletable;
        EXPECT_EQ(s.graph->GetMarkers().size(), c.kept.size());
    }
}

// A vertex between two of the same x cannot move along x: the list stays
// sorted, so the walk over the markers still meets their own vertices.
TEST(ZoomVerticesGraph, VerticesOfOneXStayInOrderForBackspace)
{
    Scene s;
    s.SetVertices({{200, 500}, {200, 600}, {200, 700}});
    ASSERT_EQ(s.graph->GetMarkers().size(), 3u);
    auto left = ControlsRig::KeyEvent(tl::PluginViewManager::eKeyLeft);
    s.rig.Key(s.Marker(1), left);
    EXPECT_EQ(s.Vertices()[1], (std::array<double, 2>{200, 600}));
    // Pixel (300, 70) would be about 933 in x, but both neighbours sit at 200 and hold the vertex
    // there. Only y follows the pointer, to 150 / 200 * 1000 = 750, the value expected at the end.
    s.graph->UpdateMarkersPosition(&s.Marker(1), tl::ZCPoint2D<short>(300, 70));
    EXPECT_EQ(s.Vertices()[1][0], 200.0);
    // The first vertex is selected but cannot be deleted, the second is not selected, and the
    // third is both selected and deletable. Only the third, with y 700, may go.
    s.markers->SetDeletable(0, false);
    s.Marker(0).SetSelection(3, true);
    s.Marker(1).SetSelection(0, true);
    s.Marker(2).SetSelection(3, true);
    auto bs = ControlsRig::KeyEvent(tl::PluginViewManager::eKeyBackspace);
    s.rig.Key(s.Marker(2), bs);
    std::vector<double> ys;
    for (const auto& v : s.Vertices())
        ys.push_back(v[1]);
    EXPECT_EQ(ys, (std::vector<double>{500, 750})) << "the unselected vertex stays, the selected one goes";
}

TEST(ZoomVerticesGraph, KeysMoveByOneOrTenWithoutUndo)
{
    Scene s;
    s.SetVertices({{100, 100}, {500, 500}, {900, 900}});
    s.ClearUndo();
    struct Case {
        tl::PluginViewManager::ZEKeyCode key;
        double x, y;
    };
    // The rows build on each other: each starts from where the key before left the vertex. Up
    // gives 501 and Down returns to 500, Page Up gives 510 and Page Down returns. Home and Tab
    // leave it alone.
    const Case cases[] = {
        {tl::PluginViewManager::eKeyUp, 500, 501},     {tl::PluginViewManager::eKeyDown, 500, 500},
        {tl::PluginViewManager::eKeyLeft, 499, 500},   {tl::PluginViewManager::eKeyRight, 500, 500},
        {tl::PluginViewManager::eKeyPageUp, 500, 510}, {tl::PluginViewManager::eKeyPageDown, 500, 500},
        {tl::PluginViewManager::eKeyHome, 500, 500},   {tl::PluginViewManager::eKeyTab, 500, 500}};
    for (const Case& c : cases) {
        bool handled = false;
        auto e = ControlsRig::KeyEvent(c.key);
        EXPECT_EQ(s.rig.Key(s.Marker(1), e, &handled), 0u);
        EXPECT_EQ(s.Vertices()[1], (std::array<double, 2>{c.x, c.y})) << c.key;
    }
    EXPECT_EQ(s.UndoEvents(), 0);
    EXPECT_EQ(s.Marker(1).GetCenter(), tl::ZCPoint2D<short>(170, 120));
    // The lead parameter is marked for the display pass only.
    EXPECT_TRUE(s.rig.TakeUpdates().empty());

    // Backspace with fewer markers than vertices deletes nothing.
    s.markers->CreateVertex({950, 10});
    s.Marker(1).SetSelection(3, true);
    bool handled = false;
    auto bs = ControlsRig::KeyEvent(tl::PluginViewManager::eKeyClear);
    s.rig.Key(s.Marker(1), bs, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(s.Vertices().size(), 4u);
}

// Without a scale pair, or without the registration, a dragged vertex lands
// where the pointer is instead of at 0.
TEST(ZoomVerticesGraph, DragWithoutScaleFunctionsKeepsThePointerValue)
{
    // Variant 0 takes one function of the pair from each axis, the scale from "H" and the inverse
    // from "V", so either one missing is covered. Variant 1 has no mouse registrations at all.
    for (int variant = 0; variant < 2; ++variant) {
        Scene s("", variant == 0 ? RegistrationsXML(
                                       {{"Env", {"Vertices"}}, {"H", {"MouseHorizontal"}}, {"V", {"MouseVertical"}}})
                                 : RegistrationsXML({{"Env", {"Vertices"}}}));
        if (variant == 0) {
            s.rig.alg->m_Params[s.rig.ParamID("H")].m_ScaleFunc = nullptr;
            s.rig.alg->m_Params[s.rig.ParamID("V")].m_InverseScaleFunc = nullptr;
        }
        s.SetVertices({{100, 100}, {500, 500}, {900, 900}});
        // Pixel (200, 70) is 180 / 300 and 150 / 200 of the area, so (600, 750). The marker is at
        // its new place when the call returns, without a display pass.
        s.graph->UpdateMarkersPosition(&s.Marker(1), tl::ZCPoint2D<short>(200, 70));
        EXPECT_EQ(s.Vertices()[1], (std::array<double, 2>{600, 750})) << variant;
        EXPECT_EQ(s.Marker(1).GetCenter(), tl::ZCPoint2D<short>(200, 70));
    }
}

TEST(ZoomVerticesGraph, MasterAndPendingWithoutVerticesOrTemplate)
{
    // Without a vertices registration the home keeps the master.
    Scene bare("", RegistrationsXML({{"H", {"MouseHorizontal"}}}));
    EXPECT_FALSE(bare.graph->HasVertices());
    bare.graph->SetMasterMarker(2);
    EXPECT_EQ(bare.graph->GetMasterMarker(), 2);
    EXPECT_EQ(bare.DoubleClick(100, 100), 0u);

    // A template the GUI does not know: the vertex is added, no marker is
    // made, and the pending place past the markers selects nothing.
    Scene s("", RegistrationsXML({{"Env", {"Vertices"}}}), Templates("Other"));
    // Even an empty list gets its display pass, so the double click below starts from a settled
    // state.
    s.SetVertices({});
    s.DoubleClick(170, 120);
    s.Idle();
    EXPECT_EQ(s.Vertices().size(), 1u);
    EXPECT_TRUE(s.graph->GetMarkers().empty());
    EXPECT_EQ(s.graph->GetPendingMarker(), -1);
    // With a vertices registration the master is kept in the marker data, so the graph and the
    // parameter report the same index. In the bare scene above the graph answered with its own 2.
    s.graph->SetMasterMarker(0);
    EXPECT_EQ(s.graph->GetMasterMarker(), 0);
    EXPECT_EQ(s.markers->GetMasterVertex(), 0);
}

TEST(ZoomVerticesGraph, AltDragZoomsThroughTheParameters)
{
    const std::string both = RegistrationsXML(
        {{"Env", {"Vertices"}}, {"ZX", {"ZoomX"}}, {"SX", {"ScrollX"}}, {"ZY", {"ZoomY"}}, {"SY", {"ScrollY"}}});
    const std::string flags = "<Flags><ZoomFromAlg/></Flags>";
    struct Case {
        short x0, x1;
        double zoom, scroll;
    };
    // Screen 95..245 is values 250..750; 20..170 is 0..500.
    for (const Case& c : {Case{95, 245, 2.0, 0.0}, Case{20, 170, 2.0, -0.25}, Case{245, 95, 2.0, 0.0}}) {
        Scene s("", both, Templates(), flags);
        ASSERT_TRUE(s.graph->IsZoomXEnabled() && s.graph->IsZoomYEnabled());
        auto down = ControlsRig::MouseEvent(c.x0, 70, {tl::eModifierAlt});
        s.rig.Down(*s.graph, down);
        EXPECT_TRUE(s.graph->IsZooming());
        auto to = ControlsRig::MouseEvent(c.x1, 170, {tl::eModifierAlt});
        s.rig.Drag(*s.graph, to, 0, 0);
        // The same position again keeps the band.
        s.rig.Drag(*s.graph, to, 0, 0);
        EXPECT_EQ(s.graph->GetZoomRect(), tl::ZURect<short>(70, std::min(c.x0, c.x1), 170, std::max(c.x0, c.x1)));
        // Nothing is requested until the release, which then sends zoom and scroll for both axes,
        // four requests. The parameters hold the new values at once, while the graph's own system
        // changes only after the display pass below.
        EXPECT_EQ(s.rig.Up(*s.graph, to), 4u);
        EXPECT_FALSE(s.graph->IsZooming());
        EXPECT_EQ(s.graph->GetZoomRect(), tl::ZURect<short>());
        EXPECT_NEAR(s.rig.alg->GetParamRealWorld(s.rig.ParamID("ZX")), c.zoom, 1e-9);
        EXPECT_NEAR(s.rig.alg->GetParamRealWorld(s.rig.ParamID("SX")), c.scroll, 1e-9);
        EXPECT_NEAR(s.rig.alg->GetParamRealWorld(s.rig.ParamID("ZY")), 2.0, 1e-9); // values 250..750 too
        // The view follows the parameters on the display pass.
        s.Idle();
        EXPECT_NEAR(s.graph->GetSystem().zoomX, c.zoom, 1e-9);
        EXPECT_NEAR(s.graph->GetSystem().scrollX, c.scroll, 1e-9);
    }

    // A band of 2 pixels changes nothing; without "ZoomFromAlg" nothing zooms.
    {
        Scene s("", both, Templates(), flags);
        auto down = ControlsRig::MouseEvent(100, 70, {tl::eModifierAlt});
        s.rig.Down(*s.graph, down);
        // The band is 100 pixels high but only 2 wide. The thin side is enough to cancel the zoom
        // on both axes.
        auto to = ControlsRig::MouseEvent(102, 170, {tl::eModifierAlt});
        s.rig.Drag(*s.graph, to, 0, 0);
        EXPECT_EQ(s.rig.Up(*s.graph, to), 0u);
        EXPECT_TRUE(s.rig.TakeUpdates().empty());
    }
    {
        Scene s("", both);
        auto down = ControlsRig::MouseEvent(100, 70, {tl::eModifierAlt});
        s.rig.Down(*s.graph, down);
        EXPECT_FALSE(s.graph->IsZooming());
    }
    // With only the X pair the band spans the draw area widened by 10.
    {
        Scene s("", RegistrationsXML({{"ZX", {"ZoomX"}}, {"SX", {"ScrollX"}}, {"ZY", {"ZoomY"}}}), Templates(), flags);
        auto down = ControlsRig::MouseEvent(100, 70, {tl::eModifierAlt});
        s.rig.Down(*s.graph, down);
        auto to = ControlsRig::MouseEvent(400, 100, {tl::eModifierAlt});
        s.rig.Drag(*s.graph, to, 0, 0);
        // The rows 10 and 230 are the area's 20 and 220 moved out by 10, whatever the pointer's y
        // is. The pointer's x of 400 is held at the right edge, 320.
        EXPECT_EQ(s.graph->GetZoomRect(), tl::ZURect<short>(10, 100, 230, 320));
        EXPECT_EQ(s.rig.Up(*s.graph, to), 2u);
    }
}

TEST(ZoomVerticesGraph, HitTestsByModifiers)
{
    Scene s;
    s.SetVertices({{500, 500}});
    struct Case {
        std::initializer_list<tl::ZEModifier> modifiers;
        tl::PluginViewManager::ZEClickCount clicks;
        bool hit;
    };
    // The point (60, 60) lies in the area but away from the only marker, at (170, 120). A plain or
    // Shift press there is passed over, while Alt, a double click or Shift with the Windows key is
    // taken.
    const Case cases[] = {
        {{}, tl::PluginViewManager::eClickSingle, false},
        {{tl::eModifierAlt}, tl::PluginViewManager::eClickSingle, true},
        {{}, kDouble, true},
        {{tl::eModifierShift}, tl::PluginViewManager::eClickSingle, false},
        {{tl::eModifierShift, tl::eModifierWindowsKey}, tl::PluginViewManager::eClickSingle, true},
    };
    for (const Case& c : cases) {
        auto e = ControlsRig::MouseEvent(60, 60, c.modifiers, c.clicks);
        EXPECT_EQ(s.graph->IsPointInside({60, 60}, &e), c.hit);
        // With one marker at index 0, a hit on free ground reports 1, the index just past the last
        // marker; a miss reports -1.
        EXPECT_EQ(s.graph->GetMarkerUnderPoint(), c.hit ? 1 : -1);
    }
    // Without an event only the position decides.
    EXPECT_TRUE(s.graph->IsPointInside({60, 60}, nullptr));
    EXPECT_FALSE(s.graph->IsPointInside({10, 60}, nullptr));
}

TEST(ZoomVerticesGraph, DrawsTheBandAndDependentsDisabledFirst)
{
    Scene s("", RegistrationsXML({{"Env", {"Vertices"}}, {"ZX", {"ZoomX"}}, {"SX", {"ScrollX"}}}), Templates(),
            "<Flags><ZoomFromAlg/></Flags>");
    s.SetVertices({{100, 100}, {500, 500}, {900, 900}});
    s.Marker(0).SetDisabled();
    s.Marker(2).Hide();
    auto down = ControlsRig::MouseEvent(50, 70, {tl::eModifierAlt});
    s.rig.Down(*s.graph, down);
    auto to = ControlsRig::MouseEvent(150, 70, {tl::eModifierAlt});
    s.rig.Drag(*s.graph, to, 0, 0);
    // Drawn while the drag is still going on, because the release removes the band.
    const nlohmann::json drawn = ControlsRig::Drawn(*s.graph);
    const auto remarks = ControlsRig::Only(drawn, "#REM");
    EXPECT_EQ(std::count(remarks.begin(), remarks.end(), "Vertices Graph Dependent"), 3);
    // Marker frames: disabled one first, then the others, the hidden one too.
    std::vector<int64_t> owners;
    // The marker's size, 10, picks out its frames from the others. The owner is recorded as the
    // object's address, so the order of drawing can be compared with the markers themselves.
    for (const auto& r : drawn)
        if (r.value("id", "") == "BFRM" && r["rect"][2] == 10)
            owners.push_back(r["owner"]);
    const std::vector<int64_t> order{reinterpret_cast<intptr_t>(&s.Marker(0)), reinterpret_cast<intptr_t>(&s.Marker(1)),
                                     reinterpret_cast<intptr_t>(&s.Marker(2))};
    EXPECT_EQ(owners, order);
    // The band after the graph, in the graph's frame: a fill over the
    // dragged area, then its edge.
    size_t at = 0;
    // Looks for the first record of eight point values, which is four corners as x and y pairs:
    // the outline of the band.
    while (at < drawn.size() && !(drawn[at]["command"] == "data" && drawn[at].value("purpose", "") == "pnt2" &&
                                  drawn[at]["values"].size() == 8))
        ++at;
    ASSERT_LT(at + 3, drawn.size());
    // The band spans view (50, 10)-(150, 230); the graph lies at (20, 20).
    EXPECT_EQ(drawn[at]["values"], nlohmann::json::array({30, -10, 130, -10, 130, 210, 30, 210}));
    EXPECT_EQ(drawn[at + 1]["id"], "dVIN");
    EXPECT_EQ(drawn[at + 1]["method"], "poly");
    EXPECT_EQ(drawn[at + 1]["color"], nlohmann::json::array({0x26, 0x93, 0xE7, 0x4D}));
    EXPECT_EQ(drawn[at + 3]["id"], "dVIN");
    EXPECT_EQ(drawn[at + 3]["method"], "strp");
    EXPECT_EQ(drawn[at + 3]["color"], nlohmann::json::array({0xFF, 0xFF, 0xFF, 0x7D}));
    EXPECT_EQ(at + 4, drawn.size() - 2) << "then only the rig's frame and stream close";

    // Rendered: the fill over the dragged area, its edge lighter, nothing beside it.
    ControlsRig::Writer writer(0);
    ControlsRig::DrawInto(writer, *s.graph);
    // The four pixels are one inside the band, one outside, and the two columns beside its right
    // edge at x = 150. Taking the larger of those two keeps the check independent of which column
    // the edge line falls on.
    const auto px = ControlsRig::RenderedPixels(writer, 400, 300, {{100, 100}, {200, 100}, {150, 100}, {149, 100}});
    EXPECT_NEAR(px[0][0], 0x26, 3);
    EXPECT_NEAR(px[0][1], 0x93, 3);
    EXPECT_NEAR(px[0][2], 0xE7, 3);
    EXPECT_NEAR(px[0][3], 0x4D, 3);
    EXPECT_EQ(px[1][3], 0) << "outside the band";
    EXPECT_GT(std::max(px[2][3], px[3][3]), 0x4D + 20) << "the white edge over the fill";
    EXPECT_GT(std::max(px[2][0], px[3][0]), 0x26 + 40);
    // Released, the band is gone and the zoom is done.
    const double zoom = s.rig.alg->GetParamRealWorld(s.rig.ParamID("ZX"));
    auto up = ControlsRig::MouseEvent(150, 70, {tl::eModifierAlt});
    s.rig.Up(*s.graph, up);
    EXPECT_NE(s.rig.alg->GetParamRealWorld(s.rig.ParamID("ZX")), zoom);
    const nlohmann::json after = ControlsRig::Drawn(*s.graph);
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const nlohmann::json& r) {
        return r.value("id", "") == "dVIN" && r["color"] == nlohmann::json::array({0x26, 0x93, 0xE7, 0x4D});
    }));
}

TEST(ZoomVerticesGraph, ClearMasterFlagReadByPresenceAndWritten)
{
    Scene with;
    EXPECT_TRUE(with.graph->GetReleaseClearsMaster());
    EXPECT_NE(with.rig.WrittenXML(*with.graph).find("<ClearMasterVertexOnMouseUp"), std::string::npos);
    Scene without("");
    EXPECT_FALSE(without.graph->GetReleaseClearsMaster());
    EXPECT_EQ(without.rig.WrittenXML(*without.graph).find("ClearMasterVertexOnMouseUp"), std::string::npos);
    // Absent in a later read: the flag stays.
    without.graph->SetReleaseClearsMaster(true);
    tl::XML::CXMLElement empty("Class", "");
    without.graph->ReadFromXMLWithAlgSelf(&empty, without.rig.alg.get());
    EXPECT_TRUE(without.graph->GetReleaseClearsMaster());
    // A clone copies it.
    std::unique_ptr<tl::ZCBaseControl> clone(without.graph->Clone());
    EXPECT_TRUE(dynamic_cast<tl::ZCZoomVerticesGraph&>(*clone).GetReleaseClearsMaster());
}

} // namespace
