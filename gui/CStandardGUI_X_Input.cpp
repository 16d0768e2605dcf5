// Mouse, wheel, key and text-entry routing of the GUI: clicked lists, the
// drag pipeline (pixels, axis lock, resolution, fine adjustment, limits),
// hover, and the chains the controls answer, sent and freed per event.
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/UtilsCursors.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCAutomationManager.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCParamRegistrationData.h"
#include "gui/ZIGUIEditModes.h"
#include "gui/ZIStackedMarker.h"
#include "views/Dialogs.h"
#include "views/PluginViewManager.h"

#include <algorithm>
#include <cmath>
#include <set>

TOLVA_BEGIN_NAMESPACE

namespace {

namespace PVM = PluginViewManager;

// One axis lock for the process: every GUI shares it.
bool g_VerticalLock = false;
bool g_HorizontalLock = false;

// Counts on the function keys having consecutive codes, with F1 plus 5 giving F6.
constexpr PVM::ZEKeyCode kKeyF6 = static_cast<PVM::ZEKeyCode>(PVM::eKeyF1 + 5);

// Mouse, zoom and scroll registrations count alike here. The wheel code uses this and its
// horizontal twin to decide which axis a notch acts on.
bool IsVerticalKind(const ZCParamRegistrationData& r)
{
    return r.GetRegisterFlag(eRegisterMouseVertical) || r.GetRegisterFlag(eRegisterZoomY) ||
           r.GetRegisterFlag(eRegisterScrollY);
}
bool IsHorizontalKind(const ZCParamRegistrationData& r)
{
    return r.GetRegisterFlag(eRegisterMouseHorizontal) || r.GetRegisterFlag(eRegisterZoomX) ||
           r.GetRegisterFlag(eRegisterScrollX);
}
bool HasDrawKind(const ZCParamRegistrationData& r)
{
    return r.GetRegisterFlag(eRegisterMouseDrawVertical) || r.GetRegisterFlag(eRegisterMouseDrawHorizontal);
}
bool ControlHasDrawKind(ZCGUIControl* c)
{
    for (const ZCParamRegistrationData& r : c->GetParamDataVec())
        if (HasDrawKind(r))
            return true;
    return false;
}
// An enabled control that draws and leads with the draw parameter.
bool DrawsParam(ZCGUIControl* c, uint32_t drawParam)
{
    if (c->IsDisabled() || !ControlHasDrawKind(c) || c->GetParamDataVec().empty())
        return false;
    const auto& regs = c->GetParamDataVec();
    // A lead index out of range falls back to the first registration, which exists because empty
    // lists were turned away above.
    const unsigned lead = c->GetLeadParamIndex() < regs.size() ? c->GetLeadParamIndex() : 0;
    return regs[lead].GetParamID() == drawParam;
}

bool Held(const PVM::ZCEventData& e, ZEModifier m)
{
    return e.GetKeyModifiers()[m];
}
// m_Drag.limits holds two ranges, one for steps with Alt held and one for steps without. Each
// moves only with the steps made in its own mode.
int AltIndex(const PVM::ZCEventData& e)
{
    return Held(e, eModifierAlt) ? 1 : 0;
}
bool LeftDown(const PVM::ZCEventData& e)
{
    return e.GetMouseButtonPressed()[PVM::eMouseButtonLeft];
}

// The view's window offset: added for an event from another window (its
// parent view), subtracted otherwise.
ZCPoint2D<short> ViewOffset(const PVM::ZCEventData& e)
{
    return e.GetParentWindowOffset();
}

// Returns how much of d a group may move when its lowest state is low and its highest is high, on
// a scale from 0 to 1000. With high 950, a step of 80 is cut to 50; with low 30, a step of -50 is
// cut to -30. The cut step applies to the whole group, so its members keep their distances.
double TrimComponent(double d, double low, double high)
{
    if (d > 0)
        return std::min(1000.0, high + d) - high;
    if (d < 0)
        return std::max(0.0, low + d) - low;
    return 0;
}

} // namespace

bool CStandardGUI_X::IsVerticalAxisLocked()
{
    return g_VerticalLock;
}
bool CStandardGUI_X::IsHorizontalAxisLocked()
{
    return g_HorizontalLock;
}

// ---- clicked lists

std::vector<CSelectable*> CStandardGUI_X::CreateClickedList(const ZCPoint2D<short>& point, Event* event)
{
    std::vector<CSelectable*> clicked;
    for (ZCGUIControl* c : m_Controls)
        if (c->IsPointInside(point, event))
            clicked.push_back(c);
    return clicked;
}

// Entries that are not ZCGUIControl objects pass, because the cast gives null for them and there
// is no hidden state to ask.
void CStandardGUI_X::FilterHiddenClickedControls(std::vector<CSelectable*>& clicked)
{
    clicked.erase(std::remove_if(clicked.begin(), clicked.end(),
                                 [](CSelectable* s) {
                                     auto* c = dynamic_cast<ZCGUIControl*>(s);
                                     return c != nullptr && c->IsHidden();
                                 }),
                  clicked.end());
}

// Of several stacked markers under the pointer only the topmost stays. With markers at heights 2
// and 5 and a knob beneath them, the marker at 5 and the knob remain. A marker that cannot be
// selected or has no home cannot win; if none can, the list is left as it is.
void CStandardGUI_X::FilterOverlappedMarkers(std::vector<CSelectable*>& clicked)
{
    ZIStackedMarker* top = nullptr;
    int topPos = -1;
    for (CSelectable* s : clicked) {
        auto* m = dynamic_cast<ZIStackedMarker*>(s);
        if (m == nullptr || s->GetMaxSelection() <= 0 || !m->HasMarkerHome())
            continue;
        const int pos = m->GetZPositionInHome();
        if (top == nullptr || pos > topPos) {
            top = m;
            topPos = pos;
        }
    }
    if (top == nullptr)
        return;
    // The marker is raised before the others are dropped, unless its home keeps a fixed order.
    if (!top->IsHomeZOrderFixed() && topPos >= 0)
        top->RaiseInHome(topPos);
    // This removes the other markers altogether, including those the search above passed over.
    // Entries that are not markers stay.
    clicked.erase(std::remove_if(clicked.begin(), clicked.end(),
                                 [top](CSelectable* s) {
                                     auto* m = dynamic_cast<ZIStackedMarker*>(s);
                                     return m != nullptr && m != top;
                                 }),
                  clicked.end());
}

// Hidden controls go first, otherwise a hidden marker could win the stacking test and push out the
// visible one. The selection is adjusted to what is left, even when that is nothing. With fill
// set, the controls under the point are added to the entries already given, without doubling them.
void CStandardGUI_X::GetFilteredClickedList(std::vector<CSelectable*>& clicked, bool fill,
                                            const ZCPoint2D<short>& point, Event& event)
{
    if (fill) {
        std::vector<CSelectable*> under = CreateClickedList(point, &event);
        for (CSelectable* s : under)
            if (std::find(clicked.begin(), clicked.end(), s) == clicked.end())
                clicked.push_back(s);
    }
    FilterHiddenClickedControls(clicked);
    FilterOverlappedMarkers(clicked);
    AdjustSelectionToClick(clicked, event.GetKeyModifiers());
    PrepareCurrSelectedList();
}

std::vector<ZCGUIControl*> CStandardGUI_X::FilterNotLinkedFromSelected()
{
    std::vector<ZCGUIControl*> taken;
    TakingControls(taken);
    return taken;
}

// Picks the controls that receive an event when selected controls share link groups: for each
// enabled group only the first control that has it counts. If A and B are both in group 3 and A
// comes first, B is taken only for another parameter that is unlinked or opens a new group. The
// result goes into a vector of the caller, whose storage can be reused.
void CStandardGUI_X::TakingControls(std::vector<ZCGUIControl*>& taken)
{
    taken.clear();
    taken.reserve(m_SelectedControls.size() + 1);
    std::set<int> groupsTaken;
    // Looking at the last entry is enough to avoid doubles, because the registrations of one
    // control are handled in a row and the current control is skipped when its place comes up
    // later.
    auto take = [&taken](ZCGUIControl* c) {
        if (taken.empty() || taken.back() != c)
            taken.push_back(c);
    };
    // The current control first, then the selected ones without its first place.
    const auto current = std::find(m_SelectedControls.begin(), m_SelectedControls.end(), m_CurrentControl);
    const size_t count = m_SelectedControls.size() + (m_CurrentControl != nullptr ? 1 : 0);
    for (size_t k = 0; k < count; ++k) {
        ZCGUIControl* c = nullptr;
        if (m_CurrentControl != nullptr && k == 0)
            c = m_CurrentControl;
        else {
            // With a current control the index is shifted by one. For the selection A, X, B with X
            // current, the visits are X, A, a skipped place and B.
            const size_t i = k - (m_CurrentControl != nullptr ? 1 : 0);
            if (m_CurrentControl != nullptr && m_SelectedControls.begin() + static_cast<std::ptrdiff_t>(i) == current)
                continue;
            c = m_SelectedControls[i];
        }
        if (c->GetParamDataVec().empty()) {
            take(c);
            continue;
        }
        for (const ZCParamRegistrationData& r : c->GetParamDataVec()) {
            const std::vector<int> groups = r.GetParamLinkGroups();
            if (groups.empty()) {
                take(c);
                continue;
            }
            // The group is entered only if it is enabled, and insert tells whether it is new. The
            // loop does not stop at the first hit, so the other groups of this parameter are
            // claimed for this control as well.
            for (int g : groups)
                if (r.IsLinkGroupEnabled(g) && groupsTaken.insert(g).second)
                    take(c);
        }
    }
}

// ---- mouse down

int CStandardGUI_X::DoMouseDown(Event& event)
{
    // While touches are active the mouse is ignored, so that one gesture is not driven from two
    // sides. After that the edit modes get the event, and it goes no further if they take it.
    if (!m_TouchMap.empty())
        return eNoErr;
    if (m_Alg != nullptr && m_Alg->IsEditModeEnabled() && m_EditModes != nullptr && m_EditModes->DoMouseDown(event))
        return eNoErr;
    if (!event.GetEventComingFromOtherWindowFlag() && !m_IgnoreSetCapture && m_PluginView != nullptr)
        PVM::PVMSetCapture(m_PluginView);
    // A down without an up before it ends the gesture that one began.
    ReleaseMouseDownParams();
    bool hide = false;
    m_Drag.mouseButtonDown = true;
    // Cleared before the selection is worked out, so that the control of the last gesture does not
    // remain current by accident. The accumulators start at zero because they belong to a single
    // gesture.
    m_CurrentControl = nullptr;
    m_Drag.mouseDownPoint = m_Drag.lastPoint = event.GetMouseLocation();
    m_Drag.horizontalAccumulator = m_Drag.verticalAccumulator = 0;

    std::vector<CSelectable*> clicked;
    GetFilteredClickedList(clicked, true, m_Drag.mouseDownPoint, event);
    if (clicked.empty())
        ModifyToolBarControlsOnMouseDown(event, hide);
    else if (!Held(event, eModifierShift)) {
        // With Shift held this branch is not entered: the click changes the selection, but no
        // control gets a MouseDown and the cursor stays visible.
        MouseDelta_GetActiveControlParamDeltas();
        if (!m_CursorHidden && LeftDown(event))
            hide = GetControlsDefaultHideMouse();
        ModifyControlsOnMouseDown(event, hide);
    }
    // m_CursorHidden is tested and set here so that the cursor is hidden once per gesture and can
    // be shown once in DoMouseUp. A double click that will open a text box keeps the cursor
    // visible.
    if (hide && !m_CursorHidden && !m_Drag.textEntryPending && m_PluginView != nullptr) {
        event.SetCursorHiddenByDifferentGUI(true);
        m_CursorHidden = true;
        Utils::HideCursor();
    }
    m_Drag.notedSelectionLevel = m_OwnHomeLevel;
    SetNeedToRedrawGUI();
    return eNoErr;
}

bool CStandardGUI_X::GetControlsDefaultHideMouse()
{
    for (ZCGUIControl* c : m_SelectedControls)
        for (const ZCParamRegistrationData& r : c->GetParamDataVec())
            if (r.GetRegisterFlag(eRegisterMouseVertical) || r.GetRegisterFlag(eRegisterMouseHorizontal) ||
                r.GetRegisterFlag(eRegisterVertices))
                return true;
    return false;
}

// The range is set up inverted, with the low edges at 1000 and the high edges at 0, so that min
// and max can collect states: a first state of 400 turns it into 400 to 400. An inverted range
// does not hold back ordinary steps: TrimComponent returns 50 for 50 and -50 for -50.
void CStandardGUI_X::LimitsRect_Reset()
{
    m_Drag.limits[0] = m_Drag.limits[1] = ZURect<double>(1000, 1000, 0, 0);
}

// Starts a gesture on the selected controls. The undo step is added before a control can change
// anything, and the limits and axis locks of the previous gesture are dropped, since both build up
// during a drag.
int CStandardGUI_X::ModifyControlsOnMouseDown(Event& event, bool& hide)
{
    AddUndoEventForSaveableSelectedControllers();
    LimitsRect_Reset();
    g_VerticalLock = g_HorizontalLock = false;

    // The screens are read at each mouse down, so a changed monitor setup is picked up by the next
    // gesture. Centres and limit rects are filled in the same order, which lets
    // m_ChosenScreenIndex serve for both.
    std::vector<ZURect<short>> screens;
    Utils::GetAllScreensRectsInPixels(screens);
    m_ScreenCenterPoints.clear();
    m_ScreenLimitRects.clear();
    m_ChosenScreenIndex = -1;
    ZCPoint2D<short> cursor;
    const bool haveCursor = Utils::GetCursorPos(cursor) == eNoErr;
    for (const ZURect<short>& r : screens) {
        m_ScreenCenterPoints.push_back(
            {static_cast<short>((r.left + r.right) / 2), static_cast<short>((r.top + r.bottom) / 2)});
        // The size before the insertion below is the index this screen is about to get. The first
        // screen that contains the cursor is kept.
        if (haveCursor && m_ChosenScreenIndex < 0 && r.PointInRect(cursor))
            m_ChosenScreenIndex = static_cast<int>(m_ScreenLimitRects.size());
        // Two pixels are taken off each side, so a screen from 0 to 1920 gives 2 to 1918. The
        // cursor cannot go past the screen's edge, and with the full rect a cursor stopped there
        // could still count as inside.
        m_ScreenLimitRects.emplace_back(static_cast<short>(r.top + 2), static_cast<short>(r.left + 2),
                                        static_cast<short>(r.bottom - 2), static_cast<short>(r.right - 2));
    }

    if (event.GetMouseClickCount() == PVM::eClickDouble && m_CurrentControl != nullptr &&
        m_CurrentControl->CanEnterText() && !m_CurrentControl->GetParamDataVec().empty()) {
        // The box is not opened here but in ModifyControlsOnMouseUp, which looks at this flag.
        // Returning now keeps the second click from changing the value.
        m_Drag.textEntryPending = true;
        hide = false;
        return eNoErr;
    }

    ZTBufferChain* chain = nullptr;
    const bool rightSingle =
        event.GetMouseButtonPressed()[PVM::eMouseButtonRight] && event.GetMouseClickCount() == PVM::eClickSingle;
    // The loop runs over a list of its own, so a control that changes the selection in its
    // MouseDown does not disturb it. The chains the controls answer are joined and carried out
    // together after the loop.
    for (ZCGUIControl* c : FilterNotLinkedFromSelected()) {
        ZCAutomationControl* automation =
            m_Alg != nullptr ? m_Alg->GetAutomationControlByName(c->GetNamePtr()) : nullptr;
        if (automation != nullptr &&
            (automation->GetControlFlag(eCanAttachToMIDI) || c->GetControlFlag(eCanAttachToRTMIDI)) &&
            (rightSingle || CustomDisplayMidiMenu(event)))
            c->DoControlPopupMenuSelf(event);
        else {
            chain = ChainBuffers(chain, c->MouseDown(event, &m_Drag.limits[AltIndex(event)], hide));
            // The ids are noted so that ReleaseMouseDownParams can end these touches even if the
            // selection is a different one by then. Display-only registrations are not noted.
            for (const ZCParamRegistrationData& r : c->GetParamDataVec())
                if (!r.GetRegisterFlag(eRegisterDisplayOnly))
                    m_Drag.touchedParams.push_back(r.GetParamID());
        }
        // Stops once a control has opened a modal window or the selection has become empty, as the
        // remaining controls then no longer belong to this gesture.
        if (event.GetModalWindowOnMouseDownFlag() || m_SelectedControls.empty())
            break;
    }
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// A hit is also stored in m_PressedToolbarButton. That field sends the following drags and the
// release to the button until DoMouseUp clears it.
bool CStandardGUI_X::IsToolbarButtonUnderMouse(Event& event)
{
    for (X_CToolbarButton* b : m_ToolbarButtons)
        if (!b->IsHidden() && b->IsPointInside(event.GetMouseLocation(), &event)) {
            m_PressedToolbarButton = b;
            return true;
        }
    return false;
}

int CStandardGUI_X::ModifyToolBarControlsOnMouseDown(Event& event, bool& hide)
{
    if (IsToolbarButtonUnderMouse(event) && LeftDown(event)) {
        // A range of its own in the reset state: the button's call does not touch the limits kept
        // for the controls.
        ZURect<double> limits(1000, 1000, 0, 0);
        ZTBufferChain* chain = m_PressedToolbarButton->MouseDownSelf(event, &limits, hide);
        ExecuteAndDisposeBuffer(chain);
    } else if ((m_GUIFlags & eGUIFlagNoSelectRect) == 0)
        m_DragSelect = true;
    return eNoErr;
}

// ---- mouse move

int CStandardGUI_X::DoMouseMove(Event& event)
{
    if (m_Alg != nullptr && m_Alg->IsEditModeEnabled() && m_EditModes != nullptr && m_EditModes->DoMouseMove(event))
        return eNoErr;
    // An open text box or active touches keep the mouse from moving values or hovers.
    if (m_TextEntryActive || !m_TouchMap.empty())
        return eNoErr;
    const bool anyDown = event.GetMouseButtonPressed()[PVM::eMouseButtonLeft] ||
                         event.GetMouseButtonPressed()[PVM::eMouseButtonMiddle] ||
                         event.GetMouseButtonPressed()[PVM::eMouseButtonRight];
    if (LeftDown(event)) {
        // Dragging belongs to a single click. After a double click, which may be waiting to open a
        // text box, movement with the button held changes nothing.
        if (event.GetMouseClickCount() != PVM::eClickSingle)
            return eNoErr;
        return m_DragSelect ? UpdateSelectRect(event) : ModifyControlsOnMouseDrag(event);
    }
    if (!anyDown && event.GetMouseClickCount() == PVM::eClickNone)
        return ModifyControlsOnMouseHover(event);
    return eNoErr;
}

// Screen y grows downwards, so y is subtracted the other way round and moving up gives a positive
// step: from 200 to 190 is +10. The step is measured from lastPoint, which each drag step moves
// on.
void CStandardGUI_X::MouseDelta_Calculate(Event& event, ZCPoint2D<double>& delta)
{
    const ZCPoint2D<short>& at = event.GetMouseLocation();
    delta.x = static_cast<double>(at.x) - m_Drag.lastPoint.x;
    delta.y = static_cast<double>(m_Drag.lastPoint.y) - at.y;
}

// With Control held, the first step's larger component chooses the axis and later steps stay on
// it. A step of (3, -5) locks to vertical and becomes (0, -5); a following (8, 1) becomes (0, 1)
// although x is larger. A tie goes to vertical.
void CStandardGUI_X::MouseDelta_RestrictToAxis(ZCPoint2D<double>& delta, bool control)
{
    bool twoAxes = false;
    if (control)
        for (ZCGUIControl* c : FilterNotLinkedFromSelected())
            if (c->IsControllerOnTwoAxes()) {
                twoAxes = true;
                break;
            }
    if (!twoAxes) {
        // Without Control, or when no control works on two axes, both locks are dropped. Letting
        // go of Control during a drag therefore allows a new choice when it is pressed again.
        g_VerticalLock = g_HorizontalLock = false;
        return;
    }
    if (g_VerticalLock || (std::fabs(delta.y) >= std::fabs(delta.x) && !g_HorizontalLock)) {
        g_VerticalLock = true;
        delta.x = 0;
    } else {
        g_HorizontalLock = true;
        delta.y = 0;
    }
}

// Finds which registration of the current control answers each axis: the first one with the
// matching mouse flag, or the lead parameter when there is none. Without a current control the
// indices stay as they were.
void CStandardGUI_X::MouseDelta_GetActiveControlParamDeltas()
{
    ZCGUIControl* c = m_CurrentControl;
    if (c == nullptr)
        return;
    const auto& regs = c->GetParamDataVec();
    unsigned h = c->GetLeadParamIndex(), v = c->GetLeadParamIndex();
    bool foundH = false, foundV = false;
    for (unsigned i = 0; i < regs.size(); ++i) {
        if (!foundH && regs[i].GetRegisterFlag(eRegisterMouseHorizontal)) {
            h = i;
            foundH = true;
        }
        if (!foundV && regs[i].GetRegisterFlag(eRegisterMouseVertical)) {
            v = i;
            foundV = true;
        }
    }
    m_Drag.horizontalRegIndex = h;
    m_Drag.verticalRegIndex = v;
}

// Turns pixels into parameter states, using the registration and the drag size of each axis. The
// accumulators passed along belong to one control, which is why they are zeroed at mouse down, for
// the wheel and when drawing moves to another control. The indices are looked up again because the
// current control may have changed since the last step.
void CStandardGUI_X::MouseDelta_ActiveControlChangeResolution(ZCPoint2D<double>& delta)
{
    ZCGUIControl* c = m_CurrentControl;
    if (c == nullptr || c->GetParamDataVec().empty())
        return;
    MouseDelta_GetActiveControlParamDeltas();
    const ZURect<short> drag = c->GetMouseDragRect();
    delta.x = c->ConvertMouseDeltaFromPixelsToState(delta.x, m_Drag.horizontalAccumulator, m_Drag.horizontalRegIndex,
                                                    static_cast<short>(drag.right - drag.left));
    delta.y = c->ConvertMouseDeltaFromPixelsToState(delta.y, m_Drag.verticalAccumulator, m_Drag.verticalRegIndex,
                                                    static_cast<short>(drag.bottom - drag.top));
}

// Scales a step by the number of states, with 0.02 as the smallest factor. 1001 states give a
// factor of 1; 11 states would give about 0.011 and are raised to 0.02, so a step of 50 becomes 1.
// The first registration of each axis decides.
void CStandardGUI_X::MouseDelta_ActiveControlChangeTouchResolution(ZCGUIControl* control, ZCPoint2D<double>& delta)
{
    if (control == nullptr)
        return;
    double sx = 0.02, sy = 0.02;
    bool doneX = false, doneY = false;
    for (const ZCParamRegistrationData& r : control->GetParamDataVec()) {
        if (!doneX && r.GetRegisterFlag(eRegisterMouseHorizontal)) {
            sx = std::max(0.02, r.GetNumStates() / 1001.0);
            doneX = true;
        }
        if (!doneY && r.GetRegisterFlag(eRegisterMouseVertical)) {
            sy = std::max(0.02, r.GetNumStates() / 1001.0);
            doneY = true;
        }
    }
    delta.x *= sx;
    delta.y *= sy;
}

// With Control held, steps shrink to a quarter, so 8 becomes 2. A single control without support
// for this cancels it for the group, so the step stays the same for all its members.
void CStandardGUI_X::MouseDelta_HighPrecision(ZCPoint2D<double>& delta, bool control)
{
    if (!control)
        return;
    const bool flag = true;
    for (ZCGUIControl* c : FilterNotLinkedFromSelected())
        if (!c->DoesControlSupportHighPrecision(flag))
            return;
    delta.x *= 0.25;
    delta.y *= 0.25;
}

// Cuts the step to what the group can still do and moves the range along. States 200 and 950 give
// a range of 200 to 950; a step of 80 is cut to 50 and the range becomes 250 to 1000. Left and top
// hold the lowest states, right and bottom the highest; these are values, not places on the
// screen.
void CStandardGUI_X::LimitsRect_Update(ZURect<double>& limits, ZCPoint2D<double>& delta)
{
    delta.x = TrimComponent(delta.x, limits.left, limits.right);
    delta.y = TrimComponent(delta.y, limits.top, limits.bottom);
    limits.left += delta.x;
    limits.right += delta.x;
    limits.top += delta.y;
    limits.bottom += delta.y;
}

// The order of the steps matters. The axis is chosen while both components are still pixels and
// can be compared; the limits come last because they are kept in states and have to cut the step
// that is really applied.
int CStandardGUI_X::ModifyControlsOnMouseDrag(Event& event)
{
    const bool control = Held(event, eModifierControl);
    ZCPoint2D<double> delta;
    MouseDelta_Calculate(event, delta);
    MouseDelta_RestrictToAxis(delta, control);
    MouseDelta_ActiveControlChangeResolution(delta);
    MouseDelta_HighPrecision(delta, control);
    // The limits are left out only when the whole selection is cyclic. One control that is not is
    // enough to have the step cut for the group.
    bool allCyclic = !m_SelectedControls.empty();
    for (ZCGUIControl* c : m_SelectedControls)
        allCyclic = allCyclic && c->IsCyclicControl();
    ZURect<double>& limits = m_Drag.limits[AltIndex(event)];
    if (!allCyclic)
        LimitsRect_Update(limits, delta);

    ZTBufferChain* chain = nullptr;
    ZCPoint2D<short> point = event.GetMouseLocation();
    if (m_PressedToolbarButton != nullptr)
        chain = m_PressedToolbarButton->MouseDrag(event, delta.x, delta.y, &limits);
    else {
        // Drawing may move the selection to another control, so it has to run before the taking
        // controls are worked out.
        ModifyControlsOnMouseDraw(event, m_SelectedControls);
        // Every step reuses one list, unless a control's hook drags again.
        std::vector<ZCGUIControl*> own;
        std::vector<ZCGUIControl*>& taken = m_DragTakenInUse ? own : m_DragTaken;
        const bool outer = !m_DragTakenInUse;
        m_DragTakenInUse = true;
        TakingControls(taken);
        for (ZCGUIControl* c : taken)
            chain = ChainBuffers(chain, c->MouseDrag(event, delta.x, delta.y, &limits));
        if (outer)
            m_DragTakenInUse = false;
        if (ShouldCenterMousePositionOnScreenLimits())
            CenterMousePositionOnScreenLimits(event, point);
    }
    // The stored point is not necessarily the event's: if the cursor was just moved to the screen
    // centre, point holds its new place. Keeping the old one would make the next step count the
    // jump as a huge drag.
    m_Drag.lastPoint = point;
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// Lets a drag go on past the edge of the screen by moving the cursor back to the centre. The local
// point becomes a global one by the view's origin and the offset, and the way back removes both.
// The caller's point changes only if the cursor was moved and could be read again.
int CStandardGUI_X::CenterMousePositionOnScreenLimits(Event& event, ZCPoint2D<short>& point)
{
    ZCPoint2D<short> global = point;
    if (m_PluginView != nullptr)
        PVM::PVMLocalToGlobal(m_PluginView, point, global);
    const ZCPoint2D<short> offset = ViewOffset(event);
    global.x = static_cast<short>(global.x + offset.x);
    global.y = static_cast<short>(global.y + offset.y);
    // Being inside the limits of one screen is enough, so a drag may wander over to another
    // monitor without a jump.
    for (const ZURect<short>& r : m_ScreenLimitRects)
        if (r.PointInRect(global))
            return eNoErr;
    if (m_ChosenScreenIndex < 0 || static_cast<size_t>(m_ChosenScreenIndex) >= m_ScreenCenterPoints.size())
        return eNoErr;
    // The jump goes to the screen on which the gesture began. The position is then read back
    // instead of assumed, so that the point matches where the cursor really is.
    Utils::MoveCursor(m_ScreenCenterPoints[m_ChosenScreenIndex]);
    ZCPoint2D<short> now;
    if (Utils::GetCursorPos(now) != eNoErr)
        return eNoErr;
    now.x = static_cast<short>(now.x - offset.x);
    now.y = static_cast<short>(now.y - offset.y);
    ZCPoint2D<short> local = now;
    if (m_PluginView != nullptr)
        PVM::PVMGlobalToLocal(m_PluginView, now, local);
    point = local;
    return eNoErr;
}

// Finds the control a drawing pointer belongs to. A direct hit wins; otherwise the pointer's
// column counts, or its row when yRange is set. Drawing thus goes on when the pointer leaves a bar
// at its top or bottom. Bounds include both edges here, so on a shared edge the control earlier in
// the list is taken.
ZCGUIControl* CStandardGUI_X::FindUpdatedControlForDraw(Event& event, uint32_t drawParam, bool yRange)
{
    const ZCPoint2D<short>& at = event.GetMouseLocation();
    for (ZCGUIControl* c : m_Controls)
        if (DrawsParam(c, drawParam) && c->IsPointInside(at, &event))
            return c;
    for (ZCGUIControl* c : m_Controls) {
        const ZURect<short> b = c->GetBounds();
        const bool inside = yRange ? (b.top <= at.y && at.y <= b.bottom) : (b.left <= at.x && at.x <= b.right);
        if (inside && DrawsParam(c, drawParam))
            return c;
    }
    return nullptr;
}

// A fast pointer jumps over narrow controls between two events. This draws those controls on the
// straight line from the last point to the current one. From (100, 50) to (140, 90) the slope is
// 1, so a control spanning 110 to 130 is drawn at its centre, x 120, with y 70.
ZTBufferChain* CStandardGUI_X::InterpolateSkippedControlsForDraw(Event& event, uint32_t drawParam, bool)
{
    const ZCPoint2D<short> at = event.GetMouseLocation();
    const ZCPoint2D<short> last = m_Drag.lastPoint;
    // A move of less than two pixels on both axes is taken to skip nothing.
    if (std::abs(at.x - last.x) < 2 && std::abs(at.y - last.y) < 2)
        return nullptr;
    ZURect<double>& limits = m_Drag.limits[AltIndex(event)];
    ZTBufferChain* chain = nullptr;
    // A purely vertical move has no slope; 0 avoids the division by zero and leaves y at the last
    // point.
    const double slope = at.x == last.x ? 0.0 : static_cast<double>(at.y - last.y) / static_cast<double>(at.x - last.x);
    const short lo = std::min(at.x, last.x), hi = std::max(at.x, last.x);
    for (ZCGUIControl* c : m_Controls) {
        // The caller draws the current control itself, with the pointer's real position.
        if (c == m_CurrentControl || !DrawsParam(c, drawParam))
            continue;
        const ZURect<short> b = c->GetBounds();
        if (b.right < lo || b.left > hi)
            continue;
        const double cx = (b.left + b.right) / 2.0;
        const double cy = last.y + slope * (cx - last.x);
        c->ResetHoldPoint();
        chain = ChainBuffers(chain, c->MouseDraw(event, cx, cy, &limits));
    }
    return chain;
}

// Works only with exactly one selected control that has a draw registration. The parameter id is
// copied before the selection may change, because drawReg points into the registrations of the
// control that started the draw.
int CStandardGUI_X::ModifyControlsOnMouseDraw(Event& event, const std::vector<ZCGUIControl*>& selected)
{
    if (selected.size() != 1 || !LeftDown(event))
        return eNoErr;
    ZCGUIControl* only = selected.front();
    const ZCParamRegistrationData* drawReg = nullptr;
    for (const ZCParamRegistrationData& r : only->GetParamDataVec())
        if (HasDrawKind(r)) {
            drawReg = &r;
            break;
        }
    if (drawReg == nullptr)
        return eNoErr;
    m_Drag.drawParamID = drawReg->GetParamID();
    m_Drag.mouseDraw = true;
    ZURect<double>& limits = m_Drag.limits[AltIndex(event)];
    ZTBufferChain* chain = nullptr;
    const ZCPoint2D<short> at = event.GetMouseLocation();
    ZCGUIControl* found = FindUpdatedControlForDraw(event, m_Drag.drawParamID, false);
    // The pointer has reached another control with the same lead parameter. The undo step is added
    // while the old control is still selected; then the new one is selected by giving it as the
    // clicked list, without adding what else lies under the pointer. The skipped controls are
    // drawn after that, so that the new current control is left out of them.
    if (found != nullptr && found != m_CurrentControl) {
        AddUndoEventForSaveableSelectedControllers();
        m_Drag.horizontalAccumulator = m_Drag.verticalAccumulator = 0;
        std::vector<CSelectable*> clicked{found};
        GetFilteredClickedList(clicked, false, at, event);
        chain = InterpolateSkippedControlsForDraw(event, m_Drag.drawParamID, false);
        if (m_CurrentControl != nullptr)
            m_CurrentControl->ResetHoldPoint();
    }
    if (m_CurrentControl != nullptr)
        chain = ChainBuffers(chain, m_CurrentControl->MouseDraw(event, at.x, at.y, &limits));
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// Tells controls when the pointer enters or leaves them. The short way looks only at the controls
// in m_HoverCandidates; the long way walks the whole list when these cannot be collected. Each
// MouseOver may move controls, change the list or alter the event, so what was read before such a
// call is checked or read again after it.
int CStandardGUI_X::ModifyControlsOnMouseHover(Event& event)
{
    if (m_CursorHidden)
        return eNoErr;
    ZSPluginView* view = event.GetEventComingFromOtherWindowFlag() ? event.GetParentViewRef() : m_PluginView;
    ZURect<int> bounds;
    // A copy, read again with the epoch: the hooks may change the event.
    ZCPoint2D<short> at = event.GetMouseLocation();
    // With no controls at all the pointer counts as outside and just the cursor is reset. The
    // bounds test below includes the left and top edges and excludes the right and bottom ones.
    bool outside = m_Controls.empty();
    if (!outside) {
        if (view != nullptr && PVM::GetViewBounds(view, bounds) == eNoErr)
            outside = !(bounds.left <= at.x && at.x < bounds.right && bounds.top <= at.y && at.y < bounds.bottom);
        else
            outside = !CDrawable::GetDrawableRect().PointInRect(at);
    }
    if (outside) {
        Utils::ResetCursor();
        return eNoErr;
    }
    ZTBufferChain* chain = nullptr;
    bool marked = false;
    // Read again after every call out of this walk, which may move things.
    uint64_t epoch = CDrawable::GeometryEpoch();
    // Every control from a position on, the cached bounds and the hover mark
    // passing most of them by.
    auto walkFrom = [&](size_t first) {
        // Counts by index and asks for the size each time, because a call out of HoverLook may
        // change m_Controls.
        for (size_t i = first; i < m_Controls.size(); ++i) {
            ZCGUIControl* c = m_Controls[i];
            if (!c->NeedsHoverLook(at, epoch))
                continue;
            if (HoverLook(*c, event, at, chain, marked)) {
                epoch = CDrawable::GeometryEpoch();
                at = event.GetMouseLocation();
            }
        }
    };
    if (!CollectHoverCandidates(at, 0, epoch)) {
        walkFrom(0);
    } else {
        // Only the candidates; once a call out moved something, changed the
        // list or marked another control, the rest is found again.
        const ZCGUIControl* const* block = m_Controls.data();
        // Together with the block address and the epoch, these values show after a call whether
        // the candidates still hold.
        size_t count = m_Controls.size(), hovering = m_HoverList.size();
        for (size_t k = 0; k < m_HoverCandidates.size(); ++k) {
            const size_t i = m_HoverCandidates[k];
            // The candidates are in ascending order, so once one lies beyond a list that has
            // shrunk, those behind it do too.
            if (i >= m_Controls.size())
                break;
            ZCGUIControl* looked = m_Controls[i];
            if (!HoverLook(*looked, event, at, chain, marked))
                continue;
            const ZCPoint2D<short> was = at;
            at = event.GetMouseLocation();
            // The control just marked lists itself.
            const bool listedOthers = m_HoverList.size() > hovering + 1 ||
                                      (m_HoverList.size() == hovering + 1 && m_HoverList.back() != looked);
            // Nothing moved and no other control was listed, so the remaining candidates are still
            // right. Only the hover count is brought up to date, as the control just looked at may
            // have added itself.
            if (CDrawable::GeometryEpoch() == epoch && m_Controls.data() == block && m_Controls.size() == count &&
                !listedOthers && at.x == was.x && at.y == was.y) {
                hovering = m_HoverList.size();
                continue;
            }
            epoch = CDrawable::GeometryEpoch();
            block = m_Controls.data();
            count = m_Controls.size();
            hovering = m_HoverList.size();
            // The new search starts behind the control just handled, so places already visited are
            // not looked at a second time.
            if (!CollectHoverCandidates(at, i + 1, epoch)) {
                walkFrom(i + 1);
                break;
            }
            // Set to the largest value so that the loop's increment wraps it to 0 and the new
            // candidate list is read from its start.
            k = static_cast<size_t>(-1);
        }
    }
    // No control took the pointer in this pass, so a cursor shape set by an earlier hover must not
    // remain.
    if (!marked)
        Utils::ResetCursor();
    if (chain != nullptr)
        ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// Returns true when the control was called, which tells the caller that its point and epoch may be
// out of date. A control that is marked as hovered but no longer contains the point gets the
// leaving call. A hidden control gets neither.
bool CStandardGUI_X::HoverLook(ZCGUIControl& c, Event& event, const ZCPoint2D<short>& at, ZTBufferChain*& chain,
                               bool& marked)
{
    if (c.IsHidden())
        return false;
    const bool inside = c.IsInside(at);
    bool out = false;
    if (c.IsMouseOver() && !inside) {
        chain = ChainBuffers(chain, c.MouseOver(event, false, &out));
        return true;
    }
    // Called on each move inside the control, not just on entry. Only this case sets marked; a
    // leaving call alone still lets the cursor be reset.
    if (inside && (c.GetMaxSelection() > m_ListHomeLevel || c.GetControlFlag(eForceMouseOver))) {
        chain = ChainBuffers(chain, c.MouseOver(event, true, &out));
        marked = true;
        return true;
    }
    return false;
}

// Collects, in ascending order from the given position on, the controls whose hover box holds the
// point and those still marked as hovered. The latter are needed because the pointer may have left
// their box and they have to be told. A false result, from incomplete lists or lack of memory,
// means that the caller must walk the whole list.
bool CStandardGUI_X::CollectHoverCandidates(const ZCPoint2D<short>& point, size_t from, uint64_t epoch)
{
    if (m_ListsIncomplete)
        return false;
    const ZCPoint2D<short> at = point;
    return Detail::NoThrow(false, [&] {
        m_HoverCandidates.clear();
        const size_t count = m_Controls.size();
        ZCGUIControl* const* controls = m_Controls.data();
        // The boxes are kept as one array and used again while neither the geometry nor the list
        // changed. The size is tested before the comparison of the controls, as the start position
        // may lie beyond a list that has shrunk.
        const bool fresh = m_HoverBoxesEpoch == epoch && m_HoverBoxesBlock == controls && m_HoverBoxesSize == count &&
                           m_HoverBoxes.size() == count &&
                           // A list changed in place shows as another control at a place.
                           std::equal(controls + from, controls + count, m_HoverBoxControls.data() + from);
        if (!fresh) {
            // The cache is marked as invalid while it is rebuilt and gets its epoch after the last
            // box. An exception in between cannot leave a half-filled array that looks current.
            m_HoverBoxesEpoch = ~uint64_t(0);
            m_HoverBoxControls.assign(controls, controls + count);
            m_HoverBoxes.resize(count);
            for (size_t i = 0; i < count; ++i) {
                ZCGUIControl* c = controls[i];
                if (c->m_HitBoundsEpoch != epoch)
                    c->UpdateHitBounds();
                m_HoverBoxes[i] = c->m_HoverBounds;
            }
            m_HoverBoxesEpoch = epoch;
            m_HoverBoxesBlock = controls;
            m_HoverBoxesSize = count;
        }
        const ZURect<short>* boxes = m_HoverBoxes.data();
        for (size_t i = from; i < count; ++i)
            if (boxes[i].PointInRect(at))
                m_HoverCandidates.push_back(i);
        // Controls marked as hovered all stand in the hover list.
        const size_t found = m_HoverCandidates.size();
        // The redraw code's numbering gives the position here, so no search through m_Controls is
        // needed. A control that is no longer in the list is passed over.
        for (ZCGUIControl* c : m_HoverList) {
            size_t position = 0;
            if (c->IsMouseOver() && ControlPosition(*c, position) && position >= from)
                m_HoverCandidates.push_back(position);
        }
        // The boxes alone come out sorted and without doubles. If they gave 4 and 9 and the
        // hovered controls add 2 and 9, sorting and removing doubles leaves 2, 4, 9.
        if (m_HoverCandidates.size() != found) {
            std::sort(m_HoverCandidates.begin(), m_HoverCandidates.end());
            m_HoverCandidates.erase(std::unique(m_HoverCandidates.begin(), m_HoverCandidates.end()),
                                    m_HoverCandidates.end());
        }
        return true;
    });
}

// ---- mouse up

int CStandardGUI_X::DoMouseUp(Event& event)
{
    // Ends the drawing state even if the edit modes or the touch test below take the event.
    m_Drag.mouseDraw = false;
    if (m_Alg != nullptr && m_Alg->IsEditModeEnabled() && m_EditModes != nullptr && m_EditModes->DoMouseUp(event))
        return eNoErr;
    if (!m_TouchMap.empty() && event.GetMouseClickCount() != 2 && event.GetMouseClickCount() != 5)
        return eNoErr;
    // The rectangle is emptied and a full redraw asked for, as an incremental stream would not
    // paint over the lines already shown.
    if (!m_Drag.selectRect.IsEmpty()) {
        m_Drag.selectRect = ZURect<short>();
        SetNeedToRedrawGUI();
    }
    if (!m_DragSelect) {
        if (m_PressedToolbarButton != nullptr)
            ModifyToolBarControlsOnMouseUp(event);
        else
            ModifyControlsOnMouseUp(event);
    }
    // While hidden, the cursor may have travelled far or been moved to a screen centre. Before it
    // is shown it goes to the place the current control names, or to where the button was pressed.
    if (!event.GetEventComingFromOtherWindowFlag() && m_CursorHidden && m_PluginView != nullptr) {
        const ZCPoint2D<short> local =
            m_CurrentControl != nullptr ? m_CurrentControl->GetCursorPosOnRelease() : m_Drag.mouseDownPoint;
        ZCPoint2D<short> global = local;
        PVM::PVMLocalToGlobal(m_PluginView, local, global);
        Utils::MoveCursor(global);
        Utils::ShowCursor();
    }
    // The gesture's state is cleared only after the release handlers ran, because they still read
    // m_CursorHidden, m_CaptureMouseUpEvent and m_PressedToolbarButton.
    m_CursorHidden = false;
    ReleaseMouseDownParams();
    PrepareCurrSelectedList();
    m_DragSelect = false;
    m_Drag.mouseButtonDown = false;
    m_CaptureMouseUpEvent = false;
    m_PressedToolbarButton = nullptr;
    if (!event.GetEventComingFromOtherWindowFlag())
        PVM::PVMReleaseCapture();
    // Recorded last, so that the undo entry holds the values after the handlers and releases have
    // run.
    RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoMouseUp);
    return eNoErr;
}

int CStandardGUI_X::ModifyToolBarControlsOnMouseUp(Event& event)
{
    if (m_PressedToolbarButton == nullptr)
        return eNoErr;
    ZTBufferChain* chain = m_PressedToolbarButton->MouseUpSelf(event);
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

int CStandardGUI_X::ModifyControlsOnMouseUp(Event& event)
{
    if (m_Drag.textEntryPending) {
        // A mouse up that arrives while the text box is already open must not open a second one.
        if (!m_TextEntryActive)
            TrackTextInput(event, true);
        // The double click's gesture ends here too, whatever the entry did.
        const std::vector<ZCGUIControl*> selected = m_SelectedControls;
        for (ZCGUIControl* c : selected)
            c->Release();
        return eNoErr;
    }
    if (m_CurrentControl == nullptr)
        return eNoErr;
    // Outside the current control with the cursor visible no MouseUp is
    // sent, but the gesture still ends: the host must not keep a touch.
    const bool mouseUp =
        m_CursorHidden || m_CaptureMouseUpEvent || m_CurrentControl->IsInside(event.GetMouseLocation());
    ZTBufferChain* chain = nullptr;
    // A copy, since MouseUp and Release call into the controls, which may change the selection
    // during the loop.
    const std::vector<ZCGUIControl*> selected = m_SelectedControls;
    for (ZCGUIControl* c : selected) {
        if (mouseUp)
            chain = ChainBuffers(chain, c->MouseUp(event));
        c->Release();
    }
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// Called at mouse up and also at the next mouse down, in case the up never came. After a regular
// release the list is empty and the second call does nothing.
void CStandardGUI_X::ReleaseMouseDownParams()
{
    // Keys, a draw or a deleted control may have changed the selection since.
    const std::vector<uint32_t> touched = std::move(m_Drag.touchedParams);
    // A moved-from vector is not guaranteed to be empty, so it is cleared. The list is emptied
    // before the releases, and a call that comes back here during one of them finds nothing to
    // release twice.
    m_Drag.touchedParams.clear();
    if (m_Alg != nullptr)
        for (uint32_t id : touched)
            m_Alg->Release(id);
}

// The position comes from the given control, else from the current one, and without either from
// the point of the last mouse down.
int CStandardGUI_X::ShowAndCenterCursor(ZCGUIControl* control)
{
    ZCGUIControl* c = control != nullptr ? control : m_CurrentControl;
    const ZCPoint2D<short> local = c != nullptr ? c->GetCursorPosOnRelease() : m_Drag.mouseDownPoint;
    ZCPoint2D<short> global = local;
    if (m_PluginView != nullptr)
        PVM::PVMLocalToGlobal(m_PluginView, local, global);
    Utils::MoveCursor(global);
    Utils::ShowCursor();
    m_CursorHidden = false;
    return eNoErr;
}

// ---- wheel

int CStandardGUI_X::DoMouseWheel(Event& event)
{
    // The wheel is ignored during a text entry, a touch or a drag, as it replaces the current
    // control and resets the accumulators and limits those rely on.
    if (m_TextEntryActive || !m_TouchMap.empty() || m_Drag.mouseButtonDown)
        return eNoErr;
    ModifyControlsOnMouseWheel(event);
    RecordUndo(Undo::eInsertCoalesce, Undo::eUndoMouseWheel);
    return eNoErr;
}

// Makes quick turning move further. Events less than 200 ms apart get a step of 32 - 0.15 * ms in
// place of their own size: 17 at 100 ms and close to 2 near the end of the window. Slower events
// and the very first one keep their step.
void CStandardGUI_X::AccelerateMouseWheel(ZCPoint2D<double>& delta)
{
    const UMicroseconds now;
    const uint64_t elapsed = uint64_t(now) - uint64_t(m_LastWheelTime);
    if (uint64_t(m_LastWheelTime) != 0 && elapsed < 200000) {
        const double ms = static_cast<double>(elapsed) / 1000.0;
        const double step = 32 - 0.15 * ms;
        const double sign = (delta.x < 0 || delta.y < 0) ? -1.0 : 1.0;
        // A zero component stays zero, so acceleration does not add movement on the axis that the
        // wheel did not turn.
        if (delta.x != 0)
            delta.x = sign * step;
        if (delta.y != 0)
            delta.y = sign * step;
    }
    m_LastWheelTime = now;
}

// A wheel event has no mouse down that could prepare the limits, so they are collected here from
// the current states of the selected controls and then used to cut the step. Registrations whose
// modifiers do not match the keys held do not count.
void CStandardGUI_X::LimitsRectMouseWheel(Event& event, ZCPoint2D<double>& delta, bool hasHorizontal, bool hasVertical)
{
    LimitsRect_Reset();
    ZURect<double>& limits = m_Drag.limits[AltIndex(event)];
    const bool vertical = event.GetMouseWheelAxis() == PVM::eMouseWheelVertical;
    for (ZCGUIControl* c : m_SelectedControls) {
        bool cv = false, ch = false;
        for (const ZCParamRegistrationData& r : c->GetParamDataVec()) {
            cv = cv || IsVerticalKind(r);
            ch = ch || IsHorizontalKind(r);
        }
        for (const ZCParamRegistrationData& r : c->GetParamDataVec()) {
            if (!r.GetRegisterInfo().CompareParamModifiers(event.GetKeyModifiers()))
                continue;
            if (r.GetParam() == nullptr || m_Alg == nullptr)
                continue;
            if ((m_Alg->GetParamFlags(r.GetParamID()) & 0x2000) != 0 || c->GetControlFlag(eSetOppositeNextState))
                continue;
            const double v = r.GetParam() != nullptr ? m_Alg->GetParamState(r.GetParamID()) : 0;
            // Follows the axis choice made for the target: a registration of the other axis counts
            // only if its control has none for the wheel's own axis. With a vertical wheel, a
            // purely horizontal slider adds its state to left and right, while a control with both
            // kinds adds just the vertical one.
            const bool takeV = vertical ? IsVerticalKind(r) : (IsVerticalKind(r) && !ch);
            const bool takeH = vertical ? (IsHorizontalKind(r) && !cv) : IsHorizontalKind(r);
            if (takeV) {
                limits.top = std::min(limits.top, v);
                limits.bottom = std::max(limits.bottom, v);
            }
            if (takeH) {
                limits.left = std::min(limits.left, v);
                limits.right = std::max(limits.right, v);
            }
        }
    }
    (void)hasHorizontal;
    (void)hasVertical;
    // If no state was collected the range is still inverted and lets ordinary steps pass.
    LimitsRect_Update(limits, delta);
}

// Finds the control the wheel acts on, selects it, turns the notch into a step on one axis and
// sends that to the selected controls. The undo step is added first, before any value changes.
int CStandardGUI_X::ModifyControlsOnMouseWheel(Event& event)
{
    AddUndoEventForSaveableSelectedControllers();
    m_Drag.horizontalRegIndex = m_Drag.verticalRegIndex = 0;
    m_CurrentControl = nullptr;
    m_Drag.horizontalAccumulator = m_Drag.verticalAccumulator = 0;
    const ZCPoint2D<short> at = event.GetMouseLocation();
    auto hasKind = [](ZCGUIControl* c) {
        for (const ZCParamRegistrationData& r : c->GetParamDataVec())
            if (IsVerticalKind(r) || IsHorizontalKind(r))
                return true;
        return false;
    };
    ZCGUIControl* target = nullptr;
    bool byMovement = false;
    for (ZCGUIControl* c : m_Controls)
        if (!c->IsDisabled() && hasKind(c) && c->IsPointInside(at, &event)) {
            target = c;
            break;
        }
    // The wider movement rect is tried only when no control contains the point, so a direct hit
    // wins wherever it stands in the list.
    if (target == nullptr)
        for (ZCGUIControl* c : m_Controls)
            if (!c->IsDisabled() && hasKind(c) && c->IsPointInsideMovementRect(at)) {
                target = c;
                byMovement = true;
                break;
            }
    std::vector<CSelectable*> clicked;
    // The point lies outside such a control, so collecting what is under the pointer would miss
    // it. It has to be put into the list by hand.
    if (byMovement)
        clicked.push_back(target);
    GetFilteredClickedList(clicked, target != nullptr, at, event);
    if (target == nullptr) {
        return eNoErr;
    }
    // Set after the selection was adjusted, so that the resolution below is that of the control
    // under the wheel.
    m_CurrentControl = target;

    ZCPoint2D<double> delta;
    const auto& regs = target->GetParamDataVec();
    const double notch = event.GetMouseWheelDelta();
    const bool vertical = event.GetMouseWheelAxis() == PVM::eMouseWheelVertical;
    int chosen = -1;
    bool chosenVertical = vertical;
    // Gives the first registration of an axis, or -1. If the wheel's own axis has none, the other
    // one is used: a vertical wheel over a purely horizontal slider finds -1, then the horizontal
    // entry, and the notch goes to delta.x.
    auto first = [&regs](bool v) {
        for (unsigned i = 0; i < regs.size(); ++i)
            if (v ? IsVerticalKind(regs[i]) : IsHorizontalKind(regs[i]))
                return static_cast<int>(i);
        return -1;
    };
    chosen = first(vertical);
    if (chosen < 0) {
        chosen = first(!vertical);
        chosenVertical = !vertical;
    }
    bool hasV = first(true) >= 0, hasH = first(false) >= 0;
    if (chosen >= 0) {
        if (chosenVertical) {
            delta.y = notch;
            m_Drag.verticalRegIndex = static_cast<unsigned>(chosen);
        } else {
            delta.x = notch;
            m_Drag.horizontalRegIndex = static_cast<unsigned>(chosen);
        }
    }
    const bool whole = chosen >= 0 && m_Alg != nullptr && regs[chosen].GetParam() != nullptr &&
                       m_Alg->GetParamType(regs[chosen].GetParamID()) == eParamTypeDiscrete;
    MouseDelta_RestrictToAxis(delta, Held(event, eModifierControl));
    // A discrete parameter moves by one state per event whatever the size of the notch: 3 becomes
    // 1 and -0.5 becomes -1. It is neither converted nor accelerated.
    if (whole) {
        if (delta.x != 0)
            delta.x = delta.x > 0 ? 1 : -1;
        if (delta.y != 0)
            delta.y = delta.y > 0 ? 1 : -1;
    } else {
        // The conversion comes first because acceleration replaces the size of the step. In the
        // other order the accelerated step would be converted as if it were pixels.
        MouseDelta_ActiveControlChangeResolution(delta);
        AccelerateMouseWheel(delta);
    }
    LimitsRectMouseWheel(event, delta, hasH, hasV);
    if (m_PressedToolbarButton != nullptr)
        return eNoErr;
    ZTBufferChain* chain = nullptr;
    ZURect<double>& limits = m_Drag.limits[AltIndex(event)];
    // A copy, because the MouseWheel hooks may change the selection while the loop runs.
    const std::vector<ZCGUIControl*> selected = m_SelectedControls;
    for (ZCGUIControl* c : selected)
        chain = ChainBuffers(chain, c->MouseWheel(event, delta.x, delta.y, &limits));
    ExecuteAndDisposeBuffer(chain);
    return eNoErr;
}

// ---- keys

ZTBufferChain* CStandardGUI_X::PassEventToSelectedControls(Event& event, bool& consumed)
{
    // Passes the key to the selected controls and makes sure that touches begun by the key end
    // with it. What was touched is noted before the call, because afterwards an older touch, such
    // as one from a drag, could not be told from a new one.
    ZTBufferChain* chain = nullptr;
    const std::vector<ZCGUIControl*> selected = m_SelectedControls;
    for (ZCGUIControl* c : selected) {
        ZCAutomationControl* automation = nullptr;
        bool touchedBefore = false;
        if (c->IsAutomatable() && m_Alg != nullptr) {
            automation = m_Alg->GetAutomationControlByName(c->GetNamePtr());
            touchedBefore = automation != nullptr && automation->GetTouched();
        }
        // A key press is a gesture of its own: the gestures it opens end
        // with it, those open before it stay open.
        std::vector<ZCAutomationControl*> untouched;
        // Looks at the automation controls led by any of this control's parameters, since a key
        // may touch others than the one that bears the control's name.
        if (m_Alg != nullptr) {
            ZCAutomationManager& manager = m_Alg->GetAutomationManager();
            for (const ZCParamRegistrationData& r : c->GetParamDataVec())
                for (int32_t i = 0; i < manager.GetNumAutomationControllers(); ++i) {
                    ZCAutomationControl* a = manager.GetAutomationControl(i);
                    if (a->GetLeadParamID() == r.GetParamID() && !a->GetTouched())
                        untouched.push_back(a);
                }
        }
        chain = ChainBuffers(chain, c->Key(event, consumed));
        // The control's own touch is released through the control. The loop below then ends what
        // is still touched, and its second test avoids a further notice for those this call has
        // already released.
        if (automation != nullptr && !touchedBefore && automation->GetTouched())
            c->Release();
        for (ZCAutomationControl* a : untouched)
            if (a->GetTouched())
                a->NotifyRelease();
    }
    return chain;
}

// The GUI's own keys come first, and the selected controls see the key only if it was not
// consumed. A chain counts as consumption even if nobody said so, and just in that case is an undo
// entry recorded.
int CStandardGUI_X::ModifyControlsOnKey(Event& event, bool& consumed)
{
    AddUndoEventForSaveableSelectedControllers();
    ZTBufferChain* chain = ModifyControlsOnKeySelf(event, consumed);
    if (!consumed)
        chain = ChainBuffers(chain, PassEventToSelectedControls(event, consumed));
    if (chain != nullptr) {
        ExecuteAndDisposeBuffer(chain);
        consumed = true;
        RecordUndo(Undo::eInsertCoalesce, Undo::eUndoKeyOrText);
    }
    return eNoErr;
}

int CStandardGUI_X::DoKey(Event& event, bool& consumed)
{
    consumed = false;
    ModifyControlsOnKey(event, consumed);
    const char ch = event.GetKeyChar();
    // In ASCII the range from '-' to '9' holds minus, dot, slash and the digits. Without the slash
    // these are the characters that can begin a number, so typing one opens the text box of the
    // current control.
    if (m_DirectText && !consumed && ch >= '-' && ch <= '9' && ch != '/') {
        if (m_PluginView != nullptr)
            PVM::PVMSetCapture(m_PluginView);
        if (!m_SelectedControls.empty() && !Held(event, eModifierControl) && !m_TextEntryActive) {
            consumed = TrackTextInput(event, false);
            RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoKeyOrText);
        }
    }
    // This runs whether or not the key was consumed above.
    switch (static_cast<int>(event.GetKeyCode())) {
    case PVM::eKeyEscape:
    case PVM::eKeyReturn:
    case PVM::eKeyClear:
        if (!m_SelectedControls.empty()) {
            GoHome(true);
            PrepareCurrSelectedList();
            consumed = true;
        }
        break;
    case PVM::eKeyTab:
        if (m_CurrentControl != nullptr) {
            m_CurrentControl->DoTab(DirectionFromTabModifiers(event));
            PrepareCurrSelectedList();
            consumed = true;
        }
        break;
    case PVM::eKeyDown:
    case kKeyF6:
        // The down arrow shares this case with F6 and does nothing here unless Control is held.
        if (event.GetKeyCode() == kKeyF6 || Held(event, eModifierControl)) {
            tlGS::ZCGraphicStreamBinaryWriter writer(0);
            // Streams on files carry every block inline.
            writer.SetDataPtrThreshold(UINT32_MAX);
            // GetDrawInstructions counts the redraw counter down. The saved value is put back so
            // that writing the files does not use up a redraw meant for the view.
            const int redraw = m_RedrawCounter;
            SetNeedToRedrawGUI();
            GetDrawInstructions(writer);
            m_RedrawCounter = redraw;
            WriteGraphicStreamToFile(writer, "gs");
            WriteGraphicStreamToFile(writer, "yaml");
        }
        break;
    case PVM::eKeyHelp:
        LaunchHelpFile();
        consumed = true;
        break;
    default:
        break;
    }
    return eNoErr;
}

// ---- text entry

bool CStandardGUI_X::TrackTextInput(Event& event, bool fromMouse)
{
    // Runs the text box in a loop. A refused text opens the box again, a Tab key carries on with
    // the next control that takes text, and the other keys end the entry. The pending flag is
    // cleared on each way out; otherwise the next mouse up would open the box again.
    ZCGUIControl* control = m_CurrentControl;
    if (control == nullptr || m_SelectedControls.empty() || !control->CanEnterText()) {
        m_Drag.textEntryPending = false;
        return true;
    }
    Utils::ResetCursor();
    ZCFixedString<127> text;
    if (fromMouse)
        control->GetValueWinText(text);
    else {
        // The key that opened the box becomes its first character. It must not be selected, or the
        // next key would replace it; a value opened by mouse is selected so that typing does
        // replace it.
        const char typed[2] = {event.GetKeyChar(), 0};
        text = typed;
    }
    bool selectAll = fromMouse;
    const bool other = event.GetEventComingFromOtherWindowFlag();
    ZSPluginView* view = other ? event.GetParentViewRef() : m_PluginView;
    const ZCPoint2D<short> offset = ViewOffset(event);
    for (;;) {
        ZURect<short> r = control->GetValueRect();
        if (other)
            r.Offset(offset.x, offset.y);
        else
            r.Offset(static_cast<short>(-offset.x), static_cast<short>(-offset.y));
        PVM::TolvaTextDismissalKey key = PVM::eTextDismissalNone;
        // The flag is set just while the box is open. The mouse, wheel and key handlers test it,
        // so events that arrive meanwhile do not change values or open a second box.
        m_TextEntryActive = true;
        PVM::ActivateTextBox(view, {r.left, r.top},
                             {static_cast<short>(r.right - r.left), static_cast<short>(r.bottom - r.top)}, text, key,
                             selectAll, control->GetAcceptableCharactersForTextEntry(), 127);
        m_TextEntryActive = false;
        // Only the keys from Enter to ControlTab accept the text, which relies on their order in
        // the enum. Any other way of closing the box drops what was typed.
        if (key < PVM::eTextDismissalEnter || key > PVM::eTextDismissalControlTab)
            break;
        if (!text.empty() || control->GetControlFlag(eReceiveEmptyTextEntry)) {
            ETranslateTextRetType result = eTranslateTextRejected;
            ZTBufferChain* chain = control->EnterText(text, result);
            // A text that was not accepted and gave no chain is shown again, selected, after a
            // beep. If there is a chain it is carried out even without acceptance.
            if (result != eTranslateTextAccepted && chain == nullptr) {
                Utils::DefaultSystemBeep();
                selectAll = true;
                continue;
            }
            ExecuteAndDisposeBuffer(chain);
            const auto& regs = control->GetParamDataVec();
            // Typing has no mouse down or up, so touch, value and release are sent as one short
            // gesture. The chain has to run before this for the notice to carry the new value.
            if (m_Alg != nullptr && !regs.empty()) {
                const unsigned lead = control->GetLeadParamIndex() < regs.size() ? control->GetLeadParamIndex() : 0;
                const uint32_t id = regs[lead].GetParamID();
                m_Alg->Touch(id);
                m_Alg->NotifyParamValue(id);
                m_Alg->Release(id);
            }
        }
        // Return also gives up the selection; the switch below then takes its default branch and
        // ends the entry.
        if (key == PVM::eTextDismissalReturn) {
            GoHome(true);
            PrepareCurrSelectedList();
        }
        ENeighbors direction;
        switch (key) {
        case PVM::eTextDismissalTab:
            direction = static_cast<ENeighbors>(2);
            break;
        case PVM::eTextDismissalShiftTab:
            direction = static_cast<ENeighbors>(0);
            break;
        case PVM::eTextDismissalControlShiftTab:
            direction = static_cast<ENeighbors>(1);
            break;
        case PVM::eTextDismissalControlTab:
            direction = static_cast<ENeighbors>(3);
            break;
        default:
            m_Drag.textEntryPending = false;
            return true;
        }
        ZCGUIControl* next = nullptr;
        ZCGUIControl* walk = control;
        // Follows the neighbours until one can take text and has a value to show. The number of
        // steps is limited to the number of controls, so neighbours that form a ring without a
        // text field cannot hold the loop forever.
        for (size_t step = 0; step < m_Controls.size() && walk != nullptr; ++step) {
            walk = dynamic_cast<ZCGUIControl*>(walk->DoTab(direction));
            if (walk == nullptr)
                break;
            ZCFixedString<127> value;
            if (walk->CanEnterText() && walk->GetValueWinText(value)) {
                next = walk;
                text = value;
                break;
            }
        }
        if (next == nullptr)
            break;
        PrepareCurrSelectedList();
        m_CurrentControl = control = next;
        // Closes the undo entry for the value just typed before a new one is prepared for the next
        // control, so that each field can be undone on its own.
        RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoKeyOrText);
        AddUndoEventForSaveableSelectedControllers();
        selectAll = true;
    }
    m_Drag.textEntryPending = false;
    return true;
}

TOLVA_END_NAMESPACE
