#pragma once
// Written XML checked by tools the library did not write: xmllint parses it,
// python's xml.etree compares it as a tree (names, attributes as sets, texts
// without surrounding blanks, children in order) with the expected text.
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolva_test {

// The tree of an XML text; a parse failure fails the test.
inline std::unique_ptr<TOLVA_NAMESPACE::XML::CXMLElement> ParseXMLText(const std::string& text)
{
    auto root = std::make_unique<TOLVA_NAMESPACE::XML::CXMLElement>();
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder builder(*root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

inline std::string WrittenXML(const TOLVA_NAMESPACE::XML::CXMLElement& element)
{
    std::string text;
    TOLVA_NAMESPACE::XML::CXMLElement copy(element);
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder(copy).WriteToString(text);
    return text;
}

// Empty when both are the same tree; otherwise what differs.
inline std::string TreeDifference(const std::string& actual, const std::string& expected)
{
    const std::string dir = MakeTempDir("xmltree");
    WriteFile(dir + "/actual.xml", actual);
    WriteFile(dir + "/expected.xml", expected);
    const ProcessResult lint = RunProgram({"xmllint", "--noout", dir + "/actual.xml"});
    if (lint.status != 0)
        return "xmllint: " + lint.out;
    const ProcessResult py = RunPython(R"(
import sys, xml.etree.ElementTree as ET
def form(e):
    return (e.tag, sorted(e.attrib.items()), (e.text or "").strip(), [form(c) for c in e])
a = form(ET.parse(sys.argv[1]).getroot())
b = form(ET.parse(sys.argv[2]).getroot())
if a != b:
    print("actual:  ", a)
    print("expected:", b)
)",
                                       {dir + "/actual.xml", dir + "/expected.xml"});
    if (py.status != 0)
        return "python: " + py.out;
    return py.out;
}

} // namespace tolva_test
