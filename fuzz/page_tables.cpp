// Arbitrary bytes parsed as an XML document and read into both page-table
// lists, then written, read into fresh lists and written again. No crash, no
// leak; every list holds no more entries than the document has elements;
// a second round trip writes exactly what the first wrote.
#include "fuzz/FuzzCheck.h"
#include "gui/ZCControlMapping.h"
#include "gui/ZCControlVisibility.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

std::string Text(const tl::XML::CXMLElement& element)
{
    std::string out;
    tl::XML::WriteXMLToString(out, &element, false, false, 0);
    return out;
}

size_t Count(const tl::ZCControlVisibilityPageTableList& list)
{
    size_t n = list.GetPageTables().size();
    for (const auto& table : list.GetPageTables()) {
        n += table.GetPages().size();
        for (const auto& page : table.GetPages())
            n += page.GetControls().size();
    }
    return n;
}

size_t Count(const tl::ZCControlMappingPageTableList& list)
{
    size_t n = list.GetPageTables().size();
    for (const auto& table : list.GetPageTables()) {
        n += table.GetPages().size();
        for (const auto& page : table.GetPages()) {
            n += page.GetMappings().size();
            for (const auto& mapping : page.GetMappings())
                n += mapping.GetMappingInfos().size();
        }
    }
    return n;
}

template <class List> void RoundTrip(tl::XML::CXMLElement& document, size_t elements)
{
    List list;
    list.ReadFromXML(&document);
    Check(Count(list) <= elements);
    tl::XML::CXMLElement first("PageTables", "");
    list.WriteToXML(&first);
    Check(first.CountSubElements(1 << 20) <= elements);
    List again;
    again.ReadFromXML(&first);
    Check(Count(again) == Count(list));
    tl::XML::CXMLElement second("PageTables", "");
    again.WriteToXML(&second);
    Check(Text(first) == Text(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    tl::XML::CXMLElement document;
    tl::XML::CXMLTreeBuilder builder(document);
    if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
        return 0;
    const size_t elements = document.CountSubElements(1 << 20);
    RoundTrip<tl::ZCControlVisibilityPageTableList>(document, elements);
    RoundTrip<tl::ZCControlMappingPageTableList>(document, elements);
    return 0;
}
