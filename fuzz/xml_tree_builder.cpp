// The tree builder on arbitrary bytes: a document fed in random pieces builds
// the same tree as in one piece, and parse, write, parse reaches a fixpoint
// after the first write.
#include "fuzz/FuzzCheck.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tlTolvaV10_0_4_15;

namespace {

std::string Dump(const XML::CXMLElement& e)
{
    std::string out =
        std::string(e.GetNameText()) + "{" + e.GetAttribString() + (e.IsCDATA() ? "C" : "T") + e.GetText() + "|";
    for (const XML::CXMLElement* s : e)
        out += Dump(*s);
    return out + "}";
}

using tolva_fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte seeds the piece sizes, the rest is the document.
    const unsigned seed = data[0];
    const char* doc = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    XML::CXMLElement whole;
    XML::CXMLTreeBuilder wholeBuilder(whole);
    const int wholeStatus = wholeBuilder.BuildFromSingleBuffer(doc, length);

    XML::CXMLElement pieces;
    XML::CXMLTreeBuilder piecesBuilder(pieces);
    int piecesStatus = 0;
    bool ended = false;
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t pos = 0; pos < length && piecesStatus == 0;) {
        state = state * 1103515245u + 12345u;
        std::size_t n = 1 + (state >> 16) % 64;
        if (n > length - pos)
            n = length - pos;
        piecesStatus = piecesBuilder.BuildFromBuffer(doc + pos, n, ended);
        pos += n;
    }
    // An empty whole-buffer call hands expat the final (empty) piece.
    if (piecesStatus == 0)
        piecesStatus = piecesBuilder.BuildFromSingleBufferWithIdle(nullptr, 0);
    if (length > 3) {
        Check((wholeStatus == 0) == (piecesStatus == 0));
        if (wholeStatus == 0)
            Check(Dump(whole) == Dump(pieces));
    }

    // Only whole, well-formed documents take part in the round trip.
    if (wholeStatus != 0)
        return 0;
    std::string first;
    wholeBuilder.WriteToString(first);

    XML::CXMLElement second;
    XML::CXMLTreeBuilder secondBuilder(second);
    Check(secondBuilder.BuildFromSingleBuffer(first.data(), first.size()) == 0);
    std::string text2;
    secondBuilder.WriteToString(text2);

    XML::CXMLElement third;
    XML::CXMLTreeBuilder thirdBuilder(third);
    Check(thirdBuilder.BuildFromSingleBuffer(text2.data(), text2.size()) == 0);
    std::string text3;
    thirdBuilder.WriteToString(text3);
    Check(text2 == text3);
    Check(Dump(second) == Dump(third));
    return 0;
}
