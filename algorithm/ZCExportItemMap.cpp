#include "algorithm/ZCExportItemMap.h"

#include "foundation/ZUNoThrow.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

std::string_view CutKey(const char* key)
{
    if (key == nullptr)
        return std::string_view();
    return std::string_view(key, strnlen(key, ZCExportItemMap::kMaxKeyLength));
}

// The key as the items see it: cut and NUL-terminated; a key that needs no
// cut is used in place.
struct ZSKeyText {
    explicit ZSKeyText(const char* key)
    {
        const size_t length = key != nullptr ? strnlen(key, ZCExportItemMap::kMaxKeyLength + 1) : 0;
        if (key != nullptr && length <= ZCExportItemMap::kMaxKeyLength) {
            text = key;
            view = std::string_view(key, length);
            return;
        }
        const std::string_view cut = CutKey(key);
        std::memcpy(buffer, cut.data(), cut.size());
        buffer[cut.size()] = '\0';
        text = buffer;
        view = std::string_view(buffer, cut.size());
    }
    const char* text;
    std::string_view view;
    char buffer[ZCExportItemMap::kMaxKeyLength + 1];
};

} // namespace

ZCExportItemMap::ZCExportItemMap()
{
    AddItem("plugin_value:keys", std::make_shared<ZCExportItem_keys>(*this));
    AddItem("plugin_value:patterns", std::make_shared<ZCExportItem_keys>(*this));
}

ZCExportItemMap::~ZCExportItemMap()
{
    m_Patterns.clear();
    m_Set.clear();
    m_Get.clear();
}

void ZCExportItemMap::AddItem(const char* name, ZTItemPtr get, ZTItemPtr set)
{
    const std::string key(CutKey(name));
    m_Get.erase(key);
    m_Set.erase(key);
    if (get != nullptr)
        m_Get.emplace(key, std::move(get));
    if (set != nullptr)
        m_Set.emplace(key, std::move(set));
}

void ZCExportItemMap::AddGenericItem(ZTItemPtr get, ZTItemPtr set)
{
    AddItem(kGenericName, std::move(get), std::move(set));
}

void ZCExportItemMap::AddPatternItem(const char* name, ZTPatternPtr item)
{
    const std::string key(CutKey(name));
    m_Patterns.erase(key);
    if (item != nullptr)
        m_Patterns.emplace(key, std::move(item));
}

ZCExportItemBase* ZCExportItemMap::FindGet(std::string_view key) const
{
    auto exact = m_Get.find(key);
    if (exact != m_Get.end() && exact->second != nullptr)
        return exact->second.get();
    for (const auto& entry : m_Patterns)
        if (entry.second != nullptr && entry.second->Matches(key.data(), key.size()))
            return entry.second.get();
    auto generic = m_Get.find(std::string_view(kGenericName));
    return generic != m_Get.end() ? generic->second.get() : nullptr;
}

ZCExportItemBase* ZCExportItemMap::FindSet(std::string_view key) const
{
    auto exact = m_Set.find(key);
    if (exact != m_Set.end() && exact->second != nullptr)
        return exact->second.get();
    auto generic = m_Set.find(std::string_view(kGenericName));
    return generic != m_Set.end() ? generic->second.get() : nullptr;
}

int ZCExportItemMap::GetValueStr(const char* key, ZCFixedStringBase& out) const
{
    return Detail::NoThrowCode([&] {
        const ZSKeyText cut(key);
        ZCExportItemBase* item = FindGet(cut.view);
        if (item == nullptr || !item->HasValue(cut.text))
            return eValueNotFound;
        item->GetValueStr(cut.text, out);
        return eNoErr;
    });
}

int ZCExportItemMap::GetValueInfo(const char* key, ZCFixedStringBase& type, unsigned& size) const
{
    return Detail::NoThrowCode([&] {
        const ZSKeyText cut(key);
        ZCExportItemBase* item = FindGet(cut.view);
        if (item == nullptr || !item->HasValue(cut.text))
            return eValueNotFound;
        const char* name = item->GetTypeName(cut.text);
        type.assign(name != nullptr ? name : "");
        const int bytes = item->GetByteSize(cut.text);
        size = bytes > 0 ? unsigned(bytes) : 0u;
        return eNoErr;
    });
}

int ZCExportItemMap::GetValueBinary(const char* key, void* destination, size_t count) const
{
    return Detail::NoThrowCode([&] {
        const ZSKeyText cut(key);
        ZCExportItemBase* item = FindGet(cut.view);
        if (item == nullptr || !item->HasValue(cut.text))
            return eValueNotFound;
        const int bytes = item->GetByteSize(cut.text);
        if (bytes < 0 || size_t(bytes) != count)
            return eValueWrongSize;
        if (count > 0 && destination == nullptr)
            return eMemNullPointer;
        item->GetValueBinary(cut.text, destination, count);
        return eNoErr;
    });
}

int ZCExportItemMap::SetValueStr(const char* key, const char* text) const
{
    return Detail::NoThrowCode([&] {
        const ZSKeyText cut(key);
        ZCExportItemBase* item = FindSet(cut.view);
        if (item == nullptr)
            return eValueNotFound;
        return item->SetValueStr(cut.text, text);
    });
}

int ZCExportItemMap::SetValueBinary(const char* key, const void* data, size_t count) const
{
    return Detail::NoThrowCode([&] {
        const ZSKeyText cut(key);
        ZCExportItemBase* item = FindSet(cut.view);
        if (item == nullptr)
            return eValueNotFound;
        const int bytes = item->GetByteSize(cut.text);
        if (bytes >= 0 && size_t(bytes) != count)
            return eValueWrongSize;
        if (count > 0 && data == nullptr)
            return eMemNullPointer;
        // The setters read text: never past the caller's bytes.
        const std::string copy(static_cast<const char*>(data), count);
        return item->SetValueStr(cut.text, copy.c_str());
    });
}

TOLVA_END_NAMESPACE
