// The kinds of toolbar buttons: what each sends, and when.
#include "algorithm/cALGORITHM.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCStaticText.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <memory>
#include <new>

// Turns mouse and touch events on toolbar buttons into Broadcast_Execute calls, or into LoadOrSave
// for load and save. The simple buttons act on a release inside, some before and some after the
// base X_CToolbarButton::MouseUpSelf, and return its chain. Load, save and side chain act on the
// press and leave the release empty; a touch runs both when the finger lifts. The reset button
// also keeps a list of parameter registrations, filled from XML, which its release resets.
TOLVA_BEGIN_NAMESPACE

namespace {

// A touch on a button that acts from its mouse-down: a press and a release.
ZTBufferChain* TouchAsClick(X_CToolbarButton& button, X_CToolbarButton::Event& event)
{
    // The press gets null limits, which the MouseDownSelf of the three callers leaves unused. Its
    // handled flag and return value are dropped; those presses return null, so no chain is lost.
    bool handled = false;
    button.MouseDownSelf(event, nullptr, handled);
    return button.MouseUpSelf(event);
}

} // namespace

// Actions on a release inside, before the base mouse-up.

ZTBufferChain* X_CSwitchButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event)) {
        // With Control held the release asks for the rename and not the switch, so one click sends
        // one of the two.
        if (event.GetKeyModifiers()[eModifierControl])
            Broadcast_ExecuteRenameSetup();
        else
            Broadcast_ExecuteSwitch();
    }
    return X_CToolbarButton::MouseUpSelf(event);
}

ZTBufferChain* X_CCopyButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event))
        Broadcast_ExecuteCopy();
    return X_CToolbarButton::MouseUpSelf(event);
}

ZTBufferChain* X_CHelpButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event))
        Broadcast_ExecuteHelp();
    return X_CToolbarButton::MouseUpSelf(event);
}

ZTBufferChain* X_CPluginSpecificButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event)) {
        // Listeners get the first text, or m_Name when there is none or it is empty. Only the
        // first is looked at: an empty text followed by "B" sends m_Name.
        if (m_Texts.empty() || m_Texts.front().empty())
            Broadcast_ExecutePluginSpecific(m_Name);
        else
            Broadcast_ExecutePluginSpecific(m_Texts.front());
    }
    return X_CToolbarButton::MouseUpSelf(event);
}

void X_CPrevPresetButton::FinishCreate()
{
    // Goes straight to ZCGUIControl, so nothing that X_CToolbarButton::FinishCreate does is run
    // here. The next, load and reset buttons do the same; the preset loader does not.
    ZCGUIControl::FinishCreate();
}

ZTBufferChain* X_CPrevPresetButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event))
        Broadcast_ExecutePrevPreset();
    return X_CToolbarButton::MouseUpSelf(event);
}

void X_CNextPresetButton::FinishCreate()
{
    ZCGUIControl::FinishCreate();
}

ZTBufferChain* X_CNextPresetButton::MouseUpSelf(Event& event)
{
    if (IsEventInside(event))
        Broadcast_ExecuteNextPreset();
    return X_CToolbarButton::MouseUpSelf(event);
}

// Actions after the base mouse-up.

ZTBufferChain* X_CAboutButton::MouseUpSelf(Event& event)
{
    // The chain is kept across the broadcast: listeners run after the base mouse-up, and its
    // result is still what the caller gets.
    ZTBufferChain* chain = X_CToolbarButton::MouseUpSelf(event);
    if (IsEventInside(event))
        Broadcast_ExecuteAbout();
    return chain;
}

ZTBufferChain* X_CHtmlViewButton::MouseUpSelf(Event& event)
{
    ZTBufferChain* chain = X_CToolbarButton::MouseUpSelf(event);
    if (IsEventInside(event))
        Broadcast_ExecuteOpenHtmlView();
    return chain;
}

// Load and save: the menu opens from the mouse-down, a touch acts as a click.

ZTBufferChain* X_CSaveButton::TouchDown(Event&, Limits*, bool&)
{
    // Nothing happens at touch-down because TouchUp runs the press itself; acting here too would
    // call LoadOrSave twice for one touch.
    return nullptr;
}

ZTBufferChain* X_CSaveButton::TouchUp(Event& event)
{
    return TouchAsClick(*this, event);
}

ZTBufferChain* X_CSaveButton::MouseDownSelf(Event& event, Limits*, bool& handled)
{
    // The whole action sits in the press. The two flags set save apart from load, which passes
    // false for both.
    handled = false;
    LoadOrSave(event, true, true);
    return nullptr;
}

ZTBufferChain* X_CSaveButton::MouseUpSelf(Event&)
{
    // The base is not called, so the release after LoadOrSave does nothing, on a click or at the
    // end of TouchAsClick.
    return nullptr;
}

void X_CLoadButton::FinishCreate()
{
    ZCGUIControl::FinishCreate();
}

ZTBufferChain* X_CLoadButton::TouchDown(Event&, Limits*, bool&)
{
    return nullptr;
}

ZTBufferChain* X_CLoadButton::TouchUp(Event& event)
{
    return TouchAsClick(*this, event);
}

ZTBufferChain* X_CLoadButton::MouseDownSelf(Event& event, Limits*, bool& handled)
{
    handled = false;
    LoadOrSave(event, false, false);
    return nullptr;
}

ZTBufferChain* X_CLoadButton::MouseUpSelf(Event&)
{
    return nullptr;
}

// Side chain.

ZTBufferChain* X_CSideChainButton::TouchDown(Event&, Limits*, bool&)
{
    return nullptr;
}

ZTBufferChain* X_CSideChainButton::TouchUp(Event& event)
{
    return TouchAsClick(*this, event);
}

ZTBufferChain* X_CSideChainButton::MouseDownSelf(Event&, Limits*, bool&)
{
    // The bitmap mode serves as the on/off state: idle asks for on, selection for off, and another
    // mode sends nothing. The mode is not changed here, so two presses with no change from
    // elsewhere between them send the same value.
    if (m_BmpMode == e_bmpIdle)
        Broadcast_ExecuteSideChainActive(true);
    else if (m_BmpMode == eBMPSelectionMode)
        Broadcast_ExecuteSideChainActive(false);
    return nullptr;
}

ZTBufferChain* X_CSideChainButton::MouseDragSelf(Event& event, double dx, double dy, Limits* limits)
{
    // Skips the drag handling of X_CToolbarButton and goes to ZCGUIControl directly.
    return ZCGUIControl::MouseDragSelf(event, dx, dy, limits);
}

ZTBufferChain* X_CSideChainButton::MouseUpSelf(Event&)
{
    return nullptr;
}

// Preset loader.

void X_CPresetLoader::FinishCreate()
{
    X_CToolbarButton::FinishCreate();
    auto* window = new (std::nothrow) ZCStaticText(ContainerVariable());
    // If the allocation fails the button stays usable as the base made it, only without a text
    // window.
    if (window == nullptr)
        return;
    SetTextWin(window);
    // Shows the last text, where X_CPluginSpecificButton sends the first: of "A" and "B" it shows
    // "B".
    window->SetText(m_Texts.empty() ? "" : m_Texts.back().c_str());
}

ZTBufferChain* X_CPresetLoader::MouseDownSelf(Event&, Limits*, bool&)
{
    // Press and release only swap the bitmap mode; neither sends a broadcast or calls the base.
    SetBMPMode(eBMPSelectionMode);
    return nullptr;
}

ZTBufferChain* X_CPresetLoader::MouseUpSelf(Event&)
{
    SetBMPMode(e_bmpIdle);
    return nullptr;
}

// Reset.

void CToolReset_X::FinishCreate()
{
    ZCGUIControl::FinishCreate();
}

void CToolReset_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr || algorithm == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* list : *element) {
            if (list == nullptr || std::strcmp(list->GetNameText(), "ParameterList") != 0)
                continue;
            for (const XML::CXMLElement* param : *list) {
                if (param == nullptr || std::strcmp(param->GetNameText(), "Param") != 0)
                    continue;
                ZCFixedString<127> name;
                if (!param->GetAttrib("Name", name))
                    continue;
                const uint32_t id = algorithm->GetParamIDFromName(name.c_str());
                // The unsigned compare drops a negative answer as well: -1 would become
                // 4294967295, which no parameter count exceeds. An unusable entry is skipped and
                // the rest are still read.
                if (id >= algorithm->GetNumParams())
                    continue;
                ZCParamRegistrationData registration(algorithm, id, false, ZCRegisterInfo());
                registration.ReadFromXMLForGUI(param, ContainerVariable(), m_DrawableRect);
                Register(registration);
            }
        }
        return eNoErr;
    });
}

XML::CXMLElement* CToolReset_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        // The unique_ptr holds the list until it is known to have entries; an empty one is freed
        // with it and no ParameterList is written.
        auto list = std::make_unique<XML::CXMLElement>("ParameterList", "");
        for (const ZCParamRegistrationData& registration : m_Registrations) {
            auto* param = new XML::CXMLElement("Param", "");
            list->push_back(param);
            registration.WriteToXML(param, m_DrawableRect);
        }
        if (!list->empty())
            element->push_back(list.release());
        return eNoErr;
    });
    return element;
}

ZTBufferChain* CToolReset_X::MouseUpSelf(Event& event)
{
    X_CToolbarButton::MouseUpSelf(event);
    // The base mouse-up has run whatever the position; a release outside the drawable rectangle
    // resets nothing and tells no listener.
    if (!m_DrawableRect.PointInRect(event.GetMouseLocation()))
        return nullptr;
    // The flag is up only while the registrations reset and is lowered before the broadcast, so
    // listeners run after both. With no registrations the result is null, but the reset is still
    // broadcast.
    SetNeedToResetParams(true);
    ZTBufferChain* chain = nullptr;
    for (ZCParamRegistrationData& registration : m_Registrations)
        chain = Chain(chain, registration.Reset());
    SetNeedToResetParams(false);
    Broadcast_ExecuteReset();
    return chain;
}

TOLVA_END_NAMESPACE
