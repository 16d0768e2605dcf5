// The arc's drawing at full span and the knob's filled ring at 360 degrees,
// each against the same vertex sets taken from a table made beforehand and
// written through ZCGSArrays directly, in the same frame.
#include "BenchRatio.h"

#include "controls/CArc_X.h"
#include "controls/CRotationKnob.h"
#include "graphicstream/ZCGSArrays.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "tests/support/QuietAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using Point = tl::ZCPoint2D<short>;

namespace {

// The three vertex sets and how they are written.
struct Strips {
    // Inner and outer points alternate here: entry 2k is the inner point of step k and 2k+1 its
    // outer point. The other two vectors hold the same points again as separate outlines.
    std::vector<Point> band, inner, outer;
    tl::ZURect<int> frame;
    tl::SGSScale scale;
    tl::SGSSize size;
    tl::ZCRGBAColor color;
    // Decides how the band alone is written: the arc leaves it false for a line strip, the knob
    // sets it for a filled triangle strip.
    bool triangles = false;
};

// The caller keeps the three arrays and passes them in again on each iteration, so every fill
// begins with Start.
void WriteStrips(tl::tlGS::ZCGraphicStreamBinaryWriter& writer, tl::tlGS::ZCGSArrays (&arrays)[3], const Strips& s)
{
    // This scoped writer is built before the first strip and destroyed on return, so the three
    // strips are written while it is alive.
    tl::tlGS::ZCStGSFrameStructWriter frame(writer, s.frame, 0);
    const std::vector<Point>* sets[3] = {&s.band, &s.inner, &s.outer};
    // All three sets are loaded before anything is written. Index 0 is the band, 1 the inner and 2
    // the outer outline, which the calls below rely on.
    for (int i = 0; i < 3; ++i) {
        arrays[i].Start();
        arrays[i].SetDrawColor(s.color);
        arrays[i].AddPoints_2Ds(*sets[i]);
    }
    if (s.triangles)
        arrays[0].GetDrawInstructionsTriangleStrip(writer, s.scale, s.size);
    else
        arrays[0].GetDrawInstructionsLineStrip(writer, s.scale, s.size);
    arrays[1].GetDrawInstructionsLineStrip(writer, s.scale, s.size);
    arrays[2].GetDrawInstructionsLineStrip(writer, s.scale, s.size);
}

// The rectangle is set before FinishCreate, so the arc is finished with its 200 by 200 area
// already known.
std::unique_ptr<tl::CArc_X> MakeArc()
{
    auto arc = std::make_unique<tl::CArc_X>(nullptr);
    arc->SetDrawableRect(tl::ZURect<short>(0, 0, 200, 200));
    arc->FinishCreate();
    return arc;
}

// Takes the points from a finished arc, so the table holds the control's own coordinates and the
// timed part has only to write them.
Strips ArcStrips(const tl::CArc_X& arc)
{
    Strips s;
    // Steps 0 to 360 include both ends: the band gets 722 points and each outline 361.
    for (unsigned k = 0; k < 361; ++k) {
        s.band.push_back(arc.GetRingEntry(k).inner);
        s.band.push_back(arc.GetRingEntry(k).outer);
        s.inner.push_back(arc.GetRingEntry(k).inner);
        s.outer.push_back(arc.GetRingEntry(k).outer);
    }
    const tl::ZURect<short>& r = arc.GetArcRect();
    s.frame = tl::ZURect<int>(r.top, r.left, r.bottom, r.right);
    // The vertical factor is negated, which flips the y direction; KnobRingTable does the same
    // with the ring's scale.
    s.scale = tl::SGSScale{arc.GetHorizontalScale(), -arc.GetVerticalScale(), 1.0f};
    s.size = tl::SGSSize{16384, 16384};
    s.color = tl::CArcBase_X::kDefaultArcColor;
    return s;
}

void ArcDraw(benchmark::State& state)
{
    auto arc = MakeArc();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        // Without clearing, the stream would collect every iteration's drawing and the byte
        // counter below would no longer describe a single one.
        writer.ClearStream();
        benchmark::DoNotOptimize(arc->GetDrawInstructions(writer));
    }
    state.counters["bytes"] = double(writer.GetStreamMemObj().GetPtrSize());
}

void ArcTable(benchmark::State& state)
{
    // The temporary arc lives until this statement ends. That is long enough, because the strips
    // keep copies of its points.
    const Strips strips = ArcStrips(*MakeArc());
    tl::tlGS::ZCGSArrays arrays[3];
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        WriteStrips(writer, arrays, strips);
        // WriteStrips returns nothing that could be handed to DoNotOptimize, so this barrier makes
        // the compiler treat the written memory as used.
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(writer.GetStreamMemObj().GetPtrSize());
}

// One parameter "Gain" at full scale.
class GainAlgorithm : public tolva_test::QuietAlgorithm {
public:
    GainAlgorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container)
        : QuietAlgorithm(info, container)
    {
        m_Params.resize(1);
        // The knob's XML refers to the parameter by this name, so the two strings have to agree.
        m_Params[0].m_Name = "Gain";
        m_Params[0].SetScaleLin(0, 100, 0.001);
        m_Params[0].SetStateAndUpdate(1000, tl::eSetupA);
    }
};

// A knob whose ring runs 0..360 degrees on that parameter.
struct KnobFixture {
    KnobFixture() : alg(info, container)
    {
        const std::string text =
            "<cCONTROLLER Name=\"K\"><Class Type=\"RotationKnob\"><DrawFilledRing><Thickness>6</Thickness>"
            "<StartDegree>0</StartDegree><EndDegree>360</EndDegree></DrawFilledRing></Class>"
            "<ControlRect left=\"0\" top=\"0\" width=\"200\" height=\"200\"/><ParameterList><Param Name=\"Gain\">"
            "<RegisterType>Graph</RegisterType></Param></ParameterList></cCONTROLLER>";
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(text.data(), text.size());
        knob = std::make_unique<tl::CRotationKnob>(nullptr);
        // The algorithm already has its parameter and state at this point. UpdatePointer comes
        // last, on a knob that has been read and finished.
        knob->ReadFromXMLWithAlg(&root, &alg, true);
        knob->FinishCreate();
        knob->UpdatePointer(0);
    }
    // Member order matters: the algorithm is constructed from info and container, and the knob,
    // declared last, is destroyed before the algorithm it was given.
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    GainAlgorithm alg;
    std::unique_ptr<tl::CRotationKnob> knob;
};

void KnobRingDraw(benchmark::State& state)
{
    KnobFixture f;
    // A shorter ring would draw less than the table side writes and the ratio would compare
    // unequal work. Reporting the error before the loop keeps the loop from running.
    if (f.knob->GetFilledRing() == nullptr || f.knob->GetFilledRing()->GetCurrentDegree() != 360)
        state.SkipWithError("the ring is not at 360 degrees");
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        benchmark::DoNotOptimize(f.knob->GetDrawInstructions(writer));
    }
    state.counters["bytes"] = double(writer.GetStreamMemObj().GetPtrSize());
}

void KnobRingTable(benchmark::State& state)
{
    KnobFixture f;
    const tl::CRotationKnob::FilledRingData& ring = *f.knob->GetFilledRing();
    Strips s;
    // Degrees 0 to 359, one fewer step than the arc's table: 720 band points and 360 in each
    // outline.
    for (unsigned d = 0; d < 360; ++d) {
        s.band.push_back(ring.GetInnerPoint(d));
        s.band.push_back(ring.GetOuterPoint(d));
        s.inner.push_back(ring.GetInnerPoint(d));
        s.outer.push_back(ring.GetOuterPoint(d));
    }
    const tl::ZURect<short>& r = ring.GetInnerRect();
    s.frame = tl::ZURect<int>(r.top, r.left, r.bottom, r.right);
    s.scale = tl::SGSScale{ring.GetScaleX(), -ring.GetScaleY(), 1.0f};
    s.size = tl::SGSSize{16384, 16384};
    s.color = ring.GetColor();
    // In a triangle strip each point after the second closes a triangle with the two before it:
    // inner 0, outer 0, inner 1, then outer 0, inner 1, outer 1. The 720 points give 718
    // triangles.
    s.triangles = true;
    tl::tlGS::ZCGSArrays arrays[3];
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        WriteStrips(writer, arrays, s);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(writer.GetStreamMemObj().GetPtrSize());
}

} // namespace

BENCHMARK(ArcDraw);
BENCHMARK(ArcTable);
BENCHMARK(KnobRingDraw);
BENCHMARK(KnobRingTable);

int main(int argc, char** argv)
{
    // Each pair puts the control's drawing first and its table second, using the names that
    // BENCHMARK takes from the functions.
    return tolva_bench::RunWithRatios(argc, argv, {{"ArcDraw", "ArcTable"}, {"KnobRingDraw", "KnobRingTable"}});
}
