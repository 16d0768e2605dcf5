// Byte-coded edit sessions on a GUI of four sliders shown in a headless
// view: each step is a mouse down, move or up with Shift, secondary and Alt
// keys, a switch of the active editor (GUI maker in its modes, tab-map
// maker, page-table maker, none), or the next answer of the file dialogs
// (a picture named by random digits, an output file, cancel, failure).
// Popups answer by position from the input. No crash or leak; every written
// XML file parses; every image id of every control stays in 0..32767; no
// menu stays alive once the session is over.
#include "algorithm/cALGORITHM.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "editmodes/ZCGUIEditor.h"
#include "editmodes/ZCGUIEditorOrderMakers.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzView.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "views/ZCEventData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
namespace P = tl::Platform;

namespace {

using tolva_fuzz::Check;

// A 3 x 2 picture.
const unsigned char kPNG[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d,
                              0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                              0xcf, 0xc0, 0xf0, 0x1f, 0x86, 0x19, 0x90, 0x39, 0x00, 0x9b, 0x7e, 0x0b, 0xf5, 0x72, 0xb0,
                              0xb9, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The rectangle and image arguments are pasted in as finished XML and nothing is escaped, so
// callers must pass well-formed text. An empty images string leaves the control without an image
// list.
std::string Slider(const char* name, const char* rect, int maxSelection, const std::string& images)
{
    return std::string("<cCONTROLLER Name=\"") + name + "\"><Class Type=\"Slider\"/>" + rect + "<MaxSelection>" +
           std::to_string(maxSelection) + "</MaxSelection>" + images + "</cCONTROLLER>";
}

// Beta and Gamma overlap, Gamma cannot be selected, Edge sits in the corner.
std::string Description()
{
    // The IDs 100 and 101 belong to picture files that the fixture writes; a new ID here needs a
    // file there.
    const std::string images = "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/><Image Type=\"Selected\" "
                               "ResID=\"101\"/></Selection><Image Type=\"ForeGround\" ResID=\"100\"/></ImageList>";
    // Beta spans x from 100 to 160 and Gamma from 120 to 180, so they share 120 to 160. Edge ends
    // at 380 + 20 = 400 and 290 + 10 = 300, exactly the corner of the view.
    return "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" height=\"300\"/>"
           "</ViewRect_List><Control_List>" +
           Slider("Alpha", "<ControlRect left=\"10\" top=\"10\" width=\"40\" height=\"40\"/>", 3, images) +
           Slider("Beta", "<ControlRect left=\"100\" top=\"10\" width=\"60\" height=\"40\"/>", 3, "") +
           Slider("Gamma", "<ControlRect left=\"120\" top=\"20\" width=\"60\" height=\"40\"/>", 0, "") +
           Slider("Edge", "<ControlRect left=\"380\" top=\"290\" width=\"20\" height=\"10\"/>", 1, "") +
           "</Control_List></GUITree>";
}

struct Fixture {
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / ("tolva_fuzz_edit_" + std::to_string(getpid()));
        bundle = folder / "Edit.bundle";
        const std::filesystem::path res = bundle / "Contents" / "Resources";
        std::filesystem::create_directories(res / "GUIXML");
        std::filesystem::create_directories(res / "PNG_");
        std::filesystem::create_directories(bundle / "Contents" / "Linux64");
        std::filesystem::create_directories(folder / "pictures");
        std::filesystem::create_directories(folder / "out");
        std::ofstream(res / "resource_config.yaml") << "Extensions:\n  GUIXML: .xml\n  PNG_: .png\n";
        // Picture 7 is not used by the description, so it is in the bundle without any control
        // showing it at the start.
        for (int id : {100, 101, 7})
            std::ofstream(res / "PNG_" / (std::to_string(id) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(kPNG), sizeof kPNG);
        description = res / "GUIXML" / "1000.xml";
        info.componentType = tl::ZCFourCC("TNvs");
        info.componentSubType = tl::ZCFourCC("Edit");

        // The size repeats the 400 x 300 view rectangle of the description. The call fills in
        // parent and view, and the same view then serves every session.
        tolva_fuzz::OpenViewInParent("FuzzEditParent", 400, 300, 400, 300, parent, view);
    }
    std::filesystem::path folder;
    std::filesystem::path bundle;
    std::filesystem::path description;
    tl::TolvaComponentInfo info;
    P::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
};

Fixture& TheFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

using tolva_fuzz::Bytes;

// Empty slots are skipped. The IDs 0 and 32767 both pass; -1 and 32768 fail.
void CheckImageIDs(tl::ZCBaseImageVector& list)
{
    for (unsigned i = 0; i < list.GetImagesVectorSize(); ++i)
        if (tl::ZCBaseImage* image = list.GetImagePtr(i))
            Check(image->GetResID() >= 0 && image->GetResID() <= 32767);
}

void CheckControls(tl::CStandardGUI_X& gui)
{
    for (uint32_t i = 0; i < gui.GetNumGUIControllers(); ++i) {
        tl::ZCGUIControl* c = gui.GetControlPtrByIndex(int(i));
        Check(c != nullptr);
        CheckImageIDs(c->GetBackgroundImages());
        CheckImageIDs(c->GetForegroundImages());
        CheckImageIDs(c->GetSelectionBitmapVector());
        CheckImageIDs(c->GetAdditionalBitmapVector());
    }
}

// Every file the editors wrote parses; it is removed afterwards.
void CheckWrittenFiles(const std::filesystem::path& out)
{
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec)) {
        tl::XML::CXMLElement root("", "");
        Check(tl::XML::CXMLTreeBuilder(root).BuildFromFile(tl::FM::ZCStPath(entry.path().c_str())) == 0);
        // Removing the file means that the check after the next step looks only at files written
        // since.
        std::filesystem::remove(entry.path(), ec);
    }
}

// Takes three bytes in a fixed order: x, y and keys. Positions are even numbers from -50 to 460,
// so events also fall outside the 400 x 300 view; a byte of 30 gives 10, the left edge of Alpha.
PVM::ZCEventData MouseEvent(Bytes& in, bool down)
{
    PVM::ZCEventData event;
    const short x = short(in.Next() * 2 - 50);
    const short y = short(in.Next() * 2 - 50);
    const uint8_t keys = in.Next();
    event.SetMouseLocation({x, y});
    event.SetMouseDownLocation({x, y});
    bool modifiers[tl::kModifierCount] = {false, false, false, false};
    // The low four bits are modifiers, 16 keeps the button up and 32 makes a double click. A keys
    // byte of 37, which is 32 + 4 + 1, is a double click with Shift and Alt.
    modifiers[tl::eModifierShift] = (keys & 1) != 0;
    modifiers[tl::eModifierWindowsKey] = (keys & 2) != 0;
    modifiers[tl::eModifierAlt] = (keys & 4) != 0;
    modifiers[tl::eModifierControl] = (keys & 8) != 0;
    event.SetAllKeyModifiers(modifiers);
    // For a mouse up, down is false, so the button counts as released whatever the keys byte says.
    event.SetMouseButtonPressed(PVM::eMouseButtonLeft, down && (keys & 16) == 0);
    event.SetMouseClickCount((keys & 32) != 0 ? PVM::eClickDouble : PVM::eClickSingle);
    return event;
}

// The popup's answer: cancel, or a path of positions through the sub-menus.
void ScriptMenu(Bytes& in)
{
    // The remainder by 4 is the depth of the path, and 0 cancels. An answer of 6 reads two more
    // bytes and picks one position from 0 to 11 on each of two levels. The reset comes first so
    // that an answer no popup has used does not stay queued before this one.
    const uint8_t answer = in.Next();
    P::GetScriptedMenuTracker().Reset();
    if (answer % 4 == 0) {
        P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Cancel());
        return;
    }
    std::vector<P::MenuPathStep> path;
    for (int i = 0; i < answer % 4; ++i)
        path.push_back({"", int(in.Next() % 12)});
    P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Path(std::move(path)));
}

// The low two bits of the first byte choose the kind of answer and the upper six supply its
// detail. The counter belongs to the caller and grows through the session, so that each output
// file gets its own name.
void ScriptFileDialog(Fixture& f, Bytes& in, int& written)
{
    P::ScriptedFileDialogs& dialogs = P::GetScriptedFileDialogs();
    const uint8_t kind = in.Next();
    switch (kind % 4) {
    case 0: {
        // A picture file whose name starts with 1 to 6 random digits.
        std::string name;
        // The loop runs once more than the remainder: a kind of 0 gives one digit, 20 gives 20 >>
        // 2 = 5 and so six. Six digits can name a number far above 32767, which puts the image ID
        // check to work.
        for (int i = 0; i <= (kind >> 2) % 6; ++i)
            name += char('0' + in.Next() % 10);
        const std::filesystem::path picture = f.folder / "pictures" / (name + ".png");
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(kPNG), sizeof kPNG);
        dialogs.Choose(picture.string());
        break;
    }
    case 1:
        // Only the path is prepared here; the file exists once an editor writes to it, and
        // CheckWrittenFiles then finds it in this folder.
        dialogs.Choose((f.folder / "out" / ("written" + std::to_string(written++) + ".xml")).string());
        break;
    case 2:
        dialogs.Cancel();
        break;
    default:
        // The code is always negative, from -1 for a kind of 3 to -64 for 255.
        dialogs.Fail(-int(kind >> 2) - 1);
        break;
    }
}

// Values 0 to 3 go through the mode calls of the GUI maker, 4 and 5 install a new editor, and 6
// leaves none. The new editors are handed over as raw pointers and nothing here deletes them.
void SwitchEditor(tl::CTolvaEditModes_X& modes, tl::CStandardGUI_X& gui, tl::cALGORITHM& alg, uint8_t which)
{
    switch (which % 7) {
    case 0:
        modes.EnterGUIEditorMode();
        break;
    case 1:
        modes.SetGUIEditorMode_Move();
        break;
    case 2:
        modes.SetGUIEditorMode_Resize();
        break;
    case 3:
        modes.ExitGUIEditorMode();
        break;
    case 4:
        modes.SetActiveEditor(new tl::ZCGUIEditorTabMapMaker(&modes, &gui, &alg));
        break;
    case 5:
        modes.SetActiveEditor(new tl::ZCGUIEditorPageTableMaker(&modes, &gui, &alg));
        break;
    default:
        modes.SetActiveEditor(nullptr);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = TheFixture();
    // The count is taken before the session and compared at the end, so menus that were already
    // alive do not matter.
    const int liveMenus = P::LiveMenuCount();
    // The description is written afresh for each input, so every session starts from the same four
    // sliders. This must come before the container is opened.
    std::ofstream(f.description, std::ios::binary | std::ios::trunc) << Description();
    P::GetScriptedMenuTracker().Reset();
    P::GetScriptedFileDialogs().Reset();

    tl::ZTResContainerType* container = nullptr;
    Check(tl::RM::OpenResContainer(tl::FM::ZCStPath(f.bundle.c_str()), 0, container) == 0);
    {
        // The block makes the GUI go before the algorithm, and both before the container they were
        // built on is closed.
        tolva_fuzz::QuietAlgorithm alg(f.info, container);
        tl::CStandardGUI_X gui(container);
        Check(gui.InitDefaultGUI(&alg) == 0);
        Check(gui.FinishCreate() == 0);
        // The four are the Slider calls in Description; adding one there means changing this
        // number.
        Check(gui.GetNumGUIControllers() == 4);
        gui.SetPluginView(f.view);
        auto* modes = dynamic_cast<tl::CTolvaEditModes_X*>(gui.GetEditModes());
        Check(modes != nullptr);

        Bytes in(data, size);
        int written = 0;
        // A step can take several bytes, so the input usually ends the session; the limit of 96
        // bounds the time a long input takes.
        for (int step = 0; step < 96 && !in.Empty(); ++step) {
            const uint8_t op = in.Next();
            switch (op % 5) {
            case 0: {
                // The event's bytes are read before the menu answer, and the answer must be queued
                // before DoMouseDown, because a popup opened during that call takes it from the
                // script.
                PVM::ZCEventData event = MouseEvent(in, true);
                ScriptMenu(in);
                modes->DoMouseDown(event);
                break;
            }
            case 1: {
                // A move is built as if the button were down, so bit 16 of the keys byte decides
                // between dragging and plain moving.
                PVM::ZCEventData event = MouseEvent(in, true);
                modes->DoMouseMove(event);
                break;
            }
            case 2: {
                PVM::ZCEventData event = MouseEvent(in, false);
                modes->DoMouseUp(event);
                break;
            }
            case 3:
                SwitchEditor(*modes, gui, alg, in.Next());
                break;
            default:
                // This step only prepares an answer; a dialog that uses it opens in a later step.
                ScriptFileDialog(f, in, written);
                break;
            }
            // Checking after every step, not just at the end, makes a failure point to the step
            // that caused it.
            CheckControls(gui);
            CheckWrittenFiles(f.folder / "out");
        }
        // The editors were given pointers to the GUI and the algorithm, so the active one is
        // dropped while both still exist. The view belongs to the fixture and outlives this GUI,
        // so it is detached before Dispose.
        modes->SetActiveEditor(nullptr);
        gui.ResetPluginView();
        Check(gui.Dispose() == 0);
    }
    tl::RM::CloseResContainer(container);
    P::GetScriptedMenuTracker().Reset();
    P::GetScriptedFileDialogs().Reset();
    std::error_code ec;
    // The pictures made for the dialogs are deleted, so they neither pile up nor reach the next
    // session; the output folder was already emptied after each step.
    for (const auto& entry : std::filesystem::directory_iterator(f.folder / "pictures", ec))
        std::filesystem::remove(entry.path(), ec);
    Check(P::LiveMenuCount() == liveMenus);
    return 0;
}
