#include "xml/ZCXPathUtils.h"

#include "foundation/ZTErrName.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

constexpr unsigned kAnyDepth = 1000;
constexpr unsigned kNextDepth = 2;

// Keeps what fits of the text, cut on a character boundary as element names
// are, so that a long name still finds the element it named.
void AssignCut(ZCFixedStringBase& field, const char* text, std::size_t length)
{
    field.assign(text, static_cast<std::uint32_t>(Utf8CutLength(text, length, field.capacity())));
}

// Reads up to the stop character, at least one character; the field keeps
// at most its capacity. Mirrors a "%[^x]" scan directive, bounded.
bool ScanUntil(const char*& p, char stop, ZCFixedStringBase& field)
{
    const char* start = p;
    while (*p != '\0' && *p != stop)
        ++p;
    if (p == start)
        return false;
    AssignCut(field, start, static_cast<std::size_t>(p - start));
    return true;
}

bool ScanLiteral(const char*& p, const char* literal)
{
    std::size_t n = std::strlen(literal);
    if (std::strncmp(p, literal, n) != 0)
        return false;
    p += n;
    return true;
}

} // namespace

int ZCXPathUtils::ParseXpathExpression(const char* path, std::vector<Step>& steps, const char* separators)
{
    if (path == nullptr)
        return eNoErr;
    std::string copy(path);
    std::size_t anyDepth = copy.find("//");
    if (anyDepth != std::string::npos)
        copy.replace(anyDepth, 2, "/!");
    const char separator = (separators == nullptr || separators[0] == '\0') ? '/' : separators[0];
    std::size_t pos = 0;
    while (pos <= copy.size()) {
        std::size_t stop = copy.find(separator, pos);
        if (stop == std::string::npos)
            stop = copy.size();
        std::string token = copy.substr(pos, stop - pos);
        pos = stop + 1;
        if (token.size() < 2)
            continue;
        Step step;
        if (token.find('@') == std::string::npos) {
            AssignCut(step.name, token.c_str(), token.size());
        } else {
            ZCFixedString<63> name;
            ZCFixedString<31> attribName;
            ZCFixedString<255> value;
            const char* p = token.c_str();
            if (ScanUntil(p, '[', name) && ScanLiteral(p, "[@") && ScanUntil(p, '=', attribName) &&
                ScanLiteral(p, "=\""))
                ScanUntil(p, '"', value);
            if (!name.empty())
                step.name = name;
            if (!attribName.empty() && !value.empty()) {
                step.filter.first = attribName;
                step.filter.second = value;
            }
        }
        steps.push_back(step);
    }
    return eNoErr;
}

// Whether the element is taken by the step; false also when its name differs.
bool ZCXPathUtils::Matches(const CXMLElement* element, const Step& step)
{
    if (step.filter.first.empty())
        return true;
    ZCFixedString<127> value;
    return element->GetAttrib(step.filter.first.c_str(), value) && value.compare(step.filter.second) == 0;
}

void ZCXPathUtils::GetXPathElements2(CXMLElement* element, const Step& step, unsigned depth,
                                     std::vector<CXMLElement*>& out)
{
    if (depth == 0 || element == nullptr)
        return;
    if (element->GetName().compare(step.name) == 0) {
        if (Matches(element, step))
            out.push_back(element);
        return;
    }
    for (CXMLElement* sub : element->GetSubElements())
        GetXPathElements2(sub, step, depth - 1, out);
}

void ZCXPathUtils::GetXPathElements2(CXMLElement* parent, unsigned index, const Step& step, unsigned depth,
                                     std::vector<ParentAndIndex>& out)
{
    if (depth == 0)
        return;
    CXMLElement* element = parent->GetSubElements()[index];
    if (element->GetName().compare(step.name) == 0) {
        if (Matches(element, step))
            out.emplace_back(parent, index);
        return;
    }
    const unsigned count = static_cast<unsigned>(element->GetSubElements().size());
    for (unsigned i = 0; i < count; ++i)
        GetXPathElements2(element, i, step, depth - 1, out);
}

void ZCXPathUtils::GetXPathElements1(const std::vector<CXMLElement*>& elements, const Step& step, unsigned depth,
                                     std::vector<CXMLElement*>& out)
{
    for (CXMLElement* element : elements)
        GetXPathElements2(element, step, depth, out);
}

void ZCXPathUtils::GetXPathElements1(const std::vector<ParentAndIndex>& elements, const Step& step, unsigned depth,
                                     std::vector<ParentAndIndex>& out)
{
    for (const ParentAndIndex& at : elements)
        GetXPathElements2(at.first, at.second, step, depth, out);
}

namespace {

// Applies the steps in order: the first to the starting set at any depth, every
// later one to the previous matches and their direct sub-elements.
template <typename Item, typename Apply>
void SelectSteps(std::vector<ZCXPathUtils::Step>& steps, std::vector<Item> working, std::vector<Item>& out, Apply apply)
{
    unsigned depth = kAnyDepth;
    for (ZCXPathUtils::Step& step : steps) {
        out.clear();
        if (step.name.c_str()[0] == '!') {
            step.name.erase(0, 1);
            depth = kAnyDepth;
        }
        apply(working, step, depth, out);
        working = out;
        depth = kNextDepth;
    }
}

} // namespace

int ZCXPathUtils::GetXPathElements(CXMLElement* root, std::vector<CXMLElement*>& out, const char* path,
                                   const char* separators)
{
    std::vector<Step> steps;
    ParseXpathExpression(path, steps, separators);
    if (steps.empty())
        return eNoErr;
    std::vector<CXMLElement*> start;
    if (root != nullptr)
        start.push_back(root);
    SelectSteps(steps, start, out,
                [](const std::vector<CXMLElement*>& set, const Step& step, unsigned depth,
                   std::vector<CXMLElement*>& found) { GetXPathElements1(set, step, depth, found); });
    return eNoErr;
}

int ZCXPathUtils::GetXPathElements(CXMLElement* root, std::vector<ParentAndIndex>& out, const char* path)
{
    std::vector<Step> steps;
    ParseXpathExpression(path, steps, nullptr);
    if (steps.empty())
        return eNoErr;
    std::vector<ParentAndIndex> start;
    if (root != nullptr && !root->GetSubElements().empty())
        start.emplace_back(root, 0u);
    SelectSteps(steps, start, out,
                [](const std::vector<ParentAndIndex>& set, const Step& step, unsigned depth,
                   std::vector<ParentAndIndex>& found) { GetXPathElements1(set, step, depth, found); });
    return eNoErr;
}

} // namespace XML
TOLVA_END_NAMESPACE
