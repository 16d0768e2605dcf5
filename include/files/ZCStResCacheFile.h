#pragma once
// Makes sure the converted form of a resource exists as a file that is not
// older than the resource, below the user's cache folder or at a chosen path.
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

TOLVA_BEGIN_NAMESPACE
namespace RM {

class TOLVA_API ZCStResCacheFile : public ZUValidatable {
public:
    ZCStResCacheFile(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs = nullptr);
    ZCStResCacheFile(ZTResContainerType* container, const char* type, int16_t id,
                     const ZSResConvertFuncs* funcs = nullptr);
    ZCStResCacheFile(ZTResContainerType* container, const FM::ZCStPath& path, const ZCResKey& key,
                     const ZSResConvertFuncs* funcs = nullptr);
    ZCStResCacheFile(ZTResContainerType* container, const FM::ZCStPath& path, const char* type, int16_t id,
                     const ZSResConvertFuncs* funcs = nullptr);
    ~ZCStResCacheFile() override; // the file stays

    const FM::ZCStPath& GetCacheFilePath() const { return m_cacheFile; }

private:
    void Build(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs);

    FM::ZCStPath m_cacheFile;
};

} // namespace RM
TOLVA_END_NAMESPACE
