// A GUI of sub-views built from a bundle: clones placed by each sub-view's
// layout, numbered and bound to consecutive elements of a parameter array,
// shown, hidden and swapped by path, drawn where the layout puts them, and
// disposed without deleting a control twice.
#include "gui/X_CStandardGUI_SubViews.h"
#include "support/ControlsRig.h"
#include "support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::ControlXML;
using tolva_test::ParameterXML;
using tolva_test::SubViewsControlsRig;

namespace {

using Path = tl::ZTSubViewPath;

const std::vector<tolva_test::PNGFixture> kPictures = {{100, 20, 20}};

std::string Params()
{
    return "<Parameter Name=\"Gain\" ParamArraySize=\"16\"><Scale><Minimum>0</Minimum><Maximum>10</Maximum>"
           "<Resolution>0.01</Resolution><ScaleType>linear</ScaleType></Scale></Parameter>" +
           ParameterXML("Solo");
}

std::string Thumb()
{
    return "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/></Selection></ImageList>"
           "<MaxSelection>3</MaxSelection>";
}

// K: a 20 x 20 slider drawn as a grey square, on the array, naming its label as a dependent; Lbl: a
// control that is not drawn, so it does not widen the batch.
std::string Templates()
{
    return "<Control_Template_List>" +
           ControlXML("K", "Slider", "0 0 20 20", "",
                      Thumb() +
                          "<Flags><DefaultDraw/></Flags><DependentsList><Dependent>Lbl</Dependent></DependentsList>"
                          "<ParameterList><Param Name=\"Gain\" ParamArray=\"true\" UpdateGraphics=\"true\" "
                          "LeadParam=\"true\"><RegisterType>MouseVertical</RegisterType></Param>"
                          "</ParameterList>") +
           ControlXML("Lbl", "NoGUI", "0 0 20 8", "", "") + "</Control_Template_List>";
}

std::string Batches()
{
    return "<Control_Template_Batch_List>"
           "<Control_Template_Batch Name=\"Strip\" width=\"40\" height=\"30\">"
           "<Control_Template_Data Name=\"K\" HorizontalMove=\"5\"/>"
           "<Control_Template_Data Type=\"PlaceHolder\"/>"
           "<Control_Template_Data Name=\"Lbl\" VerticalMove=\"22\"/></Control_Template_Batch>"
           "<Control_Template_Batch Name=\"Holes\"><Control_Template_Data Type=\"PlaceHolder\"/>"
           "<Control_Template_Data Type=\"PlaceHolder\"/></Control_Template_Batch>"
           "</Control_Template_Batch_List>";
}

std::string SubView(const std::string& name, const std::string& rect, const std::string& horizontal,
                    const std::string& vertical, const std::string& batch, const std::string& num,
                    const std::string& children = "")
{
    std::string out = "<SubViewRect Name=\"" + name + "\">" + rect + "<Alignment horizontal=\"" + horizontal +
                      "\" vertical=\"" + vertical + "\"/><Control_Template_Batch_Data Name=\"" + batch + "\"" +
                      (num.empty() ? "" : " Num=\"" + num + "\"") + "/>";
    if (!children.empty())
        out += "<SubViewRect_List>" + children + "</SubViewRect_List>";
    return out + "</SubViewRect>";
}

// A = {0} (with C = {0, 0}), B = {1}, D = {2} (placeholders only), E = {3}
// (no "Num"), F = {4} ("Num" -3).
std::string SubViews()
{
    return "<SubViewRect_List>" +
           SubView("A", "<Rect left=\"0\" top=\"0\" width=\"400\" height=\"100\"/>", "left", "center", "Strip", "4",
                   SubView("C", "<Rect left=\"100\" top=\"200\" width=\"300\" height=\"100\"/>", "right", "center",
                           "Strip", "2")) +
           SubView("B", "<Rect left=\"0\" top=\"100\" width=\"400\" height=\"100\"/>", "spread", "center", "Strip",
                   "4") +
           SubView("D", "<Rect left=\"0\" top=\"0\" width=\"10\" height=\"10\"/>", "left", "top", "Holes", "3") +
           SubView("E", "", "left", "top", "Strip", "") + SubView("F", "", "left", "top", "Strip", "-3") +
           "</SubViewRect_List>";
}

class SubViewsGUI : public testing::Test {
protected:
    SubViewsGUI()
        : rig(ControlXML("Solo", "Slider", "300 250 20 20", "",
                         Thumb() + tolva_test::RegistrationsXML({{"Solo", {"MouseVertical"}}})),
              Params(), kPictures, Templates() + Batches() + SubViews())
    {
    }
    tl::X_CStandardGUI_SubViews& gui() { return *rig.gui; }
    size_t Active() { return gui().GetActiveControls().size(); }
    tl::ZCGUIControl* At(int row, int column, const Path& path)
    {
        return gui().GetSubViewControlPtr(row, column, path);
    }
    std::string NameAt(int row, int column, const Path& path)
    {
        tl::ZCGUIControl* c = At(row, column, path);
        return c != nullptr ? c->GetNamePtr() : "(null)";
    }
    SubViewsControlsRig rig;
};

} // namespace

TEST_F(SubViewsGUI, ClonesAreNumberedPlacedAndBoundToTheArray)
{
    ASSERT_EQ(gui().GetSubViews().size(), 5u);
    EXPECT_EQ(gui().GetFirstSubViewIndex(), 1u);
    // Slots of every row, placeholders included: 1 + C 2x3 + A 4x3 + B 4x3 + D 3x2.
    EXPECT_EQ(gui().GetNumGUIControllers(), 37u);
    EXPECT_EQ(Active(), 1u);
    // The nested sub-view is built first; numbering runs on into B.
    EXPECT_EQ(NameAt(0, 0, {0, 0}), "K 1");
    EXPECT_EQ(NameAt(1, 2, {0, 0}), "Lbl 2");
    EXPECT_EQ(NameAt(0, 0, {0}), "K 3");
    EXPECT_EQ(NameAt(3, 0, {0}), "K 6");
    EXPECT_EQ(NameAt(0, 0, {1}), "K 7");
    EXPECT_EQ(NameAt(3, 2, {1}), "Lbl 10");
    EXPECT_EQ(NameAt(0, 1, {0}), "(null)");
    EXPECT_TRUE(gui().GetSubViews()[2]->GetBatchesControls().size() == 3u);
    EXPECT_TRUE(gui().GetSubViews()[3]->GetBatchesControls().empty());
    EXPECT_TRUE(gui().GetSubViews()[4]->GetBatchesControls().empty());

    // Placement: step x repeat + start + batch + own bounds + move.
    const struct {
        Path path;
        int row, column;
        short left, top;
    } places[] = {
        {{0}, 0, 0, 5, 35},       {{0}, 3, 0, 125, 35},  {{0}, 2, 2, 80, 57},   {{0, 0}, 0, 0, 325, 235},
        {{0, 0}, 1, 0, 365, 235}, {{1}, 1, 0, 125, 135}, {{1}, 3, 0, 365, 135},
    };
    for (const auto& p : places) {
        const tl::ZCGUIControl* c = At(p.row, p.column, p.path);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetDrawableRect().left, p.left) << c->GetNamePtr();
        EXPECT_EQ(c->GetDrawableRect().top, p.top) << c->GetNamePtr();
        EXPECT_EQ(c->GetDrawableRect().Width(), p.column == 0 ? 20 : 20) << c->GetNamePtr();
    }

    // Consecutive array elements in build order; the lead parameter's id.
    const struct {
        Path path;
        int row;
        const char* param;
    } bound[] = {{{0, 0}, 0, "Gain_0"}, {{0, 0}, 1, "Gain_1"}, {{0}, 0, "Gain_2"},
                 {{0}, 3, "Gain_5"},    {{1}, 0, "Gain_6"},    {{1}, 3, "Gain_9"}};
    for (const auto& b : bound) {
        uint32_t id = 12345;
        EXPECT_EQ(gui().GetSubViewLeadParamID(b.row, 0, b.path, id), tl::eNoErr);
        EXPECT_EQ(id, rig.ParamID(b.param)) << b.param;
    }
    uint32_t id = 12345;
    EXPECT_EQ(gui().GetSubViewLeadParamID(0, 1, {0}, id), -1);
    // A label without registrations has no lead registration.
    EXPECT_EQ(gui().GetSubViewLeadParamID(0, 2, {0}, id), tl::eOutOfRangeNumber);
    EXPECT_EQ(id, 12345u);

    // A clone's dependents carry its number and resolve to the same repeat.
    tl::ZCGUIControl* k4 = gui().GetControlPtrByName("K 4");
    ASSERT_NE(k4, nullptr);
    ASSERT_EQ(k4->GetControlDependentsVector().size(), 1u);
    EXPECT_EQ(k4->GetControlDependentsVector()[0], At(1, 2, {0}));
    EXPECT_EQ(gui().GetControlPtrByName("Solo"), gui().GetControlPtrControlIndex(0));
    EXPECT_EQ(gui().GetControlPtrByName("K"), nullptr);
    EXPECT_EQ(gui().GetControlPtrByName(nullptr), nullptr);
    EXPECT_EQ(gui().GetControlPtrControlIndex(1), nullptr);
    EXPECT_EQ(gui().GetControlPtrControlIndex(-1), nullptr);
    EXPECT_EQ(gui().SetControlHighlightInfo(0, false, true), tl::eNoErr);
    EXPECT_EQ(gui().SetControlHighlightInfo(1, false, true), -5016);
}

TEST_F(SubViewsGUI, ShowHideAndReplaceWorkOnTheActiveList)
{
    EXPECT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    // Solo + A 4x2 + C 2x2 + B 4x2; the placeholder sub-view adds nothing.
    EXPECT_EQ(Active(), 21u);
    const std::vector<tl::ZCGUIControl*> shown = gui().GetActiveControls();
    EXPECT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    EXPECT_EQ(gui().AddSubViewControls({0}), tl::eNoErr);
    EXPECT_EQ(gui().GetActiveControls(), shown);
    // Shown controls are selectable and take input through the list.
    EXPECT_EQ(rig.gui->SelectableCount(), 21u);

    EXPECT_EQ(gui().RemoveSubViewControls({0, 0}), tl::eNoErr);
    EXPECT_EQ(Active(), 17u);
    // A parent that is shown adds nothing, not even its hidden child.
    EXPECT_EQ(gui().AddSubViewControls({0}), tl::eNoErr);
    EXPECT_EQ(Active(), 17u);
    EXPECT_EQ(gui().AddSubViewControls({0, 0}), tl::eNoErr);
    EXPECT_EQ(Active(), 21u);

    EXPECT_EQ(gui().ReplaceSubView({1}, {1}), tl::eNoErr);
    EXPECT_EQ(Active(), 21u);
    EXPECT_EQ(gui().ReplaceSubView({0}, {1}), tl::eNoErr);
    EXPECT_EQ(Active(), 9u);
    EXPECT_EQ(gui().ReplaceSubView({1}, {0}), tl::eNoErr);
    EXPECT_EQ(Active(), 13u);
    EXPECT_EQ(gui().GetActiveControls()[1], At(0, 0, {0}));

    // Only placeholders: nothing to show, -4003 to hide.
    tl::ZCSubView* holes = gui().GetSubViews()[2];
    EXPECT_EQ(gui().AddSubViewControlsBatches(holes), tl::eNoErr);
    EXPECT_EQ(Active(), 13u);
    EXPECT_EQ(gui().RemoveSubViewControlsBatches(holes), tl::eMemNullPointer);
    // No rows counts as hidden.
    EXPECT_EQ(gui().RemoveSubViewControlsBatches(gui().GetSubViews()[3]), tl::eNoErr);
    EXPECT_EQ(gui().RemoveSubViewControls({}), tl::eNoErr);
    EXPECT_EQ(Active(), 1u);
}

// Every level of a path is checked: -19 for showing and hiding, null for
// look-ups; a first index beyond the sub-views does nothing.
TEST_F(SubViewsGUI, BadPathsAtAnyDepth)
{
    EXPECT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    const size_t all = Active();
    for (const Path& bad : {Path{0, 1}, Path{0, 0, 0}, Path{0, -1}, Path{1, 0}, Path{2, 7, 7}}) {
        EXPECT_EQ(gui().AddSubViewControls(bad), tl::eOutOfRangeNumber);
        EXPECT_EQ(gui().RemoveSubViewControls(bad), tl::eOutOfRangeNumber);
        EXPECT_EQ(gui().GetSubViewControlPtr(0, 0, bad), nullptr);
        uint32_t id = 0;
        EXPECT_EQ(gui().GetSubViewLeadParamID(0, 0, bad, id), -1);
        EXPECT_EQ(gui().ReplaceSubView({1}, bad), tl::eOutOfRangeNumber);
        EXPECT_EQ(gui().AddSubViewControls({1}), tl::eNoErr);
    }
    for (const Path& beyond : {Path{5}, Path{-1}, Path{99, 0}}) {
        EXPECT_EQ(gui().AddSubViewControls(beyond), tl::eNoErr);
        EXPECT_EQ(gui().RemoveSubViewControls(beyond), tl::eNoErr);
        EXPECT_EQ(gui().GetSubViewControlPtr(0, 0, beyond), nullptr);
    }
    EXPECT_EQ(Active(), all);
    for (const auto& [row, column] : {std::pair{4, 0}, {-1, 0}, {0, 3}, {0, -1}})
        EXPECT_EQ(At(row, column, {0}), nullptr) << row << " " << column;
    EXPECT_EQ(At(0, 0, {}), nullptr);
}

// The drawn stream frames each shown repeat where the layout put it, and
// the rendered picture has the repeats' pixels there and none in the gaps.
TEST_F(SubViewsGUI, StreamAndRenderShowThePlacedRepeats)
{
    ASSERT_EQ(gui().AddSubViewControls({0}), tl::eNoErr);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    writer.SetDataPtrThreshold(0);
    ASSERT_EQ(gui().GetDrawInstructions(writer), tl::eNoErr);
    const nlohmann::json records = SubViewsControlsRig::Decode(writer);
    std::vector<std::string> frames;
    std::string control;
    for (const auto& r : records) {
        if (r.value("command", "") == "data" && r.value("purpose", "") == "#REM")
            control = r.value("text", "");
        else if (r.value("id", "") == "BFRM" && control.find("Control \"K") != std::string::npos) {
            std::string line = control.substr(control.find('"'));
            for (const auto& v : r["rect"])
                line += " " + std::to_string(v.get<int>());
            frames.push_back(line);
            control.clear();
        }
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"\"K 3\" (Slider) 5 35 20 20", "\"K 4\" (Slider) 45 35 20 20",
                                                "\"K 5\" (Slider) 85 35 20 20", "\"K 6\" (Slider) 125 35 20 20",
                                                "\"K 1\" (Slider) 325 235 20 20", "\"K 2\" (Slider) 365 235 20 20"}))
        << records.dump();

    const auto pixels = SubViewsControlsRig::RenderedPixels(
        writer, 400, 300, {{15, 45}, {135, 45}, {335, 245}, {375, 245}, {35, 45}, {155, 45}, {15, 145}, {215, 245}});
    ASSERT_EQ(pixels.size(), 8u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pixels[i], (std::array<int, 4>{220, 220, 220, 255})) << i;
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(pixels[i][3], 0) << i;
}

// Dispose takes the shown clones out of the active list before it deletes
// the GUI's own controls, then deletes the sub-views: each control once.
TEST_F(SubViewsGUI, DisposeDeletesEveryControlOnce)
{
    ASSERT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    ASSERT_EQ(gui().RemoveSubViewControls({0, 0}), tl::eNoErr);
    ASSERT_EQ(gui().AddSubViewControls({0, 0}), tl::eNoErr);
    const uint32_t gain0 = rig.ParamID("Gain_0");
    ASSERT_FALSE(rig.alg->m_Params[gain0].GetControllers().empty());
    EXPECT_EQ(gui().Dispose(), tl::eNoErr);
    EXPECT_TRUE(gui().GetSubViews().empty());
    EXPECT_TRUE(gui().GetControlsBatches().empty());
    EXPECT_EQ(gui().GetNumGUIControllers(), 0u);
    // Deleted clones left their parameters.
    EXPECT_TRUE(rig.alg->m_Params[gain0].GetControllers().empty());
}

// A shown clone deleted through the GUI leaves a hole in its row; the
// sub-view does not delete it again.
TEST_F(SubViewsGUI, DeletingAShownCloneLeavesAHole)
{
    ASSERT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    tl::ZCGUIControl* k3 = At(0, 0, {0});
    ASSERT_NE(k3, nullptr);
    EXPECT_EQ(gui().DeleteControl(k3, true), tl::eNoErr);
    EXPECT_EQ(Active(), 20u);
    EXPECT_EQ(At(0, 0, {0}), nullptr);
    EXPECT_EQ(gui().GetControlPtrByName("K 3"), nullptr);
    EXPECT_NE(gui().GetControlPtrByName("K 4"), nullptr);
    // A hidden clone is not the GUI's to delete.
    ASSERT_EQ(gui().RemoveSubViewControls({1}), tl::eNoErr);
    EXPECT_EQ(gui().DeleteControl(At(0, 0, {1}), true), -1);
    EXPECT_NE(At(0, 0, {1}), nullptr);
}

// Sub-views deleted while shown, or shown spans the list no longer holds in
// one piece, leave no clone in the list that the GUI deletes.
TEST_F(SubViewsGUI, NoShownCloneOutlivesItsSubView)
{
    ASSERT_EQ(gui().AddSubViewControls({}), tl::eNoErr);
    gui().RemoveSubViews();
    EXPECT_EQ(Active(), 1u);
    EXPECT_EQ(rig.gui->SelectableCount(), 1u);
    EXPECT_EQ(gui().GetControlPtrByName("K 3"), nullptr);

    SubViewsControlsRig other(ControlXML("Solo", "Slider", "300 250 20 20", "", Thumb()), Params(), kPictures,
                              Templates() + Batches() + SubViews());
    ASSERT_EQ(other.gui->AddSubViewControls({1}), tl::eNoErr);
    ASSERT_EQ(other.gui->AddSubViewControls({0}), tl::eNoErr);
    std::vector<tl::ZCGUIControl*>& list = other.gui->MutableControlList();
    // Without B's first clone hiding B finds one end only and erases nothing;
    // hiding everything still takes out the other seven.
    ASSERT_EQ(list[1], other.gui->GetSubViewControlPtr(0, 0, {1}));
    list.erase(list.begin() + 1);
    EXPECT_EQ(other.gui->RemoveSubViewControlsBatches(other.gui->GetSubViews()[1]), -1);
    EXPECT_EQ(list.size(), 20u);
    EXPECT_EQ(other.gui->RemoveSubViewControls({}), tl::eNoErr);
    EXPECT_EQ(other.gui->GetActiveControls().size(), 1u);
}

TEST(SubViewsGUIClass, OperationsKeepTheirSlots)
{
    using tolva_test::Slot;
    using G = tl::X_CStandardGUI_SubViews;
    const struct {
        long slot;
        long expected;
    } cases[] = {
        {Slot(&G::FinishCreate), 7},
        {Slot(&G::GetControlPtrByName), 16},
        {Slot(&G::SetControlHighlightInfo), 20},
        {Slot(&G::DeleteControl), 22},
        {Slot(&G::AddNewControl), 23},
        {Slot(&G::GetNumGUIControllers), 25},
        {Slot(&G::InitializeSubViews), 69},
        {Slot(&G::PrepareControlsBatches), 70},
        {Slot(&G::CreateSubViewsControls), 72},
        {Slot(&G::ReplaceSubView), 73},
        {Slot(&G::RemoveSubViewControls), 74},
        {Slot(&G::RemoveSubViewControlsBatches), 75},
        {Slot(&G::RemoveSubViews), 76},
        {Slot(&G::RemoveControlsBatches), 77},
        {Slot(&G::AddSubViewControls), 78},
        {Slot(&G::AddSubViewControlsBatches), 79},
        {Slot(&G::GetSubViewControlPtr), 80},
        {Slot(&G::GetSubViewLeadParamID), 81},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.slot, c.expected);
    // The three new operations follow the base's last one, in order.
    const long first = Slot(&G::GetControlPtrControlIndex);
    EXPECT_GT(first, Slot(&tl::CStandardGUI_X::GetUndoManager));
    EXPECT_EQ(Slot(&G::GetSubViewsControlPtrByName), first + 1);
    EXPECT_EQ(Slot(&G::GetSubViewsFirstIndex), first + 2);
}

// Each copy of a batch shifts the images of its bitmap window by its place
// in the parameter array times the image list's "ParamArraySkip": row 2
// shows the pictures 20 ids on from row 0's.
TEST(SubViewsGUIImages, CopiesShiftTheirBitmapWindowImagesByTheSkip)
{
    const std::string params = "<Parameter Name=\"Sel\" ParamArraySize=\"4\"><Scale><Minimum>0</Minimum><Maximum>1"
                               "</Maximum><Resolution>2</Resolution><ScaleType>toggle</ScaleType></Scale></Parameter>";
    const std::string row =
        ControlXML("Row", "NoGUI", "0 0 20 10", "",
                   "<ParameterList><Param Name=\"Sel\" ParamArray=\"true\" UpdateGraphics=\"true\">"
                   "<RegisterType>MouseDown</RegisterType><BitmapWin Type=\"AlgBitmap\"><ImageList "
                   "ParamArraySkip=\"10\"><Image ResID=\"300\"/><Image ResID=\"301\"/></ImageList></BitmapWin>"
                   "</Param></ParameterList>");
    SubViewsControlsRig rig("", params, {},
                            "<Control_Template_List>" + row +
                                "</Control_Template_List><Control_Template_Batch_List><Control_Template_Batch "
                                "Name=\"Rows\" width=\"20\" height=\"10\"><Control_Template_Data Name=\"Row\"/>"
                                "</Control_Template_Batch></Control_Template_Batch_List><SubViewRect_List>"
                                "<SubViewRect Name=\"V\"><Rect left=\"0\" top=\"0\" width=\"100\" height=\"100\"/>"
                                "<Alignment horizontal=\"left\" vertical=\"top\"/><Control_Template_Batch_Data "
                                "Name=\"Rows\" Num=\"3\"/></SubViewRect></SubViewRect_List>");
    rig.SetState("Sel_2", 1);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        tl::ZCGUIControl* copy = rig.gui->GetSubViewControlPtr(r, 0, {0});
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetParamDataVec().size(), 1u);
        EXPECT_EQ(copy->GetParamDataVec()[0].GetParamID(), rig.ParamID(("Sel_" + std::to_string(r)).c_str()));
        const int shown = r == 2 ? 321 : 300 + 10 * r;
        EXPECT_EQ(copy->GetParamDataVec()[0].GetParamCurrentImageResID(), shown);
        const auto pngs = SubViewsControlsRig::Only(SubViewsControlsRig::Drawn(*copy), "ePNG");
        ASSERT_EQ(pngs.size(), 1u);
        EXPECT_EQ(pngs[0]["resid"], shown);
    }
}
