#pragma once
// A headless parent window with one plug-in view in it, and a byte reader,
// for fuzz targets that drive a GUI through its view.
#include "fuzz/FuzzCheck.h"
#include "platform/PlatformWindows.h"
#include "views/PluginViewManager.h"

#include <cstddef>
#include <cstdint>

namespace tolva_fuzz {

namespace tl = TOLVA_NAMESPACE;

// Aborts when either cannot be made.
inline void OpenViewInParent(const char* className, int32_t parentWidth, int32_t parentHeight, int32_t viewWidth,
                             int32_t viewHeight, tl::Platform::WindowHandle& parent, tl::ZSPluginView*& view)
{
    namespace P = tl::Platform;
    namespace PVM = tl::PluginViewManager;
    P::RegisterWindowClassEx(className, P::ExecutableModule(), nullptr, 0);
    P::WindowCreateParams p;
    p.className = className;
    p.module = P::ExecutableModule();
    p.width = parentWidth;
    p.height = parentHeight;
    p.visible = true;
    parent = P::CreateWindowOfClass(p);
    PVM::ZCPluginViewCreateOptions o;
    o.parent = parent;
    o.width = viewWidth;
    o.height = viewHeight;
    o.handler = [](void*, PVM::ZEEventTypes, PVM::ZCEventData*, void*) { return true; };
    Check(parent != nullptr && PVM::CreatePluginView(o, view) == 0);
}

// The fuzz input one byte at a time; 0 past the end.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_At >= m_Size; }
    uint8_t Next() { return m_At < m_Size ? m_Data[m_At++] : 0; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

} // namespace tolva_fuzz
