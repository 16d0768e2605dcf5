// One keystroke in the filtered tree dialog: the filter field's change
// refills a tree of 10 000 presets in 100 banks, against a plain walk of the
// same yaml-cpp document that only lower-cases the texts and tests the words.
#include "BenchRatio.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "views/ZCTreeDialog.h"

#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

using namespace tlTolvaV10_0_4_15;

namespace {

// Times a change of the filter text on both sides and alternates between the two filters, so no
// iteration repeats the one before. TreeDialogKeystroke queues its whole timed loop as an input
// step and then opens the dialog, so the loop works on the active dialog. PlainYAMLWalk parses the
// same PresetTree() text once and calls Walk, which asks Matches about each bank and preset name.
const char* const kFilters[] = {"bright", "bright pad"};

std::string PresetTree()
{
    std::string text = "Presets:\n";
    for (int bank = 0; bank < 100; ++bank) {
        text += "  Bank " + std::to_string(bank) + ":\n";
        // Number 7 of bank 2 becomes Warm Pad 207. Of the 100 presets in a bank 34 are Bright and
        // 5 of those are Pads, so the two filters match 3400 and 500 presets.
        for (int i = 0; i < 100; ++i)
            text += "    - " + std::string(i % 3 ? "Warm" : "Bright") + (i % 7 ? " Lead " : " Pad ") +
                    std::to_string(bank * 100 + i) + "\n";
    }
    return text;
}

void TreeDialogKeystroke(benchmark::State& state)
{
    PluginViewManager::ZCTreeDialogCreateOpts options;
    options.separator = "/";
    options.treeText = PresetTree();
    // Queued first, because opening the dialog is the last call of this function. The lambda holds
    // state by reference, so it must run before the function returns.
    Platform::PushInputStep(Platform::InputStep::Call([&state] {
        Platform::WindowHandle field = Platform::GetDialogItem(Platform::ActiveDialog(), 1030);
        int n = 0;
        for (auto _ : state)
            Platform::SetControlText(field, kFilters[n++ & 1]); // its change notice refills the tree
    }));
    PluginViewManager::ActivateFilteredTreeDialog(nullptr, &options);
}

// Takes text by value to lower-case its ASCII letters in place; the filter must be lower-case
// already. All words must occur, in whatever order. For "bright pad" the space is at 6, so the
// second word starts at 7; empty words are skipped.
bool Matches(std::string text, const std::string& filter)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    std::size_t start = 0;
    while (true) {
        const std::size_t space = filter.find(' ', start);
        const std::string word = filter.substr(start, space - start);
        if (!word.empty() && text.find(word) == std::string::npos)
            return false;
        if (space == std::string::npos)
            return true;
        start = space + 1;
    }
}

int Walk(const YAML::Node& node, const std::string& filter)
{
    int kept = 0;
    if (node.IsScalar())
        return Matches(node.Scalar(), filter) ? 1 : 0;
    if (node.IsSequence())
        for (const YAML::Node& element : node)
            kept += Walk(element, filter);
    if (node.IsMap())
        for (const auto& pair : node)
            kept += Matches(pair.first.Scalar(), filter) + Walk(pair.second, filter);
    return kept;
}

void PlainYAMLWalk(benchmark::State& state)
{
    const YAML::Node document = YAML::Load(PresetTree());
    // Steps over the single Presets key, so the walk starts at the map of banks.
    const YAML::Node shown = document.begin()->second;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Walk(shown, kFilters[n++ & 1]));
}

} // namespace

BENCHMARK(TreeDialogKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainYAMLWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"TreeDialogKeystroke", "PlainYAMLWalk"}});
}
