// Feeds arbitrary bytes as the "GUIXML" 1000 resource of a bundle to the
// automation manager's Init on a small algorithm whose hook makes a control
// for every automation type. The bytes after the first NUL drive the built
// list, four at a time (operation, index, two value bytes).
// No crash; at most 65535 automation controls; every control in one list
// once; a copy owns clones of every control (leaks and double deletes are
// the fuzzer's and ASan's checks).
#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGUIBundle.h"
#include "gui/ZCAutomationManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

// A plug-in's own control class, for "Class" entries with an "AutomationType".
class CustomControl : public tl::ZCAutomationControl {
public:
    tl::ZCBaseControl* Clone() const override { return new CustomControl(*this); }
};

class HookAlgorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
    tl::ZCAutomationControl* CreateSpecificAutomationControls(const char* type) override
    {
        return type[0] == 'N' ? nullptr : new CustomControl;
    }
};

void CheckOwnedOnce(const tl::ZCAutomationManager& manager)
{
    Check(manager.GetNumAutomationControllers() <= 65535);
    std::set<const void*> seen;
    for (const auto& c : manager.GetAutomationControls())
        Check(c != nullptr && seen.insert(c.get()).second);
    for (const auto& c : manager.GetTemplateControls())
        Check(c != nullptr && seen.insert(c.get()).second);
}

// One step of the built list per four bytes.
void Drive(tl::ZCAutomationManager& manager, std::string_view steps)
{
    for (size_t at = 0; at + 4 <= steps.size(); at += 4) {
        const auto op = static_cast<uint8_t>(steps[at]);
        const int32_t index = static_cast<int8_t>(steps[at + 1]);
        const double value = static_cast<uint8_t>(steps[at + 2]) * 4.0 + static_cast<uint8_t>(steps[at + 3]) / 64.0;
        tl::ZCFixedString<127> text;
        int32_t led = 0;
        switch (op % 6) {
        case 0:
            manager.SetControllerValue(index, value);
            break;
        case 1:
            manager.TranslateController(index, value, text);
            break;
        case 2:
            manager.ControlLedStateFromMap(index, static_cast<int32_t>(value), led);
            break;
        case 3:
            manager.AddNewAutomationControlForIndex(new CustomControl, index);
            break;
        case 4:
            manager.DeleteAutomationControl(manager.GetAutomationControl(index));
            break;
        default: {
            manager.Touch(static_cast<uint32_t>(index));
            manager.NotifyParamValue(static_cast<uint32_t>(index), value);
            manager.Release(static_cast<uint32_t>(index));
        }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* bundle = new tolva_fuzz::GUIDescriptionBundle("tolva_fuzz_automation_");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    const std::string_view steps = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    std::ofstream(bundle->description, std::ios::binary | std::ios::trunc).write(text.data(), text.size());

    tl::ZTResContainerType* container = nullptr;
    if (tl::RM::OpenResContainer(tl::FM::ZCStPath((bundle->folder / "Fuzz.bundle").c_str()), 0, container) != 0)
        return 0;
    {
        HookAlgorithm alg(bundle->info, container);
        tl::ZCAutomationManager manager;
        manager.Init(&alg);
        CheckOwnedOnce(manager);
        manager.FinishCreate();
        {
            tl::ZCAutomationManager copy(manager);
            Check(copy.GetNumAutomationControllers() == manager.GetNumAutomationControllers());
            for (int32_t i = 0; i < copy.GetNumAutomationControllers(); ++i)
                Check(copy.GetAutomationControl(i) != manager.GetAutomationControl(i));
        }
        Drive(manager, steps);
        CheckOwnedOnce(manager);
    }
    tl::RM::CloseResContainer(container);
    return 0;
}
