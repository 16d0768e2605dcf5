#include "platform/PlatformGDI.h"

#include "platform/PlatformDefaults.h"

#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct DeviceContext {
    WindowHandle window = nullptr; // null: a memory context
    FontObject* font = nullptr;
};

namespace {

struct GDIState {
    std::mutex lock;
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> contexts;
    int32_t widths[256];
    int32_t lineHeight = -1;
    int extentQueries = 0;

    GDIState() { ResetMetrics(); }
    void ResetMetrics()
    {
        std::fill(std::begin(widths), std::end(widths), kDefaultCharacterWidth);
        lineHeight = -1;
        extentQueries = 0;
    }
};

GDIState& State()
{
    // Never destroyed by the runtime: contexts and fonts are released during
    // the library's shut-down, which at exit runs after the static objects ended.
    return Platform::Defaults::NeverDestroyed<GDIState>();
}

DeviceContext* Known(GDIState& s, DeviceContext* dc)
{
    auto it = s.contexts.find(dc);
    return it == s.contexts.end() ? nullptr : it->second.get();
}

DeviceContext* Add(GDIState& s, WindowHandle window)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->window = window;
    DeviceContext* raw = dc.get();
    s.contexts.emplace(raw, std::move(dc));
    return raw;
}

// Called with the lock held.
int32_t LineHeight(const GDIState& s, const DeviceContext& dc)
{
    if (s.lineHeight >= 0)
        return s.lineHeight;
    return dc.font != nullptr ? std::abs(dc.font->description.height) : kStockFontHeight;
}

} // namespace

DeviceContext* HeadlessWindowSystem::WindowContext(WindowHandle window)
{
    if (!IsLive(window))
        return nullptr;
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return Add(s, window);
}

bool HeadlessWindowSystem::ReleaseWindowContext(WindowHandle window, DeviceContext* dc)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr || known->window == nullptr || known->window != window)
        return false;
    s.contexts.erase(dc);
    return true;
}

DeviceContext* HeadlessWindowSystem::MemoryContext(DeviceContext*)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return Add(s, nullptr);
}

bool HeadlessWindowSystem::DeleteMemoryContext(DeviceContext* dc)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr || known->window != nullptr)
        return false;
    s.contexts.erase(dc);
    return true;
}

FontObject* HeadlessWindowSystem::Select(DeviceContext* dc, FontObject* font)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr)
        return nullptr;
    FontObject* previous = known->font;
    known->font = font;
    return previous;
}

bool HeadlessWindowSystem::Extent(DeviceContext* dc, const char* text, int length, TextExtent& out)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr || length < 0 || (text == nullptr && length > 0))
        return false;
    ++s.extentQueries;
    int32_t width = 0;
    for (int i = 0; i < length; ++i)
        width += s.widths[static_cast<unsigned char>(text[i])];
    out.width = width;
    out.height = LineHeight(s, *known);
    return true;
}

bool HeadlessWindowSystem::Metrics(DeviceContext* dc, TextMetrics& out)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr)
        return false;
    out.height = LineHeight(s, *known);
    out.ascent = out.height - out.height / 4;
    out.descent = out.height - out.ascent;
    out.averageCharWidth = s.widths[static_cast<unsigned char>('x')];
    return true;
}

void HeadlessWindowSystem::SetCharacterWidth(int byte, int32_t width)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (byte < 0)
        std::fill(std::begin(s.widths), std::end(s.widths), width);
    else if (byte < 256)
        s.widths[byte] = width;
}

void HeadlessWindowSystem::SetLineHeight(int32_t height)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lineHeight = height < 0 ? -1 : height;
}

int HeadlessWindowSystem::ExtentQueries()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.extentQueries;
}

int HeadlessWindowSystem::LiveContexts()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.contexts.size());
}

void ResetDeviceContexts()
{
    // Live contexts belong to their owners and stay, as windows do.
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.ResetMetrics();
}

FontObject* CreateFontFromDescription(const FontDescription& description)
{
    return GetWindowSystem().CreateFontFrom(description);
}

DeviceContextHandle GetWindowDeviceContext(WindowHandle window)
{
    return GetWindowSystem().WindowContext(window);
}

bool ReleaseWindowDeviceContext(WindowHandle window, DeviceContextHandle dc)
{
    return GetWindowSystem().ReleaseWindowContext(window, dc);
}

DeviceContextHandle CreateMemoryDeviceContext(DeviceContextHandle compatible)
{
    return GetWindowSystem().MemoryContext(compatible);
}

bool DeleteMemoryDeviceContext(DeviceContextHandle dc)
{
    return GetWindowSystem().DeleteMemoryContext(dc);
}

FontObject* SelectFont(DeviceContextHandle dc, FontObject* font)
{
    return GetWindowSystem().Select(dc, font);
}

bool GetTextExtent(DeviceContextHandle dc, const char* text, int length, TextExtent& out)
{
    return GetWindowSystem().Extent(dc, text, length, out);
}

bool GetTextMetrics(DeviceContextHandle dc, TextMetrics& out)
{
    return GetWindowSystem().Metrics(dc, out);
}

DeviceContextHandle BeginPaint(WindowHandle window, PaintRecord& record)
{
    IWindowSystem& system = GetWindowSystem();
    record = PaintRecord{};
    DeviceContextHandle dc = system.WindowContext(window);
    if (dc == nullptr)
        return nullptr;
    system.TakeUpdate(window, record.paint);
    record.dc = dc;
    return dc;
}

bool EndPaint(WindowHandle window, const PaintRecord& record)
{
    return GetWindowSystem().ReleaseWindowContext(window, record.dc);
}

void SetCharacterWidth(int byte, int32_t width)
{
    GetWindowSystem().SetCharacterWidth(byte, width);
}

void SetLineHeight(int32_t height)
{
    GetWindowSystem().SetLineHeight(height);
}

int TextExtentQueryCount()
{
    return GetWindowSystem().ExtentQueries();
}

int LiveDeviceContexts()
{
    return GetWindowSystem().LiveContexts();
}

} // namespace Platform
TOLVA_END_NAMESPACE
