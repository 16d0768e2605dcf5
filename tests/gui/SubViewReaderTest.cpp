// The description's templates, batches and sub-views as records, their links,
// and the build that makes one control per entry and repeat through the
// callbacks: call order, instance numbers, counts that build nothing.
#include "gui/GUIXMLReader.h"
#include "gui/ZCBaseControl.h"
#include "gui/ZCSubView.h"
#include "support/VirtualSlots.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace GX = tl::GUIXML;

namespace {

std::unique_ptr<tl::XML::CXMLElement> Parse(const std::string& text)
{
    auto root = std::make_unique<tl::XML::CXMLElement>();
    EXPECT_EQ(tl::XML::CXMLTreeBuilder(*root).BuildFromSingleBuffer(text.c_str(), text.size()), 0) << text;
    return root;
}

// Reads a "GUITree" body the way the GUI does: both lists, then the links.
struct ReadRig {
    explicit ReadRig(const std::string& body) : root(Parse("<GUITree>" + body + "</GUITree>")), reader(nullptr)
    {
        for (const tl::XML::CXMLElement* child : *root) {
            if (std::string(child->GetNameText()) == "SubViewRect_List")
                reader.ReadSubViewRectList(child);
            else if (std::string(child->GetNameText()) == "Control_Template_Batch_List")
                reader.ReadControlTemplateBatchList(child);
        }
        reader.LinkSubViewsToBatches();
    }
    const GX::ZSSubView& View(size_t i) const { return reader.GetSubViews().at(i); }
    const GX::ZSControlsBatch& Batch(size_t i) const { return reader.GetBatches().at(i); }
    std::unique_ptr<tl::XML::CXMLElement> root;
    GX::ZCReader reader;
};

// Records every call; each made control is a copy of its template (or a
// bare control without one) that it keeps.
class RecordingCallbacks : public GX::ZISubViewCallbacks {
public:
    void OnFixWindowPos(const GX::ZSSubView& subView, void* data) override
    {
        calls.push_back(std::string("fix ") + subView.name.c_str() + (data == this ? " data" : ""));
    }
    tl::ZCBaseControl* OnCreateControl(const GX::ZSSubView& subView, const char* suffix, unsigned repeat,
                                       unsigned entry, tl::ZCBaseControl* templateControl, void*) override
    {
        calls.push_back(std::string("create ") + subView.name.c_str() + " " + std::to_string(repeat) + "." +
                        std::to_string(entry) + " '" + suffix + "'");
        if (!make)
            return nullptr;
        made.emplace_back(templateControl != nullptr ? templateControl->Clone() : new tl::ZCBaseControl());
        return made.back().get();
    }
    int MoveControl(const GX::ZSSubView& subView, unsigned repeat, unsigned entry, tl::ZCBaseControl* control) override
    {
        calls.push_back(std::string("move ") + subView.name.c_str() + " " + std::to_string(repeat) + "." +
                        std::to_string(entry) + " " + control->GetNamePtr());
        return 0;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& c : made)
            out.emplace_back(c->GetNamePtr());
        return out;
    }
    bool make = true;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<tl::ZCBaseControl>> made;
};

std::unique_ptr<tl::ZCBaseControl> Template(const char* name)
{
    auto c = std::make_unique<tl::ZCBaseControl>();
    c->SetName(tl::ZCFixedString<63>(name));
    return c;
}

} // namespace

TEST(SubViewReader, ElementsBecomeRecords)
{
    ReadRig rig("<Control_Template_Batch_List>"
                "<Control_Template_Batch Name=\"Strip\" width=\"40\" height=\"30\">"
                "<Control_Template_Data Name=\"K\" VerticalMove=\"3\" HorizontalMove=\"-4\"/>"
                "<Control_Template_Data Name=\"Gap\" Type=\"PlaceHolder\" HorizontalMove=\"7\"/>"
                "<Other Name=\"skipped\"/></Control_Template_Batch>"
                "<Control_Template_Batch Name=\"Hole\" Type=\"PlaceHolder\" width=\"9\" height=\"9\">"
                "<Control_Template_Data Name=\"K\"/></Control_Template_Batch>"
                "<Control_Template_Batch Name=\"Strip\"/>"
                "</Control_Template_Batch_List>"
                "<SubViewRect_List>"
                "<SubViewRect Name=\"A\"><Rect left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>"
                "<Alignment vertical=\"bottom\" horizontal=\"spread\"/><Alignment vertical=\"sideways\"/>"
                "<Rect left=\"10\" width=\"50\"/>"
                "<Control_Template_Batch_Data Name=\"Strip\" Num=\"3\"/>"
                "<SubViewRect_List><SubViewRect Name=\"A1\"><Alignment horizontal=\"center\" vertical=\"top\"/>"
                "<Control_Template_Batch_Data Name=\"Strip\"/></SubViewRect>"
                "<SubViewRect Name=\"A2\"><Control_Template_Batch_Data Num=\"5\"/></SubViewRect>"
                "</SubViewRect_List></SubViewRect>"
                "<SubViewRect Name=\"B\"><Alignment horizontal=\"right\" vertical=\"center\"/>"
                "<Control_Template_Batch_Data Name=\"Nowhere\" Num=\"2\"/></SubViewRect>"
                "<NotASubView Name=\"C\"/>"
                "</SubViewRect_List>");
    ASSERT_EQ(rig.reader.GetBatches().size(), 3u);
    const GX::ZSControlsBatch& strip = rig.Batch(0);
    EXPECT_STREQ(strip.name.c_str(), "Strip");
    EXPECT_EQ(strip.width, 40);
    EXPECT_EQ(strip.height, 30);
    EXPECT_FALSE(strip.placeholder);
    ASSERT_EQ(strip.entries.size(), 2u);
    EXPECT_STREQ(strip.entries[0].name.c_str(), "K");
    EXPECT_EQ(strip.entries[0].verticalMove, 3);
    EXPECT_EQ(strip.entries[0].horizontalMove, -4);
    EXPECT_FALSE(strip.entries[0].placeholder);
    EXPECT_TRUE(strip.entries[1].placeholder);
    EXPECT_EQ(strip.entries[1].horizontalMove, 7);
    // A placeholder batch keeps its name only.
    EXPECT_TRUE(rig.Batch(1).placeholder);
    EXPECT_STREQ(rig.Batch(1).name.c_str(), "Hole");
    EXPECT_EQ(rig.Batch(1).width, 0);
    EXPECT_TRUE(rig.Batch(1).entries.empty());
    // The first batch of a name takes every link.
    EXPECT_EQ(strip.referenceCount, 2u);
    EXPECT_EQ(rig.Batch(2).referenceCount, 0u);

    ASSERT_EQ(rig.reader.GetSubViews().size(), 2u);
    const GX::ZSSubView& a = rig.View(0);
    EXPECT_STREQ(a.name.c_str(), "A");
    // The later "Rect" reads over the earlier one, keeping what it does not give.
    EXPECT_EQ(a.rect.left, 10);
    EXPECT_EQ(a.rect.right, 60);
    EXPECT_EQ(a.rect.top, 2);
    EXPECT_EQ(a.rect.bottom, 6);
    EXPECT_EQ(a.verticalAlignment, GX::eAllignBottom);
    EXPECT_EQ(a.horizontalAlignment, GX::eAllignSpread);
    EXPECT_EQ(a.repeatCount, 3);
    EXPECT_EQ(a.batch, &strip);
    EXPECT_EQ(a.horizontalStep, -1.0);
    EXPECT_EQ(a.verticalStep, -1.0);
    ASSERT_EQ(a.children.size(), 2u);
    // A name without "Num" keeps -1; "Num" without a name is not stored.
    EXPECT_EQ(a.children[0].repeatCount, -1);
    EXPECT_EQ(a.children[0].batch, &strip);
    EXPECT_EQ(a.children[0].horizontalAlignment, GX::eAllignCenter);
    EXPECT_EQ(a.children[0].verticalAlignment, GX::eAllignTop);
    EXPECT_EQ(a.children[1].repeatCount, -1);
    EXPECT_TRUE(a.children[1].batchName.empty());
    EXPECT_EQ(a.children[1].batch, nullptr);
    EXPECT_EQ(a.children[1].verticalAlignment, -1);
    const GX::ZSSubView& b = rig.View(1);
    EXPECT_EQ(b.horizontalAlignment, GX::eAllignRight);
    EXPECT_EQ(b.verticalAlignment, GX::eAllignCenter);
    EXPECT_EQ(b.batch, nullptr);
}

TEST(SubViewReader, TheFirstTemplateOfANameFillsEveryEntry)
{
    ReadRig rig("<Control_Template_Batch_List><Control_Template_Batch Name=\"S\">"
                "<Control_Template_Data Name=\"K\"/><Control_Template_Data Name=\"L\"/>"
                "<Control_Template_Data Type=\"PlaceHolder\"/></Control_Template_Batch>"
                "<Control_Template_Batch Name=\"T\"><Control_Template_Data Name=\"K\"/></Control_Template_Batch>"
                "</Control_Template_Batch_List>");
    auto first = Template("K"), second = Template("K");
    rig.reader.LinkTemplateControl("K", first.get());
    rig.reader.LinkTemplateControl("K", second.get());
    rig.reader.LinkTemplateControl("", second.get());
    rig.reader.LinkTemplateControl(nullptr, second.get());
    rig.reader.LinkTemplateControl("L", nullptr);
    EXPECT_EQ(rig.Batch(0).entries[0].templateControl, first.get());
    EXPECT_EQ(rig.Batch(1).entries[0].templateControl, first.get());
    EXPECT_EQ(rig.Batch(0).entries[1].templateControl, nullptr);
    // An entry without a name takes no template, even one offered without a name.
    EXPECT_EQ(rig.Batch(0).entries[2].templateControl, nullptr);
}

// Children before their parent, repeats outer, entries inner; numbers count
// per template over the whole build, placeholders get " 1" and count nothing.
TEST(SubViewReader, BuildNumbersInstancesAcrossSubViews)
{
    ReadRig rig("<Control_Template_Batch_List><Control_Template_Batch Name=\"S\">"
                "<Control_Template_Data Name=\"K\"/><Control_Template_Data Name=\"Hole\" Type=\"PlaceHolder\"/>"
                "<Control_Template_Data Name=\"Missing\"/></Control_Template_Batch>"
                "<Control_Template_Batch Name=\"One\"><Control_Template_Data Name=\"K\"/></Control_Template_Batch>"
                "</Control_Template_Batch_List>"
                "<SubViewRect_List>"
                "<SubViewRect Name=\"A\"><Control_Template_Batch_Data Name=\"One\" Num=\"4\"/>"
                "<SubViewRect_List><SubViewRect Name=\"N\"><Control_Template_Batch_Data Name=\"S\" Num=\"2\"/>"
                "</SubViewRect></SubViewRect_List></SubViewRect>"
                "<SubViewRect Name=\"B\"><Control_Template_Batch_Data Name=\"One\" Num=\"4\"/></SubViewRect>"
                "</SubViewRect_List>");
    auto k = Template("K"), hole = Template("Hole");
    rig.reader.LinkTemplateControl("K", k.get());
    rig.reader.LinkTemplateControl("Hole", hole.get());
    RecordingCallbacks callbacks;
    rig.reader.BuildSubViewsControls(&callbacks, &callbacks);
    const std::vector<std::string> expectedStart = {
        "fix N data",        "create N 0.0 ' 1'", "move N 0.0 K 1",    "create N 0.1 ' 1'",
        "move N 0.1 Hole 1", "create N 0.2 ' 1'", "move N 0.2  1",     "create N 1.0 ' 2'",
        "move N 1.0 K 2",    "create N 1.1 ' 1'", "move N 1.1 Hole 1", "create N 1.2 ' 1'",
        "move N 1.2  1",     "fix A data",        "create A 0.0 ' 3'", "move A 0.0 K 3"};
    ASSERT_GE(callbacks.calls.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(callbacks.calls.begin(), callbacks.calls.begin() + expectedStart.size()),
              expectedStart);
    std::vector<std::string> ks;
    for (const std::string& n : callbacks.Names())
        if (n.rfind("K ", 0) == 0)
            ks.push_back(n);
    EXPECT_EQ(ks, (std::vector<std::string>{"K 1", "K 2", "K 3", "K 4", "K 5", "K 6", "K 7", "K 8", "K 9", "K 10"}));
    // Null controls are neither named nor moved.
    callbacks.calls.clear();
    callbacks.make = false;
    rig.reader.BuildSubViewsControls(&callbacks, nullptr);
    EXPECT_EQ(std::count_if(callbacks.calls.begin(), callbacks.calls.end(),
                            [](const std::string& c) { return c.rfind("move", 0) == 0; }),
              0);
    EXPECT_EQ(callbacks.calls.size(), 3u + 6u + 4u + 4u);
}

// No count, a count of 0 or any negative count builds nothing, not even
// the layout; a huge count is held to the repeat cap.
TEST(SubViewReader, CountsThatBuildNothingOrAreCapped)
{
    const struct {
        const char* num;
        size_t creates;
    } cases[] = {{nullptr, 0},       {"0", 0}, {"-1", 0}, {"-7", 0},
                 {"-2147483648", 0}, {"1", 1}, {"3", 3},  {"2147483647", size_t(GX::ZCReader::kMaxRepeats)}};
    for (const auto& c : cases) {
        const std::string num = c.num != nullptr ? std::string(" Num=\"") + c.num + "\"" : "";
        ReadRig rig("<Control_Template_Batch_List><Control_Template_Batch Name=\"S\">"
                    "<Control_Template_Data Name=\"K\"/></Control_Template_Batch></Control_Template_Batch_List>"
                    "<SubViewRect_List><SubViewRect Name=\"A\"><Control_Template_Batch_Data Name=\"S\"" +
                    num + "/></SubViewRect></SubViewRect_List>");
        RecordingCallbacks callbacks;
        callbacks.make = false;
        rig.reader.BuildSubViewsControls(&callbacks, nullptr);
        const size_t fixes = std::count(callbacks.calls.begin(), callbacks.calls.end(), "fix A");
        EXPECT_EQ(fixes, c.creates > 0 ? 1u : 0u) << (c.num ? c.num : "none");
        EXPECT_EQ(callbacks.calls.size() - fixes, c.creates) << (c.num ? c.num : "none");
    }
}

TEST(SubViewReader, NestingDeeperThanTheCapIsNotRead)
{
    std::string open, close;
    for (unsigned i = 0; i < GX::ZCReader::kMaxSubViewDepth + 50; ++i) {
        open += "<SubViewRect_List><SubViewRect Name=\"d" + std::to_string(i) + "\">";
        close += "</SubViewRect></SubViewRect_List>";
    }
    auto root = Parse("<GUITree>" + open + close + "</GUITree>");
    GX::ZCReader reader(nullptr);
    reader.ReadSubViewRectList((*root)[0]);
    unsigned depth = 0;
    for (const GX::ZSSubView* v = &reader.GetSubViews().at(0); !v->children.empty(); v = &v->children[0])
        ++depth;
    EXPECT_EQ(depth + 1, GX::ZCReader::kMaxSubViewDepth);
    reader.LinkSubViewsToBatches();
    RecordingCallbacks callbacks;
    reader.BuildSubViewsControls(&callbacks, nullptr);
    EXPECT_TRUE(callbacks.calls.empty());
}

TEST(SubViewReader, CallbacksAndSubViewsKeepTheirSlots)
{
    using tolva_test::Slot;
    EXPECT_EQ(Slot(&GX::ZISubViewCallbacks::OnFixWindowPos), 1);
    EXPECT_EQ(Slot(&GX::ZISubViewCallbacks::OnCreateControl), 2);
    EXPECT_EQ(Slot(&GX::ZISubViewCallbacks::MoveControl), 3);
    EXPECT_EQ(Slot(&tl::ZCSubView::OnFixWindowPos), 1);
    EXPECT_EQ(Slot(&tl::ZCSubView::OnCreateControl), 2);
    EXPECT_EQ(Slot(&tl::ZCSubView::MoveControl), 3);
    EXPECT_EQ(Slot(&tl::ZCControlsBatch::ReadFromXML), 1);
    EXPECT_EQ(Slot(&tl::ZCControlsBatch::WriteToXML), 2);
}
