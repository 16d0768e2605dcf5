#pragma once
// The algorithm's registry of named plug-in values: exact items for reading
// and for writing, pattern items, and the fall-back "__generic__". Names are
// cut at 63 bytes and compared byte-wise; items are shared by the maps.
#include "algorithm/ZCExportItem.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCExportItemMap {
public:
    typedef std::shared_ptr<ZCExportItemBase> ZTItemPtr;
    typedef std::shared_ptr<ZCExportItemPattern> ZTPatternPtr;
    typedef std::map<std::string, ZTItemPtr, std::less<>> ZTItems;
    typedef std::map<std::string, ZTPatternPtr, std::less<>> ZTPatterns;

    static constexpr size_t kMaxKeyLength = 63;
    static constexpr const char* kGenericName = "__generic__";

    ZCExportItemMap();
    ZCExportItemMap(const ZCExportItemMap&) = delete;
    ZCExportItemMap& operator=(const ZCExportItemMap&) = delete;
    ~ZCExportItemMap();

    // Replaces the name in both exact maps; without a set item the name has none.
    void AddItem(const char* name, ZTItemPtr get, ZTItemPtr set = nullptr);
    void AddGenericItem(ZTItemPtr get, ZTItemPtr set);
    void AddPatternItem(const char* name, ZTPatternPtr item);

    // 0, or eValueNotFound when no item answers.
    int GetValueStr(const char* key, ZCFixedStringBase& out) const;
    int GetValueInfo(const char* key, ZCFixedStringBase& type, unsigned& size) const;
    // eValueWrongSize when the count differs from the item's byte size.
    int GetValueBinary(const char* key, void* destination, size_t count) const;
    // The set item's own code.
    int SetValueStr(const char* key, const char* text) const;
    // The bytes go on as a NUL-terminated copy.
    int SetValueBinary(const char* key, const void* data, size_t count) const;

    const ZTItems& GetItems() const { return m_Get; }
    const ZTItems& SetItems() const { return m_Set; }
    const ZTPatterns& PatternItems() const { return m_Patterns; }

private:
    // The item answering a read of the key, null when none.
    ZCExportItemBase* FindGet(std::string_view key) const;
    ZCExportItemBase* FindSet(std::string_view key) const;

    ZTItems m_Get;
    ZTItems m_Set;
    ZTPatterns m_Patterns;
};

TOLVA_END_NAMESPACE
