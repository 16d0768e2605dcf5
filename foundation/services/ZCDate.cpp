#include "foundation/ZCDate.h"

#include "foundation/ZUNoThrow.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstring>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

namespace bg = boost::gregorian;

bg::date FromNumber(uint32_t n)
{
    return bg::date(bg::date::date_int_type(n));
}

uint32_t NumberOf(const bg::date& d)
{
    return d.day_count().as_number();
}

uint32_t NotADate()
{
    return NumberOf(bg::date(boost::date_time::not_a_date_time));
}

// Whatever the date library throws is a date error.
int DateErrorCode() noexcept
{
    return eDateError;
}

// The date or not-a-date-time; the date library's range errors stay here.
uint32_t Make(int year, int month, int day)
{
    return Detail::NoThrow(NotADate(), [&] {
        if (year < 1400 || year > 9999)
            return NotADate();
        return NumberOf(bg::date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                                 static_cast<unsigned short>(day)));
    });
}

bool InLimits(const bg::date& d)
{
    return !d.is_special() && d.year() >= 1400 && d.year() <= 9999;
}

} // namespace

ZCDate::ZCDate()
{
    const int code = Detail::NoThrowCode(
        [&] {
            Set(NumberOf(bg::day_clock::local_day()));
            return eNoErr;
        },
        DateErrorCode);
    if (code != eNoErr) {
        Set(NotADate());
        SetError(code);
    }
}

ZCDate::ZCDate(uint16_t year, uint8_t month, uint8_t day)
{
    Set(Make(year, month, day));
    if (m_Day && FromNumber(*m_Day).is_special())
        SetError(eDateError);
}

ZCDate::ZCDate(const ZCDate& other) : ZUValidatable(eNoErr), XML::ZCXMLable(other)
{
    Set(other.DayNumber());
}

ZCDate& ZCDate::operator=(const ZCDate& other)
{
    if (this == &other)
        return *this;
    if (!m_Day) {
        m_Day.reset(new (std::nothrow) uint32_t(0));
        if (!m_Day) {
            SetError(eMemNewFailed);
            return *this;
        }
    }
    *m_Day = other.DayNumber();
    return *this;
}

ZCDate::~ZCDate() = default;

void ZCDate::Set(uint32_t dayNumber)
{
    if (!m_Day)
        m_Day.reset(new (std::nothrow) uint32_t(0));
    if (m_Day)
        *m_Day = dayNumber;
    else
        SetError(eMemNewFailed);
}

bool ZCDate::IsValidSelf() const
{
    return m_Day && !FromNumber(*m_Day).is_special();
}

uint16_t ZCDate::Year() const
{
    const bg::date d = FromNumber(DayNumber());
    return d.is_special() ? 0 : static_cast<uint16_t>(d.year());
}

uint8_t ZCDate::Month() const
{
    const bg::date d = FromNumber(DayNumber());
    return d.is_special() ? 0 : static_cast<uint8_t>(d.month().as_number());
}

uint8_t ZCDate::Day() const
{
    const bg::date d = FromNumber(DayNumber());
    return d.is_special() ? 0 : static_cast<uint8_t>(d.day().as_number());
}

template <class Step> void ZCDate::Move(const Step& step)
{
    const int code = Detail::NoThrowCode(
        [&] {
            const bg::date d = FromNumber(DayNumber());
            if (d.is_special())
                return eNoErr;
            const bg::date r = step(d);
            if (!InLimits(r))
                return eDateError;
            Set(NumberOf(r));
            return eNoErr;
        },
        DateErrorCode);
    if (code != eNoErr)
        SetError(code);
}

void ZCDate::add_days(int n)
{
    Move([n](const bg::date& d) { return d + bg::date_duration(n); });
}

void ZCDate::add_weeks(int n)
{
    add_days(7 * n);
}

void ZCDate::add_months(int n)
{
    Move([n](const bg::date& d) { return d + bg::months(n); });
}

void ZCDate::add_years(int n)
{
    add_months(12 * n);
}

ZCFixedString<15> ZCDate::toString(char separator) const
{
    ZCFixedString<15> text;
    text << static_cast<unsigned>(Year());
    if (separator != '\0')
        text << separator;
    const unsigned m = Month(), d = Day();
    if (m < 10)
        text << '0';
    text << m;
    if (separator != '\0')
        text << separator;
    if (d < 10)
        text << '0';
    text << d;
    return text;
}

void ZCDate::fromString(const char* text)
{
    auto part = [&](std::size_t from, std::size_t n, int& value) {
        value = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (text == nullptr || std::strlen(text) < 8 || !part(0, 4, y) || !part(4, 2, m) || !part(6, 2, d)) {
        SetError(eDateError);
        return;
    }
    const uint32_t n = Make(y, m, d);
    if (FromNumber(n).is_special()) {
        SetError(eDateError);
        return;
    }
    Set(n);
}

void ZCDate::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    ZCFixedString<15> text;
    if (serializer.Writing())
        text = toString('\0');
    serializer.element_content(text);
    if (serializer.Reading() && !text.empty())
        fromString(text.c_str());
}

} // namespace Utils
TOLVA_END_NAMESPACE
