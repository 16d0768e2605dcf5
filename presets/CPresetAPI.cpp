#include "presets/CPresetAPI.h"

#include "algorithm/CPublicAlg.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"

#include <string_view>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

void CPresetAPI::DisableDuplicatePresets(PresetInfoPtrVec& list)
{
    if (list.size() < 2)
        return;
    // One pass: the names that disable are those of enabled presets that are neither separator nor title.
    Detail::NoThrowCode([&] {
        std::unordered_set<std::string_view> names;
        names.reserve(list.size());
        for (CPresetInfo* preset : list) {
            if (!preset || preset->IsDisabled())
                continue;
            const ZCFixedString<127>& name = preset->GetPresetName();
            const std::string_view key(name.c_str(), name.size());
            if (names.count(key) != 0)
                preset->SetFlag(eDisabled, true);
            else if (!preset->IsSeperator() && !preset->IsDummyTitle())
                names.insert(key);
        }
        return eNoErr;
    });
}

EPresetsFormat CPresetAPI::GetPresetFileFormat(const CPublicAlg&, const CPresetsFileInfo&)
{
    return eUnknownPresetsFormat;
}
int CPresetAPI::GetPresetList(const CPublicAlg&, const CPresetsFileInfo&, PresetInfoPtrVec&, ZCFourCC, ZCFourCC,
                              int16_t, bool)
{
    return eNotImplemented;
}
int CPresetAPI::ReadAllPresetsInfo(const CPublicAlg&, const CPresetsFileInfo&, PresetInfoPtrVec&, ZCFourCC, bool,
                                   ZCFourCC, int16_t)
{
    return eNotImplemented;
}
int CPresetAPI::ReadPresetInfo(const CPublicAlg&, CPresetInfo&, ZCFourCC)
{
    return eNotImplemented;
}
bool CPresetAPI::ReadDefaultPresetFromFile(const CPublicAlg&, CPresetInfo&)
{
    return false;
}
int CPresetAPI::SetPresetChunk(const CPublicAlg&, CPresetInfo&, const Utils::ZCStConstMemObj&)
{
    return eNotImplemented;
}
int CPresetAPI::WritePresetInfo_XML(const CPresetInfo&, std::string&)
{
    return eNotImplemented;
}
int CPresetAPI::WritePresetInfo(const CPublicAlg&, CPresetInfo&)
{
    return eNotImplemented;
}
int CPresetAPI::RemovePresetInfo(const CPublicAlg&, CPresetInfo&)
{
    return eNotImplemented;
}
int CPresetAPI::WritePresetsDataToFile(const CPublicAlg&, const PresetInfoPtrVec&, const FM::ZCStPath&)
{
    return eNotImplemented;
}
int CPresetAPI::CreatePresetFile(const FM::ZCStPath&, ZTResContainerType*)
{
    return eNotImplemented;
}
int CPresetAPI::PrepareYAMLPresetString(const CPublicAlg&, const std::string&, std::string&)
{
    return eNotImplemented;
}
int CPresetAPI::WriteYAMLPresetFile(const FM::ZCStPath&, const std::string&)
{
    return eNotImplemented;
}
int CPresetAPI::ConvertFileToCurrFormat(const CPublicAlg&, CPresetsFileInfo&)
{
    return eNotImplemented;
}
int CPresetAPI::GetPresetNameFromUser(const CPublicAlg&, ZCFixedStringBase&)
{
    return eNotImplemented;
}
int CPresetAPI::CreateNewPresetsFile(const CPublicAlg&, CPresetsFileInfo&, const FM::ZCStPath&)
{
    return eNotImplemented;
}
bool CPresetAPI::GetPresetsFile(const CPublicAlg&, FM::ZCStPath&)
{
    return false;
}

} // namespace Preset
TOLVA_END_NAMESPACE
