/*
 * Checks the functions that turn a parameter value into display text, and the map that finds them
 * by name. Fixed tables cover rounding, truncation, and whether a function appends, replaces or
 * leaves the text alone. The map test follows a name through its proxy to a callable, which is
 * either a plain function or one built by a maker for a given record. A bulk test compares the
 * number texts with Python's formatting, and the last test switches the process's numeric locale
 * and restores it.
 */
#include "params/DisplayFunctions.h"
#include "params/ZCParam_Base.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The value to show is the second double; these tests pass 0 for the first throughout.
typedef void (*PlainDisplay)(double, double, tl::ZCFixedStringBase&);

// The text starts as "before", so a caller can tell appending from replacing and from doing
// nothing.
std::string Show(PlainDisplay f, double v, const char* before = "")
{
    tl::ZCFixedString<127> text(before);
    f(0.0, v, text);
    return text.c_str();
}

} // namespace

TEST(DisplayFunctions, Texts)
{
    // Number texts append, so "x=" becomes "x=1.00", while the word displays replace "old". Ties
    // go to the even digit: 2.5 gives "2" and 999.5 gives "1000". The hold display switches to
    // "-Inf" at -99.9, so -99.8 is still a number. The default-in, default-out and phase displays
    // truncate first: 0.5 counts as 0, and 1.9 counts as 1 and gives "-". DisplayOnOff does not
    // truncate, so 0.5 is "On".
    struct Case {
        PlainDisplay f;
        double v;
        const char* before;
        const char* expected;
    } cases[] = {
        {tl::DisplayFloat0, 2.5, "", "2"},
        {tl::DisplayFloat1, -0.04, "", "-0.0"},
        {tl::DisplayFloat2, 1.005, "x=", "x=1.00"}, // appends; 1.005 is just below
        {tl::DisplayFloat3, 3.14159, "", "3.142"},
        {tl::DisplayFloat4, -2.0, "", "-2.0000"},
        {tl::DisplayFloat0WithHz, 999.5, "", "1000 Hz"},
        {tl::DisplayFloat1WithHz, 20.04, "", "20.0 Hz"},
        {tl::DisplayGainWithDB, -6, "", "-6.0 dB"},
        {tl::DisplayRatioFloat2, 4, "", "4.00:1"},
        {tl::DisplayVuHold, -99.9, "old", "-Inf"},
        {tl::DisplayVuHold, -99.8, "", "-99.8"},
        {tl::DisplayVuHold, -1000, "", "-Inf"},
        {tl::DisplayOnOff, 0.5, "old", "On"},
        {tl::DisplayOnOff, 0, "old", "Off"},
        {tl::DisplayInOut, 1, "", "In"},
        {tl::DisplayInOut, -1, "", "Out"},
        {tl::DisplayInOutDefaultIn, 0.5, "", "In"},
        {tl::DisplayInOutDefaultIn, 1, "", "Out"},
        {tl::DisplayInOutDefaultIn, -1, "", "Out"},
        {tl::DisplayInOutDefaultOut, 0.5, "", "Out"},
        {tl::DisplayInOutDefaultOut, 2, "", "In"},
        {tl::DisplayPhaseDefaultPlus, 1, "", "-"},
        {tl::DisplayPhaseDefaultPlus, 1.9, "", "-"},
        {tl::DisplayPhaseDefaultPlus, 2, "", "+"},
        {tl::DisplayPhaseDefaultPlus, 0, "", "+"},
        {tl::DisplayNothing, 5, "keep", "keep"},
        {tl::DisplayTheSame, 5, "keep", "keep"},
        // Values that are not numbers count as 0 where they are truncated.
        {tl::DisplayInOutDefaultIn, std::nan(""), "", "In"},
        {tl::DisplayInOutDefaultOut, std::nan(""), "", "Out"},
        {tl::DisplayPhaseDefaultPlus, std::nan(""), "", "+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(c.f, c.v, c.before), c.expected) << c.v << " after \"" << c.before << "\"";

    // Cut at the text's capacity.
    tl::ZCFixedString<4> small;
    // The full text would be "-12.2 dB"; four characters fit, which leaves "-12." without an
    // error.
    tl::DisplayGainWithDB(0, -12.25, small);
    EXPECT_STREQ(small.c_str(), "-12.");
}

TEST(DisplayFunctions, RealWorldStringShowsTheRecordsStrings)
{
    tl::ZCParam_Base record;
    record.m_svDisplayNames = {tl::ZCFixedString<127>("Low"), tl::ZCFixedString<127>("Mid"),
                               tl::ZCFixedString<127>("High")};
    // The functor keeps a pointer to the record, not a copy of its strings, so the record must
    // outlive it.
    tl::DisplayRealWorldString show(&record);
    // The value is truncated to an index, so 1.9 selects entry 1, "Mid". Negative values are
    // refused before truncation: -0.5 gives an empty text, not entry 0. Values past the end, huge
    // values and NaN also give an empty text.
    struct Case {
        double v;
        const char* expected;
    } cases[] = {{0, "Low"}, {1.9, "Mid"}, {2, "High"}, {3, ""}, {-1, ""}, {-0.5, ""}, {1e300, ""}, {std::nan(""), ""}};
    for (const auto& c : cases) {
        // Starting from "previous" proves that an empty result was written and not just left over.
        tl::ZCFixedString<127> text("previous");
        show(0, c.v, text);
        EXPECT_STREQ(text.c_str(), c.expected) << c.v;
    }
    // Later changes of the record's strings are seen.
    record.m_svDisplayNames[0] = "Bass";
    tl::ZCFixedString<127> text;
    show(0, 0, text);
    EXPECT_STREQ(text.c_str(), "Bass");
    tl::DisplayRealWorldString unbound(nullptr);
    // The text still holds "Bass" here, so a functor without a record must clear it.
    unbound(0, 0, text);
    EXPECT_STREQ(text.c_str(), "");
}

TEST(DisplayFunctions, ProxyAndMap)
{
    tl::ZTDisplayFunctionsMap map;
    tl::AddLibraryDisplayFunctions(map);
    const std::set<std::string> expected = {"DisplayFloat0",         "DisplayFloat1",       "DisplayFloat2",
                                            "DisplayFloat3",         "DisplayFloat4",       "DisplayVuHold",
                                            "DisplayOnOff",          "DisplayInOut",        "DisplayGainWithDB",
                                            "DisplayFloat0WithHz",   "DisplayFloat1WithHz", "DisplayInOutDefaultOut",
                                            "DisplayInOutDefaultIn", "DisplayRatioFloat2",  "DisplayPhaseDefaultPlus",
                                            "DisplayNothing",        "DisplayTheSame",      "DisplayRealWorldString"};
    std::set<std::string> names;
    for (const auto& entry : map)
        names.insert(entry.first.c_str());
    // Comparing whole sets fails on a missing name and also on an unexpected one, so a new library
    // function has to be added to the list above.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(map.at(tl::ZCFixedString<127>("DisplayRealWorldString")).IsMaker());
    EXPECT_FALSE(map.at(tl::ZCFixedString<127>("DisplayFloat1")).IsMaker());

    tl::ZCParam_Base record;
    record.m_svDisplayNames = {tl::ZCFixedString<127>("zero"), tl::ZCFixedString<127>("one")};
    struct Case {
        const char* name;
        double v;
        const char* expected;
    } cases[] = {
        {"DisplayGainWithDB", -6, "-6.0 dB"},
        {"DisplayRealWorldString", 1, "one"},
        {"displayGainWithDB", -6, "before"}, // names compare case included
        {"NoSuchFunction", -6, "before"},
        {"", -6, "before"},
        {nullptr, -6, "before"},
    };
    for (const auto& c : cases) {
        // An unknown, empty or null name still yields a callable, one that leaves the text as it
        // is. Callers can therefore invoke the result without testing it first.
        tl::ZTDisplayFunc f = tl::ChooseDisplayFunction(map, c.name, &record);
        ASSERT_TRUE(static_cast<bool>(f));
        tl::ZCFixedString<127> text("before");
        // Number displays append, so without this the gain case would read "before-6.0 dB".
        if (std::string(c.expected) != "before")
            text.clear();
        f(0, c.v, text);
        EXPECT_STREQ(text.c_str(), c.expected) << (c.name ? c.name : "(null)");
    }

    // A maker builds per record; the second flag makes it use its function.
    int made = 0;
    // The counter is captured by reference, so calls made through a copy of the proxy are counted
    // here too.
    tl::DisplayFunctionProxy maker(tl::ZTDisplayFuncMaker([&made](tl::ZCParam_Base*) {
        ++made;
        return tl::ZTDisplayFunc(tl::DisplayOnOff);
    }));
    maker.m_Function = tl::DisplayInOut;
    // The copy must carry both the maker and the plain function, since both are used below.
    tl::DisplayFunctionProxy copy(maker);
    EXPECT_TRUE(copy.IsMaker());
    tl::ZCFixedString<15> text;
    // The value 1 reads "On" from the maker's function and "In" from m_Function, so the text tells
    // which one ran.
    copy.GetFunction (&record)(0, 1, text);
    EXPECT_STREQ(text.c_str(), "On");
    EXPECT_EQ(made, 1);
    copy.m_bUseFunction = true;
    copy.GetFunction (&record)(0, 1, text);
    EXPECT_STREQ(text.c_str(), "In");
    // Still 1: with the flag set, the maker is not called at all.
    EXPECT_EQ(made, 1);
    // Plug-ins may replace library entries.
    map[tl::ZCFixedString<127>("DisplayOnOff")] = tl::DisplayFunctionProxy(tl::ZTDisplayFunc(tl::DisplayInOut));
    tl::ChooseDisplayFunction(map, "DisplayOnOff", nullptr)(0, 1, text);
    EXPECT_STREQ(text.c_str(), "In");
}

// The "%.*f" family against python's own formatting over 10 000 values.
TEST(DisplayFunctions, FloatTextsMatchPythonFormatting)
{
    std::vector<double> values;
    // A fixed seed gives the same values on each run, so a mismatch can be reproduced. It must not
    // be 0, because the shift and xor steps below would then return 0 forever.
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const double edges[] = {0.0,      -0.0,  -0.04,  0.05,    0.15,    0.25,   2.5,  -2.5,
                            1.005,    0.125, 1e-300, -1e-300, 99.95,   -99.95, 1e15, 123456789.98765,
                            -7.77e20, 5e-5,  0.5,    1.5,     -1.5e30, 1e300}; // the last two are cut at 31
    for (double e : edges)
        values.push_back(e);
    while (values.size() < 10000) {
        // Dropping the low 11 bits leaves 53, which a double holds exactly; the scaling then gives
        // a unit from 0 up to but not including 1.
        const uint64_t r = next();
        // Mixed magnitudes, and values near the rounding points of each precision.
        const double unit = double(r >> 11) * 0x1.0p-53;
        // The kind comes from the two lowest bits, which the unit does not use. Kinds 0 and 1 span
        // about ±1000 and ±5e7. Kind 2 builds a multiple of 0.0001 plus 0.00005, such as 1.23455,
        // close to a tie at four decimals. Kind 3 stays within ±0.01, where negative values round
        // to texts like "-0.0".
        const int kind = int(r % 4);
        double v;
        if (kind == 0)
            v = (unit - 0.5) * 2000.0;
        else if (kind == 1)
            v = (unit - 0.5) * 1e8;
        else if (kind == 2)
            v = std::round((unit - 0.5) * 200000.0) / 10000.0 + 0.00005;
        else
            v = (unit - 0.5) * 0.02;
        values.push_back(v);
    }
    std::ostringstream in;
    for (double v : values) {
        char buf[64];
        // Hexadecimal text is exact, so Python formats the very same double and no decimal
        // rounding slips in between.
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
        in << std::string(buf, r.ptr) << '\n';
    }
    // The sign is taken off and put back by hand, which keeps -0.0 negative. The cut to 31
    // characters mirrors the limit of the display functions themselves, as the text in Show has
    // room for 127.
    const char* script = R"(
import sys
# Read all input before writing: the caller writes it in one blocking piece.
for line in sys.stdin.read().splitlines():
    t = line.strip()
    neg = t.startswith('-')
    v = float.fromhex(t[1:] if neg else t)
    v = -v if neg else v
    print('|'.join(('%.*f' % (p, v))[:31] for p in range(5)))
)";
    auto r = tolva_test::RunPython(script, {}, in.str());
    ASSERT_EQ(r.status, 0) << r.out;
    const PlainDisplay functions[] = {tl::DisplayFloat0, tl::DisplayFloat1, tl::DisplayFloat2, tl::DisplayFloat3,
                                      tl::DisplayFloat4};
    std::istringstream lines(r.out);
    std::string line;
    size_t k = 0, mismatches = 0;
    while (std::getline(lines, line)) {
        // Surplus output lines would otherwise index past the end of the values; the check on k
        // after the loop catches too few lines.
        ASSERT_LT(k, values.size());
        std::istringstream fields(line);
        std::string expected;
        // Here p is both the number of decimals and the index into the functions, so their order
        // must match Python's range(5).
        for (int p = 0; p < 5 && std::getline(fields, expected, '|'); ++p) {
            const std::string ours = Show(functions[p], values[k]);
            // Each difference is counted, but only the first ten are printed.
            if (ours != expected && ++mismatches <= 10)
                ADD_FAILURE() << "precision " << p << " of " << values[k] << ": ours " << ours << ", python "
                              << expected;
        }
        ++k;
    }
    EXPECT_EQ(k, values.size());
    EXPECT_EQ(mismatches, 0u);
    // The suffixes ride on the same numbers.
    EXPECT_EQ(Show(tl::DisplayFloat1WithHz, -0.04), "-0.0 Hz");
}

// Number texts do not follow the process's numeric locale.
TEST(DisplayFunctions, DecimalCommaLocaleChangesNothing)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned string, so it is copied before the switch.
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char probe[16];
    // Shows that the locale took effect; without this the two texts below could pass for the wrong
    // reason.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string probeText = probe;
    const std::string gain = Show(tl::DisplayGainWithDB, -6.5);
    const std::string ratio = Show(tl::DisplayRatioFloat2, 2.25);
    // The locale belongs to the whole process, so it is restored before the results are checked.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(probeText, "1,5") << "the locale really uses a comma";
    EXPECT_EQ(gain, "-6.5 dB");
    EXPECT_EQ(ratio, "2.25:1");
}
