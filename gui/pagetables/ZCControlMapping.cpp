/*
 * Reads and writes a nested description of how controls map to plug-in controls: a list of page
 * tables, each with pages, mappings and mapping infos. One SerializeXML at each level serves both
 * directions; the serializer passed in decides which. A level handles its own attributes first,
 * then passes its vector and the child element's name to a container serializer. Booleans and the
 * page size go through text helpers, since they need rules for a missing attribute.
 */
#include "gui/ZCControlMapping.h"

#include "gui/ZCControlVisibility.h"
#include "xml/ZCStlContainerXMLSerializer.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

// Reading makes the flag true only for exactly "True": any other text or
// no attribute clears it. Writing leaves the flag as it is.
void SerializeFlag(XML::ZCXMLSerializer& serializer, const char* name, bool& flag)
{
    // A false flag is written as no attribute at all, which reads back as false.
    if (serializer.Writing()) {
        if (flag) {
            ZCFixedString<7> text("True");
            serializer.attrib_content(name, text);
        }
        return;
    }
    // A longer text stays longer than "True" when cut to this capacity.
    ZCFixedString<15> text;
    serializer.attrib_content(name, text);
    // The comparison is exact, so "true" or "1" reads as false.
    flag = std::strcmp(text.c_str(), "True") == 0;
}

} // namespace

ZCControlMappingInfo::~ZCControlMappingInfo() = default;

// The attribute names serve reading and writing alike; changing one makes values stored under the
// old name unreadable.
void ZCControlMappingInfo::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("MAPPING_TYPE", m_MappingType);
    serializer.attrib_content("MAPPING_VALUE", m_MappingValue);
    SerializeFlag(serializer, "IS_GRAPH", m_IsGraph);
    SerializeFlag(serializer, "IS_METER", m_IsMeter);
}

ZCControlMapping::~ZCControlMapping() = default;

void ZCControlMapping::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("CONTROL", m_Control);
    serializer.attrib_content("PLUGIN_CONTROL", m_PluginControl);
    // The container serializer gets a pointer to the member vector, so reading fills
    // m_MappingInfos in place.
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlMappingInfo>> infos("MappingInfo", &m_MappingInfos);
    infos.SerializeXML(serializer);
}

ZCControlMappingPage::~ZCControlMappingPage() = default;

void ZCControlMappingPage::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("GROUP", m_Group);
    serializer.attrib_content("CHANNEL", m_Channel);
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlMapping>> mappings("Mapping", &m_Mappings);
    mappings.SerializeXML(serializer);
}

ZCControlMappingPageTable::~ZCControlMappingPageTable() = default;

void ZCControlMappingPageTable::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("SECTION", m_Section);
    serializer.attrib_content("PLUGIN_SUBTYPE", m_PluginSubType);
    SerializeFlag(serializer, "NOTIFY_ON_LINKED_PARAMS", m_NotifyOnLinkedParams);
    // Shares its rule with the visibility page tables: a size of 0 is not written, and a missing
    // attribute leaves m_PageSize as it is.
    PageTableXML::SerializePageSize(serializer, m_PageSize);
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlMappingPage>> pages("Page", &m_Pages);
    pages.SerializeXML(serializer);
}

ZCControlMappingPageTableList::~ZCControlMappingPageTableList() = default;

void ZCControlMappingPageTableList::SerializeXML(XML::ZCXMLSerializer& serializer)
{
    serializer.attrib_content("version", m_Version);
    XML::ZCStlContainerXMLSerializer<std::vector<ZCControlMappingPageTable>> tables("PageTable", &m_PageTables);
    tables.SerializeXML(serializer);
}

TOLVA_END_NAMESPACE
