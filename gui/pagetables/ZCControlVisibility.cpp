/*
 * Reads and writes the page tables that list controls by name, and answers which control names
 * belong to a table type. The nesting runs from the list through tables and pages to single
 * controls; each level serializes its attributes and hands its vector on to a container
 * serializer. The page size helper is also used by the control mapping tables. The name query
 * walks the same vectors that reading fills.
 */
#include "gui/ZCControlVisibility.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "xml/ZCStlContainerXMLSerializer.h"

TOLVA_BEGIN_NAMESPACE

namespace PageTableXML {

void SerializePageSize(XML::ZCXMLSerializer& serializer, uint32_t& pageSize)
{
    // Through text: the integer slot of the serializer is signed.
    if (serializer.Writing()) {
        // Zero stands for "not set" and is left out of the XML.
        if (pageSize == 0)
            return;
        // The largest 32-bit value, 4294967295, has ten digits and fits.
        ZCFixedString<15> text(pageSize);
        serializer.attrib_content("pageSize", text);
        return;
    }
    ZCFixedString<31> text;
    serializer.attrib_content("pageSize", text);
    // A missing or empty attribute keeps the caller's value, so whatever pageSize held before
    // reading acts as the default.
    if (text.empty())
        return;
    unsigned int value = 0;
    // The number is parsed into a local first, so text that fails to convert leaves pageSize
    // unchanged.
    if (ZUAtou(text.c_str(), value) == eNoErr)
        pageSize = value;
}

} // namespace PageTableXML

ZCControlVisibility::~ZCControlVisibility() = default;

void ZCControlVisibility::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("Name", m_ControlName);
    serializer.attrib_content("SubComp", m_SubComponent);
}

ZCControlVisibilityPage::~ZCControlVisibilityPage() = default;

// A page has no attributes of its own, just its controls.
void ZCControlVisibilityPage::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlVisibility>> controls("Control", &m_Controls);
    controls.SerializeXML(serializer);
}

ZCControlVisibilityPageTable::~ZCControlVisibilityPageTable() = default;

void ZCControlVisibilityPageTable::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("type", m_Type);
    serializer.attrib_content("SubComp", m_SubComponent);
    PageTableXML::SerializePageSize(serializer, m_PageSize);
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlVisibilityPage>> pages("Page", &m_Pages);
    pages.SerializeXML(serializer);
}

ZCControlVisibilityPageTableList::~ZCControlVisibilityPageTableList() = default;

void ZCControlVisibilityPageTableList::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("version", m_Version);
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlVisibilityPageTable>> tables("PageTable", &m_PageTables);
    tables.SerializeXML(serializer);
}

// Names are appended in table, page and control order; the vector is not cleared and duplicates
// are kept. A null type adds nothing.
void ZCControlVisibilityPageTableList::GetControNamesListByPageTableType(const char* type,
                                                                         std::vector<ZCFixedString<63>>& names) const
{
    if (type == nullptr)
        return;
    // Out of memory ends the list where it stands.
    Detail::NoThrowCode([&] {
        for (const ZCControlVisibilityPageTable& table : m_PageTables) {
            // The type must match exactly. The loop goes on after a match, so several tables of
            // one type all contribute.
            if (table.GetType().compare(type) != 0)
                continue;
            for (const ZCControlVisibilityPage& page : table.GetPages())
                for (const ZCControlVisibility& control : page.GetControls())
                    names.push_back(control.GetControlName());
        }
        return eNoErr;
    });
}

TOLVA_END_NAMESPACE
