/*
 * Stands in for a graphics device: it hands out contexts, pens and bitmaps, measures text from a
 * table of byte widths and writes each drawing call down as a DrawOperation instead of painting.
 * All of it shares one GDIState behind one lock. Context and font calls go through the current
 * IWindowSystem to the HeadlessWindowSystem methods, while pens, bitmaps, system colours and
 * drawing work on the state directly. A context has to be live for a call to take effect, and
 * DrawnOn must be read before the context is released, since the recorded operations go with it.
 */
#include "platform/PlatformGDI.h"

#include "platform/PlatformDefaults.h"

#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// Stored by value in GDIState::pens. A PenHandle has this pointer type but carries a shifted
// number, not an address, so it must never be dereferenced.
struct PenObject {
    int style = 0;
    int32_t width = 0;
    uint32_t color = 0;
};

// The pixel data takes four bytes per pixel, so bits holds width * height * 4 bytes. systemId
// stays 0 for bitmaps made by CreateBitmapObject.
struct BitmapObject {
    int32_t width = 0;
    int32_t height = 0;
    int systemId = 0;
    std::vector<uint8_t> bits;
};

// Unlike pens and bitmaps, a context handle is the real address of this object. The font and pen
// are borrowed: ending the context does not delete them.
struct DeviceContext {
    WindowHandle window = nullptr; // null: a memory context
    FontObject* font = nullptr;
    uint32_t textColor = 0;
    // A new context starts with black text on a white background.
    uint32_t backColor = MakeColorWord(255, 255, 255);
    PenHandle pen = nullptr;
    std::vector<DrawOperation> drawn;
};

namespace {

struct GDIState {
    std::mutex lock;
    // Keyed by address, with the map as sole owner, so erasing an entry frees the context and its
    // recorded operations.
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> contexts;
    int32_t widths[256];
    // A value of -1 means that no height is set and the font decides; 0 is a real height.
    int32_t lineHeight = -1;
    int extentQueries = 0;
    // Pens and bitmaps by handle number; numbers are never reused.
    uintptr_t nextHandle = 1;
    // Numbering starts at 1, so a null handle, which is number 0, finds nothing here or in
    // bitmaps.
    std::unordered_map<uintptr_t, PenObject> pens;
    std::unordered_map<uintptr_t, BitmapObject> bitmaps;
    std::map<int, uint32_t> colors;
    FontDescription menuFont;
    int32_t checkMarkWidth = 15;
    // Holds only the sizes that were set explicitly; other system bitmaps get kSystemBitmapSide on
    // both sides.
    std::map<int, std::pair<int32_t, int32_t>> systemBitmapSizes;
    int pixelFormats = kDefaultPixelFormats;
    std::vector<std::pair<WindowHandle, int>> pixelFormatRequests;

    static constexpr int kDefaultPixelFormats = 8;
    // The widths array has no initial value of its own, so this call must stay.
    GDIState() { ResetMetrics(); }
    // Restores the settings and counters but leaves contexts, pens, bitmaps and the handle counter
    // alone, so handles still in use keep working. Once the state is shared, the caller must hold
    // the lock.
    void ResetMetrics()
    {
        std::fill(std::begin(widths), std::end(widths), kDefaultCharacterWidth);
        lineHeight = -1;
        extentQueries = 0;
        colors = {{kColorMenu, MakeColorWord(240, 240, 240)},       {kColorMenuText, MakeColorWord(0, 0, 0)},
                  {kColorHighlight, MakeColorWord(0, 120, 215)},    {kColorHighlightText, MakeColorWord(255, 255, 255)},
                  {kColorButtonFace, MakeColorWord(240, 240, 240)}, {kColorGrayText, MakeColorWord(109, 109, 109)},
                  {kColorMenuHighlight, MakeColorWord(0, 120, 215)}};
        menuFont = FontDescription();
        // By GDI convention a negative height is the height of the characters rather than of the
        // cell. LineHeight takes its absolute value.
        menuFont.height = -12;
        menuFont.weight = 400;
        // Copies the nine characters without a terminator and relies on the fresh FontDescription
        // above for the zero after them. A longer name needs a new count.
        std::char_traits<char>::copy(menuFont.faceName, "Menu Sans", 9);
        checkMarkWidth = 15;
        systemBitmapSizes.clear();
        pixelFormats = kDefaultPixelFormats;
        pixelFormatRequests.clear();
    }
};

// Undoes HandleOf: handle 0x30 gives number 3. It reads only the pointer's value, so a stale
// handle can be looked up without touching memory.
template <class T> uintptr_t Number(T* handle)
{
    return reinterpret_cast<uintptr_t>(handle) >> 4;
}
// The shift leaves the low four bits clear, as in an aligned pointer: number 1 becomes 0x10,
// number 2 becomes 0x20.
template <class T> T* HandleOf(uintptr_t number)
{
    return reinterpret_cast<T*>(number << 4);
}

GDIState& State()
{
    // Never destroyed by the runtime: contexts and fonts are released during
    // the library's shut-down, which at exit runs after the static objects ended.
    return Platform::Defaults::NeverDestroyed<GDIState>();
}

// Searches by address and does not follow dc, so null or a released context yields null. The
// caller must hold the lock.
DeviceContext* Known(GDIState& s, DeviceContext* dc)
{
    auto it = s.contexts.find(dc);
    return it == s.contexts.end() ? nullptr : it->second.get();
}

DeviceContext* Add(GDIState& s, WindowHandle window)
{
    auto dc = std::make_unique<DeviceContext>();
    dc->window = window;
    // The raw pointer is taken before the move, because dc is empty afterwards and the pointer
    // serves as both key and handle.
    DeviceContext* raw = dc.get();
    s.contexts.emplace(raw, std::move(dc));
    return raw;
}

// Runs use(state, context) with the lock held when dc is a live context;
// otherwise answers missing.
template <class R, class Use> R WithContext(DeviceContext* dc, R missing, Use use)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    DeviceContext* known = Known(s, dc);
    if (known == nullptr)
        return missing;
    // The callback runs under a lock that is not recursive, so it must not call a function here
    // that locks as well, such as GetBitmapInfo. LineHeight and Record do not lock and may be
    // used.
    return use(s, *known);
}

// Called with the lock held.
int32_t LineHeight(const GDIState& s, const DeviceContext& dc)
{
    // A height set for all contexts wins over the font, even when it is 0.
    if (s.lineHeight >= 0)
        return s.lineHeight;
    // A font with height -12 gives a line of 12; with no font selected the stock height applies.
    return dc.font != nullptr ? std::abs(dc.font->description.height) : kStockFontHeight;
}

} // namespace

DeviceContext* HeadlessWindowSystem::WindowContext(WindowHandle window)
{
    // The window is checked before the lock is taken, so the window side is not called with this
    // lock held.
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
    // The null test on the stored window matters: without it, a null window argument would match a
    // memory context and release it here.
    if (known == nullptr || known->window == nullptr || known->window != window)
        return false;
    s.contexts.erase(dc);
    return true;
}

// The argument is ignored. The new context starts from the defaults and takes over no font or
// colour.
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
    // The font is stored without a check, and the previous one comes back from the same exchange.
    return WithContext(dc, static_cast<FontObject*>(nullptr),
                       [&](GDIState&, DeviceContext& known) { return std::exchange(known.font, font); });
}

bool HeadlessWindowSystem::Extent(DeviceContext* dc, const char* text, int length, TextExtent& out)
{
    return WithContext(dc, false, [&](GDIState& s, DeviceContext& known) {
        // Bad arguments are refused before the counter moves. Null text with length 0 is allowed
        // and measures as width 0 with the normal line height.
        if (length < 0 || (text == nullptr && length > 0))
            return false;
        ++s.extentQueries;
        int32_t width = 0;
        // Adds up widths byte by byte, so a UTF-8 character of two bytes counts twice. With 'a'
        // set to 5 and 'b' to 7, "ab" is 12 wide. The cast keeps bytes from 0x80 up from becoming
        // negative indexes.
        for (int i = 0; i < length; ++i)
            width += s.widths[static_cast<unsigned char>(text[i])];
        out.width = width;
        out.height = LineHeight(s, known);
        return true;
    });
}

bool HeadlessWindowSystem::Metrics(DeviceContext* dc, TextMetrics& out)
{
    return WithContext(dc, false, [&](GDIState& s, DeviceContext& known) {
        out.height = LineHeight(s, known);
        // The integer division rounds the descent down and the ascent gets the rest, so the two
        // always add up to the height: 15 gives a descent of 3 and an ascent of 12.
        out.ascent = out.height - out.height / 4;
        out.descent = out.height - out.ascent;
        out.averageCharWidth = s.widths[static_cast<unsigned char>('x')];
        return true;
    });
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
    // Every negative height is stored as -1, the mark for a height taken from the font.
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

bool HeadlessWindowSystem::SetPixelFormat(DeviceContext* dc, int index)
{
    return WithContext(dc, false, [&](GDIState& s, DeviceContext& known) {
        // Recorded before the decision, so refused requests are listed too. Only an unknown
        // context leaves no entry.
        s.pixelFormatRequests.emplace_back(known.window, index);
        // Formats count from 1: with the default count of 8, indexes 1 to 8 pass while 0 and 9
        // fail.
        return known.window != nullptr && index >= 1 && index <= s.pixelFormats;
    });
}

void HeadlessWindowSystem::SetPixelFormatCount(int count)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.pixelFormats = count;
}

std::vector<std::pair<WindowHandle, int>> HeadlessWindowSystem::PixelFormatRequests()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pixelFormatRequests;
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

// Opens a paint cycle that EndPaint must close with the same window and record. The record is
// cleared first, so nothing from an earlier cycle survives in it when no context can be had.
DeviceContextHandle BeginPaint(WindowHandle window, PaintRecord& record)
{
    IWindowSystem& system = GetWindowSystem();
    record = PaintRecord{};
    DeviceContextHandle dc = system.WindowContext(window);
    if (dc == nullptr)
        return nullptr;
    // Taking the update also clears it, so it comes only after a context was obtained. A failed
    // BeginPaint leaves the update pending for a later try.
    system.TakeUpdate(window, record.paint);
    record.dc = dc;
    return dc;
}

// Gives back the context kept in the record. False means that it is no longer live or belongs to
// another window.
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

bool SetPixelFormat(DeviceContextHandle dc, int index)
{
    return GetWindowSystem().SetPixelFormat(dc, index);
}

void SetPixelFormatCount(int count)
{
    GetWindowSystem().SetPixelFormatCount(count);
}

std::vector<std::pair<WindowHandle, int>> PixelFormatRequests()
{
    return GetWindowSystem().PixelFormatRequests();
}

} // namespace Platform
TOLVA_END_NAMESPACE

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

// Limits each side so that the byte count stays below 2^32: 32767 * 32767 * 4 is 4294705156.
constexpr int32_t kMaxBitmapSide = 32767;

// Called with the lock held.
void Record(DeviceContext& dc, DrawOperation op)
{
    // Copies the colours and font values at the moment of drawing, so changing them later does not
    // alter operations already recorded.
    op.textColor = dc.textColor;
    op.backColor = dc.backColor;
    // Reads through the borrowed font pointer. Without a font, the font fields of the operation
    // keep their defaults.
    if (dc.font != nullptr) {
        op.fontFace = dc.font->face;
        op.fontHeight = dc.font->description.height;
        op.fontWeight = dc.font->description.weight;
        op.italic = dc.font->description.italic != 0;
    }
    // Appending keeps the operations in drawing order, which DrawnOn passes on.
    dc.drawn.push_back(std::move(op));
}

} // namespace

PenHandle CreatePenObject(int style, int32_t width, uint32_t color)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Pens and bitmaps draw from the same counter, so a pen and a bitmap never share a number.
    const uintptr_t number = s.nextHandle++;
    s.pens.emplace(number, PenObject{style, width, color});
    return HandleOf<PenObject>(number);
}

// Succeeds once per pen. A context that still has the pen selected keeps the handle, and DrawLine
// then falls back to its stock pen.
bool DeletePenObject(PenHandle pen)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pens.erase(Number(pen)) != 0;
}

int LivePenObjects()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.pens.size());
}

BitmapHandle CreateBitmapObject(WindowHandle compatible, int32_t width, int32_t height, const void* bits)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return nullptr;
    // A null window is accepted and means no window to match; any other must exist. The check
    // comes before the lock, as in WindowContext.
    if (compatible != nullptr && !IsWindow(compatible))
        return nullptr;
    BitmapObject bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // The sides are widened before multiplying, because 32767 * 32767 * 4 does not fit in 32
    // signed bits. A 16 by 16 bitmap takes 1024 bytes, and the caller's buffer must hold that
    // many.
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bits != nullptr)
        bitmap.bits.assign(static_cast<const uint8_t*>(bits), static_cast<const uint8_t*>(bits) + bytes);
    else
        bitmap.bits.assign(bytes, 0);
    // The lock is taken only now, so copying a large bitmap does not hold up other callers.
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const uintptr_t number = s.nextHandle++;
    s.bitmaps.emplace(number, std::move(bitmap));
    return HandleOf<BitmapObject>(number);
}

// Each call makes a new bitmap that the caller has to delete, even for an id loaded before. A size
// set later by SetSystemBitmapSize affects only later loads.
BitmapHandle LoadSystemBitmap(int id)
{
    if (id != kSystemBitmapCheck && id != kSystemBitmapMenuArrow)
        return nullptr;
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    BitmapObject bitmap;
    bitmap.width = bitmap.height = kSystemBitmapSide;
    auto size = s.systemBitmapSizes.find(id);
    if (size != s.systemBitmapSizes.end()) {
        bitmap.width = size->second.first;
        bitmap.height = size->second.second;
    }
    bitmap.systemId = id;
    // The pixels are all zero; systemId is what tells one system bitmap from another.
    // SetSystemBitmapSize keeps both sides at 1 or more, so the product never comes from a
    // negative size.
    bitmap.bits.assign(std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4, 0);
    const uintptr_t number = s.nextHandle++;
    s.bitmaps.emplace(number, std::move(bitmap));
    return HandleOf<BitmapObject>(number);
}

bool DeleteBitmapObject(BitmapHandle bitmap)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.bitmaps.erase(Number(bitmap)) != 0;
}

bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo& out)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.bitmaps.find(Number(bitmap));
    if (it == s.bitmaps.end())
        return false;
    out.width = it->second.width;
    out.height = it->second.height;
    out.systemId = it->second.systemId;
    // Copies the pixels, so the information stays valid after the bitmap is deleted.
    out.bits = it->second.bits;
    return true;
}

int LiveBitmapObjects()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return static_cast<int>(s.bitmaps.size());
}

uint32_t GetSystemColor(int index)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.colors.find(index);
    // An index without an entry gives 0, which cannot be told apart from black.
    return it == s.colors.end() ? 0 : it->second;
}

FontDescription GetMenuFontDescription()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.menuFont;
}

int32_t GetCheckMarkWidth()
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.checkMarkWidth;
}

void SetSystemColor(int index, uint32_t color)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.colors[index] = color;
}

void SetMenuFontDescription(const FontDescription& font)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.menuFont = font;
    // Ends the name by force at the last byte, so a caller's unterminated name cannot run past the
    // array when it is read.
    s.menuFont.faceName[sizeof s.menuFont.faceName - 1] = 0;
}

void SetCheckMarkWidth(int32_t width)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.checkMarkWidth = width;
}

void SetSystemBitmapSize(int id, int32_t width, int32_t height)
{
    GDIState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Pulls each side into 1 to 32767: 0 becomes 1 and 40000 becomes 32767. Any id is stored, but
    // LoadSystemBitmap reads only the two that it knows.
    s.systemBitmapSizes[id] = {std::clamp(width, 1, kMaxBitmapSide), std::clamp(height, 1, kMaxBitmapSide)};
}

// Returns the previous colour, to be put back later. An unknown context gives 0, the same as
// black.
uint32_t SetTextColor(DeviceContextHandle dc, uint32_t color)
{
    return WithContext(dc, uint32_t(0),
                       [&](GDIState&, DeviceContext& known) { return std::exchange(known.textColor, color); });
}

uint32_t SetBackgroundColor(DeviceContextHandle dc, uint32_t color)
{
    return WithContext(dc, uint32_t(0),
                       [&](GDIState&, DeviceContext& known) { return std::exchange(known.backColor, color); });
}

// The pen is not checked here; DrawLine looks it up when it draws. The first selection returns
// null, because a new context has no pen.
PenHandle SelectPen(DeviceContextHandle dc, PenHandle pen)
{
    return WithContext(dc, static_cast<PenHandle>(nullptr),
                       [&](GDIState&, DeviceContext& known) { return std::exchange(known.pen, pen); });
}

bool DrawTextAt(DeviceContextHandle dc, int32_t x, int32_t y, const WindowRect* rect, bool opaque, bool clipped,
                const std::string& text)
{
    return WithContext(dc, false, [&](GDIState&, DeviceContext& known) {
        DrawOperation op;
        op.kind = DrawOperation::Kind::eText;
        op.text = text;
        op.x = x;
        op.y = y;
        if (rect != nullptr)
            op.rect = *rect;
        // Background fill and clipping both need a rectangle, so without one the flags are
        // recorded as false whatever the caller passed.
        op.opaque = opaque && rect != nullptr;
        op.clipped = clipped && rect != nullptr;
        Record(known, std::move(op));
        return true;
    });
}

// The fill colour comes from the argument; neither the selected pen nor the background colour
// plays a part.
bool FillRectangle(DeviceContextHandle dc, const WindowRect& rect, uint32_t color)
{
    return WithContext(dc, false, [&](GDIState&, DeviceContext& known) {
        DrawOperation op;
        op.kind = DrawOperation::Kind::eFill;
        op.rect = rect;
        op.color = color;
        Record(known, std::move(op));
        return true;
    });
}

bool DrawLine(DeviceContextHandle dc, WindowPoint from, WindowPoint to)
{
    return WithContext(dc, false, [&](GDIState& s, DeviceContext& known) {
        DrawOperation op;
        op.kind = DrawOperation::Kind::eLine;
        op.x = from.x;
        op.y = from.y;
        op.to = to;
        // Looked up at drawing time, and the pen's values are copied, so deleting the pen
        // afterwards does not change this line. No pen and a deleted pen both take the fallback.
        auto pen = s.pens.find(Number(known.pen));
        if (pen != s.pens.end()) {
            op.color = pen->second.color;
            op.penWidth = pen->second.width;
        } else {
            op.penWidth = 1; // the stock black pen
        }
        Record(known, std::move(op));
        return true;
    });
}

bool DrawBitmap(DeviceContextHandle dc, BitmapHandle bitmap, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return WithContext(dc, false, [&](GDIState& s, DeviceContext& known) {
        // An unknown or deleted bitmap is refused and leaves no operation behind.
        if (s.bitmaps.count(Number(bitmap)) == 0)
            return false;
        DrawOperation op;
        op.kind = DrawOperation::Kind::eBitmap;
        // Only the handle is kept, not the pixels. If the bitmap is deleted later, GetBitmapInfo
        // no longer finds it, so a test should look at it while it lives.
        op.bitmap = bitmap;
        op.x = x;
        op.y = y;
        op.width = width;
        op.height = height;
        Record(known, std::move(op));
        return true;
    });
}

// Returns a copy and does not clear the record, so a second call repeats the same operations. An
// empty list means that nothing was drawn or that the context is not live.
std::vector<DrawOperation> DrawnOn(DeviceContextHandle dc)
{
    return WithContext(dc, std::vector<DrawOperation>(), [](GDIState&, DeviceContext& known) { return known.drawn; });
}

} // namespace Platform
TOLVA_END_NAMESPACE
