// Building the controls of a sub-view GUI: 16 sub-views, each showing 8
// repeats of a batch of 10 template controls, made by the reader through the
// GUI's sub-views (clone, number, place) and deleted again, against cloning,
// numbering, placing and deleting the same 1280 controls in a plain loop.
#include "bench/BenchRatio.h"
#include "gui/GUIXMLReader.h"
#include "gui/X_CStandardGUI_SubViews.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kSubViews = 16;
constexpr int kRepeats = 8;
constexpr int kEntries = 10;

// Writes the description the reader parses: one batch "Strip" with entries T0 to T9, entry j moved
// down by j, and sub-views S0 to S15, the top of sub-view s at s * 10, each asking for 8 repeats
// of "Strip". The names are the links, so those in the batch, the sub-views and the Fixture's
// templates must agree.
std::string Description()
{
    std::ostringstream out;
    out << "<GUITree><Control_Template_Batch_List><Control_Template_Batch Name=\"Strip\" width=\"40\" "
           "height=\"300\">";
    for (int j = 0; j < kEntries; ++j)
        out << "<Control_Template_Data Name=\"T" << j << "\" VerticalMove=\"" << j << "\"/>";
    out << "</Control_Template_Batch></Control_Template_Batch_List><SubViewRect_List>";
    for (int s = 0; s < kSubViews; ++s)
        out << "<SubViewRect Name=\"S" << s << "\"><Rect left=\"0\" top=\"" << s * 10
            << "\" width=\"400\" height=\"300\"/><Alignment horizontal=\"left\" vertical=\"top\"/>"
               "<Control_Template_Batch_Data Name=\"Strip\" Num=\""
            << kRepeats << "\"/></SubViewRect>";
    out << "</SubViewRect_List></GUITree>";
    return out.str();
}

struct Fixture {
    // container is declared before gui, so its null initialiser has run by the time gui is
    // constructed from it. Members are initialised in declaration order; moving container below
    // gui would pass an indeterminate pointer.
    Fixture() : gui(container), reader(nullptr)
    {
        const std::string text = Description();
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.c_str(), text.size());
        for (const tl::XML::CXMLElement* child : root) {
            if (std::string(child->GetNameText()) == "SubViewRect_List")
                reader.ReadSubViewRectList(child);
            else
                reader.ReadControlTemplateBatchList(child);
        }
        // Comes after the loop because linking needs both lists read.
        reader.LinkSubViewsToBatches();
        for (int j = 0; j < kEntries; ++j) {
            auto t = std::make_unique<tl::ZCGUIControl>(nullptr);
            t->SetName(tl::ZCFixedString<63>(("T" + std::to_string(j)).c_str()));
            t->SetDrawableRect(tl::ZURect<short>(0, 0, 20, 30));
            // The reader gets a plain pointer while templates keeps the ownership. Moving the
            // unique_ptr afterwards, or growing the vector, does not change the control's address.
            reader.LinkTemplateControl(t->GetNamePtr(), t.get());
            templates.push_back(std::move(t));
        }
    }
    tl::ZTResContainerType* container = nullptr;
    tl::X_CStandardGUI_SubViews gui;
    tl::XML::CXMLElement root;
    tl::GUIXML::ZCReader reader;
    std::vector<std::unique_ptr<tl::ZCGUIControl>> templates;
};

// Built on first use and shared by both benchmarks, which fetch it before their timed loops. main
// deletes it, so nothing may call this after that.
Fixture& TheFixture()
{
    static Fixture* f = new Fixture();
    return *f;
}

void BuildSubViews(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The order matters: sub-views first, then their batches, then the controls made from
        // both. Removal is timed as well, as the deletes are in CloneInALoop.
        f.gui.InitializeSubViews(f.reader);
        f.gui.PrepareControlsBatches();
        f.gui.CreateSubViewsControls(f.reader);
        // Expects exactly 16 * 8 * 10 = 1280 controls. Since the check runs in each iteration,
        // controls left over from the previous one would show up here as well.
        if (f.gui.GetNumGUIControllers() != kSubViews * kRepeats * kEntries) {
            state.SkipWithError("controls missing");
            break;
        }
        f.gui.RemoveSubViews();
        f.gui.RemoveControlsBatches();
    }
}

// The same clones, names and places without records, layout or sub-views.
void CloneInALoop(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::vector<tl::ZCGUIControl*> made;
    // Reserved up front so that growing the vector is not timed.
    made.reserve(kSubViews * kRepeats * kEntries);
    for (auto _ : state) {
        // One running number per template, restarted in each iteration but not per sub-view, so
        // the clones of T3 are named "T3 1" to "T3 128".
        unsigned counters[kEntries] = {};
        for (int s = 0; s < kSubViews; ++s)
            for (int i = 0; i < kRepeats; ++i)
                for (int j = 0; j < kEntries; ++j) {
                    tl::ZCGUIControl* c = dynamic_cast<tl::ZCGUIControl*>(f.templates[j]->Clone());
                    char suffix[16];
                    std::snprintf(suffix, sizeof suffix, " %u", ++counters[j]);
                    tl::ZCFixedString<63> name(c->GetNamePtr());
                    name << suffix;
                    c->SetName(name);
                    const tl::ZURect<short> r = c->GetBounds();
                    // Repeat i steps 40 across and 300 down, the batch's width and height, and s *
                    // 10 and j repeat the offsets from Description. For s = 2, i = 1, j = 3 this
                    // adds 40 and 323 to the template's left and top.
                    c->Move(40 * i + r.left, s * 10 + 300 * i + r.top + j);
                    made.push_back(c);
                }
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            delete *it;
        made.clear();
    }
}

BENCHMARK(BuildSubViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(CloneInALoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"BuildSubViews", "CloneInALoop"}});
    // Must wait until the benchmarks have run, since they hold references to the fixture.
    delete &TheFixture();
    return result;
}
