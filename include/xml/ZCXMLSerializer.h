/*
 * Lets one routine describe the XML form of a class in both directions. A class derives from
 * ZCXMLable and overrides SerializeXML; the abstract ZCXMLSerializer offers it calls that name an
 * element or attribute and pass a member by reference, and the writer and reader classes implement
 * them. Most of the calls return a serializer reference, so steps chain. Their order matters,
 * because element_content takes no name and relies on the element that earlier calls selected.
 * Reading() and Writing() let a routine branch where the two directions differ.
 */
#pragma once
// The two-way serializer: a class writes one SerializeXML routine; handed a
// writer the calls build elements, handed a reader the same calls fill the
// members from a tree. Serializers never own elements.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLElement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZC16BytesID;
class ZCFourCC;
namespace FM {
class ZCStPath;
}

namespace XML {

class CMapNames;
class ZCXMLSerializer;

// Base of the objects that element_content takes as nested content. An override of SerializeXML
// hides the const overload of the same name, so a const object of the derived class needs a
// using-declaration or a call through ZCXMLable.
class TOLVA_API ZCXMLable {
public:
    ZCXMLable() = default;
    // Nothing is taken over because the base has no data members; a derived class that writes its
    // own copy operations still has to copy its own members.
    ZCXMLable(const ZCXMLable&) {}
    ZCXMLable& operator=(const ZCXMLable&) { return *this; }
    virtual ~ZCXMLable();
    // The class's routine; the base does nothing.
    virtual void SerializeXML(ZCXMLSerializer& serializer);
    virtual void ReadFromXML(CXMLElement* element);
    virtual CXMLElement* WriteToXML(CXMLElement* element) const;
    // For callers holding a const object.
    void SerializeXML(ZCXMLSerializer& serializer) const;
};

// Lets one attribute operation serve integer variables of any width.
class TOLVA_API ZTIntConvertorBase {
public:
    explicit ZTIntConvertorBase(int value) : m_Value(value) {}
    virtual ~ZTIntConvertorBase();
    virtual void set(int value) = 0;
    virtual int get() const { return m_Value; }

protected:
    // The variable's value when the convertor was made. ZTIntConvertor::set writes the variable
    // and leaves this alone: for a variable of 5, set(9) makes the variable 9 while get() still
    // answers 5.
    int m_Value;
};

// Keeps a pointer to the caller's variable, which must live as long as the convertor. Values pass
// through int both ways and are cast: set(70000) on a 16-bit unsigned variable stores 4464, and a
// 64-bit value beyond the range of int does not pass whole.
template <typename T> class ZTIntConvertor : public ZTIntConvertorBase {
public:
    explicit ZTIntConvertor(T& variable) : ZTIntConvertorBase(static_cast<int>(variable)), m_Variable(&variable) {}
    void set(int value) override { *m_Variable = static_cast<T>(value); }

private:
    T* m_Variable;
};

using ZTEnumMap = std::map<ZCFixedString<63>, int>;

// Members are passed as non-const references because the same call must be able to fill them. Such
// a reference binds only to its exact type, so an integer of another width or an enum fails to
// compile instead of going through a temporary that reading would fill in vain.
class TOLVA_API ZCXMLSerializer {
public:
    explicit ZCXMLSerializer(CXMLElement* root);
    ZCXMLSerializer(const ZCXMLSerializer&) = delete;
    ZCXMLSerializer& operator=(const ZCXMLSerializer&) = delete;
    virtual ~ZCXMLSerializer();

    // A default argument comes from the static type of the call, not from the override that runs,
    // so the 0 has to stay the same here and in both derived classes.
    virtual ZCXMLSerializer& element_name(const char* name, unsigned index = 0) = 0;
    virtual ZCXMLSerializer& filter_by_attrib(const char* name, const char* value) = 0;
    virtual ZCXMLSerializer& element_end() = 0;
    virtual ZCXMLSerializer& level_down() = 0;
    virtual ZCXMLSerializer& level_up() = 0;
    virtual ZCXMLSerializer& element_content(ZCXMLable& object) = 0;
    virtual ZCXMLSerializer& element_content(ZC16BytesID& id) = 0;
    virtual ZCXMLSerializer& element_content(ZCFourCC& code) = 0;
    virtual ZCXMLSerializer& element_content(std::string& text) = 0;
    virtual ZCXMLSerializer& element_content(ZCFixedStringBase& text) = 0;
    virtual ZCXMLSerializer& element_content(bool& value) = 0;
    virtual ZCXMLSerializer& element_content(unsigned short& value) = 0;
    virtual ZCXMLSerializer& element_content(unsigned int& value) = 0;
    virtual ZCXMLSerializer& element_content(std::uint64_t& value) = 0;
    virtual ZCXMLSerializer& element_content(short& value) = 0;
    virtual ZCXMLSerializer& element_content(int& value) = 0;
    virtual ZCXMLSerializer& element_content(std::int64_t& value) = 0;
    virtual ZCXMLSerializer& element_content(float& value) = 0;
    virtual ZCXMLSerializer& element_content(double& value) = 0;
    virtual ZCXMLSerializer& element_name_and_bool_if_exist(const char* name, bool& flag, bool value) = 0;
    // The variable is an int and the map pairs texts with ints, so a member of an enum type has to
    // go through an int of the caller and be copied back after reading.
    virtual ZCXMLSerializer& element_content_enum(int& value, const ZTEnumMap& map) = 0;
    virtual ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value, int defaultValue) = 0;
    virtual ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value) = 0;
    virtual ZCXMLSerializer& attrib_content(const char* name, ZCFixedStringBase& text) = 0;
    virtual ZCXMLSerializer& attrib_content_enum(const char* name, int& value, const ZTEnumMap& map) = 0;
    virtual bool can_do_element_content_from_pointer(const void* pointer) = 0;
    // The pointer arrives without its type, so the serializer can only answer; creating the object
    // is left to the calling routine, before it passes the object on as content.
    virtual bool need_to_allocate(const void* pointer) = 0;
    virtual unsigned get_num_array_elements(const char* name, unsigned count) = 0;

    bool Reading() const { return m_Reading; }
    bool Writing() const { return !m_Reading; }
    CXMLElement* GetRoot() const { return m_Root; }
    CXMLElement* GetCurrent() const { return m_Current; }

protected:
    // False means writing, so a reader has to set it to true; Reading() and Writing() both follow
    // this one flag.
    bool m_Reading = false;
    // Borrowed, and without an initialiser here: the constructor has to set both pointers, and the
    // tree has to outlive the serializer.
    CXMLElement* m_Root;
    CXMLElement* m_Current;
    std::vector<CXMLElement*> m_ElementStack;
};

class TOLVA_API ZCXMLSerializerWriter : public ZCXMLSerializer {
public:
    explicit ZCXMLSerializerWriter(CXMLElement* root);
    ~ZCXMLSerializerWriter() override;

    using ZCXMLSerializer::element_content;
    // The chaining calls return the base type, which has no const char* overload of
    // element_content. A literal after element_name(...) in a chain therefore does not compile;
    // that call has to be made on the writer object itself.
    ZCXMLSerializer& element_name(const char* name, unsigned index = 0) override;
    ZCXMLSerializer& filter_by_attrib(const char* name, const char* value) override;
    ZCXMLSerializer& element_end() override;
    ZCXMLSerializer& level_down() override;
    ZCXMLSerializer& level_up() override;
    ZCXMLSerializer& element_content(ZCXMLable& object) override;
    ZCXMLSerializer& element_content(ZC16BytesID& id) override;
    ZCXMLSerializer& element_content(ZCFourCC& code) override;
    ZCXMLSerializer& element_content(std::string& text) override;
    ZCXMLSerializer& element_content(ZCFixedStringBase& text) override;
    ZCXMLSerializer& element_content(bool& value) override;
    ZCXMLSerializer& element_content(unsigned short& value) override;
    ZCXMLSerializer& element_content(unsigned int& value) override;
    ZCXMLSerializer& element_content(std::uint64_t& value) override;
    ZCXMLSerializer& element_content(short& value) override;
    ZCXMLSerializer& element_content(int& value) override;
    ZCXMLSerializer& element_content(std::int64_t& value) override;
    ZCXMLSerializer& element_content(float& value) override;
    ZCXMLSerializer& element_content(double& value) override;
    ZCXMLSerializer& element_name_and_bool_if_exist(const char* name, bool& flag, bool value) override;
    ZCXMLSerializer& element_content_enum(int& value, const ZTEnumMap& map) override;
    ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value, int defaultValue) override;
    ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value) override;
    ZCXMLSerializer& attrib_content(const char* name, ZCFixedStringBase& text) override;
    ZCXMLSerializer& attrib_content_enum(const char* name, int& value, const ZTEnumMap& map) override;
    bool can_do_element_content_from_pointer(const void* pointer) override;
    bool need_to_allocate(const void* pointer) override;
    unsigned get_num_array_elements(const char* name, unsigned count) override;

    // Writing only: text = the given text.
    ZCXMLSerializer& element_content(const char* text);

private:
    void SetText(const char* text, std::size_t length);
};

class TOLVA_API ZCXMLSerializerReader : public ZCXMLSerializer {
public:
    explicit ZCXMLSerializerReader(CXMLElement* root);
    ~ZCXMLSerializerReader() override;

    ZCXMLSerializer& element_name(const char* name, unsigned index = 0) override;
    ZCXMLSerializer& filter_by_attrib(const char* name, const char* value) override;
    ZCXMLSerializer& element_end() override;
    ZCXMLSerializer& level_down() override;
    ZCXMLSerializer& level_up() override;
    ZCXMLSerializer& element_content(ZCXMLable& object) override;
    ZCXMLSerializer& element_content(ZC16BytesID& id) override;
    ZCXMLSerializer& element_content(ZCFourCC& code) override;
    ZCXMLSerializer& element_content(std::string& text) override;
    ZCXMLSerializer& element_content(ZCFixedStringBase& text) override;
    ZCXMLSerializer& element_content(bool& value) override;
    ZCXMLSerializer& element_content(unsigned short& value) override;
    ZCXMLSerializer& element_content(unsigned int& value) override;
    ZCXMLSerializer& element_content(std::uint64_t& value) override;
    ZCXMLSerializer& element_content(short& value) override;
    ZCXMLSerializer& element_content(int& value) override;
    ZCXMLSerializer& element_content(std::int64_t& value) override;
    ZCXMLSerializer& element_content(float& value) override;
    ZCXMLSerializer& element_content(double& value) override;
    ZCXMLSerializer& element_name_and_bool_if_exist(const char* name, bool& flag, bool value) override;
    ZCXMLSerializer& element_content_enum(int& value, const ZTEnumMap& map) override;
    ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value, int defaultValue) override;
    ZCXMLSerializer& attrib_content(const char* name, ZTIntConvertorBase* value) override;
    ZCXMLSerializer& attrib_content(const char* name, ZCFixedStringBase& text) override;
    ZCXMLSerializer& attrib_content_enum(const char* name, int& value, const ZTEnumMap& map) override;
    bool can_do_element_content_from_pointer(const void* pointer) override;
    bool need_to_allocate(const void* pointer) override;
    unsigned get_num_array_elements(const char* name, unsigned count) override;

private:
    // Needs a level on the stack, since back() on an empty vector is undefined; code that removes
    // levels has to leave one before this is called.
    CMapNames* TopLevel() const { return m_LevelStack.back(); }
    const char* CurrentText() const;

    CMapNames* m_RootMap;
    std::vector<CMapNames*> m_LevelStack;
};

// The path's native text through the fixed-string slot; reading rebuilds the
// path from the resulting text.
TOLVA_API ZCXMLSerializer& SerializeXML(ZCXMLSerializer& serializer, FM::ZCStPath& path);

} // namespace XML
TOLVA_END_NAMESPACE
