#include "views/ZCTextObject.h"

#include "component/TolvaComponentInfo.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "platform/PlatformConstants.h"
#include "platform/PlatformGDI.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace tlGS {

ZCGraphicStreamBinaryWriter& ZCGraphicStreamBinaryWriter::Font(PluginViewManager::ZCFontDescription& description,
                                                               const ZCRGBAColor& color)
{
    return Font(std::string_view(description.name.c_str(), description.name.size()), description.size, color,
                int(description.style));
}

} // namespace tlGS

namespace PluginViewManager {

namespace {

constexpr uint8_t kNonAntialiasedQuality = 3;
constexpr uint8_t kAntialiasedQuality = 4;
constexpr int32_t kBoldWeight = 700;

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whole UTF-8 sequences only.
void DropLast(std::string& s)
{
    while (!s.empty() && IsContinuation(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}

struct StMemoryContext {
    Platform::DeviceContextHandle dc = Platform::CreateMemoryDeviceContext(nullptr);
    ~StMemoryContext()
    {
        if (dc != nullptr)
            Platform::DeleteMemoryDeviceContext(dc);
    }
};

struct StFont {
    Platform::FontObject* font;
    explicit StFont(const Platform::FontDescription& d) : font(Platform::CreateFontFromDescription(d)) {}
    ~StFont()
    {
        if (font != nullptr)
            Platform::DeleteFontObject(font);
    }
};

Platform::FontDescription PlatformFont(const ZCFontDescription& font)
{
    Platform::FontDescription d;
    d.height = font.size;
    d.weight = (font.style & ZCFontDescription::kBold) ? kBoldWeight : 0;
    d.italic = (font.style & ZCFontDescription::kItalic) ? 1 : 0;
    d.underline = (font.style & ZCFontDescription::kUnderline) ? 1 : 0;
    d.quality = (font.style & ZCFontDescription::kAntialias) ? kAntialiasedQuality : kNonAntialiasedQuality;
    std::strncpy(d.faceName, font.name.c_str(), sizeof(d.faceName) - 1);
    return d;
}

// The widths of one fitting: every text at its whole length and in 32 bits,
// through one context and font for all of them.
class StFittingMeasure {
public:
    explicit StFittingMeasure(const ZCFontDescription& font) : m_font(PlatformFont(font))
    {
        if (m_context.dc != nullptr)
            m_previous = Platform::SelectFont(m_context.dc, m_font.font);
    }
    ~StFittingMeasure()
    {
        if (m_context.dc != nullptr)
            Platform::SelectFont(m_context.dc, m_previous);
    }
    StFittingMeasure(const StFittingMeasure&) = delete;
    StFittingMeasure& operator=(const StFittingMeasure&) = delete;

    unsigned Width(const char* text, std::size_t length)
    {
        if (length == 0 || m_context.dc == nullptr || length > static_cast<std::size_t>(INT32_MAX))
            return 0;
        Platform::TextExtent extent;
        if (!Platform::GetTextExtent(m_context.dc, text, static_cast<int>(length), extent))
            return 0;
        return extent.width > 0 ? static_cast<unsigned>(extent.width) : 0u;
    }
    unsigned Width(const std::string& text) { return Width(text.data(), text.size()); }

private:
    StMemoryContext m_context;
    StFont m_font;
    Platform::FontObject* m_previous = nullptr;
};

// The first step in (0, last] whose text fits maxWidth, for a row of texts
// that never get wider from one step to the next; last when no earlier step
// fits (last itself is then not measured: its width is lastWidth, an
// estimate the caller gives). widthAtStart is the width of step 0, which does
// not fit. Guesses interpolate the widths over size(step), a length that
// falls with the steps; a guess that does not halve the steps left is
// followed by a plain halving, so that no row takes more than about twice
// log2(last) measurements.
template <class Measure, class Size>
std::size_t FirstFittingStep(std::size_t last, unsigned widthAtStart, unsigned lastWidth, unsigned maxWidth,
                             Measure&& measure, Size&& size, unsigned& fitWidth, bool& fitMeasured)
{
    std::size_t lo = 0, hi = last;
    double wlo = widthAtStart, whi = lastWidth;
    fitMeasured = false;
    bool halve = false;
    while (hi - lo > 1) {
        std::size_t k = lo + (hi - lo) / 2;
        if (!halve) {
            const double r = wlo > whi ? std::clamp((wlo - maxWidth) / (wlo - whi), 0.0, 1.0) : 0.5;
            const double sizeLo = static_cast<double>(size(lo)), sizeHi = static_cast<double>(size(hi));
            const double target = sizeLo - r * (sizeLo - sizeHi);
            // The first step whose size is at most the target.
            std::size_t a = lo + 1, b = hi - 1;
            while (a < b) {
                const std::size_t m = a + (b - a) / 2;
                if (static_cast<double>(size(m)) <= target)
                    b = m;
                else
                    a = m + 1;
            }
            k = a;
        }
        const std::size_t span = hi - lo;
        const unsigned w = measure(k);
        if (w <= maxWidth) {
            hi = k;
            whi = w;
            fitWidth = w;
            fitMeasured = true;
        } else {
            lo = k;
            wlo = w;
        }
        halve = !halve && (hi - lo) * 2 > span;
    }
    return hi;
}

// The names FormatShortName makes of a name shortened by one byte at a time
// (a step that makes no progress drops the last character), kept as the
// steps that make them: most steps delete one byte of the name, recorded
// against the byte of the base it came from; a step that abbreviates a word
// starts a new base.
class ShortNameSteps {
public:
    explicit ShortNameSteps(const std::string& name) { Build(name); }

    // The last step's name is empty.
    std::size_t Steps() const { return m_lengths.size() - 1; }
    std::size_t Length(std::size_t step) const { return m_lengths[step]; }
    void Name(std::size_t step, std::string& out) const
    {
        const Segment& segment =
            *std::prev(std::upper_bound(m_segments.begin(), m_segments.end(), step,
                                        [](std::size_t s, const Segment& g) { return s < g.firstStep; }));
        const std::size_t relative = step - segment.firstStep;
        const std::size_t n = segment.base.size();
        const char* const from = segment.base.data();
        const Index* const gone = segment.goneAfter.data();
        out.resize(n);
        char* const begin = out.data();
        char* to = begin;
        for (std::size_t i = 0; i < n; ++i) {
            *to = from[i];
            to += gone[i] > relative ? 1 : 0;
        }
        out.resize(static_cast<std::size_t>(to - begin));
    }

private:
    using Index = uint16_t; // names hold at most 1023 bytes
    static constexpr Index kNone = 0xFFFF;

    struct Segment {
        std::string base;
        std::size_t firstStep;
        // The step of the segment from which on the byte is gone; kNone
        // for the bytes the segment keeps.
        std::vector<Index> goneAfter;
    };

    static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '-'; }
    static bool IsVowel(char c)
    {
        switch (c) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
            return true;
        default:
            return false;
        }
    }
    // The words FormatShortName abbreviates.
    static constexpr const char* kWords[] = {"Microphone", "Stomp", "Frequency", "SideChain", "ZudUzor",
                                             "Channel",    "Group", "channel",   "group"};
    static bool HasWord(const std::string& name)
    {
        for (const char* word : kWords)
            if (name.find(word) != std::string::npos)
                return true;
        return false;
    }
    // Whether two bytes that became neighbours stand side by side in a word.
    static bool MayJoinWord(char left, char right)
    {
        static const std::bitset<65536> pairs = [] {
            std::bitset<65536> p;
            for (const char* word : kWords)
                for (const char* c = word; c[1] != '\0'; ++c)
                    p.set(static_cast<unsigned char>(c[0]) * 256u + static_cast<unsigned char>(c[1]));
            return p;
        }();
        return pairs.test(static_cast<unsigned char>(left) * 256u + static_cast<unsigned char>(right));
    }

    void Build(const std::string& name)
    {
        m_lengths.reserve(name.size() + 1);
        m_lengths.push_back(name.size());
        std::string base = name, current;
        for (;;) {
            m_segments.push_back(Segment{base, Steps(), std::vector<Index>(base.size(), kNone)});
            if (base.empty() || !RunSegment(m_segments.back()))
                break;
            // The name holds a word: the next step abbreviates it.
            Name(Steps(), current);
            const std::size_t before = current.size();
            FormatShortName(before - 1, current);
            if (current.size() >= before)
                DropLast(current);
            m_lengths.push_back(current.size());
            base = current;
        }
    }

    // One byte a step until the name is empty (false) or holds a word that
    // the next step abbreviates (true): the first separator, else the last
    // vowel but the first byte's, else the byte in the middle.
    bool RunSegment(Segment& segment)
    {
        const std::string& base = segment.base;
        if (HasWord(base))
            return true;
        const std::size_t n = base.size();
        m_next.resize(n);
        m_prev.resize(n);
        Index* const next = m_next.data();
        Index* const prev = m_prev.data();
        Index* const gone = segment.goneAfter.data();
        const char* const b = base.data();
        for (std::size_t i = 0; i < n; ++i) {
            next[i] = i + 1 < n ? Index(i + 1) : kNone;
            prev[i] = i > 0 ? Index(i - 1) : kNone;
        }
        Index head = 0, tail = Index(n - 1), step = 0;
        std::size_t alive = n;
        // Unlinks a byte; true when a word may have formed and did.
        auto remove = [&](Index at) {
            const Index l = prev[at], r = next[at];
            if (l != kNone)
                next[l] = r;
            else
                head = r;
            if (r != kNone)
                prev[r] = l;
            else
                tail = l;
            --alive;
            gone[at] = ++step;
            m_lengths.push_back(alive);
            // A word that was not there before holds both new neighbours, and
            // no word is longer than ten bytes.
            if (l == kNone || r == kNone || !MayJoinWord(b[l], b[r]))
                return false;
            char window[18];
            std::size_t left = 0, right = 0;
            for (Index i = l; i != kNone && left < 9; i = prev[i])
                window[8 - left++] = b[i];
            for (Index i = r; i != kNone && right < 9; i = next[i])
                window[9 + right++] = b[i];
            const std::string_view across(window + 9 - left, left + right);
            for (const char* word : kWords)
                if (across.find(word) != std::string_view::npos)
                    return true;
            return false;
        };
        // The separators from the first on: each is the first left.
        for (std::size_t i = 0; i < n; ++i)
            if (IsSeparator(b[i]) && remove(Index(i)))
                return true;
        // The vowels from the last on, but the first byte's: each is the last
        // left. Only separators are gone so far, so the first byte stays.
        for (std::size_t i = n; i-- > 0 && head != kNone && i > head;)
            if (gone[i] == kNone && IsVowel(b[i]) && remove(Index(i)))
                return true;
        // The byte at (alive - 1) / 2, which moves back one place for an odd
        // count and stays for an even one.
        Index middle = head;
        for (std::size_t r = 0; alive > 0 && r < (alive - 1) / 2; ++r)
            middle = next[middle];
        while (alive > 0) {
            const Index at = middle;
            middle = alive % 2 == 1 ? prev[at] : next[at];
            if (remove(at))
                return true;
        }
        return false;
    }

    std::vector<Segment> m_segments;
    std::vector<std::size_t> m_lengths; // of each step's name, the first before any step
    std::vector<Index> m_next, m_prev;  // the bytes of the segment's name, as a list
};

struct AlignmentName {
    const char* name;
    int32_t id;
};
const AlignmentName kVertical[] = {
    {"Top", tlGS::kAlignTop}, {"Center", tlGS::kAlignVCenter}, {"Bottom", tlGS::kAlignBottom}};
const AlignmentName kHorizontal[] = {
    {"Left", tlGS::kAlignLeft}, {"Center", tlGS::kAlignHCenter}, {"Right", tlGS::kAlignRight}};

void ReadAlignment(const XML::CXMLElement& element, const char* attribute, const AlignmentName (&names)[3],
                   int32_t& target)
{
    ZCFixedString<31> value;
    if (!element.GetAttrib(attribute, value))
        return;
    for (const auto& entry : names)
        if (std::strcmp(value.c_str(), entry.name) == 0)
            target = entry.id;
}

const char* AlignmentText(const AlignmentName (&names)[3], int32_t id)
{
    for (const auto& entry : names)
        if (entry.id == id)
            return entry.name;
    return "Center";
}

} // namespace

const char* GetDefaultFont()
{
    return "Tahoma";
}

ZCTextObject::ZCTextObject()
    : m_font(GetDefaultFont(), 12), m_hAlign(tlGS::kAlignHCenter), m_vAlign(tlGS::kAlignVCenter)
{
}

ZCTextObject::ZCTextObject(const ZCTextObject& other) = default;
ZCTextObject& ZCTextObject::operator=(const ZCTextObject& other) = default;
ZCTextObject::~ZCTextObject() = default;

bool ZCTextObject::operator==(const ZCTextObject& o) const
{
    return m_font == o.m_font && m_position.x == o.m_position.x && m_position.y == o.m_position.y &&
           std::strcmp(m_text.c_str(), o.m_text.c_str()) == 0;
}

bool ZCTextObject::IsFontSupported(const char*) const
{
    return true;
}

void ZCTextObject::SetStyle(std::uint32_t bit, bool on)
{
    if (on)
        m_font.style |= bit;
    else
        m_font.style &= ~bit;
}

void ZCTextObject::SetBold(bool on)
{
    SetStyle(ZCFontDescription::kBold, on);
}
void ZCTextObject::SetItalic(bool on)
{
    SetStyle(ZCFontDescription::kItalic, on);
}
void ZCTextObject::SetAntialias(bool on)
{
    SetStyle(ZCFontDescription::kAntialias, on);
}
void ZCTextObject::SetUnderlined(bool on)
{
    SetStyle(ZCFontDescription::kUnderline, on);
}
void ZCTextObject::SetTextColor(ZCRGBAColor color)
{
    m_font.color = color;
}
void ZCTextObject::SetTextSize(unsigned short size)
{
    m_font.size = size;
}
void ZCTextObject::SetFontDescription(ZCFontDescription& description)
{
    m_font = description;
}

void ZCTextObject::SetText(const char* text)
{
    const ZCFixedString<255> cut(text != nullptr ? text : "");
    if (std::strcmp(cut.c_str(), m_text.c_str()) == 0)
        return;
    m_text = cut;
    CalculateTextBox(nullptr);
}

ZCSize2D<short> ZCTextObject::Measure(const char* text) const
{
    const ZCFixedString<255> cut(text != nullptr ? text : "");
    if (cut.size() == 0)
        return ZCSize2D<short>(0, 0);
    const Platform::FontDescription d = PlatformFont(m_font);
    StMemoryContext context;
    if (context.dc == nullptr)
        return ZCSize2D<short>(0, 0);
    StFont font(d);
    Platform::FontObject* previous = Platform::SelectFont(context.dc, font.font);
    Platform::TextExtent extent;
    Platform::GetTextExtent(context.dc, cut.c_str(), int(cut.size()), extent);
    Platform::SelectFont(context.dc, previous);
    return ZCSize2D<short>(short(extent.width), short(extent.height));
}

ZCSize2D<short> ZCTextObject::CalculateTextBox(const char* text)
{
    if (text != nullptr)
        return Measure(text);
    m_box = Measure(m_text.c_str());
    return m_box;
}

ZCSize2D<short> ZCTextObject::GetTextBox(const char* text) const
{
    return text != nullptr ? Measure(text) : m_box;
}

int ZCTextObject::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_text.size() == 0)
        return eNoErr;
    writer.Font(m_font, m_font.color);
    if (m_position.x == 0 && m_position.y == 0) {
        writer.DrawTheText(std::string_view(m_text.c_str(), m_text.size()),
                           static_cast<int64_t>(reinterpret_cast<intptr_t>(this)), m_hAlign, m_vAlign);
        return eNoErr;
    }
    SGSFrame frame;
    frame.owner = 0;
    frame.rect = {m_position.x, m_position.y, m_box.width, m_box.height};
    writer.OpenFrame(frame);
    writer.DrawTheText(std::string_view(m_text.c_str(), m_text.size()), 0, m_hAlign, m_vAlign);
    writer.CloseFrame(tlGS::kEndFrame);
    return eNoErr;
}

unsigned ZCTextObject::TruncateStringToPixelsSize(const char* text, const char* filler, unsigned maxWidth,
                                                  ETruncationTextMode mode, ZCFixedStringBase& out) const
{
    // Each mode's cut lengths are searched for the first that fits; a text
    // never gets wider as characters go, so that is the cut that dropping one
    // character at a time would stop at.
    return unsigned(Detail::NoThrowCode(
        [&]() -> int {
            StFittingMeasure measure(m_font);
            const ZCFixedString<1023> copy(text != nullptr ? text : "");
            const std::string s(copy.c_str());
            const unsigned w = measure.Width(s);
            if (maxWidth == 0 || maxWidth >= w) {
                out = s.c_str();
                return int(w);
            }
            const std::string fill = filler != nullptr ? filler : "";
            // Where each character starts, and the end.
            std::vector<std::size_t> starts;
            auto characters = [&] {
                starts.reserve(s.size() + 1);
                for (std::size_t i = 0; i < s.size(); ++i)
                    if (!IsContinuation(s[i]))
                        starts.push_back(i);
                starts.push_back(s.size());
                return starts.size() - 1;
            };
            unsigned fitWidth = 0;
            bool fitMeasured = false;
            switch (mode) {
            case TruncTextToMiddle: {
                const std::size_t n = characters();
                // Step k keeps the first cl and the last cr characters: the
                // right part gives one while it is not the shorter, so after
                // the first step the left part is the longer when they differ.
                auto parts = [&](std::size_t k, std::size_t& cl, std::size_t& cr) {
                    const std::size_t t = n - k;
                    cl = t % 2 == 0 ? t / 2 : (k == 0 ? t / 2 : t / 2 + 1);
                    cr = t - cl;
                };
                std::string built;
                auto build = [&](std::size_t k) -> const std::string& {
                    std::size_t cl = 0, cr = 0;
                    parts(k, cl, cr);
                    // Bytes before the first character go with the last one.
                    const std::size_t leftEnd = cl > 0 ? starts[cl] : k < n ? starts[0] : 0;
                    const std::size_t rightStart = cr > 0 ? starts[n - cr] : s.size();
                    built.assign(s, 0, leftEnd);
                    built += fill;
                    built.append(s, rightStart, std::string::npos);
                    return built;
                };
                const unsigned fillWidth = measure.Width(fill);
                const std::size_t k = FirstFittingStep(
                    n, w + fillWidth, fillWidth, maxWidth, [&](std::size_t step) { return measure.Width(build(step)); },
                    [&](std::size_t step) { return n - step; }, fitWidth, fitMeasured);
                out = build(k).c_str();
                return int(fitMeasured ? fitWidth : measure.Width(built));
            }
            case TruncTextToEnd: {
                const std::size_t n = characters();
                const unsigned fillWidth =
                    filler != nullptr ? measure.Width(fill) : unsigned(m_box.width > 0 ? m_box.width : 0);
                // Step k keeps the first n - k characters; one more step drops
                // bytes that lie before the first character.
                const std::size_t last = n + (starts[0] > 0 ? 1 : 0);
                auto end = [&](std::size_t k) { return k <= n ? starts[n - k] : 0; };
                const std::size_t k = FirstFittingStep(
                    last, fillWidth + w, fillWidth, maxWidth,
                    [&](std::size_t step) { return fillWidth + measure.Width(s.data(), end(step)); },
                    [&](std::size_t step) { return last - step; }, fitWidth, fitMeasured);
                out << s.substr(0, end(k)).c_str() << fill.c_str();
                return int(measure.Width(out.c_str(), std::strlen(out.c_str())));
            }
            case TruncShortenText: {
                const ShortNameSteps steps(s);
                std::string name;
                const std::size_t k = FirstFittingStep(
                    steps.Steps(), w, 0, maxWidth,
                    [&](std::size_t step) {
                        steps.Name(step, name);
                        return measure.Width(name);
                    },
                    [&](std::size_t step) { return steps.Length(step); }, fitWidth, fitMeasured);
                steps.Name(k, name);
                out = name.c_str();
                return int(fitMeasured ? fitWidth : 0);
            }
            default:
                out << s.c_str();
                return int(w);
            }
        },
        []() noexcept { return 0; }));
}

void ZCTextObject::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        XML::CXMLElement copy(*element);
        FilterXMLElementsByAttribute(copy, "OS", Platform::kOperatingSystemText);
        m_font.ReadFromXML(&copy);
        if (!IsFontSupported(m_font.name.c_str()))
            m_font.name = GetDefaultFont();
        for (const XML::CXMLElement* child : copy.GetSubElements()) {
            if (child == nullptr)
                continue;
            if (std::strcmp(child->GetNameText(), "Color") == 0) {
                XML::ReadFromXML_ZCRGBAColor(child, m_font.color);
            } else if (std::strcmp(child->GetNameText(), "Alignment") == 0) {
                ReadAlignment(*child, "Vertical", kVertical, m_vAlign);
                ReadAlignment(*child, "Horizontal", kHorizontal, m_hAlign);
            }
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCTextObject::WriteToXML(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        auto* color = new XML::CXMLElement("Color", "");
        parent->push_back(color);
        XML::WriteToXML_ZCRGBAColor(m_font.color, color);
        auto* alignment = new XML::CXMLElement("Alignment", "");
        parent->push_back(alignment);
        alignment->SetAttrib("Vertical", AlignmentText(kVertical, m_vAlign));
        alignment->SetAttrib("Horizontal", AlignmentText(kHorizontal, m_hAlign));
        m_font.WriteToXML(parent);
        return eNoErr;
    });
    return parent;
}

} // namespace PluginViewManager

TOLVA_END_NAMESPACE
