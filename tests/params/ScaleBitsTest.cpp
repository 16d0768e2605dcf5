// Every scale function, and a parameter's conversions over every scale type,
// give the very bits recorded in ScaleBits.txt over a table of descriptions
// and inputs. The file was written by the implementation these must stay
// identical to; TOLVA_WRITE_SCALE_BITS=<file> writes the table anew (and
// TOLVA_DUMP_SCALE_BITS=<file> every single value, to find a difference).
#include "params/ScaleFunctions.h"
#include "params/ZCParam_Base.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Copies the bytes into an integer because == cannot serve here: it calls 0.0 and -0.0 equal and a
// NaN unequal to itself. As integers the two zeros differ (0 and 0x8000000000000000) and equal NaN
// patterns match. memcpy does this without breaking the aliasing rules.
uint64_t Bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The reverse of Bits, for values that are awkward as a literal: FromBits(1) in the list below is
// the smallest positive subnormal, about 4.9e-324.
double FromBits(uint64_t b)
{
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// Edges, breakpoints and a deterministic spread over -100..1100.
std::vector<double> Inputs()
{
    const double inf = std::numeric_limits<double>::infinity();
    // Order and content both matter, since a group's digest runs over the inputs as well as the
    // outputs: adding, removing or moving one value changes every digest. With the two loops below
    // the list has 71 + 160 + 40 = 271 entries, the count Compute arrives at for each group.
    std::vector<double> v = {-1e300,
                             -20001,
                             -1001,
                             -4,
                             -3,
                             -1,
                             -0.5,
                             -0.0,
                             0.0,
                             FromBits(1),
                             1e-300,
                             0.25,
                             0.4999999,
                             0.5,
                             0.5000001,
                             1,
                             1.5,
                             1.7,
                             2,
                             2.5,
                             2.9,
                             3,
                             3.9999,
                             4,
                             5,
                             7,
                             9,
                             10,
                             12,
                             14.9,
                             15,
                             19.99,
                             20,
                             25,
                             29.9,
                             30,
                             40,
                             55,
                             99,
                             100,
                             101,
                             199.5,
                             200,
                             250,
                             251,
                             253,
                             333.3,
                             499.5,
                             500,
                             530,
                             540,
                             550,
                             632.4555320336759,
                             749.9,
                             750,
                             999,
                             999.9999,
                             1000,
                             1000.0001,
                             1250,
                             5000,
                             19999.5,
                             20000,
                             1e6,
                             4294967296.5,
                             1e20,
                             1e300,
                             std::numeric_limits<double>::max(),
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    // A xorshift generator with a fixed seed. Unsigned shifts and xors give the same sequence on
    // every platform, which the distributions of the standard library do not promise. The seed
    // must not be 0, or x would stay 0.
    uint64_t x = 88172645463325252ull;
    for (int k = 0; k < 160; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // x % 1200000 is 0 to 1199999, so the values run from -100.000 to 1099.999 in steps of
        // 0.001, a little beyond both ends of the state range.
        v.push_back(-100.0 + static_cast<double>(x % 1200000) / 1000.0);
    }
    // Continues from the x the first loop left behind, so changing the length of that loop changes
    // these values too.
    for (int k = 0; k < 40; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        v.push_back(static_cast<double>(x % 25000)); // whole values up to 25000
    }
    return v;
}

// Fills a description directly instead of through SetScale, so that odd combinations such as
// unequal lists can be tried apart from any parameter. For a linear scale b is the change per
// state (a span of 48 over 1000 states is 48 * 0.001), for a log scale the factor per state.
// SetResolution is called rather than assigning Quantize, because it also derives the inverse.
tl::sSCALE_INFO Info(double a, double b, double c, double resolution, std::vector<double> states = {},
                     std::vector<double> realWorld = {})
{
    tl::sSCALE_INFO i;
    i.a = a;
    i.b = b;
    i.c = c;
    i.SetResolution(resolution);
    i.m_dvState = std::move(states);
    i.m_dvRealWorld = std::move(realWorld);
    return i;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Descriptions of every family, and the odd ones every function must survive.
std::map<std::string, tl::sSCALE_INFO> Descriptions()
{
    // A name becomes the second word of a group's key, and the check splits its lines at white
    // space, so it must not contain a space. Each name makes a group of its own, even where two
    // descriptions hold the same numbers, as "empty" and "frq-r1" do.
    std::map<std::string, tl::sSCALE_INFO> d;
    d["lin-24+24r0.1"] = Info(-24, 48 * 0.001, 0, 0.1);
    d["lin0+10r1"] = Info(0, 10 * 0.001, 0, 1);
    d["lin0+100r0.5"] = Info(0, 100 * 0.001, 0, 0.5);
    d["lin0+100r5"] = Info(0, 100 * 0.001, 0, 5);
    d["lin0+20000r10"] = Info(0, 20000 * 0.001, 0, 10);
    d["lin-flat"] = Info(5, 0, 0, 1);
    d["lin-raw"] = Info(0, 0.001, 0, 0);
    d["lin-nanres"] = Info(1, 0.01, 0, kNaN);
    d["lin-negres"] = Info(1, 0.01, 0, -0.5);
    // The factor per state is the 1000th root of maximum / minimum, here about 1.0069, which over
    // 1000 states takes 20 up to 20000. "log-down" has a ratio of 0.01 and falls from 1000 to 10.
    d["log20-20000r1"] = Info(20, std::pow(1000.0, 0.001), 0, 1);
    d["log20-20000r0.01"] = Info(20, std::pow(1000.0, 0.001), 0, 0.01);
    d["log20-20000r10"] = Info(20, std::pow(1000.0, 0.001), 0, 10);
    d["log-down"] = Info(1000, std::pow(0.01, 0.001), 0, 1);
    d["log-zeromin"] = Info(0, 1.01, 0, 1);
    d["log-unit"] = Info(10, 1.0, 0, 1);
    d["log-negmin"] = Info(-20, 1.01, 0, 1);
    d["log-inf"] = Info(0, std::numeric_limits<double>::infinity(), 0, 1);
    d["tog3"] = Info(3, 0, 0, 1);
    d["tog4"] = Info(4, 0, 0, 1);
    d["tog0"] = Info(0, 0, 0, 1);
    d["tog-3"] = Info(-3, 0, 0, 1);
    d["tog2.7"] = Info(2.7, 0, 0, 1);
    // Beyond the range of a 64-bit integer. Like the NaN below, it has no defined conversion to an
    // integer, so a count must be checked before it is converted.
    d["tog1e20"] = Info(1e20, 0, 0, 1);
    d["tog-nan"] = Info(kNaN, 0, 0, 1);
    d["rw3"] = Info(3, 0, 0, 1, {}, {10, 20, 40});
    d["rw-one"] = Info(1, 0, 0, 1, {}, {7});
    d["rw-dup"] = Info(4, 0, 0, 1, {}, {0, 10, 10, 20});
    d["rw-down"] = Info(3, 0, 0, 1, {}, {40, 20, 10});
    d["rw-nan"] = Info(3, 0, 0, 1, {}, {0, kNaN, 20});
    d["map3"] = Info(3, 0, 0, 1, {0, 5, 9}, {10, 20, 30});
    d["map-dup"] = Info(3, 0, 0, 1, {0, 1, 1}, {10, 10, 30});
    // With lists of unequal length, an index found in one need not exist in the other.
    d["map-unequal"] = Info(3, 0, 0, 1, {0, 5, 9}, {10});
    d["map-states-short"] = Info(3, 0, 0, 1, {0}, {10, 20, 30});
    d["ranges-up"] = Info(0, 0, 0, 0.1, {0, 500, 1000}, {0, 10, 100});
    d["ranges-up-r1"] = Info(0, 0, 0, 1, {0, 250, 1000}, {20, 200, 20000});
    d["ranges-down"] = Info(0, 0, 0, 1, {0, 500, 1000}, {100, 10, 0});
    // Two breakpoints at state 500 make a segment of width 0, over which plain interpolation would
    // divide by 0.
    d["ranges-flatstep"] = Info(0, 0, 0, 1, {0, 500, 500, 1000}, {0, 5, 6, 10});
    d["ranges-one"] = Info(0, 0, 0, 1, {500}, {7});
    d["ranges-unequal"] = Info(0, 0, 0, 1, {0, 1000}, {1, 2, 3});
    d["ranges-nan"] = Info(0, 0, 0, 1, {0, 500, 1000}, {0, kNaN, 10});
    d["empty"] = Info(0, 0, 0, 1);
    d["frq-r1"] = Info(0, 0, 0, 1);
    d["frq-r0.1"] = Info(0, 0, 0, 0.1);
    d["frq-r0"] = Info(0, 0, 0, 0);
    return d;
}

// Pairs a function with the first word of its key. The recorded lines are looked up by that word,
// so renaming an entry here separates it from its line.
struct Named {
    const char* name;
    tl::ZTScaleFunc f;
};

const Named kFunctions[] = {
    {"LinearScale", tl::LinearScale},
    {"ExtendedResLinearScale", tl::ExtendedResLinearScale},
    {"InverseLinearScale", tl::InverseLinearScale},
    {"LogScale", tl::LogScale},
    {"ExtendedResLogScale", tl::ExtendedResLogScale},
    {"InverseLogScale", tl::InverseLogScale},
    {"ToggleScale", tl::ToggleScale},
    {"InverseToggleScale", tl::InverseToggleScale},
    {"ToggleRangesScale", tl::ToggleRangesScale},
    {"InverseToggleRangesScale", tl::InverseToggleRangesScale},
    {"ToggleMapScale", tl::ToggleMapScale},
    {"InverseToggleMapScale", tl::InverseToggleMapScale},
    {"LinearRangesScale", tl::LinearRangesScale},
    {"InverseLinearRangesScale", tl::InverseLinearRangesScale},
    {"InverseLinearRangesScaleWithRounding", tl::InverseLinearRangesScaleWithRounding},
    {"FrqScale", tl::FrqScale},
    {"InverseFrqScale", tl::InverseFrqScale},
};

// A parameter set up through SetScale as the parameter XML does.
struct ParamCase {
    const char* name;
    // Called on a freshly built parameter, so no case inherits anything from the one before.
    std::function<void(tl::ZCParam_Base&)> setUp;
};

std::vector<ParamCase> ParamCases()
{
    // Returns a set-up function, not a parameter. The closure copies the two lists but keeps type
    // as a bare pointer, which holds for the string literals used below and would not for a
    // temporary string.
    auto scale = [](const char* type, double minimum, double maximum, double resolution, int states,
                    std::vector<double> s = {}, std::vector<double> rw = {}) {
        return [=](tl::ZCParam_Base& p) {
            p.SetScale(minimum, maximum, resolution, states, 0, type, nullptr, nullptr, s, rw);
        };
    };
    // For "toggle" the resolution argument is the number of positions, not a step. "toggleRanges"
    // and "toggleMap" take their count from the lists, so their numbers stay 0.
    return {
        {"linear-24+24r0.1", scale("linear", -24, 24, 0.1, 481)},
        {"linear0+10r1", scale("linear", 0, 10, 1, 11)},
        {"linear0+20000r10", scale("linear", 0, 20000, 10, 2001)},
        {"linear-flat", scale("linear", 3, 3, 1, 2)},
        {"log20-20000r1", scale("logarithmic", 20, 20000, 1, 1001)},
        {"log20-20000r10", scale("logarithmic", 20, 20000, 10, 1001)},
        {"log20-20000r0.01", scale("logarithmic", 20, 20000, 0.01, 1001)},
        {"toggle4", scale("toggle", 0, 0, 4, 4)},
        {"toggle2", scale("toggle", 0, 0, 2, 2)},
        {"toggleRanges", scale("toggleRanges", 0, 0, 0, 0, {}, {20, 200, 20000})},
        {"toggleMap", scale("toggleMap", 0, 0, 0, 0, {0, 1, 2}, {20, 200, 20000})},
        {"linearRanges", scale("linearRanges", 0, 0, 1, 1001, {0, 250, 1000}, {20, 200, 20000})},
        {"linearRangesWithRounding",
         scale("linearRangesWithRounding", 0, 0, 1, 1001, {0, 250, 1000}, {20, 200, 20000})},
        {"STDFreq", scale("STDFreq", 0, 0, 1, 1001)},
        {"generic", scale("myScale", 2, 3, 0.5, 101)},
        {"generic-own",
         [](tl::ZCParam_Base& p) {
             p.SetScale(1, 2, 1, 101, 0, "myScale", tl::LogScale, tl::InverseLogScale, {}, {});
         }},
        {"SetScaleGeneric", [](tl::ZCParam_Base& p) { p.SetScaleGeneric(1, 2, 3, 0.25); }},
        {"SetScaleToggle3", [](tl::ZCParam_Base& p) { p.SetScaleToggle(3); }},
        {"none", [](tl::ZCParam_Base&) {}},
    };
}

// Feeds the eight bytes in turn: xor first, then multiply. Shifting takes the low byte first
// whatever the machine's byte order, so digests do not depend on it.
void Digest(uint64_t& h, uint64_t v)
{
    for (int k = 0; k < 8; ++k) {
        h ^= (v >> (8 * k)) & 0xFF;
        h *= 1099511628211ull;
    }
}

// Group name -> (count, FNV-1a over the inputs' and the outputs' bits); dump
// gets one line per value.
std::map<std::string, std::pair<size_t, uint64_t>> Compute(std::ostream* dump)
{
    std::map<std::string, std::pair<size_t, uint64_t>> table;
    const std::vector<double> inputs = Inputs();
    auto add = [&](const std::string& group, double in, double out) {
        // try_emplace sets the FNV start value when a group is first seen and leaves an existing
        // entry alone. Each group therefore has its own running digest, and the order in which
        // groups are visited does not matter.
        auto& [count, h] = table.try_emplace(group, 0, 14695981039346656037ull).first->second;
        Digest(h, Bits(in));
        Digest(h, Bits(out));
        ++count;
        if (dump)
            *dump << group << ' ' << std::hex << Bits(in) << ' ' << Bits(out) << std::dec << '\n';
    };
    // Not const, because the functions take a pointer to a mutable description. The same objects
    // serve every function in turn.
    auto descriptions = Descriptions();
    for (const Named& f : kFunctions) {
        for (auto& [name, info] : descriptions)
            for (double v : inputs)
                add(std::string(f.name) + ' ' + name, v, f.f(v, &info));
        for (double v : inputs)
            add(std::string(f.name) + " null", v, f.f(v, nullptr));
    }
    for (const ParamCase& c : ParamCases()) {
        tl::ZCParam_Base p;
        c.setUp(p);
        for (double v : inputs) {
            add(std::string("StateToRealWorld ") + c.name, v, p.StateToRealWorld(v));
            add(std::string("RealWorldToState ") + c.name, v, p.RealWorldToState(v));
            // LimitRealWorld changes its argument in place, so it gets a copy and v is still there
            // to be recorded as the input.
            double limited = v;
            p.LimitRealWorld(limited);
            add(std::string("LimitRealWorld ") + c.name, v, limited);
        }
    }
    return table;
}

// The table the check reads. The write variable names its own target, so a table written elsewhere
// has no effect on the check until it is put here.
std::string TablePath()
{
    return std::string(TOLVA_SOURCE_DIR) + "/tests/params/ScaleBits.txt";
}

} // namespace

TEST(ScaleBits, EveryScaleGivesTheRecordedBits)
{
    std::unique_ptr<std::ofstream> dump;
    if (const char* path = std::getenv("TOLVA_DUMP_SCALE_BITS"))
        dump = std::make_unique<std::ofstream>(path);
    const auto table = Compute(dump.get());

    if (const char* path = std::getenv("TOLVA_WRITE_SCALE_BITS")) {
        std::ofstream out(path);
        // std::map iterates in key order, so the lines come out sorted by group and two tables can
        // be compared line by line.
        for (const auto& [group, entry] : table) {
            // Room for 16 hex digits and the terminating zero. The padding to full width is needed
            // because the check compares digests as text.
            char digest[17];
            std::snprintf(digest, sizeof digest, "%016" PRIx64, entry.second);
            out << group << ' ' << entry.first << ' ' << digest << '\n';
        }
        // Ends the test here: a run that writes the table compares nothing and is reported as
        // skipped, not as passed.
        GTEST_SKIP() << "wrote " << path;
    }

    std::ifstream in(TablePath());
    ASSERT_TRUE(in) << TablePath();
    std::string line;
    size_t checked = 0;
    while (std::getline(in, line)) {
        // "<kind> <description> <count> <digest>"
        std::istringstream fields(line);
        std::string kind, description, digest;
        size_t count = 0;
        // A blank or incomplete line fails here and ends the test.
        ASSERT_TRUE(fields >> kind >> description >> count >> digest) << line;
        const auto found = table.find(kind + ' ' + description);
        // Catches a recorded group that is no longer computed, and keeps the end iterator from
        // being dereferenced below.
        ASSERT_NE(found, table.end()) << line;
        char ours[17];
        std::snprintf(ours, sizeof ours, "%016" PRIx64, found->second.second);
        // The count tells a changed number of inputs from changed results. Both checks are
        // EXPECTs, so one run names every group that differs.
        EXPECT_EQ(found->second.first, count) << line;
        EXPECT_EQ(digest, ours) << kind << " over " << description << " differs from the recorded bits";
        ++checked;
    }
    // The reverse of the lookup above: finds groups that are computed but have no line. 17
    // functions over 44 descriptions and null, plus 19 parameter cases with 3 groups each, make 17
    // * 45 + 19 * 3 = 822.
    EXPECT_EQ(checked, table.size()) << "every group is recorded";
}
