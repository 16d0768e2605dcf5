// Touch routing of the GUI: blocks of touch records, the open touches in the
// touch map, long presses, double taps and two-finger pinches.
#include "gui/CStandardGUI_X.h"

#include "foundation/UMicroseconds.h"
#include "foundation/ZCStMemObj.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCParamRegistrationData.h"
#include "views/PluginViewManager.h"

#include <cstdlib>

TOLVA_BEGIN_NAMESPACE

namespace {

namespace PVM = PluginViewManager;

// Set by the pinch recogniser on the first record of a two-finger block.
constexpr uint32_t kTouchPinch = 0x80;
// Half a second, measured from the end of one touch to the end of the next. The comparison is made
// in whole milliseconds, so a gap of 500,999 microseconds still counts as 500 and passes.
constexpr uint64_t kDoubleTapMicroseconds = 500 * 1000;
// Exclusive and tested on each axis by itself: 29 pixels apart passes, 30 does not.
constexpr int kDoubleTapPixels = 30;

// Polls each modifier key and hands the states to the event in one go. The array index doubles as
// the ZEModifier value, so the modifiers must be numbered from 0 to kModifierCount - 1 without
// gaps.
void FillModifiersFromKeyboard(PVM::ZCEventData& e)
{
    bool m[kModifierCount];
    for (int i = 0; i < kModifierCount; ++i)
        m[i] = PVM::GetModifierKeyState(static_cast<ZEModifier>(i));
    e.SetAllKeyModifiers(m);
}

} // namespace

// Entry point for one block. It picks one of three routes from the first record and the last ended
// touch: double tap, pinch, or record by record. The touch history is updated around that, and the
// buffers collected on the way are run at the end. An empty block succeeds with consumed left
// false.
int CStandardGUI_X::DoTouch(Utils::ZCStMemObj& block, bool& consumed)
{
    consumed = false;
    // Whole records only: a trailing part of one is ignored.
    Utils::ZCStMemObjVec<TouchEvent> touches(block);
    if (touches.size() == 0)
        return eNoErr;
    // A copy by value, because the handlers get the records by reference and write to them, while
    // the history below is fed again from this record after they have run.
    const TouchEvent firstCopy = touches[0];
    // Read once, so that both history entries of this block and the double-tap test use the same
    // time.
    const UMicroseconds now;
    auto record = [this, &now](const TouchEvent& t) {
        m_TouchHistory.previous = m_TouchHistory.current;
        m_TouchHistory.current.location = t.location;
        m_TouchHistory.current.flags = t.flags;
        m_TouchHistory.current.microseconds = uint64_t(now);
        m_TouchHistory.current.valid = true;
    };
    const ZCTouchHistory::Touch lastEnded = m_TouchHistory.lastEnded;
    record(firstCopy);

    ZTBufferChain* chain = nullptr;
    int result = eNoErr;
    const bool ends = (firstCopy.flags & PVM::eTouchUp) != 0;
    // A double tap is recognised when the second touch ends, not when it begins. The test that now
    // is not before the last end comes first because the subtraction is unsigned: a clock that
    // stepped back would otherwise wrap to a huge gap.
    const bool doubleTap = ends && lastEnded.valid && uint64_t(now) >= lastEnded.microseconds &&
                           (uint64_t(now) - lastEnded.microseconds) / 1000 <= kDoubleTapMicroseconds / 1000 &&
                           std::abs(firstCopy.location.x - lastEnded.location.x) < kDoubleTapPixels &&
                           std::abs(firstCopy.location.y - lastEnded.location.y) < kDoubleTapPixels;
    if (doubleTap)
        result = DoSingleTouch(touches[0], true, consumed, chain);
    else if ((firstCopy.flags & kTouchPinch) != 0)
        result = DoPinchGesture(block, consumed);
    else {
        for (size_t i = 0; i < touches.size(); ++i) {
            bool one = false;
            result = DoSingleTouch(touches[i], false, one, chain);
            consumed = consumed || one;
        }
    }
    // The single-touch handlers add to one chain that is run here once, after the last record.
    // DoPinchGesture keeps and runs a chain of its own, so this one is still null on that route.
    if (chain != nullptr) {
        ExecuteAndDisposeBuffer(chain);
        consumed = true;
    }
    // Counted again as the newest: the next block compares with it.
    record(firstCopy);
    if (ends) {
        m_TouchHistory.lastEnded = m_TouchHistory.current;
        // A double tap does not start another.
        if (doubleTap)
            m_TouchHistory.lastEnded.valid = false;
    }
    return result;
}

// Sends a record to the handler for its phase. Down and long press are tested before up, and up
// before move, so a record with several flags takes the first match. A record already marked as
// handled counts as success, and one with none of these flags gives -1.
int CStandardGUI_X::DoSingleTouch(TouchEvent& touch, bool doubleTap, bool& consumed, ZTBufferChain*& chain)
{
    m_Drag.lastPoint = touch.location;
    if (touch.handled)
        return eNoErr;
    if ((touch.flags & (PVM::eTouchDown | PVM::eTouchLongPress)) != 0)
        return DoSingleTouchDown(touch, consumed, chain);
    if ((touch.flags & PVM::eTouchUp) != 0)
        return DoSingleTouchUp(touch, doubleTap, consumed, chain);
    if ((touch.flags & PVM::eTouchMove) != 0)
        return DoSingleTouchMove(touch, consumed, chain);
    return -1;
}

// Opens a touch, or turns an open one into a long press. Both cases share the event set-up, with
// the left button for a new touch and the right one for a long press. A new touch whose id is
// already in the map is refused with -1, and so is a long press whose id is not.
int CStandardGUI_X::DoSingleTouchDown(TouchEvent& touch, bool& consumed, ZTBufferChain*& chain)
{
    Event& e = m_TouchEventData;
    e.Reset();
    const bool longPress = (touch.flags & PVM::eTouchLongPress) != 0;
    ZCPoint2D<short> at = touch.location;
    auto entry = m_TouchMap.find(touch.id);
    if (longPress) {
        if (entry == m_TouchMap.end()) {
            touch.handled = true;
            return -1;
        }
        // With two or more controls under the finger a long press is swallowed: the record is
        // marked as handled, but no control hears of it and longPressed stays unset.
        if (entry->second.controls.size() > 1) {
            touch.handled = true;
            return eNoErr;
        }
        // The long press is reported where the finger first went down, not where it has drifted to
        // since. The longPressed mark set below makes DoSingleTouchUp report the right button too,
        // so that press and release match.
        at = entry->second.startPoint;
        e.SetMouseButtonPressed(PVM::eMouseButtonRight, true);
        entry->second.longPressed = true;
    } else {
        if (entry != m_TouchMap.end())
            return -1;
        e.SetMouseButtonPressed(PVM::eMouseButtonLeft, true);
    }
    e.SetMouseClickCount(PVM::eClickTouch);
    // Cleared here and read again after the controls have had their TouchDown, so a set flag at
    // that point comes from this touch.
    e.SetModalWindowOnMouseDownFlag(false);
    e.SetMouseLocation(at);
    e.SetMouseDownLocation(at);
    e.SetMouseDelta({0, 0});
    FillModifiersFromKeyboard(e);
    e.SetKeyCode(PVM::eKeyNone);
    e.SetParentWindowOffset(touch.parentWindowOffset);
    e.SetTouchEventID(touch.id);

    int result = eNoErr;
    if (longPress) {
        for (ZCGUIControl* c : entry->second.controls)
            chain = ChainBuffers(chain, c->TouchLongDown(e));
        touch.handled = true;
        consumed = true;
        return result;
    }
    result = DoSingleTouchDownSelf(e);
    std::vector<CSelectable*> clicked;
    GetFilteredClickedList(clicked, true, at, e);
    ZSTouchMapEntry fresh;
    fresh.startPoint = fresh.lastPoint = at;
    // The loop runs over a copy, since TouchDown and the selection calls work on the same controls
    // and a change to the member list would break the iteration.
    const std::vector<ZCGUIControl*> selected = m_SelectedControls;
    for (ZCGUIControl* c : selected) {
        // The event is added before the control reacts. RecordUndo, called when the touch ends,
        // does nothing while the manager holds no event.
        if (c->AreRegisteredParamsSavableToUndo())
            Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>(c->GetNamePtr()));
        ZURect<double> limits(0, 0, 0, 0);
        bool hide = false;
        chain = ChainBuffers(chain, c->TouchDown(e, &limits, hide));
        if ((touch.flags & PVM::eTouchPrimary) != 0)
            c->MaxSelect();
        else
            c->SetSelection(eSelectLevelSelected, true);
        fresh.controls.push_back(c);
    }
    // A touch that hit no control, or during which the modal flag was raised, gets no map entry.
    // Its later moves and its end are then treated as those of an unknown id. The count is set
    // from the map's size after each change to keep the two equal.
    if (!e.GetModalWindowOnMouseDownFlag() && !fresh.controls.empty()) {
        m_TouchMap[touch.id] = fresh;
        m_TouchCount = m_TouchMap.size();
    }
    touch.handled = true;
    consumed = true;
    return result;
}

// Moves are measured from the entry's last point, and an unknown id gets a delta of zero. In that
// case the event is still filled in and passed to the GUI's own handling, but no control is
// dragged and consumed is left as it was.
int CStandardGUI_X::DoSingleTouchMove(TouchEvent& touch, bool& consumed, ZTBufferChain*& chain)
{
    Event& e = m_TouchEventData;
    auto entry = m_TouchMap.find(touch.id);
    const ZCPoint2D<short> last = entry != m_TouchMap.end() ? entry->second.lastPoint : touch.location;
    e.SetMouseDelta({static_cast<short>(touch.location.x - last.x), static_cast<short>(touch.location.y - last.y)});
    e.SetMouseLocation(touch.location);
    e.SetParentWindowOffset(touch.parentWindowOffset);
    e.SetMouseClickCount(PVM::eClickTouch);
    e.ResetMouseButtonState();
    e.SetMouseButtonPressed(PVM::eMouseButtonLeft, true);
    e.SetTouchEventID(touch.id);
    const int result = DoSingleTouchMoveSelf(e);
    ModifyControlsOnMouseDraw(e, m_SelectedControls);
    if (entry == m_TouchMap.end())
        return result;
    // In drawing mode the selected controls get the move as a mouse drag, with the vertical axis
    // turned round: going from y 100 to y 90 gives dy 10, while the event itself carries -10.
    if (m_Drag.mouseDraw) {
        const double dx = touch.location.x - last.x;
        const double dy = last.y - touch.location.y;
        const std::vector<ZCGUIControl*> selected = m_SelectedControls;
        for (ZCGUIControl* c : selected)
            chain = ChainBuffers(chain, c->MouseDrag(e, dx, dy, &m_Drag.limits[0]));
        entry->second.lastPoint = touch.location;
    } else {
        const std::vector<ZCGUIControl*> controls = entry->second.controls;
        for (ZCGUIControl* c : controls) {
            if (c->IsInside(touch.location))
                touch.handled = true;
            ZCPoint2D<double> delta = c->GetTouchDelta(touch.location, entry->second.lastPoint);
            MouseDelta_ActiveControlChangeTouchResolution(c, delta);
            // A delta below 1 on both axes is not sent and leaves lastPoint where it is. If the
            // resolution step shrinks a move to 0.5, the next record is measured from the same
            // starting point, so slow movement adds up instead of getting lost.
            if (std::abs(delta.x) >= 1 || std::abs(delta.y) >= 1) {
                chain = ChainBuffers(chain, DoSingleTouch_ControlDrag(c, delta, nullptr));
                entry->second.lastPoint = touch.location;
            }
        }
    }
    consumed = true;
    return result;
}

// Ends a touch: fills the event, lets the GUI react, releases the controls the touch held, records
// the undo step and drops the map entry. An unknown id still reaches DoSingleTouchUpSelf but then
// returns -1, before any control or undo work.
int CStandardGUI_X::DoSingleTouchUp(TouchEvent& touch, bool doubleTap, bool& consumed, ZTBufferChain*& chain)
{
    Event& e = m_TouchEventData;
    auto entry = m_TouchMap.find(touch.id);
    const bool known = entry != m_TouchMap.end();
    e.SetMouseDownLocation(known ? entry->second.startPoint : touch.location);
    e.SetMouseLocation(touch.location);
    if (known)
        e.SetMouseDelta({static_cast<short>(touch.location.x - entry->second.lastPoint.x),
                         static_cast<short>(touch.location.y - entry->second.lastPoint.y)});
    e.SetParentWindowOffset(touch.parentWindowOffset);
    e.SetOtherWindowEventOffset(touch.otherWindowEventOffset);
    e.SetEventComingFromOtherWindowFlag(touch.comingFromOtherWindow);
    e.SetParentViewRef(touch.parentView);
    e.SetTouchEventID(touch.id);
    e.SetMouseClickCount(PVM::eClickTouch);
    e.ResetMouseButtonState();
    e.SetMouseButtonPressed(known && entry->second.longPressed ? PVM::eMouseButtonRight : PVM::eMouseButtonLeft, true);
    const int result = DoSingleTouchUpSelf(e);
    if (!known)
        return -1;
    if (m_PressedToolbarButton != nullptr)
        ModifyToolBarControlsOnMouseUp(e);
    else {
        // A copy: a text entry may end the touch.
        const std::vector<ZCGUIControl*> controls = entry->second.controls;
        for (ZCGUIControl* c : controls) {
            if (doubleTap && !m_TextEntryActive && c->CanEnterText() && !c->GetParamDataVec().empty()) {
                // The entry goes before the text entry starts, so whatever looks at the map
                // meanwhile no longer finds this touch. The iterator is dead from here on, and the
                // code after this uses the copied controls and the id. The second erase by id
                // further down then finds nothing and does no harm.
                m_TouchMap.erase(touch.id);
                m_TouchCount = m_TouchMap.size();
                m_CurrentControl = c;
                TrackTextInput(e, true);
                // The touch's gesture ends whatever the entry did.
                for (ZCGUIControl* held : controls)
                    held->Release();
                break;
            }
            if (c->IsInside(touch.location))
                touch.handled = true;
            chain = ChainBuffers(chain, DoSingleTouch_ControlUp(c));
            c->MinSelect();
            c->Release();
        }
    }
    RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoMouseUp);
    // The released controls leave the selected list, as after a mouse-up.
    PrepareCurrSelectedList();
    m_TouchMap.erase(touch.id);
    m_TouchCount = m_TouchMap.size();
    m_PressedToolbarButton = nullptr;
    consumed = true;
    return result;
}

// Relies on m_TouchEventData as DoSingleTouchUp has just filled it. A null control adds no buffer.
ZTBufferChain* CStandardGUI_X::DoSingleTouch_ControlUp(ZCGUIControl* control)
{
    return control != nullptr ? control->TouchUp(m_TouchEventData) : nullptr;
}

ZTBufferChain* CStandardGUI_X::DoSingleTouch_ControlDrag(ZCGUIControl* control, const ZCPoint2D<double>& delta,
                                                         ZURect<double>* limits)
{
    return control != nullptr ? control->TouchDrag(m_TouchEventData, delta.x, delta.y, limits) : nullptr;
}

// Handles a two-finger gesture as one touch that is kept under the first finger's id. The down
// picks a control, each move sends it the change in finger distance, and the up goes through
// DoSingleTouchUp like that of a single touch.
int CStandardGUI_X::DoPinchGesture(Utils::ZCStMemObj& block, bool& consumed)
{
    Utils::ZCStMemObjVec<TouchEvent> touches(block);
    if (touches.size() == 0)
        return eNoErr;
    TouchEvent& first = touches[0];
    ZTBufferChain* chain = nullptr;
    int result = eNoErr;
    if (touches.size() == 2 && (first.flags & PVM::eTouchDown) != 0) {
        consumed = true;
        Event& e = m_TouchEventData;
        std::vector<CSelectable*> clicked;
        GetFilteredClickedList(clicked, true, first.location, e);
        // If the search at the first finger leaves nothing selected, the second finger's position
        // is tried. Just the front control of the selection takes part, and it must be registered
        // for a vertical or a horizontal pinch.
        if (m_SelectedControls.empty()) {
            clicked.clear();
            GetFilteredClickedList(clicked, true, touches[1].location, e);
        }
        ZCGUIControl* c = m_SelectedControls.empty() ? nullptr : m_SelectedControls.front();
        if (c != nullptr && (c->IsRegisteredToType(eRegisterTouchPinchVertical) ||
                             c->IsRegisteredToType(eRegisterTouchPinchHorizontal))) {
            e.SetMouseDelta({0, 0});
            FillModifiersFromKeyboard(e);
            e.SetMouseClickCount(PVM::eClickTouch);
            e.SetParentWindowOffset(first.parentWindowOffset);
            e.SetTouchEventID(first.id);
            first.handled = true;
            ZSTouchMapEntry entry;
            entry.controls.push_back(c);
            entry.startPoint = entry.lastPoint = first.location;
            m_TouchMap[first.id] = entry;
            m_TouchCount = m_TouchMap.size();
        }
    } else if ((first.flags & PVM::eTouchUp) != 0) {
        result = DoSingleTouchUp(first, false, consumed, chain);
    } else if ((first.flags & PVM::eTouchMove) != 0 && touches.size() == 2) {
        auto entry = m_TouchMap.find(first.id);
        if (entry != m_TouchMap.end() && !entry->second.controls.empty()) {
            // The distance is taken per axis without a sign, so it does not matter which finger is
            // left or above.
            const ZCPoint2D<short> now(static_cast<short>(std::abs(touches[1].location.x - first.location.x)),
                                       static_cast<short>(std::abs(touches[1].location.y - first.location.y)));
            ZCPoint2D<short>& before = entry->second.lastPinchDistance;
            // A negative value means that no distance has been stored yet. The first move then
            // compares with itself and sends zero instead of a jump. Later, going from 40 to 46
            // pixels apart sideways gives dx 60 and dy 0.
            if (before.x < 0 || before.y < 0)
                before = now;
            const double dx = (now.x - before.x) * 10.0;
            const double dy = (now.y - before.y) * 10.0;
            before = now;
            ZCGUIControl* c = entry->second.controls.front();
            if (c->AreRegisteredParamsSavableToUndo())
                Undo::API::AddUndoEvent(m_UndoManager, ZCFixedString<63>(c->GetNamePtr()));
            chain = ChainBuffers(chain, c->TouchPinchGesture(dx, dy));
            c->MaxSelect();
            first.handled = true;
        }
    }
    ExecuteAndDisposeBuffer(chain);
    return result;
}

// Ends each open touch with a made-up touch-up at its last point, so its controls are released as
// if the finger had been lifted. It calls DoSingleTouchUp directly and not DoTouch, so the history
// is untouched and such an end cannot become the first half of a double tap.
int CStandardGUI_X::ClearTouchEventsMap()
{
    int result = eNoErr;
    while (!m_TouchMap.empty()) {
        auto first = m_TouchMap.begin();
        // Copied out because the touch-up erases the entry, which makes the iterator invalid. That
        // is also why each round starts again at begin().
        const int32_t id = first->first;
        TouchEvent touch;
        touch.id = id;
        touch.flags = PVM::eTouchUp;
        touch.location = first->second.lastPoint;
        bool consumed = false;
        ZTBufferChain* chain = nullptr;
        const int r = DoSingleTouchUp(touch, false, consumed, chain);
        ExecuteAndDisposeBuffer(chain);
        if (r != 0)
            result = r;
        // An entry that outlives its own touch-up would keep this loop going for ever. It gives up
        // with -1 instead, and the clear below removes whatever is left.
        if (m_TouchMap.count(id) != 0) {
            result = -1;
            break;
        }
    }
    m_TouchMap.clear();
    m_TouchCount = 0;
    return result;
}

TOLVA_END_NAMESPACE
