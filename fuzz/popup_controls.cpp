// Random mouse sequences over toggles, popups, text entries, auto-trim
// buttons and dynamic popups with random flags and registrations: each
// input byte picks an operation (down, drag, up, touch, clone, enabled
// states, draw), its control, buttons, modifiers, place and the scripted
// menu's answer (cancel, a position, or no view to show it in). Every
// answered chain is sent and freed through the host stand-in. Once the
// controls and clones are gone no menu may be alive and the host may hold
// no chain.
#include "algorithm/cALGORITHM.h"
#include "controls/CPopup_X.h"
#include "controls/CTextEntry_X.h"
#include "controls/CToggle_X.h"
#include "controls/ZCAutoTrimButton.h"
#include "controls/ZCDynamicPopup.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzView.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "params/ZCParamExtensionMenu.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "views/NativeMenus.h"
#include "views/PluginViewManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;
namespace P = tl::Platform;

namespace {

// Length of m_Params. The states table in Algorithm holds one entry per parameter, and MakeControl
// takes its random index modulo this, so a registration stays inside the vector.
constexpr uint32_t kParams = 4;

using tolva_fuzz::Check;

// Fills its own three-item menu when asked.
class MenuExtension : public tl::ZCParamExtensionMenu {
public:
    using ZCParamExtensionMenu::ZCParamExtensionMenu;
    void PrepareMenu(PVM::ZCEventData*) override
    {
        // A reference to the extension's own pointer, so the menu created below is stored there.
        // Once it is set, later calls return early and do not append the items a second time.
        tl::ZSMenu*& menu = GetZCMenuRef();
        if (menu != nullptr)
            return;
        PVM::ZCMenuCreationOptions options;
        if (PVM::CreatePopupMenu(options, menu) != 0)
            return;
        // The three items share text and id and differ only in their user data: 0, 1 and 2. The
        // first one therefore carries a null pointer.
        for (intptr_t i = 0; i < 3; ++i) {
            PVM::ZCMenuItemInfo item;
            item.text = "item";
            item.id = 1;
            item.SetUserData(reinterpret_cast<void*>(i));
            PVM::AddMenuItem(menu, item);
        }
    }
};

class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        m_Params.resize(kParams);
        // State counts for the toggle parameters; 0 marks the one that gets a linear scale
        // instead. The table has to grow together with kParams.
        const int states[kParams] = {2, 3, 5, 0};
        for (uint32_t i = 0; i < kParams; ++i) {
            tl::sCONTROL_PARAM& p = m_Params[i];
            p.m_Name = "P";
            if (states[i] > 0)
                p.SetScaleToggle(states[i]);
            else
                p.SetScaleLin(0, 100, 0.001);
        }
        auto* extension = new MenuExtension(container);
        m_Params[1].SetParamExtension(extension);
        m_Params[1].SetParamExtensionData(tl::eSetupA, extension->CreateData());
    }
    // Puts the parameter's index into the buffer, so that a parameter update yields a real chain
    // for the host to receive and free.
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index), 1, 0);
    }
    // Must use the index at which the constructor attached the extension. The cast gives null for
    // any other kind of extension, and the callers use the result directly.
    MenuExtension* Extension() { return dynamic_cast<MenuExtension*>(GetParamExtension(1)); }
};

class GUI : public tl::CStandardGUI_X {
public:
    GUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container), m_Alg(alg) {}
    // Redraw requests end here; drawing is exercised by operation 7, which calls
    // GetDrawInstructions itself.
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    tl::cALGORITHM* GetAlg() const override { return m_Alg; }

private:
    tl::cALGORITHM* m_Alg;
};

// Member order matters: alg is built from info and container, and gui from container and alg, so
// those must be declared, and thus initialised, first.
struct Fixture {
    Fixture() : alg(info, container), gui(container, &alg)
    {
        ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        host.SetLogging(false);
        // Registered only after NewInstance, because ref is the context handed to the callback.
        Check(alg.SetExecCallBack(&P::ZCHostStandIn::ExecCallBack, ref) == 0);
        tolva_fuzz::OpenViewInParent("FuzzPopupParent", 400, 300, 300, 200, parent, view);
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    P::ZCHostStandIn host;
    intptr_t ref = 0;
    Algorithm alg;
    GUI gui;
    P::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;
};

// Built on first use and never deleted, so it serves every input of the process. What one input
// leaves in the parameters or the extension is still there for the next.
Fixture& TheFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

using tolva_fuzz::Bytes;

const tl::ERegisterType kTypes[] = {tl::eRegisterMouseDown, tl::eRegisterPopUp,       tl::eRegisterPopUpRightButton,
                                    tl::eRegisterReset,     tl::eRegisterOptionReset, tl::eRegisterMouseVertical,
                                    tl::eRegisterMouseUp,   tl::eRegisterDisplayOnly};
// Entry i is switched on by bit i of the flags byte, so the names take bits 0 to 5. Bit 7 of the
// same byte asks for the menu to be populated.
const char* const kFlags[] = {"Momentary",   "TextTempTouch", "PopupNoCheckmark", "PopupAppearOnMousePos",
                              "DefaultDraw", "DisplayCursor"};

// Builds one control from the next input bytes; the caller owns it. Registration comes before the
// menu is populated from its parameter, and FinishCreate comes last, when rectangle, flags and
// registrations are set.
tl::ZCGUIControl* MakeControl(Fixture& f, Bytes& in)
{
    const uint8_t kind = in.Next();
    tl::ZCGUIControl* control = nullptr;
    switch (kind % 5) {
    case 0:
        control = new tl::CToggle_X(&f.gui);
        break;
    case 1:
        control = new tl::CPopup_X(&f.gui, 0);
        break;
    case 2:
        control = new tl::CTextEntry_X(&f.gui);
        break;
    case 3:
        control = new tl::ZCAutoTrimButton(&f.gui);
        break;
    default:
        control = new tl::ZCDynamicPopup(&f.gui);
        break;
    }
    const uint8_t x = in.Next();
    // The second and fourth edges stay 60 apart: x = 130 gives 30 and 90.
    control->SetDrawableRect(tl::ZURect<short>(10, short(x % 100), 40, short(x % 100 + 60)));
    const uint8_t flags = in.Next();
    for (size_t i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i)
        if (flags & (1u << i))
            control->SetControlFlag(kFlags[i], true);
    const uint8_t count = in.Next() % 4;
    for (uint8_t r = 0; r < count; ++r) {
        const uint8_t types = in.Next();
        const uint8_t mods = in.Next();
        // The low three bits fill slots 0, 2 and 3, and the high four choose the parameter. For
        // example, 0x65 sets slots 0 and 3 and registers parameter 6 % 4 = 2.
        bool modifiers[tl::kModifierCount] = {(mods & 1) != 0, false, (mods & 2) != 0, (mods & 4) != 0};
        tl::ZCRegisterInfo info(kTypes[types % 8], modifiers);
        // Bit 7 adds a second type taken from bits 3 to 5. 0x8A gives entry 2 first and then entry
        // 17 % 8 = 1; both picks may also be the same.
        if (types & 0x80)
            info.m_RegisterTypes.Set(kTypes[(types >> 3) % 8], true);
        tl::ZCParamRegistrationData registration(&f.alg, uint32_t(mods >> 4) % kParams, false, info);
        control->Register(registration);
    }
    if (auto* menu = dynamic_cast<tl::CPopupMenu_X*>(control))
        if (flags & 0x80)
            menu->PopulateMenuItemsFromParam();
    control->FinishCreate();
    return control;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& f = TheFixture();
    // The final check compares with this count and not with zero, since the fixture outlives the
    // input.
    const int liveMenus = P::LiveMenuCount();
    Bytes in(data, size);
    std::vector<std::unique_ptr<tl::ZCGUIControl>> controls;
    // At least one control, so the modulo that picks a control below never divides by zero.
    const uint8_t made = in.Next() % 4 + 1;
    for (uint8_t i = 0; i < made; ++i)
        controls.emplace_back(MakeControl(f, in));
    PVM::ZCEventData event;
    auto deliver = [&](tl::ZTBufferChain* chain) { f.alg.SendAndFreeBuffers(chain, tl::eExecSendBuffers, true); };

    for (int step = 0; step < 64 && !in.Empty(); ++step) {
        const uint8_t op = in.Next();
        // Refers to the control itself and not to the vector's slot, so it stays valid when a
        // clone makes the vector grow.
        tl::ZCGUIControl& c = *controls[in.Next() % controls.size()];
        const uint8_t mouse = in.Next();
        const uint8_t answer = in.Next();
        // Starts from a fresh event, so no state set during the previous step carries over.
        event = PVM::ZCEventData();
        event.SetMouseLocation({short(in.Next() % 200), short(in.Next() % 60)});
        event.SetMouseButtonPressed(PVM::eMouseButtonLeft, (mouse & 1) != 0);
        event.SetMouseButtonPressed(PVM::eMouseButtonMiddle, (mouse & 2) != 0);
        event.SetMouseButtonPressed(PVM::eMouseButtonRight, (mouse & 4) != 0);
        bool modifiers[tl::kModifierCount] = {(mouse & 8) != 0, (mouse & 16) != 0, (mouse & 32) != 0,
                                              (mouse & 64) != 0};
        event.SetAllKeyModifiers(modifiers);
        event.SetMouseClickCount(mouse & 128 ? PVM::eClickDouble : PVM::eClickSingle);
        P::GetScriptedMenuTracker().Reset();
        // Remainder 1 scripts a choice, remainder 0 leaves the tracker without one. An answer of
        // 22 chooses position 7, which lies beyond the extension's three items.
        if (answer % 3 == 1)
            P::GetScriptedMenuTracker().Push(P::MenuTrackScript::Path({{"", int(answer / 3) % 8}}));
        // Set anew on each step, so a missing view lasts for one step. An answer of 200 has
        // remainder 2 and its top bit set, which removes the view.
        f.gui.SetPluginView(answer % 3 == 2 && (answer & 0x80) ? nullptr : f.view);

        bool handled = false;
        tl::ZURect<double> limits;
        switch (op % 9) {
        case 0:
            deliver(c.MouseDown(event, &limits, handled));
            break;
        case 1:
            // The bytes are reused as signed distances: answer 250 becomes -6 and op 244 becomes
            // -12.
            deliver(c.MouseDrag(event, double(int8_t(answer)), double(int8_t(op)), &limits));
            break;
        case 2:
            deliver(c.MouseUp(event));
            break;
        case 3:
            deliver(c.TouchDown(event, &limits, handled));
            break;
        case 4:
            deliver(c.TouchUp(event));
            break;
        case 5:
            // The cap of 8 bounds the growth, as clones can be picked and cloned again.
            if (controls.size() < 8)
                if (auto* clone = dynamic_cast<tl::ZCGUIControl*>(c.Clone()))
                    controls.emplace_back(clone);
            break;
        case 6: {
            std::vector<tl::ZCParamExtensionMenu::eMenuItemEnabledState> states;
            // Gives 0 to 7 states, so the list can be shorter or longer than the menu. With answer
            // 3 and op 6 it is 0, 1, 1.
            for (int i = 0; i < answer % 8; ++i)
                states.push_back(tl::ZCParamExtensionMenu::eMenuItemEnabledState((op >> i) & 1));
            f.alg.Extension()->SetMenuItemEnabledStates(states);
            f.alg.Extension()->SetDestroyMenuAfterActivate((answer & 0x40) != 0);
            break;
        }
        case 7: {
            tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
            c.GetDrawInstructions(writer);
            break;
        }
        default: {
            // Opens the menu directly, without a mouse handler, and only for controls derived from
            // CPopupMenu_X. Activation is tried only when creation returned 0.
            if (auto* menu = dynamic_cast<tl::CPopupMenu_X*>(&c))
                if (menu->CreatePopUpMenu() == 0)
                    menu->ActivatePopUpMenu(&event);
            break;
        }
        }
    }
    // Controls go first, then the menu of the extension, which belongs to the fixture and would
    // otherwise still be counted below.
    controls.clear();
    f.alg.Extension()->DestroyMenu();
    P::GetScriptedMenuTracker().Reset();
    Check(P::LiveMenuCount() == liveMenus);
    Check(f.host.FinalReport().empty());
    return 0;
}
