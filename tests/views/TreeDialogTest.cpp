/*
 * Drives the filtered preset tree dialog from a script and checks its answer, the tree it shows
 * and where the focus goes. The activating call returns only when the dialog is over, so each test
 * queues its input steps beforehand; steps that look at the dialog run inside it and store what
 * they see in locals of the test. A script that ends without accepting a leaf yields
 * eUserCanceled. Most tree texts come from PyYAML, so the parser is fed by an independent YAML
 * writer.
 */
#include "views/ZCTreeDialog.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformTreeControl.h"
#include "platform/PlatformWindows.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;
using Platform::InputStep;
using Platform::TreeItem;

namespace {

// PyYAML's text of a python literal.
std::string PythonYAML(const std::string& literal, const std::string& style = "None")
{
    // The literal and the style are passed as arguments and evaluated in Python, which spares
    // quoting them into the script. Keys keep the literal's order, and the expected tree shapes
    // depend on that.
    const auto made = tolva_test::RunPython("import sys, yaml\n"
                                            "sys.stdout.write(yaml.safe_dump(eval(sys.argv[1]), "
                                            "default_flow_style=eval(sys.argv[2]), allow_unicode=True, "
                                            "sort_keys=False))\n",
                                            {literal, style});
    EXPECT_EQ(0, made.status) << made.out;
    return made.out;
}

// "Bright" occurs in both branches, so one word can keep two leaves while a second word narrows
// them to one. The root key "Presets" is not shown as an item of the tree.
const char* const kPresets = "{'Presets': {'Factory': ['Warm', 'Bright'], 'User': ['Bright Pad']}}";

Platform::WindowHandle RunningTree()
{
    // Looks up the dialog at the time of the call, so it has to run from an input step while the
    // dialog is open.
    return Platform::GetDialogItem(Platform::ActiveDialog(), 1031);
}

// The tree as "a{b,c},d", expanded items marked with "+".
std::string Shape(Platform::WindowHandle tree, TreeItem parent)
{
    std::string out;
    // Parent 0 stands for the top level. Children are listed even under a collapsed item, so
    // "Factory{Warm,Bright}" is a closed branch with two leaves.
    for (TreeItem item = Platform::TreeFirstChild(tree, parent); item != 0;
         item = Platform::TreeNextSibling(tree, item)) {
        if (!out.empty())
            out += ",";
        out += Platform::TreeItemText(tree, item);
        if (Platform::TreeIsItemExpanded(tree, item))
            out += "+";
        if (Platform::TreeFirstChild(tree, item) != 0)
            out += "{" + Shape(tree, item) + "}";
    }
    return out;
}

InputStep Record(std::string& shape)
{
    // The step keeps a reference and fills the string only when the dialog reaches it, so the
    // string must outlive the activating call.
    return InputStep::Call([&shape] { shape = Shape(RunningTree(), 0); });
}

ZCTreeDialogCreateOpts Options(const std::string& text)
{
    ZCTreeDialogCreateOpts options;
    options.separator = "/";
    // A marker: a call that is canceled or fails must leave it as it is.
    options.result = "unchanged";
    options.treeText = text;
    return options;
}

} // namespace

TEST(TreeDialog, FilterTable)
{
    // The words of a filter may stand in any order and ignore ASCII case. "Factory" keeps Warm and
    // Bright although neither contains it, so the branch's name counts for its leaves. Wherever
    // items remain, the last top-level branch is the expanded one.
    struct Case {
        const char* filter;
        const char* shape;
    } const cases[] = {
        {"", "Factory{Warm,Bright},User+{Bright Pad}"},
        {"bri", "Factory{Bright},User+{Bright Pad}"},
        {"pad bri", "User+{Bright Pad}"},
        {"WARM", "Factory+{Warm}"},
        {"Factory", "Factory+{Warm,Bright}"},
        {"bri  pad", "User+{Bright Pad}"}, // an empty word always occurs
        {"none", ""},
    };
    const std::string text = PythonYAML(kPresets);
    for (const Case& c : cases) {
        ZCTreeDialogCreateOpts options = Options(text);
        // Tells a step that never ran from a tree that was empty, which the "none" row expects.
        std::string shape = "not seen";
        if (*c.filter != 0)
            Platform::PushInputStep(InputStep::Text(c.filter));
        Platform::PushInputStep(Record(shape));
        EXPECT_EQ(eUserCanceled, ActivateFilteredTreeDialog(nullptr, &options)) << c.filter;
        EXPECT_EQ(c.shape, shape) << c.filter;
        EXPECT_STREQ("unchanged", options.result.c_str());
    }
    EXPECT_TRUE(Internal::TreeFilterMatches("\xC3\x84rger", "\xC3\x84")); // bytes beyond ASCII stay as they are
    // The lower and upper case letters differ in one byte, 0xA4 against 0x84. That is the same
    // distance of 0x20 as between ASCII cases, yet they must not match.
    EXPECT_FALSE(Internal::TreeFilterMatches("\xC3\xA4rger", "\xC3\x84"));
}

TEST(TreeDialog, LeavesAnswerTheirPathBranchesNothing)
{
    // The three styles make PyYAML write the same data in mixed, flow and block form; the dialog
    // has to read them alike.
    for (const char* style : {"None", "True", "False"}) {
        ZCTreeDialogCreateOpts options = Options(PythonYAML(kPresets, style));
        options.separator = " > ";
        Platform::PushInputStep(Platform::SelectTreePath({"Factory"}));
        Platform::PushInputStep(InputStep::Key(0x0D, false, false, false, false, nullptr)); // on a branch: nothing
        // Were a branch accepted by Return or a double click, the call would end here with
        // "Factory" and not reach the leaf.
        Platform::PushInputStep(Platform::DoubleClickTree());
        Platform::PushInputStep(Platform::SelectTreePath({"Factory", "Warm"}));
        Platform::PushInputStep(Platform::DoubleClickTree());
        EXPECT_EQ(eNoErr, ActivateFilteredTreeDialog(nullptr, &options)) << style;
        EXPECT_STREQ("Factory > Warm", options.result.c_str());
    }

    // Down moves to the tree, Return released there accepts; the title.
    ZCTreeDialogCreateOpts options = Options(PythonYAML(kPresets));
    Platform::PushInputStep(InputStep::Key(0x28));
    Platform::PushInputStep(Platform::SelectTreePath({"User", "Bright Pad"}));
    Platform::PushInputStep(InputStep::Key(0x0D));
    EXPECT_EQ(eNoErr, ActivateFilteredTreeDialog(nullptr, &options));
    EXPECT_STREQ("User/Bright Pad", options.result.c_str());
    ASSERT_FALSE(Platform::DialogRecords().empty());
    EXPECT_EQ(110, Platform::DialogRecords().back().templateId);
    EXPECT_EQ("Load Preset", Platform::DialogRecords().back().title);
}

TEST(TreeDialog, DownAndUpMoveTheFocusBetweenFilterAndTree)
{
    ZCTreeDialogCreateOpts options = Options(PythonYAML(kPresets));
    std::vector<intptr_t> focus; // the child ids, read while the dialog runs
    // Each call makes a new step that appends to the same vector, so the entries follow the order
    // of the script.
    const auto record = [&focus] {
        return InputStep::Call([&focus] { focus.push_back(Platform::GetWindowChildId(Platform::GetFocusWindow())); });
    };
    Platform::PushInputStep(record());
    Platform::PushInputStep(InputStep::Key(0x28));
    Platform::PushInputStep(record());
    Platform::PushInputStep(Platform::SelectTreePath({"User"}));
    Platform::PushInputStep(InputStep::Key(0x26)); // not the first visible item: stays
    Platform::PushInputStep(record());
    Platform::PushInputStep(Platform::SelectTreePath({"Factory"}));
    // Factory is the first visible item, so Up leaves the tree for the filter. The four readings
    // are thus filter 1030, tree 1031, still 1031 after Up on User, and 1030 again.
    Platform::PushInputStep(InputStep::Key(0x26));
    Platform::PushInputStep(record());
    EXPECT_EQ(eUserCanceled, ActivateFilteredTreeDialog(nullptr, &options));
    EXPECT_EQ((std::vector<intptr_t>{1030, 1031, 1031, 1030}), focus);
}

TEST(TreeDialog, CancelAndUnusableTexts)
{
    ZCTreeDialogCreateOpts options = Options(PythonYAML(kPresets));
    Platform::PushInputStep(Platform::PressDialogButton(1017));
    EXPECT_EQ(eUserCanceled, ActivateFilteredTreeDialog(nullptr, &options));
    EXPECT_EQ(eSomeThingNotInitailzed, ActivateFilteredTreeDialog(nullptr, nullptr));

    // An alias bomb: nine levels of ten aliases each.
    std::string bomb = "Presets:\n  a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    // Each line holds ten aliases of the line before, so a short text stands for 10 x 10^9 = 10^10
    // scalars at j. It must be turned down without being expanded.
    for (char c = 'b'; c <= 'j'; ++c) {
        const char previous = char(c - 1);
        bomb += std::string("  ") + c + ": &" + c + " [";
        for (int i = 0; i < 10; ++i)
            bomb += std::string(i ? ", " : "") + "*" + previous;
        bomb += "]\n";
    }
    // The 70 brackets are balanced, so the text is well-formed YAML and it is the nesting depth
    // that must be refused.
    std::string deep = "Presets: ";
    for (int i = 0; i < 70; ++i)
        deep += "[";
    deep += "x";
    for (int i = 0; i < 70; ++i)
        deep += "]";
    const std::string unusable[] = {
        "Presets: [unclosed",             // yaml-cpp throws
        PythonYAML("['Warm', 'Bright']"), // a list at the root
        "plain text",
        "",
        "{}",
        "? [a, b]\n: c\n", // a key that is no scalar
        "Presets:\n  ? {k: v}\n  : c\n",
        bomb,
        deep,
    };
    // Counted after the canceled run above, which did open a dialog; an equal count at the end
    // shows that the unusable texts were refused before one was shown.
    const std::size_t dialogs = Platform::DialogRecords().size();
    for (const std::string& text : unusable) {
        ZCTreeDialogCreateOpts bad = Options(text);
        EXPECT_EQ(eSomeThingNotInitailzed, ActivateFilteredTreeDialog(nullptr, &bad)) << text.substr(0, 60);
        EXPECT_STREQ("unchanged", bad.result.c_str());
    }
    EXPECT_EQ(dialogs, Platform::DialogRecords().size());
}
