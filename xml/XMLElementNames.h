#pragma once
// What the tree builder does to elements beyond their public operations: make
// them in batches, name them from the process's table of element names
// without a look-up per element, and append a start tag's attributes.
#include "foundation/TolvaNamespace.h"
#include "xml/CXMLElement.h"

#include <cstddef>

TOLVA_BEGIN_NAMESPACE
namespace XML {

// The table's copy of a name of at most 63 bytes (already cut); null once
// the table is full.
const char* InternElementName(const char* text, std::size_t length) noexcept;

class CXMLElementAccess {
public:
    // Elements made one after another, as a tree's build makes them: their
    // storage is taken from the pool in batches. What is left goes back when
    // the maker ends.
    class Maker {
    public:
        Maker() = default;
        Maker(const Maker&) = delete;
        Maker& operator=(const Maker&) = delete;
        ~Maker();
        // A new element without name or text (error 0); throws std::bad_alloc.
        CXMLElement* Make();

    private:
        static constexpr unsigned kBatch = 64;
        void* m_Slots[kBatch];
        unsigned m_Count = 0;
    };

    // Appends the attributes of a start tag (name, value, ..., null), each
    // text measured once.
    static void AppendAttributes(CXMLElement& element, const char* const* attributes);

    // Asks for the memory that freeing the sub-elements left (from the back)
    // touches next.
    static void PrefetchSiblings(const CXMLElement::SubElementVec& left);

    // A name of the table (InternElementName) with its length.
    static void SetInternedName(CXMLElement& element, const char* interned, std::size_t length) noexcept
    {
        element.ReleaseName();
        element.m_Name.Point(interned, static_cast<ZCFixedStringBase::size_type>(length));
    }
};

} // namespace XML
TOLVA_END_NAMESPACE
