#include "component/ZCVersion.h"

TOLVA_BEGIN_NAMESPACE

ZCVersion::~ZCVersion() = default;

void ZCVersion::ReadFromString(const char* text)
{
    uint32_t* numbers[] = {&m_Major, &m_Minor, &m_Revision, &m_InternalStage};
    for (uint32_t* n : numbers)
        *n = 0;
    if (text == nullptr)
        return;
    const char* p = text;
    for (unsigned i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.')
                return;
            ++p;
        }
        if (*p < '0' || *p > '9')
            return;
        uint64_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + uint64_t(*p - '0');
            if (value > 0xFFFFFFFFu)
                value = 0xFFFFFFFFu;
            ++p;
        }
        *numbers[i] = uint32_t(value);
    }
}

ZCFixedString<63> ZCVersion::GetString(unsigned n) const
{
    const uint32_t numbers[] = {m_Major, m_Minor, m_Revision, m_InternalStage};
    ZCFixedString<63> text;
    for (unsigned i = 0; i < n && i < 4; ++i) {
        if (i > 0)
            text << '.';
        text << numbers[i];
    }
    return text;
}

void ZCVersion::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    if (serializer.GetCurrent() == nullptr)
        return;
    ZCFixedString<63> text;
    if (serializer.Writing())
        text = GetString(4);
    serializer.element_content(text);
    if (serializer.Reading())
        ReadFromString(text.c_str());
}

uint32_t ZCVersion::GetVersionAsBinaryNumber() const
{
    return (((m_Major << 8 | m_Minor) << 8 | m_Revision) << 8) | m_InternalStage;
}

uint32_t ZCVersion::GetVersionAsAUShellNumber() const
{
    return (m_Major << 8 | m_Minor) << 8 | m_Revision;
}

void ZCVersion::SetVersionFromBinaryNumber(uint32_t value)
{
    m_Major = value >> 24;
    m_Minor = (value >> 16) & 255;
    m_Revision = (value >> 8) & 255;
    m_InternalStage = value & 255;
}

bool ZCVersion::operator==(const ZCVersion& o) const
{
    return m_Major == o.m_Major && m_Minor == o.m_Minor && m_Revision == o.m_Revision &&
           m_InternalStage == o.m_InternalStage;
}

bool ZCVersion::less(const ZCVersion& a, const ZCVersion& b, unsigned n)
{
    const uint32_t x[] = {a.m_Major, a.m_Minor, a.m_Revision, a.m_InternalStage};
    const uint32_t y[] = {b.m_Major, b.m_Minor, b.m_Revision, b.m_InternalStage};
    const unsigned count = n < 1 ? 1 : (n > 4 ? 4 : n);
    for (unsigned i = 0; i < count; ++i)
        if (x[i] != y[i])
            return x[i] < y[i];
    return false;
}

TOLVA_END_NAMESPACE
