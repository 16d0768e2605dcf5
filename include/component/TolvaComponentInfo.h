#pragma once
// The component descriptor: what kind of plug-in a component is, where it
// lives, its codes, name, versions and process-code description; its XML
// form, the versions from the component-info resource, and the filtering of
// XML resources with per-component variants.
#include "component/CProcCodeDesc.h"
#include "component/ZCVersion.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"

#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace XML {
class CXMLElement;
}
namespace RM {
class ZCResContainerUser;
}

enum PluginShellType : int32_t {
    eUnknownPluginType = 0,
    eTolvaPlugin = 1,
    eVSTPlugin = 2,
    eTolvaUtility = 3,
    eZPAPIShell = 4,
};

enum EPluginInstanceType : int32_t {
    eInitPluginForTest = 0,
    eInitPlugin = 1,
};

// The maker's affiliation code.
constexpr ZCFourCC kTolvaAffiliation(0x6A72544Cu); // 'jrTL'

struct TOLVA_API TolvaComponentInfo {
    enum : uint64_t { eVirtualInstrument = 0x1 };

    TolvaComponentInfo();
    TolvaComponentInfo(const TolvaComponentInfo& other);
    TolvaComponentInfo& operator=(const TolvaComponentInfo& other);
    ~TolvaComponentInfo();

    // The category and the process-code description take no part.
    bool operator==(const TolvaComponentInfo& other) const;
    bool operator!=(const TolvaComponentInfo& other) const { return !(*this == other); }
    // Without affiliation, external version, category and flags.
    bool CompareForCachePurpose(const TolvaComponentInfo& other) const;

    static int CompareName(const TolvaComponentInfo& a, const TolvaComponentInfo& b);
    static bool IsNameBefore(const TolvaComponentInfo& a, const TolvaComponentInfo& b);
    static bool SortByNameAndSubCompPredicate(const TolvaComponentInfo& a, const TolvaComponentInfo& b);
    static ZCFixedString<63> TypeToString(int32_t type);

    int32_t PluginType;
    FM::ZCStPath pluginFilePath;
    ZCFourCC componentType;
    ZCFourCC componentSubType;
    ZCFourCC componentAffiliation;
    ZCFixedString<63> shortName;
    ZCVersion pluginInternalVersion;
    ZCVersion pluginAPIVersion;
    int32_t ePluginInstanceType;
    ProcessMemory::CProcCodeDesc compProcCodeDesc;
    ZCFixedString<63> vendorName;
    ZCFixedString<63> categoryName;
    ZCVersion pluginExternalVersion;
    uint64_t componentFlags;
    // An identifier text of the component (empty when it has none); not part
    // of equality, the cache comparison or the XML form.
    ZCFixedString<63> componentGUID;
};

// One serializing routine in both directions; the flag word is not written.
TOLVA_API void Read_TolvaComponentInfo_FromXML(XML::CXMLElement* element, TolvaComponentInfo& info);
TOLVA_API XML::CXMLElement* Write_TolvaComponentInfo_ToXML(const TolvaComponentInfo& info, XML::CXMLElement* element);

// The versions (and vendor) from the component-info resource ("Xinf" named
// "InfoXML"): -6004 at the first missing required version, the fields read
// before it keeping their new values; resource errors as they are.
TOLVA_API int GetPluginVersionsFromXInfResource(RM::ZCResContainerUser& user, const ZCResKey& key,
                                                TolvaComponentInfo& info);
// The same with "InternalVersion" optional.
TOLVA_API int GetZPAPIVersionsFromXInfResource(RM::ZCResContainerUser& user, const ZCResKey& key,
                                               TolvaComponentInfo& info);

// Removes, depth first, every sub-element whose attribute of that name does
// not contain the wanted text; elements without the attribute stay. The
// element itself is never removed.
TOLVA_API void FilterXMLElementsByAttribute(XML::CXMLElement& element, const char* attribName, const char* wanted);
// Passes "SubComp", "Comp", "Affiliation" with the descriptor's codes, then
// "OS" with this system's name; 0.
TOLVA_API int FilterXMLByComponentInfo(const TolvaComponentInfo& info, XML::CXMLElement& element);

// The XML resource filtered for the component, kept by the resource manager
// under the key with the descriptor's codes as its variant. The caller
// releases the resource.
TOLVA_API int GetAndFilterXMLResourceByComponentInfo(ZTResContainerType* container, const ZCResKey& key,
                                                     const TolvaComponentInfo& info, XML::CXMLElement*& element,
                                                     ZTResourceType*& resource);
// The same on the user's container; the user releases the resource.
TOLVA_API int GetAndFilterXMLResourceByComponentInfo(RM::ZCResContainerUser& user, const ZCResKey& key,
                                                     const TolvaComponentInfo& info, XML::CXMLElement*& element);

// The texts of the root's direct "ArtistDlls" and "TolvShellsBaseName"
// sub-elements (the last of each wins); untouched when the resource is missing.
TOLVA_API int GetArtistAndTolvaLibWithPhase(RM::ZCResContainerUser& user, const ZCResKey& key, std::string& artistDlls,
                                            std::string& shellsBaseName);

TOLVA_END_NAMESPACE
