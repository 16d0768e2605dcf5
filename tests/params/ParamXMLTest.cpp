// The parameter XML against fixtures that python's xml.etree writes from a
// table of expected records, and the written form checked by python.
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "params/ZCParamExtensionImage.h"
#include "params/ZCParamExtensionMatrix.h"
#include "params/ZCParamExtensionMenu.h"
#include "params/ZCParamExtensionMeter.h"
#include "params/sCONTROL_PARAMXML.h"
#include "support/ParamDoubles.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace tolva_test {
namespace {

namespace tl = TOLVA_NAMESPACE;

// The same script writes the fixtures and later checks the written XML, so both directions are
// measured against one table.
std::string FixtureScript()
{
    return ReadFile(std::string(TOLVA_TEST_SUPPORT_DIR) + "/param_fixtures.py");
}

// Gives the name the table uses for an extension. The derived meters are tested before the plain
// meter, because a dynamic_cast to the base also succeeds for them and would report a clip meter
// as Meter. No extension gives an empty string, which matches a row without an ext entry; an
// unknown class gives a question mark.
const char* ExtensionName(const tl::ZCParamExtension* e)
{
    if (e == nullptr)
        return "";
    if (dynamic_cast<const tl::ZCParamExtensionMeterWithClip*>(e))
        return "MeterWithClip";
    if (dynamic_cast<const tl::ZCParamExtensionAttenuationMeter*>(e))
        return "AttenuationMeter";
    if (dynamic_cast<const tl::ZCParamExtensionBoostAttenMeter*>(e))
        return "BoostAttenMeter";
    if (dynamic_cast<const tl::ZCParamExtensionMeter*>(e))
        return "Meter";
    if (dynamic_cast<const tl::ZCParamExtensionDynamicMarkers*>(e))
        return "DynamicMarkers";
    if (dynamic_cast<const tl::ZCParamExtensionImage*>(e))
        return "ImageList";
    if (dynamic_cast<const tl::ZCParamExtensionMatrix*>(e))
        return "Matrix";
    if (dynamic_cast<const tl::ZCParamExtensionMenu*>(e))
        return "Menu";
    return "?";
}

// The maps the algorithm prepares: the library's display functions and
// extensions, and a graph item under the draw-class name the XML builds.
struct Maps {
    // The scale and mouse delta maps are left empty, so the fixtures have to do without functions
    // supplied by a plug-in.
    Maps()
    {
        tl::AddLibraryDisplayFunctions(display);
        tl::AddLibraryParamExtensions(extensions);
        drawClasses["GraphData_long"] = &IntGraphData::Create;
    }
    int Read(const tl::XML::CXMLElement* root, std::vector<tl::sCONTROL_PARAM>& params, tl::ZTParamArrayMap& arrays)
    {
        return tl::ReadParametersXML(root, display, scale, mouseDelta, drawClasses, extensions, nullptr, params,
                                     arrays);
    }
    tl::ZTDisplayFunctionsMap display;
    tl::ZTUserScaleFunctionsMap scale;
    tl::ZTMouseDeltaFunctionsMap mouseDelta;
    tl::ZTDrawClassFactoryMap drawClasses;
    tl::ZTParamExtensionFactoryMap extensions;
};

// Returns the builder's status and leaves the check to the caller, with 0 for success. The tree
// goes into an element the caller owns and must keep alive while reading from it.
int Parse(const std::string& text, tl::XML::CXMLElement& root)
{
    tl::XML::CXMLTreeBuilder builder(root);
    return builder.BuildFromSingleBuffer(text.data(), text.size());
}

// Whole numbers in the JSON are converted as well, so a row may hold 1 as well as 1.0.
std::vector<double> Doubles(const nlohmann::json& list)
{
    std::vector<double> out;
    for (const auto& v : list)
        out.push_back(v.get<double>());
    return out;
}

// Writes every record as a "Parameter" child of one root.
std::string WriteAll(const std::vector<tl::sCONTROL_PARAM>& params, Maps& maps)
{
    tl::XML::CXMLElement root("Parameters", "");
    // One writer serves the whole list, so ReadDataFromMembers has to replace what it took from
    // the record before. Anything left over would turn up in the next element.
    tl::sCONTROL_PARAMXML writer(nullptr, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses, maps.extensions);
    for (const tl::sCONTROL_PARAM& p : params) {
        auto* element = new tl::XML::CXMLElement("Parameter", "");
        // The root takes over the element, so it is not deleted here.
        root.push_back(element);
        writer.ReadDataFromMembers(p);
        writer.WriteToXML(element);
    }
    std::string text;
    tl::XML::WriteXMLToString(text, &root, false, true, 0);
    return text;
}

// Creates a fresh directory per test, lets python write the XML and the expected values into it,
// and parses both. A failed assertion in SetUp keeps the test body from running on half-built
// fixtures.
class ParamXMLFixture : public testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempDir("params");
        ProcessResult r = RunPython(FixtureScript(), {"write", dir});
        ASSERT_EQ(r.status, 0) << r.out;
        // A second opinion on the input: if this fails, the fixture is malformed and the parser
        // under test is not to blame.
        ASSERT_EQ(RunProgram({"xmllint", "--noout", dir + "/params.xml"}).status, 0);
        expected = nlohmann::json::parse(ReadFile(dir + "/expected.json"));
        ASSERT_EQ(Parse(ReadFile(dir + "/params.xml"), root), 0);
    }

    std::string dir;
    nlohmann::json expected;
    tl::XML::CXMLElement root;
    // As a fixture member it outlives the records the tests build from the XML, including their
    // images and menus.
    RecordingViewServices views;
    Maps maps;
};

// Compares each record with its row in the table, then the array index, the meter settings and the
// image list in detail.
TEST_F(ParamXMLFixture, BuildsTheRecordsOfTheTable)
{
    std::vector<tl::sCONTROL_PARAM> params;
    tl::ZTParamArrayMap arrays;
    ASSERT_EQ(maps.Read(&root, params, arrays), 0);
    ASSERT_EQ(params.size(), expected.size());
    // The count worked out in advance must agree with what was really built, including the
    // elements that expand into arrays.
    EXPECT_EQ(params.size(), tl::PreCalcNumParamsFromXML(&root));

    for (std::size_t i = 0; i < params.size(); ++i) {
        const tl::sCONTROL_PARAM& p = params[i];
        const nlohmann::json& e = expected[i];
        SCOPED_TRACE(e["name"].get<std::string>());
        EXPECT_EQ(p.m_Name, e["name"].get<std::string>());
        EXPECT_EQ(p.GetFlags(), e.value("flags", 0u));
        // Two ways of handling a missing key are used in this loop. Under contains, a row without
        // the key skips the check; with value, the default is itself the expected result. A row
        // without scale must thus really have the type None, whereas one without states says
        // nothing about the number of states.
        if (e.contains("states")) {
            EXPECT_EQ(p.GetNumStates(), e["states"].get<int>());
        }
        EXPECT_EQ(p.GetScaleType(), e.value("scale", std::string("None")));
        if (e.contains("label")) {
            EXPECT_EQ(p.m_LabelString, e["label"].get<std::string>());
        }
        if (e.contains("units")) {
            EXPECT_EQ(p.m_UnitsString, e["units"].get<std::string>());
        }
        if (e.contains("initial")) {
            EXPECT_DOUBLE_EQ(p.m_dInitialRealWorld, e["initial"].get<double>());
        }
        if (e.contains("reset")) {
            EXPECT_DOUBLE_EQ(p.m_dResetRealWorld, e["reset"].get<double>());
        }
        if (e.contains("realWorld")) {
            EXPECT_EQ(p.GetScaleInfo().m_dvRealWorld, Doubles(e["realWorld"]));
        }
        if (e.contains("state")) {
            EXPECT_EQ(p.GetScaleInfo().m_dvState, Doubles(e["state"]));
        }
        if (e.contains("strings")) {
            std::vector<std::string> strings;
            for (const auto& s : p.m_svDisplayNames)
                strings.push_back(s.c_str());
            EXPECT_EQ(strings, e["strings"].get<std::vector<std::string>>());
        }
        EXPECT_EQ(p.GetLinkGroups(), e.value("linkGroups", std::vector<int>{}));
        const auto controlled = e.value("controlled", nlohmann::json::array());
        // Fatal, because the loop below uses the table's size to index the record's groups.
        ASSERT_EQ(p.GetControlledLinkGroups().size(), controlled.size());
        for (std::size_t g = 0; g < controlled.size(); ++g) {
            EXPECT_EQ(p.GetControlledLinkGroups()[g].m_GroupNumbers, controlled[g]["groups"].get<std::vector<int>>());
            EXPECT_EQ(p.GetControlledLinkGroups()[g].m_LinkEnabledValue, controlled[g]["enabled"].get<double>());
            EXPECT_EQ(p.GetControlledLinkGroups()[g].m_LinkFunction, controlled[g]["function"].get<std::string>());
        }
        EXPECT_EQ(p.GetMouseAccelerationValue(), e.value("acceleration", -1.0));
        EXPECT_EQ(p.GetDisabledMode(tl::eSetupA), e.value("disabled", 0));
        EXPECT_EQ(p.GetDisabledMode(tl::eSetupB), e.value("disabled", 0));
        EXPECT_STREQ(ExtensionName(p.GetParamExtension()), e.value("ext", std::string()).c_str());
        if (p.GetParamExtension() != nullptr) {
            // The record's extension works on its own setup-A data.
            EXPECT_EQ(p.GetParamExtension()->GetDataPtr(), p.GetParamExtensionData(tl::eSetupA));
        }
        const int graph = e.value("graph", -1);
        // A row without a graph entry reads as -1 and means that no graph object may exist, which
        // differs from a graph of size 0.
        if (graph < 0) {
            EXPECT_EQ(p.GetGraphDataObject(tl::eSetupA), nullptr);
        } else {
            for (tl::EPluginSetup s : {tl::eSetupA, tl::eSetupB}) {
                auto* item = dynamic_cast<IntGraphData*>(p.GetGraphDataObject(s));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(p.GetGraphSize(s), unsigned(graph));
                // Finishing must have happened once for this object, neither skipped nor repeated.
                EXPECT_EQ(item->m_Finished, 1);
            }
            // The setups need separate objects; with a shared one, editing setup A would change
            // setup B too.
            EXPECT_NE(p.GetGraphDataObject(tl::eSetupA), p.GetGraphDataObject(tl::eSetupB));
        }
    }

    ASSERT_EQ(arrays.size(), 2u);
    // The arrays lie next to each other: Band takes records 5 to 7, so the following array starts
    // at 5 + 3 = 8 and covers 8 and 9.
    EXPECT_EQ(arrays.at("Band").m_FirstIndex, 5);
    EXPECT_EQ(arrays.at("Band").m_Count, 3);
    EXPECT_EQ(arrays.at("Unknown Name").m_FirstIndex, 8);
    EXPECT_EQ(arrays.at("Unknown Name").m_Count, 2);

    // The meter's XML, as the table lists it.
    const nlohmann::json* meterRow = nullptr;
    // Remembers the position along with the row, because the record and its row share the same
    // index.
    std::size_t meterIndex = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i]["name"] == "Meter") {
            meterRow = &expected[i]["meter"];
            meterIndex = i;
        }
    ASSERT_NE(meterRow, nullptr);
    const auto* meter = dynamic_cast<const tl::ZCParamExtensionMeter*>(params[meterIndex].GetParamExtension());
    ASSERT_NE(meter, nullptr);
    const nlohmann::json& m = *meterRow;
    tl::TolvaMeterInfo info = meter->GetMeterInfo();
    EXPECT_EQ(info.orientation, m["orientation"].get<int>());
    EXPECT_EQ(info.meterType, m["type"].get<int>());
    EXPECT_EQ(info.displayInControlSurface, m["surface"].get<bool>());
    EXPECT_EQ(info.orderInControlSurface, m["order"].get<int>());
    EXPECT_FALSE(info.hasClip);
    // The flag picks the side: true asks for the native reset value and false for the dsp one, and
    // the two are set separately in the XML.
    EXPECT_EQ(meter->GetReadResetValue(true), m["native"].get<double>());
    EXPECT_EQ(meter->GetReadResetValue(false), m["dsp"].get<double>());
    EXPECT_EQ(meter->IsReadWithReset(), m["withReset"].get<bool>());
    EXPECT_EQ(meter->GetStatesReadOffset(), m["offset"].get<int>());
    EXPECT_EQ(meter->GetMultiplier(), m["multiplier"].get<double>());
    EXPECT_EQ(meter->GetRangeMin(), m["min"].get<double>());
    EXPECT_EQ(meter->GetRangeMax(), m["max"].get<double>());
    EXPECT_EQ(meter->GetOrigin(), m["origin"].get<double>());
    EXPECT_EQ(meter->GetAttackCoefficient(), m["attack"].get<double>());
    // The release coefficient against python's math.
    ProcessResult coef = RunPython("import sys, math\nx = float(sys.argv[1]) * 60 * 0.001\n"
                                   "print(repr(0.36787944117 ** (1 / x)))\n",
                                   {m["releaseMs"].dump()});
    ASSERT_EQ(coef.status, 0);
    // The time is turned into ticks, 60 a second, and the coefficient is the factor per tick that
    // leaves about 0.368 after that time. For example, 100 ms are 6 ticks, which gives
    // 0.368^(1/6), about 0.846. The repr output reads back as the same double, so the text costs
    // no precision.
    EXPECT_DOUBLE_EQ(meter->GetReleaseCoefficient(), nlohmann::json::parse(coef.out).get<double>());

    // The image list: two images and the valid animation, in document order.
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i]["name"] == "ExtImageList") {
            const auto* images = dynamic_cast<const tl::ZCParamExtensionImage*>(params[i].GetParamExtension());
            ASSERT_NE(images, nullptr);
            ASSERT_EQ(images->GetImageDataSize(), 3u);
            EXPECT_EQ(images->GetImagePtr(0)->GetResID(), 1200);
            EXPECT_EQ(images->GetImagePtr(1)->GetResID(), 1300);
            EXPECT_EQ(images->GetImagePtr(2)->GetResID(), 1201);
            // An index below the first image gives null instead of reading outside the list.
            EXPECT_EQ(images->GetImagePtr(-1), nullptr);
        }
    // These count creations over the whole document, so they need not equal the number of entries
    // kept in this list.
    EXPECT_EQ(views.m_ImagesCreated, 3);
    EXPECT_EQ(views.m_AnimationsCreated, 2);
}

// Goes through three generations: the records read from the fixture are written, read and written
// again, then read and written once more. The first text is checked against the table, the last
// two against each other.
TEST_F(ParamXMLFixture, WrittenFormMatchesTheTableAndReadsBackToItself)
{
    std::vector<tl::sCONTROL_PARAM> params;
    tl::ZTParamArrayMap arrays;
    ASSERT_EQ(maps.Read(&root, params, arrays), 0);
    const std::string first = WriteAll(params, maps);
    // Saved to disk because xmllint and the python check read files, which tests the text
    // independently of the library's own parser.
    WriteFile(dir + "/written.xml", first);
    ASSERT_EQ(RunProgram({"xmllint", "--noout", dir + "/written.xml"}).status, 0);
    ProcessResult check = RunPython(FixtureScript(), {"check", dir, dir + "/written.xml"});
    EXPECT_EQ(check.status, 0) << check.out;

    tl::XML::CXMLElement again;
    ASSERT_EQ(Parse(first, again), 0);
    std::vector<tl::sCONTROL_PARAM> reread;
    tl::ZTParamArrayMap rereadArrays;
    ASSERT_EQ(maps.Read(&again, reread, rereadArrays), 0);
    ASSERT_EQ(reread.size(), params.size());
    // The real-world values are compared exactly, so the writer must print enough digits for a
    // double to come back unchanged.
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(reread[i].m_Name, params[i].m_Name);
        EXPECT_EQ(reread[i].GetFlags(), params[i].GetFlags());
        EXPECT_EQ(reread[i].m_dInitialRealWorld, params[i].m_dInitialRealWorld);
        EXPECT_EQ(reread[i].m_dResetRealWorld, params[i].m_dResetRealWorld);
        EXPECT_EQ(reread[i].GetScaleType(), params[i].GetScaleType());
    }
    // Images carry their id as text and as the attribute an image reads, so
    // they load again; a menu writes no type, so from the second write on the
    // form is a fixpoint.
    const std::string second = WriteAll(reread, maps);
    tl::XML::CXMLElement third;
    ASSERT_EQ(Parse(second, third), 0);
    std::vector<tl::sCONTROL_PARAM> thirdParams;
    tl::ZTParamArrayMap thirdArrays;
    ASSERT_EQ(maps.Read(&third, thirdParams, thirdArrays), 0);
    // Compares the second and third texts, not the first. Using EXPECT_TRUE on the comparison
    // keeps both whole documents out of the failure message.
    EXPECT_TRUE(WriteAll(thirdParams, maps) == second);
    EXPECT_NE(first.find("<Image ResID=\"1201\">1201</Image>"), std::string::npos);
    EXPECT_NE(second.find("<Image ResID=\"1201\">1201</Image>"), std::string::npos);
}

} // namespace
} // namespace tolva_test
