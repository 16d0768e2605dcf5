#pragma once
// Device contexts and fonts of the headless window layer. Metrics are
// deterministic so that measuring and truncation are testable: a text's width
// is the sum of per-byte widths (7 each unless set), its height the selected
// font's |height| (16 with none selected) unless a line height is set.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <string>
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

// Pens, bitmaps of 32-bit pixels (bytes blue, green, red, alpha), system
// colours and metrics, and a record of what each context draws. Handles are
// never reused: a deleted one stays unknown.
struct PenObject;
using PenHandle = PenObject*;
struct BitmapObject;
using BitmapHandle = BitmapObject*;

// Colours are Win32 colour words: red in the low byte, then green, blue.
constexpr uint32_t MakeColorWord(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}
constexpr int kPenSolid = 0;

// System colour indexes, and the system bitmaps the menus use.
constexpr int kColorMenu = 4;
constexpr int kColorMenuText = 7;
constexpr int kColorHighlight = 13;
constexpr int kColorHighlightText = 14;
constexpr int kColorButtonFace = 15;
constexpr int kColorGrayText = 17;
constexpr int kColorMenuHighlight = 29;
constexpr int kSystemBitmapCheck = 32760;
constexpr int kSystemBitmapMenuArrow = 32739;
constexpr int32_t kSystemBitmapSide = 16;

TOLVA_API PenHandle CreatePenObject(int style, int32_t width, uint32_t color);
TOLVA_API bool DeletePenObject(PenHandle pen);
TOLVA_API int LivePenObjects();
// Null for a size of 0 or below or beyond 32767; bits (may be null: zeros)
// hold width x height pixels, rows top to bottom. A live window, or none
// for the screen.
TOLVA_API BitmapHandle CreateBitmapObject(WindowHandle compatible, int32_t width, int32_t height, const void* bits);
// One of the system bitmaps at its size (16 x 16 unless set); null for another id.
TOLVA_API BitmapHandle LoadSystemBitmap(int id);
TOLVA_API bool DeleteBitmapObject(BitmapHandle bitmap);
struct BitmapInfo {
    int32_t width = 0;
    int32_t height = 0;
    int systemId = 0; // 0: not a system bitmap
    std::vector<uint8_t> bits;
};
TOLVA_API bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo& out);
TOLVA_API int LiveBitmapObjects();

TOLVA_API uint32_t GetSystemColor(int index);
TOLVA_API FontDescription GetMenuFontDescription();
TOLVA_API int32_t GetCheckMarkWidth();

// What a context was asked to draw.
struct DrawOperation {
    enum class Kind { eText, eFill, eLine, eBitmap };
    Kind kind = Kind::eText;
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
    WindowRect rect; // text: the clip and opaque rectangle; fill: the area
    bool opaque = false;
    bool clipped = false;
    std::string fontFace;
    int32_t fontHeight = 0;
    int32_t fontWeight = 0;
    bool italic = false;
    uint32_t textColor = 0;
    uint32_t backColor = 0;
    // lines: the pen; fills: the colour
    uint32_t color = 0;
    int32_t penWidth = 0;
    WindowPoint to;
    BitmapHandle bitmap = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
// Each answers the previous value (null or 0 also for an unknown context).
TOLVA_API uint32_t SetTextColor(DeviceContextHandle dc, uint32_t color);
TOLVA_API uint32_t SetBackgroundColor(DeviceContextHandle dc, uint32_t color);
TOLVA_API PenHandle SelectPen(DeviceContextHandle dc, PenHandle pen);
// Text at x, y; opaque fills the rectangle with the background colour first,
// clipped keeps the text inside it.
TOLVA_API bool DrawTextAt(DeviceContextHandle dc, int32_t x, int32_t y, const WindowRect* rect, bool opaque,
                          bool clipped, const std::string& text);
TOLVA_API bool FillRectangle(DeviceContextHandle dc, const WindowRect& rect, uint32_t color);
// A line with the selected pen.
TOLVA_API bool DrawLine(DeviceContextHandle dc, WindowPoint from, WindowPoint to);
TOLVA_API bool DrawBitmap(DeviceContextHandle dc, BitmapHandle bitmap, int32_t x, int32_t y, int32_t width,
                          int32_t height);
TOLVA_API std::vector<DrawOperation> DrawnOn(DeviceContextHandle dc);

// Tests: system colours, the menu font, the check-mark width and the size
// of a system bitmap made from now on; ResetForTests restores them.
TOLVA_API void SetSystemColor(int index, uint32_t color);
TOLVA_API void SetMenuFontDescription(const FontDescription& font);
TOLVA_API void SetCheckMarkWidth(int32_t width);
TOLVA_API void SetSystemBitmapSize(int id, int32_t width, int32_t height);

} // namespace Platform
TOLVA_END_NAMESPACE
