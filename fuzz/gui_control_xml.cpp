// Feeds two arbitrary controller documents (split at the first NUL byte)
// through the tree builder: the first is read into a no-GUI control on a
// small algorithm and GUI, the second updates it as a skin would; the control
// is finished, given input, drawn and written, and the written form is read
// into a second control. No crash, no leak, and no parameter lists a control
// once both are gone.
#include "algorithm/cALGORITHM.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzGUI.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CNoGUI.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Four parameters stand ready for a document: plain linear, three-position, cyclic, and one
// flagged as constantly disabled.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Cont", "Three", "Cyclic", "Disabled"};
        m_Params.resize(sizeof names / sizeof names[0]);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            tl::sCONTROL_PARAM& p = m_Params[i];
            p.m_Name = names[i];
            if (i == 1)
                p.SetScaleToggle(3);
            else
                p.SetScaleLin(0, 100, 0.001);
        }
        // The flag names are bit numbers, so each has to be shifted into a mask before SetFlags.
        m_Params[2].SetFlags(1u << tl::eParamFlagCyclicContinious);
        m_Params[3].SetFlags(1u << tl::eParamFlagConstantDisabled);
    }
};

using Fixture = tolva_fuzz::FuzzFixture<Algorithm>;

using tolva_fuzz::Check;

// The builder is local and fills the caller's element, so root must outlive whatever is read from
// the tree.
bool Build(const char* text, std::size_t size, tl::XML::CXMLElement& root)
{
    tl::XML::CXMLTreeBuilder builder(root);
    return builder.BuildFromSingleBuffer(text, size) == 0;
}

// Returns the first child, or root itself when it has no children. The pointer leads into root's
// tree and is good only as long as root lives.
const tl::XML::CXMLElement* Top(const tl::XML::CXMLElement& root)
{
    return root.empty() ? &root : *root.begin();
}

void Exercise(tl::ZCGUIControl& control)
{
    tl::PluginViewManager::ZCEventData event;
    tl::ZURect<double> limits;
    bool handled = true;
    control.MouseDown(event, &limits, handled);
    control.MouseDrag(event, 3, -7, &limits);
    control.MouseWheel(event, 1, 1, &limits);
    control.MouseUp(event);
    // The event is reused from the mouse calls, and only the key code is set for Key.
    event.SetKeyCode(tl::PluginViewManager::eKeyUp);
    control.Key(event, handled);
    control.Resize(control.GetBounds().Width() + 3, control.GetBounds().Height() + 5);
    control.Move(7, 9);
    control.IsPointInside(tl::ZCPoint2D<short>(8, 10), nullptr);
    control.DoYouIntersect(tl::ZURect<short>(0, 0, 40, 40), nullptr);
    // One accumulator serves all three calls, so what a call leaves in it is carried into the
    // next. The comparison is also false for NaN, so NaN fails the check.
    double accumulator = 0;
    for (unsigned i = 0; i < 3; ++i)
        Check(std::abs(control.ConvertMouseDeltaFromPixelsToState(10, accumulator, i, 0)) < 1e300);
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    control.GetDrawInstructions(writer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for all later ones. Each run must therefore take its
    // controls out again, or the next run would start from changed state.
    static Fixture* fixture = new Fixture(tl::eGUIFlagNoAlwaysDraw);
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(data, 0, size);
    // For the five bytes "ab", NUL, "cd", first is 2 and the skin is the two bytes from offset 3.
    // Without a NUL, first equals size and there is no skin.
    const std::size_t first = nul != nullptr ? static_cast<const std::uint8_t*>(nul) - data : size;
    tl::XML::CXMLElement doc, skin;
    if (!Build(text, first, doc))
        return 0;
    const bool hasSkin = first + 1 < size && Build(text + first + 1, size - first - 1, skin);
    {
        // The block ends the life of both controls and the clone before the parameters are
        // examined below.
        auto control = std::make_unique<tl::CNoGUI>(&fixture->gui);
        control->ReadFromXMLWithAlg(Top(doc), &fixture->alg, true);
        // The list holds a bare pointer while the unique_ptr owns the control, so the list has to
        // be cleared before this block ends.
        fixture->gui.controls.push_back(control.get());
        control->FinishCreate();
        if (hasSkin)
            control->UpdateFromXMLWithAlg(Top(skin), &fixture->alg);
        Exercise(*control);
        Check(!control->IsDrawable());

        tl::XML::CXMLElement written("cCONTROLLER", "");
        control->WriteToXMLWithAlg(&written, &fixture->alg);
        auto again = std::make_unique<tl::CNoGUI>(&fixture->gui);
        again->ReadFromXMLWithAlg(&written, &fixture->alg, true);
        // Reading back may drop parameter entries but must not add any.
        Check(again->GetParamDataVec().size() <= control->GetParamDataVec().size());
        std::unique_ptr<tl::ZCBaseControl> copy(again->Clone());
        fixture->gui.controls.clear();
    }
    for (uint32_t i = 0; i < fixture->alg.GetNumParams(); ++i)
        Check(fixture->alg.GetParam(i).GetControllers().empty());
    return 0;
}
