// A zoom-vertices graph with 500 vertices and their markers: re-placing
// every marker (UpdateMarkersIndex) against a hand-written loop applying the
// same value-to-screen formula to the 500 envelope points into an array, and
// one marker drag step (UpdateMarkersPosition) on its own.
#include "BenchRatio.h"

#include "algorithm/cALGORITHM.h"
#include "controls/CMarker_X.h"
#include "controls/ZCZoomVerticesGraph.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "tests/support/QuietAlgorithm.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

constexpr int kVertices = 500;

// Brings m_Params into public reach, so that Scene can size and fill the parameter table itself.
struct Algorithm : tolva_test::QuietAlgorithm {
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

// Member order matters here: info and container are declared ahead of alg because the constructor
// of alg takes both.
struct Scene {
    Scene() : alg(info, container), graph(nullptr)
    {
        alg.m_Params.resize(1);
        tl::sCONTROL_PARAM& p = alg.m_Params[0];
        p.m_Name = "Env";
        p.SetScaleLin(0, 100, 0.001);
        auto* extension = new tl::ZCParamExtensionDynamicMarkers(container);
        p.SetParamExtension(extension);
        p.SetParamExtensionData(tl::eSetupA, extension->CreateData());
        // The x values run from 0 to 998 and the y values stay between 100 and 900, so after
        // scaling by 0.001 the points lie within 0 to 1.
        for (int i = 0; i < kVertices; ++i)
            extension->CreateVertex({i * 2.0, 500.0 + 400.0 * std::sin(i * 0.05)});
        const bool none[tl::kModifierCount] = {false, false, false, false};
        tl::ZCParamRegistrationData r(&alg, 0, false, tl::ZCRegisterInfo(tl::eRegisterVertices, none));
        graph.Register(r);
        graph.SetDrawableRect(tl::ZURect<short>(20, 10, 320, 610));
        graph.FinishCreate();
        graph.UpdateDisplayCoordinateSystem(2.5, 1.5, 0.1, -0.05);
        // Markers are added in vertex order, since SamePoints compares marker i with envelope
        // point i. The vector owns them and the graph gets plain pointers.
        for (int i = 0; i < kVertices; ++i) {
            markers.push_back(std::make_unique<tl::CMarker_X>(nullptr));
            graph.AddMarker(markers.back().get());
        }
    }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
    tl::ZCZoomVerticesGraph graph;
    std::vector<std::unique_ptr<tl::CMarker_X>> markers;
};

Scene& TheScene()
{
    // Built on the first call and shared by the benchmarks and the check. It is never deleted, so
    // no teardown runs at exit.
    static Scene* scene = new Scene;
    return *scene;
}

// The value-to-screen formula written out.
void HandPlace(const tl::ZCZoomVerticesGraph::DisplayCoordinateSystem& s,
               const std::vector<tl::ZCPoint2D<double>>& envelope, tl::ZCPoint2D<short>* out)
{
    const double w = (s.right - s.left) * s.zoomX;
    const double h = (s.bottom - s.top) * s.zoomY;
    // Zoom works about the middle of the span. At zoom 1 and scroll 0 the offset is 0, at zoom 2
    // it is -0.25, so value 0.5 lands on (0.5 - 0.25) * 2 = 0.5 of the span either way.
    const double ox = -0.5 - s.scrollX + 0.5 / s.zoomX;
    const double oy = -0.5 - s.scrollY + 0.5 / s.zoomY;
    for (size_t i = 0; i < envelope.size(); ++i) {
        const double px = std::round((envelope[i].x * 0.001 + ox) * w + s.left);
        const double py = std::round(s.bottom - (envelope[i].y * 0.001 + oy) * h);
        // The clamp, 50 beyond each edge, comes before the narrowing to short, because a strongly
        // zoomed point can lie outside the range of short.
        out[i].x = short(int32_t(std::fmin(std::fmax(px, s.left - 50.0), s.right + 50.0)));
        out[i].y = short(int32_t(std::fmin(std::fmax(py, s.top - 50.0), s.bottom + 50.0)));
    }
}

void UpdateMarkersIndex(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.graph.UpdateMarkersIndex();
        benchmark::DoNotOptimize(s.markers.back()->GetCenter());
    }
}

void HandFormula(benchmark::State& state)
{
    Scene& s = TheScene();
    const std::vector<tl::ZCPoint2D<double>>& envelope = s.graph.GetDynamicMarkersData()->GetEnvelopeVec();
    std::vector<tl::ZCPoint2D<short>> out(envelope.size());
    for (auto _ : state) {
        HandPlace(s.graph.GetSystem(), envelope, out.data());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the array writes as observed, so they are not optimized away.
        benchmark::ClobberMemory();
    }
}

// One drag step of a marker in the middle, back and forth.
void DragStep(benchmark::State& state)
{
    Scene& s = TheScene();
    tl::CMarker_X* marker = s.markers[kVertices / 2].get();
    // The start is read once, so the targets alternate between at.x + 1 and at.x - 1 and do not
    // drift however many iterations run.
    const tl::ZCPoint2D<short> at = marker->GetCenter();
    short dx = 1;
    for (auto _ : state) {
        s.graph.UpdateMarkersPosition(marker, tl::ZCPoint2D<short>(short(at.x + dx), at.y));
        dx = short(-dx);
    }
}

// Both sides place the markers at the same points.
bool SamePoints()
{
    Scene& s = TheScene();
    s.graph.UpdateMarkersIndex();
    const std::vector<tl::ZCPoint2D<double>>& envelope = s.graph.GetDynamicMarkersData()->GetEnvelopeVec();
    std::vector<tl::ZCPoint2D<short>> out(envelope.size());
    HandPlace(s.graph.GetSystem(), envelope, out.data());
    for (size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == s.markers[i]->GetCenter()))
            return false;
    // An empty envelope would pass the loop above, so the count is checked as well.
    return out.size() == size_t(kVertices);
}

} // namespace

BENCHMARK(UpdateMarkersIndex);
BENCHMARK(HandFormula);
BENCHMARK(DragStep);

int main(int argc, char** argv)
{
    // Checked before timing, as a ratio between loops with different results would mean nothing.
    // This call also builds the scene outside the timed loops.
    if (!SamePoints()) {
        std::fprintf(stderr, "the graph and the hand loop place the markers differently\n");
        return 1;
    }
    return tolva_bench::RunWithRatios(argc, argv, {{"UpdateMarkersIndex", "HandFormula"}});
}
