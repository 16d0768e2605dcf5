// Host chunks of the instance. They run under the algorithm lock on the
// host's threads, so they read of the manager only its atomic words.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"

// Converts between the plug-in's state and a block of text for the host. To save, a file-less
// preset in the eHostChunk format is filled by SaveToPreset and written, and its text goes into
// the caller's memory object. To restore, the chunk is first parsed into a preset, which is then
// loaded into the plug-in.
TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// With the eHostChunk format the written text is picked up from the preset itself. A failed write
// returns before memory is assigned. The size is passed along, so no closing NUL is counted.
int32_t WriteChunk(const CPublicAlg& alg, CPresetInfo& preset, Utils::ZCStMemObj& memory)
{
    const int32_t result = CPresetAPI::WritePresetInfo(alg, preset);
    if (result != eNoErr)
        return result;
    const std::string& text = preset.GetChunkText();
    return memory.Assign(text.data(), static_cast<uint32_t>(text.size()));
}

CPresetInfo ChunkPreset(EPresetSection section)
{
    CPresetsFileInfo file;
    file.SetSection(section);
    file.SetFormat(eHostChunk);
    return CPresetInfo(file);
}

} // namespace

int32_t CPresetsManager::PreparePresetChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool withPluginData)
{
    cALGORITHM* algorithm = alg.Algorithm();
    if (algorithm == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo preset = ChunkPreset(eHostChunkSection);
        preset.SetPresetName(alg.GetSetupName());
        preset.SetFlag(eReadOnly, true);
        alg.SaveToPreset(&preset, true, true, withPluginData);
        const CPresetsManager* manager = algorithm->GetPresetsManager();
        // The index comes from the algorithm's manager, which may be null; 0xFFFFFFFF then takes
        // the place of an index. It has to be set before WriteChunk, which turns the preset into
        // text.
        preset.SetPresetIndex(manager != nullptr ? manager->GetStoredPresetIndex(eCurrentSetup) : 0xFFFFFFFFu);
        return WriteChunk(alg, preset, memory);
    });
}

int32_t CPresetsManager::GetCurrentSetupPresetChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory,
                                                    bool withPluginData)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo preset = ChunkPreset(eCurrentSetupChunkSection);
        alg.SaveToPreset(&preset, true, false, withPluginData);
        preset.SetPresetIndex(GetStoredPresetIndex(eCurrentSetup));
        return WriteChunk(alg, preset, memory);
    });
}

int32_t CPresetsManager::SetPresetChunk(const CPublicAlg& alg, const Utils::ZCStConstMemObj& chunk)
{
    if (alg.Algorithm() == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&]() -> int {
        CPresetInfo preset;
        // Parsing comes first, so a chunk that cannot be read returns its code before
        // LoadFromPreset is called.
        if (int result = CPresetAPI::SetPresetChunk(alg, preset, chunk))
            return result;
        preset.SetSection(eHostChunkSection);
        return alg.LoadFromPreset(&preset, false, true);
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
