/*
 * Covers XML trees kept in files, in objects that read and write themselves, and in resource
 * containers. The file tests go through ZCXMLFile and the ZCXMLable functions and check that
 * failures leave the target alone. The resource tests follow one parsed tree that is shared by its
 * users, counted per request and released by them, and a tree added in memory that is written out
 * as text. Text gives the string form by which trees are compared.
 */
#include "xml/XMLResource.h"
#include "files/RMResourceManager.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/ZCXMLFile.h"
#include "xml/ZCXMLSerializer.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

// The last test compares this string with a file the container wrote, so the options passed here
// must match the ones used for resources.
std::string Text(const XML::CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, true, 0);
    return out;
}

// Reads and writes one attribute.
class Probe : public XML::ZCXMLable {
public:
    void ReadFromXML(XML::CXMLElement* element) override
    {
        // Counts calls, so a test can tell that the object was never asked to read, not merely
        // that its value stayed the same.
        ++reads;
        element->GetAttrib("Value", value);
    }
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override
    {
        element->AddAttrib("Value", value.c_str());
        return element;
    }
    // Starts with a recognisable text, so that a value that was cleared or half read shows up.
    std::string value = "unchanged";
    int reads = 0;
};

} // namespace

TEST(XMLFile, RootNamesReadWriteAndFailures)
{
    const std::string dir = tolva_test::MakeTempDir("xmlfile");
    tolva_test::WriteFile(dir + "/Prefs.xml", "<?xml version=\"1.0\"?>\n<Prefs A=\"1\"><Item>text</Item></Prefs>");
    ZCXMLFile settings(FM::ZCStPath((dir + "/Settings.xml").c_str()));
    // With no file read yet, the root is named after the file, without folder or extension.
    EXPECT_STREQ("Settings", settings.GetXML().GetNameText());
    EXPECT_EQ(eFMFileNotFound, settings.Read());
    EXPECT_FALSE(settings.IsValid());

    ZCXMLFile prefs(FM::ZCStPath((dir + "/Prefs.xml").c_str()));
    ASSERT_EQ(eNoErr, prefs.Read());
    EXPECT_STREQ("Prefs", prefs.GetXML().GetNameText());
    // Taken before copy overwrites the same file, as the reference for the tree read back.
    const std::string before = Text(prefs.GetXML());
    // Write then read back gives the same tree; the declaration is not written.
    ZCXMLFile copy(prefs);
    EXPECT_EQ(eNoErr, copy.Write());
    // The file made above began with a declaration, so its absence shows that the write really
    // replaced the content.
    EXPECT_EQ(std::string::npos, tolva_test::ReadFile(dir + "/Prefs.xml").find("<?xml"));
    EXPECT_EQ(eNoErr, copy.Read());
    EXPECT_EQ(before, Text(copy.GetXML()));
    auto r = tolva_test::RunProgram({"/usr/bin/xmllint", "--noout", dir + "/Prefs.xml"});
    EXPECT_EQ(0, r.status);

    ZCXMLFile folder(FM::ZCStPath(dir.c_str()));
    // A folder gives the same code as a missing file.
    EXPECT_EQ(eFMFileNotFound, folder.Read());
}

TEST(XMLFile, SerializableObjectsFromAndToFiles)
{
    const std::string dir = tolva_test::MakeTempDir("xmlable");
    Probe out;
    out.value = "written";
    // The name passed here becomes the root element; the object itself only adds its attribute to
    // it.
    ASSERT_EQ(eNoErr, XML::WriteZCXMLableToFile(FM::ZCStPath((dir + "/p.xml").c_str()), out, "Probe"));
    Probe in;
    ASSERT_EQ(eNoErr, XML::ReadZCXMLableFromFile(FM::ZCStPath((dir + "/p.xml").c_str()), in));
    EXPECT_EQ("written", in.value);

    // A file that does not parse leaves the object untouched.
    tolva_test::WriteFile(dir + "/bad.xml", "<Probe Value=\"half\"><open></Probe>");
    tolva_test::WriteFile(dir + "/empty.xml", "");
    struct Case {
        const char* leaf;
        int code;
    } cases[] = {{"bad.xml", eXMLParserFailed}, {"empty.xml", -1039}, {"missing.xml", eFMFileNotFound}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf);
        Probe untouched;
        EXPECT_EQ(c.code, XML::ReadZCXMLableFromFile(FM::ZCStPath((dir + "/" + c.leaf).c_str()), untouched));
        // Zero calls means that parsing finishes before the object is handed the tree.
        EXPECT_EQ(0, untouched.reads);
        EXPECT_EQ("unchanged", untouched.value);
    }
}

TEST(XMLResources, ParsedOnceAndShared)
{
    // The fixture bundle is expected to hold GUIXML 1000 with the name given here, which the check
    // on Name below relies on.
    const std::string bundle = tolva_test::MakeBundleFixture("Xml", "plain");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 2);
    ASSERT_TRUE(container.IsValid());
    XML::CXMLElement *a = nullptr, *b = nullptr;
    {
        // The user keeps hold of what is loaded through it and lets go at the end of this block.
        // The check after the block depends on that.
        RM::ZCResContainerUser user(&container.GetResContainerRefRef());
        ASSERT_EQ(eNoErr, GetXMLResource(user, ZCResKey("GUIXML", "1000"), a));
        ASSERT_EQ(eNoErr, GetXMLResource(user, ZCResKey("GUIXML", "1000"), b));
        EXPECT_EQ(a, b);
        std::string name;
        EXPECT_TRUE(a->GetAttrib("Name", name));
        EXPECT_EQ("plain", name);
        // The second request returned the same tree but is counted again, so both have to be
        // released.
        EXPECT_EQ(2u, user.number_of_loaded_resources());
        // Raw bytes asked for while the tree is loaded conflict in tag.
        ZTResourceType* raw = nullptr;
        // Must run inside the block, while the parsed tree is still loaded under this key.
        EXPECT_EQ(eWrongObjectState, RM::GetAResource(container.GetResContainerRef(), ZCResKey("GUIXML", "1000"), raw));
    }
    ZTResourceType* gone = nullptr;
    // After both releases the resource is unloaded, not kept for later.
    EXPECT_FALSE(RM::IsResourceLoaded(container.GetResContainerRef(), ZCResKey("GUIXML", "1000"), gone));

    // Bytes that are no XML: -4003 for three bytes or fewer, else a parse error.
    struct Case {
        const char* bytes;
        int code;
    } cases[] = {{"<a>", eMemNullPointer}, {"<a><b></a>", eXMLParserFailed}, {"<a/>", eNoErr}};
    for (const Case& c : cases) {
        void* element = nullptr;
        // Starts at neither expected result, so the call has to set it: 1 on success and 0 on
        // failure.
        unsigned size = 7;
        EXPECT_EQ(c.code,
                  XMLResourceFromRaw(c.bytes, static_cast<unsigned>(std::strlen(c.bytes)), &element, &size, nullptr))
            << c.bytes;
        EXPECT_EQ(c.code == eNoErr ? 1u : 0u, size);
        // Called after failures too, so dispose has to accept what a failed conversion leaves in
        // element.
        XMLResourceConvertFuncs.dispose(element, nullptr);
    }
}

TEST(XMLResources, AddedTreeIsWrittenAsText)
{
    const std::string bundle = tolva_test::MakeBundleFixture("XmlAdd", "plain");
    RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 2);
    // Made with new and handed to the container below; the test does not delete it.
    auto* tree = new XML::CXMLElement("GUI", "");
    tree->AddAttrib("Name", "added");
    ZTResourceType* r = nullptr;
    ASSERT_EQ(eNoErr, AddXMLResource(container.GetResContainerRef(), ZCFixedString<31>("GUIXML"), 1500, tree, r));
    XML::CXMLElement* same = nullptr;
    ZTResourceType* again = nullptr;
    ASSERT_EQ(eNoErr, GetXMLResource(container.GetResContainerRef(), ZCResKey("GUIXML", "1500"), same, again));
    // The get returns the added tree itself, not a copy parsed from text.
    EXPECT_EQ(tree, same);
    ASSERT_EQ(eNoErr, RM::WriteResContainer(container.GetResContainerRef()));
    // The file is named after the resource number, in a folder named after its type.
    const std::string written = tolva_test::ReadFile(bundle + "/Contents/Resources/GUIXML/1500.xml");
    EXPECT_EQ(Text(*tree), written);
    // The add and the get each returned a handle, and each is released. This comes last because
    // Text still reads the tree above.
    RM::ReleaseResource(again);
    RM::ReleaseResource(r);
}
