#pragma once
// Device contexts and fonts of the headless window layer. Metrics are
// deterministic so that measuring and truncation are testable: a text's width
// is the sum of per-byte widths (7 each unless set), its height the selected
// font's |height| (16 with none selected) unless a line height is set.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct DeviceContext;
using DeviceContextHandle = DeviceContext*;

constexpr int32_t kDefaultCharacterWidth = 7;
constexpr int32_t kStockFontHeight = 16;

struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};

struct TextMetrics {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t averageCharWidth = 0;
};

// What BeginPaint hands out: the context and the update rectangle it cleared.
struct PaintRecord {
    DeviceContextHandle dc = nullptr;
    WindowRect paint;
};

TOLVA_API FontObject* CreateFontFromDescription(const FontDescription& description);
// Null for a dead window; released with ReleaseWindowDeviceContext.
TOLVA_API DeviceContextHandle GetWindowDeviceContext(WindowHandle window);
TOLVA_API bool ReleaseWindowDeviceContext(WindowHandle window, DeviceContextHandle dc);
TOLVA_API DeviceContextHandle CreateMemoryDeviceContext(DeviceContextHandle compatible);
TOLVA_API bool DeleteMemoryDeviceContext(DeviceContextHandle dc);
// Answers the font selected before (null: the stock font, or a failure).
TOLVA_API FontObject* SelectFont(DeviceContextHandle dc, FontObject* font);
TOLVA_API bool GetTextExtent(DeviceContextHandle dc, const char* text, int length, TextExtent& out);
TOLVA_API bool GetTextMetrics(DeviceContextHandle dc, TextMetrics& out);
// Hands out the update rectangle and clears it, with a context of the window.
TOLVA_API DeviceContextHandle BeginPaint(WindowHandle window, PaintRecord& record);
TOLVA_API bool EndPaint(WindowHandle window, const PaintRecord& record);

// Pixel formats 1..N of a window's context succeed (N is 8 unless set);
// every request is recorded with its window.
TOLVA_API bool SetPixelFormat(DeviceContextHandle dc, int index);
TOLVA_API void SetPixelFormatCount(int count);
TOLVA_API std::vector<std::pair<WindowHandle, int>> PixelFormatRequests();

// Tests: the metrics (a negative byte sets every byte; a negative line
// height returns to the font's) and the counts.
TOLVA_API void SetCharacterWidth(int byte, int32_t width);
TOLVA_API void SetLineHeight(int32_t height);
TOLVA_API int TextExtentQueryCount();
TOLVA_API int LiveDeviceContexts();

} // namespace Platform
TOLVA_END_NAMESPACE
