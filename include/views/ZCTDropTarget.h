#pragma once
// Drops onto plug-in views: files from the shell and project regions dragged
// as XML text from a host. Both reach the view's handler as a mouse up whose
// menu reference is the dropped path, then a click-outside notice.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformDragDrop.h"
#include "views/ZCDispatcherWIN.h"

#include <atomic>
#include <cstdint>
#include <string>

TOLVA_BEGIN_NAMESPACE
struct ZSPluginView;
namespace PluginViewManager {

class TOLVA_API ZCTDropTarget final : public Platform::IDropTarget {
public:
    ZCTDropTarget(Platform::WindowHandle window, ZSPluginView* view);

    int32_t QueryInterface(Platform::InterfaceId id, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t DragEnter(Platform::IDataObject* data, uint32_t keys, Platform::WindowPoint screen,
                      uint32_t* effect) override;
    int32_t DragOver(uint32_t keys, Platform::WindowPoint screen, uint32_t* effect) override;
    int32_t DragLeave() override;
    int32_t Drop(Platform::IDataObject* data, uint32_t keys, Platform::WindowPoint screen, uint32_t* effect) override;

    bool IsAcceptable() const { return m_acceptable; }
    // The text of "filename" in the last "region" below the root that has
    // one; empty for none or a text that is not XML.
    static std::string PathFromDraggedText(const std::string& text);

private:
    ~ZCTDropTarget() override = default;

    Platform::WindowHandle m_window;
    std::atomic<uint32_t> m_references{1};
    bool m_acceptable = false;
    ZSPluginView* m_view;
};

// Lets the view's window take shell drops and registers a drop target for
// it; the view's disposal revokes it.
TOLVA_API int RegisterOsForDragAndDrop(ZSPluginView* view);

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
