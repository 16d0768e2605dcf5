#pragma once
// XML text to element trees and back: the builder parses with expat into a
// caller's root element; the writer turns a tree into indented text.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLElement.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

struct ZTOpenFileType;
namespace FM {
class ZCStPath;
}
namespace Utils {
class ZCStConstMemObj;
class ZCStMemObj;
} // namespace Utils

namespace XML {

// Writes the element and its subtree: four spaces per level (at most 64
// levels' worth), LF line ends, "/>" for empty elements, CDATA sections on
// lines of their own. The text always parses again: bytes that are no UTF-8
// character become U+FFFD, control characters other than tab, LF and CR are
// left out, and a name that is no XML name has its other characters replaced
// by "_" ("_" in front of a name that is empty or starts with a digit, "-" or
// "."). When memory runs out the string is left as it was; a stream gets its
// bad bit.
TOLVA_API void WriteXMLToStream(std::ostream& stream, const CXMLElement* element, bool validate, bool indent,
                                unsigned level);
TOLVA_API std::ostream& WriteElementToStream(std::ostream& stream, const CXMLElement* element);
// The same text appended to a string.
TOLVA_API void WriteXMLToString(std::string& out, const CXMLElement* element, bool validate, bool indent,
                                unsigned level);

class TOLVA_API CXMLTreeBuilder {
public:
    using IdleCallBack = void (*)(void*);
    static constexpr unsigned kDefaultParseLevel = 512;
    // BuildFromSingleBufferWithIdle feeds documents of up to
    // kLargeIdlePieceSize bytes in pieces of kIdlePieceSize, longer ones in
    // pieces of kLargeIdlePieceSize: the parser scans an unfinished token
    // again with every piece.
    static constexpr std::size_t kIdlePieceSize = 1024;
    static constexpr std::size_t kLargeIdlePieceSize = 64 * 1024;

    explicit CXMLTreeBuilder(CXMLElement& root);
    ~CXMLTreeBuilder();
    CXMLTreeBuilder(const CXMLTreeBuilder&) = delete;
    CXMLTreeBuilder& operator=(const CXMLTreeBuilder&) = delete;

    // Elements nested more than n levels below the root are skipped.
    void SetParseLevel(unsigned n);
    void SetIdleCallBack(IdleCallBack callBack, void* userData);

    // One more piece of a document; never the last one.
    int BuildFromBuffer(const char* data, std::size_t length, bool& rootEnded);
    // Whole documents: -6001 also when the root element did not end.
    int BuildFromSingleBuffer(const char* data, std::size_t length);
    int BuildFromSingleBufferWithIdle(const char* data, std::size_t length);
    int BuildFromZCStMemObj(const Utils::ZCStConstMemObj& block);
    int BuildFromFile(const FM::ZCStPath& path);

    bool FormatXMLDecl(ZCFixedStringBase& out) const;
    const ZCFixedString<31>& GetVersion() const;
    const ZCFixedString<31>& GetEncoding() const;
    bool IsRootEnded() const;

    // Empty when memory runs out.
    void WriteToString(std::string& out) const;
    int WriteToZCStMemObj(Utils::ZCStMemObj& out) const;
    // Writes at the file's cursor until every byte is written.
    int AppendToOpenFile(ZTOpenFileType* file) const;
    // Replaces the file through a temporary file in the same folder.
    int WriteToDataFork(const FM::ZCStPath& path) const;

    struct ParseState;

private:
    int Parse(const char* data, std::size_t length, bool isFinal);
    int WriteDocument(std::string& out) const;
    int FinishWhole(int status);

    CXMLElement& m_Root;
    std::unique_ptr<ParseState> m_State;
    IdleCallBack m_IdleCallBack = nullptr;
    void* m_IdleUserData = nullptr;
};

} // namespace XML
TOLVA_END_NAMESPACE
