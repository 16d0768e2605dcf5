/*
 * Holds a five-level tree of plain values, filled by setters or by reading XML and written out
 * through the same SerializeXML members: list, page tables, pages, mappings, mapping infos. Each
 * level owns the next by value in a vector, so copying a level copies everything below it. The
 * types stand from the innermost outwards, so that each vector's element type is complete where it
 * is used. Children hold no link to their parent and there is no lock. Callers edit the tree in
 * place through the references the getters return.
 */
#pragma once
// Control-mapping page tables: how controls map onto the sections, pages,
// groups and channels of a control surface and how each is shown there.
// Plain values written and read through the two-way serializer like the
// visibility page tables: empty texts and a page size of 0 are not written,
// an absent text attribute leaves its member as it is; a flag is written as
// "True" when set, left out when clear, and reads true only for exactly
// "True".
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// "MappingInfo": "MAPPING_TYPE", "MAPPING_VALUE", "IS_GRAPH", "IS_METER".
class TOLVA_API ZCControlMappingInfo : public XML::ZCXMLable {
public:
    ZCControlMappingInfo() = default;
    ZCControlMappingInfo(const ZCControlMappingInfo&) = default;
    // The declared destructor keeps the compiler from supplying moves by itself, and declaring
    // moves in turn removes the implicit copies. So all of them are spelled out, here and in the
    // other classes; without the moves, moving a whole table would quietly copy its nested
    // vectors.
    ZCControlMappingInfo(ZCControlMappingInfo&&) = default;
    ZCControlMappingInfo& operator=(const ZCControlMappingInfo&) = default;
    ZCControlMappingInfo& operator=(ZCControlMappingInfo&&) = default;
    ~ZCControlMappingInfo() override;

    // One function serves both directions, so a new member has to be added there to be read and
    // written at all. Declaring this override hides the base's other overloads of the same name;
    // the using declaration behind it keeps them callable on this type.
    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetMappingType() const { return m_MappingType; }
    // Null is stored as an empty text, which makes the attribute disappear from the written
    // element. Reading that element back into an object already holding a type does not clear it,
    // since the absent attribute leaves the old text; read into a fresh object for a true round
    // trip.
    void SetMappingType(const char* text) { m_MappingType = text != nullptr ? text : ""; }
    const ZCFixedString<63>& GetMappingValue() const { return m_MappingValue; }
    void SetMappingValue(const char* text) { m_MappingValue = text != nullptr ? text : ""; }
    bool IsGraph() const { return m_IsGraph; }
    // Independent of the meter flag: setting one does not clear the other, so an info can carry
    // both or neither.
    void SetIsGraph(bool value) { m_IsGraph = value; }
    bool IsMeter() const { return m_IsMeter; }
    void SetIsMeter(bool value) { m_IsMeter = value; }

private:
    ZCFixedString<63> m_MappingType;
    ZCFixedString<63> m_MappingValue;
    bool m_IsGraph = false;
    bool m_IsMeter = false;
};

// "Mapping": "CONTROL", "PLUGIN_CONTROL"; one "MappingInfo" per mapping info.
class TOLVA_API ZCControlMapping : public XML::ZCXMLable {
public:
    ZCControlMapping() = default;
    ZCControlMapping(const ZCControlMapping&) = default;
    ZCControlMapping(ZCControlMapping&&) = default;
    ZCControlMapping& operator=(const ZCControlMapping&) = default;
    ZCControlMapping& operator=(ZCControlMapping&&) = default;
    ~ZCControlMapping() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetControl() const { return m_Control; }
    void SetControl(const char* text) { m_Control = text != nullptr ? text : ""; }
    const ZCFixedString<63>& GetPluginControl() const { return m_PluginControl; }
    void SetPluginControl(const char* text) { m_PluginControl = text != nullptr ? text : ""; }
    // Growing or erasing through this reference can relocate the infos, so a pointer or reference
    // to a single info must not be kept across such a change.
    std::vector<ZCControlMappingInfo>& GetMappingInfos() { return m_MappingInfos; }
    const std::vector<ZCControlMappingInfo>& GetMappingInfos() const { return m_MappingInfos; }

private:
    // Both ends of the mapping are held as text and not as pointers to control objects, so the
    // mapping has no lifetime tie to a control, and renaming a control does not update it.
    ZCFixedString<63> m_Control;
    ZCFixedString<63> m_PluginControl;
    std::vector<ZCControlMappingInfo> m_MappingInfos;
};

// "Page": "GROUP", "CHANNEL"; one "Mapping" per mapping.
class TOLVA_API ZCControlMappingPage : public XML::ZCXMLable {
public:
    ZCControlMappingPage() = default;
    ZCControlMappingPage(const ZCControlMappingPage&) = default;
    ZCControlMappingPage(ZCControlMappingPage&&) = default;
    ZCControlMappingPage& operator=(const ZCControlMappingPage&) = default;
    ZCControlMappingPage& operator=(ZCControlMappingPage&&) = default;
    ~ZCControlMappingPage() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetGroup() const { return m_Group; }
    void SetGroup(const char* text) { m_Group = text != nullptr ? text : ""; }
    const ZCFixedString<63>& GetChannel() const { return m_Channel; }
    void SetChannel(const char* text) { m_Channel = text != nullptr ? text : ""; }
    // The non-const form hands out the vector itself, so additions and removals take effect at
    // once without the page being told.
    std::vector<ZCControlMapping>& GetMappings() { return m_Mappings; }
    const std::vector<ZCControlMapping>& GetMappings() const { return m_Mappings; }

private:
    ZCFixedString<63> m_Group;
    ZCFixedString<63> m_Channel;
    std::vector<ZCControlMapping> m_Mappings;
};

// "PageTable": "SECTION", "PLUGIN_SUBTYPE", "NOTIFY_ON_LINKED_PARAMS",
// "pageSize"; one "Page" per page.
class TOLVA_API ZCControlMappingPageTable : public XML::ZCXMLable {
public:
    ZCControlMappingPageTable() = default;
    ZCControlMappingPageTable(const ZCControlMappingPageTable&) = default;
    // The moved-from table loses its pages but keeps its flag and page size, which are merely
    // copied. Assign a fresh table to it before using it again as an empty one.
    ZCControlMappingPageTable(ZCControlMappingPageTable&&) = default;
    ZCControlMappingPageTable& operator=(const ZCControlMappingPageTable&) = default;
    ZCControlMappingPageTable& operator=(ZCControlMappingPageTable&&) = default;
    ~ZCControlMappingPageTable() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetSection() const { return m_Section; }
    void SetSection(const char* text) { m_Section = text != nullptr ? text : ""; }
    const ZCFixedString<63>& GetPluginSubType() const { return m_PluginSubType; }
    void SetPluginSubType(const char* text) { m_PluginSubType = text != nullptr ? text : ""; }
    bool GetNotifyOnLinkedParams() const { return m_NotifyOnLinkedParams; }
    void SetNotifyOnLinkedParams(bool value) { m_NotifyOnLinkedParams = value; }
    uint32_t GetPageSize() const { return m_PageSize; }
    // Stored as given and not tied to the number of pages: with three pages, a size of 8 neither
    // adds pages nor removes any.
    void SetPageSize(uint32_t value) { m_PageSize = value; }
    std::vector<ZCControlMappingPage>& GetPages() { return m_Pages; }
    const std::vector<ZCControlMappingPage>& GetPages() const { return m_Pages; }

private:
    ZCFixedString<63> m_Section;
    ZCFixedString<63> m_PluginSubType;
    bool m_NotifyOnLinkedParams = false;
    // Starts at the value that is not written, so a table whose size was never set and one set to
    // 0 give the same XML.
    uint32_t m_PageSize = 0;
    std::vector<ZCControlMappingPage> m_Pages;
};

// The list's own element: "version"; one "PageTable" per page table.
class TOLVA_API ZCControlMappingPageTableList : public XML::ZCXMLable {
public:
    ZCControlMappingPageTableList() = default;
    ZCControlMappingPageTableList(const ZCControlMappingPageTableList&) = default;
    ZCControlMappingPageTableList(ZCControlMappingPageTableList&&) = default;
    ZCControlMappingPageTableList& operator=(const ZCControlMappingPageTableList&) = default;
    ZCControlMappingPageTableList& operator=(ZCControlMappingPageTableList&&) = default;
    ~ZCControlMappingPageTableList() override;

    // The entry point for a whole tree. A list with one table of two pages, each with three
    // mappings of one info, stands for 1 "PageTable", 2 "Page", 6 "Mapping" and 6 "MappingInfo"
    // elements.
    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetVersion() const { return m_Version; }
    // The version stays text and is not parsed or compared here, so setting it does not alter the
    // page tables already held.
    void SetVersion(const char* text) { m_Version = text != nullptr ? text : ""; }
    std::vector<ZCControlMappingPageTable>& GetPageTables() { return m_PageTables; }
    const std::vector<ZCControlMappingPageTable>& GetPageTables() const { return m_PageTables; }

private:
    ZCFixedString<63> m_Version;
    std::vector<ZCControlMappingPageTable> m_PageTables;
};

TOLVA_END_NAMESPACE
