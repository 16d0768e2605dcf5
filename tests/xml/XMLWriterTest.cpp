// The writer on trees no parser made: any bytes in names, attributes and
// texts, many attributes, deep trees; and running out of memory.
#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"
#include "xml/ArrayToString.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <functional>
#include <sstream>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;
using XML::CXMLTreeBuilder;

namespace {

std::string Write(const CXMLElement& e)
{
    std::string out;
    XML::WriteXMLToString(out, &e, false, true, 0);
    return out;
}

int Parse(const std::string& text, CXMLElement& root)
{
    CXMLTreeBuilder builder(root);
    builder.SetParseLevel(1u << 30);
    return builder.BuildFromSingleBuffer(text.data(), text.size());
}

// Runs the body on a thread with a 256 KiB stack.
void OnSmallStack(const std::function<void()>& body)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

double Seconds(const std::function<void()>& body)
{
    auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(XMLWriter, AnyTreeWritesADocumentThatParsesAgain)
{
    const std::string bad = "a\xE9"
                            "b"; // Latin-1
    struct Case {
        const char* what;
        std::string name, attribName, value, text;
        bool cdata;
        // What the writer makes of them.
        std::string writtenName, writtenAttrib, writtenValue, writtenText;
    } cases[] = {
        {"latin-1 text and value", "Preset", "Name", "Caf\xE9", "Caf\xE9 au lait", false, "Preset", "Name",
         "Caf\xEF\xBF\xBD", "Caf\xEF\xBF\xBD au lait"},
        {"control characters", "e", "a", "x\x01y\x1F\tz", "p\x02q\x7Fr\nline", false, "e", "a", "xy&#9;z",
         "pq\x7Fr\nline"},
        {"cut and stray UTF-8", "e", "a", "\xC3", "\xE2\x82 \x80 \xF0\x9F\x98", false, "e", "a", "\xEF\xBF\xBD",
         "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
        {"overlong, surrogate, beyond U+10FFFF", "e", "a", "\xC0\x80", "\xED\xA0\x80|\xF4\x90\x80\x80", false, "e", "a",
         "\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"non-characters and the last code point", "e", "a", "\xEF\xBF\xBE", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", false, "e",
         "a", "\xEF\xBF\xBD", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},
        {"CDATA", "c", "a", "v", "x\x01]]>\xFF\ry", true, "c", "a", "v", ""},
        {"empty names", "", "", "v", "t", false, "_", "_", "v", "t"},
        {"names starting badly", "1abc", "-x", "v", "t", false, "_1abc", "_-x", "v", "t"},
        {"names with bad characters", "a b<c>", "k\"=x<", "v", "t", false, "a_b_c_", "k__x_", "v", "t"},
        {"names beyond ASCII",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "\xE6\x97\xA5", "v", "t", false,
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "\xE6\x97\xA5", "v", "t"},
        {"names with bytes that are no UTF-8", bad, "\xFF", "v", "t", false, "a_b", "_", "v", "t"},
        {"a name of 63 bytes starting badly", "9" + std::string(62, 'n'), "a", "v", "t", false,
         "_9" + std::string(61, 'n'), "a", "v", "t"},
    };
    const std::string dir = tolva_test::MakeTempDir("anytree");
    int index = 0;
    for (const Case& c : cases) {
        CXMLElement root("root", "");
        CXMLElement* e = new CXMLElement("x", "");
        e->SetName(c.name.data(), c.name.size());
        e->AddAttrib(c.attribName.c_str(), c.value);
        e->SetText(c.text);
        e->SetCDATA(c.cdata);
        root.push_back(e);
        const std::string first = Write(root);
        CXMLElement back;
        ASSERT_EQ(Parse(first, back), eNoErr) << c.what << "\n" << first;
        ASSERT_EQ(back.size(), 1u) << c.what;
        const CXMLElement& read = *back[0];
        EXPECT_EQ(std::string(read.GetNameText()), c.writtenName) << c.what;
        std::string value;
        EXPECT_TRUE(read.GetAttrib(c.writtenAttrib.c_str(), value)) << c.what << "\n" << first;
        if (!c.cdata) {
            EXPECT_NE(first.find("=\"" + c.writtenValue + "\""), std::string::npos) << c.what << "\n" << first;
            EXPECT_EQ(read.GetText(), c.writtenText) << c.what;
        } else {
            EXPECT_TRUE(read.IsCDATA());
            EXPECT_EQ(read.GetText(), "x]]>\xEF\xBF\xBD\ry");
        }
        // Written once more, the document stays the same.
        EXPECT_EQ(Write(back), first) << c.what;
        const std::string path = dir + "/" + std::to_string(index++) + ".xml";
        tolva_test::WriteFile(path, first);
        tolva_test::ProcessResult lint = tolva_test::RunProgram({"xmllint", "--noout", path});
        EXPECT_EQ(lint.status, 0) << c.what << ": " << lint.out << "\n" << first;
    }
}

TEST(XMLWriter, NamesAlikeOnceWrittenAreWrittenOnce)
{
    CXMLElement e("e", "");
    e.AddAttrib("", "1");
    e.AddAttrib("_", "2");
    e.AddAttrib("a b", "3");
    e.AddAttrib("a_b", "4");
    EXPECT_EQ(Write(e), "<e _=\"1\" a_b=\"3\"/>\n");
    CXMLElement back;
    EXPECT_EQ(Parse(Write(e), back), eNoErr);
}

TEST(XMLWriter, EmptyVersionOfAParsedDeclarationIsWrittenAsOnePointZero)
{
    const std::string doc = "<?xml version=\"\" encoding=\"UTF-8\"?><r/>";
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    ASSERT_EQ(builder.BuildFromSingleBuffer(doc.data(), doc.size()), eNoErr);
    std::string out;
    builder.WriteToString(out);
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>\n");
    CXMLElement again;
    EXPECT_EQ(Parse(out, again), eNoErr);
}

TEST(XMLWriter, ManyAttributesAreWrittenInLinearTime)
{
    // A name seen before is looked up in a set once an element has many:
    // 200 000 attributes, half of them repeated names.
    CXMLElement e("e", "");
    const int n = 200000;
    for (int i = 0; i < n; ++i)
        e.AddAttrib(std::string("n").append(std::to_string(i % (n / 2))).c_str(), i);
    std::string out;
    const double seconds = Seconds([&] { XML::WriteXMLToString(out, &e, false, true, 0); });
    EXPECT_LT(seconds, 3.0);
    EXPECT_NE(out.find(" n99999=\"99999\""), std::string::npos);
    EXPECT_EQ(out.find("=\"100000\""), std::string::npos);
    // Long names alike in their first 31 bytes, past the set's threshold.
    CXMLElement longNames("e", "");
    for (int i = 0; i < 40; ++i)
        longNames.AddAttrib((std::string(31, 'L') + std::to_string(i)).c_str(), i);
    for (int i = 0; i < 40; ++i)
        longNames.AddAttrib(std::string("s").append(std::to_string(i % 20)).c_str(), i);
    std::string expected = "<e " + std::string(31, 'L') + "=\"0\"";
    for (int i = 0; i < 20; ++i)
        expected += " s" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    EXPECT_EQ(Write(longNames), expected + "/>\n");
}

TEST(XMLWriter, DeepTreesAreBuiltCopiedWrittenAndFreedOnASmallStack)
{
    const unsigned depth = 100000;
    bool done = false;
    OnSmallStack([&] {
        auto* root = new CXMLElement("d", "");
        CXMLElement* leaf = root;
        for (unsigned i = 0; i < depth; ++i) {
            CXMLElement* sub = new CXMLElement("d", "");
            leaf->push_back(sub);
            leaf = sub;
        }
        leaf->SetText("bottom");
        CXMLElement copy(*root);
        CXMLElement assigned;
        assigned = copy;
        delete root;
        std::ostringstream stream;
        XML::WriteXMLToStream(stream, &assigned, false, true, 0);
        const std::string text = stream.str();
        // Indentation stops growing at 64 levels.
        std::size_t longest = 0;
        for (std::size_t pos = 0, next; pos < text.size(); pos = next + 1) {
            next = text.find('\n', pos);
            longest = std::max(longest, next - pos);
        }
        EXPECT_EQ(longest, 64u * 4 + std::string("<d>bottom</d>").size());
        EXPECT_EQ(text.compare(text.size() - 5, 5, "</d>\n"), 0);
        CXMLElement parsed;
        ASSERT_EQ(Parse(text, parsed), eNoErr);
        const CXMLElement* e = &parsed;
        unsigned levels = 0;
        while (!e->empty()) {
            e = (*e)[0];
            ++levels;
        }
        EXPECT_EQ(levels, depth);
        EXPECT_EQ(e->GetText(), "bottom");
        done = true;
    });
    EXPECT_TRUE(done);
}

TEST(XMLWriter, StreamsGetTheSameTextInPieces)
{
    CXMLElement root("root", "");
    for (int i = 0; i < 20000; ++i) {
        CXMLElement* e = new CXMLElement("item", std::to_string(i).c_str());
        e->AddAttrib("id", i);
        root.push_back(e);
    }
    root.push_back(new CXMLElement("big", std::string(300000, 'b').c_str()));
    std::ostringstream stream;
    XML::WriteXMLToStream(stream, &root, false, true, 0);
    EXPECT_EQ(stream.str(), Write(root));
    EXPECT_GT(stream.str().size(), 600000u);
    // A stream that throws on failure keeps the exception to itself.
    struct Refusing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } refusing;
    std::ostream failing(&refusing);
    failing.exceptions(std::ios_base::badbit | std::ios_base::failbit);
    EXPECT_NO_THROW(XML::WriteXMLToStream(failing, &root, false, true, 0));
    EXPECT_TRUE(failing.bad());
}

TEST(XMLWriter, FailedAllocationsLeaveTheOutputAsItWas)
{
    CXMLElement root("root", "");
    for (int i = 0; i < 30; ++i) {
        CXMLElement* e = new CXMLElement(i % 3 ? "item" : "caf\xC3\xA9", "text that is longer than fifteen bytes");
        for (int a = 0; a < 20; ++a)
            e->AddAttrib(("attribute" + std::to_string(a)).c_str(), "a value longer than fifteen bytes");
        e->SetCDATA(i % 5 == 0);
        root.push_back(e);
    }
    const std::string expected = Write(root);
    CXMLTreeBuilder builder(root);
    std::string document;
    builder.WriteToString(document);
    const std::vector<ZCFixedString<31>> strings(40, ZCFixedString<31>("a string of more than 15"));
    std::string joined, lines, numbers;
    JoinStrings(strings, ", ", joined);
    JoinStringsWithLineBreaks(strings, ", ", lines, 3);
    const int values[] = {1, -2, 3, 400000, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    IntArrayToString(values, 18, " ", numbers, 0);
    // Void functions: a complete result, or the output as it was.
    auto outcome = [](const std::string& out, const std::string& before, const std::string& complete) {
        if (out == complete)
            return eNoErr;
        return out == before ? eMemNewFailed : eGenericErr;
    };
    const tolva_test::AllocationCase cases[] = {
        {"WriteXMLToString",
         [&](long n) {
             std::string out = "kept";
             {
                 tolva_test::FailAllocations fail(n);
                 XML::WriteXMLToString(out, &root, false, true, 0);
             }
             return outcome(out, "kept", "kept" + expected);
         }},
        {"WriteXMLToStream",
         [&](long n) {
             std::ostringstream stream;
             {
                 tolva_test::FailAllocations fail(n);
                 XML::WriteXMLToStream(stream, &root, false, true, 0);
             }
             if (stream.bad())
                 return eMemNewFailed;
             return stream.str() == expected ? eNoErr : eGenericErr;
         }},
        {"WriteToString",
         [&](long n) {
             std::string out = "old";
             {
                 tolva_test::FailAllocations fail(n);
                 builder.WriteToString(out);
             }
             return outcome(out, "", document);
         }},
        {"JoinStrings",
         [&](long n) {
             std::string out = "kept";
             {
                 tolva_test::FailAllocations fail(n);
                 JoinStrings(strings, ", ", out);
             }
             return outcome(out, "kept", "kept" + joined);
         }},
        {"JoinStringsWithLineBreaks",
         [&](long n) {
             std::string out;
             {
                 tolva_test::FailAllocations fail(n);
                 JoinStringsWithLineBreaks(strings, ", ", out, 3);
             }
             return outcome(out, "", lines);
         }},
        {"IntArrayToString",
         [&](long n) {
             std::string out;
             {
                 tolva_test::FailAllocations fail(n);
                 IntArrayToString(values, 18, " ", out, 0);
             }
             return outcome(out, "", numbers);
         }},
        {"StringToIntVector",
         [&](long n) {
             std::vector<int> out;
             int status = eNoErr;
             {
                 tolva_test::FailAllocations fail(n);
                 status = StringToIntVector("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", out);
             }
             if (status == eMemNewFailed && !out.empty())
                 return eGenericErr;
             return status;
         }},
    };
    for (const tolva_test::AllocationCase& c : cases)
        tolva_test::SweepAllocationFailures(c);
}
