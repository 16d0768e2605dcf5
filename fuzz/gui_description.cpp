// Feeds arbitrary bytes as the "GUIXML" 1000 resource of a bundle to
// InitDefaultGUI on a small algorithm, then finishes and disposes the GUI.
// No crash; at most 65535 controls per "cCONTROLLER" of the input; every
// control is in one list once; Dispose leaves no control, button, picture or
// loaded resource behind (leaks are the fuzzer's leak check).
#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGUIBundle.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

// The GUI with its lists in reach.
struct GUI : tl::CStandardGUI_X {
    using CStandardGUI_X::CStandardGUI_X;
    void CheckOwnedOnce() const
    {
        std::set<const void*> seen;
        for (const tl::ZCGUIControl* c : m_Controls)
            Check(seen.insert(c).second);
        for (const tl::ZCGUIControl* c : m_TemplateControls)
            Check(seen.insert(c).second);
        for (const tl::X_CToolbarButton* b : m_ToolbarButtons)
            Check(seen.insert(b).second);
    }
    bool Empty() const
    {
        return m_Controls.empty() && m_TemplateControls.empty() && m_ToolbarButtons.empty() && m_PictVectors.empty();
    }
};

size_t Count(std::string_view text, std::string_view word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* bundle = new tolva_fuzz::GUIDescriptionBundle("tolva_fuzz_gui_");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(bundle->description, std::ios::binary | std::ios::trunc).write(text.data(), text.size());

    tl::ZTResContainerType* container = nullptr;
    if (tl::RM::OpenResContainer(tl::FM::ZCStPath((bundle->folder / "Fuzz.bundle").c_str()), 0, container) != 0)
        return 0;
    {
        tolva_fuzz::QuietAlgorithm alg(bundle->info, container);
        GUI gui(container);
        gui.InitDefaultGUI(&alg);
        Check(gui.GetNumGUIControllers() + gui.GetNumTemplateControls() <= 65535 * Count(text, "cCONTROLLER"));
        gui.CheckOwnedOnce();
        Check(gui.FinishCreate() == 0);
        gui.CheckOwnedOnce();
        Check(gui.Dispose() == 0);
        Check(gui.Empty());
        Check(gui.number_of_loaded_resources() == 0);
    }
    tl::RM::CloseResContainer(container);
    return 0;
}
