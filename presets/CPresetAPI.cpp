#include "presets/CPresetAPI.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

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

} // namespace Preset
TOLVA_END_NAMESPACE
