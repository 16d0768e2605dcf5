#include "views/ZCTreeDialog.h"

#include "ZCFilteredDialogTree.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformWindows.h"
#include "views/ZCPluginViewWin.h"

#include <memory>
#include <string_view>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

using Platform::TreeItem;
using Platform::WindowHandle;

namespace {

constexpr int kTreeTemplate = 110;
constexpr int kFilterField = 1030;
constexpr int kTreeControl = 1031;
constexpr int kCancelButton = 1017;
constexpr std::size_t kMatchLength = 255;
constexpr std::size_t kFieldLength = 254;
constexpr int kMaxTreeDepth = 64;
constexpr std::size_t kMaxTreeItems = 100000;
constexpr uintptr_t kKeyReturn = 0x0D;
constexpr uintptr_t kKeyUp = 0x26;
constexpr uintptr_t kKeyDown = 0x28;
const char* const kPreviousProcedure = "TreeDialogPrevious";

std::string Lowered(std::string_view text)
{
    std::string out(text.substr(0, kMatchLength));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool Matches(std::string_view text, std::string_view filter)
{
    if (filter.empty())
        return true;
    const std::string t = Lowered(text);
    const std::string f = Lowered(filter);
    std::size_t start = 0;
    while (true) {
        const std::size_t space = f.find(' ', start);
        const std::string_view word = std::string_view(f).substr(start, space - start);
        if (!word.empty() && t.find(word) == std::string::npos)
            return false;
        if (space == std::string::npos)
            return true;
        start = space + 1;
    }
}

// Every node is counted as often as it would be filled, so aliases that
// repeat a branch count with every repetition.
bool Bounded(const YAML::Node& node, int depth, std::size_t& items)
{
    if (depth > kMaxTreeDepth)
        return false;
    switch (node.Type()) {
    case YAML::NodeType::Scalar:
        return ++items <= kMaxTreeItems;
    case YAML::NodeType::Sequence:
        for (const YAML::Node& element : node)
            if (!Bounded(element, depth + 1, items))
                return false;
        return true;
    case YAML::NodeType::Map:
        for (const auto& pair : node) {
            if (!pair.first.IsScalar() || ++items > kMaxTreeItems || !Bounded(pair.second, depth + 1, items))
                return false;
        }
        return true;
    default:
        return true;
    }
}

struct TreeDialogState {
    ZCTreeDialogCreateOpts* options = nullptr;
    ZCFilteredDialogTree* tree = nullptr;
    WindowHandle owner = nullptr;
};

TreeDialogState* StateOfDialog(WindowHandle dialog)
{
    return reinterpret_cast<TreeDialogState*>(Platform::GetWindowUserData(dialog));
}

void Accept(WindowHandle dialog)
{
    TreeDialogState* state = StateOfDialog(dialog);
    WindowHandle tree = Platform::GetDialogItem(dialog, kTreeControl);
    const TreeItem chosen = Platform::TreeSelection(tree);
    if (state == nullptr || chosen == Platform::kTreeRoot ||
        Platform::TreeFirstChild(tree, chosen) != Platform::kTreeRoot)
        return;
    std::string path = Platform::TreeItemText(tree, chosen);
    for (TreeItem up = Platform::TreeParent(tree, chosen); up != Platform::kTreeRoot;
         up = Platform::TreeParent(tree, up))
        path = Platform::TreeItemText(tree, up) + state->tree->Separator().c_str() + path;
    state->options->result = path.c_str();
    Platform::EndDialog(dialog, eNoErr);
}

intptr_t CallPrevious(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto previous =
        reinterpret_cast<Platform::WindowProcedure>(Platform::GetWindowProperty(window, kPreviousProcedure));
    return previous == nullptr ? Platform::DefaultWindowProcedure(window, message, wParam, lParam)
                               : Platform::CallWindowProcedure(previous, window, message, wParam, lParam);
}

intptr_t FieldProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == Platform::kMsgKeyDown && wParam == kKeyDown) {
        Platform::SetFocusWindow(Platform::GetDialogItem(Platform::GetWindowParent(window), kTreeControl));
        return 0;
    }
    return CallPrevious(window, message, wParam, lParam);
}

intptr_t TreeProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == Platform::kMsgKeyDown && wParam == kKeyUp &&
        Platform::TreeSelection(window) == Platform::TreeFirstVisible(window)) {
        Platform::SetFocusWindow(Platform::GetDialogItem(Platform::GetWindowParent(window), kFilterField));
        return 0;
    }
    if (message == Platform::kMsgKeyUp && wParam == kKeyReturn) {
        Accept(Platform::GetWindowParent(window));
        return 0;
    }
    return CallPrevious(window, message, wParam, lParam);
}

void Subclass(WindowHandle window, Platform::WindowProcedure procedure)
{
    if (window == nullptr)
        return;
    Platform::WindowProcedure previous = Platform::SetWindowProcedure(window, procedure);
    Platform::SetWindowProperty(window, kPreviousProcedure, reinterpret_cast<intptr_t>(previous));
}

void Refill(WindowHandle dialog, TreeDialogState& state, const std::string& filter)
{
    WindowHandle tree = Platform::GetDialogItem(dialog, kTreeControl);
    state.tree->Fill(filter.c_str(), tree, Platform::kTreeRoot);
}

intptr_t TreeDialogProcedure(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* state =
        message == Platform::kMsgInitDialog ? reinterpret_cast<TreeDialogState*>(lParam) : StateOfDialog(dialog);
    if (state == nullptr)
        return 0;
    switch (message) {
    case Platform::kMsgInitDialog: {
        Platform::SetWindowUserData(dialog, lParam);
        Platform::WindowRect rect;
        Platform::GetWindowRectangle(dialog, rect);
        Platform::WindowPoint corner{state->options->position.x, state->options->position.y};
        if (state->owner != nullptr)
            Platform::ClientToScreen(state->owner, corner);
        Platform::MoveWindow(dialog, corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top);
        Platform::SetWindowTitle(dialog, "Load Preset");
        Refill(dialog, *state, std::string());
        Subclass(Platform::GetDialogItem(dialog, kFilterField), FieldProcedure);
        Subclass(Platform::GetDialogItem(dialog, kTreeControl), TreeProcedure);
        Platform::SetFocusWindow(Platform::GetDialogItem(dialog, kFilterField));
        return 0; // the focus is set
    }
    case Platform::kMsgCommandMessage: {
        const auto id = uint16_t(wParam & 0xFFFF);
        const auto code = uint16_t(wParam >> 16);
        if (id == kFilterField && code == Platform::kEditNotifyChange) {
            std::string filter = Platform::GetControlText(Platform::GetDialogItem(dialog, kFilterField));
            if (filter.size() > kFieldLength)
                filter.resize(kFieldLength);
            Refill(dialog, *state, filter);
            return 1;
        }
        if (code == 0 && (id == kCancelButton || id == Platform::kDialogCancel)) {
            Platform::EndDialog(dialog, eUserCanceled);
            return 1;
        }
        return 0;
    }
    case Platform::kMsgNotify: {
        const auto* record = reinterpret_cast<const Platform::NotifyRecord*>(lParam);
        if (record != nullptr && record->id == uintptr_t(kTreeControl) && record->code == Platform::kNotifyDoubleClick)
            Accept(dialog);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

ZCFilteredDialogTree::ZCFilteredDialogTree(YAML::Node document, const char* separator)
    : m_Document(std::move(document)), m_Separator(separator)
{
}

bool ZCFilteredDialogTree::Parse(const std::string& text, YAML::Node& document)
{
    try {
        YAML::Node parsed = YAML::Load(text);
        if (!parsed.IsMap() || parsed.size() == 0 || !parsed.begin()->first.IsScalar())
            return false;
        std::size_t items = 0;
        if (!Bounded(parsed.begin()->second, 0, items))
            return false;
        document = parsed;
        return true;
    } catch (...) {
        return false;
    }
}

int ZCFilteredDialogTree::Fill(const char* filter, WindowHandle tree, TreeItem parent)
{
    Platform::TreeDeleteAllItems(tree);
    return Detail::NoThrowCode([&] {
        FillNode(m_Document.begin()->second, filter, tree, parent);
        return eNoErr;
    });
}

TreeItem ZCFilteredDialogTree::FillNode(const YAML::Node& node, const char* filter, WindowHandle tree, TreeItem parent)
{
    switch (node.Type()) {
    case YAML::NodeType::Scalar:
        return Matches(node.Scalar(), filter) ? Platform::TreeInsertItem(tree, parent, node.Scalar())
                                              : Platform::kTreeRoot;
    case YAML::NodeType::Sequence: {
        TreeItem kept = Platform::kTreeRoot;
        for (const YAML::Node& element : node)
            if (TreeItem item = FillNode(element, filter, tree, parent))
                kept = item;
        return kept;
    }
    case YAML::NodeType::Map: {
        TreeItem lastKept = Platform::kTreeRoot;
        for (const auto& pair : node) {
            const std::string& key = pair.first.Scalar();
            const TreeItem item = Platform::TreeInsertItem(tree, parent, key);
            if (item == Platform::kTreeRoot)
                continue;
            if (Matches(key, filter)) {
                FillNode(pair.second, "", tree, item);
                lastKept = item;
            } else if (FillNode(pair.second, filter, tree, item) == Platform::kTreeRoot) {
                Platform::TreeDeleteItem(tree, item);
            } else {
                lastKept = item;
            }
        }
        if (lastKept != Platform::kTreeRoot)
            Platform::TreeExpandItem(tree, lastKept);
        return lastKept;
    }
    default:
        return Platform::kTreeRoot;
    }
}

int ActivateFilteredTreeDialog(ZTResContainerType* /*container*/, ZCTreeDialogCreateOpts* options)
{
    if (options == nullptr)
        return eSomeThingNotInitailzed;
    return Detail::NoThrowCode([&]() -> int {
        YAML::Node document;
        if (!ZCFilteredDialogTree::Parse(options->treeText, document))
            return eSomeThingNotInitailzed;
        if (!Platform::RegisterTreeControlClass())
            return eGenericErr;
        auto tree = std::make_unique<ZCFilteredDialogTree>(std::move(document), options->separator.c_str());
        TreeDialogState state;
        state.options = options;
        state.tree = tree.get();
        WindowHandle view = options->view == nullptr ? nullptr : ZCPluginViewWin::From(options->view)->window;
        state.owner = Platform::IsWindow(view) ? view : nullptr;
        const intptr_t result = Platform::RunModalDialog(kTreeTemplate, state.owner, TreeDialogProcedure,
                                                         reinterpret_cast<intptr_t>(&state));
        if (Platform::IsWindow(view))
            Platform::SetFocusWindow(view);
        return static_cast<int>(result);
    });
}

namespace Internal {
bool TreeFilterMatches(const char* text, const char* filter)
{
    return Matches(text != nullptr ? text : "", filter != nullptr ? filter : "");
}
} // namespace Internal

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
