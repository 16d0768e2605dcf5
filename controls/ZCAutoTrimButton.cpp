/*
 * A toggle button that runs the meter manager's auto trim when pressed and shows the current trim
 * value in its lead registration's text window. The press also steps the registered parameters,
 * and the text is refreshed on each draw.
 */
#include "controls/ZCAutoTrimButton.h"

#include "algorithm/ZCMeterManager.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "params/DisplayFunctions.h"

TOLVA_BEGIN_NAMESPACE

ZCAutoTrimButton::ZCAutoTrimButton(CStandardGUI_X* gui) : CToggle_X(gui)
{
    // The manager belongs to the algorithm and is held here by plain pointer. It is left unset
    // when there is no GUI or algorithm, so the methods below test it before use.
    if (gui != nullptr && gui->GetAlg() != nullptr)
        m_MeterManager = &gui->GetAlg()->GetMeterManager();
}

ZCAutoTrimButton::ZCAutoTrimButton(const ZCAutoTrimButton& other) = default;

ZCAutoTrimButton::~ZCAutoTrimButton() = default;

ZCBaseControl* ZCAutoTrimButton::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new ZCAutoTrimButton(*this);
        // Without it prototype and clone would dispose of one menu.
        copy->PostClone();
        return copy;
    });
}

ZTBufferChain* ZCAutoTrimButton::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    if (m_MeterManager != nullptr)
        m_MeterManager->AutoTrimExecute();
    ZCGUIControl::MouseDownSelf(event, limits, handled);
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    // Steps each registration by one unless the modifier keys ask for a reset, and joins the
    // resulting buffers into the chain that is returned.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1, eRegisterMouseDown, modifiers));
    return chain;
}

int ZCAutoTrimButton::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const int result = CToggle_X::GetDrawInstructions(writer);
    if (m_MeterManager != nullptr && m_LeadIndex < m_Registrations.size())
        if (ZCStaticText* window = m_Registrations[m_LeadIndex].GetValueWin()) {
            ZCFixedString<127> text;
            DisplayFloat1(0, m_MeterManager->AutoTrimGet(), text);
            window->SetText(text.c_str());
        }
    return result;
}

TOLVA_END_NAMESPACE
