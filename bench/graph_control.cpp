// A graph of five parameters, each with a 1000-point float line strip,
// drawn by the graph control against a hand-written loop that writes the
// same bytes: the clip frame and rectangle, each item's metadata and frame
// around the item's own drawing.
#include "BenchRatio.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ZCGraph.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCParamRegistrationData.h"
#include "tests/support/QuietAlgorithm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using FPoint = tl::ZCPoint2D<float>;
using Strip = tl::TZCDrawGraph_LineStrip<FPoint>;

namespace {

constexpr int kItems = 5;
constexpr int kPoints = 1000;
// The data threshold of the GUI's streams.
constexpr unsigned kThreshold = 128;

// The using declaration makes m_Params public, so that Scene can size and fill the parameters
// directly.
struct Algorithm : tolva_test::QuietAlgorithm {
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

struct Scene {
    Scene() : alg(info, container), graph(nullptr)
    {
        alg.m_Params.resize(kItems);
        for (int i = 0; i < kItems; ++i) {
            tl::sCONTROL_PARAM& p = alg.m_Params[size_t(i)];
            p.m_Name = ("Curve" + std::to_string(i)).c_str();
            p.SetScaleLin(0, 100, 0.001);
            // The strip lives only for this pass of the loop. The points therefore go into the
            // item that the algorithm hands back, not into this local object.
            Strip strip(container);
            alg.m_Params[size_t(i)].SetGraphDataObject(&strip);
            tl::ZCGraphDataBase* item = alg.GetParamGraphData(uint32_t(i));
            // The graph must be resized before its data pointer is fetched, as the loop below
            // writes kPoints elements through it.
            item->ResizeGraph(kPoints);
            auto* points = static_cast<FPoint*>(item->GetGraphData());
            for (int k = 0; k < kPoints; ++k) {
                // Dividing by kPoints - 1 makes x run from 0 to exactly 1000. The sine stays
                // between 100 and 900, and its argument reaches 10 radians for the first curve and
                // 50 for the fifth.
                const float x = float(k) * 1000.0f / float(kPoints - 1);
                points[k] = FPoint(x, 500.0f + 400.0f * std::sin(x * 0.01f * float(i + 1)));
            }
            tl::ZCParamRegistrationData r(&alg, uint32_t(i), false, tl::ZCRegisterInfo());
            graph.Register(r);
        }
        // The order is top, left, bottom, right, so the control is 300 high and 600 wide.
        graph.SetDrawableRect(tl::ZURect<short>(20, 10, 320, 610));
        graph.FinishCreate();
    }

    // Members are initialised in the order of declaration. The constructor of alg takes info and
    // container, so both have to stand before it.
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
    tl::ZCGraph graph;
};

Scene& TheScene()
{
    // The scene is never deleted, so no destructor runs at exit. The benchmarks and SameBytes
    // share it, including the rectangles set on its items.
    static Scene* scene = new Scene;
    return *scene;
}

// The position is relative to the origin rectangle: a left edge of 30 in an origin starting at 10
// gives x = 20. The owner is the object's address, so two streams can only match if they were
// drawn from the same objects.
tl::SGSFrame Frame(const tl::ZURect<short>& r, const tl::ZURect<short>& origin, const void* owner)
{
    tl::SGSFrame f;
    f.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    f.rect.x = r.left - origin.left;
    f.rect.y = r.top - origin.top;
    f.rect.w = r.right - r.left;
    f.rect.h = r.bottom - r.top;
    return f;
}

// Argument: the data threshold (the GUI's 128, or 0 for streams that carry
// their points inline, as dumps and files do).
void GraphDraw(benchmark::State& state)
{
    Scene& s = TheScene();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(unsigned(state.range(0)));
    for (auto _ : state) {
        // Without this the stream would grow from round to round.
        writer.ClearStream();
        benchmark::DoNotOptimize(s.graph.GetDrawInstructions(writer));
    }
}

// Rectangles, metadata strings and item pointers are prepared before the loop, so that the timed
// part is only the writing. The order of calls inside must match what the graph writes, or the
// comparison loses its meaning.
void HandFrames(benchmark::State& state)
{
    Scene& s = TheScene();
    const tl::ZURect<short> control = s.graph.GetDrawableRect();
    const tl::ZURect<short> clip = s.graph.GetClippingArea();
    const tl::ZURect<short> draw = s.graph.GetDrawArea();
    // The items draw inside the clip frame, so their rectangle is the draw area moved by the
    // clip's top left corner.
    const tl::ZURect<short> itemRect(short(draw.top - clip.top), short(draw.left - clip.left),
                                     short(draw.bottom - clip.top), short(draw.right - clip.left));
    std::vector<std::string> meta;
    std::vector<tl::ZCGraphDataBase*> items;
    for (int i = 0; i < kItems; ++i) {
        meta.push_back("ParamID: " + std::to_string(i));
        items.push_back(s.alg.GetParamGraphData(uint32_t(i)));
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(unsigned(state.range(0)));
    for (auto _ : state) {
        writer.ClearStream();
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, Frame(clip, control, &s.graph));
        writer.ClipRect(tl::ZURect<short>(0, 0, clip.Height(), clip.Width()));
        for (int i = 0; i < kItems; ++i) {
            writer.MetaData(meta[size_t(i)].c_str());
            // The inner frame ends with its scope, so it is closed before the metadata of the next
            // item is written.
            tl::tlGS::ZCStGSFrameStructWriter inner(writer, Frame(draw, clip, items[size_t(i)]));
            items[size_t(i)]->SetDrawableRect(itemRect);
            items[size_t(i)]->GetDrawInstructions(writer);
        }
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
}

// Both sides write the same bytes.
bool SameBytes()
{
    Scene& s = TheScene();
    tl::tlGS::ZCGraphicStreamBinaryWriter a(kThreshold);
    // The graph is drawn first. The hand loop below does not call SetDrawableRect, so its items
    // use whatever rectangle they hold by then.
    s.graph.GetDrawInstructions(a);
    tl::tlGS::ZCGraphicStreamBinaryWriter b(kThreshold);
    {
        const tl::ZURect<short> control = s.graph.GetDrawableRect();
        const tl::ZURect<short> clip = s.graph.GetClippingArea();
        const tl::ZURect<short> draw = s.graph.GetDrawArea();
        // The enclosing block ends this frame before the streams are compared; otherwise its end
        // would be absent from b.
        tl::tlGS::ZCStGSFrameStructWriter frame(b, Frame(clip, control, &s.graph));
        b.ClipRect(tl::ZURect<short>(0, 0, clip.Height(), clip.Width()));
        for (int i = 0; i < kItems; ++i) {
            b.MetaData(("ParamID: " + std::to_string(i)).c_str());
            tl::ZCGraphDataBase* item = s.alg.GetParamGraphData(uint32_t(i));
            tl::tlGS::ZCStGSFrameStructWriter inner(b, Frame(draw, clip, item));
            item->GetDrawInstructions(b);
        }
    }
    tl::Utils::ZCStMemObj& x = a.GetStreamMemObj();
    tl::Utils::ZCStMemObj& y = b.GetStreamMemObj();
    // The sizes are compared first, so memcmp never reads past the shorter stream.
    return x.GetPtrSize() == y.GetPtrSize() && std::memcmp(x.GetPtr(), y.GetPtr(), x.GetPtrSize()) == 0;
}

} // namespace

// The argument becomes part of the name, as in GraphDraw/128, so changing kThreshold also means
// changing the pairs in main.
BENCHMARK(GraphDraw)->Arg(kThreshold)->Arg(0);
BENCHMARK(HandFrames)->Arg(kThreshold)->Arg(0);

int main(int argc, char** argv)
{
    // Times are only worth comparing if both sides do the same work, so a difference ends the
    // program before the run. The check covers the threshold of 128, not 0.
    if (!SameBytes()) {
        std::fprintf(stderr, "the graph and the hand loop write different streams\n");
        return 1;
    }
    return tolva_bench::RunWithRatios(argc, argv,
                                      {{"GraphDraw/128", "HandFrames/128"}, {"GraphDraw/0", "HandFrames/0"}});
}
