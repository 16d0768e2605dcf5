// The presets manager of the instance and the host chunks it prepares.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/tlThread.h"
#include "presets/CPresetsManager.h"

// Creates the presets manager on first use and answers chunk requests by their four-character
// code. SetChunk and GetChunk take m_AlgLock for the whole operation and pass preset data to the
// registered services, which get the instance wrapped in a CPublicAlg. The services are function
// pointers that may be null, so each is tested before use.
TOLVA_BEGIN_NAMESPACE

namespace {

void DestroyPresetsManager(Preset::CPresetsManager* manager)
{
    delete manager;
}

const ZCFourCC kPresetChunk("XPst");
const ZCFourCC kCurrentSetupChunk("curS");
const ZCFourCC kPreferencesChunk("pref");

} // namespace

Preset::CPresetsManager* cALGORITHM::GetPresetsManager()
{
    // The Redis thread may ask before the UI thread.
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    // SetChunk and GetChunk already hold m_AlgLock when they come here, so the lock has to let the
    // same thread take it again. A missing Create or a null result is not remembered; the next
    // call tries again.
    if (m_PresetsManager == nullptr) {
        const Preset::ZSPresetsManagerServices& services = Preset::GetPresetsManagerServices();
        if (services.Create != nullptr) {
            Preset::CPresetsManager* manager = services.Create(CPublicAlg(this));
            if (manager != nullptr)
                m_PresetsManager = ZTOwnedHandle<Preset::CPresetsManager>(manager, &DestroyPresetsManager);
        }
    }
    return m_PresetsManager.get();
}

int32_t cALGORITHM::UpdatePresetManager(Preset::CPresetInfo* preset)
{
    Preset::CPresetsManager* manager = GetPresetsManager();
    return manager != nullptr ? manager->UpdatePluginSetup(preset) : eGenericErr;
}

int32_t cALGORITHM::PreparePresetChunk(Utils::ZCStMemObj& memory, bool flag)
{
    const Preset::ZSPresetsManagerServices& services = Preset::GetPresetsManagerServices();
    // GetPresetsManager is called for its effect too: the manager exists before the service runs.
    if (GetPresetsManager() == nullptr || services.PreparePresetChunk == nullptr)
        return eGenericErr;
    return services.PreparePresetChunk(CPublicAlg(this), memory, flag);
}

int32_t cALGORITHM::SetPresetChunk(const Utils::ZCStConstMemObj& data)
{
    const Preset::ZSPresetsManagerServices& services = Preset::GetPresetsManagerServices();
    if (GetPresetsManager() == nullptr || services.SetPresetChunk == nullptr)
        return eGenericErr;
    return services.SetPresetChunk(CPublicAlg(this), data);
}

int32_t cALGORITHM::GetIndexedChunkID(int32_t index, ZCFourCC& code)
{
    // Only the preset chunk is listed, and code stays untouched for other indexes. GetChunk also
    // answers the curS and pref codes.
    if (index != 0)
        return eIllegalChunkIndex;
    code = kPresetChunk;
    return eNoErr;
}

int32_t cALGORITHM::SetChunk(ZCFourCC code, const Utils::ZCStConstMemObj& data)
{
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    if (code == kPresetChunk)
        return SetPresetChunk(data);
    if (code == kPreferencesChunk)
        return eNoErr;
    return eGenericErr;
}

int32_t cALGORITHM::GetChunk(ZCFourCC code, Utils::ZCStMemObj& memory, bool flag)
{
    // Whole, as SetChunk sets it: the host's threads, the UI and the Redis
    // thread change parameters under the same lock.
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    if (code == kPresetChunk) {
        const int32_t result = PreparePresetChunk(memory, flag);
        // Without a manager eGenericErr goes back as it is. With one, empty memory gives
        // ePresetChunkEmpty, whatever the service returned.
        if (result == eGenericErr && GetPresetsManager() == nullptr)
            return result;
        return memory.Empty() ? ePresetChunkEmpty : result;
    }
    if (code == kCurrentSetupChunk) {
        // No manager counts as success here, with memory left as it came.
        if (GetPresetsManager() == nullptr)
            return eNoErr;
        const Preset::ZSPresetsManagerServices& services = Preset::GetPresetsManagerServices();
        if (services.GetCurrentSetupPresetChunk == nullptr)
            return eGenericErr;
        return services.GetCurrentSetupPresetChunk(CPublicAlg(this), memory, flag);
    }
    if (code == kPreferencesChunk)
        return eNoErr;
    return eGenericErr;
}

int32_t cALGORITHM::GetChunkSize(ZCFourCC code, bool flag, uint32_t& size)
{
    // The size of what GetChunk gives for the code.
    Utils::ZCStMemObj scratch;
    // Builds the whole chunk just to measure it, so this costs as much as GetChunk. The size is
    // set on an error too.
    const int32_t result = GetChunk(code, scratch, flag);
    size = scratch.GetPtrSize();
    return result;
}

TOLVA_END_NAMESPACE
