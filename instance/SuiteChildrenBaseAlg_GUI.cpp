// Suite members: the skin switch and the track-name control, through the instance's GUI.
#include "algorithm/SuiteChildrenBaseAlg.h"

#include "foundation/ZTErrName.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"

// Keeps the GUI in step with the instance's skin and track name. Both reach it through m_GUI, but
// the track-name functions also work without one: m_TrackNameSet remembers that a name came, so
// the control's text-entry flag can still be set once a GUI exists.
TOLVA_BEGIN_NAMESPACE

namespace {
constexpr uint32_t kGUINotValid = 0x10;
} // namespace

bool SuiteChildrenBaseAlg::hasValidGUI() const
{
    return m_GUI != nullptr && (m_GUI->GetGUIStateBits() & kGUINotValid) == 0;
}

void SuiteChildrenBaseAlg::SwitchSkin()
{
    const int32_t skin = GetSkinID();
    // An index outside the three names leaves the skin as it is.
    if (skin < 0 || skin > 2)
        return;
    const char* current = m_GUI->GetSkinName();
    if (current != nullptr && m_SkinNames[skin] == current)
        return;
    m_GUI->UpdateSkin(m_SkinNames[skin].c_str());
    // Skin 2 has no hook of its own here.
    if (skin == 0)
        SkinChangedToDefault();
    else if (skin == 1)
        SkinChangedToExpanded();
    // Read after UpdateSkin, so that the rectangle passed on belongs to the new skin. It is a
    // local, valid only until this function returns.
    ZURect<short> rect = m_GUI->GetDrawableRect();
    CallExec(eExecDrawableRect, &rect, nullptr, nullptr);
}

int32_t SuiteChildrenBaseAlg::SetTrackNameSelf(const char*, const char* name)
{
    if (!m_TrackNameSet) {
        m_TrackNameSet = true;
        if (m_GUI != nullptr)
            if (ZCGUIControl* control = m_GUI->GetControlPtrByName(GetTrackNameControlName().c_str()))
                control->SetControlFlag("ReciveTextEntery", false);
    }
    SetTrackNameVariables(name);
    return eNoErr;
}

void SuiteChildrenBaseAlg::UpdateTrackNameControlsReciveTextEnterFlage()
{
    if (m_GUI == nullptr)
        return;
    if (ZCGUIControl* control = m_GUI->GetControlPtrByName(GetTrackNameControlName().c_str()))
        control->SetControlFlag("ReciveTextEntery", !m_TrackNameSet);
}

TOLVA_END_NAMESPACE
