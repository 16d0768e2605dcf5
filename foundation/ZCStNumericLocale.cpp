#include "foundation/ZCStNumericLocale.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

ZCStNumericLocale::ZCStNumericLocale(const char* name)
{
    locale_t current = uselocale(locale_t(0));
    if (current == LC_GLOBAL_LOCALE) {
        // Read only: the process's locale is never changed here.
        const char* global = std::setlocale(LC_NUMERIC, nullptr);
        m_SavedName = global != nullptr ? global : "C";
    } else {
        m_SavedName = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), current);
    }
    if (name == nullptr)
        return;
    locale_t base = duplocale(current);
    if (base == locale_t(0))
        return;
    locale_t switched = newlocale(LC_NUMERIC_MASK, name, base);
    if (switched == locale_t(0)) {
        freelocale(base);
        return;
    }
    m_Previous = current;
    m_Switched = switched;
    uselocale(switched);
}

ZCStNumericLocale::~ZCStNumericLocale()
{
    if (m_Switched == nullptr)
        return;
    uselocale(static_cast<locale_t>(m_Previous));
    freelocale(static_cast<locale_t>(m_Switched));
}

} // namespace Utils
TOLVA_END_NAMESPACE
