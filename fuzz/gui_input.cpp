// Random input sequences on a GUI of 12 plain controls over 6 parameters:
// each step picks mouse down, move, up, wheel, key, a double click that
// asks for text, a touch block (known and unknown ids, long presses,
// pinches, odd sizes) or a clock advance, with its place, buttons and
// modifiers. After every step all states lie in 0..1000 and the host holds
// no chain; at the end the open touches are ended, the touch map is empty,
// the cursor display count is back where it started and the host reports
// no problem. Every parameter has an automation control: each gesture the
// host was told began (op 17) it was told ended (op 18).
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "fuzz/FuzzAlgorithm.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformWindows.h"
#include "tests/support/AutomationControls.h"
#include "views/ZCTouchEvent.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace PVM = tl::PluginViewManager;

namespace {

constexpr int kParams = 6;
constexpr int kControls = 12;

// Calls abort itself, so the checks also work in builds where assert is switched off.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Makes m_Params public, so that the fuzz entry can size and scale the parameters directly.
class InputAlgorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
    tl::ZCBaseControl* CreateSpecificControls(tl::CStandardGUI_X* gui, const char*) override
    {
        return new tl::ZCGUIControl(gui);
    }
    // The modulo keeps the value below 64, the word count given to the host for each memory kind.
    // The six parameters here pass as 0 to 5 unchanged.
    tl::ZTBufferChain* UpdateParamSelf(uint32_t index) override
    {
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index % 64), 1, 0);
    }
};

class InputGUI : public tl::CStandardGUI_X {
public:
    // The algorithm is set here because the GUI is read straight from a tree, with no initialising
    // call that receives it.
    InputGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    // The fuzz entry has normally called Dispose by now, so Dispose has to accept a second call.
    ~InputGUI() override { Dispose(); }
};

// Eight names, so that three bits of a layout byte always give a valid index.
const char* const kKinds[] = {"MouseVertical",      "MouseHorizontal", "MouseDrawVertical", "MouseDrawHorizontal",
                              "TouchPinchVertical", "MouseDown",       "ScrollY",           "ZoomX"};

// One byte shapes each control, and the bytes are used again from the start when there are fewer
// than twelve. An empty input gives zero for each control.
std::string Description(const uint8_t* data, size_t size)
{
    std::string doc = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" "
                      "height=\"300\"/></ViewRect_List><Control_List>";
    for (int i = 0; i < kControls; ++i) {
        const uint8_t b = size > 0 ? data[i % size] : 0;
        // Some take text: double clicks and double taps open their (cancelled) entry.
        const bool text = (b & 0x40) != 0;
        // Controls sit 90 apart but are 100 wide and high, so neighbours overlap by 10 and a point
        // can hit several. Byte 0x4B (75) for control 2 gives text entry, MaxSelection 3,
        // parameter P5 (77 modulo 6), then MouseDrawHorizontal (75 modulo 8 is 3) and
        // MouseHorizontal (9 modulo 8 is 1).
        doc += "<cCONTROLLER Name=\"C" + std::to_string(i) + "\"><Class Type=\"Plain\"/><ControlRect left=\"" +
               std::to_string(i % 4 * 90) + "\" top=\"" + std::to_string(i / 4 * 90) +
               "\" width=\"100\" height=\"100\"/><MaxSelection>" + std::to_string(b % 4) +
               "</MaxSelection>" + (text ? "<Flags><ReciveTextEntery/></Flags>" : "") +
               "<ParameterList><Param Name=\"P" + std::to_string((i + b) % kParams) + "\"><RegisterType>" +
               kKinds[b % 8] + "</RegisterType><RegisterType>" + kKinds[(b >> 3) % 8] + "</RegisterType>" +
               (text ? "<TextWin Type=\"Value\"/>" : "") + "</Param></ParameterList></cCONTROLLER>";
    }
    return doc + "</Control_List></GUITree>";
}

// Reading past the end yields zeros, so a step cut short by the end of the input still completes.
// Done then stops the loop before the next step.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

// Takes three bytes: x, y and a bit set. Coordinates run from -40 to 470 in steps of two, so
// points also fall outside the 400 by 300 view on each side.
PVM::ZCEventData Mouse(Reader& in, bool button)
{
    PVM::ZCEventData e;
    const short x = static_cast<short>(in.Next() * 2 - 40);
    const short y = static_cast<short>(in.Next() * 2 - 40);
    e.SetMouseLocation({x, y});
    e.SetMouseDownLocation({x, y});
    const uint8_t m = in.Next();
    // Bits 1, 2 and 4 fill slots 0, 2 and 3, while slot 1 stays false.
    bool mods[tl::kModifierCount] = {(m & 1) != 0, false, (m & 2) != 0, (m & 4) != 0};
    e.SetAllKeyModifiers(mods);
    if (button)
        e.SetMouseButtonPressed((m & 8) != 0 ? PVM::eMouseButtonRight : PVM::eMouseButtonLeft, true);
    // Bit 16 asks for a double click even when no button is pressed, so moves, wheels and keys can
    // carry one too.
    e.SetMouseClickCount((m & 16) != 0 ? PVM::eClickDouble : (button ? PVM::eClickSingle : PVM::eClickNone));
    return e;
}

// Ops 17 and 18 counted per automation reference ("a=<ref>").
void CheckGesturesBalance(const tl::Platform::ZCHostStandIn& host)
{
    // Holds begins minus ends for each reference, so gestures of different automation controls
    // cannot cancel each other out.
    std::map<std::string, long> open;
    for (const auto& entry : host.Log()) {
        if (entry.operation != 17 && entry.operation != 18)
            continue;
        // The reference is the detail text up to its first space, or the whole text when it has
        // none: "a=5 x" gives "a=5".
        const std::string ref = entry.detail.substr(0, entry.detail.find(' '));
        Check(ref.rfind("a=", 0) == 0);
        open[ref] += entry.operation == 17 ? 1 : -1;
    }
    for (const auto& [ref, count] : open)
        Check(count == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Time moves only when a step advances this clock, so an input gives the same timing on each
    // run.
    tl::Platform::UseManualMicrosecondClock(1000000);
    tl::Platform::ZCHostStandIn host;
    host.SetLogging(true);
    const intptr_t ref = host.NewInstance();
    for (int32_t kind : {0, 1, 2, 100, 500})
        host.SetMemoryWords(ref, kind, 64);
    // A change of zero reads the count without altering it. The same call at the end has to return
    // this value.
    const int cursorStart = tl::Platform::ChangeCursorDisplayCount(0);
    {
        // The block destroys the GUI and the algorithm before the host's log and buffers get their
        // last checks.
        tl::TolvaComponentInfo info;
        tl::ZTResContainerType* container = nullptr;
        InputAlgorithm alg(info, container);
        alg.SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        alg.m_Params.resize(kParams);
        for (int i = 0; i < kParams; ++i) {
            // Even parameters move finely over 0 to 100, odd ones in whole steps over 0 to 4, so
            // both smooth and coarse values meet the gestures.
            alg.m_Params[i].m_Name = ("P" + std::to_string(i)).c_str();
            if (i % 2 == 0)
                alg.m_Params[i].SetScaleLin(0, 100, 0.001);
            else
                alg.m_Params[i].SetScaleLin(0, 4, 1);
        }
        for (int i = 0; i < kParams; ++i) {
            auto automation = tolva_test::MakeAutomationControl(&alg, ("A" + std::to_string(i)).c_str(), true,
                                                                {static_cast<uint32_t>(i)});
            automation->SetAutomationRefCons(1, 100 + i);
            alg.GetAutomationManager().AddControl(std::move(automation));
        }
        // Declared after the algorithm and so destroyed before it, since the GUI holds a pointer
        // to it.
        InputGUI gui(container, &alg);
        const std::string text = Description(data, std::min<size_t>(size, 12));
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        gui.ReadFromXML(&root, nullptr);
        gui.FinishCreate();

        // Steps start behind the bytes used for the layout: of 20 bytes, 12 shape the controls and
        // 8 drive steps. With 12 or fewer no step runs.
        Reader in{data, size, std::min<size_t>(size, 12)};
        // A real mouse goes up before it goes down again or a touch starts.
        bool buttonDown = false;
        auto mouseUpFirst = [&gui, &buttonDown] {
            if (!buttonDown)
                return;
            PVM::ZCEventData up;
            gui.DoMouseUp(up);
            buttonDown = false;
        };
        for (int step = 0; step < 256 && !in.Done(); ++step) {
            const uint8_t op = in.Next();
            // The remainder picks the step and bit 0x10 of the same byte picks a variant. Ops 1
            // and 19 are both moves, but only 19 has the bit set and so moves with a button
            // pressed.
            switch (op % 9) {
            case 0: {
                mouseUpFirst();
                PVM::ZCEventData e = Mouse(in, true);
                gui.DoMouseDown(e);
                buttonDown = true;
                break;
            }
            case 1: {
                PVM::ZCEventData e = Mouse(in, (op & 0x10) != 0);
                gui.DoMouseMove(e);
                break;
            }
            // Sent whether or not a button is down, so an up without a matching down occurs too.
            case 2: {
                PVM::ZCEventData e = Mouse(in, false);
                gui.DoMouseUp(e);
                buttonDown = false;
                break;
            }
            case 3: {
                PVM::ZCEventData e = Mouse(in, false);
                e.SetMouseWheelAxis((op & 0x10) != 0 ? PVM::eMouseWheelHorizontal : PVM::eMouseWheelVertical);
                // The cast makes bytes from 128 upwards negative, which gives wheel movement in
                // both directions.
                e.SetMouseWheelDelta(static_cast<int8_t>(in.Next()));
                gui.DoMouseWheel(e);
                break;
            }
            case 4: {
                PVM::ZCEventData e = Mouse(in, false);
                e.SetKeyCode(static_cast<PVM::ZEKeyCode>(in.Next() % 43));
                e.SetKeyChar(static_cast<char>(in.Next()));
                gui.SetIsDirectText((op & 0x10) != 0);
                bool consumed = false;
                gui.DoKey(e, consumed);
                break;
            }
            case 5: {
                // A double click asks for a text entry, which ends at once without a view.
                mouseUpFirst();
                PVM::ZCEventData e = Mouse(in, true);
                e.SetMouseClickCount(PVM::eClickDouble);
                gui.DoMouseDown(e);
                // The up event has to go out with no button pressed. As down and up are both sent
                // here, buttonDown stays false.
                e.ResetMouseButtonState();
                gui.DoMouseUp(e);
                break;
            }
            case 6:
            case 7: {
                mouseUpFirst();
                const size_t count = 1 + in.Next() % 3;
                std::string bytes;
                for (size_t i = 0; i < count; ++i) {
                    PVM::ZCTouchEvent t;
                    // Only five ids exist, so they recur within a block and across steps, and a
                    // later event can meet a touch that is already open.
                    t.id = in.Next() % 5;
                    t.flags = in.Next();
                    // Braces evaluate from left to right, so the x byte is always read before the
                    // y byte.
                    t.location = {static_cast<short>(in.Next() * 2 - 40), static_cast<short>(in.Next() * 2 - 40)};
                    bytes.append(reinterpret_cast<const char*>(&t), sizeof t);
                }
                // Up to seven stray bytes follow the events, so the block's size need not be a
                // multiple of the event size.
                bytes.append(in.Next() % 8, '\x55');
                tl::Utils::ZCStMemObj block;
                if (block.Assign(bytes.data(), static_cast<uint32_t>(bytes.size())) == tl::eNoErr) {
                    bool consumed = false;
                    gui.DoTouch(block, consumed);
                }
                break;
            }
            default:
                // One step advances at most 255 times 4000, or 1,020,000 microseconds. The cast
                // comes first, so the product is computed in 64 bits.
                tl::Platform::AdvanceManualMicrosecondClock(uint64_t(in.Next()) * 4000);
                break;
            }
            for (int i = 0; i < kParams; ++i) {
                const double s = alg.GetParamState(static_cast<uint32_t>(i));
                // Both comparisons are false for NaN, so a NaN state fails here as well.
                Check(s >= 0 && s <= 1000);
            }
            Check(host.LiveBuffers() == 0);
        }
        // The mouse is released and the touches are ended before the map and cursor are checked,
        // as a gesture still open could hold either.
        PVM::ZCEventData up;
        gui.DoMouseUp(up);
        gui.ClearTouchEventsMap();
        Check(gui.GetTouchMap().empty());
        Check(!gui.IsCursorHidden());
        gui.Dispose();
        alg.Dispose();
    }
    // Runs after both Dispose calls, so that gesture ends sent during disposal are counted.
    CheckGesturesBalance(host);
    Check(tl::Platform::ChangeCursorDisplayCount(0) == cursorStart);
    Check(host.Problems().empty());
    Check(host.LiveBuffers() == 0);
    return 0;
}
