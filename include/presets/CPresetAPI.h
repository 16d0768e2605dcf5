#pragma once
// Operations over lists of presets.
#include "foundation/TolvaNamespace.h"
#include "presets/CPresetInfo.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {

class TOLVA_API CPresetAPI {
public:
    // Disables every preset whose name an earlier enabled preset (neither
    // separator nor title) of the list already carries.
    static void DisableDuplicatePresets(PresetInfoPtrVec& list);
};

} // namespace Preset
TOLVA_END_NAMESPACE
