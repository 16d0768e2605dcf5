/*
 * Exercises the element tree: construction, the attribute string, copying and moving, lookup, the
 * name and attribute maps, and how element memory is released. Trees are built with push_back,
 * after which the parent owns the sub-element and frees it, so the tests delete only elements that
 * have no parent. The maps hold pointers into a tree and are therefore used while that tree is
 * alive and unchanged. Attributes live in one string per element, which is why many cases check
 * what happens to its delimiter characters.
 */
#include "xml/CXMLElement.h"
#include "foundation/ZTErrName.h"
#include "xml/CXMLMaps.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <iomanip>
#include <thread>

using namespace TOLVA_NAMESPACE;
using XML::CXMLElement;

namespace {

// Builds a heap element that owns the given subs, so nested calls describe a whole tree. The
// caller must hand the result to a parent or delete it.
CXMLElement* Make(const char* name, std::initializer_list<CXMLElement*> subs = {})
{
    CXMLElement* e = new CXMLElement(name, "");
    for (CXMLElement* s : subs)
        e->push_back(s);
    return e;
}

// Lists only the direct sub-elements, each name followed by a space, so one string comparison
// checks both membership and order.
std::string Names(const CXMLElement& e)
{
    std::string out;
    for (const CXMLElement* s : e)
        out += std::string(s->GetNameText()) + " ";
    return out;
}

} // namespace

TEST(CXMLElement, ConstructorsFillNameTextAndError)
{
    // An element made without a name is marked as uninitialized, a state the writer can test for;
    // any constructor with a name and text used here gives eNoErr.
    EXPECT_EQ(CXMLElement().GetError(), eXMLElementUninitalized);
    EXPECT_EQ(CXMLElement("a", "x").GetError(), eNoErr);
    EXPECT_EQ(CXMLElement("a", "xyz", 2).GetText(), "xy");
    EXPECT_EQ(CXMLElement("a", 255, std::hex).GetText(), "ff");
    EXPECT_EQ(CXMLElement("a", -7).GetText(), "-7");
    EXPECT_EQ(CXMLElement("a", 4000000000u).GetText(), "4000000000");
    EXPECT_EQ(CXMLElement("a", short(-3)).GetText(), "-3");
    EXPECT_EQ(CXMLElement("a", 1.0 / 3.0).GetText(), "0.333333");
    EXPECT_EQ(CXMLElement("a", 2.5, std::fixed).GetText(), "2.500000");
    EXPECT_EQ(CXMLElement("a", true).GetText(), "true");
    EXPECT_EQ(CXMLElement("a", false).GetText(), "false");
    // The first byte is the length, so 3 selects "abc" and the 'd' behind it must not be read.
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(CXMLElement("a", pascal).GetText(), "abc");
}

TEST(CXMLElement, LongNamesAreCutAt63BytesOnACharacterBoundary)
{
    std::string ascii(70, 'n');
    EXPECT_EQ(CXMLElement(ascii.c_str(), "").GetName().size(), 63u);
    // 31 two-byte characters and a third byte: byte 63 would split the 32nd.
    std::string utf8 = "x";
    // One byte plus 32 two-byte characters make 65 bytes. The limit of 63 falls exactly after the
    // 31st pair (1 + 62), so all 63 bytes are kept.
    for (int i = 0; i < 32; ++i)
        utf8 += "\xC3\xA9";
    CXMLElement e(utf8.c_str(), "");
    EXPECT_EQ(e.GetName().size(), 63u);
    utf8 = "";
    for (int i = 0; i < 32; ++i)
        utf8 += "\xC3\xA9";
    // Without the leading byte there are 64 bytes, and byte 63 is the first half of the 32nd
    // character. The cut moves back to 62 to keep the UTF-8 valid.
    EXPECT_EQ(CXMLElement(utf8.c_str(), "").GetName().size(), 62u);
}

TEST(CXMLElement, SetAttribKeepsPositionAddAttribAppendsADuplicate)
{
    CXMLElement e("e", "");
    e.AddAttrib("a", "1");
    e.AddAttrib("b", 2);
    e.AddAttrib("c", 1.5f);
    // Replacing "a" must leave it in front of "b", while the unknown name "d" is added at the end.
    e.SetAttrib("a", "one");
    e.SetAttrib("d", -4);
    // Each pair is stored as name="value" and closed by a carriage return, the last one too. The
    // float is written with five decimals.
    EXPECT_EQ(e.GetAttribString(), "a=\"one\"\rb=\"2\"\rc=\"1.50000\"\rd=\"-4\"\r");
    e.AddAttrib("b", "second");
    std::string v;
    // AddAttrib does not look for an existing name, so two "b" entries are now stored; a read
    // answers with the first, "2".
    EXPECT_TRUE(e.GetAttrib("b", v));
    EXPECT_EQ(v, "2");
    CXMLElement::AttribVec pairs;
    EXPECT_EQ(CXMLElement::StringToAttribVec(e.GetAttribString(), pairs), eNoErr);
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_STREQ(pairs[4].second.c_str(), "second");
    EXPECT_FALSE(e.AttribExists("B"));
    // "ab" must not match just because the names "a" and "b" exist: the comparison covers the
    // whole name and respects case.
    EXPECT_FALSE(e.AttribExists("ab"));
}

TEST(CXMLElement, ValuesHoldingQuotesCrAndEntitiesCannotForgeAttributes)
{
    // These values contain the quote and carriage return that delimit stored pairs, or text that
    // looks like their escaped form. The value "&amp;#13;" must come back literally, so the
    // ampersand has to be escaped as well, otherwise it would be decoded into something else.
    struct Case {
        const char* value;
    } cases[] = {{"x\"\rID=\"evil"}, {"a=\"b"}, {"&amp;#13;"}, {"&#13;"}, {"\r\r\""}, {"&"}, {""}};
    for (const Case& c : cases) {
        CXMLElement e("e", "");
        e.AddAttrib("a", c.value);
        // A second attribute behind the tested one shows whether a value has run over its own end.
        e.AddAttrib("z", "last");
        std::string v;
        EXPECT_TRUE(e.GetAttrib("a", v)) << c.value;
        EXPECT_EQ(v, c.value);
        EXPECT_FALSE(e.AttribExists("ID"));
        EXPECT_TRUE(e.GetAttrib("z", v));
        EXPECT_EQ(v, "last");
        // Splitting and joining again keeps the value whole.
        CXMLElement::AttribStdStringVec pairs;
        ASSERT_EQ(CXMLElement::StringToAttribStdStringVec(e.GetAttribString(), pairs), eNoErr);
        ASSERT_EQ(pairs.size(), 2u);
        EXPECT_EQ(pairs[0].second, c.value);
        std::string joined;
        CXMLElement::AttribVecToString(pairs, joined);
        EXPECT_EQ(joined, e.GetAttribString());
        // Replacing must find the full extent of the escaped old value; stopping early would leave
        // a remainder in the string.
        e.SetAttrib("a", "plain");
        EXPECT_TRUE(e.GetAttrib("a", v));
        EXPECT_EQ(v, "plain");
    }
}

TEST(CXMLElement, TypedAttributeReads)
{
    CXMLElement e("e", "");
    e.AddAttrib("n", "12");
    e.AddAttrib("bad", "12x");
    e.AddAttrib("big", "40000");
    e.AddAttrib("f", "2.5");
    e.AddAttrib("nof", "abc");
    e.AddAttrib("ID", "7");
    int i = -1;
    EXPECT_TRUE(e.GetAttrib("n", i));
    EXPECT_EQ(i, 12);
    // Digits followed by other characters are refused as a whole, and the target keeps the 12 read
    // before.
    EXPECT_FALSE(e.GetAttrib("bad", i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(e.GetAttrib("missing", i));
    short s = 5;
    // 40000 is above the short maximum of 32767, so the read fails and does not store a wrapped
    // number.
    EXPECT_FALSE(e.GetAttrib("big", s));
    EXPECT_EQ(s, 5);
    float f = 0;
    EXPECT_TRUE(e.GetAttrib("f", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    // The float read only needs the attribute to exist: text without digits still answers true,
    // unlike the integer read.
    EXPECT_TRUE(e.GetAttrib("nof", f));
    EXPECT_FALSE(e.GetAttrib("missing", f));
    EXPECT_TRUE(e.GetID(i));
    EXPECT_EQ(i, 7);
    ZCFixedString<3> small("zz");
    // A fixed string takes what fits, "400" of "40000", and still answers true. When the attribute
    // is missing it is emptied, whereas the numeric targets keep their value.
    EXPECT_TRUE(e.GetAttrib("big", small));
    EXPECT_STREQ(small.c_str(), "400");
    EXPECT_FALSE(e.GetAttrib("missing", small));
    EXPECT_STREQ(small.c_str(), "");
}

TEST(CXMLElement, MalformedAttributeTextIsReportedNotRead)
{
    CXMLElement::AttribVec pairs;
    // The second value has no closing quote. The pair before it has already been delivered, so
    // callers may find entries in the vector despite the error.
    EXPECT_EQ(CXMLElement::StringToAttribVec("a=\"1\"\rb=\"2", pairs), eXMLAttribMissing);
    ASSERT_EQ(pairs.size(), 1u);
    pairs.clear();
    EXPECT_EQ(CXMLElement::StringToAttribVec("no pairs here", pairs), eNoErr);
    EXPECT_TRUE(pairs.empty());
    std::string longName(40, 'n');
    // This vector type has fixed capacities: a name of 40 bytes is cut to 31 and a value of 300 to
    // 255, without an error. The variant with standard strings is the one to use for long values.
    EXPECT_EQ(CXMLElement::StringToAttribVec(longName + "=\"" + std::string(300, 'v') + "\"\r", pairs), eNoErr);
    EXPECT_EQ(pairs[0].first.size(), 31u);
    EXPECT_EQ(pairs[0].second.size(), 255u);
}

TEST(CXMLElement, CopyMoveAndAssignment)
{
    CXMLElement root("root", "t");
    root.AddAttrib("k", "v");
    root.SetCDATA(true);
    root.push_back(Make("a", {Make("a1")}));
    CXMLElement copy(root);
    ASSERT_EQ(copy.size(), 1u);
    // A copy is deep: the sub-element has another address but the same structure, so each tree can
    // free its own.
    EXPECT_NE(copy[0], root[0]);
    EXPECT_EQ(copy[0]->size(), 1u);
    EXPECT_EQ(copy.GetAttribString(), root.GetAttribString());
    EXPECT_TRUE(copy.IsCDATA());

    CXMLElement moved(std::move(copy));
    EXPECT_EQ(moved.size(), 1u);
    // The source of a move must end up without sub-elements, or both trees would free the same
    // ones.
    EXPECT_EQ(copy.size(), 0u);

    CXMLElement target("x", "");
    target.push_back(Make("old"));
    // Assignment replaces the sub-elements and does not add to them, so "old" is gone afterwards.
    target = root;
    EXPECT_EQ(Names(target), "a ");
    target = target; // self-assignment keeps the tree
    EXPECT_EQ(Names(target), "a ");
    // Assigning a sub-element of itself must not read freed memory.
    target = *target[0];
    EXPECT_STREQ(target.GetNameText(), "a");
    // Only the children of the former "a" remain, which shows that the source was taken over
    // before the tree around it was released.
    EXPECT_EQ(Names(target), "a1 ");

    CXMLElement other("y", "");
    other = std::move(moved);
    EXPECT_EQ(Names(other), "a ");
    EXPECT_EQ(moved.size(), 0u);
}

TEST(CXMLElement, SubElementLookupCountAndPromote)
{
    CXMLElement root("root", "");
    root.push_back(Make("A", {Make("a1"), Make("a2")}));
    root.push_back(Make("B", {Make("b1", {Make("deep")})}));
    root[1]->SetText("btext");
    EXPECT_EQ(root.SubElement("B"), root[1]);
    EXPECT_EQ(root.SubElement("b"), nullptr);
    EXPECT_EQ(root.SubElement(nullptr), nullptr);
    EXPECT_STREQ(root.SubElementText("B"), "btext");
    EXPECT_EQ(root.SubElementText("C"), nullptr);
    // The argument limits the depth. Level 1 holds A and B (2), level 2 adds a1, a2 and b1 (5),
    // level 3 adds deep (6). A limit beyond the tree's depth, such as 9, counts everything; the
    // root itself is not counted.
    EXPECT_EQ(root.CountSubElements(0), 0u);
    EXPECT_EQ(root.CountSubElements(1), 2u);
    EXPECT_EQ(root.CountSubElements(2), 5u);
    EXPECT_EQ(root.CountSubElements(9), 6u);
    // Each direct sub-element gives way to its own children, in order. Only one level is removed,
    // so b1 keeps "deep" below it.
    root.PromoteSubElements();
    EXPECT_EQ(Names(root), "a1 a2 b1 ");
    EXPECT_EQ(root[2]->size(), 1u);
    root.Clear();
    EXPECT_EQ(root.GetName().size(), 0u);
    EXPECT_EQ(root.size(), 0u);
    // Clearing leaves the error at eNoErr, so a cleared element is not in the same state as one
    // built without a name.
    EXPECT_EQ(root.GetError(), eNoErr);
}

TEST(CXMLElement, MoveChildElementsByNameKeepsOrderOnBothSides)
{
    CXMLElement from("from", "");
    CXMLElement to("to", "");
    to.push_back(Make("x"));
    for (const char* n : {"p", "q", "p", "r", "p"})
        from.push_back(Make(n));
    // The marked element is the second "p". Behind the existing "x" it must land at index 2, which
    // shows that moved elements keep their relative order.
    from[2]->SetText("second");
    EXPECT_EQ(XML::MoveChildElementsByName(&from, &to, "p"), 3u);
    EXPECT_EQ(Names(from), "q r ");
    EXPECT_EQ(Names(to), "x p p p ");
    EXPECT_EQ(to[2]->GetText(), "second");
    EXPECT_EQ(XML::MoveChildElementsByName(&from, &to, "zz"), 0u);
}

TEST(CMapNames, DepthOrderCountsAndNthLookup)
{
    CXMLElement root("root", "");
    root.push_back(Make("item", {Make("item"), Make("leaf")}));
    root.push_back(Make("item", {Make("leaf")}));
    root[1]->SetText("second");

    // The second argument is the depth to map: at 1 the nested "item" and both "leaf" elements are
    // left out. Indexes for the nth lookup start at 0, so 2 is past the end.
    XML::CMapNames one(&root, 1);
    EXPECT_EQ(one.Count("item"), 2u);
    EXPECT_EQ(one.FindNthElement("item", 1), root[1]);
    EXPECT_EQ(one.FindNthElement("item", 2), nullptr);
    EXPECT_EQ(one.Count("leaf"), 0u);
    EXPECT_EQ(one.GetRoot(), &root);

    XML::CMapNames all(&root);
    EXPECT_EQ(all.Count("item"), 3u);
    // All children of an element come before the children of its first child.
    EXPECT_EQ(all.FindNthElement("item", 2), (*root[0])[0]);
    std::vector<CXMLElement*> leaves;
    EXPECT_EQ(all.FindElements("leaf", leaves), 2u);
    EXPECT_EQ(leaves[0], (*root[0])[1]);
    std::string text;
    EXPECT_EQ(all.GetElementText("item", text), eNoErr);
    // A preset value shows that a failed lookup leaves the caller's string alone.
    text = "kept";
    EXPECT_EQ(all.GetElementText("nothing", text), eXMLElementMissing);
    EXPECT_EQ(text, "kept");
    std::vector<ZCFixedString<63>> names;
    all.GetNameList(names);
    // The list has one entry per element, not per distinct name: three "item" and two "leaf",
    // sorted by name.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_STREQ(names[0].c_str(), "item");
    EXPECT_STREQ(names[4].c_str(), "leaf");
    EXPECT_EQ(XML::CMapNames(&root, 0).Count("item"), 0u);
    // A long name is looked up as it was cut: on a character boundary.
    std::string wide;
    // The name has 70 bytes and is stored with 62, so the lookup key must be cut by the same rule
    // or it would not match.
    for (int i = 0; i < 35; ++i)
        wide += "\xC3\xA9";
    root.push_back(Make(wide.c_str()));
    EXPECT_EQ(XML::CMapNames(&root, 1).FindElement(wide.c_str()), root[2]);
    EXPECT_EQ(XML::CMapNames(nullptr).GetRoot(), nullptr);
}

TEST(CMapAttrib, FirstInDocumentOrderWinsMultiMapKeepsAll)
{
    CXMLElement root("root", "");
    root.AddAttrib("ID", "7");
    root.push_back(Make("a", {Make("b")}));
    root.push_back(Make("c"));
    (*root[0])[0]->AddAttrib("ID", "7");
    root[1]->AddAttrib("ID", "8");

    XML::CMapIDs ids(&root);
    // The root takes part in the map and comes first, so it wins over the nested "b" with the same
    // ID.
    EXPECT_EQ(ids.FindElement("7"), &root);
    EXPECT_EQ(ids.FindElement(8), root[1]);
    EXPECT_EQ(ids.FindElement("9"), nullptr);

    XML::CMultiMapAttrib multi("ID", &root);
    XML::CMultiMapAttrib::const_iterator first, last;
    ASSERT_TRUE(multi.FindElements(7, first, last));
    ASSERT_EQ(std::distance(first, last), 2);
    // The range ends before last, and equal keys stay in document order.
    EXPECT_EQ(first->second, &root);
    EXPECT_EQ(std::next(first)->second, (*root[0])[0]);
    EXPECT_FALSE(multi.FindElements("nope", first, last));

    XML::CMapIDs copy(ids);
    // A copied map refers to the same elements; the tree is not copied.
    EXPECT_EQ(copy.FindElement(8), root[1]);
}

TEST(CXMLElement, ElementsOfDerivedClassesAndOtherThreadsAllocateAndFree)
{
    // This class is larger than CXMLElement, so memory handling must not assume the base size.
    // Deleting through a base pointer has to run the right destructor and release the right
    // amount.
    struct Tagged : CXMLElement {
        Tagged() : CXMLElement("tagged", "") {}
        char extra[40] = {};
    };
    CXMLElement root("root", "");
    root.push_back(new Tagged);
    root.push_back(new CXMLElement("plain", ""));
    CXMLElement* base = new Tagged;
    delete base;

    // Trees built on one thread and freed on another.
    std::vector<CXMLElement*> built(4, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&built, t] {
            CXMLElement* tree = new CXMLElement("t", "");
            for (int i = 0; i < 2000; ++i)
                tree->push_back(new CXMLElement("e", std::to_string(i).c_str()));
            built[t] = tree;
        });
    // Joining here makes the finished trees visible to the deleting threads; without it they could
    // read a slot still being written.
    for (auto& th : threads)
        th.join();
    threads.clear();
    // The offset of one hands every tree to a different slot's thread: thread 0 deletes tree 1 and
    // thread 3 deletes tree 0.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&built, t] { delete built[(t + 1) % 4]; });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(root.size(), 2u);
}

TEST(CXMLElement, NothrowAndPlacementConstruction)
{
    CXMLElement* e = new (std::nothrow) CXMLElement("n", "t");
    ASSERT_NE(e, nullptr);
    CXMLElement root("root", "");
    // The element from nothrow new is handed to a parent, which releases it like any other.
    root.push_back(e);
    alignas(CXMLElement) unsigned char storage[sizeof(CXMLElement)];
    CXMLElement* placed = new (storage) CXMLElement("p", "");
    EXPECT_STREQ(placed->GetNameText(), "p");
    // The storage belongs to the stack, so only the destructor is run; delete would release memory
    // that was never allocated.
    placed->~CXMLElement();
}

TEST(CXMLElement, FreedElementMemoryBeyondTheKeptBlocksGoesBackToTheHeap)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The test depends on the C library's own heap statistics, which a replaced allocator does not
    // update.
    GTEST_SKIP() << "sanitizer heaps do not report through mallinfo2";
#endif
    // 300 000 elements take about 65 MB of element storage; at most 32 MiB of
    // it may stay with the library once the tree is gone.
    const std::size_t before = mallinfo2().uordblks;
    {
        CXMLElement root("root", "");
        // Reserving once avoids repeated growth of the pointer vector, so element storage
        // dominates the measurement.
        root.GetSubElements().reserve(300000);
        for (int i = 0; i < 300000; ++i)
            root.push_back(new CXMLElement());
    }
    const std::size_t after = mallinfo2().uordblks;
    // The bound of 40 MiB leaves 8 MiB of slack above the 32 MiB that may be kept, yet lies well
    // below the 65 MB in use at the peak.
    EXPECT_LT(after, before + (std::size_t(40) << 20)) << (after - before);
}
