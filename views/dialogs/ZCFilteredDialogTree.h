#pragma once
// The parsed tree of the filtered tree dialog and its filling of the tree
// control (inside the view layer only: it holds a yaml-cpp document).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "platform/PlatformTreeControl.h"

#include <yaml-cpp/yaml.h>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

class ZCFilteredDialogTree {
public:
    ZCFilteredDialogTree(YAML::Node document, const char* separator);
    virtual ~ZCFilteredDialogTree() = default;

    // Empties the tree and fills it with the value of the first key.
    virtual int Fill(const char* filter, Platform::WindowHandle tree, Platform::TreeItem parent);
    // The item kept for the node, 0 when nothing was kept.
    virtual Platform::TreeItem FillNode(const YAML::Node& node, const char* filter, Platform::WindowHandle tree,
                                        Platform::TreeItem parent);

    const ZCFixedString<15>& Separator() const { return m_Separator; }

    // False for a text that must not open the tree.
    static bool Parse(const std::string& text, YAML::Node& document);

private:
    YAML::Node m_Document;
    ZCFixedString<15> m_Separator;
};

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
