/*
 * Implements a tree control as a window class whose state is a map from item numbers to nodes. The
 * window procedure creates the state with the window, keeps its address in a window word and frees
 * it on destruction; the tree functions fetch it from there on each call. Nodes refer to each
 * other by number, not by pointer, so a stale item is simply not found. Two input steps at the end
 * find the tree in the active dialog and select or double-click in it, as a user would.
 */
#include "platform/PlatformTreeControl.h"

#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindowClasses.h"

#include <algorithm>
#include <map>
#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

constexpr unsigned kStateWord = 0;

struct TreeNode {
    std::string text;
    // Together with children this stores each link twice, so inserting and deleting must keep both
    // sides in step. A top item has the root as its parent.
    TreeItem parent = kTreeRoot;
    std::vector<TreeItem> children;
    bool expanded = false;
};

struct TreeState {
    std::map<TreeItem, TreeNode> nodes; // the root is entry 0
    // Numbers are not reused, even after TreeDeleteAllItems, so an old item cannot come to mean a
    // new one. The root's number doubles as the answer for none.
    TreeItem next = 1;
    TreeItem selection = kTreeRoot;
};

TreeState* StateOf(WindowHandle window)
{
    // The class is checked before the cast, because the same word in a window of another class
    // could hold something else.
    if (!IsWindow(window) || GetWindowClassName(window) != kTreeClassName)
        return nullptr;
    return reinterpret_cast<TreeState*>(GetWindowWord(window, kStateWord));
}

TreeNode* NodeOf(TreeState* s, TreeItem item)
{
    if (s == nullptr)
        return nullptr;
    auto it = s->nodes.find(item);
    return it == s->nodes.end() ? nullptr : &it->second;
}

// Iterative, so a deep tree cannot exhaust the stack.
void EraseBelow(TreeState& s, TreeItem item)
{
    // Removes the item itself as well as everything below it. The parent's child list is not
    // touched, so the caller must unlink the item first, as TreeDeleteItem does.
    std::vector<TreeItem> pending{item};
    while (!pending.empty()) {
        const TreeItem at = pending.back();
        pending.pop_back();
        auto it = s.nodes.find(at);
        if (it == s.nodes.end())
            continue;
        // The children are queued before the erase, which destroys the list they are read from.
        pending.insert(pending.end(), it->second.children.begin(), it->second.children.end());
        if (s.selection == at)
            s.selection = kTreeRoot;
        // The root entry has to survive, as top items are inserted under it; only its child list
        // is emptied.
        if (at != kTreeRoot)
            s.nodes.erase(it);
        else
            it->second.children.clear();
    }
}

intptr_t TreeProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kMsgCreate) {
        auto* state = new (std::nothrow) TreeState;
        if (state == nullptr)
            return -1;
        // Indexing creates the root node, without which NodeOf would refuse every insertion at the
        // top level.
        state->nodes[kTreeRoot];
        SetWindowWord(window, kStateWord, reinterpret_cast<intptr_t>(state));
        return 0;
    }
    if (message == kMsgDestroy) {
        delete reinterpret_cast<TreeState*>(GetWindowWord(window, kStateWord));
        // Cleared so that a later StateOf on this window gives null instead of the freed state.
        SetWindowWord(window, kStateWord, 0);
        return 0;
    }
    if (message == kMsgLeftButtonDoubleClick) {
        if (WindowHandle parent = GetWindowParent(window)) {
            // The record lives on this stack frame, so the parent may use it only while it handles
            // the message.
            NotifyRecord record;
            record.from = window;
            record.id = static_cast<uintptr_t>(GetWindowChildId(window));
            record.code = kNotifyDoubleClick;
            SendWindowMessage(parent, kMsgNotify, record.id, reinterpret_cast<intptr_t>(&record));
        }
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

WindowHandle RunningTree()
{
    WindowHandle dialog = ActiveDialog();
    if (dialog == nullptr)
        return nullptr;
    // Looks at the direct children only, and the first tree wins if a dialog has several.
    for (WindowHandle child : ChildWindows(dialog))
        if (GetWindowClassName(child) == kTreeClassName)
            return child;
    return nullptr;
}

} // namespace

bool RegisterTreeControlClass()
{
    // A class that is already registered counts as success, so the call can be repeated.
    return IsWindowClassRegistered(kTreeClassName) || RegisterWindowClassEx(kTreeClassName, nullptr, TreeProcedure, 1);
}

TreeItem TreeInsertItem(WindowHandle tree, TreeItem parent, const std::string& text)
{
    TreeState* s = StateOf(tree);
    // NodeOf accepts a null state, so this one check covers a wrong window and an unknown parent
    // alike.
    TreeNode* p = NodeOf(s, parent);
    if (p == nullptr)
        return kTreeRoot;
    try {
        const TreeItem item = s->next;
        TreeNode node;
        node.text = text;
        node.parent = parent;
        // The link is added before the node. If storing the node throws, the link is taken back,
        // so no parent lists a child that does not exist, and the number is not used up.
        p->children.push_back(item);
        try {
            s->nodes.emplace(item, std::move(node));
        } catch (...) {
            NodeOf(s, parent)->children.pop_back();
            throw;
        }
        ++s->next;
        return item;
    } catch (...) {
        return kTreeRoot;
    }
}

bool TreeDeleteItem(WindowHandle tree, TreeItem item)
{
    TreeState* s = StateOf(tree);
    TreeNode* node = NodeOf(s, item);
    if (node == nullptr || item == kTreeRoot)
        return false;
    if (TreeNode* parent = NodeOf(s, node->parent)) {
        auto& siblings = parent->children;
        // Must come before EraseBelow, which destroys the node whose parent is needed here.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    }
    try {
        EraseBelow(*s, item);
    } catch (...) {
        return false;
    }
    return true;
}

bool TreeDeleteAllItems(WindowHandle tree)
{
    TreeState* s = StateOf(tree);
    if (s == nullptr)
        return false;
    s->nodes.clear();
    try {
        s->nodes[kTreeRoot];
    } catch (...) {
        return false;
    }
    s->selection = kTreeRoot;
    return true;
}

bool TreeExpandItem(WindowHandle tree, TreeItem item)
{
    TreeNode* node = NodeOf(StateOf(tree), item);
    if (node == nullptr || item == kTreeRoot)
        return false;
    // Just a flag: an item without children can be expanded too, and the walking functions below
    // do not look at it.
    node->expanded = true;
    return true;
}

bool TreeIsItemExpanded(WindowHandle tree, TreeItem item)
{
    const TreeNode* node = NodeOf(StateOf(tree), item);
    return node != nullptr && node->expanded;
}

bool TreeSelectItem(WindowHandle tree, TreeItem item)
{
    TreeState* s = StateOf(tree);
    if (NodeOf(s, item) == nullptr)
        return false;
    // The root is a known node, so selecting kTreeRoot is allowed and clears the selection.
    s->selection = item;
    return true;
}

std::string TreeItemText(WindowHandle tree, TreeItem item)
{
    const TreeNode* node = NodeOf(StateOf(tree), item);
    return node == nullptr ? std::string() : node->text;
}

TreeItem TreeParent(WindowHandle tree, TreeItem item)
{
    const TreeNode* node = NodeOf(StateOf(tree), item);
    // A top item and an unknown one give the same answer; the result alone does not tell them
    // apart.
    return node == nullptr ? kTreeRoot : node->parent;
}

TreeItem TreeFirstChild(WindowHandle tree, TreeItem item)
{
    const TreeNode* node = NodeOf(StateOf(tree), item);
    return node == nullptr || node->children.empty() ? kTreeRoot : node->children.front();
}

TreeItem TreeNextSibling(WindowHandle tree, TreeItem item)
{
    TreeState* s = StateOf(tree);
    const TreeNode* node = NodeOf(s, item);
    // The root is excluded by hand, because its parent field names the root itself.
    const TreeNode* parent = node == nullptr || item == kTreeRoot ? nullptr : NodeOf(s, node->parent);
    if (parent == nullptr)
        return kTreeRoot;
    auto it = std::find(parent->children.begin(), parent->children.end(), item);
    if (it == parent->children.end() || ++it == parent->children.end())
        return kTreeRoot;
    return *it;
}

TreeItem TreeSelection(WindowHandle tree)
{
    TreeState* s = StateOf(tree);
    return s == nullptr ? kTreeRoot : s->selection;
}

// The control never scrolls: the first top item is the first visible one.
TreeItem TreeFirstVisible(WindowHandle tree)
{
    return TreeFirstChild(tree, kTreeRoot);
}

std::size_t TreeItemCount(WindowHandle tree)
{
    TreeState* s = StateOf(tree);
    // The root entry is not an item and is taken off, so an empty tree counts 0.
    return s == nullptr ? 0 : s->nodes.size() - 1;
}

InputStep SelectTreePath(std::vector<std::string> path)
{
    // The step owns its copy of the path and looks for the tree only when it runs, so it can be
    // built before the dialog exists.
    return InputStep::Call([path = std::move(path)] {
        WindowHandle tree = RunningTree();
        TreeItem at = kTreeRoot;
        for (const std::string& text : path) {
            TreeItem child = TreeFirstChild(tree, at);
            // Compares whole texts among the children of the item reached so far. For {"A", "B"}
            // it finds the first top item A, then the first B below it; a B elsewhere does not
            // count.
            while (child != kTreeRoot && TreeItemText(tree, child) != text)
                child = TreeNextSibling(tree, child);
            if (child == kTreeRoot)
                return;
            at = child;
        }
        // An empty path arrives here with the root and so clears the selection.
        TreeSelectItem(tree, at);
    });
}

InputStep DoubleClickTree()
{
    return InputStep::Call([] {
        if (WindowHandle tree = RunningTree())
            SendWindowMessage(tree, kMsgLeftButtonDoubleClick, 0, 0);
    });
}

} // namespace Platform
TOLVA_END_NAMESPACE
