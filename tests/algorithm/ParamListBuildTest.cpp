// Building the parameter list from a ParamXML written by python: the count
// and names computed there, the order of the map hooks, the draw-class table
// and the maps the algorithm keeps.
#include "ParamShellRig.h"
#include "support/ParamDoubles.h"

#include "graph/GraphItemCreators.h"

#include <boost/filesystem.hpp>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::IntGraphData;
using tolva_test::ParamShellRig;

namespace {

// Asks for one name per index up to GetNumParams, so it gives an empty vector when the list was
// not built. The buffer is new in each pass, so no text carries over from the parameter before.
std::vector<std::string> Names(tolva_test::ParamAlgorithm& alg)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < alg.GetNumParams(); ++i) {
        tl::ZCFixedString<127> name;
        alg.GetParamName(i, name);
        names.emplace_back(name.c_str());
    }
    return names;
}

// Makes nothing, so a null extension after a build shows that this creator ran in place of the
// library's. Its address also serves as the value to look for in the map.
tl::ZCParamExtension* MakeOwnMeter(tl::ZTResContainerType*&)
{
    return nullptr;
}

// The creator the library registered at load for a draw-class name.
tl::ZTGraphDataCreator LibraryCreator(const char* name)
{
    // Compares the text and not the pointers, and gives null for a name that is not in the list.
    // The restore below relies on this list still holding the library's creator after a
    // replacement.
    for (const auto& item : tl::Controls::GetGraphItemCreators())
        if (std::string(item.name) == name)
            return item.create;
    return nullptr;
}

// Gives a draw class the library's own creator back after a test replaced it.
struct DrawClassRegistration {
    explicit DrawClassRegistration(const char* name, tl::ZTGraphDataCreator creator) : name(name)
    {
        // Not tied to any algorithm, so the replacement would also reach rigs built later. The
        // destructor undoes it at the end of the scope.
        result = tl::SetLibraryDrawClassCreator(name, creator);
    }
    ~DrawClassRegistration() { tl::SetLibraryDrawClassCreator(name, LibraryCreator(name)); }
    // The pointer is kept, not the text, so the name must outlive this object; a string literal
    // does.
    const char* name;
    int result;
};

} // namespace

TEST(ParamListBuild, CountAndNamesMatchTheDocument)
{
    for (const char* kind : {"five", "sizes"}) {
        ParamShellRig rig(kind);
        // Nothing in the rig builds the list, so this call must come before the count, the names
        // and the arrays are read.
        EXPECT_EQ(rig.alg->PrepareParameterVec(), 0) << kind;
        const auto& expected = rig.bundle.expected;
        EXPECT_EQ(rig.alg->GetNumParams(), expected["count"].get<uint32_t>()) << kind;
        EXPECT_EQ(Names(*rig.alg), expected["names"].get<std::vector<std::string>>()) << kind;
        const auto& arrays = rig.alg->GetParamArrayMap();
        // Checked with ASSERT because at() on the next line would throw if "Band" were missing.
        ASSERT_EQ(arrays.count(tl::ZCFixedString<127>("Band")), 1u);
        EXPECT_EQ(arrays.at(tl::ZCFixedString<127>("Band")).m_Count, 4);
        // The array inherits its scale from the template.
        EXPECT_NEAR(rig.alg->StateToRealWorld(0, 0.0), -144.0, 1e-9);
        EXPECT_NEAR(rig.alg->StateToRealWorld(4, 1000.0), 20000.0, 1e-6);
    }
}

TEST(ParamListBuild, HooksRunInOrderAfterTheLibrarysEntries)
{
    ParamShellRig rig;
    // Filled inside the hook, which captures it by reference; it stays null if the hook does not
    // run.
    tl::ZTParamExtensionCreator libraryMeter = nullptr;
    rig.alg->extensionHook = [&](tl::ZTParamExtensionFactoryMap& map) {
        // operator[] inserts a null creator when the name is missing, so a map without the
        // library's "Meter" leaves null here and fails the check below.
        libraryMeter = map[tl::ZCFixedString<127>("Meter")];
        map[tl::ZCFixedString<127>("Meter")] = &MakeOwnMeter;
    };
    rig.alg->PrepareParameterVec();
    // Comparing the whole vector also catches a hook that is skipped or runs twice, not just a
    // wrong order.
    EXPECT_EQ(rig.alg->hooks, (std::vector<std::string>{"display", "scale", "draw", "mouse", "extension"}));
    EXPECT_NE(libraryMeter, nullptr) << "the library's meter was in the map before the hook";
    // The hook's creator replaced it for the whole document: it makes nothing.
    EXPECT_EQ(rig.alg->GetParamExtension(4), nullptr);
    // The maps stay members after the build.
    EXPECT_EQ(rig.alg->GetParamExtensionFactoryMap().at(tl::ZCFixedString<127>("Meter")), &MakeOwnMeter);
    // Assigning to the existing "Meter" key replaced its value and added no entry, so the size is
    // still the one the library filled in.
    EXPECT_EQ(rig.alg->GetParamExtensionFactoryMap().size(), 8u);
}

TEST(ParamListBuild, LibraryExtensionsAreCreatedByExactName)
{
    ParamShellRig rig;
    rig.alg->PrepareParameterVec();
    // Counterpart of the test above: with no hook set, parameter 4 gets a real extension, while
    // parameter 0 has none.
    EXPECT_NE(rig.alg->GetParamExtension(4), nullptr) << "\"Meter\" on Gain";
    EXPECT_EQ(rig.alg->GetParamExtension(0), nullptr);
}

TEST(ParamListBuild, DrawClassesComeFromTheTableOrTheHook)
{
    {
        // The library registers its graph items at load.
        ParamShellRig rig;
        rig.alg->PrepareParameterVec();
        const auto& items = tl::Controls::GetGraphItemCreators();
        // The equal size, together with the look-up of each name below, rules out extra entries as
        // well as missing ones.
        EXPECT_EQ(rig.alg->GetDrawClassFactoryMap().size(), items.size());
        for (const auto& item : items)
            EXPECT_EQ(rig.alg->GetDrawClassFactoryMap().count(tl::ZCFixedString<127>(item.name)), 1u) << item.name;
        EXPECT_NE(rig.alg->GetParamGraphData(0), nullptr);
        // The pointer was just found not to be null, so a failed cast means that the object is of
        // another class than the test's.
        EXPECT_EQ(dynamic_cast<IntGraphData*>(rig.alg->GetParamGraphData(0)), nullptr);
    }
    {
        ParamShellRig rig;
        // The hook may overwrite a library entry, and it runs before the graph data is created, so
        // parameter 0 already gets the test's class.
        rig.alg->drawHook = [](tl::ZTDrawClassFactoryMap& map) {
            map[tl::ZCFixedString<127>("GraphData_long")] = &IntGraphData::Create;
        };
        rig.alg->PrepareParameterVec();
        EXPECT_NE(dynamic_cast<IntGraphData*>(rig.alg->GetParamGraphData(0)), nullptr);
        EXPECT_EQ(rig.alg->GetParamGraphSize(0), 4u);
    }
    {
        // Declared before the rig so that the creator is in place when the list is built. It is
        // undone at the end of this block, after the rig is gone.
        DrawClassRegistration registered("GraphData_long", &IntGraphData::Create);
        EXPECT_EQ(registered.result, 0);
        ParamShellRig rig;
        rig.alg->PrepareParameterVec();
        EXPECT_EQ(rig.alg->GetDrawClassFactoryMap().at(tl::ZCFixedString<127>("GraphData_long")),
                  &IntGraphData::Create);
        EXPECT_NE(dynamic_cast<IntGraphData*>(rig.alg->GetParamGraphData(3)), nullptr);
    }
    // The call replaces creators of known names and adds no new ones. As both calls are refused,
    // there is nothing to put back.
    EXPECT_EQ(tl::SetLibraryDrawClassCreator("GraphData_short", &IntGraphData::Create), tl::eValueNotFound);
    EXPECT_EQ(tl::SetLibraryDrawClassCreator(nullptr, &IntGraphData::Create), tl::eValueNotFound);
    // With 19 names the valid indexes run from 0 to 18, and index 19 must answer null instead of
    // reading past the table.
    ASSERT_EQ(tl::NumLibraryDrawClassNames(), 19u);
    EXPECT_STREQ(tl::LibraryDrawClassName(0), "GraphData_Point");
    EXPECT_STREQ(tl::LibraryDrawClassName(7), "DrawColorRect");
    EXPECT_STREQ(tl::LibraryDrawClassName(18), "DrawOvalSeries");
    EXPECT_EQ(tl::LibraryDrawClassName(19), nullptr);
}

TEST(ParamListBuild, FinishCreateBuildsTheListAndAMissingDocumentAnswersItsCode)
{
    ParamShellRig rig;
    EXPECT_EQ(rig.alg->FinishCreate(), 0);
    EXPECT_EQ(rig.alg->GetNumParams(), 5u);
    tolva_test::ParamShellRig other;
    // Each rig has a bundle in a temporary folder made for it, so removing the document here
    // leaves the first rig's list alone.
    boost::filesystem::remove_all(other.bundle.path + "/Contents/Resources/ParamXML");
    // Any code but 0 will do here. What matters with it is that the failed build leaves an empty
    // list.
    EXPECT_NE(other.alg->PrepareParameterVec(), 0);
    EXPECT_EQ(other.alg->GetNumParams(), 0u);
}
