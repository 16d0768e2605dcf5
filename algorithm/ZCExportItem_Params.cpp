#include "algorithm/ZCExportItem_Params.h"

#include "algorithm/cALGORITHM.h"

#include <climits>

TOLVA_BEGIN_NAMESPACE

namespace {

const char* const kFields[] = {"realworld",     "name",         "state",      "reset-state",
                               "initial-state", "scale-type",   "param-type", "num-states",
                               "value-string",  "label-string", "unit-string"};

bool FieldIs(const ZCFixedStringBase& field, const char* name)
{
    return field.compare(name) == 0;
}

// The getters assign; the item appends.
template <class Get> void AppendText(ZCFixedStringBase& out, Get get)
{
    ZCFixedString<1023> text;
    get(text);
    out.append(text.c_str(), text.size());
}

} // namespace

ZCExportItem_Params::ZCExportItem_Params(cALGORITHM* alg) : ZCExportItemPattern(kPattern), m_Alg(alg) {}

bool ZCExportItem_Params::Split(const char* key, size_t length, const char*& digits, size_t& digitCount,
                                const char*& field, size_t& fieldLength)
{
    static constexpr char kPrefix[] = "param:";
    constexpr size_t prefix = sizeof(kPrefix) - 1;
    if (key == nullptr || length < prefix + 3 || std::memcmp(key, kPrefix, prefix) != 0)
        return false;
    size_t i = prefix;
    while (i < length && key[i] >= '0' && key[i] <= '9')
        ++i;
    if (i == prefix || i >= length || key[i] != ':')
        return false;
    digits = key + prefix;
    digitCount = i - prefix;
    field = key + i + 1;
    fieldLength = length - i - 1;
    if (fieldLength == 0 || std::memchr(field, '\n', fieldLength) != nullptr)
        return false;
    return true;
}

bool ZCExportItem_Params::Matches(const char* key, size_t length) const
{
    const char* digits;
    const char* field;
    size_t digitCount, fieldLength;
    return Split(key, length, digits, digitCount, field, fieldLength);
}

void ZCExportItem_Params::GetValueStr(const char* key, ZCFixedStringBase& out)
{
    const char* digits;
    const char* field;
    size_t digitCount, fieldLength;
    if (key == nullptr || !Split(key, std::strlen(key), digits, digitCount, field, fieldLength))
        return;
    // Leading zeros do not count; more than fits a signed 32-bit index is out of range.
    while (digitCount > 1 && digits[0] == '0') {
        ++digits;
        --digitCount;
    }
    long long index = 0;
    bool fits = digitCount <= 10;
    for (size_t i = 0; fits && i < digitCount; ++i)
        index = index * 10 + (digits[i] - '0');
    fits = fits && index <= INT_MAX;
    const uint32_t count = m_Alg != nullptr ? m_Alg->GetNumParams() : 0;
    if (!fits || uint64_t(index) >= count) {
        out.append("param ").append(digits, digitCount).append(" out of range [0, ");
        out << count;
        out.append(")");
        return;
    }
    const uint32_t i = uint32_t(index);
    const ZCFixedString<15> name(field, fieldLength);
    if (FieldIs(name, "realworld"))
        out << m_Alg->GetParamRealWorld(i);
    else if (FieldIs(name, "name"))
        AppendText(out, [&](ZCFixedStringBase& t) { m_Alg->GetParamName(i, t); });
    else if (FieldIs(name, "state"))
        out << m_Alg->GetParamState(i);
    else if (FieldIs(name, "reset-state"))
        out << m_Alg->GetParamResetState(i);
    else if (FieldIs(name, "initial-state"))
        out << m_Alg->GetParamInitialState(i);
    else if (FieldIs(name, "scale-type"))
        AppendText(out, [&](ZCFixedStringBase& t) { m_Alg->GetParamScaleType(i, t); });
    else if (FieldIs(name, "param-type"))
        out << int(m_Alg->GetParamType(i));
    else if (FieldIs(name, "num-states"))
        out << m_Alg->GetParamNumStates(i);
    else if (FieldIs(name, "value-string"))
        AppendText(out, [&](ZCFixedStringBase& t) { m_Alg->GetParamValueString(i, t); });
    else if (FieldIs(name, "label-string"))
        AppendText(out, [&](ZCFixedStringBase& t) { m_Alg->GetParamLabelString(i, t); });
    else if (FieldIs(name, "unit-string"))
        AppendText(out, [&](ZCFixedStringBase& t) { m_Alg->GetParamUnitsString(i, t); });
}

const char* ZCExportItem_Params::GetTypeName(const char* key)
{
    const char* digits;
    const char* field;
    size_t digitCount, fieldLength;
    if (key == nullptr || !Split(key, std::strlen(key), digits, digitCount, field, fieldLength))
        return nullptr;
    return ZCFixedString<15>(field, fieldLength).compare("realworld") == 0 ? "double" : nullptr;
}

void ZCExportItem_Params::GetDescription(ZCFixedStringBase& out)
{
    out.append("param:(\\d+):(");
    AppendJoined(out, "|", std::begin(kFields), std::end(kFields));
    out.append(")");
}

TOLVA_END_NAMESPACE
