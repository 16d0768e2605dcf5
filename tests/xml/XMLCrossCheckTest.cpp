// Cross-checks against tools this project did not write: xmllint must accept
// every written document, and python's xml.etree must read the same tree.
#include "support/TestEnvironment.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;

namespace {

// Python's view of a document in the form of DumpTree below: mixed content is
// concatenated, then trimmed by the builder's rules.
const char* kPythonDump = R"PY(
import sys, xml.etree.ElementTree as ET
LEAD = ' \t\n\v\f\r'
TRIM = ' \r\n\t\v\b\f\a'
drop = sys.argv[2] if len(sys.argv) > 2 else ''
def text_of(e):
    t = (e.text or '') + ''.join(c.tail or '' for c in e)
    if drop:
        t = t.replace(drop, '')
    t = t.lstrip(LEAD).strip(TRIM)
    if len(t.encode('utf-8')) == 6 and t[0] == "'" and t[-1] == "'":
        t = t[1:-1]
    return t
def dump(e):
    out = e.tag + '{'
    for k, v in e.attrib.items():
        out += k + '=' + v + ';'
    out += text_of(e) + '|'
    for c in e:
        out += dump(c)
    return out + '}'
root = ET.parse(sys.argv[1]).getroot()
sys.stdout.buffer.write(dump(root).encode('utf-8'))
)PY";

// Must give byte for byte the form of dump in the script above. For <a x="1">t<b/></a> both yield
// a{x=1;t|b{|}}, with the element's own text before the children.
std::string DumpTree(const CXMLElement& e)
{
    std::string out = std::string(e.GetNameText()) + "{";
    CXMLElement::AttribStdStringVec pairs;
    // The element keeps its attributes as one string, so it is split into pairs first, in stored
    // order. Python's attrib also keeps document order, which makes the two comparable.
    CXMLElement::StringToAttribStdStringVec(e.GetAttribString(), pairs);
    for (const auto& p : pairs)
        out += std::string(p.first.c_str()) + "=" + p.second + ";";
    out += e.GetText() + "|";
    for (const CXMLElement* s : e)
        out += DumpTree(*s);
    return out + "}";
}

// Runs the script on a file and returns its output. A non-empty drop becomes the script's second
// argument and is removed from each element's text before trimming.
std::string PythonDump(const std::string& path, const std::string& drop = std::string())
{
    std::vector<std::string> args{path};
    if (!drop.empty())
        args.push_back(drop);
    tolva_test::ProcessResult r = tolva_test::RunPython(kPythonDump, args);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(r.status, 0) << path;
    return r.out;
}

// Returns the builder's code, 0 for success, and fills root. The length is passed explicitly, so
// the zero bytes in UTF-16 input do not end it early.
int Parse(const std::string& bytes, CXMLElement& root)
{
    XML::CXMLTreeBuilder builder(root);
    return builder.BuildFromSingleBuffer(bytes.data(), bytes.size());
}

// The pointer is handed to the parent's list and returned so that the caller can go on filling the
// child; callers here do not delete it.
CXMLElement* Child(CXMLElement* parent, const char* name, const char* text)
{
    CXMLElement* e = new CXMLElement(name, text);
    parent->push_back(e);
    return e;
}

} // namespace

TEST(XMLCrossCheck, WrittenDocumentsAreValidAndReadTheSameByPython)
{
    CXMLElement root("Document", "");
    root.AddAttrib("version", "2");
    root.AddAttrib("quote", "say \"hi\" & 'bye' <now>");
    // An XML reader turns a raw tab or line break in an attribute into a space, so these must be
    // written as character references for both readers to agree.
    root.AddAttrib("controls", "tab\tcr\rlf\nend");
    // Quote and carriage return are the marks that separate pairs in the attribute string. Taken
    // literally, this value would read as a second attribute named ID.
    root.AddAttrib("forged", "x\"\rID=\"evil");
    // Written with its name cut to 31 bytes, on a character boundary.
    std::string longAttrib(20, 'a');
    // 20 letters and ten two-byte characters make 40 bytes. Byte 31 is the first half of the sixth
    // character, so the cut has to fall at 30.
    for (int i = 0; i < 10; ++i)
        longAttrib += "\xC3\xA9";
    root.AddAttrib(longAttrib.c_str(), "long name");
    Child(&root, "Text", "a < b && c > d");
    Child(&root, "Unicode", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5");
    Child(&root, "Code", "'abcd'");
    // Holds the end mark ]]> twice, which cannot stand inside a single CDATA section.
    CXMLElement* cdata = Child(&root, "Script", "if (a[b[0]]>1) { x = \"]]>\"; }");
    cdata->SetCDATA(true);
    CXMLElement* list = Child(&root, "List", "head");
    for (int i = 0; i < 3; ++i) {
        CXMLElement* item = Child(list, "Item", ("value " + std::to_string(i)).c_str());
        item->AddAttrib("index", i);
        // 0, 0.25 and 0.5 are exact in binary, so no rounding enters the text.
        item->AddAttrib("scale", 0.25f * float(i));
        Child(item, "Empty", "");
    }
    std::string longName(40, 'n');
    // Two-byte characters start after byte 40, so a cut at an odd length beyond that would split
    // one.
    longName += "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    Child(&root, longName.c_str(), "cut on a character boundary");

    std::string dir = tolva_test::MakeTempDir("xmlcheck");
    std::string written;
    XML::CXMLTreeBuilder writer(root);
    writer.WriteToString(written);
    std::string path = dir + "/written.xml";
    tolva_test::WriteFile(path, written);

    tolva_test::ProcessResult lint = tolva_test::RunProgram({"xmllint", "--noout", path});
    EXPECT_EQ(lint.status, 0) << written;

    CXMLElement back;
    ASSERT_EQ(Parse(written, back), 0);
    // Compared with the tree read back, not with root, because writing already shortened the long
    // names.
    EXPECT_EQ(PythonDump(path), DumpTree(back));
    // After the first write the text is a fixpoint (only 'abcd' lost its
    // quotes on the way).
    std::string again;
    XML::CXMLTreeBuilder rewriter(back);
    rewriter.WriteToString(again);
    // The text was exactly four characters in apostrophes, six bytes, and the reader strips the
    // quotes from that form. The script's text_of applies the same rule.
    EXPECT_NE(again.find("<Code>abcd</Code>"), std::string::npos);
    CXMLElement third;
    ASSERT_EQ(Parse(again, third), 0);
    std::string last;
    XML::CXMLTreeBuilder lastWriter(third);
    lastWriter.WriteToString(last);
    // Compared with the second text, since the first still had the quotes.
    EXPECT_EQ(last, again);
}

TEST(XMLCrossCheck, InputsWrittenByPythonReadLikePythonReadsThem)
{
    // Python writes each input file in its own encoding.
    const char* makeInputs = R"PY(
import sys, os
d = sys.argv[1]
body = '<Root a="1" b="&#xE9;&amp;x"><!-- comment --><?target data?>\n  <Item n="&#233;t&#xE9;">caf\u00e9 &lt;&#x41;&gt; </Item>\n  <Other>  spaced  </Other>tail\n</Root>'
open(os.path.join(d, 'utf8.xml'), 'wb').write(('<?xml version="1.0" encoding="UTF-8"?>\n' + body).encode('utf-8'))
open(os.path.join(d, 'utf16.xml'), 'wb').write(('<?xml version="1.0" encoding="UTF-16"?>\n' + body).encode('utf-16'))
open(os.path.join(d, 'latin1.xml'), 'wb').write(('<?xml version="1.0" encoding="ISO-8859-1"?>\n' + body).encode('latin-1'))
open(os.path.join(d, 'unknown.xml'), 'wb').write(('<?xml version="1.0" encoding="ISO-8859-15"?>\n' + body).encode('iso-8859-15'))
open(os.path.join(d, 'doctype.xml'), 'wb').write(('<?xml version="1.0"?>\n<!DOCTYPE Root [\n<!ENTITY ent "EXPANDED">\n<!ATTLIST Item n CDATA #IMPLIED>\n]>\n' + body.replace('tail', 'tail&ent;')).encode('utf-8'))
)PY";
    std::string dir = tolva_test::MakeTempDir("pyin");
    ASSERT_EQ(tolva_test::RunPython(makeInputs, {dir}).status, 0);
    struct Case {
        const char* file;
        const char* drop; // what python expands and the builder drops
    } cases[] = {
        {"utf8.xml", ""}, {"utf16.xml", ""}, {"latin1.xml", ""}, {"unknown.xml", ""}, {"doctype.xml", "EXPANDED"}};
    for (const Case& c : cases) {
        std::string path = dir + "/" + c.file;
        CXMLElement root;
        ASSERT_EQ(Parse(tolva_test::ReadFile(path), root), 0) << c.file;
        // For doctype.xml python reads tailEXPANDED, and dropping the entity's value leaves tail,
        // which is what the builder gives.
        EXPECT_EQ(DumpTree(root), PythonDump(path, c.drop)) << c.file;
        // And what the builder writes back is again valid XML.
        std::string out;
        XML::CXMLTreeBuilder writer(root);
        writer.WriteToString(out);
        std::string outPath = path + ".out";
        tolva_test::WriteFile(outPath, out);
        // The output lies beside its input under another name, so the input stays as python wrote
        // it.
        EXPECT_EQ(tolva_test::RunProgram({"xmllint", "--noout", outPath}).status, 0) << out;
    }
}
