// Builds a GUI description with templates, batches and a sub-view tree from
// the input (deep nesting, huge and negative "Num", duplicate names, missing
// templates), sets up a sub-view GUI from it with InitDefaultGUI, then shows,
// hides, swaps and looks up sub-views by paths taken from the input. No
// crash; the control count stays within what the counts allow; the active
// list never holds a control twice nor one that neither the GUI nor a
// sub-view owns; Dispose leaves nothing behind (leaks are the fuzzer's check).
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "gui/X_CStandardGUI_SubViews.h"
#include "gui/ZCGUIControl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

// Reads the input through one cursor: Make spends the first part on a GUI description, and what is
// left drives up to 48 steps on the GUI built from it. While writing the XML, SubView also adds up
// the most controls the description may yield, which the entry point compares with the GUI's
// count. Bundle keeps a plug-in folder on disk, where the description file is rewritten for each
// input. After every step GUI::CheckActiveList compares the active controls with those the
// sub-views own. The GUI is disposed of before the algorithm, and the container is closed last.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end this gives 0, so generation goes on with defined values; the loops that add
    // sub-views or run steps ask Left before going on.
    uint8_t Next() { return at < size ? data[at++] : 0; }
    int16_t Short() { return int16_t(Next() | (Next() << 8)); }
    bool Left() const { return at < size; }
};

constexpr int kBudget = 70000; // OnCreateControl calls one input may ask for

const char* const kTemplateNames[] = {"K", "L", "Nope", ""};
// Make may define a batch under any of these names, "Missing" included, and a sub-view may name
// one that was not defined.
const char* const kBatchNames[] = {"B0", "B1", "B2", "Missing"};
// SubView indexes this table, kVertical and kNums with plain 7, 6 and 12, so those numbers must
// follow the table sizes.
const char* const kHorizontal[] = {"left", "right", "center", "spread", "top", "", "LEFT"};
const char* const kVertical[] = {"top", "bottom", "center", "spread", "left", ""};
const long long kNums[] = {-1, -2147483648LL, -7, 0, 1, 2, 3, 5, 8, 65535, 65536, 2147483647};

struct Description {
    std::string text;
    std::map<std::string, int> entriesOfBatch; // the first batch of each name
    long long clones = 0;                      // the most repeats x entries allowed
    // Falls by what clones gains. It may end a little below zero, since a reduced Num is still
    // charged.
    int budget = kBudget;
    int nodes = 0;
};

void SubView(Bytes& in, Description& d, int depth)
{
    ++d.nodes;
    d.text += "<SubViewRect Name=\"S" + std::to_string(d.nodes) + "\"><Rect left=\"" + std::to_string(in.Short()) +
              "\" top=\"" + std::to_string(in.Short()) + "\" width=\"" + std::to_string(in.Next() * 4) +
              "\" height=\"" + std::to_string(in.Next() * 4) + "\"/>";
    // One byte serves both axes: for 38, 38 % 7 = 3 is "spread", and 38 >> 3 = 4 is "left", a
    // horizontal word in the vertical attribute.
    const uint8_t a = in.Next();
    d.text += std::string("<Alignment horizontal=\"") + kHorizontal[a % 7] + "\" vertical=\"" +
              kVertical[(a >> 3) % 6] + "\"/>";
    const uint8_t b = in.Next();
    // Bit 0 asks for a batch, bits 1 and 2 name it, bit 3 adds Num. Without Num nothing is added
    // to clones, so the later count check expects no controls from such a sub-view.
    if (b & 1) {
        const std::string batch = kBatchNames[(b >> 1) % 4];
        d.text += "<Control_Template_Batch_Data Name=\"" + batch + "\"";
        if (b & 8) {
            long long num = kNums[in.Next() % 12];
            const auto found = d.entriesOfBatch.find(batch);
            const long long entries = found != d.entriesOfBatch.end() ? found->second : 0;
            // Repeats count as 0 for a zero or negative Num and as 65535 at most. One entry with
            // Num 65535 fits the budget of 70000 and leaves 4465; with two entries 131070 is too
            // many, so Num becomes 65535 % 8 = 7 and 14 are charged.
            const long long repeats = num <= 0 ? 0 : std::min<long long>(num, 65535);
            if (repeats * entries > d.budget)
                num %= 8;
            const long long kept = num <= 0 ? 0 : std::min<long long>(num, 65535);
            d.budget -= int(kept * entries);
            d.clones += kept * entries;
            d.text += " Num=\"" + std::to_string(num) + "\"";
        }
        d.text += "/>";
    }
    const uint8_t c = in.Next();
    // Caps the nesting, since each level is a recursive call, and the total. The total is tested
    // before the children are added, so it may pass 120 somewhat.
    if (c & 1 && depth < 80 && d.nodes < 120) {
        d.text += "<SubViewRect_List>";
        // c = 5 gives 1 + 2 % 3 = 3 children, or fewer when the input runs out.
        for (int i = 0, n = 1 + (c >> 1) % 3; i < n && in.Left(); ++i)
            SubView(in, d, depth + 1);
        d.text += "</SubViewRect_List>";
    }
    d.text += "</SubViewRect>";
}

Description Make(Bytes& in)
{
    Description d;
    // K appears twice with different classes, so a lookup by name meets a duplicate. Its parameter
    // Gain is the array of 16 that Bundle writes to ParamXML.
    d.text = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" height=\"300\"/>"
             "</ViewRect_List><Control_Template_List>"
             "<cCONTROLLER Name=\"K\"><Class Type=\"Slider\"/><ControlRect left=\"0\" top=\"0\" width=\"20\" "
             "height=\"20\"/><DependentsList><Dependent>L</Dependent></DependentsList><ParameterList><Param "
             "Name=\"Gain\" ParamArray=\"true\" UpdateGraphics=\"true\"><RegisterType>MouseVertical</RegisterType>"
             "</Param></ParameterList></cCONTROLLER>"
             "<cCONTROLLER Name=\"L\"><Class Type=\"NoGUI\"/><ControlRect left=\"0\" top=\"0\" width=\"9\" "
             "height=\"9\"/></cCONTROLLER><cCONTROLLER Name=\"K\"><Class Type=\"NoGUI\"/></cCONTROLLER>"
             "</Control_Template_List><Control_List><cCONTROLLER Name=\"Own\"><Class Type=\"Slider\"/>"
             "<ControlRect left=\"1\" top=\"1\" width=\"5\" height=\"5\"/></cCONTROLLER></Control_List>"
             "<Control_Template_Batch_List>";
    for (int i = 0, n = in.Next() % 5; i < n; ++i) {
        const uint8_t b = in.Next();
        const std::string name = kBatchNames[b % 4];
        d.text += "<Control_Template_Batch Name=\"" + name + "\"";
        int entries = 0;
        if (b & 4)
            d.text += " Type=\"PlaceHolder\">";
        else {
            d.text += " width=\"" + std::to_string(in.Short()) + "\" height=\"" + std::to_string(in.Short()) + "\">";
            for (int j = 0, m = in.Next() % 7; j < m; ++j, ++entries) {
                const uint8_t e = in.Next();
                d.text += std::string("<Control_Template_Data Name=\"") + kTemplateNames[e % 4] + "\"" +
                          (e & 4 ? " Type=\"PlaceHolder\"" : "") + " VerticalMove=\"" + std::to_string(in.Short()) +
                          "\" HorizontalMove=\"" + std::to_string(in.Short()) + "\"/>";
            }
        }
        // emplace leaves an earlier entry of the same name in place, so later duplicates do not
        // change the count; a placeholder batch counts 0 entries.
        d.entriesOfBatch.emplace(name, entries);
        d.text += "</Control_Template_Batch>";
    }
    d.text += "</Control_Template_Batch_List><SubViewRect_List>";
    // Has to come after the batches, because SubView looks up entriesOfBatch.
    for (int i = 0, n = 1 + in.Next() % 4; i < n && in.Left(); ++i)
        SubView(in, d, 0);
    d.text += "</SubViewRect_List></GUITree>";
    return d;
}

struct Bundle {
    Bundle()
    {
        // The process id keeps fuzzers running side by side out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("tolva_fuzz_sub_views_" + std::to_string(getpid()));
        const std::filesystem::path res = folder / "Fuzz.bundle" / "Contents" / "Resources";
        std::filesystem::create_directories(res / "GUIXML");
        std::filesystem::create_directories(res / "ParamXML");
        std::filesystem::create_directories(folder / "Fuzz.bundle" / "Contents" / "Linux64");
        // An unnamed stream is closed at the end of its statement, so the file is complete before
        // anything reads it.
        std::ofstream(res / "resource_config.yaml") << "Extensions:\n  GUIXML: .xml\n  ParamXML: .xml\n";
        std::ofstream(res / "ParamXML" / "1000.xml")
            << "<ParamXML><Parameter Name=\"Gain\" ParamArraySize=\"16\"><Scale><Minimum>0</Minimum><Maximum>1"
               "</Maximum><Resolution>0.01</Resolution><ScaleType>linear</ScaleType></Scale></Parameter></ParamXML>";
        description = res / "GUIXML" / "1000.xml";
        info.componentType = tl::ZCFourCC("TNvs");
        info.componentSubType = tl::ZCFourCC("Fuzz");
        info.pluginFilePath = tl::FM::ZCStPath((folder / "Fuzz.bundle").c_str());
    }
    std::filesystem::path folder;
    std::filesystem::path description;
    tl::TolvaComponentInfo info;
};

struct GUI : tl::X_CStandardGUI_SubViews {
    using X_CStandardGUI_SubViews::GetBatchIndex;
    using X_CStandardGUI_SubViews::X_CStandardGUI_SubViews;
    // Collects the sub-views' controls first, checking that no two entries share one, then walks
    // the active list. A clone that stays active after its sub-view gave it up counts as the GUI's
    // own, so own exceeds ownCount and the check fails.
    void CheckActiveList(size_t ownCount) const
    {
        std::set<const tl::ZCGUIControl*> owned;
        for (const tl::ZCSubView* s : m_SubViews)
            s->ForEachControl([&owned](tl::ZCGUIControl* c) { Check(owned.insert(c).second); });
        std::set<const tl::ZCGUIControl*> seen;
        size_t own = 0;
        for (const tl::ZCGUIControl* c : m_Controls) {
            Check(seen.insert(c).second);
            own += owned.count(c) == 0;
        }
        Check(own == ownCount);
    }
    size_t SubViewControls() const
    {
        size_t n = 0;
        for (const tl::ZCSubView* s : m_SubViews)
            s->ForEachControl([&n](tl::ZCGUIControl*) { ++n; });
        return n;
    }
    // Compares addresses only, so c itself is not read.
    bool IsActive(const tl::ZCGUIControl* c) const
    {
        return std::find(m_Controls.begin(), m_Controls.end(), c) != m_Controls.end();
    }
    bool Empty() const
    {
        return m_Controls.empty() && m_TemplateControls.empty() && m_SubViews.empty() && m_Batches.empty();
    }
};

tl::ZTSubViewPath Path(Bytes& in)
{
    tl::ZTSubViewPath path;
    // Up to five indexes, each from -2 to 5, so negative ones and ones past the end of a list
    // occur.
    for (int i = 0, n = in.Next() % 6; i < n; ++i)
        path.push_back(int32_t(in.Next() % 8) - 2);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Bundle* bundle = new Bundle;
    Bytes in{data, size};
    const Description d = Make(in);
    std::ofstream(bundle->description, std::ios::binary | std::ios::trunc) << d.text;

    tl::ZTResContainerType* container = nullptr;
    if (tl::RM::OpenResContainer(bundle->info.pluginFilePath, 0, container) != 0)
        return 0;
    {
        // This block ends before CloseResContainer, so alg and gui are destroyed while the
        // container is still open.
        tolva_fuzz::QuietAlgorithm alg(bundle->info, container);
        alg.FinishCreate();
        GUI gui(container);
        gui.InitDefaultGUI(&alg);
        Check(gui.FinishCreate() == 0);
        Check(gui.SubViewControls() <= size_t(d.clones));
        // The check after this passes only if no active control belongs to a sub-view, so all
        // clones must start hidden. The steps add and delete sub-view controls only, so this count
        // holds for the whole run.
        const size_t own = gui.GetActiveControls().size();
        gui.CheckActiveList(own);
        for (int step = 0; step < 48 && in.Left(); ++step) {
            const uint8_t op = in.Next();
            const tl::ZTSubViewPath path = Path(in);
            switch (op % 8) {
            case 0:
                gui.AddSubViewControls(path);
                break;
            case 1:
                gui.RemoveSubViewControls(path);
                break;
            case 2:
                gui.ReplaceSubView(path, Path(in));
                break;
            case 3: {
                const int row = int(in.Next() % 12) - 2, column = int(in.Next() % 12) - 2;
                tl::ZCGUIControl* c = gui.GetSubViewControlPtr(row, column, path);
                uint32_t id = 0;
                // The lead id lookup must fail exactly when the control lookup finds nothing.
                Check((gui.GetSubViewLeadParamID(row, column, path, id) == -1) == (c == nullptr));
                break;
            }
            case 4: {
                uint32_t column = 0, row = 0;
                gui.GetBatchIndex(path, in.Short(), in.Short(), column, row);
                break;
            }
            case 5:
                if (!gui.GetSubViews().empty()) {
                    tl::ZCSubView* s = gui.GetSubViews()[in.Next() % gui.GetSubViews().size()];
                    if (in.Next() & 1)
                        gui.AddSubViewControlsBatches(s);
                    else
                        gui.RemoveSubViewControlsBatches(s);
                }
                break;
            case 6:
                gui.GetControlPtrByName(in.Next() & 1 ? "K 1" : "L 2");
                gui.SetControlHighlightInfo(int(in.Next()) - 2, false, true);
                break;
            default:
                gui.GetControlPtrControlIndex(int(in.Next()) - 2);
                // A shown clone deleted through the GUI; a hidden one stays.
                if (tl::ZCGUIControl* c = gui.GetSubViewControlPtr(in.Next() % 4, in.Next() % 4, path)) {
                    // Asked before DeleteControl, because c may be destroyed by it; the last check
                    // only compares its address.
                    const bool shown = gui.IsActive(c);
                    Check((gui.DeleteControl(c, in.Next() & 1) == 0) == shown);
                    Check(!shown || gui.GetSubViewControlPtr(0, 0, path) != c);
                }
                break;
            }
            gui.CheckActiveList(own);
        }
        // The GUI goes before alg, which it was set up with, and its lists must be empty while the
        // object still exists.
        Check(gui.Dispose() == 0);
        Check(gui.Empty());
        alg.Dispose();
    }
    tl::RM::CloseResContainer(container);
    return 0;
}
