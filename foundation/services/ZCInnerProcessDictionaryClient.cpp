#include "foundation/ZCInnerProcessDictionaryClient.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformModules.h"

#include <cstdio>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

ZCInnerProcessDictionaryClient::ZCInnerProcessDictionaryClient(CreateFunc create, DisposeFunc dispose,
                                                               intptr_t userValue)
    : ZUValidatable(eSomeThingNotInitailzed), m_userValue(userValue), m_create(create), m_dispose(dispose)
{
    FM::ZCStPath path(eLocalDomain, eTolvaAppDataFolder);
    int made = path.GetError();
    if (made == eNoErr)
        made = path.Append("Modules");
    if (made == eNoErr)
        made = path.Append(Platform::kInnerProcessDictionaryFileName);
    // Without memory the module is not known to be missing.
    if (made == eMemNewFailed) {
        SetError(made);
        return;
    }
    m_modulePath = path.GetNativePathString().c_str();
    if (!path.IsExist())
        return;
    const int status = LoadDLL(path, m_module);
    SetError(status);
    if (status != eNoErr)
        return;
    m_getItem = reinterpret_cast<GetItemFunc>(GetSymbol(m_module, "GetDictionaryItem"));
    m_getInfo = reinterpret_cast<GetInfoFunc>(GetSymbol(m_module, "GetDictionaryItemInfo"));
    m_release = reinterpret_cast<ReleaseFunc>(GetSymbol(m_module, "ReleaseDictionaryItemRefCon"));
    m_numItems = reinterpret_cast<NumItemsFunc>(GetSymbol(m_module, "GetDictionaryNumItems"));
    m_nameFromIndex = reinterpret_cast<NameFromIndexFunc>(GetSymbol(m_module, "GetDictionaryItemNameFromIndex"));
    m_ignoreRelease = reinterpret_cast<IgnoreReleaseFunc>(GetSymbol(m_module, "DictionaryItemIgnoreRelease"));
    if (!m_getItem || !m_getInfo || !m_release)
        SetError(eFuncPointerNotFound);
}

// The dictionary module stays loaded: copies share its handle and it serves
// the whole process.
ZCInnerProcessDictionaryClient::~ZCInnerProcessDictionaryClient() = default;

int ZCInnerProcessDictionaryClient::GetDictionaryItem(const char* name, intptr_t& item)
{
    if (!m_getItem)
        return eFuncPointerNotFound;
    ++m_obtained;
    return m_getItem(name, m_create, m_userValue, &item);
}

int ZCInnerProcessDictionaryClient::GetDictionaryItemInfo(const char* name, intptr_t& refcon, int& users)
{
    if (!m_getInfo)
        return eFuncPointerNotFound;
    return m_getInfo(name, &m_userValue, &refcon, &users);
}

int ZCInnerProcessDictionaryClient::DisposeDictionaryItem(const char* name)
{
    if (!m_release)
        return eFuncPointerNotFound;
    const int status = m_release(name, m_userValue, m_dispose);
    --m_obtained;
    return status;
}

int ZCInnerProcessDictionaryClient::DictionaryItemIgnoreRelease(const char* name)
{
    if (!m_ignoreRelease)
        return eFuncPointerNotFound;
    return m_ignoreRelease(name);
}

int ZCInnerProcessDictionaryClient::ReportDictionaryItems(const FM::ZCStPath& file, const char* title)
{
    FILE* out = std::fopen(file.GetNativePathString().c_str(), "a");
    if (!out)
        return eFMOpenFailed;
    std::fputs("---", out);
    if (title && *title)
        std::fprintf(out, " !%s", title);
    std::fputs("\n", out);
    int status = eNoErr;
    if (!m_numItems || !m_nameFromIndex) {
        std::fputs("InnerProcessDictionary does not implement GetDictionaryNumItems() or "
                   "GetDictionaryItemNameFromIndex()\n",
                   out);
        std::fclose(out);
        return eFuncPointerNotFound;
    }
    const int count = m_numItems();
    for (int i = 0; i < count; ++i) {
        char name[1024] = {};
        status = m_nameFromIndex(i, sizeof name, name);
        if (status != eNoErr) {
            std::fprintf(out, "failed in index%d\n", i);
            break;
        }
        std::fprintf(out, "%s: ", name);
        intptr_t value = 0, refcon = 0;
        int users = 0;
        status = m_getInfo(name, &value, &refcon, &users);
        if (status != eNoErr) {
            std::fprintf(out, "    error-getting-info: %d\n", status);
            break;
        }
        std::fprintf(out, "\n    value: %lld\n    refcon: %lld\n    num-users: %d\n", static_cast<long long>(value),
                     static_cast<long long>(refcon), users);
    }
    std::fputs("\n", out);
    std::fclose(out);
    return status;
}

ZCInnerProcessCommonPtr::ZCInnerProcessCommonPtr(const char* name, uint32_t size, CreateFunc create,
                                                 DisposeFunc dispose)
    : ZCInnerProcessDictionaryClient(create, dispose, static_cast<intptr_t>(size)), m_name(name)
{
}

ZCInnerProcessCommonPtr::ZCInnerProcessCommonPtr(const ZCInnerProcessCommonPtr& other)
    : ZCInnerProcessDictionaryClient(other), m_ptr(other.m_ptr), m_name(other.m_name)
{
}

ZCInnerProcessCommonPtr& ZCInnerProcessCommonPtr::operator=(const ZCInnerProcessCommonPtr& other)
{
    if (this != &other) {
        DisposePtr();
        ZCInnerProcessDictionaryClient::operator=(other);
        m_ptr = other.m_ptr;
        m_name = other.m_name;
        m_holdsReference = false;
    }
    return *this;
}

ZCInnerProcessCommonPtr::~ZCInnerProcessCommonPtr()
{
    DisposePtr();
}

void* ZCInnerProcessCommonPtr::GetPtr()
{
    if (!m_ptr) {
        intptr_t item = 0;
        if (GetDictionaryItem(m_name.c_str(), item) == eNoErr && item) {
            m_ptr = reinterpret_cast<void*>(item);
            m_holdsReference = true;
        }
    }
    return m_ptr;
}

int ZCInnerProcessCommonPtr::DisposePtr()
{
    if (!m_ptr)
        return eNoErr;
    int status = eNoErr;
    if (m_holdsReference)
        status = m_release ? DisposeDictionaryItem(m_name.c_str()) : eFuncPointerNotFound;
    m_ptr = nullptr;
    m_holdsReference = false;
    return status;
}

int ZCInnerProcessCommonPtr::GetNumUsers()
{
    if (!m_getInfo)
        return 0;
    intptr_t value = 0, refcon = 0;
    int users = 0;
    if (m_getInfo(m_name.c_str(), &value, &refcon, &users) != eNoErr)
        return 0;
    return users;
}

int ZCInnerProcessCommonPtr::CreatePtr(const char* /*name*/, intptr_t size, intptr_t* item)
{
    *item = reinterpret_cast<intptr_t>(NewZTPtr(static_cast<uint32_t>(size)));
    return eNoErr;
}

int ZCInnerProcessCommonPtr::DisposePtr(const char* /*name*/, intptr_t /*size*/, intptr_t item)
{
    ZTPtr p = reinterpret_cast<ZTPtr>(item);
    DisposeZTPtr(p);
    return eNoErr;
}

} // namespace Utils
TOLVA_END_NAMESPACE
