#include "xml/CXMLTreeBuilder.h"

#include "foundation/ZUNoThrow.h"
#include "xml/XMLWriting.h"

#include <expat.h>

#include <cstdint>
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

// Collects the text in a buffer of one piece and hands every full piece to
// the string or the stream.
class Sink {
public:
    // Room behind the piece for the fixed-size copies of PutUpTo.
    static constexpr std::size_t kSlack = 256;

    Sink(std::string* out, std::ostream* stream)
        : m_Buffer(new char[kStreamPiece + kSlack]), m_Cur(m_Buffer.get()), m_End(m_Buffer.get() + kStreamPiece),
          m_Out(out), m_Stream(stream)
    {
    }

    // n <= Max <= kSlack bytes from a source with Max readable bytes: one
    // copy of fixed size is cheaper than one of the exact size.
    template <std::size_t Max> [[gnu::always_inline]] void PutUpTo(const char* data, std::size_t n)
    {
        static_assert(Max <= kSlack);
        if (n <= std::size_t(m_End - m_Cur)) {
            std::memcpy(m_Cur, data, Max);
            m_Cur += n;
        } else {
            PutLong(data, n);
        }
    }

    [[gnu::always_inline]] void Put(const char* data, std::size_t n)
    {
        if (n <= std::size_t(m_End - m_Cur)) {
            std::memcpy(m_Cur, data, n);
            m_Cur += n;
        } else {
            PutLong(data, n);
        }
    }
    [[gnu::always_inline]] void Put(std::string_view text) { Put(text.data(), text.size()); }
    template <std::size_t N> [[gnu::always_inline]] void PutLiteral(const char (&text)[N]) { Put(text, N - 1); }
    [[gnu::always_inline]] void Put(char c)
    {
        if (m_Cur == m_End)
            Drain();
        *m_Cur++ = c;
    }

    // Hands the buffered text on.
    void Drain()
    {
        const std::size_t n = std::size_t(m_Cur - m_Buffer.get());
        m_Cur = m_Buffer.get();
        Hand(m_Buffer.get(), n);
    }

private:
    void PutLong(const char* data, std::size_t n)
    {
        Drain();
        if (n < kStreamPiece) {
            std::memcpy(m_Cur, data, n);
            m_Cur += n;
        } else {
            Hand(data, n);
        }
    }
    void Hand(const char* data, std::size_t n)
    {
        if (m_Stream != nullptr)
            m_Stream->write(data, static_cast<std::streamsize>(n));
        else
            m_Out->append(data, n);
    }

    std::unique_ptr<char[]> m_Buffer;
    char* m_Cur;
    char* m_End;
    std::string* m_Out;
    std::ostream* m_Stream;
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
// stopAtEntryEnd: the text is stored attribute text and the value ends at
// the first quote followed by CR; answers where writing stopped.
const char* AppendEscaped(Sink& sink, const char* text, std::size_t length, const EscapeTable& table,
                          bool stopAtEntryEnd = false)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    const unsigned char* run = p;
    auto putRun = [&] { sink.Put(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)); };
    for (;;) {
        while (p != end && table.kind[*p] == kPlain)
            ++p;
        if (p == end)
            break;
        const unsigned char kind = table.kind[*p];
        if (kind == kHigh) {
            std::size_t skip = 1;
            if (std::size_t n = Utf8Character(p, end, skip)) {
                p += n;
                continue;
            }
            putRun();
            sink.PutLiteral(kReplacement);
            p += skip;
        } else if (kind == kAmp) {
            const std::size_t left = static_cast<std::size_t>(end - p);
            if (left >= 5 && (std::memcmp(p, "&amp;", 5) == 0 || std::memcmp(p, "&#13;", 5) == 0)) {
                p += 5;
                continue;
            }
            putRun();
            sink.PutLiteral("&amp;");
            ++p;
        } else {
            putRun();
            if (stopAtEntryEnd && *p == '"' && p + 1 != end && p[1] == '\r')
                return reinterpret_cast<const char*>(p);
            if (kind == kEntity)
                sink.Put(std::string_view(table.entity[*p]));
            ++p;
        }
        run = p;
    }
    putRun();
    return reinterpret_cast<const char*>(p);
}

constexpr bool IsAsciiNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

constexpr bool IsAsciiNameChar(unsigned char c)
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

// 1: may start a name, 2: may stand further on.
constexpr struct AsciiNameTable {
    unsigned char bits[256] = {};
    constexpr AsciiNameTable()
    {
        for (int c = 0; c < 128; ++c)
            bits[c] = static_cast<unsigned char>((IsAsciiNameStart(static_cast<unsigned char>(c)) ? 1 : 0) |
                                                 (IsAsciiNameChar(static_cast<unsigned char>(c)) ? 2 : 0));
    }
} kAsciiNames;

bool IsPlainAsciiName(const char* name, std::size_t length)
{
    if (length == 0 || (kAsciiNames.bits[static_cast<unsigned char>(name[0])] & 1) == 0)
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((kAsciiNames.bits[static_cast<unsigned char>(name[i])] & 2) == 0)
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

constexpr struct Spaces {
    char text[kMaxIndentLevels * 4];
    constexpr Spaces() : text()
    {
        for (char& c : text)
            c = ' ';
    }
} kSpaces;

void Indent(Sink& sink, bool indent, unsigned level)
{
    if (!indent)
        return;
    // Most lines lie a few levels deep: a short copy of fixed size for them.
    if (level <= 8)
        sink.PutUpTo<32>(kSpaces.text, std::size_t(level) * 4);
    else
        sink.Put(kSpaces.text, std::size_t(level < kMaxIndentLevels ? level : kMaxIndentLevels) * 4);
}

void AppendCDATA(Sink& sink, const std::string& text)
{
    // The characters XML allows first, then every "]]>" split over two sections.
    std::string cleaned;
    std::string_view source = text;
    for (char c : text) {
        if (kCDATABytes.kind[static_cast<unsigned char>(c)] != kPlain) {
            Sink cleaning(&cleaned, nullptr);
            AppendEscaped(cleaning, text.data(), text.size(), kCDATABytes);
            cleaning.Drain();
            source = cleaned;
            break;
        }
    }
    // A CR would come back as LF: it is written as a reference between two
    // sections.
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = source.find_first_of("]\r", pos);
        while (hit != std::string::npos && source[hit] == ']' && source.compare(hit, 3, "]]>") != 0)
            hit = source.find_first_of("]\r", hit + 1);
        if (hit == std::string::npos) {
            sink.Put(source.substr(pos));
            return;
        }
        sink.Put(source.substr(pos, hit - pos));
        if (source[hit] == '\r') {
            sink.PutLiteral("]]>&#13;<![CDATA[");
            pos = hit + 1;
        } else {
            sink.PutLiteral("]]]]><![CDATA[>");
            pos = hit + 3;
        }
    }
}

class Writer {
public:
    Writer(Sink& sink, bool validate, bool indent) : m_Sink(sink), m_Validate(validate), m_Indent(indent) {}

    // Depth-first with a stack of open elements, so that no tree is too
    // deep to write.
    void Write(const CXMLElement* root, unsigned level)
    {
        if (root == nullptr)
            return;
        struct Open {
            const CXMLElement* element;
            std::string_view name;
            std::size_t next;
            unsigned level;
        };
        std::vector<Open> open;
        const CXMLElement* element = root;
        for (;;) {
            std::string_view name;
            if (element != nullptr && StartElement(element, level, name))
                open.push_back({element, name, 0, level});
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
                EndElement(top.element, top.name, top.level);
                open.pop_back();
            }
            if (element == nullptr)
                return;
        }
    }

private:
    // Views into the element or into the checker, which keeps its names.
    std::string_view Name(const char* name, std::size_t length, std::size_t maxBytes)
    {
        // Plain ASCII names cut anywhere.
        const std::size_t kept = length < maxBytes ? length : maxBytes;
        if (IsPlainAsciiName(name, kept))
            return {name, kept};
        return m_Names.Checked(name, length, maxBytes);
    }

    // An element's name: its text is kept once for many elements, so what
    // was found for that text is remembered by its address.
    std::string_view ElementName(const CXMLElement* element)
    {
        const char* text = element->GetName().c_str();
        const std::size_t length = element->GetName().size();
        const uintptr_t address = reinterpret_cast<uintptr_t>(text);
        KnownName& known = m_Known[(address >> 4 ^ address >> 10 ^ length) % kKnownNames];
        if (known.text != text || known.length != length) {
            known.text = text;
            known.length = length;
            known.plain = IsPlainAsciiName(
                text, length < CXMLElement::element_name_max_length ? length : CXMLElement::element_name_max_length);
        }
        if (known.plain)
            return {text, length};
        return m_Names.Checked(text, length, CXMLElement::element_name_max_length);
    }

    void PutName(const CXMLElement* element, std::string_view name)
    {
        // The element's own name lies in a buffer of capacity + 1 bytes.
        if (name.data() == element->GetName().c_str())
            m_Sink.PutUpTo<CXMLElement::element_name_max_length + 1>(name.data(), name.size());
        else
            m_Sink.Put(name);
    }

    // Writes the start tag and the element's text; true when sub-elements or
    // an end tag follow.
    bool StartElement(const CXMLElement* element, unsigned level, std::string_view& name)
    {
        Sink& out = m_Sink;
        if (m_Validate && !element->IsValid()) {
            out.PutLiteral("XML not valid\n");
            return false;
        }
        Indent(out, m_Indent, level);
        out.Put('<');
        name = ElementName(element);
        PutName(element, name);
        AppendAttributes(element->GetAttribString());
        const bool hasSubs = !element->GetSubElements().empty();
        const std::string& text = element->GetText();
        if (!hasSubs && text.empty()) {
            out.PutLiteral("/>\n");
            return false;
        }
        out.Put('>');
        const bool cdata = element->IsCDATA();
        if (hasSubs || cdata) {
            out.Put('\n');
            ++level;
        }
        if (!text.empty()) {
            if (cdata) {
                Indent(out, m_Indent, level);
                out.PutLiteral("<![CDATA[\n");
                Indent(out, m_Indent, level);
                AppendCDATA(out, text);
                out.Put('\n');
                Indent(out, m_Indent, level);
                out.PutLiteral("]]>");
            } else {
                AppendEscaped(out, text.data(), text.size(), kTextEscapes);
            }
            if (hasSubs || cdata)
                out.Put('\n');
        }
        return true;
    }

    void EndElement(const CXMLElement* element, std::string_view name, unsigned level)
    {
        Sink& out = m_Sink;
        const bool hasSubs = !element->GetSubElements().empty();
        const bool cdataText = element->IsCDATA() && !element->GetText().empty();
        if (hasSubs || cdataText)
            Indent(out, m_Indent, level);
        out.PutLiteral("</");
        PutName(element, name);
        out.PutLiteral(">\n");
    }

    bool Seen(std::string_view name)
    {
        if (m_Written.size() < kLinearNames) {
            for (std::string_view w : m_Written)
                if (w == name)
                    return true;
            m_Written.push_back(name);
            if (m_Written.size() == kLinearNames)
                m_Set.reset(new std::unordered_set<std::string_view>(m_Written.begin(), m_Written.end()));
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
        if (attribs.empty())
            return;
        Sink& out = m_Sink;
        m_Written.clear();
        m_Set.reset();
        const char* p = attribs.data();
        const char* end = p + attribs.size();
        for (;;) {
            // The name ends at the first ="; plain ASCII names are seen on the way.
            const char* nameBegin = p;
            unsigned plain = p != end ? kAsciiNames.bits[static_cast<unsigned char>(*p)] & 1 : 0;
            while (end - p >= 2 && !(p[0] == '=' && p[1] == '"')) {
                plain &= kAsciiNames.bits[static_cast<unsigned char>(*p)] >> 1;
                ++p;
            }
            if (end - p < 2)
                return;
            const std::size_t nameLength = std::size_t(p - nameBegin);
            std::string_view name;
            if (plain != 0 && nameLength <= CXMLElement::attrib_name_max_length)
                name = std::string_view(nameBegin, nameLength);
            else
                name = Name(nameBegin, nameLength, CXMLElement::attrib_name_max_length);
            p += 2;
            if (Seen(name)) {
                while (end - p >= 2 && !(p[0] == '"' && p[1] == '\r'))
                    ++p;
                if (end - p < 2)
                    return;
                p += 2;
                continue;
            }
            out.Put(' ');
            out.Put(name);
            out.PutLiteral("=\"");
            p = AppendEscaped(out, p, std::size_t(end - p), kStoredAttribEscapes, true);
            out.Put('"');
            // A value without its entry end cannot be stored; the text
            // written stays well-formed all the same.
            if (p == end)
                return;
            p += 2;
        }
    }

    struct KnownName {
        const char* text = nullptr;
        std::size_t length = 0;
        bool plain = false;
    };
    static constexpr std::size_t kKnownNames = 64;

    Sink& m_Sink;
    bool m_Validate;
    bool m_Indent;
    NameChecker m_Names;
    KnownName m_Known[kKnownNames];
    std::vector<std::string_view> m_Written;
    std::unique_ptr<std::unordered_set<std::string_view>> m_Set;
};

} // namespace

int WriteXMLText(std::string& out, const CXMLElement* element, bool validate, bool indent, unsigned level) noexcept
{
    const std::size_t kept = out.size();
    const int status = Detail::NoThrowCode([&] {
        Sink sink(&out, nullptr);
        Writer(sink, validate, indent).Write(element, level);
        sink.Drain();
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
        Sink sink(nullptr, &stream);
        Writer(sink, validate, indent).Write(element, level);
        sink.Drain();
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
