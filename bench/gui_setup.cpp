// Setting a GUI up from its description: InitDefaultGUI, FinishCreate and
// Dispose over a bundle whose "GUIXML" 1000 holds 1000 controls of a
// double type registered under "Graph", against parsing the same text into an element
// tree with the XML tree builder alone.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"
#include "files/RMResourceManager.h"
#include "gui/CStandardGUI_X.h"
#include "gui/GUIFactories.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kControls = 1000;

// A control of the description's type that draws and does nothing special.
struct BenchControl : tl::ZCGUIControl {
    using tl::ZCGUIControl::ZCGUIControl;
};

// The creator registered for "Graph". It returns a plain new object, so whoever calls it takes
// over ownership.
tl::ZCGUIControl* MakeBenchControl(tl::CStandardGUI_X* gui)
{
    return new BenchControl(gui);
}

std::string Description()
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GUITree version=\"4\"><ref name=\"Default_Plugin\"/>"
           "<ViewRect_List><Rect left=\"0\" top=\"0\" width=\"1200\" height=\"800\"/></ViewRect_List>"
           "<ToolBarControl_List><ToolButton Name=\"Undo\" type=\"Undo\"/><ToolButton Name=\"Switch\" "
           "type=\"Switch\"/></ToolBarControl_List><Control_List>\n";
    // Control 85 is in column 5 and row 2, so left is 150 and top is 60. The 1000 controls make 25
    // rows of 40 that end at 1198 across and 748 down, inside the view of 1200 by 800. The class
    // type must match the name that the fixture registers.
    for (int i = 0; i < kControls; ++i)
        out << "  <cCONTROLLER Name=\"Control " << i << "\"><Class Type=\"Graph\"/><ControlRect left=\""
            << (i % 40) * 30 << "\" top=\"" << (i / 40) * 30
            << "\" width=\"28\" height=\"28\"/><MaxSelection>3</MaxSelection><Flags><Automatable/></Flags>"
               "</cCONTROLLER>\n";
    out << "</Control_List><Flag_List><NoAlwaysDraw/></Flag_List></GUITree>\n";
    return out.str();
}

// Writes the bundle to disk, then opens it, registers the creator and builds the algorithm. The
// text is kept as well, so ParseDescription reads from memory the same bytes that the bundle
// holds.
struct Fixture {
    Fixture()
    {
        folder = (boost::filesystem::temp_directory_path() / ("tolva_gui_setup_" + std::to_string(getpid()))).string();
        const std::string res = folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/GUIXML");
        text = Description();
        // Each stream is a temporary that closes its file at the end of the statement, so both
        // files are complete before the container is opened. The config ties the GUIXML type to
        // the .xml extension of the file written next.
        std::ofstream(res + "/resource_config.yaml") << "Extensions:\n  GUIXML: .xml\n";
        std::ofstream(res + "/GUIXML/1000.xml", std::ios::binary) << text;
        info.componentType = tl::ZCFourCC("TNvs");
        info.componentSubType = tl::ZCFourCC("Bnch");
        info.pluginFilePath = tl::FM::ZCStPath((folder + "/Bench.bundle").c_str());
        tl::RM::OpenResContainer(info.pluginFilePath, 0, container);
        // The creator has to be registered before any GUI is set up, as the description names its
        // controls' type only by this string.
        tl::SetDefaultControlCreator("Graph", &MakeBenchControl);
        alg = std::make_unique<tolva_bench::BenchAlgorithm>(info, container);
    }
    ~Fixture()
    {
        // The algorithm was built on the container, so it is released by hand before the container
        // is closed. Left to the member's own destruction, it would go only after this body had
        // finished.
        alg.reset();
        tl::RM::CloseResContainer(container);
        boost::system::error_code ec;
        boost::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::string text;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<tolva_bench::BenchAlgorithm> alg;
};

Fixture& TheFixture()
{
    // Created on first use and held by pointer, so main can delete it at a chosen moment. Nothing
    // may call this function after that.
    static Fixture* f = new Fixture();
    return *f;
}

void SetUpGUI(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // Each pass builds a new GUI, and the pointer goes out of scope at the end of it, so
        // construction and destruction are timed along with the setup.
        auto gui = std::make_unique<tl::CStandardGUI_X>(f.container);
        gui->InitDefaultGUI(f.alg.get());
        gui->FinishCreate();
        if (gui->GetNumGUIControllers() != kControls) {
            // SkipWithError doesn't leave the loop by itself once it is running, so the break is
            // needed.
            state.SkipWithError("controls missing");
            break;
        }
        gui->Dispose();
        benchmark::DoNotOptimize(gui.get());
    }
}

void ParseDescription(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The tree is new in each pass, so freeing its elements is part of the time, as freeing
        // the GUI is in SetUpGUI. The builder returns 0 on success.
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder builder(root);
        if (builder.BuildFromSingleBuffer(f.text.data(), f.text.size()) != 0) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(root.GetSubElements().data());
    }
}

BENCHMARK(SetUpGUI)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseDescription)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"SetUpGUI", "ParseDescription"}});
    // The fixture's destructor closes the container and deletes the folder, so it may run only
    // after the benchmarks are done. If none of them ran, this call first creates the fixture and
    // then removes it.
    delete &TheFixture();
    return result;
}
