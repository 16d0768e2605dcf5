#pragma once
// A scoped switch of the numeric locale of the calling thread only; other
// threads keep formatting numbers as before.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

class TOLVA_API ZCStNumericLocale {
public:
    // Saves the thread's numeric locale name and switches to the given one;
    // an unknown name leaves the thread as it was.
    explicit ZCStNumericLocale(const char* name);
    ~ZCStNumericLocale();
    ZCStNumericLocale(const ZCStNumericLocale&) = delete;
    ZCStNumericLocale& operator=(const ZCStNumericLocale&) = delete;

    const ZCFixedString<63>& GetSavedName() const { return m_SavedName; }
    bool IsSwitched() const { return m_Switched != nullptr; }

private:
    ZCFixedString<63> m_SavedName;
    void* m_Previous = nullptr; // the thread's locale before
    void* m_Switched = nullptr; // the locale this object installed
};

} // namespace Utils
TOLVA_END_NAMESPACE
