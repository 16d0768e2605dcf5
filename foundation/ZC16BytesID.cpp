#include "foundation/ZC16BytesID.h"

#include <cstring>
#include <vector>

#include "foundation/ZCBase64.h"

TOLVA_BEGIN_NAMESPACE

ZC16BytesID::ZC16BytesID(const void* bytes)
{
    if (bytes != nullptr)
        std::memcpy(m_bytes, bytes, sizeof(m_bytes));
}

bool ZC16BytesID::operator==(const ZC16BytesID& other) const
{
    return std::memcmp(m_bytes, other.m_bytes, sizeof(m_bytes)) == 0;
}

bool ZC16BytesID::operator<(const ZC16BytesID& other) const
{
    return std::memcmp(m_bytes, other.m_bytes, sizeof(m_bytes)) < 0;
}

bool ZC16BytesID::IsDefault() const
{
    return *this == ZC16BytesID();
}

void ZC16BytesID::clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
}

std::string ZC16BytesID::Encode() const
{
    std::string text;
    ZCBase64::Encode(m_bytes, sizeof(m_bytes), text);
    return text;
}

void ZC16BytesID::Decode(const std::string& text)
{
    clear();
    std::vector<uint8_t> bytes;
    ZCBase64::Decode(text, bytes);
    if (!bytes.empty())
        std::memcpy(m_bytes, bytes.data(), bytes.size() < sizeof(m_bytes) ? bytes.size() : sizeof(m_bytes));
}

void ZC16BytesID::Decode(const char* text)
{
    Decode(std::string(text != nullptr ? text : ""));
}

TOLVA_END_NAMESPACE
