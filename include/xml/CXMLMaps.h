/*
 * Indexes the elements of a tree in ordered standard containers, so finding one by key takes
 * logarithmic time instead of a walk over the tree. A map is given its starting element in the
 * constructor or through MapElement, and the find methods then answer from that index. Keys are
 * fixed strings stored by value, so renaming an element or changing its attribute leaves the old
 * key in place.
 */
#pragma once
// Look-up maps over an element tree: by element name, by the value of one
// attribute, and by "ID". They point into the tree and own nothing; a map is
// valid while its tree is unchanged.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLElement.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

// An element name has at most 63 bytes, so a whole name fits the key; elements of the same name
// each keep an entry.
class TOLVA_API CMapNames {
public:
    using KeyType = ZCFixedString<63>;
    using MapType = std::multimap<KeyType, CXMLElement*>;
    static constexpr unsigned kAllLevels = std::numeric_limits<unsigned>::max();

    explicit CMapNames(CXMLElement* element = nullptr, unsigned depth = kAllLevels);
    // Copies the pointers, not the elements: both maps then refer to the same tree.
    CMapNames(const CMapNames& other) = default;
    CMapNames& operator=(const CMapNames& other) = default;

    void MapElement(CXMLElement* element, unsigned depth = kAllLevels);
    unsigned Count(const char* name) const;
    CXMLElement* FindElement(const char* name) const;
    CXMLElement* FindNthElement(const char* name, unsigned n) const;
    unsigned FindElements(const char* name, std::vector<CXMLElement*>& out) const;
    int GetElementText(const char* name, std::string& out) const;
    void GetNameList(std::vector<ZCFixedString<63>>& out) const;
    CXMLElement* GetRoot() const { return m_Root; }
    const MapType& GetMap() const { return m_Map; }

private:
    MapType m_Map;
    CXMLElement* m_Root = nullptr;
};

// Holds one element per attribute value: if two elements have the value "7", only one can be found
// here, while CMultiMapAttrib has room for both.
class TOLVA_API CMapAttrib {
public:
    using KeyType = ZCFixedString<63>;
    using MapType = std::map<KeyType, CXMLElement*>;

    CMapAttrib(const char* attribName, CXMLElement* element);
    CMapAttrib(const CMapAttrib& other) = default;
    CMapAttrib& operator=(const CMapAttrib& other) = default;

    void MapElement(CXMLElement* element);
    CXMLElement* FindElement(const char* value) const;
    CXMLElement* FindElement(int value) const;
    const MapType& GetMap() const { return m_Map; }

private:
    ZCFixedString<63> m_AttribName;
    MapType m_Map;
};

class TOLVA_API CMultiMapAttrib {
public:
    using KeyType = ZCFixedString<63>;
    using MapType = std::multimap<KeyType, CXMLElement*>;
    using const_iterator = MapType::const_iterator;

    CMultiMapAttrib(const char* attribName, CXMLElement* element);
    CMultiMapAttrib(const CMultiMapAttrib& other) = default;
    CMultiMapAttrib& operator=(const CMultiMapAttrib& other) = default;

    void MapElement(CXMLElement* element);
    // first/last delimit the entries of that value (last is behind the final one).
    bool FindElements(const char* value, const_iterator& first, const_iterator& last) const;
    // The iterators point into this object's own map, so they must not outlive it or be compared
    // with those of a copy.
    bool FindElements(int value, const_iterator& first, const_iterator& last) const;
    const MapType& GetMap() const { return m_Map; }

private:
    ZCFixedString<63> m_AttribName;
    MapType m_Map;
};

// Adds no data to its base; elements with equal IDs share a single entry.
class TOLVA_API CMapIDs : public CMapAttrib {
public:
    explicit CMapIDs(CXMLElement* element = nullptr) : CMapAttrib("ID", element) {}
    CMapIDs(const CMapIDs& other) = default;
    CMapIDs& operator=(const CMapIDs& other) = default;
};

} // namespace XML
TOLVA_END_NAMESPACE
