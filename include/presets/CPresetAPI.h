#pragma once
// Finding, reading, writing and removing presets in their containers: XML
// preset files (".xps"), YAML preset files (".yps") that wrap the same XML,
// the "Presets" XML resource of a plug-in and host chunks; the compatibility
// rule and the dialogs of preset handling. The class holds no state.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "presets/model/CPresetInfo.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CPublicAlg;
struct ZTResContainerType;
namespace Utils {
class ZCStConstMemObj;
}
namespace XML {
class CXMLElement;
}

namespace Preset {

// A YAML preset file of another vendor (no entry in the error table).
constexpr int eYAMLPresetOfOtherVendor = -7974;

class TOLVA_API CPresetAPI {
public:
    // 4 for the extension "xps", 6 for "yps" (case-sensitive), 3 for a resource
    // container holding a native "Presets" resource 1000, else 0.
    static EPresetsFormat GetPresetFileFormat(const CPublicAlg& alg, const CPresetsFileInfo& fileInfo);

    // The compatible presets of formats 3 and 4 appended to the list (a
    // ".yps" lists nothing); duplicates disabled after.
    static int GetPresetList(const CPublicAlg& alg, const CPresetsFileInfo& fileInfo, PresetInfoPtrVec& list,
                             ZCFourCC type, ZCFourCC subType, int16_t resID, bool readData);
    // Headers and data of formats 3, 4 and 6.
    static int ReadAllPresetsInfo(const CPublicAlg& alg, const CPresetsFileInfo& fileInfo, PresetInfoPtrVec& list,
                                  ZCFourCC type, bool compatibleTypes, ZCFourCC subType, int16_t resID);
    // The data of a preset whose headers are known (formats 3 and 4).
    static int ReadPresetInfo(const CPublicAlg& alg, CPresetInfo& preset, ZCFourCC type);
    // True when the preset's file holds a compatible preset of its name,
    // which is then read whole.
    static bool ReadDefaultPresetFromFile(const CPublicAlg& alg, CPresetInfo& preset);

    // Host chunks: the parse result (0 also when no preset matched).
    static int SetPresetChunk(const CPublicAlg& alg, CPresetInfo& preset, const Utils::ZCStConstMemObj& chunk);
    // The chunk document of one preset; -7969 when the document would not parse.
    static int WritePresetInfo_XML(const CPresetInfo& preset, std::string& text);

    // Format 5 into the chunk text, format 4 into its file; -7969 for formats
    // it does not write.
    static int WritePresetInfo(const CPublicAlg& alg, CPresetInfo& preset);
    static int RemovePresetInfo(const CPublicAlg& alg, CPresetInfo& preset);
    // The whole list as a new ".xps" or ".yps" file, written once.
    static int WritePresetsDataToFile(const CPublicAlg& alg, const PresetInfoPtrVec& list, const FM::ZCStPath& path);
    // An empty preset document; the container is not used.
    static int CreatePresetFile(const FM::ZCStPath& path, ZTResContainerType* container);
    // The YAML map of a ".yps" around the XML text; -1 when the emitter fails.
    static int PrepareYAMLPresetString(const CPublicAlg& alg, const std::string& xml, std::string& yaml);
    static int WriteYAMLPresetFile(const FM::ZCStPath& path, const std::string& yaml);
    // Rewrites a preset file in the current form; the file info becomes format 4.
    static int ConvertFileToCurrFormat(const CPublicAlg& alg, CPresetsFileInfo& fileInfo);

    // Disables every preset whose name an earlier enabled preset (neither
    // separator nor title) of the list already carries.
    static void DisableDuplicatePresets(PresetInfoPtrVec& list);

    // Dialogs (UI thread): 0 and the answer, -2 cancelled, or the dialog's error.
    static int GetPresetNameFromUser(const CPublicAlg& alg, ZCFixedStringBase& name);
    static int CreateNewPresetsFile(const CPublicAlg& alg, CPresetsFileInfo& fileInfo, const FM::ZCStPath& defaultPath);
    static bool GetPresetsFile(const CPublicAlg& alg, FM::ZCStPath& path);

private:
    static bool IsPresetCompatible(const CPublicAlg& alg, ZCFourCC type, bool compatibleTypes,
                                   const std::vector<ZCFourCC>& types, const std::vector<ZCFourCC>& subComps);
    static void GetTypeAndSubCompVectors(const XML::CXMLElement& element, std::vector<ZCFourCC>& types,
                                         std::vector<ZCFourCC>& subComps);
    static void ParseToVector4CC(const ZCFixedStringBase& text, std::vector<ZCFourCC>& codes);
    static bool IsElementCompatible(const CPublicAlg& alg, const XML::CXMLElement& element, ZCFourCC type,
                                    bool compatibleTypes);
    static int GetPresetList_XML(const CPublicAlg& alg, PresetInfoPtrVec& list, const CPresetsFileInfo& fileInfo,
                                 ZCFourCC type, bool compatibleTypes, ZCFourCC subType, int16_t resID, bool readData);
    static int ReadPresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset, ZCFourCC type);
    static int WritePresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset, const FM::ZCStPath& path);
    static int GetDataChunkFromYAMLPresetFile(const CPublicAlg& alg, const FM::ZCStPath& path, std::string& xml);
    static int RemovePresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset);
    static int RemovePresetInfoXMLTree(const CPublicAlg& alg, const CPresetInfo& preset, XML::CXMLElement& root);
};

} // namespace Preset
TOLVA_END_NAMESPACE
