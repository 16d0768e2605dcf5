#include "files/ZCStResCacheFile.h"

#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStRes.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformBundleLayout.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace RM {
namespace {

// Resource types of native process modules: their cache files must be
// loadable modules.
bool IsProcessModuleType(const char* type)
{
    for (const char* t : {"GenericWinProcess", "GenericMultiCoreProcessor", "AVXProcessor"})
        if (std::strcmp(type, t) == 0)
            return true;
    return false;
}

} // namespace

ZCStResCacheFile::ZCStResCacheFile(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs)
{
    FM::ZCStPath theoretical;
    const int code = GetPathToTheoreticalFile(container, key, theoretical);
    SetError(code);
    if (code != eNoErr)
        return;
    FM::ZCStCachePath cache(theoretical);
    if (!cache.IsValid()) {
        SetError(cache.GetError() != eNoErr ? cache.GetError() : eFMIllegalPathRef);
        return;
    }
    if (IsProcessModuleType(key.m_type.c_str()))
        cache.ExtendLeafName(Platform::kNativeModuleSuffix);
    m_cacheFile = cache;
    Build(container, key, funcs);
}

ZCStResCacheFile::ZCStResCacheFile(ZTResContainerType* container, const char* type, int16_t id,
                                   const ZSResConvertFuncs* funcs)
    : ZCStResCacheFile(container, ZCResKey(type, id), funcs)
{
}

ZCStResCacheFile::ZCStResCacheFile(ZTResContainerType* container, const FM::ZCStPath& path, const ZCResKey& key,
                                   const ZSResConvertFuncs* funcs)
    : m_cacheFile(path)
{
    Build(container, key, funcs);
}

ZCStResCacheFile::ZCStResCacheFile(ZTResContainerType* container, const FM::ZCStPath& path, const char* type,
                                   int16_t id, const ZSResConvertFuncs* funcs)
    : ZCStResCacheFile(container, path, ZCResKey(type, id), funcs)
{
}

ZCStResCacheFile::~ZCStResCacheFile() = default;

void ZCStResCacheFile::Build(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs)
{
    if (m_cacheFile.IsFile(false)) {
        int64_t resourceTime = 0;
        // Equal times count as outdated.
        if (GetModificationTime(container, key, resourceTime) == eNoErr &&
            m_cacheFile.GetFileLastWriteTime() > resourceTime) {
            SetError(eNoErr);
            return;
        }
    }
    ZCStRes resource(container, key, funcs);
    int code = resource.GetError();
    if (code == eNoErr) {
        Utils::ZCStMemObj bytes;
        code = resource.CopyResourceToZCStMemObj(bytes);
        // Replaced through a temporary file in the same folder: a failed or
        // concurrent write never leaves a partial file that counts as current.
        if (code == eNoErr)
            code = FM::WriteFileFromZCStMemObj(m_cacheFile, bytes);
    }
    SetError(code);
}

} // namespace RM
TOLVA_END_NAMESPACE
