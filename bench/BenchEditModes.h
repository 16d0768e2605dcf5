#pragma once
// The edit-modes benches' shared pieces: an algorithm with its edit-mode
// switch and parameters in reach, and a GUI of sliders "S<i>" on linear
// parameters "P<i>", described on an 800 x 400 view, with the points of a
// hover over it.
#include "component/TolvaComponentInfo.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_bench {

class EditModesAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
    using TOLVA_NAMESPACE::cALGORITHM::m_EditModeEnabled;
    using TOLVA_NAMESPACE::cALGORITHM::m_Params;
};

class EditModesGUI : public TOLVA_NAMESPACE::CStandardGUI_X {
public:
    EditModesGUI(TOLVA_NAMESPACE::ZTResContainerType*& container, TOLVA_NAMESPACE::cALGORITHM* alg)
        : CStandardGUI_X(container)
    {
        m_Alg = alg;
    }
    std::vector<TOLVA_NAMESPACE::ZCGUIControl*>& Controls() { return m_Controls; }
};

// Slider "S<i>" of 36 x 36 on "P<i>", three selection states.
inline std::string EditModesSlider(int i, int left, int top)
{
    return "<cCONTROLLER Name=\"S" + std::to_string(i) + "\"><Class Type=\"Slider\"/><ControlRect left=\"" +
           std::to_string(left) + "\" top=\"" + std::to_string(top) +
           "\" width=\"36\" height=\"36\"/><MaxSelection>3</MaxSelection><ParameterList><Param Name=\"P" +
           std::to_string(i) + "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList></cCONTROLLER>";
}

// count parameters and the GUI read from the controls' XML, its edit modes
// bound to both.
template <class GUI> struct EditModesFixture {
    static constexpr int kPoints = 256;

    EditModesFixture(int count, const std::string& controlsXML) : count(count)
    {
        alg = std::make_unique<EditModesAlgorithm>(info, container);
        alg->m_Params.resize(count);
        for (int i = 0; i < count; ++i) {
            alg->m_Params[i].m_Name = ("P" + std::to_string(i)).c_str();
            alg->m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        gui = std::make_unique<GUI>(container, alg.get());
        const std::string text = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"800\" "
                                 "height=\"400\"/></ViewRect_List><Control_List>" +
                                 controlsXML + "</Control_List></GUITree>";
        TOLVA_NAMESPACE::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui->ReadFromXML(&root, nullptr);
        if (TOLVA_NAMESPACE::ZIGUIEditModes* modes = gui->GetEditModes())
            modes->SetGUIAndAlgorithm(gui.get(), alg.get());
        for (int i = 0; i < kPoints; ++i)
            points.emplace_back(short((i * 37) % 800), short((i * 53) % 400));
    }

    // False, the bench skipped, unless every control was made and the GUI
    // has its edit modes.
    bool Ready(benchmark::State& state)
    {
        if (gui->Controls().size() != size_t(count) || gui->GetEditModes() == nullptr) {
            state.SkipWithError("the description did not make every control, or the GUI has no edit modes");
            return false;
        }
        return true;
    }

    int count;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    std::unique_ptr<EditModesAlgorithm> alg;
    std::unique_ptr<GUI> gui;
    TOLVA_NAMESPACE::XML::CXMLElement root;
    std::vector<TOLVA_NAMESPACE::ZCPoint2D<short>> points;
};

} // namespace tolva_bench
