#pragma once
// A module that lives inside a bundle folder, loaded once per process
// through the inner-process dictionary unless caching is off.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZUValidatable.h"

#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

class ZCInnerProcessDictionaryClient;

class TOLVA_API ZCBundle : public ZUValidatable {
public:
    ZCBundle();
    ZCBundle(const ZCBundle&) = delete;
    ZCBundle& operator=(const ZCBundle&) = delete;
    ~ZCBundle() override;

    // With caching on and no dictionary module installed, the module is
    // loaded for this object alone instead of failing.
    int Load(const FM::ZCStPath& bundle);
    int Unload();

    static int InternalLoad(const FM::ZCStPath& bundle, ZTNativeDLLRefType*& out);
    static int InternalUnload(ZTNativeDLLRefType* handle);

    bool IsLoaded() const;
    ZTNativeDLLRefType* GetNativeDLLRef() const { return m_module; }
    void* GetFunctionPointerForName(const char* name) const;
    int GetExecutablePath(FM::ZCStPath& out) const;
    void SetUseCaching(bool on) { m_useCaching = on; }
    void SetReleaseAfterUser(bool on) { m_releaseAfterUse = on; }

private:
    ZCFixedString<1023> CacheKey() const;

    FM::ZCStPath m_bundle;
    ZTNativeDLLRefType* m_module = nullptr;
    std::unique_ptr<ZCInnerProcessDictionaryClient> m_dictionary;
    bool m_useCaching = true;
    bool m_releaseAfterUse = true;
    bool m_loadedThroughDictionary = false;
};

} // namespace Utils
TOLVA_END_NAMESPACE
