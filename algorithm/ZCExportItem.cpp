#include "algorithm/ZCExportItem.h"

#include "algorithm/ZCExportItemMap.h"
#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

ZCExportItemBase::~ZCExportItemBase() = default;

int ZCExportItemBase::SetValueStr(const char*, const char*)
{
    return eNoErr;
}

bool ZCExportItemBase::HasValue(const char*)
{
    return true;
}

bool ZUExportDataToBool(const char* data)
{
    if (data == nullptr)
        return false;
    if (std::strcmp(data, "true") == 0)
        return true;
    if (std::strcmp(data, "false") == 0)
        return false;
    return data[0] != 0;
}

ZCExportItem_keys::ZCExportItem_keys(const ZCExportItemMap& map) : ZCExportItemConst<ZCFixedString<511>>({}), m_Map(map)
{
}

void ZCExportItem_keys::GetValueStr(const char*, ZCFixedStringBase& out)
{
    for (const auto& entry : m_Map.GetItems())
        out.append(entry.first.c_str(), entry.first.size()).append("\n");
    for (const auto& entry : m_Map.PatternItems()) {
        ZCFixedString<511> description;
        if (entry.second != nullptr)
            entry.second->GetDescription(description);
        out.append(entry.first.c_str(), entry.first.size()).append(": ");
        out.append(description.c_str(), description.size()).append("\n");
    }
}

ZCExportItemPattern::ZCExportItemPattern(const char* pattern) : m_PatternText(pattern != nullptr ? pattern : "")
{
    // A pattern that does not compile matches nothing.
    Detail::NoThrow(false, [&] {
        m_Regex.assign(m_PatternText.c_str(), std::regex::ECMAScript);
        return true;
    });
}

void ZCExportItemPattern::GetDescription(ZCFixedStringBase&) {}

bool ZCExportItemPattern::Matches(const char* key, size_t length) const
{
    if (m_Regex.mark_count() == 0 && m_PatternText.size() == 0)
        return false;
    return Detail::NoThrow(false, [&] { return std::regex_match(key, key + length, m_Regex); });
}

TOLVA_END_NAMESPACE
