#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"

#include <algorithm>
#include <atomic>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTStandardGUICreator> gCreator{nullptr};

template <class T> void Erase(std::vector<T*>& list, const void* item)
{
    list.erase(std::remove_if(list.begin(), list.end(), [item](T* p) { return p == item; }), list.end());
}
} // namespace

CStandardGUI_X::CStandardGUI_X(ZTResContainerType*& container)
    : CDrawable(container), m_GUIResKey("GUIXML", 1000), m_WSAddress("ws://127.0.0.1:6985"), m_Skins(*this)
{
}

CStandardGUI_X::~CStandardGUI_X() = default;

void CStandardGUI_X::SetNeedToRedrawGUI()
{
    // One stream for each of the two buffers the host may draw into.
    m_RedrawCounter = 2;
}

void CStandardGUI_X::PresetModified(EPluginSetup setup)
{
    if (m_Alg == nullptr)
        return;
    const EPluginSetup absolute = m_Alg->GetAbsoluteSetup(setup);
    if (absolute < 0 || absolute >= 32 || (m_ModifiedSetups & (1u << absolute)) != 0)
        return;
    if (setup == m_Alg->GetActiveSetup())
        m_ModifiedSetups |= 1u << absolute;
    SetupTitleChanged(absolute);
}

ZCGUIControl* CStandardGUI_X::GetControlPtrByName(const char* name)
{
    auto it = GetControlIterByName(name);
    return it != m_Controls.end() ? *it : nullptr;
}

ZCGUIControl* CStandardGUI_X::GetControlPtrByIndex(int index)
{
    return index >= 0 && static_cast<size_t>(index) < m_Controls.size() ? m_Controls[index] : nullptr;
}

int CStandardGUI_X::GetControlIndexByName(const char* name)
{
    auto it = GetControlIterByName(name);
    return it != m_Controls.end() ? static_cast<int>(it - m_Controls.begin()) : -1;
}

std::vector<ZCGUIControl*>::iterator CStandardGUI_X::GetControlIterByName(const char* name)
{
    if (name == nullptr)
        return m_Controls.end();
    return std::find_if(m_Controls.begin(), m_Controls.end(),
                        [name](ZCGUIControl* c) { return std::strcmp(c->GetNamePtr(), name) == 0; });
}

ZCGUIControl* CStandardGUI_X::GetTemplateControlPtrByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (ZCGUIControl* c : m_TemplateControls)
        if (std::strcmp(c->GetNamePtr(), name) == 0)
            return c;
    return nullptr;
}

int CStandardGUI_X::AddNewControl(ZCGUIControl* control, bool rebuild)
{
    if (control == nullptr)
        return eMemNullPointer;
    m_Controls.push_back(control);
    if (rebuild) {
        BuildSelectableList();
        PrepareCurrSelectedList();
    }
    return eNoErr;
}

int CStandardGUI_X::DeleteControl(ZCGUIControl* control, bool rebuild)
{
    auto it = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (control == nullptr || it == m_Controls.end())
        return -1;
    m_Controls.erase(it);
    // Whatever the caller asks, nothing may keep the freed pointer.
    ForgetControl(control);
    delete control;
    if (rebuild) {
        BuildSelectableList();
        PrepareCurrSelectedList();
    }
    return eNoErr;
}

void CStandardGUI_X::ForgetControl(ZCGUIControl* control)
{
    Erase(m_SelectableList, static_cast<CSelectable*>(control));
    Erase(m_SelectedControls, control);
    if (m_CurrentControl == control)
        m_CurrentControl = nullptr;
    if (m_PressedToolbarButton != nullptr && static_cast<ZCGUIControl*>(m_PressedToolbarButton) == control)
        m_PressedToolbarButton = nullptr;
    for (ZCGUIControl* c : m_Controls)
        c->ForgetControl(control);
    for (ZCGUIControl* c : m_TemplateControls)
        c->ForgetControl(control);
}

void CStandardGUI_X::BuildSelectableListSelf()
{
    for (ZCGUIControl* c : m_Controls)
        m_SelectableList.push_back(c);
    m_OwnHomeLevel = 3;
    m_SelectedLevel = 2;
    m_ListHomeLevel = 0;
    SetMinMax(0, 3);
    GoHome(true);
}

void CStandardGUI_X::PrepareCurrSelectedList()
{
    m_SelectedControls.clear();
    for (ZCGUIControl* c : m_Controls)
        if (c->GetSelection() > m_ListHomeLevel)
            m_SelectedControls.push_back(c);
}

void CStandardGUI_X::DoOnAllControls(const std::function<void(ZCGUIControl*)>& action)
{
    if (!action)
        return;
    for (ZCGUIControl* c : m_Controls)
        action(c);
}

void CStandardGUI_X::DoOnSomeControls(const std::function<void(ZCGUIControl*)>& action,
                                      const std::function<bool(ZCGUIControl*)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c))
            action(c);
}

void CStandardGUI_X::DoOnSomeControlsByLeadParam(const std::function<void(ZCGUIControl*)>& action,
                                                 const std::function<bool(uint32_t)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c->GetLeadParamID()))
            action(c);
}

void CStandardGUI_X::DoOnControlRegistrationsByControlName(
    const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
    const std::function<bool(const char*)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        if (predicate(c->GetNamePtr()))
            for (ZCParamRegistrationData& r : c->GetParamDataVec())
                action(c, &r);
}

void CStandardGUI_X::DoOnControlRegistrationsByParam(
    const std::function<void(ZCGUIControl*, ZCParamRegistrationData*)>& action,
    const std::function<bool(uint32_t)>& predicate)
{
    if (!action || !predicate)
        return;
    for (ZCGUIControl* c : m_Controls)
        for (ZCParamRegistrationData& r : c->GetParamDataVec())
            if (predicate(r.GetParamID()))
                action(c, &r);
}

void CStandardGUI_X::SetWSAddress(const char* address)
{
    m_WSAddress = address != nullptr ? address : "";
}

ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* CStandardGUI_X::ChainBuffers(ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* first,
                                                                  ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    cALGORITHM* algorithm = GetAlg();
    return algorithm != nullptr ? algorithm->ChainBufs(first, second) : nullptr;
}

void SetStandardGUICreator(ZTStandardGUICreator creator)
{
    gCreator.store(creator);
}

ZTStandardGUICreator GetStandardGUICreator()
{
    return gCreator.load();
}

TOLVA_END_NAMESPACE
