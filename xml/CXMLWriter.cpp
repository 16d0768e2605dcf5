#include "xml/CXMLTreeBuilder.h"

#include <cstring>
#include <ostream>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

enum class EscapeKind { Text, Attribute };

void AppendEscaped(std::string& out, const char* text, std::size_t length, EscapeKind kind)
{
    const char* end = text + length;
    const char* run = text;
    for (const char* p = text; p != end; ++p) {
        const char* entity = nullptr;
        switch (*p) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        // A raw CR would come back as LF; LF and tab in an attribute value
        // would come back as spaces.
        case '\r':
            entity = "&#13;";
            break;
        case '\n':
            if (kind == EscapeKind::Attribute)
                entity = "&#10;";
            break;
        case '\t':
            if (kind == EscapeKind::Attribute)
                entity = "&#9;";
            break;
        default:
            break;
        }
        if (entity == nullptr)
            continue;
        out.append(run, p);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end);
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
    CXMLElement::AttribStdStringVec pairs;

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
        const std::string& attribs = element->GetAttribString();
        if (!attribs.empty()) {
            pairs.clear();
            CXMLElement::StringToAttribStdStringVec(attribs, pairs);
            for (const auto& pair : pairs) {
                out.push_back(' ');
                out.append(pair.first.c_str(), pair.first.size());
                out.append("=\"");
                AppendEscaped(out, pair.second.data(), pair.second.size(), EscapeKind::Attribute);
                out.push_back('"');
            }
        }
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
                AppendEscaped(out, text.data(), text.size(), EscapeKind::Text);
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
