#pragma once
// Parameter values and link laws kept as plug-in-specific blocks of a preset
// setup record: all parameters by name ("Internal Params"), a listing of
// chosen ones ("Specific Params") and one block per link law ("Source/Target
// States"); and reading them back into the parameter records.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "params/sCONTROL_PARAM.h"
#include "presets/model/CPresetInfo.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

struct TOLVA_API LinkLawsConn {
    LinkLawsConn() = default;
    LinkLawsConn(const LinkLawsConn& other) = default;
    LinkLawsConn& operator=(const LinkLawsConn& other) = default;
    // Both take over the vectors and leave the other's empty.
    LinkLawsConn(LinkLawsConn&& other) noexcept;
    LinkLawsConn& operator=(LinkLawsConn&& other) noexcept;

    int32_t m_SourceParam = 0;
    int32_t m_TargetParam = 0;
    std::vector<double> m_SourceStates;
    std::vector<double> m_TargetStates;
};

using LinkLawsVec = std::vector<LinkLawsConn>;
using ParamsVec = std::vector<sCONTROL_PARAM>;

// The setup selects the record (its own or the record of setup -1) and, for
// the parameter functions, the per-setup values, so it must be setup A or B
// there (eOutOfRangeNumber otherwise). Counts and indexes beyond the
// parameter vector are skipped.

// "Internal Params" with the tag id: "SlotIndex", "Bypass", then each of the
// first count parameters' real-world value "%.10f". An existing block of the
// tag id takes the descriptors. 0, or ePluginSpecifcNotExisting.
TOLVA_API int SaveParamsToPreset(CPresetInfo& preset, const ParamsVec& params, uint32_t count, int32_t tagID,
                                 EPluginSetup setup);
// "Specific Params": a text listing of the parameters at the indexes.
// ePresetInfoNotFound when the first index is -1.
TOLVA_API int SaveSpecificParamsToPreset(CPresetInfo& preset, const ParamsVec& params, uint32_t count, int32_t tagID,
                                         EPluginSetup setup, const int32_t* indexes, uint32_t numIndexes);
// One "Source/Target States" block per law, tag ids firstTagID, + 1, ...
TOLVA_API int SaveLinklawToPreset(CPresetInfo& preset, int32_t firstTagID, EPluginSetup setup, const LinkLawsVec& laws);

// Sets the first count parameters from the descriptors of the block at the
// position; the index list is not used. Clears the records' load flags.
TOLVA_API int LoadAllParamsFromPreset(CPresetInfo& preset, ParamsVec& params, uint32_t count, int32_t position,
                                      const int32_t* indexes, EPluginSetup setup);
// The index list selects: -1 first does nothing, -2 first takes the first
// count parameters, else the parameters at its first count entries.
TOLVA_API int LoadParamsFromPreset(CPresetInfo& preset, ParamsVec& params, uint32_t count, int32_t position,
                                   const int32_t* indexes, EPluginSetup setup);
// Appends the law of a "Source/Target States" block at the position;
// eOutOfRangeNumber for a negative "NumPoints".
TOLVA_API int LoadLinklawFromPreset(CPresetInfo& preset, int32_t position, EPluginSetup setup, LinkLawsVec& laws);

} // namespace Preset
TOLVA_END_NAMESPACE
