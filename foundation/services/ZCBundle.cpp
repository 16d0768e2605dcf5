#include "foundation/ZCBundle.h"

#include "files/FMBundles.h"
#include "files/FMSystemFolders.h"
#include "foundation/ZCInnerProcessDictionaryClient.h"
#include "foundation/ZTErrName.h"

#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

constexpr int kBundleNotLoaded = -2005;
constexpr int kBundleLoadFailed = -2006;
constexpr const char* kKeyPrefix = "LoadBundle: ";

// Called by the dictionary when the bundle is not loaded in the process yet.
int CreateBundleItem(const char* key, intptr_t /*bundle*/, intptr_t* item)
{
    *item = 0;
    const size_t prefix = std::strlen(kKeyPrefix);
    if (!key || std::strncmp(key, kKeyPrefix, prefix) != 0)
        return eGenericErr;
    FM::ZCStPath bundle(key + prefix);
    ZTNativeDLLRefType* module = nullptr;
    int status;
    {
        ZCStDllSearchDirectory search(FM::ZCStPath(eLocalDomain, eTolvaAppDataFolder), "\\Modules\\AdditionalDLLs_x86");
        status = ZCBundle::InternalLoad(bundle, module);
    }
    *item = reinterpret_cast<intptr_t>(module);
    return status;
}

int DisposeBundleItem(const char* /*key*/, intptr_t /*bundle*/, intptr_t item)
{
    return ZCBundle::InternalUnload(reinterpret_cast<ZTNativeDLLRefType*>(item));
}

} // namespace

ZCBundle::ZCBundle() : ZUValidatable(kBundleNotLoaded) {}

ZCBundle::~ZCBundle()
{
    Unload();
}

ZCFixedString<1023> ZCBundle::CacheKey() const
{
    return ZCFixedString<1023>(kKeyPrefix, m_bundle.GetNativePathString().c_str());
}

int ZCBundle::Load(const FM::ZCStPath& bundle)
{
    if (m_module)
        Unload();
    m_bundle = bundle;
    int status;
    m_loadedThroughDictionary = false;
    if (m_useCaching) {
        m_dictionary.reset(new (std::nothrow) ZCInnerProcessDictionaryClient(&CreateBundleItem, &DisposeBundleItem,
                                                                             reinterpret_cast<intptr_t>(this)));
        if (!m_dictionary || m_dictionary->GetError() == eMemNewFailed) {
            m_dictionary.reset();
            status = eMemNewFailed;
        } else if (m_dictionary->GetError() == eSomeThingNotInitailzed) {
            // No dictionary module in this installation: the module is loaded
            // for this object alone.
            m_dictionary.reset();
            status = InternalLoad(bundle, m_module);
        } else {
            intptr_t item = 0;
            const ZCFixedString<1023> key = CacheKey();
            status = m_dictionary->GetDictionaryItem(key.c_str(), item);
            if (status == eNoErr) {
                m_module = reinterpret_cast<ZTNativeDLLRefType*>(item);
                m_loadedThroughDictionary = true;
                if (!m_releaseAfterUse)
                    m_dictionary->DictionaryItemIgnoreRelease(key.c_str());
            }
        }
    } else {
        status = InternalLoad(bundle, m_module);
    }
    if (status != eNoErr)
        m_module = nullptr;
    SetError(status);
    return status;
}

// Answers the release's status; the object is unloaded (-2005) afterwards.
int ZCBundle::Unload()
{
    int status = eNoErr;
    if (m_module) {
        if (m_loadedThroughDictionary && m_dictionary)
            status = m_dictionary->DisposeDictionaryItem(CacheKey().c_str());
        else if (m_releaseAfterUse)
            status = InternalUnload(m_module);
    }
    SetError(kBundleNotLoaded);
    m_module = nullptr;
    m_loadedThroughDictionary = false;
    m_dictionary.reset();
    return status;
}

int ZCBundle::InternalLoad(const FM::ZCStPath& bundle, ZTNativeDLLRefType*& out)
{
    out = nullptr;
    FM::ZCStPath executable;
    int status = FM::GetPathToBundleMainExecutable(bundle, executable);
    if (status != eNoErr)
        return status;
    status = LoadDLL(executable, out);
    if (status == eNoErr && !out)
        status = kBundleLoadFailed;
    return status;
}

int ZCBundle::InternalUnload(ZTNativeDLLRefType* handle)
{
    if (handle)
        ReleaseDLL(handle);
    return eNoErr;
}

bool ZCBundle::IsLoaded() const
{
    return m_module && IsValid();
}

void* ZCBundle::GetFunctionPointerForName(const char* name) const
{
    return GetSymbol(m_module, name);
}

int ZCBundle::GetExecutablePath(FM::ZCStPath& out) const
{
    return FM::GetPathToBundleMainExecutable(m_bundle, out);
}

} // namespace Utils
TOLVA_END_NAMESPACE
