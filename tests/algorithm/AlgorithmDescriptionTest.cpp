// The algorithm description read at construction, checked against the table
// the fixture script keeps.
#include "support/AlgorithmFixtures.h"
#include "support/TestAlgorithm.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <vector>

namespace tl = TOLVA_NAMESPACE;
using tolva_test::AlgorithmBundleScope;
using tolva_test::TestAlgorithm;

namespace {

// Reduces the codes to plain numbers that can be compared with the JSON arrays. Order and
// duplicates are kept, so the test also fails if the same codes come back in another order.
std::vector<uint32_t> Codes(const std::vector<tl::ZCFourCC>& codes)
{
    std::vector<uint32_t> values;
    for (const tl::ZCFourCC& code : codes)
        values.push_back(code.Value());
    return values;
}

} // namespace

TEST(AlgorithmDescription, MembersFollowTheDescriptionOfEachFixture)
{
    for (const char* kind : {"full", "bare", "thread", "none"}) {
        // Adds the fixture's name to any failure inside the loop, which would otherwise not show
        // which of the four kinds it came from.
        SCOPED_TRACE(kind);
        AlgorithmBundleScope bundle(kind);
        TestAlgorithm alg(bundle.info, bundle.Container());
        // The table is const, so operator[] cannot add a missing key. Each fixture, "none"
        // included, must therefore list all the keys read below.
        const nlohmann::json& e = bundle.Expected();
        EXPECT_EQ(alg.GetAlgName().c_str(), e["name"].get<std::string>());
        tl::ZCFixedString<63> name;
        EXPECT_EQ(alg.GetAlgNameOfLength(3, name), 0);
        EXPECT_EQ(name.c_str(), e["short"].get<std::string>());
        EXPECT_EQ(alg.GetAlgNameOfLength(31, name), 0);
        EXPECT_EQ(name.c_str(), e["name31"].get<std::string>());
        EXPECT_EQ(alg.GetUserManualName().c_str(), e["manual"].get<std::string>());
        EXPECT_EQ(alg.GetAlgType().Value(), e["type"].get<uint32_t>());
        EXPECT_EQ(Codes(alg.GetPresetCompatibleTypes()), e["presetTypes"].get<std::vector<uint32_t>>());
        EXPECT_EQ(Codes(alg.GetPresetCompatibleSubComps()), e["presetSubComps"].get<std::vector<uint32_t>>());
        EXPECT_EQ(alg.GetUndoLevel(), e["undoLevel"].get<uint32_t>());
        EXPECT_EQ(int(alg.GetUndoType()), e["undoType"].get<int>());
        EXPECT_EQ(alg.GetPresetResourceNumber(), e["presetResNum"].get<int>());
        EXPECT_EQ(alg.GetOptimalRefreshRate(), e["refreshRate"].get<uint32_t>());
        EXPECT_EQ(alg.IsVirtualInstrument(), e["virtual"].get<bool>());
        EXPECT_EQ(alg.GetOptionWord(), e["option"].get<uint32_t>());
        // Bit 0x2000 of the option word switches suspending off: an option of 0x2000 expects
        // false, an option of 0 expects true.
        EXPECT_EQ(alg.ShouldSuspendProcess(), (alg.GetOptionWord() & 0x2000) == 0);
    }
}

// Construction goes through without a description; the error shows only when ReadAlgXML is called
// directly and its code is looked at.
TEST(AlgorithmDescription, MissingDescriptionAnswersTheResourceCode)
{
    AlgorithmBundleScope bundle("none");
    TestAlgorithm alg(bundle.info, bundle.Container());
    EXPECT_NE(alg.ReadAlgXML(), 0);
}

// Builds a tree with one element in the wrong case, one correct element a level too deep and one
// real match. Reading "lower" or "nested" would show up in the name. The "none" fixture is used so
// that no name from a bundle's description gets mixed in.
TEST(AlgorithmDescription, OnlyDirectChildrenNamedExactlyAreRead)
{
    AlgorithmBundleScope bundle("none");
    TestAlgorithm alg(bundle.info, bundle.Container());
    tl::XML::CXMLElement root("AlgXML", "");
    auto* lower = new tl::XML::CXMLElement("calgorithm", "");
    lower->push_back(new tl::XML::CXMLElement("AlgName", "lower"));
    root.push_back(lower);
    auto* nested = new tl::XML::CXMLElement("Group", "");
    auto* inner = new tl::XML::CXMLElement("cALGORITHM", "");
    inner->push_back(new tl::XML::CXMLElement("AlgName", "nested"));
    nested->push_back(inner);
    root.push_back(nested);
    auto* real = new tl::XML::CXMLElement("cALGORITHM", "");
    real->push_back(new tl::XML::CXMLElement("AlgName", "first"));
    // A second AlgName in the same element: the later one wins, so "second" is expected.
    real->push_back(new tl::XML::CXMLElement("AlgName", "second"));
    root.push_back(real);
    alg.ReadFromXML(&root);
    EXPECT_STREQ(alg.GetAlgName().c_str(), "second");
    // The tree has no element for the manual name, which then follows the algorithm name.
    EXPECT_STREQ(alg.GetUserManualName().c_str(), "second");
}

// Lengths 3 and 31 are the ones shown to work above, so their neighbours 2, 4, 30 and 32 are tried
// here, along with zero, a negative length and the buffer's own size of 63. Besides answering -1,
// the call must leave the caller's string alone, hence the preset "kept".
TEST(AlgorithmDescription, NameOfOtherLengthsAnswersMinusOne)
{
    AlgorithmBundleScope bundle("full");
    TestAlgorithm alg(bundle.info, bundle.Container());
    for (int length : {0, 2, 4, 30, 32, 63, -1}) {
        tl::ZCFixedString<63> name("kept");
        EXPECT_EQ(alg.GetAlgNameOfLength(length, name), -1) << length;
        EXPECT_STREQ(name.c_str(), "kept");
    }
}
