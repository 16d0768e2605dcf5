/*
 * Checks how XML trees and path values travel to and from real files. Each test works in its own
 * temporary folder, builds or reads a tree through CXMLTreeBuilder, and compares the result codes
 * and the bytes on disk. Whole-file writing is expected to replace the target completely or leave
 * it as it was, while appending goes on from the open file's position. The last test lowers a
 * process-wide limit and must restore it before it touches files again.
 */
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLValueConversions.h"
#include "xml/ZCXMLSerializer.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <csignal>
#include <sys/resource.h>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;
using XML::CXMLTreeBuilder;

TEST(XMLFiles, BuildFromFileResults)
{
    std::string dir = tolva_test::MakeTempDir("xmlfiles");
    tolva_test::WriteFile(dir + "/empty.xml", "");
    // Ends with two elements still open, so the parser fails at the end of the input, not on a bad
    // character.
    tolva_test::WriteFile(dir + "/cut.xml", "<?xml version=\"1.0\"?><r><a>");
    tolva_test::WriteFile(dir + "/good.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a>x</a></r>\n");
    struct Case {
        const char* leaf;
        int result;
    } cases[] = {
        {"missing.xml", eFMFileNotFound}, {"empty.xml", -1039}, {"cut.xml", eXMLParserFailed}, {"good.xml", 0}};
    // Root and builder are made anew for each case, so nothing of a failed build reaches the next
    // one.
    for (const Case& c : cases) {
        CXMLElement root;
        CXMLTreeBuilder builder(root);
        EXPECT_EQ(builder.BuildFromFile(FM::ZCStPath((dir + "/" + c.leaf).c_str())), c.result) << c.leaf;
    }
}

TEST(XMLFiles, WriteToDataForkReplacesTheFileWholeAndAppendWritesAtTheCursor)
{
    std::string dir = tolva_test::MakeTempDir("xmlwrite");
    // The folder sub does not exist yet; the write has to create it.
    FM::ZCStPath path((dir + "/sub/doc.xml").c_str());
    // Far longer than the new document, so writing over it without replacing or truncating would
    // leave x characters behind.
    tolva_test::WriteFile(dir + "/old.xml", std::string(5000, 'x'));
    FM::ZCStPath old((dir + "/old.xml").c_str());

    CXMLElement root("Doc", "");
    root.push_back(new CXMLElement("Item", "1"));
    CXMLTreeBuilder writer(root);
    ASSERT_EQ(writer.WriteToDataFork(path), 0);
    ASSERT_EQ(writer.WriteToDataFork(old), 0);
    // Four blanks of indent per level, a line break at the end and no XML declaration.
    const std::string expected = "<Doc>\n    <Item>1</Item>\n</Doc>\n";
    EXPECT_EQ(tolva_test::ReadFile(dir + "/sub/doc.xml"), expected);
    EXPECT_EQ(tolva_test::ReadFile(dir + "/old.xml"), expected); // no tail of the longer old file
    // Nothing but the targets is left in the folders.
    unsigned entries = 0;
    // Counts regular files at any depth: sub/doc.xml and old.xml make 2. A leftover temporary file
    // would raise the count.
    for (auto& e : boost::filesystem::recursive_directory_iterator(dir))
        entries += boost::filesystem::is_regular_file(e.path()) ? 1 : 0;
    EXPECT_EQ(entries, 2u);

    // A folder cannot be replaced by a document.
    EXPECT_NE(writer.WriteToDataFork(FM::ZCStPath((dir + "/sub").c_str())), 0);
    EXPECT_TRUE(boost::filesystem::is_directory(dir + "/sub"));

    {
        // The block closes the file before it is read back below.
        FM::ZCStFileCreate file(FM::ZCStPath((dir + "/two.xml").c_str()), eCreateAlways, eReadWritePermition);
        ASSERT_TRUE(file.IsValid());
        ASSERT_EQ(writer.AppendToOpenFile(file.GetFileRef()), 0);
        // The second call starts where the first stopped, so the document appears twice in a row.
        ASSERT_EQ(writer.AppendToOpenFile(file.GetFileRef()), 0);
    }
    EXPECT_EQ(tolva_test::ReadFile(dir + "/two.xml"), expected + expected);
    // A file reference that is not open gives an error code.
    EXPECT_EQ(writer.AppendToOpenFile(FM::GetInvalidOpenFileRef()), eFMIllegalOpenFileRef);

    CXMLElement back;
    CXMLTreeBuilder reader(back);
    ASSERT_EQ(reader.BuildFromFile(path), 0);
    EXPECT_STREQ(back.SubElementText("Item"), "1");
}

TEST(XMLFiles, PathsInElementsAndThroughTheSerializer)
{
    std::string dir = tolva_test::MakeTempDir("xmlpath");
    FM::ZCStPath path((dir + "/a/b.txt").c_str());
    CXMLElement e("Path", "");
    XML::WriteToXML_ZTPathRef(path, &e);
    EXPECT_EQ(e.GetText(), dir + "/a/b.txt");
    FM::ZCStPath back;
    XML::ReadFromXML_ZTPathRef(&e, back);
    EXPECT_TRUE(back == path);
    e.SetText("relative/x");
    // back still holds the path from the first read, so an unchanged value can be told from a
    // cleared one.
    XML::ReadFromXML_ZTPathRef(&e, back); // not a complete path: unchanged
    EXPECT_TRUE(back == path);

    CXMLElement root("r", "");
    {
        XML::ZCXMLSerializerWriter writer(&root);
        writer.element_name("File");
        XML::SerializeXML(writer, path);
        writer.element_end();
    }
    EXPECT_STREQ(root.SubElementText("File"), (dir + "/a/b.txt").c_str());
    FM::ZCStPath read;
    XML::ZCXMLSerializerReader reader(&root);
    // Reader and writer must use the same element name around the value; SerializeXML itself is
    // given no name.
    reader.element_name("File");
    XML::SerializeXML(reader, read);
    EXPECT_TRUE(read == path);
}

TEST(XMLFiles, AFailedWriteLeavesTheOldFileWhole)
{
    std::string dir = tolva_test::MakeTempDir("xmlfail");
    const std::string target = dir + "/doc.xml";
    tolva_test::WriteFile(target, "<Old/>\n");
    // 20000 characters are well above the 4096 byte limit set below, so the write cannot finish.
    CXMLElement root("Doc", std::string(20000, 'x').c_str());
    CXMLTreeBuilder writer(root);

    // The file size limit makes the write fail part-way (also for root).
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = writer.WriteToDataFork(FM::ZCStPath(target.c_str()));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Put back after the limit is raised again; the other way round, a write in between could end
    // the process.
    std::signal(SIGXFSZ, previous);

    // Checked after the limit is restored, so that the test's own output is not subject to it.
    EXPECT_NE(result, 0);
    EXPECT_EQ(tolva_test::ReadFile(target), "<Old/>\n");
    unsigned entries = 0;
    // Anything in the folder besides doc.xml counts, whatever its name.
    for (auto& e : boost::filesystem::directory_iterator(dir))
        entries += e.path().filename() == "doc.xml" ? 0 : 1;
    EXPECT_EQ(entries, 0u); // no temporary file left behind
}
