/*
 * Sends simulated text drags and shell file drops to a window and compares the events the view's
 * handler receives with the expected ones. PythonText builds the dragged markup, the fixture
 * registers the view and installs a handler that notes one string per event in paths, and the
 * tests read that list back. A drop that yields a path appears as the path followed by "-" for the
 * click outside. Registration has to come before any injection, and the looping tests empty paths
 * and recorder.calls between cases because both keep growing.
 */
#include "views/ZCTDropTarget.h"

#include "ViewFixture.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformDragDrop.h"

#include "support/TestEnvironment.h"

#include <string>
#include <vector>

using namespace TOLVA_NAMESPACE;
using namespace TOLVA_NAMESPACE::PluginViewManager;
using tolva_test::ViewFixture;

namespace {

// Dragged texts as python's xml.etree writes them.
std::string PythonText(const std::string& builder)
{
    // The builder runs as top-level statements between a fixed prelude and the final write, so it
    // must not be indented. S returns the new element, which lets calls nest: S(S(root, 'region'),
    // 'filename', p) puts a filename inside a fresh region. With encoding='unicode' tostring gives
    // plain text without an XML declaration.
    const auto made = tolva_test::RunPython("import sys, xml.etree.ElementTree as E\n"
                                            "def S(p, tag, text=None):\n"
                                            "    e = E.SubElement(p, tag)\n"
                                            "    e.text = text\n"
                                            "    return e\n"
                                            "root = E.Element('project')\n" +
                                            builder + "\nsys.stdout.write(E.tostring(root, encoding='unicode'))\n");
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed script is reported
    // here with its output and the caller still goes on.
    EXPECT_EQ(0, made.status) << made.out;
    return made.out;
}

class Drops : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        view = MakeView();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use view and
        // window without checking them again.
        ASSERT_NE(nullptr, view);
        window = WindowOf(view);
        ASSERT_EQ(eNoErr, RegisterOsForDragAndDrop(view));
        Settle();
        // The handler answers true for the click outside alone. The mouse-up is answered false,
        // and the tests expect the click outside to follow it all the same.
        recorder.answer = [this](ZEEventTypes kind, ZCEventData* record, void*) {
            const char* path = static_cast<const char*>(record->GetMenu_Ref());
            // The text is copied into a std::string because the pointer is good only during the
            // call. The null check comes first, since a string cannot be built from null; a
            // mouse-up without a path is therefore noted as "-", while an empty path is noted as
            // "".
            paths.push_back(kind == eEventMouseUp && path != nullptr ? path : "-");
            return kind == eEventClickOutsideWindow;
        };
    }
    Platform::WindowPoint Screen(int x, int y)
    {
        // The injection calls take screen points but the tests state client points. Converting
        // here lets a drop at Screen(7, 9) be expected back in the event as 7 and 9.
        Platform::WindowPoint p{x, y};
        Platform::ClientToScreen(window, p);
        return p;
    }

    ZSPluginView* view = nullptr;
    Platform::WindowHandle window = nullptr;
    std::vector<std::string> paths; // kind 1's menu reference, "-" for other kinds
};

} // namespace

TEST_F(Drops, DraggedTextsGiveThePathOfTheLastRegionThenTheClickOutside)
{
    // An expected "" means that the mouse-up still arrives, carrying an empty but non-null path.
    // In the second case the regions give one.wav, nothing and two.wav, so two.wav wins, and the
    // filename under 'other' is ignored although it comes last. A region below 'track' does not
    // count because it is not a direct child of the root.
    struct Case {
        std::string text;
        const char* path;
    } const cases[] = {
        {PythonText("r = S(root, 'region'); S(r, 'filename', '/a/one.wav')"), "/a/one.wav"},
        {PythonText("S(S(root, 'region'), 'filename', '/a/one.wav'); S(root, 'region');"
                    "S(S(root, 'region'), 'filename', '/b/two.wav'); S(S(root, 'other'), 'filename', '/c.wav')"),
         "/b/two.wav"},
        {PythonText("S(S(S(root, 'track'), 'region'), 'filename', '/nested.wav')"), ""},
        {PythonText("S(S(root, 'region'), 'name', 'x')"), ""},
        {"just some text", ""},
        {"<project><region><filename>/cut", ""},
    };
    for (const Case& c : cases) {
        paths.clear();
        recorder.calls.clear();
        EXPECT_EQ(Platform::kResultOk, Platform::InjectDrag(window, &c.text, Screen(7, 9))) << c.text;
        EXPECT_EQ((std::vector<std::string>{c.path, "-"}), paths) << c.text;
        // Fatal on purpose: the next lines index calls[0], which must exist.
        ASSERT_EQ((std::vector<int>{eEventMouseUp, eEventClickOutsideWindow}), recorder.Kinds());
        EXPECT_EQ(7, recorder.calls[0].record.GetMouseLocation().x);
        EXPECT_EQ(9, recorder.calls[0].record.GetMouseLocation().y);
        // The path lived only during the call.
        EXPECT_EQ(nullptr, GetViewDispatcher(view)->GetEventData().GetMenu_Ref());
    }
}

TEST_F(Drops, ADragDropAtTheViewOriginIsNoShellDrop)
{
    const std::string text = PythonText("S(S(root, 'region'), 'filename', '/origin.wav')");
    // Taken before the drag, so that the comparison below shows the text drag left no additional
    // drop handle alive.
    const int handles = Platform::LiveDropHandles();
    EXPECT_EQ(Platform::kResultOk, Platform::InjectDrag(window, &text, Screen(0, 0)));
    EXPECT_EQ((std::vector<std::string>{"/origin.wav", "-"}), paths);
    EXPECT_EQ(0, recorder.calls[0].record.GetMouseLocation().x);
    EXPECT_EQ(handles, Platform::LiveDropHandles());

    // A drop-files message whose handle is not a live drop reports nothing.
    paths.clear();
    // The address of the text is just a number that no drop was registered under. Not even the "-"
    // of a click outside may be noted.
    Platform::SendWindowMessage(window, Platform::kMsgDropFiles, reinterpret_cast<uintptr_t>(text.c_str()), 0);
    EXPECT_TRUE(paths.empty());
}

TEST_F(Drops, ShellDropsTakeExactlyOneReadablePathAndAlwaysFinish)
{
    // 259 characters is the longest path accepted; the case with one more, 260, produces just the
    // click outside.
    const std::string longest(259, 'p');
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> seen;
    } const cases[] = {
        {{"/home/u/kick.wav"}, {"/home/u/kick.wav", "-"}},
        {{"/a.wav", "/b.wav"}, {"-"}},
        {{longest}, {longest, "-"}},
        {{longest + "p"}, {"-"}},
        {{}, {"-"}},
    };
    const int handles = Platform::LiveDropHandles();
    for (const Case& c : cases) {
        paths.clear();
        recorder.calls.clear();
        ASSERT_TRUE(Platform::InjectShellDrop(window, c.files, Screen(11, 12)));
        Platform::PumpWindowMessages();
        EXPECT_EQ(c.seen, paths) << c.files.size();
        // Two entries mean that a path was reported, so calls[0] is the mouse-up that carries the
        // drop point. With one entry calls[0] is the click outside, whose location is not checked.
        if (c.seen.size() == 2) {
            EXPECT_EQ(11, recorder.calls[0].record.GetMouseLocation().x);
            EXPECT_EQ(12, recorder.calls[0].record.GetMouseLocation().y);
        }
        // The count has to return to its start for refused drops too, such as two files or none.
        EXPECT_EQ(handles, Platform::LiveDropHandles());
    }
}

TEST_F(Drops, TheTargetAcceptsTextOnlyAndAnswersItsInterfaces)
{
    // A target of our own on a plain window, to read its flag.
    auto* target = new ZCTDropTarget(window, view);
    // GetText fills out even when it refuses, so a target has to go by the result code and not by
    // whether text came back.
    struct Data : Platform::IDataObject {
        bool text = false;
        bool OffersText() const override { return text; }
        int32_t GetText(std::string& out) const override
        {
            out = "<a/>";
            return text ? Platform::kResultOk : Platform::kResultBadFormat;
        }
    } data;
    uint32_t effect = Platform::kDropEffectCopy;
    // Entering with unsuitable data still succeeds as a call; the refusal shows in the flag, and
    // after the drop in the result and the effect.
    EXPECT_EQ(Platform::kResultOk, target->DragEnter(&data, 0, Screen(0, 0), &effect));
    EXPECT_FALSE(target->IsAcceptable());
    EXPECT_EQ(Platform::kResultBadFormat, target->Drop(&data, 0, Screen(0, 0), &effect));
    EXPECT_EQ(Platform::kDropEffectNone, effect);
    data.text = true;
    // Set again because the refused drop has overwritten it with none.
    effect = Platform::kDropEffectCopy;
    target->DragEnter(&data, 0, Screen(0, 0), &effect);
    EXPECT_TRUE(target->IsAcceptable());
    EXPECT_EQ(Platform::kDropEffectCopy, effect); // left as the caller set it
    EXPECT_EQ(Platform::kResultOk, target->DragLeave());
    EXPECT_FALSE(target->IsAcceptable());

    void* out = nullptr;
    // A successful query adds a reference to the one from new. That makes two, so the releases
    // below return 1 and then 0.
    EXPECT_EQ(Platform::kResultOk, target->QueryInterface(Platform::InterfaceId::eDropTarget, &out));
    EXPECT_EQ(static_cast<Platform::IDropTarget*>(target), out);
    EXPECT_EQ(Platform::kResultNoInterface, target->QueryInterface(Platform::InterfaceId::eDataObject, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(1u, target->Release());
    EXPECT_EQ(0u, target->Release()); // deleted (ASan sees a leak otherwise)
}

TEST_F(Drops, ADragOntoADisposedViewReachesNothing)
{
    // Checked while the view is alive, so that the same question answered false after disposal
    // proves the disposal removed the target.
    EXPECT_TRUE(Platform::HasDropTarget(window));
    EXPECT_TRUE(Platform::AcceptsFiles(window));
    EXPECT_GE(Platform::OleInitializations(), 1);
    EXPECT_EQ(eNoErr, DisposePluginView(view));
    Forget(view);
    EXPECT_FALSE(Platform::HasDropTarget(window));
    const std::string text = PythonText("S(S(root, 'region'), 'filename', '/late.wav')");
    // The window handle is still used after its view is gone: both kinds of drop must be refused
    // at injection, and the handler must not run.
    EXPECT_EQ(Platform::kResultFail, Platform::InjectDrag(window, &text, Platform::WindowPoint{}));
    EXPECT_FALSE(Platform::InjectShellDrop(window, {"/late.wav"}, Platform::WindowPoint{}));
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(eMemNullPointer, RegisterOsForDragAndDrop(nullptr));
}
