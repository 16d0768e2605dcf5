#pragma once
// A GUI double and fixture for fuzz targets that drive controls: no view, no
// redraws; controls are found by name among those the target lists.
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "fuzz/FuzzCheck.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace tolva_fuzz {

namespace tl = TOLVA_NAMESPACE;

class FuzzGUI : public tl::CStandardGUI_X {
public:
    // Without flags the GUI answers the base's own.
    FuzzGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg, std::optional<uint32_t> flags = std::nullopt)
        : CStandardGUI_X(container), m_FuzzAlg(alg), m_Flags(flags)
    {
    }
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
    tl::ZCGUIControl* GetControlPtrByName(const char* name) override
    {
        for (tl::ZCGUIControl* c : controls)
            if (name != nullptr && std::strcmp(c->GetNamePtr(), name) == 0)
                return c;
        return nullptr;
    }
    uint32_t GetGUIFlags() const override { return m_Flags ? *m_Flags : CStandardGUI_X::GetGUIFlags(); }
    tl::cALGORITHM* GetAlg() const override { return m_FuzzAlg; }
    bool NeedToRedrawGUI() const override { return false; }

    std::vector<tl::ZCGUIControl*> controls;

private:
    tl::cALGORITHM* m_FuzzAlg;
    std::optional<uint32_t> m_Flags;
};

// One algorithm and its GUI, made once per fuzz process.
template <class Algorithm, class GUI = FuzzGUI> struct FuzzFixture {
    explicit FuzzFixture(std::optional<uint32_t> flags = std::nullopt)
        : alg(info, container), gui(container, &alg, flags)
    {
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
    GUI gui;
};

} // namespace tolva_fuzz
