/*
 * Checks a calendar date class for month arithmetic, range limits, text and XML forms, and
 * agreement with Python's datetime. Fixed tables cover the edge cases, and a Python script then
 * supplies expected results for many more steps in days, weeks, months and years. Dates are mostly
 * compared through toString('-'), so a failure prints both dates in readable form. Errors are read
 * back with GetError, since a refused operation keeps the earlier value and does not throw.
 */
#include "foundation/ZCDate.h"
#include "xml/CXMLElement.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace TOLVA_NAMESPACE;

TEST(Date, MonthArithmeticKeepsTheLastDay)
{
    // A start date, the months to add and the expected date. The last day of a month maps to the
    // last day of the target month, so April 30 plus 1 gives May 31. Another day is only cut to
    // fit: January 30, 2023 gives February 28. For March 15, 2024 minus 14, the zero-based month 2
    // becomes -12, which is January of 2023.
    struct Case {
        int y, m, d, months, ey, em, ed;
    } cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29},   {2024, 4, 30, 1, 2024, 5, 31},  {2023, 1, 30, 1, 2023, 2, 28},
        {2024, 3, 15, -14, 2023, 1, 15}, {2024, 2, 29, 12, 2025, 2, 28}, {2023, 2, 28, 12, 2024, 2, 29},
    };
    for (const Case& c : cases) {
        Utils::ZCDate date(uint16_t(c.y), uint8_t(c.m), uint8_t(c.d));
        date.add_months(c.months);
        EXPECT_EQ(date.toString('-'), Utils::ZCDate(uint16_t(c.ey), uint8_t(c.em), uint8_t(c.ed)).toString('-'))
            << c.y << "-" << c.m << "-" << c.d << " + " << c.months;
    }
}

TEST(Date, InvalidDatesDoNotThrow)
{
    // The years 1399 and 10000 lie just outside the accepted range of 1400 to 9999, whose two ends
    // are checked below.
    const int bad[][3] = {{2023, 2, 29}, {1399, 12, 31}, {2024, 13, 1}, {2024, 4, 31}, {10000, 1, 1}, {2024, 1, 0}};
    for (const auto& b : bad) {
        // The casts are required here, because brace initialization rejects a narrowing conversion
        // from int.
        Utils::ZCDate date{uint16_t(b[0]), uint8_t(b[1]), uint8_t(b[2])};
        EXPECT_FALSE(date.IsValid()) << b[0] << "-" << b[1] << "-" << b[2];
        EXPECT_EQ(date.GetError(), Utils::eDateError);
        EXPECT_EQ(date.Year(), 0);
    }
    EXPECT_TRUE(Utils::ZCDate(1400, 1, 1).IsValid());
    EXPECT_TRUE(Utils::ZCDate(9999, 12, 31).IsValid());
    Utils::ZCDate last(9999, 12, 31);
    // Stepping past the upper limit sets the error and leaves the date on its last valid day.
    last.add_days(1);
    EXPECT_EQ(last.GetError(), Utils::eDateError);
    EXPECT_EQ(last.toString('-'), "9999-12-31");
}

TEST(Date, TextFormsAndXML)
{
    Utils::ZCDate date(2024, 3, 5);
    EXPECT_EQ(date.toString('-'), "2024-03-05");
    EXPECT_EQ(date.toString('\0'), "20240305");
    Utils::ZCDate parsed(2000, 1, 1);
    // Only the eight-digit form is read, so the dashed text that toString('-') writes is refused
    // and the old value stays.
    parsed.fromString("2024-03-05");
    EXPECT_EQ(parsed.GetError(), Utils::eDateError);
    EXPECT_EQ(parsed.toString('-'), "2000-01-01");
    for (const char* bad : {"", "2024030", "20230229", "2024ab05"}) {
        Utils::ZCDate d(2000, 1, 1);
        d.fromString(bad);
        EXPECT_EQ(d.GetError(), Utils::eDateError) << bad;
        EXPECT_EQ(d.toString('\0'), "20000101");
    }
    Utils::ZCDate good(2000, 1, 1);
    good.fromString("20240305");
    EXPECT_EQ(good, date);
    EXPECT_TRUE(good.IsValid());

    XML::CXMLElement element("Date", "");
    date.WriteToXML(&element);
    EXPECT_EQ(element.GetText(), "20240305");
    // Starts from a different date, so equality below can only come from the XML text.
    Utils::ZCDate back(1999, 9, 9);
    back.ReadFromXML(&element);
    EXPECT_EQ(back, date);
    Utils::ZCDate copy(back);
    EXPECT_EQ(copy.GetError(), 0);
    EXPECT_TRUE(copy >= date && copy <= date && !(copy < date) && copy != Utils::ZCDate(2024, 3, 6));
}

TEST(Date, ArithmeticMatchesPython)
{
    // Days, weeks and years from a few starting dates, computed by datetime and calendar.
    const char* script = R"(
import datetime, calendar
def add_months(d, n):
    m = d.month - 1 + n
    y = d.year + m // 12
    m = m % 12 + 1
    last = calendar.monthrange(d.year, d.month)[1]
    nl = calendar.monthrange(y, m)[1]
    day = nl if d.day == last else min(d.day, nl)
    return datetime.date(y, m, day)
for s in ["2024-01-31", "1900-02-28", "2000-02-29", "2099-12-31", "1600-03-01"]:
    d = datetime.date.fromisoformat(s)
    for n in (-400, -1, 1, 59, 366, 10000):
        print(s, "d", n, (d + datetime.timedelta(days=n)).isoformat())
    for n in (-3, 5):
        print(s, "w", n, (d + datetime.timedelta(weeks=n)).isoformat())
    for n in (-25, -1, 1, 11, 13, 1200):
        print(s, "m", n, add_months(d, n).isoformat())
    for n in (-4, 1, 100):
        print(s, "y", n, add_months(d, 12 * n).isoformat())
    print(s, "wd", 0, calendar.monthrange(d.year, d.month)[1])
)";
    const tolva_test::ProcessResult r = tolva_test::RunPython(script);
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string start, kind, expected;
    int n = 0, checked = 0;
    while (lines >> start >> kind >> n >> expected) {
        Utils::ZCDate date(2000, 1, 1);
        // Cuts the dashes out of the ISO text: "2024-01-31" becomes "20240131".
        date.fromString((start.substr(0, 4) + start.substr(5, 2) + start.substr(8, 2)).c_str());
        ASSERT_TRUE(date.IsValid()) << start;
        if (kind == "d")
            date.add_days(n);
        else if (kind == "w")
            date.add_weeks(n);
        else if (kind == "m")
            date.add_months(n);
        else if (kind == "y")
            date.add_years(n);
        else
            continue;
        EXPECT_EQ(date.toString('-'), expected) << start << " " << kind << " " << n;
        ++checked;
    }
    // Each start date yields 6 day, 2 week, 6 month and 3 year steps, so five of them give 85
    // checks. The "wd" lines are skipped and not counted. The lower bound keeps empty script
    // output from passing.
    EXPECT_GT(checked, 50);
}

TEST(Date, DefaultIsTodayInLocalTime)
{
    // Python's clock is read before the date is constructed. If midnight falls in between, today
    // is one day ahead of the expected text, which is why the day before is accepted but not the
    // day after.
    const tolva_test::ProcessResult r =
        tolva_test::RunPython("import datetime\nprint(datetime.date.today().isoformat())\n");
    ASSERT_EQ(r.status, 0);
    const Utils::ZCDate today;
    EXPECT_TRUE(today.IsValid());
    // Around midnight the two clocks may straddle the change of day.
    const std::string expected = r.out.substr(0, 10);
    Utils::ZCDate before = today;
    before.add_days(-1);
    EXPECT_TRUE(today.toString('-') == expected.c_str() || before.toString('-') == expected.c_str()) << expected;
}
