// Three roads chosen by the first byte. 0: the interpolation on raw floats
// (0 to 8 points, any x, capacity, step, width, type and adapt), input and
// output in buffers of their exact sizes: no read or write outside them and
// an answer within the capacity. 1: arbitrary XML read into one of the
// graph items, finished, drawn, written, parsed and read again. 2: the
// element setters of the series, polygon and text items at indexes up to
// 4096, mixed with resizes, then drawn.
#include "fuzz/FuzzCheck.h"
#include "graph/GraphItemCreators.h"
#include "graph/ZCDrawGraph_ImageItems.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graph/ZCDrawGraph_Series.h"
#include "graph/ZCDrawGraph_SurroundScope.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// A cursor over the input. At the end Byte() gives 0 and stays where it is, so the callers need no
// length checks and a short input simply runs on with zeros.
struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    unsigned Byte() { return p == end ? 0 : *p++; }
    // Takes four bytes, the highest first, and copies the bit pattern, so NaN, infinities and
    // denormals can turn up as well. 3F 80 00 00 gives 1.0, and so does an input that ends after
    // 3F 80.
    float Float()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | Byte();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
};

using tolva_fuzz::Check;

void Spline(Reader& r)
{
    const int count = int(r.Byte() % 9);
    // Runs from -8 to 247, so that zero and negative capacities are tried too.
    const int capacity = int(r.Byte()) - 8;
    const float step = r.Float();
    const float width = r.Float();
    const int type = int(r.Byte() % 6);
    const bool adapt = r.Byte() & 1;
    std::vector<tl::ZCPoint2D<float>> in(static_cast<std::size_t>(count));
    for (auto& point : in) {
        point.x = r.Float();
        point.y = r.Float();
    }
    // A negative capacity must become 0 before it is a size: -8 as a size_t would be a huge
    // length. Empty buffers are then passed as null pointers.
    std::vector<tl::ZCPoint2D<float>> out(std::size_t(capacity > 0 ? capacity : 0));
    const int n = tl::CalcPointsForSpline(in.empty() ? nullptr : in.data(), out.empty() ? nullptr : out.data(), count,
                                          capacity, step, width, type, adapt);
    // An answer of 1 is accepted at any capacity, even 0 or below; a larger one must fit. At
    // capacity 0, 1 passes and 2 fails.
    Check(n >= 1 && (n == 1 || n <= capacity));
}

// Draws the item and leaves its XML, under a "DrawClass" element, in text. The stream itself is
// thrown away; only the drawing's return code is checked.
void DrawAndWrite(tl::ZCGraphDataBase& item, std::string& text)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    Check(item.GetDrawInstructions(writer) == 0);
    item.GetGraphDataAsGraphicStream(writer);
    tl::XML::CXMLElement root("DrawClass", "");
    item.WriteToXML(&root);
    text.clear();
    tl::XML::WriteXMLToString(text, &root, false, false, 0);
}

// Three bytes choose the kind of item and its size; the rest, from the input's fifth byte on, is
// the XML. A document that does not parse ends the run without a failure.
void Items(Reader& r)
{
    const auto creators = tl::Controls::GetGraphItemCreators();
    const auto& creator = creators[r.Byte() % creators.size()];
    const short w = short(r.Byte() * 4), h = short(r.Byte() * 4);
    tl::XML::CXMLElement root;
    tl::XML::CXMLTreeBuilder builder(root);
    if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(r.p), std::size_t(r.end - r.p)) != 0)
        return;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<tl::ZCGraphDataBase> item(creator.create(container));
    Check(item != nullptr);
    item->ReadFromXML(&root);
    item->FinishCreate();
    item->SetDrawableRect(tl::ZURect<short>(0, 0, h, w));
    std::string first;
    DrawAndWrite(*item, first);
    std::unique_ptr<tl::ZCGraphDataBase> copy(item->Clone());
    // A clone must be there and have as many elements as its source, after the source has been
    // finished and drawn.
    Check(copy != nullptr && copy->GetGraphSize() == item->GetGraphSize());

    tl::XML::CXMLElement again;
    tl::XML::CXMLTreeBuilder reparse(again);
    // Unlike the input, this text was written by the item itself, so a parse error here is a
    // failure.
    Check(reparse.BuildFromSingleBuffer(first.data(), first.size()) == 0);
    std::unique_ptr<tl::ZCGraphDataBase> read(creator.create(container));
    read->ReadFromXML(&again);
    read->FinishCreate();
    // Only the graph size has to survive the round trip. The second text is not compared with the
    // first; the copy is drawn and written just for the checks on the way.
    Check(read->GetGraphSize() == item->GetGraphSize());
    std::string second;
    DrawAndWrite(*read, second);
}

// The five items live through the whole loop, so the effects of earlier operations pile up, and
// they are drawn only after the last one. Each pass reads at least one byte, so the loop ends with
// the input.
void Setters(Reader& r)
{
    tl::ZTResContainerType* container = nullptr;
    tl::ZCDrawGraph_LineSeries lines(container);
    tl::ZCDrawGraph_OvalSeries ovals(container);
    tl::ZCDrawGraph_Polygon polygon(container);
    tl::ZCDrawGraph_Text texts(container);
    tl::ZCDrawGraph_SurroundScope scope(container);
    const tl::ZURect<short> rect(short(r.Byte()), short(r.Byte()), short(r.Byte() * 4), short(r.Byte() * 4));
    auto Short = [&r] { return short((r.Byte() << 8) | r.Byte()); };
    while (r.p != r.end) {
        const unsigned op = r.Byte() % 8;
        // Keeps the index within 0 to 4096; a raw 4097 becomes 0.
        const unsigned index = ((r.Byte() << 8) | r.Byte()) % 4097;
        const tl::ZCRGBAColor color(uint8_t(r.Byte()), 0, 0, 255);
        switch (op) {
        case 0:
            lines.SetLine(index, tl::sLineDescription{{Short(), Short()}, {Short(), Short()}, color});
            break;
        case 1:
            ovals.SetOval(
                index, tl::sOvalDescription{tl::ZURect<short>(Short(), Short(), Short(), Short()), color, r.Float()});
            break;
        case 2:
            polygon.SetPoint(index, tl::sPointDescription{{Short(), Short()}, color});
            break;
        case 3:
            // The index serves as the new size here, so the polygon may shrink below points set
            // earlier, down to none at 0.
            polygon.ResizeGraph(index);
            break;
        case 4:
            texts.SetText(index, tl::ZCFixedString<15>("t"));
            break;
        case 5:
            // May come before any SetText, so it has to cope with an item that was given no text.
            texts.PopBack();
            break;
        case 6:
            // The two numbers are chosen apart: up to 4096 steps may meet a graph of 0 to 6
            // elements.
            scope.SetNumSteps(index);
            scope.ResizeGraph(r.Byte() % 7);
            break;
        default:
            lines.ResizeGraph(index);
            break;
        }
    }
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // pointers to different classes.
    for (tl::ZCGraphDataBase* item :
         {static_cast<tl::ZCGraphDataBase*>(&lines), static_cast<tl::ZCGraphDataBase*>(&ovals),
          static_cast<tl::ZCGraphDataBase*>(&polygon), static_cast<tl::ZCGraphDataBase*>(&texts),
          static_cast<tl::ZCGraphDataBase*>(&scope)}) {
        item->SetDrawableRect(rect);
        tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
        Check(item->GetDrawInstructions(writer) == 0);
    }
}

} // namespace

// The first byte picks the road and is used up by it: 4 % 3 is 1, so 4 leads to Items. An empty
// input reads as 0 and runs Spline with no points, a capacity of -8 and two null pointers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader r{data, data + size};
    switch (r.Byte() % 3) {
    case 0:
        Spline(r);
        break;
    case 1:
        Items(r);
        break;
    default:
        Setters(r);
        break;
    }
    return 0;
}
