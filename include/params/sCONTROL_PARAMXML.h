#pragma once
// The parameter XML: one reusable reader that turns a "Parameter" element
// into a record (and a record back into an element), and the document-level
// rules that build the whole parameter vector.
#include "foundation/ZCFixedString.h"
#include "params/DisplayFunctions.h"
#include "params/ParamFactories.h"
#include "params/sCONTROL_PARAM.h"
#include "xml/CXMLable.h"

#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE

struct TOLVA_API ZSParamArrayInfo {
    ZCFixedString<127> m_ArrayName;
    int m_FirstIndex = -1;
    int m_Count = 0;
};

typedef std::map<ZCFixedString<127>, ZSParamArrayInfo> ZTParamArrayMap;

class TOLVA_API sCONTROL_PARAMXML : public CXMLable {
public:
    sCONTROL_PARAMXML(ZTResContainerType* container, const ZTDisplayFunctionsMap& displayFunctions,
                      const ZTUserScaleFunctionsMap& scaleFunctions,
                      const ZTMouseDeltaFunctionsMap& mouseDeltaFunctions, const ZTDrawClassFactoryMap& drawClasses,
                      const ZTParamExtensionFactoryMap& extensions);
    sCONTROL_PARAMXML(const sCONTROL_PARAMXML& other);
    sCONTROL_PARAMXML& operator=(const sCONTROL_PARAMXML& other);
    ~sCONTROL_PARAMXML() override;

    void MembersDefaults();
    void ReadFromXML(const XML::CXMLElement* element) override;
    void ReadFromXML_ControlledLinkGroups(const XML::CXMLElement* element);
    void WriteDataToMembers(sCONTROL_PARAM& record);
    void ReadDataFromMembers(const sCONTROL_PARAM& record);
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    void handleToggleMapWriteToParam();

    // The values read so far.
    ZCFixedString<127> m_Name;
    double m_Minimum;
    double m_Maximum;
    double m_Var;
    double m_Resolution;
    ZCFixedString<127> m_ScaleType;
    std::vector<double> m_RealWorld;
    std::vector<double> m_State;
    std::vector<int> m_OmitFromMap;
    int m_NumberOfStates;
    unsigned m_Flags;
    double m_InitialValue;
    ZCFixedString<31> m_InitialKind;
    double m_ResetValue;
    ZCFixedString<31> m_ResetKind;
    ZCFixedString<127> m_Label;
    ZCFixedString<127> m_Units;
    ZCFixedString<127> m_MouseDeltaFunction;
    ZCFixedString<127> m_DisplayFunction;
    std::vector<ZCFixedString<127>> m_DisplayStrings;
    ZCParamExtension* m_Extension;
    ZCGraphDataBase* m_GraphData;
    std::vector<int> m_LinkGroups;
    std::vector<ControlledLinkGroup> m_ControlledLinkGroups;
    double m_MouseAcceleration;

private:
    friend struct ParamDocumentReader;
    void CopyValues(const sCONTROL_PARAMXML& other);
    void ReadScale(const XML::CXMLElement* scale);
    void ReadFlags(const XML::CXMLElement* flags);
    void ReadDisplayStrings(const XML::CXMLElement* strings);
    void ReadExtension(const XML::CXMLElement* element);
    void ReadDrawClass(const XML::CXMLElement* element);

    ZTResContainerType* m_ResContainer;
    ZTDisplayFunctionsMap m_DisplayFunctions;
    ZTUserScaleFunctionsMap m_ScaleFunctions;
    ZTMouseDeltaFunctionsMap m_MouseDeltaFunctions;
    ZTDrawClassFactoryMap m_DrawClasses;
    ZTParamExtensionFactoryMap m_Extensions;
};

// A document may not expect more parameters than this.
constexpr unsigned kMaxParamsInXML = 65535;
// Display strings at indexes above this are ignored.
constexpr int kMaxDisplayStringIndex = 32767;

// The sum over the root's "Parameter" children of max(1, "ParamArraySize").
TOLVA_API unsigned PreCalcNumParamsFromXML(const XML::CXMLElement* root);

// Appends one record per parameter of the document to params and registers
// its arrays. -1 when the document expects more than kMaxParamsInXML
// parameters (nothing is built) or when the records built differ from the
// count expected; a failed allocation answers its code.
TOLVA_API int ReadParametersXML(const XML::CXMLElement* root, const ZTDisplayFunctionsMap& displayFunctions,
                                const ZTUserScaleFunctionsMap& scaleFunctions,
                                const ZTMouseDeltaFunctionsMap& mouseDeltaFunctions,
                                const ZTDrawClassFactoryMap& drawClasses, const ZTParamExtensionFactoryMap& extensions,
                                ZTResContainerType* container, std::vector<sCONTROL_PARAM>& params,
                                ZTParamArrayMap& arrays);

TOLVA_END_NAMESPACE
