#pragma once
// The GUI benches' shared pieces: an algorithm whose every control class is a
// plain control, a GUI with its control list in reach, the description of a
// grid of such controls, and a byte comparison of two writers' streams.
#include "component/TolvaComponentInfo.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"

#include <cstring>
#include <functional>
#include <string>

namespace tolva_bench {

constexpr int kKnobColumns = 20;
constexpr short kKnobWidth = 40;
constexpr short kKnobHeight = 30;

class KnobAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
    using TOLVA_NAMESPACE::cALGORITHM::m_Params;
    TOLVA_NAMESPACE::ZCBaseControl* CreateSpecificControls(TOLVA_NAMESPACE::CStandardGUI_X* gui, const char*) override
    {
        return new TOLVA_NAMESPACE::ZCGUIControl(gui);
    }
};

class KnobGUI : public TOLVA_NAMESPACE::CStandardGUI_X {
public:
    KnobGUI(TOLVA_NAMESPACE::ZTResContainerType*& container, TOLVA_NAMESPACE::cALGORITHM* alg)
        : CStandardGUI_X(container)
    {
        m_Alg = alg;
    }
    ~KnobGUI() override { Dispose(); }
    void SetInfo(const TOLVA_NAMESPACE::TolvaComponentInfo& info) { m_CD = info; }
    using CStandardGUI_X::m_Controls;
};

// An 800 x 300 view with `lists` after its rectangle, then `controls` controls
// named K0, K1, ... in rows of 20 cells of 40 x 30 pixels (each two pixels
// smaller than its cell), each "cCONTROLLER" ending in body(its number), then
// `after` behind the control list.
inline std::string KnobDescription(int controls, const std::function<std::string(int)>& body,
                                   const std::string& lists = "", const std::string& after = "")
{
    std::string doc = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"800\" "
                      "height=\"300\"/></ViewRect_List>" +
                      lists + "<Control_List>";
    for (int i = 0; i < controls; ++i)
        doc += "<cCONTROLLER Name=\"K" + std::to_string(i) + "\"><Class Type=\"Knob\"/><ControlRect left=\"" +
               std::to_string(i % kKnobColumns * kKnobWidth) + "\" top=\"" +
               std::to_string(i / kKnobColumns * kKnobHeight) + "\" width=\"" + std::to_string(kKnobWidth - 2) +
               "\" height=\"" + std::to_string(kKnobHeight - 2) + "\"/>" + body(i) + "</cCONTROLLER>";
    return doc + "</Control_List>" + after + "</GUITree>";
}

// What a knob GUI named "Bench" writes by hand: its stream head, resource
// base and clip, and one default-drawn control in its frame.
inline void WriteKnobStreamHead(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    TOLVA_NAMESPACE::SGSStream head;
    head.rect.w = 800;
    head.rect.h = 300;
    std::strcpy(head.name, "Bench");
    writer.OpenStream(head);
    writer.SpecialText(TOLVA_NAMESPACE::tlGS::kPurposeResourcesBaseURL, "");
    writer.ClipRect(TOLVA_NAMESPACE::ZURect<short>(0, 0, 300, 800));
}

inline void WriteDefaultDrawnKnob(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& writer,
                                  const TOLVA_NAMESPACE::ZCGUIControl& c)
{
    namespace tl = TOLVA_NAMESPACE;
    const tl::ZURect<short>& r = c.GetDrawableRect();
    tl::SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(&c));
    frame.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    writer.OpenFrame(frame);
    const tl::ZURect<short> inner(0, 0, r.Height(), r.Width());
    writer.DrawSolidRect(tl::ZCRGBAColor{220, 220, 220, 255}, inner);
    writer.DrawWireRect(tl::ZCRGBAColor{0, 0, 0, 255}, inner, 1.0f, 0xFFFF, nullptr);
    writer.CloseFrame(tl::tlGS::kEndFrame);
}

inline bool SameBytes(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& a,
                      TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& b)
{
    TOLVA_NAMESPACE::Utils::ZCStMemObj& x = a.GetStreamMemObj();
    TOLVA_NAMESPACE::Utils::ZCStMemObj& y = b.GetStreamMemObj();
    return x.GetPtrSize() == y.GetPtrSize() && std::memcmp(x.GetPtr(), y.GetPtr(), x.GetPtrSize()) == 0;
}

} // namespace tolva_bench
