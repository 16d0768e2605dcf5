// The radio buttons' neighbour search over one list of 200 divisions laid
// out in a jittered grid, against a hand-written search over plain
// rectangles with the same four rules and the same order.
#include "bench/BenchRatio.h"
#include "controls/CRadioButton_X.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Times the control's neighbour search and a plain search on the same 200 rectangles. Radio builds
// the grid from a fixed seed, so both benchmarks get identical positions; the plain one only
// copies the rectangles out of its Radio. Both searches clear earlier results in every round, so
// each iteration does the full work.
constexpr int kDivisions = 200;
constexpr int kColumns = 20;

// Makes the search callable and puts the divisions in place.
class Radio : public tl::CRadioButton_X {
public:
    Radio() : CRadioButton_X(nullptr)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> jitter(-3, 3);
        DivisionList list;
        for (int i = 0; i < kDivisions; ++i) {
            list.emplace_back(ContainerVariable());
            // Cells are 30 apart and 24 wide, and the jitter moves each by at most 3, so the gap
            // between adjacent cells is 0 to 12 and they never overlap. Division 45 sits in column
            // 5, row 2, near left 150 and top 60.
            const short left = short((i % kColumns) * 30 + jitter(random));
            const short top = short((i / kColumns) * 30 + jitter(random));
            list.back().SetRect(tl::ZURect<short>(top, left, short(top + 24), short(left + 24)));
            list.back().SetID(i);
        }
        m_DivisionLists.push_back(list);
    }
    void Search()
    {
        for (tl::RadioButtonDivision& d : m_DivisionLists.front())
            d.Reset();
        FindNeighbors();
    }
    const DivisionList& List() const { return m_DivisionLists.front(); }
};

// Both arrays are indexed by side: 0 left, 1 top, 2 right, 3 bottom. A value of -1 means no
// neighbour found yet.
struct Plain {
    short left, top, right, bottom;
    int id;
    int neighbors[4];
    short gaps[4];
};

void PlainSearch(std::vector<Plain>& list)
{
    // Differences are cut to 16 bits, and their products are formed in 32 bits, where they always
    // fit.
    auto d16 = [](int a, int b) { return short(a - b); };
    for (Plain& d : list) {
        for (int s = 0; s < 4; ++s)
            d.neighbors[s] = -1, d.gaps[s] = -1;
        for (const Plain& o : list) {
            if (&o == &d)
                continue;
            // True when the two horizontal spans overlap or touch. For 0..24 and 3..27 the product
            // is -27 * -21 = 567, while for 0..24 and 30..54 it is -54 * 6 = -324.
            const bool lr = int32_t(d16(d.left, o.right)) * int32_t(d16(o.left, d.right)) >= 0;
            const bool tb = int32_t(d16(d.top, o.bottom)) * int32_t(d16(o.top, d.bottom)) >= 0;
            const struct {
                int side;
                bool cut;
                short gap;
            } rules[] = {{1, lr, d16(d.top, o.bottom)},
                         {3, lr, d16(o.top, d.bottom)},
                         {2, tb, d16(o.left, d.right)},
                         {0, tb, d16(d.left, o.right)}};
            // A gap of 0 counts, a negative one doesn't. Only a strictly smaller gap replaces a
            // found neighbour, so on a tie the rectangle earlier in the list wins.
            for (const auto& r : rules)
                if (r.cut && r.gap >= 0 && (d.gaps[r.side] < 0 || r.gap < d.gaps[r.side]))
                    d.neighbors[r.side] = o.id, d.gaps[r.side] = r.gap;
        }
    }
}

void FindNeighbors200(benchmark::State& state)
{
    Radio radio;
    for (auto _ : state) {
        radio.Search();
        benchmark::DoNotOptimize(radio.List().front().GetNeighbor(tl::eNeighborRight));
    }
}

void PlainNeighbors200(benchmark::State& state)
{
    Radio radio;
    std::vector<Plain> list;
    for (const tl::RadioButtonDivision& d : radio.List()) {
        const tl::ZURect<short>& r = d.GetRect();
        list.push_back({r.left, r.top, r.right, r.bottom, d.GetID(), {}, {}});
    }
    for (auto _ : state) {
        PlainSearch(list);
        benchmark::DoNotOptimize(list.front().neighbors[2]);
    }
}

BENCHMARK(FindNeighbors200);
BENCHMARK(PlainNeighbors200);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"FindNeighbors200", "PlainNeighbors200"}});
}
