#include "xml/ZCXPathUtils.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;
using XML::ZCXPathUtils;

namespace {

struct Doc {
    CXMLElement root;
    explicit Doc(const std::string& text)
    {
        XML::CXMLTreeBuilder builder(root);
        EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0);
    }
};

// The "n" attributes of the selected elements, space separated.
std::string Select(CXMLElement& root, const char* path, const char* separators = nullptr)
{
    std::vector<CXMLElement*> found;
    EXPECT_EQ(ZCXPathUtils::GetXPathElements(&root, found, path, separators), 0);
    std::string out;
    for (CXMLElement* e : found) {
        std::string n;
        e->GetAttrib("n", n);
        out += (out.empty() ? "" : " ") + n;
    }
    return out;
}

} // namespace

TEST(ZCXPathUtils, SelectsStepsFiltersAndAnyDepth)
{
    Doc doc("<GUI n='gui'>"
            "<Skins n='skins'><Skin n='s1' ID='7'/><Skin n='s2' ID='8'><Skin n='inner'/></Skin><Skin n='s3'/></Skins>"
            "<Views n='views'><Group n='g'><Rect n='deep' ID='7'/></Group><Rect n='direct'/></Views>"
            "</GUI>");
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/Skins/Skin", "s1 s2 s3"},
        {"Skins/Skin[@ID=\"8\"]", "s2"},
        {"/Skins/Skin[@ID=\"9\"]", ""},
        {"Views/Rect", "direct"},
        {"Views//Rect", "deep direct"},
        {"Views//Rect[@ID=\"7\"]", "deep"},
        {"Skin", "s1 s2 s3"},           // the outermost of a name only
        {"GUI", "gui"},                 // the root itself is a candidate
        {"/a/Skins", "skins"},          // a one-letter step is ignored
        {"GUI//Views//Rect", "direct"}, // only the first "//" searches at any depth
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(doc.root, c.path), c.expected) << c.path;

    EXPECT_EQ(Select(doc.root, "Skins|Skin", "|"), "s1 s2 s3");
    std::vector<CXMLElement*> kept{&doc.root};
    ZCXPathUtils::GetXPathElements(&doc.root, kept, "/");
    EXPECT_EQ(kept.size(), 1u); // no steps: the vector is left alone
}

TEST(ZCXPathUtils, LongStepsAreCutNotOverflowed)
{
    std::string name(100, 'N');
    std::string attrib(100, 'A');
    std::string value(120, 'v');
    Doc doc("<r><" + name.substr(0, 63) + " n='hit' " + attrib.substr(0, 31) + "='" + value + "'/></r>");
    std::string path = "/" + name + "[@" + attrib + "=\"" + value + "\"]";
    EXPECT_EQ(Select(doc.root, path.c_str()), "hit");
    std::string huge =
        "/" + std::string(5000, 'N') + "[@" + std::string(5000, 'A') + "=\"" + std::string(5000, 'v') + "\"]";
    EXPECT_EQ(Select(doc.root, huge.c_str()), "");

    // Forty two-byte characters: the element keeps 62 bytes, and so does the step.
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "\xC3\xA9";
    Doc utf8("<r><" + wide + " n='wide' ID='1'/></r>");
    EXPECT_EQ(Select(utf8.root, ("/" + wide).c_str()), "wide");
    EXPECT_EQ(Select(utf8.root, ("/" + wide + "[@ID=\"1\"]").c_str()), "wide");
}

TEST(ZCXPathUtils, ParentAndIndexForm)
{
    Doc doc("<r><Skins><x/><Skin n='a'/><Skin n='b'/></Skins></r>");
    std::vector<ZCXPathUtils::ParentAndIndex> found;
    ZCXPathUtils::GetXPathElements(&doc.root, found, "/Skins/Skin");
    ASSERT_EQ(found.size(), 2u);
    CXMLElement* skins = doc.root[0];
    EXPECT_EQ(found[0].first, skins);
    EXPECT_EQ(found[0].second, 1u);
    EXPECT_EQ(found[1].second, 2u);
    CXMLElement empty("e", "");
    found.clear();
    EXPECT_EQ(ZCXPathUtils::GetXPathElements(&empty, found, "/Skins"), 0);
    EXPECT_TRUE(found.empty());
}
