#include "xml/CXMLTreeBuilder.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/XMLElementNames.h"
#include "xml/XMLWriting.h"

#include <expat.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

struct CXMLTreeBuilder::ParseState {
    ZCFixedString<31> version;
    ZCFixedString<31> encoding;
    CXMLElement* root = nullptr;
    CXMLElement* current = nullptr;
    XML_Parser parser = nullptr;
    bool rootEnded = false;
    bool rootStarted = false;
    unsigned parseLevel = kDefaultParseLevel;
    int depth = 0;
    // Set when a handler could not allocate; the parse is stopped.
    int failure = 0;
    // The elements' storage, taken in batches.
    CXMLElementAccess::Maker maker;
    // The open elements below the root, outermost first.
    std::vector<CXMLElement*> open;
    // Recent names: the table's copy of a name without the table's look-up.
    struct CachedName {
        const char* interned = nullptr;
        std::size_t length = 0;
    };
    static constexpr std::size_t kCachedNames = 64;
    CachedName names[kCachedNames];
};

namespace {

using State = CXMLTreeBuilder::ParseState;

bool IsLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsTrimmed(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\v' || c == '\b' || c == '\f' || c == '\a';
}

bool Skipping(const State* s)
{
    return s->depth > static_cast<long long>(s->parseLevel);
}

// No exception may unwind through expat's C frames: a failed allocation
// stops the parse and is answered as a code.
template <typename F> void Guarded(State* s, F&& handler) noexcept
{
    // Handlers only allocate: whatever they throw counts as memory.
    const int code = Detail::NoThrowCode(
        [&] {
            handler();
            return eNoErr;
        },
        []() noexcept { return eMemNewFailed; });
    if (code == eNoErr)
        return;
    if (s->failure == eNoErr)
        s->failure = code;
    XML_StopParser(s->parser, XML_FALSE);
}

// Names the element from the table, through the builder's cache of names.
void NameElement(State* s, CXMLElement& element, const char* name)
{
    // Measured and hashed in one pass: names are short, and a call to
    // strlen and memcmp costs more than the bytes.
    const auto* u = reinterpret_cast<const unsigned char*>(name);
    uint32_t h = 0;
    std::size_t length = 0;
    for (unsigned char c; (c = u[length]) != 0; ++length) {
        h = h * 31u + c;
        if (length == CXMLElement::element_name_max_length) {
            element.SetName(name, length + std::strlen(name + length));
            return;
        }
    }
    h += static_cast<uint32_t>(length);
    h ^= h >> 9;
    // Two slots; the second is filled when the first holds another name.
    State::CachedName* cached = &s->names[(h * 2u) % State::kCachedNames];
    auto holds = [&](const State::CachedName& c) {
        if (c.interned == nullptr || c.length != length)
            return false;
        for (std::size_t i = 0; i < length; ++i)
            if (c.interned[i] != name[i])
                return false;
        return true;
    };
    if (!holds(cached[0])) {
        if (holds(cached[1])) {
            cached = &cached[1];
        } else {
            const char* interned = length == 0 ? nullptr : InternElementName(name, length);
            if (interned == nullptr) {
                // The empty name, or the table is full.
                element.SetName(name, length);
                return;
            }
            if (cached[0].interned != nullptr)
                cached = &cached[1];
            cached->interned = interned;
            cached->length = length;
        }
    }
    CXMLElementAccess::SetInternedName(element, cached->interned, length);
}

void XMLCALL OnStart(void* userData, const XML_Char* name, const XML_Char** atts)
{
    State* s = static_cast<State*>(userData);
    if (!s->rootStarted) {
        s->rootStarted = true;
        s->current = s->root;
        Guarded(s, [&] {
            s->root->SetName(name);
            CXMLElementAccess::AppendAttributes(*s->root, atts);
        });
        return;
    }
    ++s->depth;
    if (Skipping(s) || s->current == nullptr)
        return;
    Guarded(s, [&] {
        // Room first, so that nothing throws once the element is linked.
        CXMLElement::SubElementVec& subs = s->current->GetSubElements();
        if (subs.capacity() < 4)
            subs.reserve(4);
        else if (subs.size() == subs.capacity())
            subs.reserve(subs.capacity() * 2);
        // Owned here until the tree holds it.
        std::unique_ptr<CXMLElement> element(s->maker.Make());
        NameElement(s, *element, name);
        CXMLElementAccess::AppendAttributes(*element, atts);
        s->open.push_back(s->current);
        subs.push_back(element.get());
        s->current = element.release();
    });
}

void XMLCALL OnCharacters(void* userData, const XML_Char* text, int length)
{
    State* s = static_cast<State*>(userData);
    if (Skipping(s) || s->current == nullptr || length <= 0)
        return;
    std::string& target = s->current->GetText();
    if (target.empty()) {
        while (length > 0 && IsLeadingSpace(*text)) {
            ++text;
            --length;
        }
    }
    if (length > 0)
        Guarded(s, [&] {
            // Leaving the string's own room, take exactly what is needed:
            // most texts come in one to three pieces.
            const std::size_t needed = target.size() + static_cast<std::size_t>(length);
            if (needed > target.capacity() && target.capacity() < 16)
                target.reserve(needed);
            target.append(text, static_cast<std::size_t>(length));
        });
}

void XMLCALL OnEnd(void* userData, const XML_Char*)
{
    State* s = static_cast<State*>(userData);
    if (Skipping(s)) {
        --s->depth;
        return;
    }
    CXMLElement* element = s->current;
    if (element == nullptr)
        return;
    element->SetError(eNoErr);
    std::string& text = element->GetText();
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimmed(text[first]))
        ++first;
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    // In place: trimming never allocates.
    if (last != text.size())
        text.erase(last);
    if (first != 0)
        text.erase(0, first);
    // A four-character code written as 'abcd' reads as abcd.
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') {
        text.erase(5);
        text.erase(0, 1);
    }
    CXMLElement* parent = nullptr;
    if (!s->open.empty()) {
        parent = s->open.back();
        s->open.pop_back();
    }
    --s->depth;
    s->current = parent;
    if (parent == nullptr)
        s->rootEnded = true;
}

void XMLCALL OnStartCDATA(void* userData)
{
    State* s = static_cast<State*>(userData);
    if (!Skipping(s) && s->current != nullptr)
        s->current->SetCDATA(true);
}

void XMLCALL OnEndCDATA(void*) {}

void XMLCALL OnXMLDecl(void* userData, const XML_Char* version, const XML_Char* encoding, int)
{
    State* s = static_cast<State*>(userData);
    if (version != nullptr) {
        std::size_t length = std::strlen(version);
        s->version.assign(version, static_cast<unsigned>(Utf8CutLength(version, length, 31)));
    }
    // expat hands every text over as UTF-8, whatever the document declared.
    if (encoding != nullptr)
        s->encoding.assign("UTF-8");
}

void XMLCALL OnProcessingInstruction(void*, const XML_Char*, const XML_Char*) {}
void XMLCALL OnDefault(void*, const XML_Char*, int) {}
void XMLCALL OnUnparsedEntity(void*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*,
                              const XML_Char*)
{
}
void XMLCALL OnNotation(void*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}

// An encoding expat does not know is read as one byte per character.
int XMLCALL OnUnknownEncoding(void*, const XML_Char*, XML_Encoding* info)
{
    for (int i = 0; i < 256; ++i)
        info->map[i] = i;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

CXMLTreeBuilder::CXMLTreeBuilder(CXMLElement& root) : m_Root(root), m_State(new ParseState)
{
    m_State->root = &root;
    root.SetError(eXMLElementIncomplete);
    XML_Parser parser = XML_ParserCreate(nullptr);
    m_State->parser = parser;
    if (parser == nullptr)
        return;
    XML_SetUserData(parser, m_State.get());
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnCharacters);
    XML_SetCdataSectionHandler(parser, OnStartCDATA, OnEndCDATA);
    XML_SetXmlDeclHandler(parser, OnXMLDecl);
    XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
    XML_SetProcessingInstructionHandler(parser, OnProcessingInstruction);
    // With a default handler expat drops references to entities of the
    // document's own DTD instead of expanding them.
    XML_SetDefaultHandler(parser, OnDefault);
    XML_SetUnparsedEntityDeclHandler(parser, OnUnparsedEntity);
    XML_SetNotationDeclHandler(parser, OnNotation);
}

CXMLTreeBuilder::~CXMLTreeBuilder()
{
    if (m_State->parser != nullptr)
        XML_ParserFree(m_State->parser);
}

void CXMLTreeBuilder::SetParseLevel(unsigned n)
{
    m_State->parseLevel = n;
}

void CXMLTreeBuilder::SetIdleCallBack(IdleCallBack callBack, void* userData)
{
    m_IdleCallBack = callBack;
    m_IdleUserData = userData;
}

int CXMLTreeBuilder::Parse(const char* data, std::size_t length, bool isFinal)
{
    XML_Parser parser = m_State->parser;
    if (parser == nullptr)
        return eXMLParserFailed;
    if (data == nullptr)
        length = 0;
    // expat takes int lengths: feed longer buffers in slices.
    constexpr std::size_t kSlice = std::size_t(INT_MAX / 2);
    do {
        std::size_t piece = length < kSlice ? length : kSlice;
        bool last = isFinal && piece == length;
        if (XML_Parse(parser, data, static_cast<int>(piece), last ? 1 : 0) != XML_STATUS_OK)
            return m_State->failure != eNoErr ? m_State->failure : eXMLParserFailed;
        if (data != nullptr)
            data += piece;
        length -= piece;
    } while (length > 0);
    return eNoErr;
}

int CXMLTreeBuilder::FinishWhole(int status)
{
    if (status != eNoErr)
        return status;
    return m_State->rootEnded ? eNoErr : eXMLParserFailed;
}

int CXMLTreeBuilder::BuildFromBuffer(const char* data, std::size_t length, bool& rootEnded)
{
    int status = Parse(data, length, false);
    rootEnded = m_State->rootEnded;
    return status;
}

int CXMLTreeBuilder::BuildFromSingleBuffer(const char* data, std::size_t length)
{
    if (data == nullptr || length <= 3)
        return eMemNullPointer;
    return FinishWhole(Parse(data, length, true));
}

int CXMLTreeBuilder::BuildFromSingleBufferWithIdle(const char* data, std::size_t length)
{
    if (data == nullptr)
        length = 0;
    const std::size_t size = length > kLargeIdlePieceSize ? kLargeIdlePieceSize : kIdlePieceSize;
    std::size_t offset = 0;
    do {
        std::size_t piece = length - offset < size ? length - offset : size;
        if (int status = Parse(data == nullptr ? nullptr : data + offset, piece, false))
            return status;
        offset += piece;
        if (m_IdleCallBack != nullptr)
            m_IdleCallBack(m_IdleUserData);
    } while (offset < length);
    return FinishWhole(Parse(nullptr, 0, true));
}

int CXMLTreeBuilder::BuildFromZCStMemObj(const Utils::ZCStConstMemObj& block)
{
    // An empty block is no document: the final parse reports it.
    if (block.Empty())
        return FinishWhole(Parse(nullptr, 0, true));
    if (block.GetPtrSize() <= 3)
        return eMemNullPointer;
    return FinishWhole(Parse(block.GetPtr(), block.GetPtrSize(), true));
}

bool CXMLTreeBuilder::FormatXMLDecl(ZCFixedStringBase& out) const
{
    const ParseState& s = *m_State;
    if (s.version.empty() && s.encoding.empty())
        return false;
    // Room for the longest declaration (a 31-byte version and the encoding):
    // one cut short would make the written document unparseable.
    // XML requires the version: an empty one is written as 1.0.
    ZCFixedString<127> decl("<?xml");
    decl << " version=\"" << (s.version.empty() ? "1.0" : s.version.c_str()) << "\"";
    if (!s.encoding.empty())
        decl << " encoding=\"" << s.encoding.c_str() << "\"";
    decl << "?>\r\n";
    out << decl;
    return true;
}

const ZCFixedString<31>& CXMLTreeBuilder::GetVersion() const
{
    return m_State->version;
}
const ZCFixedString<31>& CXMLTreeBuilder::GetEncoding() const
{
    return m_State->encoding;
}
bool CXMLTreeBuilder::IsRootEnded() const
{
    return m_State->rootEnded;
}

int CXMLTreeBuilder::WriteDocument(std::string& out) const
{
    out.clear();
    return Detail::NoThrowCode([&] {
        ZCFixedString<127> decl;
        if (FormatXMLDecl(decl))
            out.append(decl.c_str(), decl.size());
        return WriteXMLText(out, &m_Root, false, true, 0);
    });
}

void CXMLTreeBuilder::WriteToString(std::string& out) const
{
    if (WriteDocument(out) != eNoErr)
        out.clear();
}

int CXMLTreeBuilder::WriteToZCStMemObj(Utils::ZCStMemObj& out) const
{
    std::string text;
    if (int status = WriteDocument(text))
        return status;
    if (text.size() > UINT32_MAX)
        return eMemBuffTooShort;
    return out.Assign(text.data(), static_cast<std::uint32_t>(text.size()));
}

} // namespace XML
TOLVA_END_NAMESPACE
