#include "scanner/ZCScanFilter.h"

#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLMaps.h"
#include "xml/XMLResource.h"
#include "xml/XMLValueConversions.h"
#include "xml/ZCXMLFile.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

ZCFixedString<255> Describe(const TolvaComponentInfo& info)
{
    ZCFixedString<255> text;
    CreateDescriptForTraceScan(info, text);
    return text;
}

bool Contains(const ZCScanFilter::FourCCVec& codes, ZCFourCC code)
{
    return std::find_if(codes.begin(), codes.end(), [&](ZCFourCC c) { return c.Value() == code.Value(); }) !=
           codes.end();
}

void ReadVersionPair(const XML::CMapNames& names, const char* name, ZCVersion& min, ZCVersion& max,
                     const char* minTrace, const char* maxTrace)
{
    const XML::CXMLElement* pair = names.FindElement(name);
    if (pair == nullptr)
        return;
    if (const XML::CXMLElement* e = pair->SubElement("Minimal")) {
        min.ReadFromString(e->GetText().c_str());
        if (Tracing(1))
            std::cout << minTrace << min.GetString() << std::endl;
    }
    if (const XML::CXMLElement* e = pair->SubElement("Maximal")) {
        max.ReadFromString(e->GetText().c_str());
        if (Tracing(1))
            std::cout << maxTrace << max.GetString() << std::endl;
    }
}

void AppendVersionPair(XML::CXMLElement* element, const char* name, const ZCVersion& min, const ZCVersion& max)
{
    auto pair = std::make_unique<XML::CXMLElement>(name, "");
    pair->push_back(new XML::CXMLElement("Minimal", min.GetString().c_str()));
    pair->push_back(new XML::CXMLElement("Maximal", max.GetString().c_str()));
    element->push_back(pair.release());
}

void AppendCodeList(XML::CXMLElement* element, const char* listName, const char* itemName,
                    const ZCScanFilter::FourCCVec& codes)
{
    if (codes.empty())
        return;
    auto list = std::make_unique<XML::CXMLElement>(listName, "");
    for (ZCFourCC code : codes)
        list->push_back(new XML::CXMLElement(itemName, code.Text().c_str()));
    element->push_back(list.release());
}

// The user's container, or null.
ZTResContainerType* ContainerOf(RM::ZCResContainerUser& user)
{
    ZTResContainerType** ref = user.ResourceContainer();
    return ref != nullptr ? *ref : nullptr;
}

bool HasCodeResource(RM::ZCResContainerUser& user, ZCFourCC code)
{
    ZTResContainerType* container = ContainerOf(user);
    return container != nullptr && RM::DoesResourceExist(container, code.Text().c_str(), int16_t(1));
}

} // namespace

ZCScanFilter::ZCScanFilter() : m_FolderIndicator("V10PluginFolder") {}

ZCScanFilter::~ZCScanFilter() = default;

void ZCScanFilter::AddComponentType(ZCFourCC type)
{
    if (!Contains(m_ComponentTypes, type))
        Detail::NoThrowCode([&] {
            m_ComponentTypes.push_back(type);
            return eNoErr;
        });
}

void ZCScanFilter::RemoveComponentType(ZCFourCC type)
{
    const auto it = std::find_if(m_ComponentTypes.begin(), m_ComponentTypes.end(),
                                 [&](ZCFourCC c) { return c.Value() == type.Value(); });
    if (it != m_ComponentTypes.end())
        m_ComponentTypes.erase(it);
}

bool ZCScanFilter::HasComponentType(ZCFourCC type) const
{
    return Contains(m_ComponentTypes, type);
}

void ZCScanFilter::AddSubcomponent(ZCFourCC subType)
{
    Detail::NoThrowCode([&] {
        m_SubComponents.push_back(subType);
        return eNoErr;
    });
}

void ZCScanFilter::AddAffiliation(ZCFourCC affiliation)
{
    Detail::NoThrowCode([&] {
        m_Affiliations.push_back(affiliation);
        return eNoErr;
    });
}

int ZCScanFilter::ReadFromResource(ZTResContainerType* container, int16_t id)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement* root = nullptr;
        ZTResourceType* resource = nullptr;
        const int err = GetXMLResource(container, ZCResKey("ScanFilter", id), root, resource);
        if (err != eNoErr)
            return err;
        ReadFromXML(root);
        RM::ReleaseResource(resource);
        return eNoErr;
    });
}

int ZCScanFilter::ReadFromXMLFile(const FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        ZCXMLFile file(path);
        const int err = file.Read();
        if (err == eNoErr)
            ReadFromXML(&file.GetXML());
        return err;
    });
}

void ZCScanFilter::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // The map only looks; it never changes the tree.
        const XML::CMapNames names(const_cast<XML::CXMLElement*>(element));
        ReadVersionPair(names, "Version", m_MinInternal, m_MaxInternal,
                        "m_fMinAllowedInternalVersion = ", "m_fMaxAllowedInternalVersion = ");
        ReadVersionPair(names, "APIVersion", m_MinAPI, m_MaxAPI,
                        "m_fMinAllowedAPIVersion = ", "m_fMaxAllowedAPIVersion = ");
        std::vector<XML::CXMLElement*> found;
        ZCFourCC code;
        names.FindElements("Thng", found);
        for (const XML::CXMLElement* e : found) {
            XML::ReadFromXML_ZCFourCC(e, code);
            AddComponentType(code);
        }
        found.clear();
        names.FindElements("SubComp", found);
        for (const XML::CXMLElement* e : found) {
            XML::ReadFromXML_ZCFourCC(e, code);
            AddSubcomponent(code);
        }
        found.clear();
        names.FindElements("Affiliation", found);
        for (const XML::CXMLElement* e : found) {
            XML::ReadFromXML_ZCFourCC(e, code);
            AddAffiliation(code);
        }
        if (const XML::CXMLElement* e = names.FindElement("PluginFolderHint"))
            m_FolderIndicator = e->GetText().c_str();
        if (const XML::CXMLElement* e = names.FindElement("ScanDepth"))
            XML::ReadFromXML_Int<unsigned int>(e, m_SearchDepth);
        if (const XML::CXMLElement* e = names.FindElement("CheckInternalVersions"))
            XML::ReadFromXML_Bool(e, m_CheckInternalVersions);
        if (const XML::CXMLElement* e = names.FindElement("DisplayPluginsLocateDialog"))
            XML::ReadFromXML_Bool(e, m_DisplayLocateDialog);
        if (const XML::CXMLElement* e = names.FindElement("BranchName"))
            m_BranchName = e->GetText().c_str();
        return eNoErr;
    });
}

XML::CXMLElement* ZCScanFilter::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return nullptr;
    Detail::NoThrowCode([&] {
        AppendVersionPair(element, "Version", m_MinInternal, m_MaxInternal);
        AppendVersionPair(element, "APIVersion", m_MinAPI, m_MaxAPI);
        AppendCodeList(element, "ThngList", "Thng", m_ComponentTypes);
        AppendCodeList(element, "SubCompList", "SubComp", m_SubComponents);
        AppendCodeList(element, "AffiliationList", "Affiliation", m_Affiliations);
        if (!m_FolderIndicator.empty())
            element->push_back(new XML::CXMLElement("PluginFolderHint", m_FolderIndicator.c_str()));
        element->push_back(new XML::CXMLElement("ScanDepth", static_cast<unsigned int>(m_SearchDepth)));
        element->push_back(new XML::CXMLElement("DisplayPluginsLocateDialog", m_DisplayLocateDialog));
        return eNoErr;
    });
    return element;
}

bool ZCScanFilter::IsAllowed(const TolvaComponentInfo& info, TBitVector<unsigned>& reasons) const
{
    const bool trace = Tracing(3);
    const ZCFixedString<255> name = trace ? Describe(info) : ZCFixedString<255>();
    bool typeFound = false;
    for (ZCFourCC type : m_ComponentTypes) {
        const bool same = type.Value() == info.componentType.Value();
        if (trace)
            std::cout << name << (same ? " is " : " is not ") << "of type " << type.Text() << std::endl;
        if (same) {
            typeFound = true;
            break;
        }
    }
    if (trace)
        std::cout << name << (typeFound ? " was " : " was not ") << "found in m_vComponentType list" << std::endl;
    if (!typeFound) {
        reasons.Set(13);
        return false;
    }
    if (!m_SubComponents.empty()) {
        bool subFound = false;
        for (ZCFourCC sub : m_SubComponents) {
            const bool same = sub.Value() == info.componentSubType.Value();
            if (trace)
                std::cout << name << (same ? " has " : " has not ") << "subcomponent " << sub.Text() << std::endl;
            if (same) {
                subFound = true;
                break;
            }
        }
        if (trace)
            std::cout << name << (subFound ? " was " : " was not ")
                      << "found in m_vComponentType and m_vSubcomponents lists" << std::endl;
        if (!subFound) {
            reasons.Set(14);
            return false;
        }
    }
    return true;
}

namespace {

struct VersionTest {
    const ZCVersion& version;
    const ZCVersion& bound;
    bool belowIsFailure; // the version may not be below the bound
    const char* lead;
    const char* tail;
};

int RunVersionTests(const TolvaComponentInfo& info, const VersionTest* tests, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const VersionTest& t = tests[i];
        const bool failed = t.belowIsFailure ? t.version < t.bound : t.bound < t.version;
        if (!failed)
            continue;
        if (Tracing(1))
            std::cout << Describe(info) << t.lead << t.version.GetString() << t.tail << t.bound.GetString() << ")"
                      << std::endl;
        return eScanIncompatibleVersion;
    }
    return eNoErr;
}

} // namespace

int ZCScanFilter::IsCompatibleVersion(const TolvaComponentInfo& info) const
{
    const VersionTest tests[] = {
        {info.pluginInternalVersion, m_MinInternal, true, " internal version (", ") < MinAllowedInternalVersion ("},
        {info.pluginInternalVersion, m_MaxInternal, false, " internal version (", ") > MaxAllowedInternalVersion ("},
        {info.pluginAPIVersion, m_MinAPI, true, " API version (", ") < MinAllowedAPIVersion ("},
        {info.pluginAPIVersion, m_MaxAPI, false, " API version (", ") > MaxAllowedAPIVersion ("},
    };
    return RunVersionTests(info, tests, 4);
}

int ZCScanFilter::IsZPAPICompatibleVersion(const TolvaComponentInfo& info) const
{
    const VersionTest tests[] = {
        {info.pluginAPIVersion, m_MinAPI, true, " API version (", ") < MinAllowedAPIVersion ("},
        {info.pluginAPIVersion, m_MaxAPI, false, " API version (", ") > MaxAllowedAPIVersion ("},
    };
    return RunVersionTests(info, tests, 2);
}

void ZCScanFilter::ParseAffiliations(const void* bytes, std::size_t size, FourCCVec& codes)
{
    if (bytes == nullptr)
        return;
    // At most 255 bytes, up to the first NUL; the parse never leaves them.
    const char* text = static_cast<const char*>(bytes);
    const std::size_t cap = std::min<std::size_t>(size, 255);
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', cap));
    const char* const end = nul != nullptr ? nul : text + cap;
    const char* at = text;
    while (at < end) {
        if (*at == ',') {
            ++at;
            continue;
        }
        const std::size_t left = std::size_t(end - at);
        codes.push_back(left >= 4 ? ZCFourCC(ZCFixedString<4>(at, 4).c_str()) : ZCFourCC(ZCFourCC::kAnyCode));
        at += std::min<std::size_t>(left, 4);
    }
}

int ZCScanFilter::GetAllAffiliationsFromPlugin(RM::ZCResContainerUser& user, FourCCVec& codes)
{
    return Detail::NoThrowCode([&] {
        RM::ZCStRes res(user, ZCResKey("Affiliations", 1));
        if (!res.IsValid())
            return res.GetError() != eNoErr ? res.GetError() : eRMResNotFound;
        const char* data = static_cast<const char*>(res.GetResData());
        const unsigned size = res.GetResSize();
        if (Tracing(2)) {
            const std::size_t cap = std::min<std::size_t>(size, 255);
            const char* nul = data ? static_cast<const char*>(std::memchr(data, '\0', cap)) : nullptr;
            std::cout << "affiliation string: "
                      << std::string(data ? data : "", nul    ? nul - data
                                                       : data ? cap
                                                              : 0)
                      << std::endl;
        }
        ParseAffiliations(data, size, codes);
        return eNoErr;
    });
}

int ZCScanFilter::IsPluginAffiliated(RM::ZCResContainerUser& user, TolvaComponentInfo& info) const
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<1023> path = info.pluginFilePath.GetNativePathString();
        FourCCVec declared;
        if (GetAllAffiliationsFromPlugin(user, declared) == eNoErr) {
            if (Tracing(2))
                std::cout << "Resource Affiliations #1 was found in " << path << std::endl;
            for (ZCFourCC code : m_Affiliations) {
                if (code.Value() == ZCFourCC("test").Value() && !declared.empty()) {
                    info.componentAffiliation = declared.front();
                    if (Tracing(2))
                        std::cout << "returning test affiliation: " << declared.front().Text() << std::endl;
                    return eNoErr;
                }
                if (Contains(declared, code)) {
                    info.componentAffiliation = code;
                    if (Tracing(2))
                        std::cout << "returning affiliation: " << code.Text() << std::endl;
                    return eNoErr;
                }
            }
        } else
            std::cout << "Resource Affiliations #1 was not found in " << path << std::endl;

        if (Tracing(1))
            std::cout << "Looking for individual affilation resources in " << path << std::endl;
        for (ZCFourCC code : m_Affiliations) {
            const bool found = HasCodeResource(user, code);
            if (Tracing(2))
                std::cout << "Affiliation " << code.Text() << (found ? " was " : " was not ") << "found in " << path
                          << std::endl;
            if (found) {
                info.componentAffiliation = code;
                if (Tracing(2))
                    std::cout << "returning affiliation: " << code.Text() << std::endl;
                return eNoErr;
            }
        }
        return eScanNotAffiliated;
    });
}

int ZCScanFilter::IsPluginZPAPIAffiliated(RM::ZCResContainerUser& user, TolvaComponentInfo& info) const
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<1023> path = info.pluginFilePath.GetNativePathString();
        for (ZCFourCC code : m_Affiliations) {
            const bool found = HasCodeResource(user, code);
            if (Tracing(1))
                std::cout << "Affiliation " << code.Text() << (found ? " was " : " was not ") << "found in " << path
                          << std::endl;
            if (found) {
                // A code whose text is not four characters (a NUL byte in it) stands for no code.
                info.componentAffiliation = ZCFourCC(code.Text().c_str());
                return eNoErr;
            }
        }
        return eScanNotAffiliated;
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
