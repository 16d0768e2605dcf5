/*
 * A button that steps its parameters once when pressed and keeps stepping while held, plus a
 * toggle that switches between a fixed state and off. MouseDownSelf makes the first step, resets
 * the counters and starts the timer; YourCallbackFunc then repeats the step at intervals taken
 * from m_Rates, moving along that list as the times in m_WhenToChangeRates pass. Dragging merely
 * records the position that the next tick tests, and MouseUpSelf stops the timer. FinishCreateSelf
 * must see the lists after reading, because it replaces unusable ones with defaults.
 */
#include "controls/CIncDec.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cmath>
#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

using Detail::IsNamed;

// Turns away NaN and infinity as well as zero and negative values.
bool FinitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

bool AllFinitePositive(const std::vector<double>& list)
{
    for (double v : list)
        if (!FinitePositive(v))
            return false;
    return true;
}

} // namespace

CIncDec::CIncDec(CStandardGUI_X* gui) : CToggle_X(gui), Utils::ZCTimer(kIncDecDefaultTimerInterval)
{
    m_ControlClass = "IncDec";
}

// The timer part is built anew from the other's interval instead of being copied.
CIncDec::CIncDec(const CIncDec& other)
    : CToggle_X(other), Utils::ZCTimer(other.GetInterval()), m_Constant(other.m_Constant), m_Inside(other.m_Inside),
      m_MousePos(other.m_MousePos), m_Elapsed(other.m_Elapsed), m_Ticks(other.m_Ticks), m_RateIndex(other.m_RateIndex),
      m_Rates(other.m_Rates), m_WhenToChangeRates(other.m_WhenToChangeRates)
{
}

CIncDec::~CIncDec()
{
    // Before the control part goes: no tick may reach a half-destroyed button.
    Stop();
}

ZCBaseControl* CIncDec::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CIncDec(*this);
        // Done on the finished copy, after all constructors have run.
        copy->PostClone();
        return copy;
    });
}

// A list of n rates needs n - 1 change times, one for each move to the next rate: three rates go
// with two times. If either list fails, both are replaced, so their lengths keep matching.
void CIncDec::FinishCreateSelf()
{
    CToggle_X::FinishCreateSelf();
    // Rates and change times that cannot be waited for are as wrong as
    // lists of the wrong lengths.
    const bool valid = !m_Rates.empty() && m_Rates.size() == m_WhenToChangeRates.size() + 1 &&
                       AllFinitePositive(m_Rates) && AllFinitePositive(m_WhenToChangeRates);
    if (valid)
        return;
    Detail::NoThrowCode([&] {
        m_Rates.assign(std::begin(kIncDecDefaultRates), std::end(kIncDecDefaultRates));
        m_WhenToChangeRates.assign(1, kIncDecDefaultWhenToChangeRate);
        return eNoErr;
    });
}

void CIncDec::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Constant")) {
                XML::ReadFromXML_Float(child, m_Constant);
            } else if (IsNamed(child, "Resolution")) {
                // A tick of no length would fire on every pump.
                double seconds = kIncDecDefaultTimerInterval;
                XML::ReadFromXML_Float(child, seconds);
                SetInterval(FinitePositive(seconds) ? seconds : kIncDecDefaultTimerInterval);
            } else if (IsNamed(child, "Rates")) {
                // Emptied first so that the values read replace the old list and do not add to it.
                m_Rates.clear();
                XML::ReadFromXML_Float_Vector(child, m_Rates);
            } else if (IsNamed(child, "WhenToChangeRates")) {
                m_WhenToChangeRates.clear();
                XML::ReadFromXML_Float_Vector(child, m_WhenToChangeRates);
            }
        }
        return eNoErr;
    });
    // The base class goes over the same element afterwards for its own settings.
    CToggle_X::ReadFromXMLWithAlgSelf(element, algorithm);
}

XML::CXMLElement* CIncDec::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        auto constant = std::make_unique<XML::CXMLElement>("Constant", m_Constant);
        element->push_back(constant.get());
        // Given up only after push_back has returned; if that throws, the unique_ptr still frees
        // the element.
        constant.release();
        auto resolution = std::make_unique<XML::CXMLElement>("Resolution", GetInterval());
        element->push_back(resolution.get());
        resolution.release();
        if (!m_Rates.empty())
            XML::WriteToXML_Float_Vector(m_Rates, XML::AppendNewElement(*element, "Rates"));
        if (!m_WhenToChangeRates.empty())
            XML::WriteToXML_Float_Vector(m_WhenToChangeRates, XML::AppendNewElement(*element, "WhenToChangeRates"));
        return eNoErr;
    });
    return CToggle_X::WriteToXMLWithAlgSelf(element, algorithm);
}

// Moves each registered parameter by m_Constant to its next different value, as a mouse-down
// without modifier keys, and joins the resulting buffers into one chain for the caller to send.
ZTBufferChain* CIncDec::UpdateValue()
{
    const bool none[kModifierCount] = {false, false, false, false};
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations)
        chain = Chain(chain, r.OffsetParamValueToNextDifferentValue(m_Constant, eRegisterMouseDown, none));
    return chain;
}

// The first step happens at once and its chain goes back to the caller. The counters are cleared
// before Start, so each press begins again at the slowest position in the list, index 0.
ZTBufferChain* CIncDec::MouseDownSelf(Event& event, Limits*, bool&)
{
    ZTBufferChain* chain = nullptr;
    if (event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft]) {
        m_MousePos = event.GetMouseLocation();
        m_Pushed = true;
        m_Inside = true;
        chain = UpdateValue();
        m_RateIndex = 0;
        m_Elapsed = 0.0;
        m_Ticks = 0;
        Start();
    }
    // Asked for with any mouse button, not just the left one.
    if (m_GUI != nullptr)
        m_GUI->SetCaptureMouseUpEvent(true);
    return chain;
}

// Changes no value; the next tick decides whether the pointer is still inside.
ZTBufferChain* CIncDec::MouseDragSelf(Event& event, double, double, Limits*)
{
    m_MousePos = event.GetMouseLocation();
    return nullptr;
}

ZTBufferChain* CIncDec::MouseUpSelf(Event&)
{
    Stop();
    m_Pushed = false;
    return nullptr;
}

// Ticks have no caller to hand a chain to, so it is sent from here, through the GUI if there is
// one.
void CIncDec::ExecuteAndDispose(ZTBufferChain* chain)
{
    if (chain == nullptr)
        return;
    if (m_GUI != nullptr) {
        m_GUI->ExecuteAndDisposeBuffer(chain);
        return;
    }
    for (const ZCParamRegistrationData& r : m_Registrations)
        if (r.GetAlgorithm() != nullptr) {
            r.GetAlgorithm()->SendAndFreeBuffers(chain, 0, true);
            // One algorithm takes the whole chain; going on would send and free it again.
            return;
        }
}

// One timer tick. Time goes on counting while the pointer is outside the button, but no step is
// made there, so a step may follow on the first tick after it comes back.
void CIncDec::YourCallbackFunc()
{
    const double interval = GetInterval();
    ++m_Ticks;
    m_Elapsed += interval;
    // Right and bottom edges count as outside.
    const bool inside = m_DrawableRect.left <= m_MousePos.x && m_MousePos.x < m_DrawableRect.right &&
                        m_DrawableRect.top <= m_MousePos.y && m_MousePos.y < m_DrawableRect.bottom;
    if (inside != m_Inside || m_Pushed != inside)
        SetNeedToRedrawControl();
    m_Inside = inside;
    m_Pushed = inside;
    if (!inside || m_Rates.empty())
        return;
    // Stays on the last rate if the index has run past the list.
    const size_t index = static_cast<size_t>(m_RateIndex) < m_Rates.size() ? size_t(m_RateIndex) : m_Rates.size() - 1;
    if (m_Elapsed < m_Rates[index])
        return;
    ExecuteAndDispose(UpdateValue());
    m_Elapsed = 0.0;
    // Measured from the press, in ticks. With an interval of 0.25, rates 0.5 and 0.25 and a change
    // time of 1.0, steps come at ticks 2 and 4; at tick 4 the time is 4 * 0.25 = 1.0, so from then
    // on each tick steps. Once the rate equals the last one the index stays put.
    if (m_Rates[index] != m_Rates.back() && index < m_WhenToChangeRates.size() &&
        m_WhenToChangeRates[index] <= m_Ticks * interval)
        ++m_RateIndex;
}

// The fixed-state toggle.

CFixedStateToggleWithOff::CFixedStateToggleWithOff(CStandardGUI_X* gui) : CToggle_X(gui) {}
CFixedStateToggleWithOff::CFixedStateToggleWithOff(const CFixedStateToggleWithOff& other) = default;
CFixedStateToggleWithOff::~CFixedStateToggleWithOff() = default;

ZCBaseControl* CFixedStateToggleWithOff::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CFixedStateToggleWithOff(*this);
        copy->PostClone();
        return copy;
    });
}

// Each registration is judged by its own parameter's state, so one click may switch some on and
// others off.
ZTBufferChain* CFixedStateToggleWithOff::MouseDownSelf(Event& event, Limits*, bool&)
{
    const bool* modifiers = event.GetKeyModifiers();
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& r : m_Registrations) {
        if (NeedToResetParam(modifiers, r))
            continue;
        cALGORITHM* algorithm = r.GetAlgorithm();
        const uint32_t id = r.GetParamID();
        if (algorithm == nullptr || !algorithm->IsParamIndex(id))
            continue;
        // With a fixed state of 3, a parameter in state 1 is offset through its registration,
        // while one already in state 3 is asked to go to 0.
        if (r.GetFixedState() != algorithm->GetParamState(id))
            chain = Chain(chain, r.OffsetParamValue(1, eRegisterMouseDown, modifiers));
        else
            chain = Chain(chain, algorithm->UpdateParamRequestState(id, 0));
    }
    return chain;
}

TOLVA_END_NAMESPACE
