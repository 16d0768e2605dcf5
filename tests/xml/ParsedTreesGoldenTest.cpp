// Documents of every kind the builder meets give the very trees, and the
// writer the very texts, recorded in ParsedTrees.txt (one digest per
// document). TOLVA_WRITE_PARSED_TREES=<file> writes the table anew.
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

// The name is the key of the recorded row and is read back with >>, so it must be unique and hold
// no spaces.
struct Document {
    const char* name;
    std::string text;
    unsigned parseLevel = 512;
};

// Makes a regular document of any length from the index alone, so its digest stays the same from
// run to run. The & in the names is written as an entity, so each record also exercises entity
// decoding.
std::string Records(int count)
{
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Parameters version=\"2\">\n";
    for (int i = 0; i < count; ++i) {
        d += "  <Parameter ID=\"" + std::to_string(i) + "\" Type=\"Continuous\" Flags=\"0x" + std::to_string(i % 97) +
             "\">\n    <Name>Gain &amp; level " + std::to_string(i) +
             "</Name>\n    <Range min=\"-144.0\" max=\"24.0\" default=\"0.0\"/>\n"
             "    <Scale><Offset>0.25</Offset><Slope>1.5</Slope><Points>0 1 2 3 4 5 6 7 8 9</Points></Scale>\n"
             "  </Parameter>\n";
    }
    return d + "</Parameters>\n";
}

std::vector<Document> Documents()
{
    // Forty nested elements, each opened with its own text before the next one starts; the closing
    // tags must follow in reverse order. The same text is used with three parse levels below.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<L" + std::to_string(i) + " d=\"" + std::to_string(i) + "\">t" + std::to_string(i);
    for (int i = 39; i >= 0; --i)
        deep += "</L" + std::to_string(i) + ">";
    // Element names of 1 to 70 bytes, to cover names on both sides of a length limit. The last
    // name is 61 letters and two two-byte characters, 65 bytes in all, so a cut at 62 or 64 bytes
    // would split a character.
    std::string names = "<Root>";
    for (int i = 0; i < 70; ++i)
        names += "<" + std::string(size_t(i + 1), char('a' + i % 26)) + "/>";
    names += "<" + std::string(61, 'n') + "\xC3\xA9\xC3\xA9" + "/></Root>";
    return {
        {"records", Records(300)},
        {"attributes", "<A x=\"1\" y='two' z=\"a&quot;b&apos;c&lt;&gt;&amp;\" cr=\"l1&#13;l2\" nl=\"l1&#10;l2\" "
                       "tab=\"a&#9;b\" eq='x=\"y\"' empty=\"\" long=\"" +
                           std::string(300, 'v') + "\"><B ID=\"7\" ID2=\"8\"/></A>"},
        {"texts", "<T><a>  word  </a><b>\t\n x \r\n</b><c>   </c><d>'abcd'</d><e>'abcde'</e><f>''</f>"
                  "<g>a<i/>b<i/>c</g><h>&#233;&#x263A;\xE2\x82\xAC</h><j>&lt;&amp;&gt;</j></T>"},
        {"cdata", "<C><x><![CDATA[ raw <b>&amp; ]]></x><y>pre<![CDATA[mid]]>post</y>"
                  "<z><![CDATA[a]]]]><![CDATA[>b]]></z><w><![CDATA[]]></w></C>"},
        {"misc", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"expanded\">]>\n<!-- c -->"
                 "<?pi data?><r a=\"&e;\">x&e;y<!-- inner --><?pi2?><s/></r>"},
        {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xE0\xE8</r>"},
        {"unknown-encoding", "<?xml version=\"1.0\" encoding=\"x-own\"?><r>\xC0\xFF</r>"},
        {"deep", deep},
        {"deep-level-3", deep, 3},
        {"deep-level-0", deep, 0},
        {"names", names},
        {"whitespace-only", "<r>\n  <a>\n  </a>\n  <b/>\n</r>"},
        {"no-declaration", "<r><s>1</s></r>"},
    };
}

// Flattens name, error, CDATA flag, attributes, text and child count, then the children in order.
// The count and the brackets keep different nestings from giving the same string. A change to this
// format changes the recorded digests.
void Dump(const XML::CXMLElement& e, std::string& out)
{
    out += "<" + std::string(e.GetNameText()) + "|" + std::to_string(e.GetError()) + "|" + (e.IsCDATA() ? "C" : "-") +
           "|" + e.GetAttribString() + "|" + e.GetText() + "|" + std::to_string(e.size()) + "[";
    for (const XML::CXMLElement* sub : e)
        Dump(*sub, out);
    out += "]>";
}

// 64-bit FNV-1a: xor the byte in first, then multiply, with overflow wrapping as unsigned
// arithmetic does. The digests are stored in a file, so constants and order must stay.
uint64_t Fnv(const std::string& text)
{
    uint64_t h = 14695981039346656037ull;
    // unsigned char keeps bytes from 0x80 up from being sign-extended, which would make the digest
    // depend on the platform's char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Per document: the build's code, the tree and the written document.
std::map<std::string, std::string> Compute()
{
    // A sorted map, so a newly written table has its rows in a stable order.
    std::map<std::string, std::string> table;
    for (const Document& d : Documents()) {
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        builder.SetParseLevel(d.parseLevel);
        const int code = builder.BuildFromSingleBuffer(d.text.data(), d.text.size());
        std::string tree, written;
        Dump(root, tree);
        builder.WriteToString(written);
        char line[128];
        // The lengths stand beside the digests so that a mismatch shows whether the size changed
        // too. The longest possible line is under 90 characters and fits the buffer.
        std::snprintf(line, sizeof line, "%d %zu %016" PRIx64 " %zu %016" PRIx64, code, tree.size(), Fnv(tree),
                      written.size(), Fnv(written));
        table[d.name] = line;
    }
    return table;
}

std::string RecordedPath()
{
    return std::string(TOLVA_SOURCE_DIR) + "/tests/xml/ParsedTrees.txt";
}

} // namespace

TEST(ParsedTreesGolden, DocumentsGiveTheRecordedTreesAndTexts)
{
    const auto table = Compute();
    // In write mode the test ends as skipped, since nothing was compared.
    if (const char* path = std::getenv("TOLVA_WRITE_PARSED_TREES")) {
        std::ofstream out(path);
        for (const auto& [name, line] : table)
            out << name << ' ' << line << '\n';
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(RecordedPath());
    ASSERT_TRUE(in) << RecordedPath();
    std::string name, line;
    size_t checked = 0;
    while (in >> name && std::getline(in, line)) {
        ASSERT_TRUE(table.count(name)) << name;
        // >> stops right after the name, so the rest of the line still begins with the blank that
        // is put in front here.
        EXPECT_EQ(" " + table.at(name), line) << name;
        ++checked;
    }
    // The loop looks only at recorded rows; the count catches a document that has no row yet.
    EXPECT_EQ(checked, table.size());
}
