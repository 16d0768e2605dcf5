#pragma once
// Inside the presets manager: the preset filter's questions and answers it
// uses, and a list that frees its presets.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/TolvaNamespace.h"
#include "presets/model/CPresetInfo.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {
namespace ManagerDetail {

// A preset was loaded or stepped to; a preset next or previous would load.
inline const auto kQueryPresetLoaded = static_cast<EQueryPresetFilter>(0);
inline const auto kQueryPresetStep = static_cast<EQueryPresetFilter>(6);
constexpr int32_t kReplySkipPreset = 4;
// The menu command of a full preset.
constexpr int32_t kMenuItemFullPreset = 4;

inline bool IsSkipped(const CPublicAlg& alg, CPresetInfo& preset)
{
    return static_cast<int32_t>(alg.QueryPresetFilter(kQueryPresetStep, preset.GetPresetName().c_str(), &preset,
                                                      static_cast<int>(preset.GetPresetIndex()))) == kReplySkipPreset;
}

struct ScopedPresetList {
    ScopedPresetList() = default;
    ScopedPresetList(const ScopedPresetList&) = delete;
    ScopedPresetList& operator=(const ScopedPresetList&) = delete;
    ~ScopedPresetList() { ClearPresetInfoPtrVec(list); }
    PresetInfoPtrVec list;
};

} // namespace ManagerDetail
} // namespace Preset
TOLVA_END_NAMESPACE
