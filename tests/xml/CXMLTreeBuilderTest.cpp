/*
 * Checks the way from XML text to an element tree and back: the writer's layout and escaping, the
 * parser's treatment of text, encodings, entities and pieces, and the error codes of both. A
 * builder is bound to a root element, fills it from a buffer, a memory block, a file or successive
 * pieces, and can write the same root out again with the declaration it has read. Results are
 * judged by the returned code and also by the error stored in the root, since the two can differ.
 * Trees are compared through a flat dump, so differences in layout do not matter.
 */
#include "xml/CXMLTreeBuilder.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/FailingAllocation.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;
using XML::CXMLTreeBuilder;

namespace {

// The builder ends with this call while the tree stays in root, so the tests can inspect it
// afterwards. A fresh root is expected for each parse.
int Parse(const std::string& text, CXMLElement& root, unsigned level = CXMLTreeBuilder::kDefaultParseLevel)
{
    CXMLTreeBuilder builder(root);
    builder.SetParseLevel(level);
    return builder.BuildFromSingleBuffer(text.data(), text.size());
}

// Writes without validation and with indentation, the form most layout expectations here rely on.
std::string Write(const CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, true, 0);
    return out;
}

// Name, attributes, CDATA flag, text and sub-elements, recursively.
std::string Dump(const CXMLElement& e)
{
    std::string out = std::string(e.GetNameText()) + "{";
    CXMLElement::AttribStdStringVec pairs;
    // The variant with standard strings is used because the fixed one cuts values at 255 bytes and
    // could hide a difference.
    CXMLElement::StringToAttribStdStringVec(e.GetAttribString(), pairs);
    for (const auto& p : pairs)
        out += std::string(p.first.c_str()) + "=" + p.second + ";";
    out += e.IsCDATA() ? "C:" : "T:";
    out += e.GetText() + "|";
    // Recursion in stored order makes the order of sub-elements part of the comparison.
    for (const CXMLElement* s : e)
        out += Dump(*s);
    return out + "}";
}

} // namespace

TEST(XMLWriter, LayoutOfElementsTextsAndAttributes)
{
    CXMLElement root("root", "");
    CXMLElement* one = new CXMLElement("one", "");
    one->AddAttrib("k", "v\"<'&>");
    root.push_back(one);
    root.push_back(new CXMLElement("text", "a < b"));
    CXMLElement* mixed = new CXMLElement("mixed", "words");
    mixed->push_back(new CXMLElement("leaf", ""));
    root.push_back(mixed);
    // The text contains the end marker of a CDATA section. The writer splits it over two sections,
    // "x]]" and ">y", so that neither contains the full marker and a parser joins them again.
    CXMLElement* cdata = new CXMLElement("code", "x]]>y");
    cdata->SetCDATA(true);
    root.push_back(cdata);
    // Text alone stays on the line of its tags. As soon as sub-elements are present it gets a line
    // of its own without indentation, and an element with neither is closed in its start tag.
    EXPECT_EQ(Write(root), "<root>\n"
                           "    <one k=\"v&quot;&lt;&apos;&amp;&gt;\"/>\n"
                           "    <text>a &lt; b</text>\n"
                           "    <mixed>\n"
                           "words\n"
                           "        <leaf/>\n"
                           "    </mixed>\n"
                           "    <code>\n"
                           "        <![CDATA[\n"
                           "        x]]]]><![CDATA[>y\n"
                           "        ]]>\n"
                           "    </code>\n"
                           "</root>\n");
    std::string flat;
    XML::WriteXMLToString(flat, &root, false, false, 0);
    // The fourth argument switches indentation off; four blanks in a row would mean that it still
    // took place.
    EXPECT_EQ(flat.find("    "), std::string::npos);
    std::ostringstream stream;
    XML::WriteElementToStream(stream, &root);
    EXPECT_EQ(stream.str(), Write(root));
}

TEST(XMLWriter, ValidateReplacesInvalidElements)
{
    CXMLElement root("root", "");
    // An element built without a name carries an error, and with validation on its place is taken
    // by a message. The root is valid and is written normally.
    root.push_back(new CXMLElement());
    std::string out;
    XML::WriteXMLToString(out, &root, true, true, 0);
    EXPECT_EQ(out, "<root>\nXML not valid\n</root>\n");
}

TEST(XMLWriter, ControlCharactersInAttributesAndTextSurviveAReparse)
{
    CXMLElement root("root", "line1\r\nline2");
    // An XML parser turns literal tabs and line ends in attribute values into blanks, and a
    // carriage return plus line feed in text into a single line feed. Writing them as character
    // references is what lets them come back unchanged.
    root.AddAttrib("a", "tab\there\r\nnext");
    std::string text = Write(root);
    EXPECT_NE(text.find("&#9;"), std::string::npos);
    CXMLElement back;
    ASSERT_EQ(Parse(text, back), eNoErr);
    EXPECT_EQ(back.GetText(), "line1\r\nline2");
    std::string v;
    EXPECT_TRUE(back.GetAttrib("a", v));
    EXPECT_EQ(v, "tab\there\r\nnext");
}

TEST(XMLWriter, OneAttributePerNameIsWritten)
{
    CXMLElement e("e", "");
    e.AddAttrib("a", "first");
    e.AddAttrib("a", "second");
    const std::string longName(40, 'n');
    // Both names have 41 bytes and differ only in the last one. Cut to 31 bytes they are equal, so
    // they count as one attribute and only the first is written. A parser rejects a start tag with
    // a repeated name, which the reparse below confirms.
    e.AddAttrib((longName + "1").c_str(), "x");
    e.AddAttrib((longName + "2").c_str(), "y");
    const std::string text = Write(e);
    EXPECT_EQ(text, "<e a=\"first\" " + longName.substr(0, 31) + "=\"x\"/>\n");
    CXMLElement back;
    EXPECT_EQ(Parse(text, back), eNoErr);
}

TEST(CXMLTreeBuilder, ParsedAttributeWithQuoteAndCrDoesNotForgeAnID)
{
    CXMLElement root;
    // The parser hands over the decoded value, with a real quote and carriage return in it. Those
    // are also the delimiters of the stored attribute string, so the builder has to escape them
    // again when storing.
    ASSERT_EQ(Parse("<r a=\"x&quot;&#13;ID=&quot;evil\"/>", root), eNoErr);
    EXPECT_FALSE(root.AttribExists("ID"));
    std::string v;
    EXPECT_TRUE(root.GetAttrib("a", v));
    EXPECT_EQ(v, "x\"\rID=\"evil");
    CXMLElement again;
    ASSERT_EQ(Parse(Write(root), again), eNoErr);
    EXPECT_EQ(Dump(again), Dump(root));
}

TEST(CXMLTreeBuilder, TextTrimmingQuotesAndCDATA)
{
    // Blanks are trimmed at both ends, inside CDATA as well, and the text around a sub-element is
    // joined into one string. Single quotes are removed only around exactly four characters:
    // 'abcd' loses them, while 'abcde' and 'ab' keep them. Adjacent CDATA sections are joined too,
    // giving "x]]>y".
    struct Case {
        const char* xml;
        const char* text;
        bool cdata;
    } cases[] = {
        {"<a>  word  </a>", "word", false},
        {"<a>   </a>", "", false},
        {"<a>'abcd'</a>", "abcd", false},
        {"<a>'abcde'</a>", "'abcde'", false},
        {"<a> 'ab' </a>", "'ab'", false},
        {"<a>one<b/> two </a>", "one two", false},
        {"<a>&lt;&amp;&#65;&#x42;</a>", "<&AB", false},
        {"<a><![CDATA[  <raw> ]]></a>", "<raw>", true},
        {"<a><![CDATA[x]]]]><![CDATA[>y]]></a>", "x]]>y", true},
        {"<a><!-- note --><?pi data?>kept</a>", "kept", false},
    };
    for (const Case& c : cases) {
        CXMLElement root;
        ASSERT_EQ(Parse(c.xml, root), eNoErr) << c.xml;
        EXPECT_EQ(root.GetText(), c.text) << c.xml;
        EXPECT_EQ(root.IsCDATA(), c.cdata) << c.xml;
        EXPECT_EQ(root.GetError(), eNoErr);
    }
}

TEST(CXMLTreeBuilder, ParseLevelSkipsDeeperElements)
{
    const std::string xml = "<r><a>ta<b>tb<c/></b></a><d/></r>";
    CXMLElement root;
    // The root is level 0, so level 1 keeps "a" and "d". The text "tb" of the skipped "b" must
    // vanish with it and not be added to "a", and "d" must be recognized again after the skipped
    // part.
    ASSERT_EQ(Parse(xml, root, 1), eNoErr);
    EXPECT_EQ(Dump(root), "r{T:|a{T:ta|}d{T:|}}");
    CXMLElement zero;
    ASSERT_EQ(Parse(xml, zero, 0), eNoErr);
    EXPECT_EQ(Dump(zero), "r{T:|}");
    CXMLElement full;
    ASSERT_EQ(Parse(xml, full), eNoErr);
    EXPECT_EQ(Dump(full), "r{T:|a{T:ta|b{T:tb|c{T:|}}}d{T:|}}");
}

TEST(CXMLTreeBuilder, WholeDocumentResultsAndErrors)
{
    // The two codes answer different questions. For "<r/><s/>" the root was completed and holds
    // eNoErr although the document as a whole is refused, so a caller has to check the returned
    // code. The three bytes "abc" give eMemNullPointer, the same code as a null buffer, while four
    // blanks give a parser error.
    struct Case {
        const char* xml;
        int result;
        int rootError;
    } cases[] = {
        {"<r><a/></r>", eNoErr, eNoErr},
        {"<r><a/>", eXMLParserFailed, eXMLElementIncomplete},        // truncated
        {"<r><a></b></r>", eXMLParserFailed, eXMLElementIncomplete}, // mismatched
        {"<r/><s/>", eXMLParserFailed, eNoErr},                      // content after the root
        {"abc", eMemNullPointer, eXMLElementIncomplete},
        {"    ", eXMLParserFailed, eXMLElementIncomplete},
    };
    for (const Case& c : cases) {
        CXMLElement root;
        EXPECT_EQ(Parse(c.xml, root), c.result) << c.xml;
        EXPECT_EQ(root.GetError(), c.rootError) << c.xml;
    }
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(nullptr, 10), eMemNullPointer);
}

TEST(CXMLTreeBuilder, MemoryBlocks)
{
    Utils::ZCStMemObj empty;
    CXMLElement root;
    {
        CXMLTreeBuilder builder(root);
        // An empty block answers a parser error, in contrast to the three-byte block further down,
        // and marks the root as incomplete without giving it a name.
        EXPECT_EQ(builder.BuildFromZCStMemObj(empty), eXMLParserFailed);
    }
    EXPECT_EQ(root.GetError(), eXMLElementIncomplete);
    EXPECT_EQ(root.GetName().size(), 0u);

    Utils::ZCStMemObj tiny("<a>", 3);
    CXMLTreeBuilder tinyBuilder(root);
    EXPECT_EQ(tinyBuilder.BuildFromZCStMemObj(tiny), eMemNullPointer);

    const char doc[] = "<?xml version=\"1.0\"?><r><a>x</a></r>";
    // The size leaves out the terminating zero byte, which the parser would otherwise meet as
    // content after the root.
    Utils::ZCStMemObj block(doc, sizeof(doc) - 1);
    CXMLElement parsed;
    CXMLTreeBuilder builder(parsed);
    ASSERT_EQ(builder.BuildFromZCStMemObj(block), eNoErr);
    Utils::ZCStMemObj out;
    ASSERT_EQ(builder.WriteToZCStMemObj(out), eNoErr);
    std::string text(out.GetPtr(), out.GetPtrSize());
    // The declaration ends with a carriage return and line feed, the lines of the tree with a line
    // feed alone.
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\r\n<r>\n    <a>x</a>\n</r>\n");
}

TEST(CXMLTreeBuilder, DeclarationIsWrittenBackOnlyWhenParsedAndAlwaysAsUtf8)
{
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    // The byte E9 is an accented letter in ISO-8859-1 and becomes C3 A9 in the tree. Since the
    // tree is written as UTF-8, repeating the old encoding name would make the output unreadable.
    const std::string doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>";
    ASSERT_EQ(builder.BuildFromSingleBuffer(doc.data(), doc.size()), eNoErr);
    std::string out;
    builder.WriteToString(out);
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\xC3\xA9</r>\n");
    // The preset "x" shows that the declaration is appended to the string.
    ZCFixedString<63> decl("x");
    EXPECT_TRUE(builder.FormatXMLDecl(decl));
    EXPECT_STREQ(decl.c_str(), "x<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

    CXMLElement memory("m", "");
    CXMLTreeBuilder writer(memory);
    // The string still holds the earlier document here, so the exact comparison also shows that
    // WriteToString replaces its content.
    writer.WriteToString(out);
    EXPECT_EQ(out, "<m/>\n");
    ZCFixedString<63> none;
    // With nothing parsed there is no declaration to format, and the answer is false.
    EXPECT_FALSE(writer.FormatXMLDecl(none));
}

TEST(CXMLTreeBuilder, TheLongestDeclarationIsWrittenWhole)
{
    // The version is kept to 31 bytes; with the encoding the declaration has
    // 68 and must not be cut.
    const std::string version = "1." + std::string(40, '0');
    const std::string doc = "<?xml version=\"" + version + "\" encoding=\"UTF-8\"?><r/>";
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    ASSERT_EQ(builder.BuildFromSingleBuffer(doc.data(), doc.size()), eNoErr);
    // The parts add up as 15 bytes up to the version, 31 for it, 20 for the encoding and the end,
    // and 2 for the line end. A string of 63 bytes, enough for the usual declaration, would lose
    // the last five.
    std::string out;
    builder.WriteToString(out);
    EXPECT_EQ(out, "<?xml version=\"" + version.substr(0, 31) + "\" encoding=\"UTF-8\"?>\r\n<r/>\n");
    CXMLElement again;
    EXPECT_EQ(Parse(out, again), eNoErr);
}

TEST(CXMLTreeBuilder, UnknownEncodingReadsBytesAsCodePoints)
{
    CXMLElement root;
    // Each byte stands for the code point of the same number, so FC becomes U+00FC, stored as C3
    // BC. The document is still accepted although its encoding name is not known.
    ASSERT_EQ(Parse("<?xml version=\"1.0\" encoding=\"x-tolva-unknown\"?><r a=\"\xFC\">\xE9\x41</r>", root), eNoErr);
    // The literal is split because a hexadecimal escape takes in every following hex digit and
    // would swallow the "A".
    EXPECT_EQ(root.GetText(), "\xC3\xA9"
                              "A");
    std::string v;
    root.GetAttrib("a", v);
    EXPECT_EQ(v, "\xC3\xBC");
}

TEST(CXMLTreeBuilder, InternalEntitiesOfTheDocumentAreDroppedNotExpanded)
{
    // The second entity refers to the first twice, the pattern by which small documents grow huge
    // when expanded. Both references disappear from the text, while the predefined &amp; still
    // gives its character.
    const char* doc = "<!DOCTYPE r [<!ENTITY big \"EXPANDED\"><!ENTITY b2 \"&big;&big;\">]>"
                      "<r>a&big;b&b2;c&amp;</r>";
    CXMLElement root;
    ASSERT_EQ(Parse(doc, root), eNoErr);
    EXPECT_EQ(root.GetText(), "abc&");
    // External entities are never loaded.
    const std::string dir = tolva_test::MakeTempDir("xxe");
    // The file really exists with known content, so loading it would show up in the text instead
    // of failing unnoticed.
    tolva_test::WriteFile(dir + "/secret.txt", "SECRET");
    const std::string external = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + dir + "/secret.txt\">]><r>a&x;b</r>";
    CXMLElement other;
    ASSERT_EQ(Parse(external, other), eNoErr);
    EXPECT_EQ(other.GetText(), "ab");
}

TEST(CXMLTreeBuilder, PiecesNeverEndTheDocument)
{
    const std::string doc = "<r><a>text</a><b x=\"1\"/></r>";
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    // Starting with true shows that the call itself resets the flag.
    bool ended = true;
    // The first ten bytes are "<r><a>text", so the cut falls inside the text of an element that is
    // still open.
    ASSERT_EQ(builder.BuildFromBuffer(doc.data(), 10, ended), eNoErr);
    EXPECT_FALSE(ended);
    EXPECT_EQ(root.GetError(), eXMLElementIncomplete);
    ASSERT_EQ(builder.BuildFromBuffer(doc.data() + 10, doc.size() - 10, ended), eNoErr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(root.GetError(), eNoErr);
    // The root never closed: pieces report no error, the flag stays false.
    CXMLElement open;
    CXMLTreeBuilder openBuilder(open);
    ASSERT_EQ(openBuilder.BuildFromBuffer("<r><a>", 6, ended), eNoErr);
    EXPECT_FALSE(ended);
    // Errors inside a piece are reported at once; only a missing end goes unreported.
    EXPECT_EQ(openBuilder.BuildFromBuffer("</b>", 4, ended), eXMLParserFailed);
}

TEST(CXMLTreeBuilder, RandomPieceSplitsBuildTheSameTree)
{
    std::string doc = "<?xml version=\"1.0\"?>\n<root a=\"1\" b=\"&lt;x&gt;\">\n";
    for (int i = 0; i < 40; ++i)
        doc += "  <item id=\"" + std::to_string(i) + "\">  text " + std::to_string(i) +
               " &amp; more <![CDATA[ cd ]]> </item>\n  <!-- c -->\n";
    doc += "</root>\n";
    CXMLElement reference;
    ASSERT_EQ(Parse(doc, reference), eNoErr);
    // A fixed seed makes every run use the same splits, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 25; ++round) {
        CXMLElement root;
        CXMLTreeBuilder builder(root);
        std::size_t pos = 0;
        bool ended = false;
        while (pos < doc.size()) {
            // Pieces have 1 to 17 bytes, as the remainder runs from 0 to 16. Such short pieces cut
            // through tags, entities and CDATA markers, where the builder must carry its state
            // over to the next call.
            std::size_t n = std::min<std::size_t>(doc.size() - pos, 1 + rng() % 17);
            ASSERT_EQ(builder.BuildFromBuffer(doc.data() + pos, n, ended), eNoErr);
            pos += n;
        }
        // expat may hold the root's end tag back until more input or the
        // final piece arrives, so only the tree is compared.
        EXPECT_EQ(Dump(root), Dump(reference));
    }
}

TEST(CXMLTreeBuilder, IdleCallbackAfterEveryPiece)
{
    // The two tags take 7 bytes, which leaves 2493 bytes of text in a document of 2500.
    std::string doc = "<r>" + std::string(2500 - 7, 'x') + "</r>";
    ASSERT_EQ(doc.size(), 2500u);
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    int calls = 0;
    // The builder passes the pointer back untouched, so a lambda without captures can count
    // through it.
    builder.SetIdleCallBack([](void* p) { ++*static_cast<int*>(p); }, &calls);
    EXPECT_EQ(builder.BuildFromSingleBufferWithIdle(doc.data(), doc.size()), eNoErr);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(root.GetText().size(), 2493u);

    CXMLElement broken;
    CXMLTreeBuilder brokenBuilder(broken);
    calls = 0;
    brokenBuilder.SetIdleCallBack([](void* p) { ++*static_cast<int*>(p); }, &calls);
    EXPECT_EQ(brokenBuilder.BuildFromSingleBufferWithIdle("<r></s>", 7), eXMLParserFailed);
    // The only piece fails, and the callback runs only after a piece that was accepted.
    EXPECT_EQ(calls, 0);

    // A whole buffer whose root never ends is no document.
    CXMLElement cut;
    CXMLTreeBuilder cutBuilder(cut);
    EXPECT_EQ(cutBuilder.BuildFromSingleBufferWithIdle("<r><a>", 6), eXMLParserFailed);
    EXPECT_EQ(cut.GetError(), eXMLElementIncomplete);
}

TEST(CXMLTreeBuilder, LongDocumentsGoToTheParserInLargePieces)
{
    // A 4 MiB attribute value: the parser scans the unfinished token again
    // with every piece, so small pieces would take quadratic time.
    const std::string doc = "<r a=\"" + std::string(4u << 20, 'v') + "\"/>";
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    int calls = 0;
    builder.SetIdleCallBack([](void* p) { ++*static_cast<int*>(p); }, &calls);
    ASSERT_EQ(builder.BuildFromSingleBufferWithIdle(doc.data(), doc.size()), eNoErr);
    const std::size_t piece = CXMLTreeBuilder::kLargeIdlePieceSize;
    // Rounding up counts the last piece even when it is only partly filled.
    EXPECT_EQ(std::size_t(calls), (doc.size() + piece - 1) / piece);
    std::string value;
    EXPECT_TRUE(root.GetAttrib("a", value));
    EXPECT_EQ(value.size(), 4u << 20);
    // Up to the large piece size the pieces stay small.
    const std::string small = "<r>" + std::string(piece - 7, 'x') + "</r>";
    CXMLElement other;
    CXMLTreeBuilder otherBuilder(other);
    calls = 0;
    otherBuilder.SetIdleCallBack([](void* p) { ++*static_cast<int*>(p); }, &calls);
    ASSERT_EQ(otherBuilder.BuildFromSingleBufferWithIdle(small.data(), small.size()), eNoErr);
    EXPECT_EQ(std::size_t(calls), piece / CXMLTreeBuilder::kIdlePieceSize);
}

TEST(CXMLTreeBuilder, WriteParseWriteIsStable)
{
    // The document mixes what the parser changes on reading: a tab reference, quoted
    // four-character text, CDATA, text beside sub-elements and surrounding blanks.
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<r x=\"a&#9;b\"><e>'abcd'</e><c><![CDATA[raw]]></c>mixed<m k=\"&apos;\"> t </m></r>";
    CXMLElement first;
    CXMLTreeBuilder b1(first);
    ASSERT_EQ(b1.BuildFromSingleBuffer(doc.data(), doc.size()), eNoErr);
    std::string w1;
    b1.WriteToString(w1);
    CXMLElement second;
    CXMLTreeBuilder b2(second);
    ASSERT_EQ(b2.BuildFromSingleBuffer(w1.data(), w1.size()), eNoErr);
    std::string w2;
    b2.WriteToString(w2);
    // The first output is compared with the second, not with the input, because reading and layout
    // may change the text once. After that nothing may change any more.
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(Dump(first), Dump(second));
}

TEST(CXMLTreeBuilder, FailedAllocationsAnswerACodeAndNeverThrow)
{
    // The text is longer than the 15 characters that the GNU standard library keeps inside a
    // string object, so storing it needs an allocation that can be made to fail.
    const std::string doc =
        "<?xml version=\"1.0\"?><r a=\"1\"><b c=\"2\" d=\"3\">some text longer than fifteen bytes<e/></b>"
        "<f><![CDATA[raw]]></f>tail</r>";
    const std::string dir = tolva_test::MakeTempDir("xmlalloc");
    const FM::ZCStPath path((dir + "/out.xml").c_str());
    CXMLElement source;
    // The source tree is complete before any allocation is made to fail, so the writing operations
    // start from a sound state in every round.
    ASSERT_EQ(Parse(doc, source), eNoErr);
    struct Operation {
        const char* name;
        // The last argument is the number of allocations that succeed before one fails. The
        // lambdas below capture nothing, which lets them convert to this plain function pointer.
        int (*run)(const std::string& doc, CXMLElement& source, CXMLElement& root, const FM::ZCStPath& path, long n);
    } operations[] = {
        {"single buffer",
         [](const std::string& d, CXMLElement&, CXMLElement& root, const FM::ZCStPath&, long n) {
             CXMLTreeBuilder builder(root);
             // The guard is created after the builder, so the count covers only the operation, and
             // it ends with the function, before the results are checked.
             tolva_test::FailAllocations fail(n);
             return builder.BuildFromSingleBuffer(d.data(), d.size());
         }},
        {"pieces",
         [](const std::string& d, CXMLElement&, CXMLElement& root, const FM::ZCStPath&, long n) {
             CXMLTreeBuilder builder(root);
             bool ended = false;
             // One guard spans both pieces, so the failure can also strike in the second call,
             // when part of the tree already exists.
             tolva_test::FailAllocations fail(n);
             int status = builder.BuildFromBuffer(d.data(), 20, ended);
             return status != eNoErr ? status : builder.BuildFromBuffer(d.data() + 20, d.size() - 20, ended);
         }},
        {"memory block",
         [](const std::string&, CXMLElement& source, CXMLElement&, const FM::ZCStPath&, long n) {
             CXMLTreeBuilder writer(source);
             Utils::ZCStMemObj out;
             tolva_test::FailAllocations fail(n);
             return writer.WriteToZCStMemObj(out);
         }},
        {"data fork",
         [](const std::string&, CXMLElement& source, CXMLElement&, const FM::ZCStPath& target, long n) {
             CXMLTreeBuilder writer(source);
             // This operation has to stand before the file read in the table, because its last,
             // successful round leaves the complete file that the read needs.
             tolva_test::FailAllocations fail(n);
             return writer.WriteToDataFork(target);
         }},
        {"file", // the one written above
         [](const std::string&, CXMLElement&, CXMLElement& root, const FM::ZCStPath& target, long n) {
             CXMLTreeBuilder builder(root);
             tolva_test::FailAllocations fail(n);
             return builder.BuildFromFile(target);
         }},
    };
    for (const Operation& op : operations) {
        // Fail the first, the second, ... allocation until the operation
        // gets through: each earlier try must answer a code, not throw.
        int result = eMemNewFailed;
        long n = 0;
        // The limit of 1000 rounds ends the loop if the operation keeps failing; the check after
        // the loop then reports it.
        for (; result != eNoErr && n < 1000; ++n) {
            // Every round gets a new root, so a partly built tree from a failed try cannot
            // influence the next one.
            CXMLElement root;
            try {
                result = op.run(doc, source, root, path, n);
            } catch (...) {
                ADD_FAILURE() << op.name << ": exception after " << n << " allocations";
                // The result still holds the failure of the round before, so the check behind the
                // loop fails for this operation too.
                break;
            }
            if (result != eNoErr) {
                EXPECT_EQ(result, eMemNewFailed) << op.name << " " << n;
            }
        }
        EXPECT_EQ(result, eNoErr) << op.name;
        // The counter is raised after the successful round as well: success at the first try would
        // leave it at 1, so a larger value proves an earlier failure.
        EXPECT_GT(n, 1) << op.name; // at least one allocation was made to fail
    }
}
