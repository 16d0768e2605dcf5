// The algorithm description ("AlgXML" 1001): names, type codes, undo
// settings, the option word and the refresh rate.
#include "algorithm/cALGORITHM.h"
#include "component/ComponentTypeSets.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUSmallUtilities.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// What a matched element does. The plain option flags share eSetBit and differ only in their bit;
// the other actions each have a case of their own.
enum EAlgXMLAction {
    eSetBit,
    eAlgName,
    eAlgNameList,
    eUserManualName,
    ePresetCompatibleType,
    ePresetCompatibleSubComp,
    eAlgType,
    eUndoLevel,
    eActUndoTypePreset,
    ePresetXMLResID,
    eOptimalRefreshRate,
    eVirtualInstrument,
};

// One row of the key table; bit matters only for eSetBit and is 0 in the other rows.
struct AlgXMLKey {
    const char* name;
    EAlgXMLAction action;
    uint32_t bit;
};

// Compared in this order; the first exact match acts.
constexpr AlgXMLKey kKeys[] = {
    {"AlgName", eAlgName, 0},
    {"AlgNameList", eAlgNameList, 0},
    {"UserManualName", eUserManualName, 0},
    {"PresetCompatibleType", ePresetCompatibleType, 0},
    {"PresetCompatibleSubComp", ePresetCompatibleSubComp, 0},
    {"AlgType", eAlgType, 0},
    {"UndoLevel", eUndoLevel, 0},
    {"UndoTypePreset", eActUndoTypePreset, 0},
    {"PresetXMLResID", ePresetXMLResID, 0},
    {"NeedProcessThreadSafe", eSetBit, cALGORITHM::eNeedProcessThreadSafe},
    {"IsTempoListener", eSetBit, cALGORITHM::eIsTempoListener},
    {"IsStickyTouch", eSetBit, cALGORITHM::eIsStickyTouch},
    {"IsMidiListener", eSetBit, cALGORITHM::eIsMidiListener},
    {"IsMidiRealtime", eSetBit, cALGORITHM::eIsMidiRealtime},
    {"IsMidiBroadcaster", eSetBit, cALGORITHM::eIsMidiBroadcaster},
    {"IsTrackInfoListener", eSetBit, cALGORITHM::eIsTrackInfoListener},
    {"IsBeatInfoListener", eSetBit, cALGORITHM::eIsBeatInfoListener},
    {"UsesProcessFunctionInAlg", eSetBit, cALGORITHM::eUsesProcessFunctionInAlg},
    {"UsesVecLibSetup", eSetBit, cALGORITHM::eUsesVecLibSetup},
    {"CanProcessVarIO", eSetBit, cALGORITHM::eCanProcessVarIO},
    {"OptimalRefreshRate", eOptimalRefreshRate, 0},
    {"DoesntExportFactoryPresets", eSetBit, cALGORITHM::eDoesntExportFactoryPresets},
    {"IsVirtualInstrument", eVirtualInstrument, 0},
    {"HasGlobalDataInPresets", eSetBit, cALGORITHM::eHasGlobalDataInPresets},
    {"DontSuspendProcess", eSetBit, cALGORITHM::eDontSuspendProcess},
    {"IsDragAndDropEnabled", eSetBit, cALGORITHM::eIsDragAndDropEnabled},
    {"IsNKSSupport", eSetBit, cALGORITHM::eIsNKSSupport},
    {"UsesPluginCommunication", eSetBit, cALGORITHM::eUsesPluginCommunication},
    {"IsSampleBased", eSetBit, cALGORITHM::eIsSampleBased},
    {"NeedOwnAutomationThread", eSetBit, cALGORITHM::eNeedOwnAutomationThread},
};

// An unreadable number reads as 0.
template <class T> T ReadNumber(const XML::CXMLElement* element)
{
    T value = 0;
    XML::ReadFromXML_Int(element, value);
    return value;
}

} // namespace

// Answers the resource's error code, or eNoErr once an element was read. A description without a
// "cALGORITHM" child is only reported in the diagnostics and still counts as success.
int32_t cALGORITHM::ReadAlgXML()
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement* element = nullptr;
        int code = GetAndFilterXMLResourceByComponentInfo(*this, ZCResKey("AlgXML", 1001), m_CD, element);
        // Success without an element becomes an error here, because the code below dereferences
        // the element.
        if (code == eNoErr && element == nullptr)
            code = eGenericErr;
        if (code != eNoErr) {
            Detail::WriteDiagnosticLine(std::string("AlgXML 1001 not read: ") + std::to_string(code) + " (" +
                                        ZTErrName(code) + "); the algorithm keeps its defaults");
            return code;
        }
        // The library's reader, also when a plug-in overrides the slot.
        cALGORITHM::ReadFromXML(element);
        // ReadFromXML passes over children with other names without a word, so their absence has
        // to be looked for separately.
        if (element->SubElement("cALGORITHM") == nullptr)
            Detail::WriteDiagnosticLine(std::string("AlgXML 1001: no \"cALGORITHM\" element under <") +
                                        element->GetNameText() + ">; the algorithm keeps its defaults");
        return static_cast<int>(eNoErr);
    });
}

// Reads every child named "cALGORITHM". If there are several, a later one overwrites single values
// such as the undo level, while option bits add up. A null element goes straight to the manual
// name fallback.
void cALGORITHM::ReadFromXML(const XML::CXMLElement* element)
{
    if (element != nullptr)
        for (const XML::CXMLElement* child : *element)
            if (child != nullptr && std::strcmp(child->GetNameText(), "cALGORITHM") == 0)
                Read_cALGORITHM_Element_FromXML(child);
    // Done after all elements are read, so the fallback uses the final algorithm name and does not
    // depend on the order of the elements.
    if (m_UserManualName.empty())
        m_UserManualName = m_AlgName.c_str();
}

// Adds nothing; the caller gets its own element back.
XML::CXMLElement* cALGORITHM::WriteToXML(XML::CXMLElement* element) const
{
    return element;
}

// Needs a non-null element, which ReadFromXML ensures. Each child is matched by exact,
// case-sensitive name and unknown names are skipped, so a description may hold elements this table
// does not list.
void cALGORITHM::Read_cALGORITHM_Element_FromXML(const XML::CXMLElement* element)
{
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        const AlgXMLKey* key = nullptr;
        for (const AlgXMLKey& candidate : kKeys)
            if (std::strcmp(child->GetNameText(), candidate.name) == 0) {
                key = &candidate;
                break;
            }
        if (key == nullptr)
            continue;
        switch (key->action) {
        case eSetBit:
            // The element's presence alone sets the bit. Its text is not read, so writing 0 or
            // false in it does not turn the option off, and no key clears a bit.
            m_OptionWord |= key->bit;
            break;
        case eAlgName:
            SetAlgName(child->GetText().c_str());
            break;
        case eAlgNameList:
            for (const XML::CXMLElement* name : *child) {
                if (name == nullptr || std::strcmp(name->GetNameText(), "Name") != 0)
                    continue;
                // Starting from 31 means a name counts as the short one only if the attribute
                // supplies 3. Names of other lengths are passed over, and with several short names
                // the last one stays.
                int numChars = 31;
                name->GetAttrib("NumChars", numChars);
                if (numChars == 3)
                    m_AlgShortName = name->GetText().c_str();
            }
            break;
        case eUserManualName:
            SetUserManualName(child->GetText().c_str());
            break;
        case ePresetCompatibleType: {
            ZCFourCC code;
            XML::ReadFromXML_ZCFourCC(child, code);
            AddPresetCompatibleType(code);
            break;
        }
        case ePresetCompatibleSubComp: {
            ZCFourCC code;
            XML::ReadFromXML_ZCFourCC(child, code);
            AddPresetCompatibleSubComp(code);
            break;
        }
        case eAlgType: {
            ZCFourCC code;
            XML::ReadFromXML_ZCFourCC(child, code);
            SetAlgType(code);
            // The algorithm's own type is also entered as a preset compatible type, so the
            // description need not list it twice.
            AddPresetCompatibleType(code);
            break;
        }
        case eUndoLevel: {
            const unsigned level = ReadNumber<unsigned>(child);
            // 32 leaves the present level alone. Any other number is stored, including the 0 that
            // an unreadable text yields.
            if (level != 32)
                m_UndoLevel = level;
            break;
        }
        // Like the option flags, this acts on presence and ignores the text.
        case eActUndoTypePreset:
            m_UndoType = eUndoTypePreset;
            break;
        case ePresetXMLResID:
            m_PresetResNum = ReadNumber<short>(child);
            break;
        case eOptimalRefreshRate: {
            const unsigned rate = ReadNumber<unsigned>(child);
            // 0, and with it an unreadable number, keeps the present rate.
            if (rate != 0)
                m_OptimalRefreshRate = rate;
            break;
        }
        case eVirtualInstrument:
            // This option lives in the component description's flags, not in m_OptionWord.
            m_CD.componentFlags |= TolvaComponentInfo::eVirtualInstrument;
            break;
        }
    }
}

// Only the lengths 3 and 31 are served. Any other length answers -1 and leaves name untouched.
int32_t cALGORITHM::GetAlgNameOfLength(int32_t length, ZCFixedStringBase& name) const
{
    if (length == 3) {
        name = m_AlgShortName.c_str();
        return eNoErr;
    }
    if (length == 31) {
        // Passing through a 31-character string cuts a longer name before it reaches the caller's
        // string, which may have more room.
        ZCFixedString<31> cut(m_AlgName.c_str());
        name = cut.c_str();
        return eNoErr;
    }
    return -1;
}

// A "zero_seed" diagnostics folder, looked for from the plug-in file's parent directory, forces
// seed 0 whatever the argument says, which makes runs repeatable. A path in error counts as no
// folder.
int cALGORITHM::get_rnd_seed(bool seeded) const
{
    const bool zero = Detail::NoThrow(false, [&] {
        if (m_CD.pluginFilePath.GetError() != eNoErr)
            return false;
        const FM::ZCStPath folder(m_CD.pluginFilePath.GetParentDirectory().c_str());
        return Utils::IsExistSpecificDiagnosticsFolder(folder, "zero_seed");
    });
    if (zero)
        return 0;
    // The seeded form starts from the low bits of this object's address, so the result can differ
    // from one instance to the next.
    return seeded ? ZURand(static_cast<unsigned>(reinterpret_cast<uintptr_t>(this))) : ZURand();
}

// The order of the tests decides when a component type belongs to several groups: network shell
// first, then native, then DSP card. A type in none of them gives an empty string.
ZCFixedString<63> cALGORITHM::GetProcessorTypeString() const
{
    const unsigned groups = ComponentTypes::GroupsOf(m_CD.componentType);
    if (groups & ComponentTypes::eNetworkShell)
        return ZCFixedString<63>("Lattix");
    if (groups & ComponentTypes::eNativeProcessing)
        return GetNativeProcessResourceType();
    if (groups & ComponentTypes::eDSPCardHost)
        return ZCFixedString<63>("56k-DSP");
    return ZCFixedString<63>();
}

TOLVA_END_NAMESPACE
