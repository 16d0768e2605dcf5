// The hover walk: at every move, every shown control in list order that holds
// the pointer is marked and told, every marked one that no longer holds it is
// unmarked and told, also after controls moved, hid, showed or changed places
// in the list, and when a control's hook moves a later one under the pointer.
#include "gui/CStandardGUI_X.h"

#include "GUIDrawingRig.h"
#include "gui/ZCGUIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Logs what it is told; its hook may move another control to a place.
class HoverControl : public tl::ZCGUIControl {
public:
    HoverControl(tl::CStandardGUI_X* gui, std::string& log, const char* name) : ZCGUIControl(gui), m_Log(log)
    {
        SetName(tl::ZCFixedString<63>(name));
        SetControlFlag("ForceMouseOver", true);
    }
    tl::ZTBufferChain* MouseOverSelf(Event&, bool inside, bool*) override
    {
        m_Log += std::string(GetNamePtr()) + (inside ? "+ " : "- ");
        if (inside && moves != nullptr)
            moves->Move(to.x, to.y);
        return nullptr;
    }
    tl::ZCGUIControl* moves = nullptr;
    tl::ZCPoint2D<short> to;

private:
    std::string& m_Log;
};

struct HoverRig {
    HoverRig()
    {
        rig.Read("<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" height=\"100\"/></ViewRect_List>");
        for (auto [name, rect] : {std::pair{"A", tl::ZURect<short>(0, 0, 20, 20)},
                                  std::pair{"B", tl::ZURect<short>(0, 10, 20, 30)},
                                  std::pair{"C", tl::ZURect<short>(0, 50, 10, 60)},
                                  std::pair{"D", tl::ZURect<short>(50, 300, 60, 310)}}) {
            auto* c = new HoverControl(&rig.gui, log, name);
            c->SetDrawableRect(rect); // top, left, bottom, right
            rig.gui.m_Controls.push_back(c);
        }
        EXPECT_EQ(rig.gui.FinishCreate(), tl::eNoErr);
    }
    HoverControl* Control(int i) { return static_cast<HoverControl*>(rig.gui.m_Controls[i]); }
    std::string Move(short x, short y)
    {
        tl::PluginViewManager::ZCEventData e;
        e.SetMouseLocation({x, y});
        e.SetMouseClickCount(tl::PluginViewManager::eClickNone);
        log.clear();
        EXPECT_EQ(rig.gui.DoMouseMove(e), tl::eNoErr);
        return log;
    }
    std::string log;
    DrawingRig rig;
};

} // namespace

TEST(GUIHover, MarksAndUnmarksInListOrder)
{
    HoverRig h;
    EXPECT_EQ(h.Move(15, 5), "A+ B+ ");
    EXPECT_EQ(h.Move(15, 6), "A+ B+ ");
    EXPECT_EQ(h.Move(5, 5), "A+ B- ");
    EXPECT_EQ(h.Move(55, 5), "A- C+ ");
    EXPECT_EQ(h.Move(390, 90), "C- ");
    EXPECT_EQ(h.Move(390, 91), "");

    // C moves away while marked: the next move unmarks it.
    EXPECT_EQ(h.Move(55, 5), "C+ ");
    h.Control(2)->Move(200, 0);
    EXPECT_EQ(h.Move(55, 5), "C- ");
    EXPECT_EQ(h.Move(205, 5), "C+ ");

    // A hidden control is neither marked nor unmarked until it shows.
    h.Control(0)->Hide();
    EXPECT_EQ(h.Move(15, 5), "B+ C- ");
    EXPECT_EQ(h.Move(390, 90), "B- ");
    h.Control(0)->Show();
    EXPECT_EQ(h.Move(15, 5), "A+ B+ ");

    // A and B change places in the same list.
    std::swap(h.rig.gui.m_Controls[0], h.rig.gui.m_Controls[1]);
    EXPECT_EQ(h.Move(35, 5), "B- A- ");
    EXPECT_EQ(h.Move(15, 5), "B+ A+ ");
}

TEST(GUIHover, AHookThatMovesALaterControlUnderThePointerMarksItInTheSameMove)
{
    HoverRig h;
    // A, when marked, brings D under the pointer.
    h.Control(0)->moves = h.Control(3);
    h.Control(0)->to = tl::ZCPoint2D<short>(0, 0);
    EXPECT_EQ(h.Move(5, 5), "A+ D+ ");
    // D brings B, earlier in the list, under the pointer: for the next move.
    h.Control(3)->moves = h.Control(1);
    h.Control(3)->to = tl::ZCPoint2D<short>(0, 0);
    EXPECT_EQ(h.Move(6, 5), "A+ D+ ");
    h.Control(0)->moves = nullptr;
    h.Control(3)->moves = nullptr;
    EXPECT_EQ(h.Move(6, 6), "A+ B+ D+ ");
    EXPECT_EQ(h.Move(300, 90), "A- B- D- ");
}
