#pragma once
// The filtered tree dialog: the user picks one leaf of a tree described in
// YAML, with a filter field that narrows the tree while typing.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"

#include <string>

TOLVA_BEGIN_NAMESPACE
struct ZTResContainerType;
struct ZSPluginView;
namespace PluginViewManager {

struct TOLVA_API ZCTreeDialogCreateOpts {
    ZSPluginView* view = nullptr; // its window owns the dialog
    ZCPoint2D<short> position;    // view coordinates of the top-left corner
    ZCFixedString<255> result;    // the chosen path
    ZCFixedString<15> separator;  // between the path's parts
    std::string treeText;         // YAML; the value of the root's first key is shown
};

// 0 with the path in the result; -2 cancelled; -7 without options or for a
// tree text that is no usable tree (not YAML, no mapping with a scalar first
// key, deeper than 64 levels or more than 100 000 items), the result then
// unchanged; -1 when the dialog cannot be made.
TOLVA_API int ActivateFilteredTreeDialog(ZTResContainerType* container, ZCTreeDialogCreateOpts* options);

namespace Internal {
// The filter test of the dialog (tests and benchmarks).
TOLVA_API bool TreeFilterMatches(const char* text, const char* filter);
} // namespace Internal

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
