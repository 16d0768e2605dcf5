#include "xml/CXMLTreeBuilder.h"

#include "foundation/ZUNoThrow.h"
#include "xml/XMLWriting.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

// A stream gets the text in pieces of about this size.
constexpr std::size_t kStreamPiece = 64 * 1024;
// Deeper lines keep this indentation.
constexpr unsigned kMaxIndentLevels = 64;
// Up to this many attributes a name look-up is a linear search.
constexpr std::size_t kLinearNames = 16;

// The text so far, handed to the stream (when there is one) piece by piece.
struct Sink {
    std::string& out;
    std::ostream* stream;

    void Flush()
    {
        stream->write(out.data(), static_cast<std::streamsize>(out.size()));
        out.clear();
    }
    void MaybeFlush()
    {
        if (stream != nullptr && out.size() >= kStreamPiece)
            Flush();
    }
};

enum class EscapeKind { Text, StoredAttribute, CDATA };

// What the writer does with a byte.
enum ByteClass : unsigned char {
    kPlain,
    kEntity, // written as its entity
    kDrop,   // a control character XML does not allow
    kHigh,   // starts a multi-byte UTF-8 character, or is no valid start
    kAmp,    // "&" of a stored value: kept when it starts one of the stored entities
};

struct EscapeTable {
    unsigned char kind[256] = {};
    const char* entity[256] = {};
    constexpr EscapeTable(EscapeKind k)
    {
        for (int c = 0; c < 0x20; ++c)
            kind[c] = kDrop;
        for (int c = 0x80; c < 0x100; ++c)
            kind[c] = kHigh;
        kind[static_cast<unsigned char>('\t')] = kPlain;
        kind[static_cast<unsigned char>('\n')] = kPlain;
        kind[static_cast<unsigned char>('\r')] = kPlain;
        if (k == EscapeKind::CDATA)
            return;
        Set('<', "&lt;");
        Set('>', "&gt;");
        Set('"', "&quot;");
        Set('\'', "&apos;");
        // A raw CR would come back as LF; LF and tab in an attribute value
        // would come back as spaces.
        Set('\r', "&#13;");
        if (k == EscapeKind::Text) {
            Set('&', "&amp;");
        } else {
            kind[static_cast<unsigned char>('&')] = kAmp;
            Set('\n', "&#10;");
            Set('\t', "&#9;");
        }
    }
    constexpr void Set(char c, const char* text)
    {
        kind[static_cast<unsigned char>(c)] = kEntity;
        entity[static_cast<unsigned char>(c)] = text;
    }
};

constexpr EscapeTable kTextEscapes(EscapeKind::Text);
// Stored attribute values already hold "&" as "&amp;" and CR as "&#13;".
constexpr EscapeTable kStoredAttribEscapes(EscapeKind::StoredAttribute);
constexpr EscapeTable kCDATABytes(EscapeKind::CDATA);

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

bool IsContinuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return c >= low && c <= high;
}

// The UTF-8 character at p: its length when it is a character XML allows
// (so not U+FFFE or U+FFFF), else 0 with skip set to the bytes that one
// replacement character stands for (the longest start of a valid sequence).
std::size_t Utf8Character(const unsigned char* p, const unsigned char* end, std::size_t& skip)
{
    const std::size_t left = static_cast<std::size_t>(end - p);
    const unsigned char b = p[0];
    skip = 1;
    if (b < 0x80)
        return 1;
    if (b < 0xC2 || b > 0xF4)
        return 0;
    if (b < 0xE0) {
        if (left >= 2 && IsContinuation(p[1]))
            return 2;
        return 0;
    }
    if (b < 0xF0) {
        const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = b == 0xED ? 0x9F : 0xBF;
        if (left < 2 || !IsContinuation(p[1], low, high))
            return 0;
        skip = 2;
        if (left < 3 || !IsContinuation(p[2]))
            return 0;
        skip = 3;
        if (b == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)
            return 0;
        return 3;
    }
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
    if (left < 2 || !IsContinuation(p[1], low, high))
        return 0;
    skip = 2;
    if (left < 3 || !IsContinuation(p[2]))
        return 0;
    skip = 3;
    if (left < 4 || !IsContinuation(p[3]))
        return 0;
    return 4;
}

// Writes the text with the table's entities; drops control characters XML
// does not allow and writes U+FFFD for bytes that are no UTF-8 character, so
// the document always parses again.
void AppendEscaped(Sink& sink, const char* text, std::size_t length, const EscapeTable& table)
{
    std::string& out = sink.out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    const unsigned char* run = p;
    while (p != end) {
        // Plain bytes in runs of at most one stream piece.
        const unsigned char* stop = end - p > std::ptrdiff_t(kStreamPiece) ? p + kStreamPiece : end;
        while (p != stop && table.kind[*p] == kPlain)
            ++p;
        if (p == stop) {
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            run = p;
            sink.MaybeFlush();
            continue;
        }
        const unsigned char kind = table.kind[*p];
        if (kind == kHigh) {
            std::size_t skip = 1;
            if (std::size_t n = Utf8Character(p, end, skip)) {
                p += n;
                continue;
            }
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            out.append(kReplacement, 3);
            p += skip;
        } else if (kind == kAmp) {
            const std::size_t left = static_cast<std::size_t>(end - p);
            if (left >= 5 && (std::memcmp(p, "&amp;", 5) == 0 || std::memcmp(p, "&#13;", 5) == 0)) {
                p += 5;
                continue;
            }
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            out.append("&amp;", 5);
            ++p;
        } else {
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            if (kind == kEntity)
                out.append(table.entity[*p]);
            ++p;
        }
        run = p;
    }
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
}

bool IsAsciiNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsAsciiNameChar(unsigned char c)
{
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::uint32_t CodePoint(const unsigned char* p, std::size_t n)
{
    switch (n) {
    case 2:
        return (std::uint32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return (std::uint32_t(p[0] & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return (std::uint32_t(p[0] & 0x07) << 18) | (std::uint32_t(p[1] & 0x3F) << 12) |
               (std::uint32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}

bool IsNameStart(std::uint32_t c)
{
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(std::uint32_t c)
{
    return IsNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsPlainAsciiName(const char* name, std::size_t length)
{
    if (length == 0 || !IsAsciiNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsAsciiNameChar(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// A valid XML name made from any bytes, at most maxBytes long: a character
// a name cannot hold (or bytes that are no UTF-8 character) becomes "_", and
// a name that is empty or starts with a character allowed only further on
// gets "_" in front. asciiOnly: every character beyond ASCII becomes "_".
std::string MakeName(const char* name, std::size_t length, std::size_t maxBytes, bool asciiOnly)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* end = p + length;
    while (p != end) {
        std::size_t skip = 1;
        const std::size_t n = Utf8Character(p, end, skip);
        bool start = false, inside = false;
        if (n == 1) {
            start = IsAsciiNameStart(*p);
            inside = IsAsciiNameChar(*p);
        } else if (n > 1 && !asciiOnly) {
            const std::uint32_t c = CodePoint(p, n);
            start = IsNameStart(c);
            inside = IsNameChar(c);
        }
        const bool first = out.empty();
        if (first ? start || inside : inside) {
            const std::size_t prefix = first && !start ? 1 : 0;
            if (out.size() + prefix + n > maxBytes)
                break;
            if (prefix != 0)
                out.push_back('_');
            out.append(reinterpret_cast<const char*>(p), n);
        } else {
            if (out.size() + 1 > maxBytes)
                break;
            out.push_back('_');
        }
        p += n != 0 ? n : skip;
    }
    if (out.empty())
        out.push_back('_');
    return out;
}

// Names with characters beyond ASCII are checked against the parser itself:
// it knows fewer name characters than the current XML rules.
class NameChecker {
public:
    ~NameChecker()
    {
        if (m_Parser != nullptr)
            XML_ParserFree(m_Parser);
    }

    // The name to write for a name that is not plain ASCII.
    const std::string& Checked(const char* name, std::size_t length, std::size_t maxBytes)
    {
        std::string key(name, length);
        key.push_back(static_cast<char>(maxBytes));
        auto known = m_Names.find(key);
        if (known != m_Names.end())
            return known->second;
        std::string made = MakeName(name, length, maxBytes, false);
        if (!Parses(made))
            made = MakeName(name, length, maxBytes, true);
        return m_Names.emplace(std::move(key), std::move(made)).first->second;
    }

private:
    bool Parses(const std::string& name)
    {
        if (m_Parser == nullptr) {
            m_Parser = XML_ParserCreate("UTF-8");
            if (m_Parser == nullptr)
                throw std::bad_alloc();
        } else if (XML_ParserReset(m_Parser, "UTF-8") != XML_TRUE) {
            throw std::bad_alloc();
        }
        const std::string doc = "<" + name + "/>";
        return XML_Parse(m_Parser, doc.data(), static_cast<int>(doc.size()), 1) == XML_STATUS_OK;
    }

    XML_Parser m_Parser = nullptr;
    std::unordered_map<std::string, std::string> m_Names;
};

void Indent(std::string& out, bool indent, unsigned level)
{
    if (indent)
        out.append(std::size_t(level < kMaxIndentLevels ? level : kMaxIndentLevels) * 4, ' ');
}

void AppendCDATA(Sink& sink, const std::string& text)
{
    // The characters XML allows first, then every "]]>" split over two sections.
    std::string cleaned;
    const std::string* source = &text;
    for (char c : text) {
        if (kCDATABytes.kind[static_cast<unsigned char>(c)] != kPlain) {
            Sink cleaning{cleaned, nullptr};
            AppendEscaped(cleaning, text.data(), text.size(), kCDATABytes);
            source = &cleaned;
            break;
        }
    }
    // A CR would come back as LF: it is written as a reference between two
    // sections.
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = source->find_first_of("]\r", pos);
        while (hit != std::string::npos && (*source)[hit] == ']' && source->compare(hit, 3, "]]>") != 0)
            hit = source->find_first_of("]\r", hit + 1);
        if (hit == std::string::npos) {
            sink.out.append(*source, pos, std::string::npos);
            sink.MaybeFlush();
            return;
        }
        sink.out.append(*source, pos, hit - pos);
        if ((*source)[hit] == '\r') {
            sink.out.append("]]>&#13;<![CDATA[");
            pos = hit + 1;
        } else {
            sink.out.append("]]]]><![CDATA[>");
            pos = hit + 3;
        }
        sink.MaybeFlush();
    }
}

class Writer {
public:
    Writer(Sink& sink, bool validate, bool indent)
        : m_Sink(sink), m_Out(sink.out), m_Validate(validate), m_Indent(indent)
    {
    }

    // Depth-first with a stack of open elements, so that no tree is too
    // deep to write.
    void Write(const CXMLElement* root, unsigned level)
    {
        if (root == nullptr)
            return;
        struct Open {
            const CXMLElement* element;
            std::size_t next;
            unsigned level;
        };
        std::vector<Open> open;
        const CXMLElement* element = root;
        for (;;) {
            if (element != nullptr && StartElement(element, level))
                open.push_back({element, 0, level});
            // The next sub-element to start, closing the elements done.
            element = nullptr;
            while (!open.empty()) {
                Open& top = open.back();
                const CXMLElement::SubElementVec& subs = top.element->GetSubElements();
                if (top.next < subs.size()) {
                    element = subs[top.next++];
                    level = top.level + 1;
                    break;
                }
                EndElement(top.element, top.level);
                open.pop_back();
            }
            if (open.empty() && element == nullptr)
                return;
        }
    }

private:
    std::string_view Name(const char* name, std::size_t length, std::size_t maxBytes)
    {
        // Plain ASCII names cut anywhere.
        const std::size_t kept = length < maxBytes ? length : maxBytes;
        if (IsPlainAsciiName(name, kept))
            return {name, kept};
        return m_Names.Checked(name, length, maxBytes);
    }

    std::string_view ElementName(const CXMLElement* element)
    {
        return Name(element->GetName().c_str(), element->GetName().size(), CXMLElement::element_name_max_length);
    }

    // Writes the start tag and the element's text; true when sub-elements or
    // an end tag follow.
    bool StartElement(const CXMLElement* element, unsigned level)
    {
        std::string& out = m_Out;
        if (m_Validate && !element->IsValid()) {
            out.append("XML not valid\n");
            m_Sink.MaybeFlush();
            return false;
        }
        Indent(out, m_Indent, level);
        out.push_back('<');
        out.append(ElementName(element));
        AppendAttributes(element->GetAttribString());
        const bool hasSubs = !element->GetSubElements().empty();
        const std::string& text = element->GetText();
        if (!hasSubs && text.empty()) {
            out.append("/>\n");
            m_Sink.MaybeFlush();
            return false;
        }
        out.push_back('>');
        const bool cdata = element->IsCDATA();
        if (hasSubs || cdata) {
            out.push_back('\n');
            ++level;
        }
        if (!text.empty()) {
            if (cdata) {
                Indent(out, m_Indent, level);
                out.append("<![CDATA[\n");
                Indent(out, m_Indent, level);
                AppendCDATA(m_Sink, text);
                out.push_back('\n');
                Indent(out, m_Indent, level);
                out.append("]]>");
            } else {
                AppendEscaped(m_Sink, text.data(), text.size(), kTextEscapes);
            }
            if (hasSubs || cdata)
                out.push_back('\n');
        }
        m_Sink.MaybeFlush();
        return true;
    }

    void EndElement(const CXMLElement* element, unsigned level)
    {
        std::string& out = m_Out;
        const bool hasSubs = !element->GetSubElements().empty();
        const bool cdataText = element->IsCDATA() && !element->GetText().empty();
        if (hasSubs || cdataText)
            Indent(out, m_Indent, level);
        out.append("</");
        out.append(ElementName(element));
        out.append(">\n");
        m_Sink.MaybeFlush();
    }

    bool Seen(std::string_view name)
    {
        if (m_Written.size() < kLinearNames) {
            for (std::string_view w : m_Written)
                if (w == name)
                    return true;
            m_Written.push_back(name);
            if (m_Written.size() == kLinearNames) {
                m_Set.reset(new std::unordered_set<std::string_view>(m_Written.begin(), m_Written.end()));
            }
            return false;
        }
        return !m_Set->insert(name).second;
    }

    // Writes the stored attribute text as " name="value"" pairs, names cut to
    // 31 bytes on a character boundary. A name already written (a second
    // entry of one name, or two long names alike in their first 31 bytes) is
    // left out: XML allows one attribute per name, and look-ups see only the
    // first anyway.
    void AppendAttributes(const std::string& attribs)
    {
        std::string& out = m_Out;
        m_Written.clear();
        m_Set.reset();
        std::size_t pos = 0;
        for (;;) {
            std::size_t eq = attribs.find("=\"", pos, 2);
            if (eq == std::string::npos)
                return;
            std::size_t close = attribs.find("\"\r", eq + 2, 2);
            if (close == std::string::npos)
                return;
            const std::string_view name = Name(attribs.data() + pos, eq - pos, CXMLElement::attrib_name_max_length);
            pos = close + 2;
            if (Seen(name))
                continue;
            out.push_back(' ');
            out.append(name);
            out.append("=\"");
            AppendEscaped(m_Sink, attribs.data() + eq + 2, close - eq - 2, kStoredAttribEscapes);
            out.push_back('"');
        }
    }

    Sink& m_Sink;
    std::string& m_Out;
    bool m_Validate;
    bool m_Indent;
    NameChecker m_Names;
    std::vector<std::string_view> m_Written;
    std::unique_ptr<std::unordered_set<std::string_view>> m_Set;
};

} // namespace

int WriteXMLText(std::string& out, const CXMLElement* element, bool validate, bool indent, unsigned level) noexcept
{
    const std::size_t kept = out.size();
    const int status = Detail::NoThrowCode([&] {
        Sink sink{out, nullptr};
        Writer(sink, validate, indent).Write(element, level);
        return eNoErr;
    });
    if (status != eNoErr)
        out.resize(kept);
    return status;
}

int WriteXMLStream(std::ostream& stream, const CXMLElement* element, bool validate, bool indent,
                   unsigned level) noexcept
{
    const int status = Detail::NoThrowCode([&] {
        std::string piece;
        piece.reserve(kStreamPiece + kStreamPiece / 4);
        Sink sink{piece, &stream};
        Writer(sink, validate, indent).Write(element, level);
        sink.Flush();
        return eNoErr;
    });
    if (status != eNoErr)
        Detail::NoThrow(0, [&] {
            stream.setstate(std::ios_base::badbit);
            return 0;
        });
    return status;
}

void WriteXMLToString(std::string& out, const CXMLElement* element, bool validate, bool indent, unsigned level)
{
    WriteXMLText(out, element, validate, indent, level);
}

void WriteXMLToStream(std::ostream& stream, const CXMLElement* element, bool validate, bool indent, unsigned level)
{
    WriteXMLStream(stream, element, validate, indent, level);
}

std::ostream& WriteElementToStream(std::ostream& stream, const CXMLElement* element)
{
    WriteXMLStream(stream, element, false, true, 0);
    return stream;
}

} // namespace XML
TOLVA_END_NAMESPACE
