// The load menu of 2000 factory presets in 100 two-level groups: its model
// and the headless native menus built from it, against grouping the same
// names into a std::map by group path.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchPresets.h"
#include "bench/BenchRatio.h"

#include "algorithm/CPublicAlg.h"
#include "files/ZCStPath.h"
#include "presets/CPresetMenu.h"
#include "presets/CPresetsManager.h"
#include "views/ZCPopupMenu.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
namespace PVM = tl::PluginViewManager;

namespace {

// Times building the load menu, first as a model and then as native menus, against sorting the
// same names into a map. The fixture writes a settings file of 2000 presets into the plug-in's
// settings folder, and only then creates the manager and has it load them. Each pass makes new
// menu objects from that one manager. The group and name pairs are kept aside for the map
// benchmark.
constexpr int kPresets = 2000;

// Makes the setters for name and type public. The fixture calls both before it asks for the
// settings folder.
class NamedAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::SetAlgName;
    using cALGORITHM::SetAlgType;
};

// Twenty presets in a row share a group. Preset 1234 falls in group 61 and gets "Bank 6/Set 1";
// the groups 0 to 99 give ten banks of ten sets.
std::string Group(int i)
{
    const int group = i / (kPresets / 100);
    return "Bank " + std::to_string(group / 10) + "/Set " + std::to_string(group % 10);
}

std::string Name(int i)
{
    return "Preset " + std::to_string(i);
}

struct Fixture {
    Fixture()
    {
        algorithm = std::make_unique<NamedAlgorithm>(info, container);
        algorithm->SetAlgType(tl::ZCFourCC("Bnch"));
        algorithm->SetAlgName("Bench");
        const tl::CPublicAlg pub(algorithm.get());
        tl::FM::ZCStPath settings;
        if (Preset::CPresetsManager::CreatePathToPluginSettingsFolder(pub, settings) != 0)
            std::abort();
        std::string text = "<PresetXMLTree version=\"2\">\n";
        for (int i = 0; i < kPresets; ++i) {
            text += "<Preset Name=\"" + Name(i) + "\"><PresetHeader><Group>" + Group(i) +
                    "</Group></PresetHeader><PresetData Setup=\"CURRENT\"><Parameters Type=\"RealWorld\">1 2 "
                    "</Parameters></PresetData></Preset>\n";
            pairs.emplace_back(Group(i), Name(i));
        }
        text += "</PresetXMLTree>\n";
        // The file name begins with the algorithm's name set above. The unnamed stream closes at
        // the end of the statement, so the file is complete before the manager's Init runs.
        std::ofstream(std::string(settings.c_str()) + "/Bench Factory Settings.xps") << text;
        manager = std::make_unique<Preset::CPresetsManager>(pub);
        manager->Init(pub);
        // Stops the program if the count is off, as a smaller menu would make the comparison
        // meaningless.
        if (manager->GetNumFactoryPresets() != kPresets)
            std::abort();
    }
    // Drops the manager before any member is destroyed, while the algorithm and the folders still
    // exist.
    ~Fixture() { manager.reset(); }

    // Declared first, so the folders are set up before the constructor's body asks for the
    // settings path, and they are the last member to be destroyed.
    tolva_bench::BenchPresetFolders folders{"preset_menus"};
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<NamedAlgorithm> algorithm;
    std::unique_ptr<Preset::CPresetsManager> manager;
    std::vector<std::pair<std::string, std::string>> pairs;
};

Fixture& F()
{
    static Fixture fixture;
    return fixture;
}

void BM_LoadMenuModelAndNativeMenus(benchmark::State& state)
{
    Fixture& f = F();
    const tl::CPublicAlg pub(f.algorithm.get());
    for (auto _ : state) {
        Preset::CPresetMenu menu(pub, f.manager->GetCurrentPreset(), false);
        PVM::ZCPopupMenuData data;
        f.manager->LoadMenu_PrepareMenu(menu, data.root, false);
        tl::ZTResContainerType* container = nullptr;
        PVM::ZCPopupMenu popup(&container, 14);
        // Each of the 10 banks is a submenu and so is each of the 100 sets inside them, which
        // makes 110.
        if (popup.CreatePopUpMenu(data, 3500, 3650) != 0 || popup.GetSubMenus().size() != 110)
            state.SkipWithError("menu not built");
        benchmark::DoNotOptimize(popup.GetTopMenu());
    }
}
BENCHMARK(BM_LoadMenuModelAndNativeMenus)->Unit(benchmark::kMillisecond);

void BM_GroupNamesInStdMap(benchmark::State& state)
{
    Fixture& f = F();
    for (auto _ : state) {
        // A new map per pass, so inserting keys, copying names and freeing them all count towards
        // the time.
        std::map<std::string, std::vector<std::string>> groups;
        for (const auto& [group, name] : f.pairs)
            groups[group].push_back(name);
        // The whole path, such as "Bank 6/Set 1", is one flat key. The banks get no entries of
        // their own, so this gives 100 groups where the menu has 110 submenus.
        if (groups.size() != 100)
            state.SkipWithError("groups not made");
        benchmark::DoNotOptimize(groups.begin()->second.data());
    }
}
BENCHMARK(BM_GroupNamesInStdMap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"BM_LoadMenuModelAndNativeMenus", "BM_GroupNamesInStdMap"}});
}
