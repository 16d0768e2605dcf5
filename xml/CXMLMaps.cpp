#include "xml/CXMLMaps.h"

#include "foundation/ZTErrName.h"
#include "xml/XMLNumberText.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

// Keys are cut to 63 bytes on a character boundary, as element names are.
CMapNames::KeyType KeyOf(const char* text)
{
    const std::size_t length = std::strlen(text);
    return CMapNames::KeyType(text, static_cast<std::uint32_t>(Utf8CutLength(text, length, 63)));
}

CMapNames::KeyType KeyOf(int value)
{
    detail::NumberText t = detail::Decimal(value);
    return CMapNames::KeyType(t.data(), static_cast<unsigned>(t.size()));
}

// Pre-order walk; std::map keeps the first element of a value, std::multimap
// all of them in walk order.
template <typename Map> void MapByAttrib(Map& map, const ZCFixedString<63>& attribName, CXMLElement* element)
{
    if (element == nullptr)
        return;
    ZCFixedString<127> value;
    if (element->GetAttrib(attribName.c_str(), value))
        map.emplace(KeyOf(value.c_str()), element);
    for (CXMLElement* sub : element->GetSubElements())
        MapByAttrib(map, attribName, sub);
}

} // namespace

CMapNames::CMapNames(CXMLElement* element, unsigned depth)
{
    MapElement(element, depth);
}

void CMapNames::MapElement(CXMLElement* element, unsigned depth)
{
    if (element == nullptr || depth == 0)
        return;
    if (m_Root == nullptr)
        m_Root = element;
    for (CXMLElement* sub : element->GetSubElements())
        m_Map.emplace(sub->GetName(), sub);
    if (depth >= 2)
        for (CXMLElement* sub : element->GetSubElements())
            MapElement(sub, depth - 1);
}

unsigned CMapNames::Count(const char* name) const
{
    if (name == nullptr)
        return 0;
    return static_cast<unsigned>(m_Map.count(KeyOf(name)));
}

CXMLElement* CMapNames::FindElement(const char* name) const
{
    return FindNthElement(name, 0);
}

CXMLElement* CMapNames::FindNthElement(const char* name, unsigned n) const
{
    if (name == nullptr)
        return nullptr;
    auto range = m_Map.equal_range(KeyOf(name));
    for (auto it = range.first; it != range.second; ++it, --n)
        if (n == 0)
            return it->second;
    return nullptr;
}

unsigned CMapNames::FindElements(const char* name, std::vector<CXMLElement*>& out) const
{
    if (name == nullptr)
        return 0;
    unsigned count = 0;
    auto range = m_Map.equal_range(KeyOf(name));
    for (auto it = range.first; it != range.second; ++it, ++count)
        out.push_back(it->second);
    return count;
}

int CMapNames::GetElementText(const char* name, std::string& out) const
{
    CXMLElement* element = FindElement(name);
    if (element == nullptr)
        return eXMLElementMissing;
    out = element->GetText();
    return eNoErr;
}

void CMapNames::GetNameList(std::vector<ZCFixedString<63>>& out) const
{
    for (const auto& entry : m_Map)
        out.push_back(entry.first);
}

CMapAttrib::CMapAttrib(const char* attribName, CXMLElement* element) : m_AttribName(attribName)
{
    MapElement(element);
}

void CMapAttrib::MapElement(CXMLElement* element)
{
    MapByAttrib(m_Map, m_AttribName, element);
}

CXMLElement* CMapAttrib::FindElement(const char* value) const
{
    if (value == nullptr)
        return nullptr;
    auto it = m_Map.find(KeyOf(value));
    return it == m_Map.end() ? nullptr : it->second;
}

CXMLElement* CMapAttrib::FindElement(int value) const
{
    return FindElement(KeyOf(value).c_str());
}

CMultiMapAttrib::CMultiMapAttrib(const char* attribName, CXMLElement* element) : m_AttribName(attribName)
{
    MapElement(element);
}

void CMultiMapAttrib::MapElement(CXMLElement* element)
{
    MapByAttrib(m_Map, m_AttribName, element);
}

bool CMultiMapAttrib::FindElements(const char* value, const_iterator& first, const_iterator& last) const
{
    if (value == nullptr)
        return false;
    auto range = m_Map.equal_range(KeyOf(value));
    if (range.first == range.second)
        return false;
    first = range.first;
    last = range.second;
    return true;
}

bool CMultiMapAttrib::FindElements(int value, const_iterator& first, const_iterator& last) const
{
    return FindElements(KeyOf(value).c_str(), first, last);
}

} // namespace XML
TOLVA_END_NAMESPACE
