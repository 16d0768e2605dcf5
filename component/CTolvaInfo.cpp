#include "component/CTolvaInfo.h"

#include "component/TolvaComponentInfo.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformConstants.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLResource.h"

#include <iostream>
#include <memory>

TOLVA_BEGIN_NAMESPACE

ZCFixedArrayXMLSerializer::ZCFixedArrayXMLSerializer(const char* elementName, uint32_t capacity, uint32_t* count,
                                                     ZCFixedString<255>* texts)
    : m_ElementName(elementName), m_Capacity(capacity), m_Count(count), m_Texts(texts)
{
}

void ZCFixedArrayXMLSerializer::SerializeXML(XML::ZCXMLSerializer& s)
{
    if (m_Count == nullptr || m_Texts == nullptr || !s.can_do_element_content_from_pointer(m_Texts))
        return;
    uint32_t count = s.Reading() ? s.get_num_array_elements(m_ElementName.c_str(), m_Capacity) : m_Capacity;
    if (count > m_Capacity)
        count = m_Capacity;
    *m_Count = count;
    for (uint32_t i = 0; i < count; ++i)
        s.element_name(m_ElementName.c_str(), i).element_content(m_Texts[i]).element_end();
}

CTolvaInfo::CTolvaInfo(ZTResContainerType*& container) : RM::ZCResContainerUser(&container) {}

CTolvaInfo::CTolvaInfo(const CTolvaInfo& other)
    : XML::ZCXMLable(other), ZUValidatable(other), RM::ZCResContainerUser(other), APIVersion(other.APIVersion),
      InternalVersion(other.InternalVersion), DynamicPluginLibName(other.DynamicPluginLibName),
      DynamicPluginLibRelativeLevel(other.DynamicPluginLibRelativeLevel)
{
    for (int i = 0; i < 4; ++i)
        CompanyInfo[i] = other.CompanyInfo[i];
}

CTolvaInfo& CTolvaInfo::operator=(const CTolvaInfo& other)
{
    if (this == &other)
        return *this;
    ZUValidatable::operator=(other);
    RM::ZCResContainerUser::operator=(other);
    APIVersion = other.APIVersion;
    InternalVersion = other.InternalVersion;
    DynamicPluginLibName = other.DynamicPluginLibName;
    DynamicPluginLibRelativeLevel = other.DynamicPluginLibRelativeLevel;
    for (int i = 0; i < 4; ++i)
        CompanyInfo[i] = other.CompanyInfo[i];
    return *this;
}

CTolvaInfo::~CTolvaInfo() = default;

bool CTolvaInfo::IsValidSelf() const
{
    if (!(APIVersion > 0) || !(InternalVersion > 0) || DynamicPluginLibName.size() == 0)
        return false;
    for (const ZCFixedString<255>& text : CompanyInfo)
        if (text.size() == 0)
            return false;
    return true;
}

void CTolvaInfo::SerializeXML(XML::ZCXMLSerializer& s)
{
    s.element_name("Versions").level_down();
    s.element_name("APIVersion").element_content(APIVersion).element_end();
    s.element_name("InternalVersion").element_content(InternalVersion).element_end();
    s.level_up().element_end();
    // Reading keeps the last of several; writing writes one.
    const unsigned names = s.Reading() ? s.get_num_array_elements("DynamicPluginLibName", 1) : 1;
    for (unsigned i = 0; i < names; ++i)
        s.element_name("DynamicPluginLibName", i).element_content(DynamicPluginLibName).element_end();
    s.element_name("DynamicPluginLibRelativeLevel").element_content(DynamicPluginLibRelativeLevel).element_end();
    uint32_t count = 0;
    ZCFixedArrayXMLSerializer company("string", 4, &count, CompanyInfo);
    s.element_name("CompanyInfo").element_content(company).element_end();
}

int CTolvaInfo::ReadFromResource(const ZCFixedString<31>& type, short id)
{
    const int result = Detail::NoThrowCode([&] {
        XML::CXMLElement* element = nullptr;
        const int got = GetXMLResource(*this, ZCResKey(type.c_str(), id), element);
        if (got != eNoErr)
            return got;
        if (element == nullptr)
            return eRMResNotFound;
        // The resource belongs to the manager: filter a copy.
        XML::CXMLElement copy(*element);
        FilterXMLElementsByAttribute(copy, "OS", Platform::kOperatingSystemText);
        FilterXMLElementsByAttribute(copy, "arch", Platform::kArchitectureText);
        ReadFromXML(&copy);
        return eNoErr;
    });
    SetError(result);
    return result;
}

std::string CTolvaInfo::ToXMLText() const
{
    return Detail::NoThrow(std::string(), [&] {
        XML::CXMLElement root("CTolvaInfo", "");
        WriteToXML(&root);
        std::string text;
        XML::WriteXMLToString(text, &root, true, true, 0);
        return text;
    });
}

void CTolvaInfo::ReportToBkgConsole()
{
    const std::string text = ToXMLText();
    Detail::NoThrow(false, [&] {
        std::cout << text;
        std::cout.flush();
        return true;
    });
}

TOLVA_END_NAMESPACE
