// Suite members: the shared skin switch, link, channel mode and track name.
#include "algorithm/SuiteChildrenBaseAlg.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"

#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {
constexpr int32_t kExecTrackNameText = 101;
} // namespace

SuiteChildrenBaseAlg::SuiteChildrenBaseAlg(const TolvaComponentInfo& info, ZTResContainerType*& container)
    : cALGORITHM(info, container), m_SkinNames{ZCFixedString<63>("Default"), ZCFixedString<63>("Expand"),
                                               ZCFixedString<63>("Bucket")}
{
}

SuiteChildrenBaseAlg::~SuiteChildrenBaseAlg() = default;

int32_t SuiteChildrenBaseAlg::GetAbbreviationLengthForTrackName()
{
    return 63;
}

ZCFixedString<63> SuiteChildrenBaseAlg::GetTrackNameControlName()
{
    return ZCFixedString<63>("Track Name");
}

ZCParam_Base* SuiteChildrenBaseAlg::Param(uint32_t id)
{
    return id < m_Params.size() ? &m_Params[id] : nullptr;
}

bool SuiteChildrenBaseAlg::GetParamBool(uint32_t id)
{
    const ZCParam_Base* p = Param(id);
    return p != nullptr && p->GetRealWorld(m_ActiveSetup) > 0;
}

int32_t SuiteChildrenBaseAlg::GetParamRealWorldInt(uint32_t id)
{
    const ZCParam_Base* p = Param(id);
    return p != nullptr ? int32_t(p->GetRealWorld(m_ActiveSetup)) : 0;
}

int32_t SuiteChildrenBaseAlg::GetSkinID()
{
    return GetParamRealWorldInt(GetSkinParamID());
}

SuiteChildrenBaseAlg::ChannelModes SuiteChildrenBaseAlg::GetChannelMode()
{
    return static_cast<ChannelModes>(GetParamRealWorldInt(GetChannelModeParamID()));
}

void SuiteChildrenBaseAlg::SetParamRealWorld(uint32_t id, double value)
{
    ZCParam_Base* p = Param(id);
    if (p == nullptr)
        return;
    p->m_dRealWorld[m_ActiveSetup] = value;
    if (p->m_InverseScaleFunc)
        p->m_dState[m_ActiveSetup] = p->RealWorldToState(value);
    p->m_ToUpdate = 3;
}

void SuiteChildrenBaseAlg::SetParamBool(uint32_t id, bool value)
{
    SetParamRealWorld(id, value ? 1.0 : 0.0);
}

void SuiteChildrenBaseAlg::SetParamRealWorldInt(uint32_t id, int32_t value)
{
    SetParamRealWorld(id, double(value));
}

ZTBufferChain* SuiteChildrenBaseAlg::UpdateParamSelf(uint32_t index)
{
    if (ZCParam_Base* p = Param(index))
        p->m_ToUpdate = 3;
    return nullptr;
}

int32_t SuiteChildrenBaseAlg::UpdateDisplaySelf(uint32_t index)
{
    if (index == GetSkinParamID()) {
        UpdateSkin();
        UpdateTrackNameControlsReciveTextEnterFlage();
    }
    if (ZCParam_Base* p = Param(index))
        p->m_ToUpdate = 0;
    return eNoErr;
}

void SuiteChildrenBaseAlg::UpdateSkin()
{
    if (hasValidGUI())
        SwitchSkin();
    // In every case the listeners hear the active setup's title.
    m_Broadcaster.SetupTitleChanged(GetActiveSetup(), GetSetupName(GetActiveSetup()));
}

void SuiteChildrenBaseAlg::SkinChangedToDefault()
{
    SetParamBool(GetLinkParamID(), true);
}

void SuiteChildrenBaseAlg::SkinChangedToExpanded()
{
    const bool linked = m_LinkUserModified != eLinkNone ? m_LinkUserModified == eLinkLinked : IsStereoMode();
    SetParamBool(GetLinkParamID(), linked);
}

void SuiteChildrenBaseAlg::SetTrackNameVariables(const char* text)
{
    const int32_t id = GetTrackNameParamID();
    ZCParam_Base* p = id < 0 ? nullptr : Param(uint32_t(id));
    if (p == nullptr)
        return;
    Detail::NoThrowCode([&] {
        std::string name = text != nullptr ? text : "";
        const int32_t length = GetAbbreviationLengthForTrackName();
        FormatShortName(size_t(length > 0 ? length : 0), name);
        p->SetValueString(name.c_str());
        p->m_ToUpdate = 3;
        return eNoErr;
    });
}

ETranslateTextRetType SuiteChildrenBaseAlg::TranslateTextToState_Self(uint32_t index, const char* text, double& state)
{
    const int32_t id = GetTrackNameParamID();
    ZCParam_Base* p = id < 0 || uint32_t(id) != index ? nullptr : Param(index);
    if (p == nullptr)
        return cALGORITHM::TranslateTextToState_Self(index, text, state);
    // The state always changes, so the text reaches the host as an edit.
    state = p->GetRealWorld(m_ActiveSetup) == 0 ? 1.0 : 0.0;
    ZCFixedString<127> current;
    p->GetValueString(current);
    if (text != nullptr && current == text)
        return eTranslateTextRejected;
    SetTrackNameVariables(text);
    CallExec(eExecTrackName, reinterpret_cast<void*>(intptr_t(kExecTrackNameText)), const_cast<char*>(text), nullptr);
    return eTranslateTextAccepted;
}

void SuiteChildrenBaseAlg::DisplayMSMode(double, double realWorld, ZCFixedStringBase& text)
{
    const int32_t mode = int32_t(realWorld);
    text = mode == eDuo ? "Duo" : mode == eMidSide ? "MS" : "Stereo";
}

TOLVA_END_NAMESPACE
