#pragma once
// The in-memory XML document: every element owns its sub-elements, so a
// document is its root element.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"

#include <cstddef>
#include <cstdint>
#include <ios>
#include <new>
#include <string>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// A name/value pair of fixed strings, as attributes are split into.
template <unsigned N1, unsigned N2> using ZCFixedStringPair = std::pair<ZCFixedString<N1>, ZCFixedString<N2>>;

namespace XML {

// An element's name: at most 63 bytes. Its text is kept once per distinct
// name for the whole process (up to a bound; beyond it an element keeps a copy
// of its own), so the name is a pointer and never written through. Read it as
// any fixed string; only its element sets it.
class TOLVA_API CXMLElementName : public ZCFixedStringBase {
public:
    CXMLElementName(const CXMLElementName&) = delete;
    CXMLElementName& operator=(const CXMLElementName&) = delete;

private:
    friend class CXMLElement;
    friend class CXMLElementAccess;
    CXMLElementName() noexcept;
    ~CXMLElementName() = default;
    void Point(const char* text, size_type length) noexcept
    {
        mBegin = const_cast<char*>(text);
        mEnd = mBegin + length;
    }
};

class CXMLElementAccess;

class TOLVA_API CXMLElement : public ZUValidatable {
public:
    static constexpr unsigned element_name_max_length = 63;
    static constexpr unsigned attrib_name_max_length = 31;
    static constexpr unsigned attrib_text_max_length = 255;

    using NameType = CXMLElementName;
    using AttribPair = ZCFixedStringPair<attrib_name_max_length, attrib_text_max_length>;
    using AttribVec = std::vector<AttribPair>;
    using AttribStdStringPair = std::pair<ZCFixedString<attrib_name_max_length>, std::string>;
    using AttribStdStringVec = std::vector<AttribStdStringPair>;
    using SubElementVec = std::vector<CXMLElement*>;
    using Manipulator = std::ios_base& (*)(std::ios_base&);

    CXMLElement();
    CXMLElement(const char* name, const char* text);
    CXMLElement(const char* name, const char* data, std::size_t length);
    CXMLElement(const char* name, short value, Manipulator manip = std::dec);
    CXMLElement(const char* name, unsigned short value, Manipulator manip = std::dec);
    CXMLElement(const char* name, int value, Manipulator manip = std::dec);
    CXMLElement(const char* name, unsigned int value, Manipulator manip = std::dec);
    // Without a manipulator the default stream form (six significant digits).
    CXMLElement(const char* name, double value, Manipulator manip = nullptr);
    // A string whose first byte is its length.
    CXMLElement(const char* name, const unsigned char* lengthPrefixed);
    CXMLElement(const char* name, bool value);

    CXMLElement(const CXMLElement& other);
    CXMLElement(CXMLElement&& other) noexcept;
    CXMLElement& operator=(const CXMLElement& other);
    CXMLElement& operator=(CXMLElement&& other) noexcept;
    ~CXMLElement() override;

    // Elements come from a pool of the library: trees are built and freed
    // element by element, far more often than any other small object. Freed
    // element memory is kept for the next elements instead of going back to
    // the heap at once: up to 32 MiB of wholly free storage stays with the
    // library (what the elements of a document of about 5 MB take), the rest
    // goes back to the heap. The pool is shared by all threads under one lock.
    // Create elements with new and free them with delete (never the global
    // forms, free() or a mix); other sizes (derived classes with members)
    // come from the heap. Sanitizer builds use the heap alone.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* pointer, std::size_t size) noexcept;
    static void operator delete(void* pointer, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // Name (cut to 63 bytes on a character boundary), text and CDATA flag.
    const NameType& GetName() const { return m_Name; }
    const char* GetNameText() const { return m_Name.c_str(); }
    void SetName(const char* name);
    void SetName(const char* name, std::size_t length);
    const std::string& GetText() const { return m_Text; }
    std::string& GetText() { return m_Text; }
    void SetText(const char* text);
    void SetText(const std::string& text) { m_Text = text; }
    void SetText(std::string&& text) { m_Text = std::move(text); }
    void AppendText(const char* data, std::size_t length) { m_Text.append(data, length); }
    bool IsCDATA() const { return m_CDATA; }
    bool GetCDATA() const { return m_CDATA; }
    void SetCDATA(bool cdata) { m_CDATA = cdata; }

    // Sub-elements, in document order; the element owns them.
    const SubElementVec& GetSubElements() const { return m_SubElements; }
    SubElementVec& GetSubElements() { return m_SubElements; }
    std::size_t size() const { return m_SubElements.size(); }
    bool empty() const { return m_SubElements.empty(); }
    SubElementVec::const_iterator begin() const { return m_SubElements.begin(); }
    SubElementVec::const_iterator end() const { return m_SubElements.end(); }
    CXMLElement* operator[](std::size_t i) const { return m_SubElements[i]; }

    // An element keeps no parent of its own: the tree builder keeps the
    // elements it has open itself, so a parent is null in every finished
    // tree. One set here is kept beside the tree until it is set to null or
    // the element ends.
    CXMLElement* GetParent() const;
    void SetParent(CXMLElement* parent);

    void AddAttrib(const char* name, const char* value);
    void AddAttrib(const char* name, const std::string& value) { AddAttrib(name, value.c_str(), value.size()); }
    void AddAttrib(const char* name, const char* value, std::size_t length);
    void AddAttrib(const char* name, int value);
    void AddAttrib(const char* name, float value);
    void SetAttrib(const char* name, const char* value);
    void SetAttrib(const char* name, const std::string& value) { SetAttrib(name, value.c_str(), value.size()); }
    void SetAttrib(const char* name, const char* value, std::size_t length);
    void SetAttrib(const char* name, int value);
    void SetAttrib(const char* name, float value);
    void ReserveAttribs(std::size_t bytes) { m_Attribs.reserve(m_Attribs.size() + bytes); }
    bool AttribExists(const char* name) const;
    // Indices into the attribute text of the stored value and of its closing quote.
    bool FindAttribValuePosition(const char* name, std::size_t& begin, std::size_t& end) const;
    bool GetAttrib(const char* name, std::string& out) const;
    bool GetAttrib(const char* name, ZCFixedStringBase& out) const;
    bool GetAttrib(const char* name, short& out) const;
    bool GetAttrib(const char* name, int& out) const;
    bool GetAttrib(const char* name, unsigned int& out) const;
    bool GetAttrib(const char* name, float& out) const;
    bool GetID(int& out) const { return GetAttrib("ID", out); }
    bool GetID(ZCFixedStringBase& out) const { return GetAttrib("ID", out); }
    const std::string& GetAttribString() const { return m_Attribs; }
    void GetAttribString(std::string& out) const { out = m_Attribs; }

    static int StringToAttribVec(const std::string& attribText, AttribVec& out);
    static int StringToAttribStdStringVec(const std::string& attribText, AttribStdStringVec& out);
    static int AttribVecToString(const AttribVec& pairs, std::string& out);
    static int AttribVecToString(const AttribStdStringVec& pairs, std::string& out);

    void push_back(CXMLElement* element);
    void push_sub_element(CXMLElement* element) { push_back(element); }
    CXMLElement* SubElement(const char* name) const;
    const char* SubElementText(const char* name) const;
    unsigned CountSubElements(int depth) const;
    void Clear();
    void ClearSubElements();
    void PromoteSubElements();

private:
    friend class CXMLElementAccess;
    void DeleteSubElements();
    void CopySubElementsFrom(const CXMLElement& other);
    // The name of another element, shared or copied.
    void CopyName(const CXMLElement& other);
    // A name already cut to 63 bytes.
    void AssignName(const char* name, std::size_t length);
    void ReleaseName() noexcept;

    // First: they fill the validity base's tail.
    bool m_CDATA = false;
    bool m_OwnsName = false; // the name's text is a copy of this element's own
    NameType m_Name;
    std::string m_Text;
    SubElementVec m_SubElements;
    // Entries name="value"<CR>; values are stored with "&" and CR escaped, so
    // only a real entry end can hold a quote followed by CR.
    std::string m_Attribs;
};

// Moves the direct sub-elements of that name from source to the end of
// destination; answers how many were moved.
TOLVA_API unsigned MoveChildElementsByName(CXMLElement* source, CXMLElement* destination, const char* name);

// The length of at most maxBytes of text that does not split a UTF-8 character.
TOLVA_API std::size_t Utf8CutLength(const char* text, std::size_t length, std::size_t maxBytes);
// The length without an incomplete UTF-8 character at the end (a text cut
// elsewhere at a fixed capacity).
TOLVA_API std::size_t Utf8CompleteLength(const char* text, std::size_t length);

// A new child named name with the given text, appended to the parent, which
// owns it.
TOLVA_API CXMLElement* AppendNewElement(CXMLElement& parent, const char* name, const char* text = "");

} // namespace XML

TOLVA_END_NAMESPACE
