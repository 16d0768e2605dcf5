/*
 * Drives a tree control that lives as a child window: building, querying and deleting items,
 * notifying the parent of a double click, and receiving dropped files. The fixture makes a new
 * parent and tree for each test, and the parent's procedure collects notification codes in a
 * global list that set-up clears.
 */
#include "platform/PlatformDragDrop.h"
#include "platform/PlatformTreeControl.h"
#include "platform/PlatformWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::Platform;

namespace {

std::vector<int32_t> g_notices;

intptr_t ParentProcedure(WindowHandle, uint32_t message, uintptr_t, intptr_t lParam)
{
    if (message == kMsgNotify)
        g_notices.push_back(reinterpret_cast<const NotifyRecord*>(lParam)->code);
    return 0;
}

class TreeControl : public testing::Test {
protected:
    void SetUp() override
    {
        g_notices.clear();
        ASSERT_TRUE(RegisterTreeControlClass());
        RegisterWindowClassEx("TreeParentForTests", ExecutableModule(), ParentProcedure, 0);
        WindowCreateParams p;
        p.className = "TreeParentForTests";
        p.module = ExecutableModule();
        p.width = 100;
        p.height = 100;
        parent = CreateWindowOfClass(p);
        WindowCreateParams t;
        t.className = kTreeClassName;
        t.parent = parent;
        t.childId = 1031;
        t.width = 80;
        t.height = 80;
        tree = CreateWindowOfClass(t);
        ASSERT_NE(nullptr, tree);
    }
    void TearDown() override
    {
        // The tree goes with its parent. This comes before unregistering, because a class with a
        // live window stays registered.
        DestroyWindow(parent);
        UnregisterWindowClassIfUnused("TreeParentForTests", ExecutableModule());
    }
    WindowHandle parent = nullptr;
    WindowHandle tree = nullptr;
};

} // namespace

TEST_F(TreeControl, ItemsQueriesAndDeletion)
{
    // Builds A with the children B and C, then D beside A. The next sibling of A is therefore D,
    // and C has none.
    const TreeItem a = TreeInsertItem(tree, kTreeRoot, "A");
    const TreeItem b = TreeInsertItem(tree, a, "B");
    const TreeItem c = TreeInsertItem(tree, a, "C");
    const TreeItem d = TreeInsertItem(tree, kTreeRoot, "D");
    // An unknown parent gives kTreeRoot as the failure value and adds nothing, so the count stays
    // at 4.
    EXPECT_EQ(kTreeRoot, TreeInsertItem(tree, 999, "none"));
    EXPECT_EQ(4u, TreeItemCount(tree));
    EXPECT_EQ(a, TreeFirstChild(tree, kTreeRoot));
    EXPECT_EQ(d, TreeNextSibling(tree, a));
    EXPECT_EQ(c, TreeNextSibling(tree, b));
    EXPECT_EQ(kTreeRoot, TreeNextSibling(tree, c));
    EXPECT_EQ(a, TreeParent(tree, c));
    EXPECT_EQ("C", TreeItemText(tree, c));
    EXPECT_EQ(a, TreeFirstVisible(tree));
    EXPECT_TRUE(TreeExpandItem(tree, a));
    EXPECT_TRUE(TreeIsItemExpanded(tree, a));
    EXPECT_FALSE(TreeIsItemExpanded(tree, d));

    EXPECT_TRUE(TreeSelectItem(tree, c));
    EXPECT_EQ(c, TreeSelection(tree));
    EXPECT_TRUE(TreeDeleteItem(tree, a)); // with its children and the selection
    EXPECT_EQ(kTreeRoot, TreeSelection(tree));
    EXPECT_EQ(1u, TreeItemCount(tree));
    EXPECT_EQ("", TreeItemText(tree, b));
    EXPECT_FALSE(TreeDeleteItem(tree, a));
    EXPECT_TRUE(TreeDeleteAllItems(tree));
    EXPECT_EQ(0u, TreeItemCount(tree));
    EXPECT_EQ(kTreeRoot, TreeInsertItem(parent, kTreeRoot, "not a tree"));
}

TEST_F(TreeControl, ADoubleClickNotifiesTheParent)
{
    // A send runs the procedures before it returns, so the notice can be checked without pumping.
    SendWindowMessage(tree, kMsgLeftButtonDoubleClick, 0, 0);
    EXPECT_EQ((std::vector<int32_t>{kNotifyDoubleClick}), g_notices);
}

TEST_F(TreeControl, DropHandlesAndTargetsOfTheWindowLayer)
{
    // Refused, because the window has not yet asked for dropped files.
    EXPECT_FALSE(InjectShellDrop(tree, {"/x"}, WindowPoint{}));
    ASSERT_TRUE(SetAcceptFiles(tree, true));
    const int before = LiveDropHandles();
    ASSERT_TRUE(InjectShellDrop(tree, {"/a", "/bc"}, WindowPoint{}));
    EXPECT_EQ(before + 1, LiveDropHandles());
    WindowMessage m;
    // The drop is posted, not sent: it has to be taken from the queue, and its handle travels in
    // wParam until FinishDrop ends it.
    ASSERT_TRUE(PeekWindowMessage(m));
    ASSERT_EQ(kMsgDropFiles, m.message);
    auto drop = reinterpret_cast<DropHandle>(m.wParam);
    EXPECT_EQ(2u, DropFileCount(drop));
    // The size given to DropFilePath includes the NUL: "/a" needs exactly these 3 bytes and
    // returns its length 2, while "/bc" would need 4 and returns 0.
    char buffer[3];
    EXPECT_EQ(0u, DropFilePath(drop, 1, buffer, 3)); // too short for "/bc" and its NUL
    EXPECT_EQ(2u, DropFilePath(drop, 0, buffer, 3));
    EXPECT_STREQ("/a", buffer);
    FinishDrop(drop);
    FinishDrop(drop); // a dead handle is ignored
    EXPECT_EQ(before, LiveDropHandles());
    EXPECT_EQ(0u, DropFileCount(drop));
    EXPECT_EQ(kResultFail, RevokeDropTarget(tree));
    EXPECT_EQ(kResultFail, InjectDrag(tree, nullptr, WindowPoint{}));
}
