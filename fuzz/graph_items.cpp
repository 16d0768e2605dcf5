// Two roads chosen by the first byte. Even: the interpolation on raw floats
// (0 to 8 points, any x, capacity, step, width, type and adapt), input and
// output in buffers of their exact sizes: no read or write outside them and
// an answer within the capacity. Odd: arbitrary XML read into one of the
// graph items, finished, drawn, written, parsed and read again.
#include "controls/GraphItemCreators.h"
#include "controls/ZCDrawGraph_LineStrip.h"
#include "controls/ZCGraphDataBase.h"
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

struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    unsigned Byte() { return p == end ? 0 : *p++; }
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

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void Spline(Reader& r)
{
    const int count = int(r.Byte() % 9);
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
    std::vector<tl::ZCPoint2D<float>> out(std::size_t(capacity > 0 ? capacity : 0));
    const int n = tl::CalcPointsForSpline(in.empty() ? nullptr : in.data(), out.empty() ? nullptr : out.data(), count,
                                          capacity, step, width, type, adapt);
    Check(n >= 1 && (n == 1 || n <= capacity));
}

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
    Check(copy != nullptr && copy->GetGraphSize() == item->GetGraphSize());

    tl::XML::CXMLElement again;
    tl::XML::CXMLTreeBuilder reparse(again);
    Check(reparse.BuildFromSingleBuffer(first.data(), first.size()) == 0);
    std::unique_ptr<tl::ZCGraphDataBase> read(creator.create(container));
    read->ReadFromXML(&again);
    read->FinishCreate();
    Check(read->GetGraphSize() == item->GetGraphSize());
    std::string second;
    DrawAndWrite(*read, second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader r{data, data + size};
    if (r.Byte() % 2 == 0)
        Spline(r);
    else
        Items(r);
    return 0;
}
