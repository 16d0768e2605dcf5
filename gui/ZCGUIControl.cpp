/*
 * Turns mouse, wheel, key, text and touch input on one on-screen control into changes of the
 * parameters registered to it, and tracks its hit areas, disabled mode and redraw requests. The
 * input handlers do the shared work and then pass control to a hook ending in Self, which a
 * subclass can use for its own part. Handlers that change parameters return the resulting buffers
 * joined into one chain, where null means nothing was produced. FinishCreate must run once the
 * GUI's other controls exist, because it turns stored names into pointers. A press has to come
 * before a drag, since the drag compares the value with the one stored at the press.
 */
#include "gui/ZCGUIControl.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/UtilsCursors.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "params/ZCParam_Base.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

// Tested against a parameter's GetFlags() in IsCyclicControl(); one registered parameter carrying
// this bit makes the whole control cyclic.
constexpr unsigned kCyclicContinuousFlag = 0x2000;
// The first and second GUI cursors (resources 1228 and 1229).
constexpr int kCursorFirst = 0;
constexpr int kCursorSecond = 1;

// The container variable of controls made without a GUI.
ZTResContainerType* gNoContainer = nullptr;

// Returns a reference to the pointer variable, not a copy of the pointer, so whoever keeps the
// reference sees a container that is assigned later. Controls without a GUI all share
// gNoContainer.
ZTResContainerType*& ContainerOf(CStandardGUI_X* gui)
{
    if (gui != nullptr && gui->ResourceContainer() != nullptr)
        return *gui->ResourceContainer();
    return gNoContainer;
}

bool NoAlwaysDrawOf(const CStandardGUI_X* gui)
{
    return gui != nullptr && (gui->GetGUIFlags() & eGUIFlagNoAlwaysDraw) != 0;
}

// The rectangle is taken by value, so the caller's own is untouched and must be assigned from the
// result. Offsets are narrowed to short, the coordinate type used here.
ZURect<short> Moved(ZURect<short> rect, int dx, int dy)
{
    rect.Offset(static_cast<short>(dx), static_cast<short>(dy));
    return rect;
}

// NaN and infinities become 0, which the handlers treat as no movement. Without this, one bad
// delta could spread through the arithmetic into a parameter value.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Clears a registration's own Primary flag while it lives.
class StPrimaryCleared {
public:
    // The old flag is read in the initializer list, before the body clears it, so the destructor
    // can put back exactly what was there.
    explicit StPrimaryCleared(ZCParamRegistrationData& r) : m_R(r), m_Was(r.GetRegisterModifier(eModifierControl))
    {
        m_R.SetRegisterModifier(eModifierControl, false);
    }
    ~StPrimaryCleared() { m_R.SetRegisterModifier(eModifierControl, m_Was); }
    StPrimaryCleared(const StPrimaryCleared&) = delete;
    StPrimaryCleared& operator=(const StPrimaryCleared&) = delete;

private:
    // Held by reference, so the registration has to outlive the guard; the loops below create one
    // guard per iteration for that reason.
    ZCParamRegistrationData& m_R;
    bool m_Was;
};

// Clears the event's Primary flag while it lives.
class StEventPrimaryCleared {
public:
    explicit StEventPrimaryCleared(PluginViewManager::ZCEventData& e) : m_E(e)
    {
        // The full set of modifiers is saved and later written back, so a change made to another
        // modifier during the guard's life is undone as well.
        m_E.GetAllKeyModifiers(m_Saved);
        m_E.SetKeyModifier(eModifierControl, false);
    }
    ~StEventPrimaryCleared() { m_E.SetAllKeyModifiers(m_Saved); }
    StEventPrimaryCleared(const StEventPrimaryCleared&) = delete;
    StEventPrimaryCleared& operator=(const StEventPrimaryCleared&) = delete;

private:
    PluginViewManager::ZCEventData& m_E;
    bool m_Saved[kModifierCount];
};

bool IsDisplayOnly(const ZCParamRegistrationData& r)
{
    return r.GetRegisterFlag(eRegisterDisplayOnly);
}

// Has to hold before GetAlgorithm() is dereferenced with this registration's parameter ID: it
// covers both a missing algorithm and an index the algorithm does not know.
bool HasParam(const ZCParamRegistrationData& r)
{
    return r.GetAlgorithm() != nullptr && r.GetAlgorithm()->IsParamIndex(r.GetParamID());
}

} // namespace

// Construction and copies.

ZCGUIControl::ZCGUIControl(CStandardGUI_X* gui)
    : CDrawable(ContainerOf(gui)), ZCMouseHover(NoAlwaysDrawOf(gui)), m_BackgroundImages(ContainerOf(gui)),
      m_ForegroundImages(ContainerOf(gui)), m_SelectionImages(ContainerOf(gui), kSelectLevelCount),
      m_AlphaSelection(ContainerOf(gui)), m_ScaleMarksMask(ContainerOf(gui)), m_AdditionalImages(ContainerOf(gui)),
      m_AcceptableCharacters("0123456789.+-"), m_GUI(gui), m_GeneralRect1(m_DrawableRect),
      m_GeneralRect2(m_DrawableRect)
{
}

// Copies go member by member, so the dependent lists of a copy point at the same controls as the
// source; those controls are not duplicated.
ZCGUIControl::ZCGUIControl(const ZCGUIControl& other) = default;
ZCGUIControl& ZCGUIControl::operator=(const ZCGUIControl& other) = default;
// A set mark means the GUI still lists this control for redraw or hover. It is unlisted here so
// that the GUI does not keep a pointer to a destroyed object.
ZCGUIControl::~ZCGUIControl()
{
    if (m_GUI != nullptr && (m_ListMarks.redraw || m_ListMarks.hover))
        m_GUI->UnlistControl(*this);
}

// The result is a newly allocated object that the caller has to take over, or null if the copy
// could not be made.
ZCBaseControl* ZCGUIControl::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new ZCGUIControl(*this); });
}

// Callers get the variable itself, with gNoContainer standing in when the base class has none, so
// the reference is valid in both cases.
ZTResContainerType*& ZCGUIControl::ContainerVariable() const
{
    ZTResContainerType** container = CDrawable::ResourceContainer();
    return container != nullptr ? *container : gNoContainer;
}

bool ZCGUIControl::GUIFlag(uint32_t flag) const
{
    return m_GUI != nullptr && (m_GUI->GetGUIFlags() & flag) != 0;
}

// Null counts as an empty chain, so callers can start from nullptr and fold in one result after
// another. The order of arguments is passed on unchanged: buffers already collected go first.
ZTBufferChain* ZCGUIControl::Chain(ZTBufferChain* first, ZTBufferChain* second) const
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    if (m_GUI != nullptr)
        return m_GUI->ChainBuffers(first, second);
    // Without a GUI the registrations' algorithm joins them.
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.GetAlgorithm() != nullptr)
            return r.GetAlgorithm()->ChainBufs(first, second);
    return first;
}

// The GUI's algorithm takes precedence; otherwise the first registration that has one decides. The
// result can be null, and FinishCreate checks for that.
cALGORITHM* ZCGUIControl::GetAlgorithm() const
{
    if (m_GUI != nullptr && m_GUI->GetAlg() != nullptr)
        return m_GUI->GetAlg();
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.GetAlgorithm() != nullptr)
            return r.GetAlgorithm();
    return nullptr;
}

// Life.

void ZCGUIControl::FinishCreate()
{
    if (m_GUI != nullptr) {
        Detail::NoThrowCode([&] {
            // Names that match no control are skipped, so the pointer list may be shorter than the
            // name list.
            for (const ZCFixedString<63>& name : m_DependentNames)
                if (ZCGUIControl* c = m_GUI->GetControlPtrByName(name.c_str()))
                    m_Dependents.push_back(c);
            // Draw dependents are looked up only under this GUI flag. Without it this step adds
            // none, and SetNeedToRedrawControl() then has just the control itself to mark.
            if (GUIFlag(eGUIFlagNoAlwaysDraw))
                for (const ZCFixedString<63>& name : m_DrawDependentNames)
                    if (ZCGUIControl* c = m_GUI->GetControlPtrByName(name.c_str()))
                        m_DrawDependents.push_back(c);
            return 0;
        });
        if (!m_FatherName.empty())
            m_FatherControl = m_GUI->GetControlPtrByName(m_FatherName.c_str());
    }
    // A step direction of -1 reverses drags, wheel moves and arrow keys alike. It is applied only
    // if at least one registration is discrete or the control is cyclic; a purely continuous
    // control keeps its direction.
    if (GetControlFlag(eSetOppositeNextState)) {
        bool discrete = false;
        for (const ZCParamRegistrationData& r : m_Registrations)
            discrete = discrete || r.IsActiveControllerParameterDiscrete();
        if (discrete || IsCyclicControl())
            m_StepDirection = -1.0;
    }
    if (GetControlFlag(eHasDynamicGUI_OnInit)) {
        cALGORITHM* algorithm = GetAlgorithm();
        // The control is frozen only if the plug-in path is valid and the named folder is found
        // relative to the plug-in's parent directory. A path error or a failure during the check
        // counts as not frozen, so the control stays visible.
        const bool frozen = algorithm != nullptr && Detail::NoThrow(false, [&] {
                                const FM::ZCStPath& file = algorithm->GetCD().pluginFilePath;
                                if (file.GetError() != eNoErr)
                                    return false;
                                const FM::ZCStPath folder(file.GetParentDirectory().c_str());
                                return Utils::IsExistSpecificDiagnosticsFolder(folder, "FreezeDynamicGUI_Controls");
                            });
        if (frozen)
            Hide();
    }
    // The names have been turned into pointers by now and are not needed again.
    m_DependentNames.clear();
    SetSelection(0, true);
    // The subclass hook runs after the links, step direction and initial selection are set, so it
    // can rely on them; the redraw request follows so that it covers whatever the hook changes.
    FinishCreateSelf();
    SetNeedToRedrawControl();
}

void ZCGUIControl::SetControlFlag(const char* name, bool on)
{
    if (name == nullptr)
        return;
    // Compares only the first 19 characters, the full length of this literal, so a longer name
    // with the same beginning matches too. This name belongs to the selectable flags and is not
    // handed to the base class.
    if (std::strncmp(name, "NoMultipleSelection", 19) == 0) {
        SetSelectableFlag(eSelectableNoMultipleSelection, on);
        return;
    }
    // The base class goes first because SetDisabled() and ClearDisabled() below look at the hidden
    // flag when they decide on visibility.
    ZCBaseControl::SetControlFlag(name, on);
    if (std::strncmp(name, "Hidden", 6) == 0) {
        if (on) {
            Hide();
            SetDisabled();
        } else {
            Show();
            ClearDisabled();
        }
    }
}

// Disabled modes.

bool ZCGUIControl::IsDisabled() const
{
    return m_Disabled;
}

// The selection range shrinks to 0..0 while disabled. Hiding is optional and depends on the
// control's flags.
void ZCGUIControl::SetDisabled()
{
    m_Disabled = true;
    SetMinMax(0, 0);
    if (GetControlFlag(eHideWhenDisabled) || GetControlFlag(eHidden))
        Hide();
}

// Brings back the range 0..m_MaxSelection. The control is shown again only if disabling was what
// hid it; one that carries the hidden flag stays hidden.
void ZCGUIControl::ClearDisabled()
{
    m_Disabled = false;
    SetMinMax(0, m_MaxSelection);
    if (GetControlFlag(eHideWhenDisabled) && !GetControlFlag(eHidden))
        Show();
}

// A registration without a valid parameter counts as enabled and makes the answer false. With no
// registrations the loop finds no objection and the answer is true.
bool ZCGUIControl::IsAllRegisteredParamsDisabled() const
{
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (!HasParam(r) || r.GetAlgorithm()->GetParamDisabledMode(r.GetParamID()) == 0)
            return false;
    return true;
}

// The index matters only in the mode that follows one registration; there an index out of range
// gives false. The mode that needs all parameters disabled ignores it.
bool ZCGUIControl::ShouldDisableGUIControl(unsigned index) const
{
    switch (m_DisableMode) {
    case eDisableWhenRequested: {
        if (index >= m_Registrations.size() || !HasParam(m_Registrations[index]))
            return false;
        const ZCParamRegistrationData& r = m_Registrations[index];
        return r.GetAlgorithm()->GetParamDisabledMode(r.GetParamID()) != 0;
    }
    case eDisableWhenAllDisabled:
        return IsAllRegisteredParamsDisabled();
    default:
        return false;
    }
}

void ZCGUIControl::UpdateDisabledMode(int index)
{
    if (GetControlFlag(eIgnoreDisableMode) || index < 0)
        return;
    const bool disable = ShouldDisableGUIControl(static_cast<unsigned>(index));
    // Stops when nothing changes, so repeated updates do not reset the selection range or the
    // visibility again and again.
    if (disable == m_Disabled)
        return;
    if (disable)
        SetDisabled();
    else
        ClearDisabled();
}

void ZCGUIControl::UpdatePointer(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    // Only the image work is skipped for a hidden control or a GUI without images. The value and
    // label are refreshed regardless, so they are current when the control is shown again.
    if (!IsHidden() && !GUIFlag(eGUIFlagNoImages))
        UpdatePointerSelf(index);
    ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    r.UpdateValue();
    r.UpdateLabel();
    SetNeedToRedrawControl();
}

// Redraw marks and highlight.

void ZCGUIControl::SetNeedToRedrawControlOnly()
{
    // The mark lasts for two calls of UpdateRedrawControl(): 2, 1, 0. A request that arrives while
    // the count is 1 leaves it at 1 rather than starting over.
    if (m_RedrawCount == 0)
        m_RedrawCount = 2;
    // The mark tells whether the control is already in the GUI's redraw list, which keeps it from
    // being listed twice.
    if (!m_ListMarks.redraw && m_GUI != nullptr)
        m_GUI->ListControlToRedraw(*this);
}

void ZCGUIControl::SetNeedToRedrawControl()
{
    // Dependents are marked through the variant that does not look at their own dependents.
    // Marking therefore goes one level deep, and two controls that depend on each other cannot
    // recurse without end.
    for (ZCGUIControl* c : m_DrawDependents)
        if (c != nullptr)
            c->SetNeedToRedrawControlOnly();
    SetNeedToRedrawControlOnly();
}

bool ZCGUIControl::NeedToRedrawControl() const
{
    return m_RedrawCount != 0;
}

void ZCGUIControl::UpdateRedrawControl()
{
    // Stops at zero, so an extra call cannot wrap or go negative and leave the control marked.
    if (m_RedrawCount != 0)
        --m_RedrawCount;
}

void ZCGUIControl::SetControlHighlightInfo(bool notify, bool highlighted)
{
    m_Highlighted = highlighted;
    if (notify)
        SetSelectionSelf();
}

// No check for duplicates is made, so adding a control twice stores it twice; ForgetControl()
// removes all its entries. If the list cannot grow, the error does not reach the caller.
void ZCGUIControl::AddDependentPtr(ZCGUIControl* control)
{
    Detail::NoThrowCode([&] {
        m_Dependents.push_back(control);
        return 0;
    });
}

// Geometry.

ZURect<short> ZCGUIControl::GetBounds() const
{
    return m_DrawableRect;
}

void ZCGUIControl::Move(int x, int y)
{
    // Both offsets must be computed before m_DrawableRect changes, because the other rectangles
    // move by the same amount. With the corner at left 10, top 20, Move(15, 18) gives dx 5 and dy
    // -2.
    const int dy = y - m_DrawableRect.top;
    const int dx = x - m_DrawableRect.left;
    m_DrawableRect = Moved(m_DrawableRect, dx, dy);
    GeometryChanged();
    m_GeneralRect1 = Moved(m_GeneralRect1, dx, dy);
    m_GeneralRect2 = Moved(m_GeneralRect2, dx, dy);
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (r.HasImageWin())
            r.SetImageRect(Moved(r.GetImageRect(), dx, dy));
        for (ZCStaticText* w : {r.GetValueWin(), r.GetUnitsWin(), r.GetLabelWin()})
            if (w != nullptr)
                w->SetDrawableRect(Moved(w->GetDrawableRect(), dx, dy));
        if (ZCGraphDataBase* graph = r.GetGraphDataFromParam())
            graph->SetDrawableRect(Moved(graph->GetDrawableRect(), dx, dy));
    }
}

void ZCGUIControl::Resize(int width, int height)
{
    // The old bounds are kept for the comparisons below. Only rectangles that matched the whole
    // control follow the new size; a text window or graph with its own placement stays as it is.
    // With left 10 and width 50 the new right edge is 60.
    const ZURect<short> before = m_DrawableRect;
    ZURect<short> after = before;
    after.right = static_cast<short>(before.left + width);
    after.bottom = static_cast<short>(before.top + height);
    m_DrawableRect = after;
    GeometryChanged();
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (r.GetImageRect() == before)
            r.SetImageRect(after);
        for (ZCStaticText* w : {r.GetValueWin(), r.GetUnitsWin(), r.GetLabelWin()})
            if (w != nullptr && w->GetDrawableRect() == before)
                w->SetDrawableRect(after);
        if (ZCGraphDataBase* graph = r.GetGraphDataFromParam())
            if (graph->GetDrawableRect() == before)
                graph->SetDrawableRect(after);
    }
}

// The first registration with a value window wins. The fallback, m_LeadIndex, may lie outside the
// list when there are no registrations, so callers have to check the index.
unsigned ZCGUIControl::WhichParamIndexCanEnterText() const
{
    for (unsigned i = 0; i < m_Registrations.size(); ++i)
        if (m_Registrations[i].GetValueWin() != nullptr)
            return i;
    return m_LeadIndex;
}

ZURect<short> ZCGUIControl::GetValueRect()
{
    ZURect<short> rect = m_DrawableRect;
    const unsigned index = WhichParamIndexCanEnterText();
    if (index < m_Registrations.size())
        if (const ZCStaticText* w = m_Registrations[index].GetValueWin())
            rect = w->GetTextWinRect();
    // The hook receives the rectangle by reference and can replace the default, which is the text
    // area of the value window or else the whole control.
    GetValueRectSelf(rect);
    return rect;
}

ZURect<short> ZCGUIControl::GetMovementRect() const
{
    return m_AlphaSelection.GetBoundRect();
}

ZURect<short> ZCGUIControl::GetMouseDragRect() const
{
    return ZURect<short>(0, 0, 500, 500);
}

// Only the first registration with a value window is considered. True says that such a window
// exists; if its registration has no valid parameter, the output is left untouched.
bool ZCGUIControl::GetValueWinText(ZCFixedStringBase& out) const
{
    for (const ZCParamRegistrationData& r : m_Registrations) {
        if (r.GetValueWin() == nullptr)
            continue;
        if (HasParam(r))
            r.GetAlgorithm()->GetParamValueString(r.GetParamID(), out);
        return true;
    }
    return false;
}

bool ZCGUIControl::CanEnterText() const
{
    if (!GetControlFlag(eReciveTextEntery))
        return false;
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.GetValueWin() != nullptr)
            return true;
    return false;
}

bool ZCGUIControl::CanExecuteImmediately() const
{
    return CanEnterText();
}

ZCPoint2D<short> ZCGUIControl::GetCursorPosOnRelease() const
{
    return m_CursorPosOnRelease;
}

// Gives coordinates as the image masks expect them. A click at (25, 40) on a control whose corner
// is (10, 30) becomes (15, 10).
ZCPoint2D<short> ZCGUIControl::CalcRelativeClickPoint(const ZCPoint2D<short>& point) const
{
    return ZCPoint2D<short>(static_cast<short>(point.x - m_DrawableRect.left),
                            static_cast<short>(point.y - m_DrawableRect.top));
}

ZURect<short> ZCGUIControl::GetRectSelf(const ZURect<short>* rect) const
{
    return rect != nullptr ? *rect : m_DrawableRect;
}

ZURect<short> ZCGUIControl::GetSelectionBitmapRect() const
{
    return m_DrawableRect;
}

bool ZCGUIControl::IsPointInsideMovementRect(const ZCPoint2D<short>& point) const
{
    return GetMovementRect().PointInRect(point);
}

void ZCGUIControl::GetControllerAxes(bool& vertical, bool& horizontal) const
{
    vertical = IsRegisteredToType(eRegisterMouseVertical);
    horizontal = IsRegisteredToType(eRegisterMouseHorizontal);
}

bool ZCGUIControl::IsControllerOnTwoAxes() const
{
    bool vertical = false, horizontal = false;
    GetControllerAxes(vertical, horizontal);
    return vertical && horizontal;
}

// Accepts null as nothing pressed; otherwise the array must hold at least four entries.
bool ZCGUIControl::AreAnyModifiersPressed(const bool* four)
{
    return four != nullptr && (four[0] || four[1] || four[2] || four[3]);
}

bool ZCGUIControl::IsRegisteredToType(ERegisterType type) const
{
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.GetRegisterFlag(type))
            return true;
    return false;
}

bool ZCGUIControl::IsCyclicControl() const
{
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (const ZCParam_Base* p = r.GetParam())
            if ((p->GetFlags() & kCyclicContinuousFlag) != 0)
                return true;
    return false;
}

// One discrete parameter on a mouse axis rules high precision out, as does having no mouse axis.
// With a single axis the answer is true; with both, the flag decides.
bool ZCGUIControl::DoesControlSupportHighPrecision(const bool& flag) const
{
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.IsActiveControllerParameterDiscrete() &&
            (r.GetRegisterFlag(eRegisterMouseVertical) || r.GetRegisterFlag(eRegisterMouseHorizontal)))
            return false;
    bool vertical = false, horizontal = false;
    GetControllerAxes(vertical, horizontal);
    if (!vertical && !horizontal)
        return false;
    return flag || !(vertical && horizontal);
}

ZCPoint2D<double> ZCGUIControl::GetTouchDelta(const ZCPoint2D<short>& a, const ZCPoint2D<short>& b) const
{
    // Grows with the square of small distances and linearly beyond 4, keeping the sign: 2 becomes
    // 4, -3 becomes -9 and 10 becomes 40. The y operands are swapped compared with x, so y has the
    // opposite sign.
    auto weigh = [](double d) { return d * std::min(std::fabs(d), 4.0); };
    return ZCPoint2D<double>(weigh(double(a.x) - double(b.x)), weigh(double(b.y) - double(a.y)));
}

double ZCGUIControl::ConvertMouseDeltaFromPixelsToState(double pixels, double& accumulator, unsigned index,
                                                        short resolution)
{
    if (index >= m_Registrations.size())
        return 0.0;
    // Read only: the registration itself serves as well as a copy of it.
    const ZCParamRegistrationData& copy = m_Registrations[index];
    const double step = copy.UpdateMouseDeltaStep(pixels);
    if (copy.IsActiveControllerParameterDiscrete()) {
        // A NaN stored in the accumulator would spoil every later discrete step, so it is reset
        // and this movement is dropped.
        if (!std::isfinite(accumulator) || !std::isfinite(step)) {
            accumulator = 0.0;
            return 0.0;
        }
        accumulator += step;
        // Only whole units are paid out and the rest waits for the next movement. At 2.5 units k
        // is 2 and half a unit remains; at -1.5 units k is -1 and minus half a unit remains.
        // Truncating towards zero makes both directions behave alike.
        const double k = std::trunc(accumulator / kDiscreteDragUnits);
        accumulator -= kDiscreteDragUnits * k;
        return Finite(k * copy.GetActiveControllerParameterStateStep());
    }
    // An empty drag rectangle has no resolution to scale by.
    if (resolution <= 0)
        return 0.0;
    // Dragging over the full resolution runs through all states. With 100 states, a step of 5 and
    // a resolution of 200 the result is 2.5.
    return Finite(copy.GetNumStates() * step / resolution);
}

// Hit tests.

bool ZCGUIControl::IsInsideTested(const ZCPoint2D<short>& point)
{
    bool inside = false;
    if (m_DrawableRect.PointInRect(point)) {
        const ZCPoint2D<short> relative = CalcRelativeClickPoint(point);
        // Being within the rectangle is not enough: a transparent pixel of the selection image is
        // a miss, unless the flag below lets the scale marks mask count too.
        inside = !m_AlphaSelection.IsPixelTransparent(relative);
        if (!inside && GetControlFlag(eJumpToScaleMarks))
            inside = !m_ScaleMarksMask.IsPixelTransparent(relative);
    }
    if (inside || m_Registrations.empty() || GetControlFlag(eIgnoreMouseOnTextWin))
        return inside;
    for (const ZCParamRegistrationData& r : m_Registrations) {
        if (const ZCStaticText* w = r.GetValueWin())
            if (w->GetDrawableRect().PointInRect(point))
                return true;
        // An image rectangle equal to the control's own is left out, since accepting it would turn
        // the transparent pixels rejected above into hits.
        if (r.HasImageWin() && r.GetImageRect() != m_DrawableRect && r.GetImageRect().PointInRect(point))
            return true;
    }
    return false;
}

void ZCGUIControl::UpdateHitBounds()
{
    // Stores the epoch the bounds were computed for, so that a later comparison with
    // GeometryEpoch() shows whether the geometry has changed since.
    m_HitBoundsEpoch = GeometryEpoch();
    ZURect<short> bounds;
    bool any = false;
    auto add = [&](const ZURect<short>& r) {
        // Empty rectangles are left out so that they cannot stretch the union. The first one that
        // is not empty starts the bounds, because the default rectangle must not take part.
        if (r.IsEmpty())
            return;
        if (any)
            bounds.Union(r, bounds);
        else
            bounds = r;
        any = true;
    };
    add(m_DrawableRect);
    for (const ZCParamRegistrationData& r : m_Registrations) {
        if (const ZCStaticText* w = r.GetValueWin())
            add(w->GetDrawableRect());
        if (r.HasImageWin())
            add(r.GetImageRect());
    }
    m_HitBounds = any ? bounds : ZURect<short>();
    // A hidden control gets empty hover bounds but keeps its hit bounds.
    m_HoverBounds = IsHidden() ? ZURect<short>() : m_HitBounds;
}

bool ZCGUIControl::IsPointInsideSelf(const ZCPoint2D<short>& point, Event*)
{
    return IsInside(point);
}

// A control that refuses multiple selection is never caught by a selection rectangle, whatever the
// hook would answer.
bool ZCGUIControl::DoYouIntersect(const ZURect<short>& rect, Event* event)
{
    if (GetSelectableFlag(eSelectableNoMultipleSelection))
        return false;
    return DoYouIntersectSelf(rect, event);
}

bool ZCGUIControl::DoYouIntersectSelf(const ZURect<short>& rect, Event*)
{
    // With resource ID -1 overlapping the rectangle is enough. Otherwise the overlap must also
    // touch a pixel of the selection image that is not transparent.
    if (rect.IsIntersecting(m_DrawableRect) &&
        (m_AlphaSelection.GetResID() == -1 || AnalyzeIfSelectRectTouchesAlphaSelection(rect, nullptr)))
        return true;
    if (GetControlFlag(eIgnoreMouseOnTextWin))
        return false;
    for (const ZCParamRegistrationData& r : m_Registrations) {
        if (const ZCStaticText* w = r.GetValueWin())
            if (rect.IsIntersecting(w->GetDrawableRect()))
                return true;
        if (r.HasImageWin() && rect.IsIntersecting(r.GetImageRect()))
            return true;
    }
    return false;
}

bool ZCGUIControl::AnalyzeIfSelectRectTouchesAlphaSelection(const ZURect<short>& rect, const ZURect<short>* r)
{
    const ZURect<short> base = GetRectSelf(r);
    ZURect<short> area;
    if (!rect.GetIntersection(base, area))
        return false;
    // From here on the area is in image coordinates: a left edge of 30 with the base at 20 becomes
    // 10.
    area.Offset(static_cast<short>(-base.left), static_cast<short>(-base.top));
    if (area.IsEmpty())
        return false;
    // The last opaque pixel found is remembered. While a selection rectangle is being dragged it
    // often still covers that pixel, which saves the scan.
    if (area.PointInRect(m_LastAlphaHit))
        return true;
    // Pixels outside a decoded 4-byte image are transparent; an image that
    // cannot be read reports nothing transparent, so its first pixel hits.
    m_AlphaSelection.LoadPNGFromResource();
    if (!m_AlphaSelection.IsImageLoaded() || m_AlphaSelection.GetBytesPerPixel() != 4) {
        if (m_AlphaSelection.IsPixelTransparent(area.TopLeft()))
            return false;
        m_LastAlphaHit = area.TopLeft();
        return true;
    }
    const int width = m_AlphaSelection.GetWidth();
    const int height = m_AlphaSelection.GetHeight();
    // The control's rectangle can be larger than the image, so the area is clipped to the rows and
    // columns that exist before any pixel is read.
    const int top = std::max<int>(area.top, 0), bottom = std::min<int>(area.bottom, height);
    const int left = std::max<int>(area.left, 0), right = std::min<int>(area.right, width);
    for (int y = top; y < bottom; ++y) {
        const unsigned char* row = m_AlphaSelection.GetRow(static_cast<unsigned>(y));
        if (row == nullptr)
            continue;
        // Alpha is the last of the four bytes of a pixel, so for x = 5 byte 23 of the row is read.
        // Any value above zero counts as a hit.
        for (int x = left; x < right; ++x)
            if (row[std::size_t(x) * 4 + 3] != 0) {
                m_LastAlphaHit = ZCPoint2D<short>(static_cast<short>(x), static_cast<short>(y));
                return true;
            }
    }
    return false;
}

// Mouse and keys.

ZTBufferChain* ZCGUIControl::MouseOver(Event& event, bool inside, bool* out)
{
    ChangeCursor(event, inside, out);
    // Kept apart from the hover state, which is switched separately below.
    m_MouseOver = inside;
    // The GUI finds the controls marked as hovered in its hover list.
    if (inside && !m_ListMarks.hover && m_GUI != nullptr)
        m_GUI->ListHoveringControl(*this);
    if (inside)
        SetMouseHover();
    else
        ClearMouseHover();
    return MouseOverSelf(event, inside, out);
}

void ZCGUIControl::HoverActivated()
{
    if (!m_ListMarks.hover && m_GUI != nullptr)
        m_GUI->ListHoveringControl(*this);
}

void ZCGUIControl::ClearMouseHover()
{
    ZCMouseHover::ClearMouseHover();
}

void ZCGUIControl::ChangeCursor(Event&, bool inside, bool*)
{
    // The reset comes before the other checks, so leaving the control restores the cursor even if
    // this control would not have set one.
    if (!inside) {
        Utils::ResetCursor();
        return;
    }
    if (!GetControlFlag(eDisplayCursor) || m_LeadIndex >= m_Registrations.size() || m_GUI == nullptr)
        return;
    // Only the lead registration decides: a vertical one selects the second cursor, any other the
    // first.
    const bool vertical = m_Registrations[m_LeadIndex].GetRegisterFlag(eRegisterMouseVertical);
    Utils::SetCursor(m_GUI->GetGUICursor(vertical ? kCursorSecond : kCursorFirst));
}

ZTBufferChain* ZCGUIControl::MouseDown(Event& event, Limits* limits, bool& handled)
{
    // Swallows exactly one press: the flag is cleared as it is used, and nothing is touched or
    // recorded for that press.
    if (m_SkipNextMouseDown) {
        m_SkipNextMouseDown = false;
        return nullptr;
    }
    SetMouseDownOnHover();
    m_CursorPosOnRelease = event.GetMouseLocation();
    // Touching comes before the hook and the resets, so that the parameters are already held when
    // their values begin to change. Display-only registrations are passed over.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Touch();
    ZTBufferChain* chain = MouseDownSelf(event, limits, handled);
    const bool* modifiers = event.GetKeyModifiers();
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (!NeedToResetParam(modifiers, r))
            continue;
        // The mark is set only around Reset(), so code that runs during the reset can tell it from
        // an ordinary change.
        SetNeedToResetParams(true);
        chain = Chain(chain, r.Reset());
        SetNeedToResetParams(false);
    }
    // A double click on a control that accepts text is reported as not handled, even if the hook
    // claimed it.
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble && GetControlFlag(eReciveTextEntery) &&
        !m_Registrations.empty())
        handled = false;
    // Taken after the hook and the resets, so a change they made does not look like a drag in
    // MouseDrag(). Only the first registration is tracked.
    m_ValueAtMouseDown = m_Registrations.empty() ? 0.0 : m_Registrations.front().GetValue();
    m_SkipNextMouseDown = false;
    return chain;
}

// Widens the caller's limits to include the current values and changes no parameter, hence no
// buffers. If top and bottom both start at 0.5, values of 0.2 and 0.7 give top 0.2 and bottom 0.7.
ZTBufferChain* ZCGUIControl::MouseDownSelf(Event& event, Limits* limits, bool&)
{
    if (limits == nullptr)
        return nullptr;
    const bool* modifiers = event.GetKeyModifiers();
    for (const ZCParamRegistrationData& r : m_Registrations) {
        const double v = r.GetValue();
        if (r.IsRegisteredToType(eRegisterMouseVertical, modifiers) ||
            r.IsRegisteredToType(eRegisterMouseDrawHorizontal, modifiers)) {
            limits->top = std::min(limits->top, v);
            limits->bottom = std::max(limits->bottom, v);
        }
        if (r.IsRegisteredToType(eRegisterMouseHorizontal, modifiers) ||
            r.IsRegisteredToType(eRegisterMouseDrawVertical, modifiers)) {
            limits->left = std::min(limits->left, v);
            limits->right = std::max(limits->right, v);
        }
    }
    return nullptr;
}

ZTBufferChain* ZCGUIControl::MouseDrag(Event& event, double dx, double dy, Limits* limits)
{
    const double sx = m_StepDirection * Finite(dx);
    const double sy = m_StepDirection * Finite(dy);
    // Primary is cleared both here and, through the guard in the loop, in each registration, so
    // matching the modifiers does not depend on that key. Both come back when their scopes end;
    // the event's flag is still cleared while MouseDragSelf() runs.
    StEventPrimaryCleared cleared(event);
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        StPrimaryCleared primary(r);
        chain = Chain(chain, r.OffsetParamValue(sy, eRegisterMouseVertical, modifiers));
        chain = Chain(chain, r.OffsetParamValue(sx, eRegisterMouseHorizontal, modifiers));
    }
    // Remembers that the drag really changed the first value, so that MouseUp() does not add its
    // usual step on top.
    if (GetControlFlag(eNoMouseUpAfterDrag) && !m_Registrations.empty() &&
        m_Registrations.front().GetValue() != m_ValueAtMouseDown)
        m_DraggedAndChanged = true;
    return Chain(chain, MouseDragSelf(event, sx, sy, limits));
}

ZTBufferChain* ZCGUIControl::MouseUp(Event& event)
{
    if (m_SkipNextMouseUp) {
        m_SkipNextMouseUp = false;
        return nullptr;
    }
    // The normal step for registrations that act on release. It becomes 0 after a drag that
    // changed the value, and it is set before the hook runs so that the hook can see it.
    m_OffsetAtMouseUp = 1.0;
    SetMouseUpOnHover();
    // That click opens the MIDI popup.
    if (GetControlFlag(eCanAttachToMIDI) && event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonRight] &&
        event.GetMouseClickCount() == PluginViewManager::eClickSingle)
        return nullptr;
    if (m_DraggedAndChanged) {
        m_DraggedAndChanged = false;
        m_OffsetAtMouseUp = 0.0;
    }
    ZTBufferChain* chain = MouseUpSelf(event);
    m_CursorPosOnRelease -= event.GetParentWindowOffset();
    const bool* modifiers = event.GetKeyModifiers();
    for (ZCParamRegistrationData& r : m_Registrations) {
        chain = Chain(chain, r.OffsetParamValue(m_OffsetAtMouseUp, eRegisterMouseUp, modifiers));
        chain = Chain(chain, r.FinishDragParam());
    }
    return chain;
}

// A wheel move is a complete gesture: touch, change, finish and release all happen within this
// call, with no separate press or release event.
ZTBufferChain* ZCGUIControl::MouseWheel(Event& event, double dx, double dy, Limits* limits)
{
    SetMouseDownOnHover();
    const double sx = m_StepDirection * Finite(dx);
    const double sy = m_StepDirection * Finite(dy);
    {
        // The modifiers are compared here as they were given, before the guard below clears
        // Primary. With none pressed, all registrations that are not display-only are touched.
        const bool* given = event.GetKeyModifiers();
        const bool none = !AreAnyModifiersPressed(given);
        for (ZCParamRegistrationData& r : m_Registrations)
            if (!IsDisplayOnly(r) && (none || r.GetRegisterInfo().CompareParamModifiers(given)))
                r.Touch();
    }
    ZTBufferChain* chain = nullptr;
    {
        StEventPrimaryCleared cleared(event);
        const bool* modifiers = event.GetKeyModifiers();
        // Vertical types take sy and horizontal ones sx. All six are offered to each registration,
        // and the modifiers and type passed along let it pick what applies.
        const struct {
            ERegisterType type;
            double delta;
        } steps[] = {{eRegisterMouseVertical, sy}, {eRegisterMouseHorizontal, sx}, {eRegisterScrollX, sx},
                     {eRegisterScrollY, sy},       {eRegisterZoomX, sx},           {eRegisterZoomY, sy}};
        for (ZCParamRegistrationData& r : m_Registrations) {
            StPrimaryCleared primary(r);
            for (const auto& s : steps) {
                // If the movement is too small to change the real-world value, the parameter goes
                // to its next different value instead, so a single wheel notch still has a visible
                // effect.
                if (r.DoesNewStateChangeRealWorld(s.delta, s.type, modifiers))
                    chain = Chain(chain, r.OffsetParamValue(s.delta, s.type, modifiers));
                else
                    chain = Chain(chain, r.OffsetParamValueToNextDifferentValue(s.delta, s.type, modifiers));
            }
            chain = Chain(chain, r.FinishDragParam());
        }
        chain = Chain(chain, MouseWheelSelf(event, sx, sy, limits));
    }
    SetMouseUpOnHover();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Release();
    return chain;
}

ZTBufferChain* ZCGUIControl::MouseDraw(Event& event, double dx, double dy, Limits* limits)
{
    SetMouseDownOnHover();
    const bool* given = event.GetKeyModifiers();
    const bool none = !AreAnyModifiersPressed(given);
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r) && (none || r.GetRegisterInfo().CompareParamModifiers(given)))
            r.Touch();
    // Runs between touch and release, with the deltas exactly as they came in; the step direction
    // is left to the hook.
    ZTBufferChain* chain = MouseDrawSelf(event, dx, dy, limits);
    SetMouseUpOnHover();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Release();
    return chain;
}

ZTBufferChain* ZCGUIControl::Key(Event& event, bool& handled)
{
    const PluginViewManager::ZEKeyCode code = event.GetKeyCode();
    const bool* modifiers = event.GetKeyModifiers();
    const bool arrow = code == PluginViewManager::eKeyUp || code == PluginViewManager::eKeyDown ||
                       code == PluginViewManager::eKeyLeft || code == PluginViewManager::eKeyRight;
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        const double s = r.GetValue();
        double next = s;
        // Up and down also work for registrations that act on press or release, so button-like
        // controls can be operated from the keyboard.
        const bool vertical = r.IsRegisteredToType(eRegisterMouseVertical, modifiers) ||
                              r.IsRegisteredToType(eRegisterMouseDown, modifiers) ||
                              r.IsRegisteredToType(eRegisterMouseUp, modifiers);
        const bool horizontal = r.IsRegisteredToType(eRegisterMouseHorizontal, modifiers);
        // The offset is added to the current value. With value 3 and an offset of 1 the next is 4;
        // with a step direction of -1 the same key asks for the next state the other way.
        if (code == PluginViewManager::eKeyUp && vertical)
            next = s + r.OffsetToNextDifferentState(m_StepDirection);
        else if (code == PluginViewManager::eKeyDown && vertical)
            next = s + r.OffsetToNextDifferentState(-m_StepDirection);
        else if (code == PluginViewManager::eKeyLeft && horizontal)
            next = s + r.OffsetToNextDifferentState(-m_StepDirection);
        else if (code == PluginViewManager::eKeyRight && horizontal)
            next = s + r.OffsetToNextDifferentState(m_StepDirection);
        // An arrow key counts as handled once there is a registration, even if the value is at its
        // end and does not move.
        if (arrow)
            handled = true;
        if (next != s && std::isfinite(next)) {
            r.Touch();
            handled = true;
            SetKeyOnHover();
            chain = Chain(chain, r.SetParamValue(next, eRegisterNone, nullptr));
        }
    }
    return Chain(chain, KeySelf(event, handled));
}

// With no registrations the result argument is left as the caller set it.
ZTBufferChain* ZCGUIControl::EnterText(const ZCFixedStringBase& text, ETranslateTextRetType& result)
{
    if (m_Registrations.empty())
        return nullptr;
    return EnterTextSelf(text, result);
}

ZTBufferChain* ZCGUIControl::EnterTextSelf(const ZCFixedStringBase& text, ETranslateTextRetType& result)
{
    ZTBufferChain* chain = nullptr;
    // A separate loop, so that all parameters are held before the first one changes.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Touch();
    // The same text goes to all eligible registrations, and the result argument ends up as the
    // last of these calls leaves it.
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r) && HasParam(r))
            chain = Chain(chain, r.GetAlgorithm()->UpdateParamFromText(r.GetParamID(), text.c_str(), result));
    SetMouseUpOnHover();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Release();
    return chain;
}

// Touch.

ZTBufferChain* ZCGUIControl::TouchDown(Event& event, Limits* limits, bool& handled)
{
    // A leftover skip request would make MouseDown() swallow this touch, so it is dropped first;
    // TouchUp() does the same for the release.
    m_SkipNextMouseDown = false;
    if (IsRegisteredToType(eRegisterMouseVertical) || IsRegisteredToType(eRegisterMouseHorizontal))
        return MouseDown(event, limits, handled);
    return nullptr;
}

ZTBufferChain* ZCGUIControl::TouchDrag(Event& event, double dx, double dy, Limits* limits)
{
    return MouseDrag(event, dx, dy, limits);
}

ZTBufferChain* ZCGUIControl::TouchUp(Event& event)
{
    m_SkipNextMouseUp = false;
    if (IsRegisteredToType(eRegisterMouseVertical) || IsRegisteredToType(eRegisterMouseHorizontal))
        return MouseUp(event);
    return nullptr;
}

ZTBufferChain* ZCGUIControl::TouchPinchGesture(double first, double second)
{
    // There is no event here to take modifiers from, so the offsets are applied as if no key were
    // pressed.
    const bool none[kModifierCount] = {false, false, false, false};
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Touch();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (!r.GetRegisterFlag(eRegisterTouchPinchHorizontal))
            continue;
        chain = Chain(chain, r.OffsetParamValue(Finite(second), eRegisterTouchPinchVertical, none));
        chain = Chain(chain, r.OffsetParamValue(Finite(first), eRegisterTouchPinchHorizontal, none));
    }
    return chain;
}

// Counterpart of Release(). Both pass over display-only registrations by the same test, so the two
// stay balanced when called in pairs.
void ZCGUIControl::Touch()
{
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Touch();
}

void ZCGUIControl::Release()
{
    SetMouseUpOnHover();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!IsDisplayOnly(r))
            r.Release();
}

// The stored pointers do not own their controls, so this has to be called before a removed control
// could be used through them. The argument is only compared, never dereferenced.
void ZCGUIControl::ForgetControl(const ZCGUIControl* control)
{
    auto drop = [control](std::vector<ZCGUIControl*>& list) {
        list.erase(std::remove(list.begin(), list.end(), control), list.end());
    };
    drop(m_Dependents);
    drop(m_DrawDependents);
    if (m_FatherControl == control)
        m_FatherControl = nullptr;
}

TOLVA_END_NAMESPACE
