#pragma once
// The client of the inner-process dictionary, a module of the maker's that
// shares named items between all modules of one process, and named heap
// blocks shared through it.
#include "foundation/TolvaNamespace.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

class TOLVA_API ZCInnerProcessDictionaryClient : public ZUValidatable {
public:
    // Item words and user values are pointer-sized.
    using CreateFunc = int (*)(const char* name, intptr_t userValue, intptr_t* item);
    using DisposeFunc = int (*)(const char* name, intptr_t value, intptr_t item);

    // -7 while the dictionary module is missing, -2003 when a required
    // entry point is missing.
    ZCInnerProcessDictionaryClient(CreateFunc create, DisposeFunc dispose, intptr_t userValue);
    ZCInnerProcessDictionaryClient(const ZCInnerProcessDictionaryClient&) = default;
    ZCInnerProcessDictionaryClient& operator=(const ZCInnerProcessDictionaryClient&) = default;
    ~ZCInnerProcessDictionaryClient() override;

    int GetDictionaryItem(const char* name, intptr_t& item);
    // The item's value replaces this client's user value.
    int GetDictionaryItemInfo(const char* name, intptr_t& refcon, int& users);
    int DisposeDictionaryItem(const char* name);
    int DictionaryItemIgnoreRelease(const char* name);
    // Appends a report of every item to a text file.
    int ReportDictionaryItems(const FM::ZCStPath& file, const char* title);

    intptr_t GetUserValue() const { return m_userValue; }
    int GetNumObtainedItems() const { return m_obtained; }
    const ZCFixedString<1023>& GetDictionaryModulePath() const { return m_modulePath; }

protected:
    using GetItemFunc = int (*)(const char*, CreateFunc, intptr_t, intptr_t*);
    using GetInfoFunc = int (*)(const char*, intptr_t*, intptr_t*, int*);
    using ReleaseFunc = int (*)(const char*, intptr_t, DisposeFunc);
    using NumItemsFunc = int (*)();
    using NameFromIndexFunc = int (*)(int, int, char*);
    using IgnoreReleaseFunc = int (*)(const char*);

    ZCFixedString<1023> m_modulePath;
    intptr_t m_userValue = 0;
    ZTNativeDLLRefType* m_module = nullptr;
    int m_obtained = 0;
    GetItemFunc m_getItem = nullptr;
    GetInfoFunc m_getInfo = nullptr;
    ReleaseFunc m_release = nullptr;
    NumItemsFunc m_numItems = nullptr;
    NameFromIndexFunc m_nameFromIndex = nullptr;
    IgnoreReleaseFunc m_ignoreRelease = nullptr;
    CreateFunc m_create = nullptr;
    DisposeFunc m_dispose = nullptr;
};

// A heap block of a given size shared by name across the modules of the
// process: the first that asks creates it, later ones receive the same.
class TOLVA_API ZCInnerProcessCommonPtr : public ZCInnerProcessDictionaryClient {
public:
    ZCInnerProcessCommonPtr(const char* name, uint32_t size, CreateFunc create = &CreatePtr,
                            DisposeFunc dispose = &DisposePtr);
    // A copy holds the same block but takes and releases no reference.
    ZCInnerProcessCommonPtr(const ZCInnerProcessCommonPtr& other);
    ZCInnerProcessCommonPtr& operator=(const ZCInnerProcessCommonPtr& other);
    ~ZCInnerProcessCommonPtr() override;

    void* GetPtr();
    int DisposePtr();
    int GetNumUsers();
    const char* GetPtrName() const { return m_name.c_str(); }

    static int CreatePtr(const char* name, intptr_t size, intptr_t* item);
    static int DisposePtr(const char* name, intptr_t size, intptr_t item);

private:
    void* m_ptr = nullptr;
    ZCFixedString<255> m_name;
    bool m_holdsReference = false;
};

} // namespace Utils
TOLVA_END_NAMESPACE
