// The facade's members that hand out the instance's plug-in view, which its GUI holds.
#include "algorithm/CPublicAlg.h"

#include "algorithm/cALGORITHM.h"
#include "gui/CStandardGUI_X.h"
#include "views/ViewServices.h"

TOLVA_BEGIN_NAMESPACE

void* CPublicAlg::GetNativePluginView() const
{
    ZSPluginView* view = GetPluginView();
    if (view == nullptr)
        return nullptr;
    void* native = nullptr;
    if (PluginViewManager::ServicesGetNativeView(view, native) != eNoErr)
        return nullptr;
    return native;
}

ZSPluginView* CPublicAlg::GetPluginView() const
{
    CStandardGUI_X* gui = m_Algorithm->GetGUI();
    return gui != nullptr ? gui->GetPluginView() : nullptr;
}

TOLVA_END_NAMESPACE
