/*
 * Ties a control to the algorithm parameters in m_Registrations, of which the one at m_LeadIndex
 * leads. A new value sets the lead and shifts the other registrations by the same change, and the
 * buffers of the updates come back as one chain. Touch, release and value notices go out through
 * the lead's algorithm, and GetControlAutomationInfo fills the host's record from the same lead.
 * The XML methods add the MIDI group and the control surface to what the base class handles.
 */
#include "gui/ZCAutomationManager.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// An automation record of another version.
constexpr int32_t kUnsupportedInfoVersion = -5017;
constexpr uint32_t kNoParam = 0xFFFFFFFFu;
constexpr uint32_t kNoDisplayFlag = 0x2;

struct LedName {
    const char* name;
    int32_t code;
};
// Used in both directions by the two functions below. Reading relies on the codes not being
// negative, because -1 stands for an unknown name.
constexpr LedName kLedNames[] = {{"HighPass", eLedHighPass},     {"LowShelf", eLedLowShelf},
                                 {"Parametric", eLedParametric}, {"HighShelf", eLedHighShelf},
                                 {"LowPass", eLedLowPass},       {"Notch", eLedNotch}};
// The index is the style number, kept from bit 2 up in m_SurfaceDisplay: Wrap is 2, stored as 8.
constexpr const char* kStyleNames[] = {"SingleDot", "BoostCut", "Wrap", "Spread"};

int32_t LedCodeFromName(const char* name)
{
    for (const LedName& entry : kLedNames)
        if (std::strcmp(entry.name, name) == 0)
            return entry.code;
    return -1;
}

const char* LedNameFromCode(int32_t code)
{
    for (const LedName& entry : kLedNames)
        if (entry.code == code)
            return entry.name;
    return "";
}

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// At most 31 characters and a NUL; the rest of the field is cleared.
void CopyField(char (&field)[32], const char* text)
{
    // The parameter is a reference to the array, so sizeof gives 32; for a pointer it would give
    // the pointer's size. Clearing first supplies the closing NUL.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, strnlen(text, sizeof field - 1));
}

void AppendChild(XML::CXMLElement* parent, std::unique_ptr<XML::CXMLElement>& child)
{
    parent->push_back(child.get());
    // Released after push_back, so a child that could not be stored is still freed.
    child.release();
}

} // namespace

ZCAutomationControl::~ZCAutomationControl() = default;

ZCBaseControl* ZCAutomationControl::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCAutomationControl(*this); });
}

void ZCAutomationControl::FinishCreate()
{
    if (GetControlFlag(eCanAttachToMIDI))
        m_ControlFlags.Set(eSaveMIDIAttachment, true);
}

ZCParamRegistrationData* ZCAutomationControl::LeadRegistration()
{
    // An index past the end gives null, which the callers treat as having no lead. The pointer
    // goes into m_Registrations, so do not keep it across a change of that list.
    return m_LeadIndex < m_Registrations.size() ? &m_Registrations[m_LeadIndex] : nullptr;
}

cALGORITHM* ZCAutomationControl::LeadAlgorithm()
{
    ZCParamRegistrationData* lead = LeadRegistration();
    return lead != nullptr ? lead->GetAlgorithm() : nullptr;
}

// MIDI attachment.

void ZCAutomationControl::SetMIDIEventType(int32_t type)
{
    // The unsigned cast folds both limits into one test: -5 becomes 4294967291 and fails just as
    // 128 does, and both are stored as -1.
    m_MIDIEventType = static_cast<uint32_t>(type) <= 127 ? type : -1;
    TellWatch();
}

void ZCAutomationControl::SetMIDIControlID(int32_t id)
{
    m_MIDIControlID = static_cast<uint32_t>(id) <= 127 ? id : -1;
    TellWatch();
}

void ZCAutomationControl::SetMIDILearnMode(bool on)
{
    m_MIDILearnMode = on;
    TellWatch();
}

void ZCAutomationControl::SetMIDIChannel(int32_t channel)
{
    m_MIDIChannel = static_cast<uint32_t>(channel) <= 16 ? channel : -1;
}

int32_t ZCAutomationControl::GetLedValueFromMap(int32_t value) const
{
    // A value without an LED gives -1, the same mark LedCodeFromName uses for an unknown name.
    const auto it = m_LedValueMap.find(value);
    return it == m_LedValueMap.end() ? -1 : it->second;
}

bool ZCAutomationControl::ReinterpretMidiValue(int32_t, int32_t, double&)
{
    return false;
}

// Values.

ZTBufferChain* ZCAutomationControl::SetControllerValue(double state)
{
    if (m_LeadIndex >= m_Registrations.size())
        return nullptr;
    return SetControllerValueSelf(state);
}

ZTBufferChain* ZCAutomationControl::SetControllerValueSelf(double state)
{
    ZCParamRegistrationData* lead = LeadRegistration();
    cALGORITHM* algorithm = LeadAlgorithm();
    // NaN would pass through clamp unchanged, so it is stopped here.
    if (algorithm == nullptr || std::isnan(state))
        return nullptr;
    // Taken while the lead still has its old value. With the lead at 500 and a new state of 700
    // the change is 200: another parameter at 300 goes to 500, and one at 900 stops at 1000. Each
    // is limited by itself, so moving the lead back to 500 takes that last one to 800, not 900.
    const double delta = state - lead->GetValue();
    const double leadState = std::clamp(lead->GetValue() + delta, 0.0, 1000.0);
    lead->SetState(leadState);
    ZTBufferChain* chain = algorithm->ChainBufs(nullptr, algorithm->UpdateParamState(lead->GetParamID(), leadState));
    for (unsigned i = 0; i < m_Registrations.size(); ++i) {
        ZCParamRegistrationData& r = m_Registrations[i];
        cALGORITHM* owner = r.GetAlgorithm();
        // The lead has been updated above, and display-only registrations do not follow it.
        if (i == m_LeadIndex || owner == nullptr || r.GetRegisterFlag(eRegisterDisplayOnly))
            continue;
        const double s = std::clamp(r.GetValue() + delta, 0.0, 1000.0);
        r.SetState(s);
        // Each parameter is updated by its own algorithm; the lead's algorithm joins the buffers.
        chain = algorithm->ChainBufs(chain, owner->UpdateParamState(r.GetParamID(), s));
    }
    return chain;
}

// Host notifications.

bool ZCAutomationControl::NotifyTouch()
{
    cALGORITHM* algorithm = LeadAlgorithm();
    // m_Touched pairs the notices: a second touch before a release sends nothing and returns
    // false, and so does a release without a touch.
    if (m_RefCon1 == 0 || m_Touched || algorithm == nullptr || algorithm->GetExecCallBack() == nullptr)
        return false;
    // m_RefCon2 and the lead index travel as numbers in pointer arguments; they are not addresses
    // to read from.
    algorithm->CallExec(eExecAutomationTouch, reinterpret_cast<void*>(static_cast<intptr_t>(m_RefCon2)),
                        reinterpret_cast<void*>(static_cast<intptr_t>(m_LeadIndex)), nullptr);
    m_Touched = true;
    return true;
}

bool ZCAutomationControl::NotifyRelease()
{
    cALGORITHM* algorithm = LeadAlgorithm();
    if (m_RefCon1 == 0 || !m_Touched || algorithm == nullptr || algorithm->GetExecCallBack() == nullptr)
        return false;
    algorithm->CallExec(eExecAutomationRelease, reinterpret_cast<void*>(static_cast<intptr_t>(m_RefCon2)),
                        reinterpret_cast<void*>(static_cast<intptr_t>(m_LeadIndex)), nullptr);
    m_Touched = false;
    return true;
}

bool ZCAutomationControl::NotifySetControlValue(double state)
{
    cALGORITHM* algorithm = LeadAlgorithm();
    if (m_RefCon1 == 0 || algorithm == nullptr || algorithm->GetExecCallBack() == nullptr)
        return false;
    // Here the third argument is a real address, that of the parameter state, so it is valid just
    // for the length of the call. The method returns false even when the notice went out.
    algorithm->CallExec(eExecAutomationValue, reinterpret_cast<void*>(static_cast<intptr_t>(m_RefCon2)), &state,
                        nullptr);
    return false;
}

// Texts and the host's record.

int32_t ZCAutomationControl::TranslateController(double state, ZCFixedStringBase& text)
{
    ZCParamRegistrationData* lead = LeadRegistration();
    if (lead == nullptr)
        return -1;
    lead->TranslateValue(state, text);
    return eNoErr;
}

int32_t ZCAutomationControl::UpdateValueStringOfParam(uint32_t paramID)
{
    cALGORITHM* algorithm = LeadAlgorithm();
    // IsParamIndex comes first because the flags are read with the same ID. Having nothing to
    // update also returns eNoErr.
    if (algorithm == nullptr || !algorithm->IsParamIndex(paramID) ||
        (algorithm->GetParamFlags(paramID) & kNoDisplayFlag) != 0)
        return eNoErr;
    algorithm->GetParam(paramID).UpdateValueString(algorithm->GetActiveSetup());
    return eNoErr;
}

int32_t ZCAutomationControl::GetControlAutomationInfo(ControllerAutomationInfoVer9* info)
{
    if (info == nullptr)
        return eMemNullPointer;
    // The caller has to set m_Version beforehand; an unsupported one returns before anything is
    // written.
    if (!IsControlAutomationInfoVersionSupported(info->m_Version))
        return kUnsupportedInfoVersion;
    ZCParamRegistrationData* lead = LeadRegistration();
    info->m_Automatable = GetControlFlag(eAutomatable) && lead != nullptr;
    info->m_StickyTouch = GetControlFlag(eStickyTouch);
    // States run from 0 to 1000 with both ends included, hence 1001 values.
    info->m_NumValues = 1001;
    info->m_SurfaceDisplay = m_SurfaceDisplay;
    CopyField(info->m_Name, m_Name.c_str());
    int32_t result = eNoErr;
    if (lead != nullptr) {
        cALGORITHM* algorithm = lead->GetAlgorithm();
        const uint32_t id = lead->GetParamID();
        if (algorithm == nullptr || id == kNoParam || id >= algorithm->GetNumParams()) {
            // The general fields are filled even on this path, and the reference constants still
            // follow. The states, texts and parameter ID keep what the caller had in them.
            result = -1;
        } else {
            info->m_InitialState = lead->GetInitialState();
            info->m_CurrentState = lead->GetValue();
            info->m_LeadParamID = static_cast<int32_t>(id);
            info->m_RealWorld = algorithm->GetParamRealWorld(id);
            // Has to come before GetParamValueString, so that the text copied belongs to the
            // current setup.
            UpdateValueStringOfParam(id);
            // Value texts reach 127 characters: both are cut to the field.
            ZCFixedString<127> text;
            algorithm->GetParamValueString(id, text);
            CopyField(info->m_Value, text.c_str());
            text.clear();
            algorithm->GetParamUnitsString(id, text);
            CopyField(info->m_Units, text.c_str());
            info->m_NumStates = 0;
            if (algorithm->GetParamType(id) == eParamTypeDiscrete)
                info->m_NumStates = lead->GetNumStates();
        }
    } else {
        // Having no lead is not an error: the record says not automatable, with both states 0.
        info->m_InitialState = 0.0;
        info->m_CurrentState = 0.0;
    }
    info->m_Reserved2 = false;
    info->m_RefCon1 = m_RefCon1;
    info->m_RefCon2 = m_RefCon2;
    return result;
}

// XML.

void ZCAutomationControl::ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList)
{
    ZCBaseControl::ReadFromXMLWithAlg(element, algorithm, fromList);
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "MIDIGroup"))
            XML::ReadFromXML_Int(child, m_MIDIGroup);
        else if (IsNamed(child, "ControlSurface"))
            ReadFromXMLControlSurfaceDisplay(child);
    }
}

void ZCAutomationControl::ReadFromXMLControlSurfaceDisplay(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    ZCFixedString<15> type;
    element->GetAttrib("Type", type);
    // Cleared whatever the type, so a Rotary surface ends with an empty map, which is how
    // WriteToXMLWithAlg tells the two kinds apart.
    m_LedValueMap.clear();
    if (std::strcmp(type.c_str(), "Rotary") == 0) {
        if (element->empty() || (*element)[0] == nullptr)
            return;
        const XML::CXMLElement* first = (*element)[0];
        std::string orientation, display;
        // Just the first child is read, and without both attributes m_SurfaceDisplay keeps its
        // former value.
        if (!first->GetAttrib("Orientation", orientation) || !first->GetAttrib("Display", display))
            return;
        // Zero means MinLeftMaxRight with SingleDot, and unknown names end there too; so the loop
        // can start at style 1. Spread adds 3 << 2, which is 12.
        uint32_t word = orientation == "MinRightMaxLeft" ? kSurfaceMinRightMaxLeft : 0;
        for (uint32_t style = 1; style < 4; ++style)
            if (display == kStyleNames[style])
                word |= style << 2;
        m_SurfaceDisplay = word;
    } else if (std::strcmp(type.c_str(), "Switch") == 0) {
        Detail::NoThrowCode([&] {
            for (const XML::CXMLElement* child : *element) {
                ZCFixedString<31> name;
                int value = 0;
                if (child == nullptr || !child->GetAttrib("Name", name) || !child->GetAttrib("Value", value))
                    continue;
                // A name outside the six has no LED: the entry is skipped.
                const int32_t code = LedCodeFromName(name.c_str());
                // When a value occurs twice, emplace keeps the first entry.
                if (code >= 0)
                    m_LedValueMap.emplace(value, code);
            }
            return eNoErr;
        });
    }
}

XML::CXMLElement* ZCAutomationControl::WriteToXMLWithAlg(XML::CXMLElement* parent, cALGORITHM* algorithm)
{
    XML::CXMLElement* element = ZCBaseControl::WriteToXMLWithAlg(parent, algorithm);
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // A group of -1 stands for none and writes no element.
        if (m_MIDIGroup != -1) {
            auto group = std::make_unique<XML::CXMLElement>("MIDIGroup", static_cast<int>(m_MIDIGroup));
            AppendChild(element, group);
        }
        auto surface = std::make_unique<XML::CXMLElement>("ControlSurface", "");
        // A Switch surface whose entries were all skipped on reading has an empty map, so it is
        // written as Rotary.
        if (!m_LedValueMap.empty()) {
            surface->SetAttrib("Type", "Switch");
            for (const auto& [value, code] : m_LedValueMap) {
                auto position = std::make_unique<XML::CXMLElement>("LedsPosition", "");
                position->AddAttrib("Value", static_cast<int>(value));
                position->AddAttrib("Name", LedNameFromCode(code));
                AppendChild(surface.get(), position);
            }
        } else {
            auto position = std::make_unique<XML::CXMLElement>("LedsPosition", "");
            position->AddAttrib("Orientation", (m_SurfaceDisplay & kSurfaceMinRightMaxLeft) != 0 ? "MinRightMaxLeft"
                                                                                                 : "MinLeftMaxRight");
            position->AddAttrib("Display", kStyleNames[(m_SurfaceDisplay & kSurfaceStyleMask) >> 2]);
            AppendChild(surface.get(), position);
            surface->SetAttrib("Type", "Rotary");
        }
        // Attached last, so an exception while it is being built leaves no half-made surface under
        // element.
        AppendChild(element, surface);
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
