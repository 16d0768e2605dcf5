#include "views/ZCTDropTarget.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/ZCPluginViewWin.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <new>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {

ZCTDropTarget::ZCTDropTarget(Platform::WindowHandle window, ZSPluginView* view) : m_window(window), m_view(view) {}

int32_t ZCTDropTarget::QueryInterface(Platform::InterfaceId id, void** out)
{
    if (out == nullptr)
        return Platform::kResultFail;
    if (id == Platform::InterfaceId::eUnknown || id == Platform::InterfaceId::eDropTarget) {
        AddRef();
        *out = static_cast<Platform::IDropTarget*>(this);
        return Platform::kResultOk;
    }
    *out = nullptr;
    return Platform::kResultNoInterface;
}

uint32_t ZCTDropTarget::AddRef()
{
    return ++m_references;
}

uint32_t ZCTDropTarget::Release()
{
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

int32_t ZCTDropTarget::DragEnter(Platform::IDataObject* data, uint32_t, Platform::WindowPoint, uint32_t*)
{
    m_acceptable = data != nullptr && data->OffersText();
    return Platform::kResultOk;
}

int32_t ZCTDropTarget::DragOver(uint32_t, Platform::WindowPoint, uint32_t*)
{
    return Platform::kResultOk;
}

int32_t ZCTDropTarget::DragLeave()
{
    m_acceptable = false;
    return Platform::kResultOk;
}

std::string ZCTDropTarget::PathFromDraggedText(const std::string& text)
{
    return Detail::NoThrow(std::string(), [&] {
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        std::string path;
        if (builder.BuildFromSingleBuffer(text.data(), text.size()) != eNoErr)
            return path;
        for (const XML::CXMLElement* region : root) {
            if (!(region->GetName() == "region"))
                continue;
            if (const XML::CXMLElement* name = region->SubElement("filename"))
                path = name->GetText();
        }
        return path;
    });
}

int32_t ZCTDropTarget::Drop(Platform::IDataObject* data, uint32_t, Platform::WindowPoint screen, uint32_t* effect)
{
    std::string text;
    const int32_t got = data != nullptr ? data->GetText(text) : Platform::kResultFail;
    if (got != Platform::kResultOk) {
        if (effect != nullptr)
            *effect = Platform::kDropEffectNone;
        return got;
    }
    const std::string path = PathFromDraggedText(text);
    Platform::WindowPoint at = screen;
    Platform::ScreenToClient(m_window, at);
    const auto point = static_cast<intptr_t>((uint32_t(uint16_t(at.x))) | (uint32_t(uint16_t(at.y)) << 16));
    Platform::SendWindowMessage(m_window, kMsgDropTargetFile, reinterpret_cast<uintptr_t>(path.c_str()), point);
    return Platform::kResultOk;
}

int RegisterOsForDragAndDrop(ZSPluginView* handle)
{
    if (handle == nullptr)
        return eMemNullPointer;
    ZCPluginViewWin* view = ZCPluginViewWin::From(handle);
    if (!Platform::IsWindow(view->window))
        return eViewNoView;
    Platform::SetAcceptFiles(view->window, true);
    Platform::InitializeOle();
    if (Platform::HasDropTarget(view->window))
        return eNoErr;
    auto* target = new (std::nothrow) ZCTDropTarget(view->window, handle);
    if (target == nullptr)
        return eMemNewFailed;
    // The registration keeps the only reference; revoking it frees the target.
    const int32_t registered = Platform::RegisterDropTarget(view->window, target);
    target->Release();
    return registered == Platform::kResultOk ? eNoErr : eGenericErr;
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
