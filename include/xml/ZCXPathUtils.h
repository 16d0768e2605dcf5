#pragma once
// Selects elements of a tree by a path of element names: steps separated by
// "/", an optional [@attr="value"] filter per step, and a first "//" for a
// search at any depth.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLElement.h"

#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {

class TOLVA_API ZCXPathUtils {
public:
    struct Step {
        ZCFixedString<63> name;
        ZCFixedStringPair<31, 255> filter;
    };
    using ParentAndIndex = std::pair<CXMLElement*, unsigned>;

    static int GetXPathElements(CXMLElement* root, std::vector<CXMLElement*>& out, const char* path,
                                const char* separators = nullptr);
    // Each result as its parent and its index among the parent's sub-elements;
    // the search starts at the root's first sub-element.
    static int GetXPathElements(CXMLElement* root, std::vector<ParentAndIndex>& out, const char* path);

private:
    static int ParseXpathExpression(const char* path, std::vector<Step>& steps, const char* separators);
    // One step applied to each element of a set, matches appended in order.
    static void GetXPathElements1(const std::vector<CXMLElement*>& elements, const Step& step, unsigned depth,
                                  std::vector<CXMLElement*>& out);
    static void GetXPathElements1(const std::vector<ParentAndIndex>& elements, const Step& step, unsigned depth,
                                  std::vector<ParentAndIndex>& out);
    static void GetXPathElements2(CXMLElement* element, const Step& step, unsigned depth,
                                  std::vector<CXMLElement*>& out);
    static void GetXPathElements2(CXMLElement* parent, unsigned index, const Step& step, unsigned depth,
                                  std::vector<ParentAndIndex>& out);
    static bool Matches(const CXMLElement* element, const Step& step);
};

} // namespace XML
TOLVA_END_NAMESPACE
