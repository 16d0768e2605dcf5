#include "component/TolvaComponentInfo.h"

#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformConstants.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLMaps.h"
#include "xml/XMLResource.h"
#include "xml/ZCXMLSerializer.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace {

const XML::ZTEnumMap& ShellTypeNames()
{
    static const XML::ZTEnumMap names{{"UnknownPluginType", eUnknownPluginType},
                                      {"TolvaPlugin", eTolvaPlugin},
                                      {"VSTPlugin", eVSTPlugin},
                                      {"TolvaUtility", eTolvaUtility},
                                      {"ZPAPIShell", eZPAPIShell}};
    return names;
}

const XML::ZTEnumMap& InstanceTypeNames()
{
    static const XML::ZTEnumMap names{{"eInitPluginForTest", eInitPluginForTest}, {"eInitPlugin", eInitPlugin}};
    return names;
}

// The descriptor's one routine for both directions.
class ComponentInfoXML : public XML::ZCXMLable {
public:
    explicit ComponentInfoXML(TolvaComponentInfo& info) : m_Info(info) {}

    void SerializeXML(XML::ZCXMLSerializer& s) override
    {
        TolvaComponentInfo& i = m_Info;
        s.element_name("PluginType").element_content_enum(i.PluginType, ShellTypeNames()).element_end();
        s.element_name("pluginFilePath");
        if (s.Writing() || s.GetCurrent() != nullptr)
            XML::SerializeXML(s, i.pluginFilePath);
        s.element_end();
        s.element_name("componentType").element_content(i.componentType).element_end();
        s.element_name("componentSubType").element_content(i.componentSubType).element_end();
        s.element_name("componentAffiliation").element_content(i.componentAffiliation).element_end();
        s.element_name("shortName").element_content(i.shortName).element_end();
        s.element_name("pluginInternalVersion").element_content(i.pluginInternalVersion).element_end();
        s.element_name("pluginAPIVersion").element_content(i.pluginAPIVersion).element_end();
        s.element_name("ePluginInstanceType")
            .element_content_enum(i.ePluginInstanceType, InstanceTypeNames())
            .element_end();
        s.element_name("compProcCodeDesc");
        if (XML::CXMLElement* desc = s.GetCurrent()) {
            if (s.Reading())
                i.compProcCodeDesc.ReadFromXML(desc);
            else
                i.compProcCodeDesc.WriteToXML(desc);
        }
        s.element_end();
        s.element_name("vendorName").element_content(i.vendorName).element_end();
        s.element_name("categoryName").element_content(i.categoryName).element_end();
        s.element_name("pluginExternalVersion").element_content(i.pluginExternalVersion).element_end();
    }

private:
    TolvaComponentInfo& m_Info;
};

int ReadVersions(RM::ZCResContainerUser& user, const ZCResKey& key, TolvaComponentInfo& info, bool internalRequired)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement* root = nullptr;
        const int code = GetXMLResource(user, key, root);
        if (code != eNoErr)
            return code;
        const XML::CMapNames names(root);
        struct Wanted {
            const char* name;
            ZCVersion* version;
            bool required;
        } wanted[] = {{"APIVersion", &info.pluginAPIVersion, true},
                      {"InternalVersion", &info.pluginInternalVersion, internalRequired},
                      {"PluginExternalVersion", &info.pluginExternalVersion, true}};
        for (const Wanted& w : wanted) {
            XML::CXMLElement* element = names.FindElement(w.name);
            if (element == nullptr) {
                if (w.required)
                    return eXMLElementMissing;
                continue;
            }
            w.version->ReadFromXML(element);
        }
        if (XML::CXMLElement* vendor = names.FindElement("VendorName"))
            info.vendorName = vendor->GetText().c_str();
        return eNoErr;
    });
}

int DisposeFilteredTree(void* object, void*)
{
    delete static_cast<XML::CXMLElement*>(object);
    return eNoErr;
}

// Filtered trees are added to the container ready made: nothing to convert
// from bytes; written back, they become XML text.
const ZSResConvertFuncs kFilteredTreeFuncs{nullptr, XMLResourceToRaw, DisposeFilteredTree, nullptr,
                                           ZCFourCC("XMLC").Value()};

// Two empty paths are the same path.
bool SamePath(const FM::ZCStPath& a, const FM::ZCStPath& b)
{
    if (a.GetPathRef() == nullptr || b.GetPathRef() == nullptr)
        return a.GetPathRef() == b.GetPathRef();
    return a == b;
}

} // namespace

TolvaComponentInfo::TolvaComponentInfo()
    : PluginType(eTolvaPlugin), componentAffiliation(kTolvaAffiliation), ePluginInstanceType(eInitPlugin),
      vendorName("Tolva"), componentFlags(0)
{
}

TolvaComponentInfo::TolvaComponentInfo(const TolvaComponentInfo& other) = default;
TolvaComponentInfo& TolvaComponentInfo::operator=(const TolvaComponentInfo& other) = default;
TolvaComponentInfo::~TolvaComponentInfo() = default;

bool TolvaComponentInfo::operator==(const TolvaComponentInfo& o) const
{
    return PluginType == o.PluginType && SamePath(pluginFilePath, o.pluginFilePath) && vendorName == o.vendorName &&
           componentType == o.componentType && componentSubType == o.componentSubType &&
           componentAffiliation == o.componentAffiliation && shortName == o.shortName &&
           pluginInternalVersion == o.pluginInternalVersion && pluginAPIVersion == o.pluginAPIVersion &&
           ePluginInstanceType == o.ePluginInstanceType && pluginExternalVersion == o.pluginExternalVersion &&
           componentFlags == o.componentFlags;
}

bool TolvaComponentInfo::CompareForCachePurpose(const TolvaComponentInfo& o) const
{
    return PluginType == o.PluginType && SamePath(pluginFilePath, o.pluginFilePath) && vendorName == o.vendorName &&
           componentType == o.componentType && componentSubType == o.componentSubType && shortName == o.shortName &&
           pluginInternalVersion == o.pluginInternalVersion && pluginAPIVersion == o.pluginAPIVersion &&
           ePluginInstanceType == o.ePluginInstanceType;
}

int TolvaComponentInfo::CompareName(const TolvaComponentInfo& a, const TolvaComponentInfo& b)
{
    const int c = a.shortName.compare(b.shortName);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TolvaComponentInfo::IsNameBefore(const TolvaComponentInfo& a, const TolvaComponentInfo& b)
{
    return a.shortName < b.shortName;
}

bool TolvaComponentInfo::SortByNameAndSubCompPredicate(const TolvaComponentInfo& a, const TolvaComponentInfo& b)
{
    if (a.shortName == b.shortName) {
        if (a.componentSubType.Value() != b.componentSubType.Value())
            return a.componentSubType.Value() < b.componentSubType.Value();
        return a.componentType.Value() < b.componentType.Value();
    }
    return IsNameBefore(a, b);
}

ZCFixedString<63> TolvaComponentInfo::TypeToString(int32_t type)
{
    switch (type) {
    case eTolvaPlugin:
        return "Tolva";
    case eVSTPlugin:
        return "VST";
    case eTolvaUtility:
        return "TolvaUtil";
    default:
        return "UnknownType";
    }
}

void Read_TolvaComponentInfo_FromXML(XML::CXMLElement* element, TolvaComponentInfo& info)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        ComponentInfoXML(info).ReadFromXML(element);
        return eNoErr;
    });
}

XML::CXMLElement* Write_TolvaComponentInfo_ToXML(const TolvaComponentInfo& info, XML::CXMLElement* element)
{
    if (element == nullptr)
        return nullptr;
    return Detail::NoThrow<XML::CXMLElement*>(nullptr, [&] {
        TolvaComponentInfo copy(info);
        return ComponentInfoXML(copy).WriteToXML(element);
    });
}

int GetPluginVersionsFromXInfResource(RM::ZCResContainerUser& user, const ZCResKey& key, TolvaComponentInfo& info)
{
    return ReadVersions(user, key, info, true);
}

int GetZPAPIVersionsFromXInfResource(RM::ZCResContainerUser& user, const ZCResKey& key, TolvaComponentInfo& info)
{
    return ReadVersions(user, key, info, false);
}

namespace {

struct AttributeTest {
    ZCFixedString<63> name;
    ZCFixedString<127> wanted;
};

// An element fails when one of its tested attributes lacks the wanted text.
bool Passes(const XML::CXMLElement& element, const AttributeTest* tests, std::size_t count)
{
    for (std::size_t t = 0; t < count; ++t) {
        ZCFixedString<255> value;
        if (element.GetAttribString().empty() || !element.GetAttrib(tests[t].name.c_str(), value))
            continue;
        if (std::strstr(value.c_str(), tests[t].wanted.c_str()) == nullptr)
            return false;
    }
    return true;
}

// One walk for all tests: the same result as one pass per attribute, since
// an element stays only when it and all its ancestors pass every test.
void FilterByTests(XML::CXMLElement& element, const AttributeTest* tests, std::size_t count)
{
    XML::CXMLElement::SubElementVec& subs = element.GetSubElements();
    std::size_t kept = 0;
    for (XML::CXMLElement* sub : subs) {
        if (Passes(*sub, tests, count))
            subs[kept++] = sub;
        else
            delete sub;
    }
    subs.resize(kept);
    for (XML::CXMLElement* sub : subs)
        FilterByTests(*sub, tests, count);
}

} // namespace

void FilterXMLElementsByAttribute(XML::CXMLElement& element, const char* attribName, const char* wanted)
{
    const AttributeTest test{attribName != nullptr ? attribName : "", wanted != nullptr ? wanted : ""};
    FilterByTests(element, &test, 1);
}

int FilterXMLByComponentInfo(const TolvaComponentInfo& info, XML::CXMLElement& element)
{
    const AttributeTest tests[] = {{"SubComp", info.componentSubType.Text().c_str()},
                                   {"Comp", info.componentType.Text().c_str()},
                                   {"Affiliation", info.componentAffiliation.Text().c_str()},
                                   {"OS", Platform::kOperatingSystemText}};
    FilterByTests(element, tests, 4);
    return eNoErr;
}

int GetAndFilterXMLResourceByComponentInfo(ZTResContainerType* container, const ZCResKey& key,
                                           const TolvaComponentInfo& info, XML::CXMLElement*& element,
                                           ZTResourceType*& resource)
{
    element = nullptr;
    resource = nullptr;
    ZCResKey filteredKey(key);
    filteredKey.m_variant << info.componentSubType.Text() << ";" << info.componentType.Text() << ";"
                          << info.componentAffiliation.Text();
    void* data = nullptr;
    if (RM::IsResourceLoaded(container, filteredKey, resource)) {
        RM::RetainResource(resource);
        RM::GetResData(resource, data);
        element = static_cast<XML::CXMLElement*>(data);
        return eNoErr;
    }
    XML::CXMLElement* plain = nullptr;
    ZTResourceType* plainResource = nullptr;
    int code = GetXMLResource(container, key, plain, plainResource);
    if (code != eNoErr)
        return code;
    std::unique_ptr<XML::CXMLElement> copy;
    // The copy of the tree allocates as well, not only its root.
    code = Detail::NoThrowCode([&] {
        copy.reset(new XML::CXMLElement(*plain));
        return eNoErr;
    });
    RM::ReleaseResource(plainResource);
    if (code != eNoErr)
        return code;
    FilterXMLByComponentInfo(info, *copy);
    code = RM::AddResource(container, filteredKey, copy.get(), 1, resource, &kFilteredTreeFuncs);
    if (code != eNoErr) {
        resource = nullptr;
        return code;
    }
    element = copy.release();
    return eNoErr;
}

int GetAndFilterXMLResourceByComponentInfo(RM::ZCResContainerUser& user, const ZCResKey& key,
                                           const TolvaComponentInfo& info, XML::CXMLElement*& element)
{
    ZTResContainerType** container = user.ResourceContainer();
    ZTResourceType* resource = nullptr;
    int code = GetAndFilterXMLResourceByComponentInfo(container ? *container : nullptr, key, info, element, resource);
    if (code != eNoErr)
        return code;
    // A resource the user cannot remember would never be released.
    code = Detail::NoThrowCode([&] {
        user.remember_loaded_resource(resource);
        return eNoErr;
    });
    if (code != eNoErr) {
        RM::ReleaseResource(resource);
        element = nullptr;
    }
    return code;
}

int GetArtistAndTolvaLibWithPhase(RM::ZCResContainerUser& user, const ZCResKey& key, std::string& artistDlls,
                                  std::string& shellsBaseName)
{
    XML::CXMLElement* root = nullptr;
    const int code = GetXMLResource(user, key, root);
    if (code != eNoErr)
        return code;
    return Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* sub : *root) {
            if (sub->GetName() == "ArtistDlls")
                artistDlls = sub->GetText();
            else if (sub->GetName() == "TolvShellsBaseName")
                shellsBaseName = sub->GetText();
        }
        return code;
    });
}

TOLVA_END_NAMESPACE
