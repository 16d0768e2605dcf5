#include "xml/ZCXMLSerializer.h"

#include "foundation/ZC16BytesID.h"
#include "foundation/ZCFourCC.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"
#include "xml/CXMLMaps.h"
#include "xml/XMLNumberText.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace XML {

ZCXMLable::~ZCXMLable() = default;

void ZCXMLable::SerializeXML(ZCXMLSerializer&) {}

void ZCXMLable::ReadFromXML(CXMLElement* element)
{
    ZCXMLSerializerReader reader(element);
    SerializeXML(reader);
}

CXMLElement* ZCXMLable::WriteToXML(CXMLElement* element) const
{
    ZCXMLSerializerWriter writer(element);
    const_cast<ZCXMLable*>(this)->SerializeXML(writer);
    return element;
}

void ZCXMLable::SerializeXML(ZCXMLSerializer& serializer) const
{
    const_cast<ZCXMLable*>(this)->SerializeXML(serializer);
}

ZTIntConvertorBase::~ZTIntConvertorBase() = default;

ZCXMLSerializer::ZCXMLSerializer(CXMLElement* root) : m_Root(root), m_Current(root) {}

ZCXMLSerializer::~ZCXMLSerializer() = default;

// ---------------------------------------------------------------- writer

namespace {

const char* FirstNameOf(const ZTEnumMap& map, int value)
{
    for (const auto& entry : map)
        if (entry.second == value)
            return entry.first.c_str();
    return nullptr;
}

} // namespace

ZCXMLSerializerWriter::ZCXMLSerializerWriter(CXMLElement* root) : ZCXMLSerializer(root)
{
    m_Reading = false;
    m_ElementStack.push_back(root);
}

ZCXMLSerializerWriter::~ZCXMLSerializerWriter() = default;

void ZCXMLSerializerWriter::SetText(const char* text, std::size_t length)
{
    if (m_Current != nullptr)
        m_Current->GetText().assign(text, length);
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_name(const char* name, unsigned)
{
    CXMLElement* parent = m_ElementStack.empty() ? nullptr : m_ElementStack.back();
    // Owned until a tree holds it, should the tree fail to take it.
    std::unique_ptr<CXMLElement> element(new CXMLElement(name, ""));
    if (parent != nullptr)
        parent->push_back(element.get());
    else if (m_Root != nullptr)
        m_Root->push_back(element.get());
    else
        element.reset();
    m_Current = element.release();
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::filter_by_attrib(const char* name, const char* value)
{
    if (m_Current != nullptr)
        m_Current->SetAttrib(name, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_end()
{
    m_Current = m_ElementStack.empty() ? m_Root : m_ElementStack.back();
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::level_down()
{
    m_ElementStack.push_back(m_Current);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::level_up()
{
    if (!m_ElementStack.empty())
        m_ElementStack.pop_back();
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(ZCXMLable& object)
{
    const std::size_t depth = m_ElementStack.size();
    m_ElementStack.push_back(m_Current);
    object.SerializeXML(*this);
    // Drops levels the routine left open as well.
    m_ElementStack.resize(depth);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(ZC16BytesID& id)
{
    std::string text = id.Encode();
    SetText(text.data(), text.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(ZCFourCC& code)
{
    ZCFixedString<4> text = code.Text();
    SetText(text.c_str(), text.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(std::string& text)
{
    SetText(text.data(), text.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(ZCFixedStringBase& text)
{
    SetText(text.c_str(), Utf8CompleteLength(text.c_str(), text.size()));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(bool& value)
{
    SetText(value ? "true" : "false", value ? 4 : 5);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(unsigned short& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(unsigned int& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(std::uint64_t& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(short& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(int& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(std::int64_t& value)
{
    detail::NumberText t = detail::Decimal(value);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(float& value)
{
    detail::NumberText t = detail::Fixed(static_cast<double>(value), 10);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(double& value)
{
    detail::NumberText t = detail::Fixed(value, 10);
    SetText(t.data(), t.size());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content(const char* text)
{
    if (text != nullptr)
        SetText(text, std::strlen(text));
    else
        SetText("", 0);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_name_and_bool_if_exist(const char* name, bool& flag, bool value)
{
    if (flag == value)
        element_name(name, 0);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::element_content_enum(int& value, const ZTEnumMap& map)
{
    if (const char* name = FirstNameOf(map, value))
        SetText(name, Utf8CompleteLength(name, std::strlen(name)));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::attrib_content(const char* name, ZTIntConvertorBase* value, int defaultValue)
{
    if (value != nullptr && value->get() != defaultValue)
        attrib_content(name, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::attrib_content(const char* name, ZTIntConvertorBase* value)
{
    if (m_Current != nullptr && value != nullptr)
        m_Current->SetAttrib(name, value->get());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::attrib_content(const char* name, ZCFixedStringBase& text)
{
    if (m_Current != nullptr && !text.empty())
        m_Current->SetAttrib(name, text.c_str(), Utf8CompleteLength(text.c_str(), text.size()));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerWriter::attrib_content_enum(const char* name, int& value, const ZTEnumMap& map)
{
    if (const char* entry = FirstNameOf(map, value)) {
        ZCFixedString<63> text(entry);
        attrib_content(name, text);
    }
    return *this;
}

bool ZCXMLSerializerWriter::can_do_element_content_from_pointer(const void* pointer)
{
    return pointer != nullptr;
}

bool ZCXMLSerializerWriter::need_to_allocate(const void*)
{
    return false;
}

unsigned ZCXMLSerializerWriter::get_num_array_elements(const char*, unsigned count)
{
    return count;
}

// ---------------------------------------------------------------- reader

ZCXMLSerializerReader::ZCXMLSerializerReader(CXMLElement* root)
    : ZCXMLSerializer(root), m_RootMap(new CMapNames(root, 1))
{
    m_Reading = true;
    m_LevelStack.push_back(m_RootMap);
}

ZCXMLSerializerReader::~ZCXMLSerializerReader()
{
    for (CMapNames* map : m_LevelStack)
        if (map != m_RootMap)
            delete map;
    delete m_RootMap;
}

const char* ZCXMLSerializerReader::CurrentText() const
{
    return m_Current == nullptr ? nullptr : m_Current->GetText().c_str();
}

ZCXMLSerializer& ZCXMLSerializerReader::element_name(const char* name, unsigned index)
{
    m_Current = TopLevel()->FindNthElement(name, index);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::filter_by_attrib(const char* name, const char* value)
{
    if (m_Current == nullptr)
        return *this;
    if (value == nullptr) {
        m_Current = nullptr;
        return *this;
    }
    ZCFixedString<255> found;
    if (m_Current->GetAttrib(name, found) && found.compare(value) != 0)
        m_Current = nullptr;
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_end()
{
    m_Current = nullptr;
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::level_down()
{
    m_LevelStack.push_back(new CMapNames(m_Current, 1));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::level_up()
{
    // The root map stays: unbalanced calls cannot empty the stack.
    if (m_LevelStack.size() > 1) {
        delete m_LevelStack.back();
        m_LevelStack.pop_back();
    }
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(ZCXMLable& object)
{
    if (m_Current == nullptr) {
        m_Current = TopLevel()->GetRoot();
        return *this;
    }
    CMapNames* level = new CMapNames(m_Current, 1);
    m_LevelStack.push_back(level);
    object.SerializeXML(*this);
    // The routine may have left its own levels unbalanced; drop them too.
    while (m_LevelStack.size() > 1) {
        CMapNames* top = m_LevelStack.back();
        m_LevelStack.pop_back();
        delete top;
        if (top == level)
            break;
    }
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(ZC16BytesID& id)
{
    const char* text = CurrentText();
    if (text != nullptr && *text != '\0')
        id.Decode(m_Current->GetText());
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(ZCFourCC& code)
{
    const char* text = CurrentText();
    if (text == nullptr || *text == '\0')
        return *this;
    if (*text == '\'')
        ++text;
    code = ZCFourCC(text);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(std::string& text)
{
    if (m_Current != nullptr)
        text = m_Current->GetText();
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(ZCFixedStringBase& text)
{
    if (m_Current != nullptr) {
        const std::string& source = m_Current->GetText();
        text.assign(source.c_str(),
                    static_cast<std::uint32_t>(Utf8CutLength(source.c_str(), source.size(), text.capacity())));
    }
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(bool& value)
{
    if (m_Current != nullptr)
        ReadFromXML_Bool(m_Current, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(unsigned short& value)
{
    if (const char* text = CurrentText())
        ZUAtou(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(unsigned int& value)
{
    if (const char* text = CurrentText())
        ZUAtou(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(std::uint64_t& value)
{
    if (const char* text = CurrentText())
        ZUAtou(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(short& value)
{
    if (const char* text = CurrentText())
        ZUAtoi(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(int& value)
{
    if (const char* text = CurrentText())
        ZUAtoi(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(std::int64_t& value)
{
    if (const char* text = CurrentText())
        ZUAtoi(text, value);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(float& value)
{
    if (const char* text = CurrentText())
        value = static_cast<float>(ZUAtof(text));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content(double& value)
{
    if (const char* text = CurrentText())
        value = ZUAtof(text);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_name_and_bool_if_exist(const char* name, bool& flag, bool value)
{
    element_name(name, 0);
    if (m_Current != nullptr)
        flag = value;
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::element_content_enum(int& value, const ZTEnumMap& map)
{
    const char* text = CurrentText();
    if (text == nullptr || *text == '\0')
        return *this;
    auto it = map.find(ZCFixedString<63>(text));
    if (it != map.end() && m_Current->GetText().size() <= 63)
        value = it->second;
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::attrib_content(const char* name, ZTIntConvertorBase* value, int)
{
    return attrib_content(name, value);
}

ZCXMLSerializer& ZCXMLSerializerReader::attrib_content(const char* name, ZTIntConvertorBase* value)
{
    int number = 0;
    if (m_Current != nullptr && value != nullptr && m_Current->GetAttrib(name, number))
        value->set(number);
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::attrib_content(const char* name, ZCFixedStringBase& text)
{
    if (m_Current == nullptr)
        return *this;
    std::string found;
    if (m_Current->GetAttrib(name, found))
        text.assign(found.c_str(),
                    static_cast<std::uint32_t>(Utf8CutLength(found.c_str(), found.size(), text.capacity())));
    return *this;
}

ZCXMLSerializer& ZCXMLSerializerReader::attrib_content_enum(const char* name, int& value, const ZTEnumMap& map)
{
    if (m_Current == nullptr)
        return *this;
    ZCFixedString<63> found;
    if (!m_Current->GetAttrib(name, found))
        return *this;
    auto it = map.find(found);
    if (it != map.end())
        value = it->second;
    return *this;
}

bool ZCXMLSerializerReader::can_do_element_content_from_pointer(const void*)
{
    return m_Current != nullptr;
}

bool ZCXMLSerializerReader::need_to_allocate(const void* pointer)
{
    return pointer == nullptr;
}

unsigned ZCXMLSerializerReader::get_num_array_elements(const char* name, unsigned)
{
    return TopLevel()->Count(name);
}

} // namespace XML
TOLVA_END_NAMESPACE
