// The writer on trees built from arbitrary bytes through the element API
// (names, attributes, texts, CDATA, nesting): every written document parses
// again, writing the parsed tree gives the same text, and a stream gets the
// same text as a string.
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace tlTolvaV10_0_4_15;

namespace {

// Shows the texts that disagree before stopping.
void Check(bool ok, const std::string& a, const std::string& b = std::string())
{
    if (ok)
        return;
    std::fprintf(stderr, "---- first\n%s\n---- second\n%s\n----\n", a.c_str(), b.c_str());
    std::abort();
}

struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;

    bool Done() const { return p == end; }
    unsigned Byte() { return p == end ? 0 : *p++; }
    std::string Bytes(std::size_t n)
    {
        if (n > std::size_t(end - p))
            n = std::size_t(end - p);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        return s;
    }
    std::string Short() { return Bytes(Byte() % 48); }
    std::string Long() { return Bytes(Byte() * 4); }
};

// The parser trims texts (white space and control characters at both ends,
// the quotes of a four-character code): texts are made in the form it keeps.
std::string KeptText(std::string text)
{
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.pop_back();
    std::size_t lead = 0;
    while (lead < text.size() && static_cast<unsigned char>(text[lead]) <= 0x20)
        ++lead;
    text.erase(0, lead);
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text.back() = 'q';
    return text;
}

std::string WriteString(const XML::CXMLElement& root)
{
    std::string out;
    XML::WriteXMLToString(out, &root, false, true, 0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, data + size};
    XML::CXMLElement root(in.Short().c_str(), "");
    XML::CXMLElement* current = &root;
    // Parents of the open elements; the tree owns every element.
    std::vector<XML::CXMLElement*> open;
    while (!in.Done()) {
        switch (in.Byte() % 8) {
        case 0: {
            const std::string name = in.Short();
            auto* sub = new XML::CXMLElement;
            sub->SetName(name.data(), name.size());
            sub->SetError(0);
            current->push_back(sub);
            open.push_back(current);
            current = sub;
            break;
        }
        case 1:
            if (!open.empty()) {
                current = open.back();
                open.pop_back();
            }
            break;
        case 2: {
            const std::string name = in.Short();
            current->AddAttrib(name.c_str(), in.Short());
            break;
        }
        case 3: {
            const std::string name = in.Short();
            current->SetAttrib(name.c_str(), in.Long());
            break;
        }
        case 4:
            current->SetText(KeptText(in.Long()));
            break;
        case 5:
            current->SetCDATA(!current->IsCDATA());
            break;
        case 6:
            current->AddAttrib(in.Short().c_str(), static_cast<int>(in.Byte()));
            break;
        default: {
            std::string name = in.Short();
            if (!name.empty())
                name[0] = static_cast<char>(in.Byte());
            current->SetName(name.c_str());
            break;
        }
        }
    }

    const std::string first = WriteString(root);
    std::ostringstream stream;
    XML::WriteXMLToStream(stream, &root, false, true, 0);
    Check(stream.str() == first, first, stream.str());

    XML::CXMLElement parsed;
    XML::CXMLTreeBuilder builder(parsed);
    builder.SetParseLevel(1u << 30);
    Check(builder.BuildFromSingleBuffer(first.data(), first.size()) == 0, first);
    const std::string second = WriteString(parsed);
    Check(second == first, first, second);
    return 0;
}
