#pragma once
// Control-visibility page tables: which controls a control surface shows,
// page by page. Plain values that read and write their XML form through the
// two-way serializer; empty texts and a page size of 0 are not written, and
// an absent attribute leaves its member as it is.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/ZCXMLSerializer.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// "Control": "Name", "SubComp".
class TOLVA_API ZCControlVisibility : public XML::ZCXMLable {
public:
    ZCControlVisibility() = default;
    ZCControlVisibility(const ZCControlVisibility&) = default;
    ZCControlVisibility(ZCControlVisibility&&) = default;
    ZCControlVisibility& operator=(const ZCControlVisibility&) = default;
    ZCControlVisibility& operator=(ZCControlVisibility&&) = default;
    ~ZCControlVisibility() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetControlName() const { return m_ControlName; }
    void SetControlName(const char* name) { m_ControlName = name != nullptr ? name : ""; }
    const ZCFixedString<127>& GetSubComponent() const { return m_SubComponent; }
    void SetSubComponent(const char* subComponent) { m_SubComponent = subComponent != nullptr ? subComponent : ""; }

private:
    ZCFixedString<63> m_ControlName;
    ZCFixedString<127> m_SubComponent;
};

// "Page": one "Control" per control.
class TOLVA_API ZCControlVisibilityPage : public XML::ZCXMLable {
public:
    ZCControlVisibilityPage() = default;
    ZCControlVisibilityPage(const ZCControlVisibilityPage&) = default;
    ZCControlVisibilityPage(ZCControlVisibilityPage&&) = default;
    ZCControlVisibilityPage& operator=(const ZCControlVisibilityPage&) = default;
    ZCControlVisibilityPage& operator=(ZCControlVisibilityPage&&) = default;
    ~ZCControlVisibilityPage() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    std::vector<ZCControlVisibility>& GetControls() { return m_Controls; }
    const std::vector<ZCControlVisibility>& GetControls() const { return m_Controls; }

private:
    std::vector<ZCControlVisibility> m_Controls;
};

// "PageTable": "type", "SubComp", "pageSize"; one "Page" per page.
class TOLVA_API ZCControlVisibilityPageTable : public XML::ZCXMLable {
public:
    ZCControlVisibilityPageTable() = default;
    ZCControlVisibilityPageTable(const ZCControlVisibilityPageTable&) = default;
    ZCControlVisibilityPageTable(ZCControlVisibilityPageTable&&) = default;
    ZCControlVisibilityPageTable& operator=(const ZCControlVisibilityPageTable&) = default;
    ZCControlVisibilityPageTable& operator=(ZCControlVisibilityPageTable&&) = default;
    ~ZCControlVisibilityPageTable() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    const ZCFixedString<63>& GetType() const { return m_Type; }
    void SetType(const char* type) { m_Type = type != nullptr ? type : ""; }
    const ZCFixedString<127>& GetSubComponent() const { return m_SubComponent; }
    void SetSubComponent(const char* subComponent) { m_SubComponent = subComponent != nullptr ? subComponent : ""; }
    uint32_t GetPageSize() const { return m_PageSize; }
    void SetPageSize(uint32_t pageSize) { m_PageSize = pageSize; }
    std::vector<ZCControlVisibilityPage>& GetPages() { return m_Pages; }
    const std::vector<ZCControlVisibilityPage>& GetPages() const { return m_Pages; }

private:
    ZCFixedString<63> m_Type;
    ZCFixedString<127> m_SubComponent;
    uint32_t m_PageSize = 0;
    std::vector<ZCControlVisibilityPage> m_Pages;
};

// The list's own element: "version"; one "PageTable" per page table.
class TOLVA_API ZCControlVisibilityPageTableList : public XML::ZCXMLable {
public:
    ZCControlVisibilityPageTableList() = default;
    ZCControlVisibilityPageTableList(const ZCControlVisibilityPageTableList&) = default;
    ZCControlVisibilityPageTableList(ZCControlVisibilityPageTableList&&) = default;
    ZCControlVisibilityPageTableList& operator=(const ZCControlVisibilityPageTableList&) = default;
    ZCControlVisibilityPageTableList& operator=(ZCControlVisibilityPageTableList&&) = default;
    ~ZCControlVisibilityPageTableList() override;

    void SerializeXML(XML::ZCXMLSerializer& serializer) override;
    using XML::ZCXMLable::SerializeXML;

    // Appends the control names of every page of every table of exactly
    // that type (case-sensitive), in list order.
    void GetControNamesListByPageTableType(const char* type, std::vector<ZCFixedString<63>>& names) const;

    const ZCFixedString<63>& GetVersion() const { return m_Version; }
    void SetVersion(const char* version) { m_Version = version != nullptr ? version : ""; }
    std::vector<ZCControlVisibilityPageTable>& GetPageTables() { return m_PageTables; }
    const std::vector<ZCControlVisibilityPageTable>& GetPageTables() const { return m_PageTables; }

private:
    ZCFixedString<63> m_Version;
    std::vector<ZCControlVisibilityPageTable> m_PageTables;
};

namespace PageTableXML {
// "pageSize": an unsigned decimal, not written when 0; a text that is no
// unsigned 32-bit number leaves the size as it is.
TOLVA_API void SerializePageSize(XML::ZCXMLSerializer& serializer, uint32_t& pageSize);
} // namespace PageTableXML

TOLVA_END_NAMESPACE
