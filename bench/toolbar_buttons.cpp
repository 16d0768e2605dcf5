// Toolbar drawing: 15 buttons, one of each kind, each with three images and
// a text window, against the same writer calls made directly (remark, PNG,
// text window at its place). Skins: the generations of a cached 5-skin chain
// against 5 look-ups in a std::map from name to skin.
#include "bench/BenchRatio.h"
#include "component/TolvaComponentInfo.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCSkinsData.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Two pairs of benchmarks share two fixtures that are built on first use and never freed: the row
// of buttons from Buttons() and the opened skin set from Skins(). The drawing pair clears one
// binary writer per iteration and fills it again, through each button or through parts collected
// from the same buttons beforehand. The skin pair follows father names from G0 in a document that
// Folder() writes to a temporary directory. main runs the pairs, then closes the skin container
// and last removes that directory.
constexpr int kButtons = 15;
// Sets the number of skins written, the space reserved for a chain and the length Generations
// insists on.
constexpr int kGenerations = 5;

class BenchGUI : public tl::CStandardGUI_X {
public:
    using CStandardGUI_X::CStandardGUI_X;
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::ZSPluginView* GetPluginView() const override { return nullptr; }
};

tl::ZTResContainerType*& NoContainer()
{
    static tl::ZTResContainerType* none = nullptr;
    return none;
}

BenchGUI& GUI()
{
    // Never deleted, because each button is constructed with this address and the button list also
    // lives until the process ends.
    static BenchGUI* gui = new BenchGUI(NoContainer());
    return *gui;
}

template <class B> std::unique_ptr<tl::X_CToolbarButton> Make()
{
    return std::make_unique<B>(&GUI());
}

// One button of each kind along a row, read from its element.
std::vector<std::unique_ptr<tl::X_CToolbarButton>>& Buttons()
{
    static auto* buttons = [] {
        auto* list = new std::vector<std::unique_ptr<tl::X_CToolbarButton>>;
        // The position in this list is the i of the loop below, which fixes place, image numbers
        // and label. The loop indexes without a check, so there must be at least kButtons entries.
        list->push_back(Make<tl::X_CSwitchButton>());
        list->push_back(Make<tl::X_CCopyButton>());
        list->push_back(Make<tl::X_CSaveButton>());
        list->push_back(Make<tl::X_CLoadButton>());
        list->push_back(Make<tl::X_CAboutButton>());
        list->push_back(Make<tl::X_CUndoButton>());
        list->push_back(Make<tl::X_CRedoButton>());
        list->push_back(Make<tl::X_CHelpButton>());
        list->push_back(Make<tl::X_CPluginSpecificButton>());
        list->push_back(Make<tl::CToolReset_X>());
        list->push_back(Make<tl::X_CPrevPresetButton>());
        list->push_back(Make<tl::X_CNextPresetButton>());
        list->push_back(Make<tl::X_CSideChainButton>());
        list->push_back(Make<tl::X_CPresetLoader>());
        list->push_back(Make<tl::X_CHtmlViewButton>());
        for (int i = 0; i < kButtons; ++i) {
            // Lefts are 50 apart and buttons 46 wide, so 4 stay free between neighbours: button 2
            // runs from 100 to 146.
            const std::string left = std::to_string(i * 50);
            const std::string id = std::to_string(600 + 3 * i);
            tl::XML::CXMLElement element("ToolButton", "");
            element.SetAttrib("type", "Help");
            auto* rect = new tl::XML::CXMLElement("ControlRect", "");
            rect->SetAttrib("left", left.c_str());
            rect->SetAttrib("top", "4");
            rect->SetAttrib("width", "46");
            rect->SetAttrib("height", "18");
            element.push_back(rect);
            element.push_back(new tl::XML::CXMLElement("TextWin", ""));
            auto* list2 = new tl::XML::CXMLElement("ImageList", "");
            auto* selection = new tl::XML::CXMLElement("Selection", "");
            const char* types[] = {"Idle", "Selected", "Disabled"};
            // Each button takes three numbers of its own, in the order of types: button 5, the
            // undo button, gets 615 for Idle, 616 for Selected and 617 for Disabled.
            for (int s = 0; s < 3; ++s) {
                auto* image = new tl::XML::CXMLElement("Image", "");
                image->SetAttrib("Type", types[s]);
                image->SetAttrib("ResID", 600 + 3 * i + s);
                selection->push_back(image);
            }
            list2->push_back(selection);
            element.push_back(list2);
            tl::X_CToolbarButton& b = *(*list)[i];
            // The element is read first, so that the text rectangle and the label are set on a
            // button that already has its place.
            b.ReadFromXMLWithAlg(&element, nullptr, true);
            b.UpdateTextDrawableRect();
            b.UpdateText(("Button " + std::to_string(i)).c_str());
        }
        return list;
    }();
    return *buttons;
}

void DrawButtons(benchmark::State& state)
{
    auto& buttons = Buttons();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    for (auto _ : state) {
        writer.ClearStream();
        for (auto& b : buttons)
            b->GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
}

// What the buttons write, asked of their parts directly: the idle image's
// remark and PNG and the text window (undo and redo are disabled with no
// manager, so theirs is the disabled image).
void DrawDirect(benchmark::State& state)
{
    auto& buttons = Buttons();
    struct Part {
        const char* remark;
        short id;
        tl::ZCStaticText* window;
        tl::ZURect<short> rect;
    };
    std::vector<Part> parts;
    for (auto& b : buttons) {
        // dynamic_cast gives null for the other kinds, so just the undo and redo buttons choose
        // the disabled slot. Done here, the casts cost the timed loop nothing.
        const bool disabled = dynamic_cast<tl::X_CUndoButton*>(b.get()) || dynamic_cast<tl::X_CRedoButton*>(b.get());
        const unsigned slot = disabled ? tl::X_CToolbarButton::eSlotDisabled : tl::X_CToolbarButton::eSlotIdle;
        // The remark goes to the writer letter for letter, so its text is part of the compared
        // work. The image pointer is used unchecked: each button needs an image in its chosen
        // slot.
        parts.push_back({disabled ? "m_bmps.GetImagePtr(e_bmpDisabled]" : "m_bmps.GetImagePtr(e_bmpIdle]",
                         b->GetImages().GetImagePtr(slot)->GetResID(), b->GetTextWin(), b->GetDrawableRect()});
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    for (auto _ : state) {
        writer.ClearStream();
        for (const Part& p : parts) {
            writer.Remark(p.remark);
            writer.DrawPNG(p.id);
            p.window->GetDrawInstructionsRelativeTo(writer, p.rect);
        }
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kButtons);
}

// Skins.

std::string Folder()
{
    // Runs once; the process number in the name keeps two runs at the same time out of each
    // other's files. The returned path is the outer folder, which main removes whole.
    static const std::string folder = [] {
        auto p = boost::filesystem::temp_directory_path() / ("tolva-bench-skins-" + std::to_string(getpid()));
        const auto res = p / "Skins.bundle/Contents/Resources";
        boost::filesystem::create_directories(res / "Skin");
        std::ofstream(res / "resource_config.yaml") << "Extensions:\n  Skin: .xml\n";
        std::string doc = "<Skins>";
        // Each skin names the next as its father: G0 has G1, G3 has G4, and G4 has an empty
        // FatherName, which ends the chain.
        for (int g = 0; g < kGenerations; ++g)
            doc += "<Skin Name=\"G" + std::to_string(g) + "\" FatherName=\"" +
                   (g + 1 < kGenerations ? "G" + std::to_string(g + 1) : std::string()) +
                   "\"><Control Name=\"Knob\"/></Skin>";
        std::ofstream(res / "Skin/1000.xml") << doc << "</Skins>";
        return p.string();
    }();
    return folder;
}

// The members build on one another in this order: the user is given the address of the container
// pointer, skins is given the user, and the map points at records that belong to skins.
struct SkinSet {
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<tl::RM::ZCResContainerUser> user;
    std::unique_ptr<tl::ZCSkinsData> skins;
    // The anchor: the same records found by name in a map.
    std::map<std::string, tl::ZCSkinsData::ZCSkinDetails*> byName;
};

SkinSet& Skins()
{
    static SkinSet* set = [] {
        auto* s = new SkinSet;
        tl::RM::OpenResContainer(tl::FM::ZCStPath((Folder() + "/Skins.bundle").c_str()), 0, s->container);
        s->user = std::make_unique<tl::RM::ZCResContainerUser>(&s->container);
        s->skins = std::make_unique<tl::ZCSkinsData>(*s->user);
        tl::ZCResKey key("GUIXML", 1000);
        tl::TolvaComponentInfo info;
        s->skins->InitSkins(key, info, tl::ZURect<short>(0, 0, 100, 100));
        std::vector<tl::XML::CXMLElement*> warm;
        // An untimed walk through the whole chain, so neither benchmark pays for a first visit and
        // MapLookups can take what GetCachedXML holds.
        s->skins->GetGenerationsSkinXMLs("G0", warm);
        for (auto* d : s->skins->GetSkinDetailsVec())
            s->byName[d->GetName()] = d;
        return s;
    }();
    return *set;
}

void Generations(benchmark::State& state)
{
    SkinSet& s = Skins();
    std::vector<tl::XML::CXMLElement*> chain;
    chain.reserve(kGenerations);
    for (auto _ : state) {
        chain.clear();
        s.skins->GetGenerationsSkinXMLs("G0", chain);
        benchmark::DoNotOptimize(chain.data());
    }
    // A broken chain would mean less work and look fast, so a last result of any length but five
    // is reported as an error.
    if (chain.size() != kGenerations)
        state.SkipWithError("chain too short");
}

void MapLookups(benchmark::State& state)
{
    SkinSet& s = Skins();
    std::vector<tl::XML::CXMLElement*> chain;
    chain.reserve(kGenerations);
    for (auto _ : state) {
        chain.clear();
        std::string name = "G0";
        // Five look-ups lead from G0 to G4, whose empty father name ends the loop. The count also
        // stops a chain that leads back to itself, and an unknown name breaks out below.
        for (int g = 0; g < kGenerations && !name.empty(); ++g) {
            auto it = s.byName.find(name);
            if (it == s.byName.end())
                break;
            chain.push_back(it->second->GetCachedXML());
            name = it->second->GetFatherName();
        }
        benchmark::DoNotOptimize(chain.data());
    }
}

BENCHMARK(DrawButtons);
BENCHMARK(DrawDirect);
BENCHMARK(Generations);
BENCHMARK(MapLookups);

} // namespace

int main(int argc, char** argv)
{
    const int result =
        tolva_bench::RunWithRatios(argc, argv, {{"DrawButtons", "DrawDirect"}, {"Generations", "MapLookups"}});
    // Skins() and Folder() build on first use, so if no skin benchmark ran, the set and its folder
    // are made here and then cleared away.
    tl::RM::CloseResContainer(Skins().container);
    boost::system::error_code ec;
    boost::filesystem::remove_all(Folder(), ec);
    return result;
}
