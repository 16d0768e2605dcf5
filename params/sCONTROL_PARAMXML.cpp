#include "params/sCONTROL_PARAMXML.h"

#include "ParamXMLValues.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

TOLVA_BEGIN_NAMESPACE

namespace {

bool Is(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

bool Is(const ZCFixedStringBase& text, const char* name)
{
    return std::strcmp(text.c_str(), name) == 0;
}

struct FlagName {
    const char* name;
    unsigned bit;
};

// The names a "Flags" element understands.
const FlagName kReadFlags[] = {
    {"NoDisplay", eParamFlagNoDisplay},
    {"DisplayOnlyParam", eParamFlagDisplayOnlyParam},
    {"DontUpdateWhileDrag", eParamFlagDontUpdateWhileDrag},
    {"Drag", eParamFlagDontUpdateWhileDrag},
    {"AlwaysUpdate", eParamFlagAlwaysUpdate},
    {"DontSaveToPreset", eParamFlagDontSaveToPreset},
    {"DontReadFromPreset", eParamFlagDontReadFromPreset},
    {"PositiveTextEntryToNegative", eParamFlagPositiveTextEntryToNegative},
    {"ConstantDisabled", eParamFlagConstantDisabled},
    {"AvoidValidation", eParamFlagAvoidValidation},
    {"Unused", eParamFlagUnused},
    {"NotCyclic", eParamFlagNotCyclic},
    {"CyclicContinious", eParamFlagCyclicContinious},
    {"Lab", eParamFlagLab},
    {"DontRecordUndo", eParamFlagDontRecordUndo},
    {"LoadFromHostOnly", eParamFlagLoadFromHostOnly},
};

// The flags the written form carries, in its order.
const FlagName kWrittenFlags[] = {
    {"DisplayOnlyParam", eParamFlagDisplayOnlyParam},
    {"NoDisplay", eParamFlagNoDisplay},
    {"Drag", eParamFlagDontUpdateWhileDrag},
    {"PositiveTextEntryToNegative", eParamFlagPositiveTextEntryToNegative},
    {"AlwaysUpdate", eParamFlagAlwaysUpdate},
    {"DontSaveToPreset", eParamFlagDontSaveToPreset},
    {"DontReadFromPreset", eParamFlagDontReadFromPreset},
    {"DontRecordUndo", eParamFlagDontRecordUndo},
    {"ConstantDisabled", eParamFlagConstantDisabled},
    {"AvoidValidation", eParamFlagAvoidValidation},
    {"LoadFromHostOnly", eParamFlagLoadFromHostOnly},
};

bool IsRangeType(const ZCFixedStringBase& type)
{
    return Is(type, "linearRanges") || Is(type, "linearRangesWithRounding") || Is(type, "toggleRanges") ||
           Is(type, "toggleMap");
}

bool TakesStates(const ZCFixedStringBase& type)
{
    return Is(type, "linearRanges") || Is(type, "linearRangesWithRounding") || Is(type, "toggleMap");
}

void ReadIntList(const XML::CXMLElement* element, std::vector<int>& values)
{
    XML::ReadFromXML_Int_Vector(element, values);
}

// The "ParamArraySize" of an element, 0 without one.
int ArraySizeOf(const XML::CXMLElement* element)
{
    int size = 0;
    if (!element->GetAttrib("ParamArraySize", size))
        size = 0;
    return size;
}

} // namespace

sCONTROL_PARAMXML::sCONTROL_PARAMXML(ZTResContainerType* container, const ZTDisplayFunctionsMap& displayFunctions,
                                     const ZTUserScaleFunctionsMap& scaleFunctions,
                                     const ZTMouseDeltaFunctionsMap& mouseDeltaFunctions,
                                     const ZTDrawClassFactoryMap& drawClasses,
                                     const ZTParamExtensionFactoryMap& extensions)
    : m_Extension(nullptr), m_GraphData(nullptr), m_ResContainer(container), m_DisplayFunctions(displayFunctions),
      m_ScaleFunctions(scaleFunctions), m_MouseDeltaFunctions(mouseDeltaFunctions), m_DrawClasses(drawClasses),
      m_Extensions(extensions)
{
    MembersDefaults();
}

sCONTROL_PARAMXML::sCONTROL_PARAMXML(const sCONTROL_PARAMXML& other)
    : CXMLable(other), m_Extension(nullptr), m_GraphData(nullptr), m_ResContainer(other.m_ResContainer),
      m_DisplayFunctions(other.m_DisplayFunctions), m_ScaleFunctions(other.m_ScaleFunctions),
      m_MouseDeltaFunctions(other.m_MouseDeltaFunctions), m_DrawClasses(other.m_DrawClasses),
      m_Extensions(other.m_Extensions)
{
    CopyValues(other);
}

sCONTROL_PARAMXML& sCONTROL_PARAMXML::operator=(const sCONTROL_PARAMXML& other)
{
    if (this == &other)
        return *this;
    m_ResContainer = other.m_ResContainer;
    m_DisplayFunctions = other.m_DisplayFunctions;
    m_ScaleFunctions = other.m_ScaleFunctions;
    m_MouseDeltaFunctions = other.m_MouseDeltaFunctions;
    m_DrawClasses = other.m_DrawClasses;
    m_Extensions = other.m_Extensions;
    CopyValues(other);
    return *this;
}

sCONTROL_PARAMXML::~sCONTROL_PARAMXML()
{
    delete m_Extension;
    delete m_GraphData;
}

void sCONTROL_PARAMXML::CopyValues(const sCONTROL_PARAMXML& other)
{
    m_Name = other.m_Name;
    m_Minimum = other.m_Minimum;
    m_Maximum = other.m_Maximum;
    m_Var = other.m_Var;
    m_Resolution = other.m_Resolution;
    m_ScaleType = other.m_ScaleType;
    m_RealWorld = other.m_RealWorld;
    m_State = other.m_State;
    m_OmitFromMap = other.m_OmitFromMap;
    m_NumberOfStates = other.m_NumberOfStates;
    m_Flags = other.m_Flags;
    m_InitialValue = other.m_InitialValue;
    m_InitialKind = other.m_InitialKind;
    m_ResetValue = other.m_ResetValue;
    m_ResetKind = other.m_ResetKind;
    m_Label = other.m_Label;
    m_Units = other.m_Units;
    m_MouseDeltaFunction = other.m_MouseDeltaFunction;
    m_DisplayFunction = other.m_DisplayFunction;
    m_DisplayStrings = other.m_DisplayStrings;
    ZCParamExtension* extension = other.m_Extension != nullptr ? other.m_Extension->CreateCopy() : nullptr;
    delete m_Extension;
    m_Extension = extension;
    ZCGraphDataBase* graph = other.m_GraphData != nullptr ? other.m_GraphData->Clone() : nullptr;
    delete m_GraphData;
    m_GraphData = graph;
    m_LinkGroups = other.m_LinkGroups;
    m_ControlledLinkGroups = other.m_ControlledLinkGroups;
    m_MouseAcceleration = other.m_MouseAcceleration;
}

void sCONTROL_PARAMXML::MembersDefaults()
{
    m_Name = "Unknown Name";
    m_Minimum = 0.0;
    m_Maximum = 0.0;
    m_Var = 0.0;
    m_Resolution = 1.0;
    m_ScaleType = "None";
    m_RealWorld.clear();
    m_State.clear();
    m_OmitFromMap.clear();
    m_NumberOfStates = 1001;
    m_Flags = 0;
    m_InitialValue = 0.0;
    m_InitialKind = "state";
    m_ResetValue = 0.0;
    m_ResetKind.clear();
    m_Label.clear();
    m_Units.clear();
    m_MouseDeltaFunction.clear();
    m_DisplayFunction = "DisplayNothing";
    m_DisplayStrings.clear();
    delete m_Extension;
    m_Extension = nullptr;
    delete m_GraphData;
    m_GraphData = nullptr;
    m_LinkGroups.clear();
    m_ControlledLinkGroups.clear();
    m_MouseAcceleration = sCONTROL_PARAM::kNoMouseAcceleration;
}

void sCONTROL_PARAMXML::ReadScale(const XML::CXMLElement* scale)
{
    for (const XML::CXMLElement* item : *scale) {
        if (Is(item, "Minimum")) {
            ParamXML::ReadDouble(item, m_Minimum);
        } else if (Is(item, "Maximum")) {
            ParamXML::ReadDouble(item, m_Maximum);
        } else if (Is(item, "Var")) {
            ParamXML::ReadDouble(item, m_Var);
        } else if (Is(item, "Resolution")) {
            ParamXML::ReadDouble(item, m_Resolution);
        } else if (Is(item, "NumberOfStates")) {
            ParamXML::ReadInt(item, m_NumberOfStates);
        } else if (Is(item, "OmitFromMap")) {
            ReadIntList(item, m_OmitFromMap);
        } else if (Is(item, "ScaleType")) {
            ZCFixedString<127> type;
            if (!item->GetAttrib("Type", type)) {
                m_ScaleType = item->GetText().c_str();
                continue;
            }
            m_ScaleType = type;
            // Breakpoints only come with a type given as attribute.
            for (const XML::CXMLElement* list : *item) {
                if ((Is(list, "RealWorld") || Is(list, "RealWorldExact")) && IsRangeType(type))
                    ParamXML::ReadDoubleList(list, m_RealWorld);
                else if (Is(list, "State") && TakesStates(type))
                    ParamXML::ReadDoubleList(list, m_State);
            }
        }
    }
}

void sCONTROL_PARAMXML::ReadFlags(const XML::CXMLElement* flags)
{
    std::string reset;
    if (flags->GetAttrib("ResetAllFlags", reset) && reset == "true")
        m_Flags = 0;
    for (const XML::CXMLElement* item : *flags) {
        for (const FlagName& flag : kReadFlags) {
            if (!Is(item, flag.name))
                continue;
            std::string value;
            const bool clear = item->GetAttrib("value", value) && (value == "false" || value == "no" || value == "off");
            if (clear)
                m_Flags &= ~(1u << flag.bit);
            else
                m_Flags |= 1u << flag.bit;
            break;
        }
    }
}

void sCONTROL_PARAMXML::ReadDisplayStrings(const XML::CXMLElement* strings)
{
    for (const XML::CXMLElement* item : *strings) {
        if (!Is(item, "RealWorld"))
            continue;
        ZCFixedString<127> text;
        int value = -1;
        if (!item->GetAttrib("String", text) || !item->GetAttrib("Value", value))
            continue;
        if (value < 0 || value > kMaxDisplayStringIndex)
            continue;
        if (m_DisplayStrings.size() < std::size_t(value) + 1)
            m_DisplayStrings.resize(std::size_t(value) + 1);
        m_DisplayStrings[std::size_t(value)] = text;
    }
}

void sCONTROL_PARAMXML::ReadExtension(const XML::CXMLElement* element)
{
    ZCFixedString<127> type;
    if (!element->GetAttrib("Type", type))
        return;
    if (Is(type, "DeleteParentValue")) {
        delete m_Extension;
        m_Extension = nullptr;
        return;
    }
    auto entry = m_Extensions.find(type);
    if (entry == m_Extensions.end() || entry->second == nullptr)
        return;
    delete m_Extension;
    m_Extension = entry->second(m_ResContainer);
    if (m_Extension != nullptr)
        m_Extension->ReadFromXML(element);
}

void sCONTROL_PARAMXML::ReadDrawClass(const XML::CXMLElement* element)
{
    ZCFixedString<127> name;
    if (!element->GetAttrib("Type", name))
        return;
    ZCFixedString<31> dataType;
    if (element->GetAttrib("DataType", dataType))
        name << "_" << dataType;
    auto entry = m_DrawClasses.find(name);
    if (entry == m_DrawClasses.end() || entry->second == nullptr)
        return;
    delete m_GraphData;
    m_GraphData = entry->second(m_ResContainer);
    if (m_GraphData != nullptr) {
        m_GraphData->ReadFromXML(element);
        m_GraphData->FinishCreate();
    }
}

void sCONTROL_PARAMXML::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    ZCFixedString<127> name;
    if (element->GetAttrib("Name", name))
        m_Name = name;
    for (const XML::CXMLElement* child : *element) {
        std::string kind;
        if (Is(child, "Scale")) {
            ReadScale(child);
        } else if (Is(child, "Flags")) {
            ReadFlags(child);
        } else if (Is(child, "InitialValue")) {
            if (child->GetAttrib("Type", kind)) {
                ParamXML::ReadDouble(child, m_InitialValue);
                m_InitialKind = kind;
            }
        } else if (Is(child, "ResetValue")) {
            if (child->GetAttrib("Type", kind)) {
                ParamXML::ReadDouble(child, m_ResetValue);
                m_ResetKind = kind;
            }
        } else if (Is(child, "Label")) {
            m_Label = child->GetText().c_str();
        } else if (Is(child, "Units")) {
            m_Units = child->GetText().c_str();
        } else if (Is(child, "MouseDeltaFunction")) {
            m_MouseDeltaFunction = child->GetText().c_str();
        } else if (Is(child, "DisplayFunction")) {
            m_DisplayFunction = child->GetText().c_str();
        } else if (Is(child, "DisplayStrings")) {
            ReadDisplayStrings(child);
        } else if (Is(child, "ExtensionClass")) {
            ReadExtension(child);
        } else if (Is(child, "DrawClass")) {
            ReadDrawClass(child);
        } else if (Is(child, "LinkGroups")) {
            m_LinkGroups.clear();
            ReadIntList(child, m_LinkGroups);
        } else if (Is(child, "LinkGroupsThisParamControls")) {
            ReadFromXML_ControlledLinkGroups(child);
        } else if (Is(child, "MouseAcceleration")) {
            if (child->AttribExists("Type"))
                ParamXML::ReadDouble(child, m_MouseAcceleration);
        }
    }
}

void sCONTROL_PARAMXML::ReadFromXML_ControlledLinkGroups(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* group : *element) {
        if (!Is(group, "Group"))
            continue;
        ControlledLinkGroup entry;
        for (const XML::CXMLElement* item : *group) {
            if (Is(item, "GroupNumbers")) {
                entry.m_GroupNumbers.clear();
                ReadIntList(item, entry.m_GroupNumbers);
            } else if (Is(item, "LinkEnabledValue")) {
                ParamXML::ReadDouble(item, entry.m_LinkEnabledValue);
            } else if (Is(item, "LinkFunction")) {
                entry.m_LinkFunction = item->GetText().c_str();
            }
        }
        if (!entry.m_GroupNumbers.empty() && !entry.m_LinkFunction.empty())
            m_ControlledLinkGroups.push_back(entry);
    }
}

void sCONTROL_PARAMXML::handleToggleMapWriteToParam()
{
    std::vector<double>& R = m_RealWorld;
    std::vector<double>& S = m_State;
    if (R.size() != S.size()) {
        if (R.empty()) {
            for (std::size_t i = 0; i < S.size(); ++i)
                R.push_back(double(i));
        } else if (S.empty()) {
            for (std::size_t i = 0; i < R.size(); ++i)
                S.push_back(double(i));
        } else {
            R.clear();
            S.clear();
        }
    }
    if (m_OmitFromMap.empty() || R.empty() || R.size() != m_DisplayStrings.size())
        return;
    for (std::size_t i = 0; i < S.size(); ++i)
        if (S[i] != double(i))
            return;
    for (int a : m_OmitFromMap) {
        auto it = std::find(R.begin(), R.end(), double(a));
        if (it == R.end())
            continue;
        R.erase(it);
        if (a >= 0 && std::size_t(a) < m_DisplayStrings.size())
            m_DisplayStrings[std::size_t(a)].clear();
        if (!S.empty())
            S.pop_back();
    }
}

void sCONTROL_PARAMXML::WriteDataToMembers(sCONTROL_PARAM& record)
{
    unsigned flags = m_Flags;
    ZTDisplayFunc display = ChooseDisplayFunction(m_DisplayFunctions, m_DisplayFunction.c_str(), &record);
    if (Is(m_DisplayFunction, "DisplayTheSame"))
        flags |= 1u << eParamFlagKeepValueString;

    ZTMouseDeltaFunc mouseDelta = nullptr;
    if (!m_MouseDeltaFunction.empty()) {
        auto entry = m_MouseDeltaFunctions.find(m_MouseDeltaFunction);
        if (entry != m_MouseDeltaFunctions.end())
            mouseDelta = entry->second;
    }

    ZTScaleFunc scaleFunc = nullptr;
    ZTScaleFunc inverseFunc = nullptr;
    if (!m_ScaleFunctions.empty()) {
        auto entry = m_ScaleFunctions.find(m_ScaleType);
        if (entry != m_ScaleFunctions.end()) {
            scaleFunc = entry->second.m_ScaleFunc;
            inverseFunc = entry->second.m_InverseScaleFunc;
        }
    }

    if (Is(m_ScaleType, "toggleMap"))
        handleToggleMapWriteToParam();

    record.m_Name = m_Name;
    record.m_sDisplayFuncName = m_DisplayFunction;
    record.SetLinkGroups(m_LinkGroups);
    record.SetControlledLinkGroups(m_ControlledLinkGroups);

    record.SetScale(m_Minimum, m_Maximum, m_Resolution, m_NumberOfStates, m_Var, m_ScaleType.c_str(), scaleFunc,
                    inverseFunc, m_State, m_RealWorld);
    record.SetScaleDefaults(m_ResetValue, m_ResetKind.c_str(), m_InitialValue, m_InitialKind.c_str());

    record.SetFlags(flags);
    record.SetDisplayFunc(display);
    record.SetMouseDeltaFunc(mouseDelta);
    record.SetLabelString(m_Label);
    record.SetUnitsString(m_Units);
    record.m_svDisplayNames.swap(m_DisplayStrings);
    record.SetMouseAccelerationValue(m_MouseAcceleration);

    for (EPluginSetup setup : {eSetupA, eSetupB}) {
        record.SetParamExtensionData(setup, m_Extension != nullptr ? m_Extension->CreateData() : nullptr);
        if ((flags & (1u << eParamFlagConstantDisabled)) != 0)
            record.UpdateDisabledMode(1, setup);
    }
    record.SetParamExtension(m_Extension != nullptr ? m_Extension->CreateCopy() : nullptr);
    if (record.GetParamExtension() != nullptr)
        record.GetParamExtension()->SetDataPtr(record.GetParamExtensionData(eSetupA));
    if (m_GraphData != nullptr)
        record.SetGraphDataObject(m_GraphData);
}

void sCONTROL_PARAMXML::ReadDataFromMembers(const sCONTROL_PARAM& record)
{
    MembersDefaults();
    m_Name = record.m_Name;
    ZTScaleFunc scaleFunc = nullptr;
    ZTScaleFunc inverseFunc = nullptr;
    record.GetScale(m_Minimum, m_Maximum, m_Resolution, m_NumberOfStates, m_Var, m_ScaleType, scaleFunc, inverseFunc,
                    m_State, m_RealWorld);
    m_Flags = record.GetFlags();
    m_InitialValue = record.m_dInitialRealWorld;
    m_InitialKind = "RealWorld";
    m_ResetValue = record.m_dResetRealWorld;
    m_ResetKind = "RealWorld";
    m_Label = record.m_LabelString;
    m_Units = record.m_UnitsString;
    m_DisplayFunction = record.m_sDisplayFuncName;
    if (record.GetMouseDeltaFunc() != nullptr)
        for (const auto& entry : m_MouseDeltaFunctions)
            if (entry.second == record.GetMouseDeltaFunc()) {
                m_MouseDeltaFunction = entry.first;
                break;
            }
    if (record.GetParamExtension() != nullptr)
        m_Extension = record.GetParamExtension()->CreateCopy();
    if (record.GetGraphDataObject(eSetupA) != nullptr)
        m_GraphData = record.GetGraphDataObject(eSetupA)->Clone();
    m_LinkGroups = record.GetLinkGroups();
    m_ControlledLinkGroups = record.GetControlledLinkGroups();
    m_MouseAcceleration = record.GetMouseAccelerationValue();
}

XML::CXMLElement* sCONTROL_PARAMXML::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return element;
    try {
        element->SetAttrib("Name", m_Name.c_str());

        XML::CXMLElement* scale = ParamXML::AddText(element, "Scale", "");
        ParamXML::AddDouble(scale, "Minimum", m_Minimum);
        ParamXML::AddDouble(scale, "Maximum", m_Maximum);
        if (m_Var != 0.0)
            ParamXML::AddDouble(scale, "Var", m_Var);
        ParamXML::AddDouble(scale, "Resolution", m_Resolution);
        XML::CXMLElement* type = ParamXML::AddText(scale, "ScaleType", "");
        if (IsRangeType(m_ScaleType))
            type->SetAttrib("Type", m_ScaleType.c_str());
        else
            type->SetText(m_ScaleType.c_str());
        if (!m_State.empty())
            XML::WriteToXML_Float_Vector(m_State, ParamXML::AddText(type, "State", ""));
        if (!m_RealWorld.empty())
            XML::WriteToXML_Float_Vector(m_RealWorld, ParamXML::AddText(type, "RealWorld", ""));

        auto flags = std::make_unique<XML::CXMLElement>("Flags", "");
        for (const FlagName& flag : kWrittenFlags)
            if ((m_Flags & (1u << flag.bit)) != 0)
                ParamXML::AddText(flags.get(), flag.name, "");
        if (!flags->empty())
            ParamXML::Adopt(element, std::move(flags));

        ParamXML::AddDouble(element, "InitialValue", m_InitialValue)->SetAttrib("Type", "RealWorld");
        if (m_ResetValue != m_InitialValue)
            ParamXML::AddDouble(element, "ResetValue", m_ResetValue)->SetAttrib("Type", "RealWorld");
        if (!m_Label.empty())
            ParamXML::AddText(element, "Label", m_Label.c_str());
        if (!m_Units.empty())
            ParamXML::AddText(element, "Units", m_Units.c_str());
        if (!m_DisplayFunction.empty() && !Is(m_DisplayFunction, "DisplayNothing"))
            ParamXML::AddText(element, "DisplayFunction", m_DisplayFunction.c_str());
        if (!m_MouseDeltaFunction.empty())
            ParamXML::AddText(element, "MouseDeltaFunction", m_MouseDeltaFunction.c_str());
        if (m_Extension != nullptr)
            m_Extension->WriteToXML(ParamXML::AddText(element, "ExtensionClass", ""));
        if (m_GraphData != nullptr)
            m_GraphData->WriteToXML(ParamXML::AddText(element, "DrawClass", ""));
        ParamXML::AddDouble(element, "MouseAcceleration", m_MouseAcceleration)->SetAttrib("Type", "double");
    } catch (...) {
        // what was written stays; the rest is missing
    }
    return element;
}

unsigned PreCalcNumParamsFromXML(const XML::CXMLElement* root)
{
    if (root == nullptr)
        return 0;
    uint64_t count = 0;
    for (const XML::CXMLElement* child : *root)
        if (Is(child, "Parameter")) {
            count += uint64_t(std::max(1, ArraySizeOf(child)));
            if (count > UINT32_MAX)
                return UINT32_MAX;
        }
    return unsigned(count);
}

namespace {

// Parents already looked up, by name: many parameters share a few parents.
using ParentCache = std::unordered_map<std::string, const XML::CXMLElement*>;

const XML::CXMLElement* FindParent(const XML::CXMLElement* root, const XML::CXMLElement* element, ParentCache& cache)
{
    ZCFixedString<127> parentName;
    if (!element->GetAttrib("Parent", parentName))
        return nullptr;
    std::string key(parentName.c_str(), parentName.size());
    auto known = cache.find(key);
    if (known != cache.end())
        return known->second;
    const XML::CXMLElement* found = nullptr;
    for (const XML::CXMLElement* candidate : *root) {
        ZCFixedString<127> name;
        if (candidate->GetAttrib("Name", name) && name == parentName) {
            found = candidate;
            break;
        }
    }
    cache.emplace(std::move(key), found);
    return found;
}

} // namespace

struct ParamDocumentReader {
    static int Build(const XML::CXMLElement* root, sCONTROL_PARAMXML& reader, std::vector<sCONTROL_PARAM>& params,
                     ZTParamArrayMap& arrays);
};

int ParamDocumentReader::Build(const XML::CXMLElement* root, sCONTROL_PARAMXML& reader,
                               std::vector<sCONTROL_PARAM>& params, ZTParamArrayMap& arrays)
{
    const unsigned expected = PreCalcNumParamsFromXML(root);
    if (expected > kMaxParamsInXML)
        return eGenericErr;
    if (expected == 0)
        Detail::WriteDiagnosticLine(std::string("ParamXML: no \"Parameter\" element under <") + root->GetNameText() +
                                    ">; the algorithm has no parameters");
    const std::size_t start = params.size();
    params.reserve(start + expected);
    ParentCache parents;
    for (const XML::CXMLElement* element : *root) {
        if (!Is(element, "Parameter"))
            continue;
        const int arraySize = ArraySizeOf(element);
        const int count = std::max(1, arraySize);
        const XML::CXMLElement* parent = FindParent(root, element, parents);
        // Every copy of an array reads the same elements: the later copies
        // start from what the first one read instead of reading again.
        std::unique_ptr<sCONTROL_PARAMXML> firstCopy;
        const ZTDisplayFunctionsMap noDisplayFunctions;
        const ZTUserScaleFunctionsMap noScaleFunctions;
        const ZTMouseDeltaFunctionsMap noMouseDeltaFunctions;
        const ZTDrawClassFactoryMap noDrawClasses;
        const ZTParamExtensionFactoryMap noExtensions;
        for (int i = 0; i < count; ++i) {
            params.emplace_back();
            if (i == 0) {
                reader.MembersDefaults();
                if (parent != nullptr)
                    reader.ReadFromXML(parent);
                reader.ReadFromXML(element);
                if (count > 1) {
                    // Values only: the copy never reads, so it needs no maps.
                    firstCopy =
                        std::make_unique<sCONTROL_PARAMXML>(reader.m_ResContainer, noDisplayFunctions, noScaleFunctions,
                                                            noMouseDeltaFunctions, noDrawClasses, noExtensions);
                    firstCopy->CopyValues(reader);
                }
            } else {
                reader.CopyValues(*firstCopy);
            }
            if (arraySize > 0) {
                if (i == 0 && arrays.find(reader.m_Name) == arrays.end()) {
                    ZSParamArrayInfo info;
                    info.m_ArrayName = reader.m_Name;
                    info.m_FirstIndex = int(params.size() - 1);
                    info.m_Count = count;
                    arrays.emplace(reader.m_Name, info);
                }
                reader.m_Name << "_" << i;
            }
            reader.WriteDataToMembers(params.back());
        }
    }
    return params.size() - start == expected ? 0 : eGenericErr;
}

int ReadParametersXML(const XML::CXMLElement* root, const ZTDisplayFunctionsMap& displayFunctions,
                      const ZTUserScaleFunctionsMap& scaleFunctions,
                      const ZTMouseDeltaFunctionsMap& mouseDeltaFunctions, const ZTDrawClassFactoryMap& drawClasses,
                      const ZTParamExtensionFactoryMap& extensions, ZTResContainerType* container,
                      std::vector<sCONTROL_PARAM>& params, ZTParamArrayMap& arrays)
{
    if (root == nullptr)
        return eGenericErr;
    return Detail::NoThrowCode([&] {
        sCONTROL_PARAMXML reader(container, displayFunctions, scaleFunctions, mouseDeltaFunctions, drawClasses,
                                 extensions);
        return ParamDocumentReader::Build(root, reader, params, arrays);
    });
}

TOLVA_END_NAMESPACE
