/*
 * Gives view tests a parent window, plug-in views and a record of what the views report. Options
 * wires each view to the static Handler with the fixture's recorder as its reference, so calls
 * from several views land in one list in order of arrival unless a test sets another reference.
 * Messages are delivered when a test pumps the queue, and Settle is there to drop what creation
 * caused. TearDown disposes the views still listed, so a test that disposes one itself has to call
 * Forget.
 */
#pragma once
// A top-level parent window at (100, 50), 500 x 300, holding plug-in views
// whose handler records every call (kind, a copy of the record or the touch
// list) and answers as the test says.
#include "foundation/ZCStMemObj.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"
#include "views/ZCTouchEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace tolva_test {

namespace tl = TOLVA_NAMESPACE;
namespace PVM = TOLVA_NAMESPACE::PluginViewManager;

// For eEventTouch just the touches are filled and the record stays at its default; for other kinds
// it is the reverse.
struct HandlerCall {
    PVM::ZEEventTypes kind;
    void* owner;
    PVM::ZCEventData record;
    std::vector<PVM::ZCTouchEvent> touches;
    std::thread::id thread;
};

struct HandlerRecorder {
    std::vector<HandlerCall> calls;
    // Null: every event is consumed.
    std::function<bool(PVM::ZEEventTypes, PVM::ZCEventData*, void* owner)> answer;

    static bool Handler(void* owner, PVM::ZEEventTypes kind, PVM::ZCEventData* record, void* reference)
    {
        // The reference has to be a HandlerRecorder that lives as long as the view can still call.
        auto* self = static_cast<HandlerRecorder*>(reference);
        HandlerCall call{kind, owner, {}, {}, std::this_thread::get_id()};
        // For touches the record pointer really points to a memory object holding a list, so it
        // must be cast before use. The elements are copied because the list does not outlive its
        // delivery.
        if (kind == PVM::eEventTouch) {
            tl::Utils::ZCStMemObjVec<PVM::ZCTouchEvent> list(*reinterpret_cast<tl::Utils::ZCStMemObj*>(record));
            call.touches.assign(list.begin(), list.end());
        } else {
            call.record = *record;
        }
        // Stored before answering, so an answer function already finds its own call at the end of
        // the list, and declined events are recorded too.
        self->calls.push_back(call);
        return self->answer ? self->answer(kind, record, owner) : true;
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const HandlerCall& c : calls)
            kinds.push_back(c.kind);
        return kinds;
    }
};

inline tl::Platform::WindowHandle MakeParentWindow(int32_t x = 100, int32_t y = 50, int32_t width = 500,
                                                   int32_t height = 300)
{
    // The static local registers the class on the first call only; later parent windows reuse it.
    static const bool registered =
        tl::Platform::RegisterWindowClassEx("ViewTestParent", tl::Platform::ExecutableModule(), nullptr, 0);
    (void)registered;
    tl::Platform::WindowCreateParams p;
    p.className = "ViewTestParent";
    p.module = tl::Platform::ExecutableModule();
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.visible = true;
    return tl::Platform::CreateWindowOfClass(p);
}

class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, PVM::GetInitModule()); // started with the library
        parent = MakeParentWindow();
        ASSERT_NE(nullptr, parent);
    }
    void TearDown() override
    {
        // The views go while their parent window still exists, and the pump then clears what both
        // steps have queued.
        for (tl::ZSPluginView* v : views)
            PVM::DisposePluginView(v);
        tl::Platform::DestroyWindow(parent);
        tl::Platform::PumpWindowMessages();
        // Takes out a quit request that may be pending, so that it does not reach the next test;
        // the code itself is not used.
        int code = 0;
        tl::Platform::TakeQuit(code);
    }
    PVM::ZCPluginViewCreateOptions Options(int16_t x = 20, int16_t y = 30, int16_t width = 200, int16_t height = 100)
    {
        PVM::ZCPluginViewCreateOptions o;
        // With the parent at (100, 50), the default offset (20, 30) puts the view at (120, 80) on
        // the screen. Touch positions in the tests are worked out from that.
        o.parent = parent;
        o.x = x;
        o.y = y;
        o.width = width;
        o.height = height;
        o.handler = &HandlerRecorder::Handler;
        o.handlerReference = &recorder;
        return o;
    }
    tl::ZSPluginView* MakeView(const PVM::ZCPluginViewCreateOptions& o)
    {
        tl::ZSPluginView* v = nullptr;
        EXPECT_EQ(0, PVM::CreatePluginView(o, v));
        // A failed creation is reported but does not stop the test; the caller gets null and
        // TearDown has nothing to dispose for it.
        if (v != nullptr)
            views.push_back(v);
        return v;
    }
    tl::ZSPluginView* MakeView() { return MakeView(Options()); }
    static tl::Platform::WindowHandle WindowOf(tl::ZSPluginView* v)
    {
        tl::Platform::WindowHandle w = nullptr;
        PVM::GetNativeView(v, w);
        return w;
    }
    // Delivers what creation queued (the first paints) and forgets the calls.
    void Settle()
    {
        tl::Platform::PumpWindowMessages();
        recorder.calls.clear();
    }
    // Forgets a view the test disposed itself.
    void Forget(tl::ZSPluginView* v) { views.erase(std::remove(views.begin(), views.end(), v), views.end()); }

    tl::Platform::WindowHandle parent = nullptr;
    HandlerRecorder recorder;
    std::vector<tl::ZSPluginView*> views;
};

inline intptr_t Point(int x, int y)
{
    // Packs y into the high and x into the low 16 bits. The mask keeps a negative x out of the y
    // half: Point(-1, 2) gives 0x0002FFFF. Shifting as unsigned avoids signed overflow for a
    // negative y.
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

} // namespace tolva_test
