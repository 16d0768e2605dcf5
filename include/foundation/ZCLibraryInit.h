#pragma once
// The library's counted start-up and shut-down. The shared object's
// constructor creates one ZCLibraryInit (options 0x7A40, owner "TolvaLib")
// and its destructor releases it, in place of a module entry point.
#include "foundation/TolvaNamespace.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCLibraryInit {
public:
    ZCLibraryInit(ZTNativeDLLRefType* module, uint64_t options, const char* ownerName);
    ~ZCLibraryInit();
    ZCLibraryInit(const ZCLibraryInit&) = delete;
    ZCLibraryInit& operator=(const ZCLibraryInit&) = delete;

    // Only the first start-up starts the services its options name.
    int Init(ZTNativeDLLRefType* module, uint64_t options);
    // The last reference disposes them.
    int Release();

    uint64_t GetOptions() const { return m_options; }
    const char* GetOwnerName() const { return m_owner.c_str(); }
    int32_t GetReferenceCount() const { return m_references; }

private:
    uint64_t m_options = 0;
    ZCFixedString<255> m_owner;
    int32_t m_references = 0;
};

// What the constructor and destructor of the shared object call: reason 1
// attaches the process (one ZCLibraryInit), 0 detaches it; the others do
// nothing. Always 1.
enum { eProcessDetach = 0, eProcessAttach = 1, eThreadAttach = 2, eThreadDetach = 3 };
TOLVA_API int DllMain(ZTNativeDLLRefType* module, unsigned long reason, void* reserved);
// The library's own module handle, kept at process attach.
TOLVA_API ZTNativeDLLRefType* LibraryInstance();
// The process-wide start-up object (null after process detach).
TOLVA_API ZCLibraryInit* GetLibraryInit();

namespace Internal {
// For tests: how often this copy of the library started up (process attach
// with no start-up object); 1 after a fresh load.
TOLVA_API int LibraryStartUpCount();
} // namespace Internal

namespace Utils {
TOLVA_API int Init(uint64_t options);
TOLVA_API uint64_t GetInitFlags();
} // namespace Utils

TOLVA_END_NAMESPACE
