#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

enum class EscapeKind { Text, StoredAttribute };

// Entities by byte; null for bytes written as they are.
struct EscapeTable {
    const char* entity[256] = {};
    constexpr EscapeTable(EscapeKind kind)
    {
        entity[static_cast<unsigned char>('&')] = kind == EscapeKind::StoredAttribute ? nullptr : "&amp;";
        entity[static_cast<unsigned char>('<')] = "&lt;";
        entity[static_cast<unsigned char>('>')] = "&gt;";
        entity[static_cast<unsigned char>('"')] = "&quot;";
        entity[static_cast<unsigned char>('\'')] = "&apos;";
        // A raw CR would come back as LF; LF and tab in an attribute value
        // would come back as spaces.
        entity[static_cast<unsigned char>('\r')] = "&#13;";
        if (kind != EscapeKind::Text) {
            entity[static_cast<unsigned char>('\n')] = "&#10;";
            entity[static_cast<unsigned char>('\t')] = "&#9;";
        }
    }
};

constexpr EscapeTable kTextEscapes(EscapeKind::Text);
// Stored attribute values already hold "&" as "&amp;" and CR as "&#13;".
constexpr EscapeTable kStoredAttribEscapes(EscapeKind::StoredAttribute);

void AppendEscaped(std::string& out, const char* text, std::size_t length, const EscapeTable& table)
{
    const char* end = text + length;
    const char* run = text;
    for (const char* p = text; p != end; ++p) {
        const char* entity = table.entity[static_cast<unsigned char>(*p)];
        if (entity == nullptr)
            continue;
        out.append(run, p);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end);
}

// Writes the stored attribute text as " name="value"" pairs, names cut to 31
// bytes on a character boundary. A name already written (a second entry of
// one name, or two long names alike in their first 31 bytes) is left out:
// XML allows one attribute per name, and look-ups see only the first anyway.
void AppendAttributes(std::string& out, const std::string& attribs, std::vector<std::string_view>& written)
{
    written.clear();
    std::size_t pos = 0;
    for (;;) {
        std::size_t eq = attribs.find("=\"", pos, 2);
        if (eq == std::string::npos)
            return;
        std::size_t close = attribs.find("\"\r", eq + 2, 2);
        if (close == std::string::npos)
            return;
        std::string_view name(attribs.data() + pos,
                              Utf8CutLength(attribs.data() + pos, eq - pos, CXMLElement::attrib_name_max_length));
        pos = close + 2;
        if (std::find(written.begin(), written.end(), name) != written.end())
            continue;
        written.push_back(name);
        out.push_back(' ');
        out.append(name);
        out.append("=\"");
        AppendEscaped(out, attribs.data() + eq + 2, close - eq - 2, kStoredAttribEscapes);
        out.push_back('"');
    }
}

void Indent(std::string& out, bool indent, unsigned level)
{
    if (indent)
        out.append(std::size_t(level) * 4, ' ');
}

void AppendCDATA(std::string& out, const std::string& text)
{
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = text.find("]]>", pos);
        if (hit == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return;
        }
        out.append(text, pos, hit - pos);
        out.append("]]]]><![CDATA[>");
        pos = hit + 3;
    }
}

struct Writer {
    std::string& out;
    bool validate;
    bool indent;
    std::vector<std::string_view> names;

    void Write(const CXMLElement* element, unsigned level)
    {
        if (element == nullptr)
            return;
        if (validate && !element->IsValid()) {
            out.append("XML not valid\n");
            return;
        }
        Indent(out, indent, level);
        out.push_back('<');
        out.append(element->GetName().c_str(), element->GetName().size());
        AppendAttributes(out, element->GetAttribString(), names);
        const bool hasSubs = !element->GetSubElements().empty();
        const std::string& text = element->GetText();
        if (!hasSubs && text.empty()) {
            out.append("/>\n");
            return;
        }
        out.push_back('>');
        const bool cdata = element->IsCDATA();
        if (hasSubs || cdata) {
            out.push_back('\n');
            ++level;
        }
        if (!text.empty()) {
            if (cdata) {
                Indent(out, indent, level);
                out.append("<![CDATA[\n");
                Indent(out, indent, level);
                AppendCDATA(out, text);
                out.push_back('\n');
                Indent(out, indent, level);
                out.append("]]>");
            } else {
                AppendEscaped(out, text.data(), text.size(), kTextEscapes);
            }
            if (hasSubs || cdata)
                out.push_back('\n');
        }
        for (const CXMLElement* sub : element->GetSubElements())
            Write(sub, level);
        if (hasSubs || (cdata && !text.empty()))
            Indent(out, indent, level - 1);
        out.append("</");
        out.append(element->GetName().c_str(), element->GetName().size());
        out.append(">\n");
    }
};

} // namespace

void WriteXMLToString(std::string& out, const CXMLElement* element, bool validate, bool indent, unsigned level)
{
    Writer writer{out, validate, indent, {}};
    writer.Write(element, level);
}

void WriteXMLToStream(std::ostream& stream, const CXMLElement* element, bool validate, bool indent, unsigned level)
{
    std::string text;
    WriteXMLToString(text, element, validate, indent, level);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::ostream& WriteElementToStream(std::ostream& stream, const CXMLElement* element)
{
    WriteXMLToStream(stream, element, false, true, 0);
    return stream;
}

} // namespace XML
TOLVA_END_NAMESPACE
