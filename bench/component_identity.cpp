// The processor classification, which probes on every call, against a value
// kept from one probe; and the filtering of a large GUI description for one
// component (copy, then filter) against the plain deep copy of the tree.
#include "BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "component/ZCCPUInfo.h"
#include "xml/CXMLElement.h"

#include <string>

using namespace tlTolvaV10_0_4_15;

namespace {

void GetCPUTypeEveryCall(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCPUType());
}

void CachedCPUType(benchmark::State& state)
{
    // Probed once, on the first entry into this function; later entries with other iteration
    // counts reuse the value, and the probe stays outside the loop.
    static const ProcessorType cached = GetCPUType();
    for (auto _ : state) {
        // The local copy handed to DoNotOptimize gives every pass a value to produce, so the loop
        // is not emptied.
        ProcessorType type = cached;
        benchmark::DoNotOptimize(type);
    }
}

// Panels of controls, a quarter of them meant for other sub-components or systems.
const XML::CXMLElement& LargeGUI()
{
    // The tree has 40 panels of 50 controls with one Rect each: 1 + 40 + 2000 + 2000 = 4041
    // elements. It is built on the first call and kept until the process ends.
    static XML::CXMLElement* root = [] {
        auto* gui = new XML::CXMLElement("GUI", "");
        const char* variants[] = {"", "SubComp", "OS", "Comp"};
        for (int p = 0; p < 40; ++p) {
            auto* panel = new XML::CXMLElement("Panel", "");
            panel->AddAttrib("ID", p);
            for (int c = 0; c < 50; ++c) {
                auto* control = new XML::CXMLElement("Control", "");
                control->AddAttrib("Name", ("Knob" + std::to_string(c)).c_str());
                // Adding p shifts the pattern by one control per panel, so the four variants take
                // turns at every position.
                const char* filter = variants[(p + c) % 4];
                // The first letter picks the attribute value. The empty variant starts with the
                // terminating NUL, matches no branch and leaves the control without a filter
                // attribute. c % 8 is zero for c = 0, 8 to 48, where c % 4 is zero too, so "othr"
                // falls in panels with p % 4 == 1 and "Mac" in those with p % 4 == 2.
                if (*filter == 'S')
                    control->AddAttrib(filter, (c % 8) ? "sub1,sub2" : "othr");
                else if (*filter == 'O')
                    control->AddAttrib(filter, (c % 8) ? "Linux,Win" : "Mac");
                else if (*filter == 'C')
                    control->AddAttrib(filter, "comp");
                control->push_back(new XML::CXMLElement("Rect", "0 0 20 20"));
                panel->push_back(control);
            }
            gui->push_back(panel);
        }
        return gui;
    }();
    return *root;
}

void FilterXMLForComponent(benchmark::State& state)
{
    TolvaComponentInfo info;
    info.componentType = ZCFourCC("comp");
    // "sub2" is the second entry of the "sub1,sub2" lists, so a match lies behind the first entry.
    info.componentSubType = ZCFourCC("sub2");
    const XML::CXMLElement& gui = LargeGUI();
    for (auto _ : state) {
        // The filter works on the tree it is given, and LargeGUI() is shared, so every pass needs
        // a fresh copy. Making and destroying that copy is timed here and in DeepCopyOfTree alike,
        // which leaves the filter as the difference.
        XML::CXMLElement copy(gui);
        FilterXMLByComponentInfo(info, copy);
        benchmark::DoNotOptimize(copy.size());
    }
}

void DeepCopyOfTree(benchmark::State& state)
{
    const XML::CXMLElement& gui = LargeGUI();
    for (auto _ : state) {
        XML::CXMLElement copy(gui);
        benchmark::DoNotOptimize(copy.size());
    }
}

} // namespace

BENCHMARK(GetCPUTypeEveryCall);
BENCHMARK(CachedCPUType);
BENCHMARK(FilterXMLForComponent);
BENCHMARK(DeepCopyOfTree);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(
        argc, argv, {{"GetCPUTypeEveryCall", "CachedCPUType"}, {"FilterXMLForComponent", "DeepCopyOfTree"}});
}
