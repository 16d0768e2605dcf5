// A plain click on a home listing 200 selectables against assigning the same
// 200 final levels one by one, and setting an unchanged 100-character text on
// a text window against comparing the two texts.
#include "bench/BenchRatio.h"
#include "gui/CSelectable.h"
#include "gui/ZCStaticText.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kCount = 200;

class Member : public tl::CSelectable {
public:
    // The range has to include 3, the level that a clicked member ends up with.
    Member() { SetMinMax(0, 3); }
};

// Levels as the GUI's home sets them: 0 listed, 2 selected, 3 its own.
class Home : public tl::CSelectableHome {
public:
    // The levels and the range are set before the list is built and GoHome is called. The
    // constructor calls reach this class's own BuildSelectableListSelf, which works because
    // m_Members is initialized before the body runs.
    explicit Home(std::vector<tl::CSelectable*> members) : m_Members(std::move(members))
    {
        m_ListHomeLevel = 0;
        m_SelectedLevel = 2;
        m_OwnHomeLevel = 3;
        SetMinMax(0, 3);
        BuildSelectableList();
        GoHome(true);
    }

protected:
    void BuildSelectableListSelf() override { m_SelectableList = m_Members; }

private:
    std::vector<tl::CSelectable*> m_Members;
};

// The vector owned holds the objects, and list holds plain pointers to them in the same order.
// Each object has its own allocation, so the pointers stay valid while owned grows. Home keeps
// only the pointers, so a Members must outlive it; both benchmarks declare it first.
struct Members {
    std::vector<std::unique_ptr<Member>> owned;
    std::vector<tl::CSelectable*> list;
    Members()
    {
        for (int i = 0; i < kCount; ++i) {
            owned.push_back(std::make_unique<Member>());
            list.push_back(owned.back().get());
        }
    }
};

// Each click lands on another selectable, so every one moves the selection.
void PlainClick(benchmark::State& state)
{
    Members members;
    Home home(members.list);
    std::vector<tl::CSelectable*> clicked;
    clicked.reserve(4);
    const bool modifiers[4] = {};
    int next = 0;
    for (auto _ : state) {
        // Assigning one element reuses the reserved storage, so building the click costs no
        // allocation. All the modifiers are false, which makes it a plain click.
        clicked.assign(1, members.list[next]);
        benchmark::DoNotOptimize(home.AdjustSelectionToClick(clicked, modifiers));
        next = (next + 1) % kCount;
    }
    // By now next has moved past the last member clicked, so this steps back by one with a wrap:
    // next = 0 gives member 199. That member must be at the home's own level, 3.
    if (members.list[(next + kCount - 1) % kCount]->GetSelection() != 3)
        state.SkipWithError("the click did not select");
}

// The same final levels, set directly on the same objects.
void AssignLevels(benchmark::State& state)
{
    Members members;
    Home home(members.list);
    int next = 0;
    for (auto _ : state) {
        // One member gets 3 and the other 199 get 0, and then the home itself is set to 0. The
        // position of the 3 moves on each pass, as the click does in PlainClick.
        for (int i = 0; i < kCount; ++i)
            members.list[i]->SetSelection(i == next ? 3 : 0, true);
        home.SetSelection(0, true);
        benchmark::ClobberMemory();
        next = (next + 1) % kCount;
    }
}

const std::string& Text100()
{
    static const std::string text = [] {
        std::string t;
        // Each round adds ten characters, such as "Release 0 ", so ten rounds with the digits 0 to
        // 9 give exactly 100.
        for (int i = 0; t.size() < 100; ++i)
            t += "Release " + std::to_string(i) + " ";
        t.resize(100);
        return t;
    }();
    return text;
}

void SetUnchangedText(benchmark::State& state)
{
    tl::ZTResContainerType* container = nullptr;
    tl::ZCStaticText window(container);
    // Truncation is turned off before the text is set, so the window keeps all of it and the
    // comparison after the loop can hold.
    window.SetTruncMode(tl::DontTruncText);
    window.SetText(Text100().c_str());
    // A second copy in its own buffer, so the text passed in the loop is equal to the first one
    // but is not at the same address.
    const std::string again = Text100();
    for (auto _ : state)
        benchmark::DoNotOptimize(window.SetText(again.c_str()));
    if (std::strcmp(window.GetText().c_str(), again.c_str()) != 0)
        state.SkipWithError("the text changed");
}

void CompareTexts(benchmark::State& state)
{
    const std::string shown = Text100(), again = Text100();
    const char* a = shown.c_str();
    const char* b = again.c_str();
    for (auto _ : state) {
        // Hiding both pointers from the optimizer in each pass keeps it from comparing once and
        // reusing the answer.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(std::strcmp(a, b));
    }
}

BENCHMARK(PlainClick);
BENCHMARK(AssignLevels);
BENCHMARK(SetUnchangedText);
BENCHMARK(CompareTexts);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"PlainClick", "AssignLevels"}, {"SetUnchangedText", "CompareTexts"}});
}
