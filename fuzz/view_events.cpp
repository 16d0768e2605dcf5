// Bytes become injected window messages (the dispatch table's numbers with
// any parameters and extra info), touches, key states and clock advances on
// one plug-in view, pumped after each. Nothing may crash or leak, and a long
// press comes at most once per first contact going down, never after its up
// or a move beyond 3 pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"
#include "views/ZCTouchEvent.h"

using namespace tlTolvaV10_0_4_15;
namespace PVM = PluginViewManager;

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = (w << 8) | Byte();
        return w;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// What the view's long-press timer should be doing.
struct LongPressModel {
    bool armed = false;
    int32_t downX = 0, downY = 0;
    int fired = 0;
};
LongPressModel g_model;
uint8_t g_answers = 0;

bool Handler(void*, PVM::ZEEventTypes kind, PVM::ZCEventData* record, void*)
{
    if (kind == PVM::eEventTouch) {
        Utils::ZCStMemObjVec<PVM::ZCTouchEvent> list(*reinterpret_cast<Utils::ZCStMemObj*>(record));
        if (list.size() == 1 && list[0].flags == PVM::eTouchLongPress) {
            if (!g_model.armed)
                std::abort(); // a long press nothing asked for
            g_model.armed = false;
            ++g_model.fired;
        }
        return true;
    }
    if (kind == PVM::eEventMouseDown && (g_answers & 2))
        record->SetModalWindowOnMouseDownFlag(true);
    return (g_answers & 1) != 0;
}

const uint32_t kMessages[] = {
    PVM::kMsgActivate,
    Platform::kMsgPaint,
    PVM::kMsgClose,
    PVM::kMsgCancelMode,
    Platform::kMsgKeyDown,
    Platform::kMsgSysKeyDown,
    Platform::kMsgKeyUp,
    Platform::kMsgSysKeyUp,
    PVM::kMsgCommand,
    PVM::kMsgInitMenuPopup,
    Platform::kMsgMouseMove,
    Platform::kMsgLeftButtonDown,
    PVM::kMsgRightButtonDown,
    Platform::kMsgLeftButtonUp,
    PVM::kMsgRightButtonUp,
    Platform::kMsgLeftButtonDoubleClick,
    PVM::kMsgRightButtonDoubleClick,
    PVM::kMsgMouseWheel,
    PVM::kMsgDeviceChange,
    Platform::kMsgKillFocus,
    PVM::kMsgDisposeGUI,
    PVM::kMsgViewResized,
    PVM::kMsgDrawItem,
    PVM::kMsgMeasureItem,
    PVM::kMsgEditControlColour,
    PVM::kMsgMouseHover,
    Platform::kMsgTouch,
    0x0300,
};
const int kKeys[] = {Platform::kVirtualKeyShift,
                     Platform::kVirtualKeyControl,
                     Platform::kVirtualKeyAlt,
                     Platform::kVirtualKeyLeftWindows,
                     'A',
                     113};

// Mirrors what a touch batch does to the timer.
void Model(const std::vector<Platform::TouchInput>& inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Platform::TouchInput& in = inputs[i];
        if (in.flags & Platform::kTouchInputDown) {
            g_model.downX = in.x;
            g_model.downY = in.y;
            if (i == 0)
                g_model.armed = true;
        }
        if (in.flags & Platform::kTouchInputUp)
            g_model.armed = false;
        if ((in.flags & Platform::kTouchInputMove) &&
            (std::llabs(int64_t(in.x) - g_model.downX) > 300 || std::llabs(int64_t(in.y) - g_model.downY) > 300))
            g_model.armed = false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    Platform::UseManualClock(0);
    g_model = LongPressModel();
    g_answers = in.Byte();
    PVM::ZCPluginViewCreateOptions options;
    options.x = 10;
    options.y = 20;
    options.width = 200;
    options.height = 100;
    options.handler = Handler;
    ZSPluginView* view = nullptr;
    if (PVM::CreatePluginView(options, view) != 0)
        std::abort();
    Platform::WindowHandle window = nullptr;
    PVM::GetNativeView(view, window);
    // Live until every queued message was pumped.
    Platform::MeasureItemRecord measure;
    Platform::DrawItemRecord draw;
    for (int steps = 0; in.More() && steps < 256; ++steps) {
        const uint8_t op = in.Byte();
        switch (op % 5) {
        case 0: {
            const uint32_t message = kMessages[in.Byte() % (sizeof kMessages / sizeof kMessages[0])];
            const uintptr_t wParam = in.Word();
            intptr_t lParam = static_cast<int32_t>(in.Word());
            // Owner-draw messages carry a record made in the process, never a
            // bare number; the item data inside stays random.
            if (message == PVM::kMsgMeasureItem) {
                measure.itemData = lParam;
                lParam = reinterpret_cast<intptr_t>(&measure);
            } else if (message == PVM::kMsgDrawItem) {
                draw.itemData = lParam;
                lParam = reinterpret_cast<intptr_t>(&draw);
            }
            intptr_t extra = static_cast<int32_t>(in.Word());
            if (op & 0x80)
                extra = static_cast<intptr_t>(0xFF515700u | (extra & 0xFF));
            Platform::InjectMessage(window, message, wParam, lParam, extra);
            break;
        }
        case 1: {
            std::vector<Platform::TouchInput> inputs(1 + in.Byte() % 4);
            for (Platform::TouchInput& t : inputs) {
                t.flags = in.Byte() & 0x1F;
                t.id = in.Byte() % 4;
                t.x = 11000 + static_cast<int16_t>((in.Byte() << 8) | in.Byte()) / 8;
                t.y = 8000 + static_cast<int16_t>((in.Byte() << 8) | in.Byte()) / 8;
            }
            if (Platform::InjectTouch(window, inputs))
                Model(inputs);
            break;
        }
        case 2: {
            const uint8_t b = in.Byte();
            Platform::SetKeyState(kKeys[b % 6], (b & 0x80) != 0);
            break;
        }
        case 3:
            Platform::AdvanceManualClock(in.Byte() * 4);
            break;
        default:
            Platform::SetWheelScrollLines((in.Byte() & 1) ? Platform::kWheelScrollPage : 3);
            break;
        }
        Platform::PumpWindowMessages();
        int code = 0;
        Platform::TakeQuit(code);
    }
    PVM::DisposePluginView(view);
    Platform::PumpWindowMessages();
    // Held keys would change the next input's modifiers.
    for (int key : kKeys)
        Platform::SetKeyState(key, false);
    // The Alt-key hook a system key may have installed goes with the view layer.
    if (Platform::LiveKeyboardHooks() > 0) {
        ZTNativeDLLRefType* module = PVM::GetInitModule();
        PVM::Dispose();
        PVM::Init(module, 0);
    }
    return 0;
}
