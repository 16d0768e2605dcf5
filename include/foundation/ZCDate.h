#pragma once
// Calendar dates (Gregorian, years 1400 to 9999: the date library's range) with day, week, month and
// year arithmetic, text forms and an XML form of eight digits.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

// A date that could not be set or read (no name in the error table).
constexpr int eDateError = -2009;

class TOLVA_API ZCDate : public ZUValidatable, public XML::ZCXMLable {
public:
    // Today, in local time.
    ZCDate();
    // A date outside the limits gives an invalid date with -2009; nothing is
    // thrown.
    ZCDate(uint16_t year, uint8_t month, uint8_t day);
    ZCDate(const ZCDate& other);
    ZCDate& operator=(const ZCDate& other);
    ~ZCDate() override;

    bool operator==(const ZCDate& other) const { return DayNumber() == other.DayNumber(); }
    bool operator!=(const ZCDate& other) const { return DayNumber() != other.DayNumber(); }
    bool operator<(const ZCDate& other) const { return DayNumber() < other.DayNumber(); }
    bool operator<=(const ZCDate& other) const { return DayNumber() <= other.DayNumber(); }
    bool operator>(const ZCDate& other) const { return DayNumber() > other.DayNumber(); }
    bool operator>=(const ZCDate& other) const { return DayNumber() >= other.DayNumber(); }

    // 0 for an invalid date.
    uint16_t Year() const;
    uint8_t Month() const;
    uint8_t Day() const;

    // A result outside the limits leaves the date unchanged with -2009.
    void add_days(int n);
    void add_weeks(int n);
    // The last day of a month stays the last day; another day is kept, or
    // cut to the end of a shorter month.
    void add_months(int n);
    void add_years(int n);

    // Year, separator, two-digit month, separator, two-digit day; a NUL
    // separator is left out.
    ZCFixedString<15> toString(char separator) const;
    // The undelimited form yyyymmdd; anything else leaves the date and sets -2009.
    void fromString(const char* text);

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    // The date library's day number (special values for invalid dates).
    uint32_t DayNumber() const { return m_Day ? *m_Day : 0; }

protected:
    bool IsValidSelf() const override;

private:
    void Set(uint32_t dayNumber);
    // Applies a step of the date library; a result outside the limits sets -2009.
    template <class Step> void Move(const Step& step);

    std::unique_ptr<uint32_t> m_Day;
};

} // namespace Utils
TOLVA_END_NAMESPACE
