#pragma once
// A version of four unsigned numbers, written as text with points between
// them and compared number by number.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCVersion : public XML::ZCXMLable {
public:
    ZCVersion() = default;
    ZCVersion(uint32_t major, uint32_t minor, uint32_t revision, uint32_t internalStage)
        : m_Major(major), m_Minor(minor), m_Revision(revision), m_InternalStage(internalStage)
    {
    }
    explicit ZCVersion(const char* text) { ReadFromString(text); }
    ZCVersion(const ZCVersion& other) = default;
    ZCVersion& operator=(const ZCVersion& other) = default;
    ~ZCVersion() override;

    // All four 0, then the numbers read in turn while a "." follows; reading
    // stops at anything else (10.2 is 10.2.0.0, 1.2.x.4 is 1.2.0.0).
    void ReadFromString(const char* text);
    // The first n numbers joined by ".".
    ZCFixedString<63> GetString(unsigned n = 4) const;

    // The element's text is the version.
    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    // ((Major << 8 | Minor) << 8 | Revision) << 8 | InternalStage, not masked.
    uint32_t GetVersionAsBinaryNumber() const;
    uint32_t GetVersionAsAUShellNumber() const;
    void SetVersionFromBinaryNumber(uint32_t value);

    bool operator==(const ZCVersion& o) const;
    bool operator!=(const ZCVersion& o) const { return !(*this == o); }
    bool operator<(const ZCVersion& o) const { return less(*this, o, 4); }
    bool operator<=(const ZCVersion& o) const { return !(o < *this); }
    bool Empty() const { return m_Major == 0 && m_Minor == 0 && m_Revision == 0 && m_InternalStage == 0; }
    // Lexicographic over the first n numbers; Major is always compared.
    static bool less(const ZCVersion& a, const ZCVersion& b, unsigned n);

    uint32_t Major() const { return m_Major; }
    uint32_t& Major() { return m_Major; }
    uint32_t Minor() const { return m_Minor; }
    uint32_t& Minor() { return m_Minor; }
    uint32_t Revision() const { return m_Revision; }
    uint32_t& Revision() { return m_Revision; }
    uint32_t InternalStage() const { return m_InternalStage; }
    uint32_t& InternalStage() { return m_InternalStage; }

private:
    uint32_t m_Major = 0;
    uint32_t m_Minor = 0;
    uint32_t m_Revision = 0;
    uint32_t m_InternalStage = 0;
};

TOLVA_END_NAMESPACE
