#pragma once
// The description of the library as a plug-in sees it: versions, the name
// of the dynamic plug-in library and company information, read from an XML
// resource.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE

// A fixed array of the caller's texts as sub-elements of one name.
class TOLVA_API ZCFixedArrayXMLSerializer : public XML::ZCXMLable {
public:
    ZCFixedArrayXMLSerializer(const char* elementName, uint32_t capacity, uint32_t* count, ZCFixedString<255>* texts);
    // Reading counts the sub-elements, writing takes the capacity; never
    // more than the capacity.
    void SerializeXML(XML::ZCXMLSerializer& serializer) override;

private:
    ZCFixedString<63> m_ElementName;
    uint32_t m_Capacity;
    uint32_t* m_Count;
    ZCFixedString<255>* m_Texts;
};

class TOLVA_API CTolvaInfo : public XML::ZCXMLable, public ZUValidatable, public RM::ZCResContainerUser {
public:
    explicit CTolvaInfo(ZTResContainerType*& container);
    CTolvaInfo(const CTolvaInfo& other);
    CTolvaInfo& operator=(const CTolvaInfo& other);
    ~CTolvaInfo() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    // The resource filtered for this system and word size; the result is
    // also the error code.
    int ReadFromResource(const ZCFixedString<31>& type, short id);
    // The description as XML text on the standard output.
    void ReportToBkgConsole();
    // The same text (root "CTolvaInfo").
    std::string ToXMLText() const;

    double APIVersion = 0;
    double InternalVersion = 0;
    ZCFixedString<255> DynamicPluginLibName;
    uint32_t DynamicPluginLibRelativeLevel = 1;
    ZCFixedString<255> CompanyInfo[4];

protected:
    bool IsValidSelf() const override;
};

TOLVA_END_NAMESPACE
