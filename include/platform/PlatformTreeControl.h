#pragma once
// The tree control of the headless window layer: a window class whose
// procedure the library may subclass, holding items with a text, a parent,
// ordered children and an expanded state, one selection and a first visible
// item. A double click notifies the parent with kMsgNotify.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindows.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

inline constexpr const char* kTreeClassName = "SysTreeView32";

// Items; 0 is the root (and "none" in answers).
using TreeItem = intptr_t;
constexpr TreeItem kTreeRoot = 0;

constexpr uint32_t kMsgNotify = 0x004E; // lParam: NotifyRecord*
constexpr int32_t kNotifyDoubleClick = -3;
struct NotifyRecord {
    WindowHandle from = nullptr;
    uintptr_t id = 0;
    int32_t code = 0;
};

// True when the class is there.
TOLVA_API bool RegisterTreeControlClass();

// Appends as the parent's last child; 0 on failure.
TOLVA_API TreeItem TreeInsertItem(WindowHandle tree, TreeItem parent, const std::string& text);
// The item and everything below it; the selection goes with it.
TOLVA_API bool TreeDeleteItem(WindowHandle tree, TreeItem item);
TOLVA_API bool TreeDeleteAllItems(WindowHandle tree);
TOLVA_API bool TreeExpandItem(WindowHandle tree, TreeItem item);
TOLVA_API bool TreeIsItemExpanded(WindowHandle tree, TreeItem item);
TOLVA_API bool TreeSelectItem(WindowHandle tree, TreeItem item);
TOLVA_API std::string TreeItemText(WindowHandle tree, TreeItem item);
TOLVA_API TreeItem TreeParent(WindowHandle tree, TreeItem item);
TOLVA_API TreeItem TreeFirstChild(WindowHandle tree, TreeItem item);
TOLVA_API TreeItem TreeNextSibling(WindowHandle tree, TreeItem item);
TOLVA_API TreeItem TreeSelection(WindowHandle tree);
TOLVA_API TreeItem TreeFirstVisible(WindowHandle tree);
TOLVA_API std::size_t TreeItemCount(WindowHandle tree);

// Script steps on the running dialog's tree control: select the item at a
// path of texts from the root (nothing when one is missing), and a double
// click on the tree.
TOLVA_API InputStep SelectTreePath(std::vector<std::string> path);
TOLVA_API InputStep DoubleClickTree();

} // namespace Platform
TOLVA_END_NAMESPACE
