// Hit tests of GUI controls: IsPointInside over 200 controls in a grid, each
// with a decoded 64 x 64 alpha mask, against a plain loop over their
// rectangles; and the rubber band's alpha scan of a fully transparent
// 512 x 512 mask against a linear scan of its alpha bytes.
#include "bench/BenchPng.h"
#include "bench/BenchRatio.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <png.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The 200 controls fill 10 full rows of 20. With a pitch of 68 pixels (side 64 plus a gap of 4),
// the far corner of the grid is at 1356 across and 676 down, well within the range of a short.
constexpr int kControls = 200;
constexpr int kColumns = 20;
constexpr int kMaskSide = 64;
constexpr int kBigSide = 512;
// Both masks are stored under the same resource type in one container, so the two IDs must differ.
// SetResID picks between them later.
constexpr short kMaskID = 1000;
constexpr short kClearID = 1001;
constexpr int kPoints = 1024;

std::string Folder()
{
    // The initializer runs on the first call only, so the directories exist once any caller has
    // the path, and later calls return the same string. The process ID in the name keeps two runs
    // at the same time apart.
    static const std::string folder = [] {
        auto p = boost::filesystem::temp_directory_path() / ("tolva-bench-hits-" + std::to_string(getpid()));
        boost::filesystem::create_directories(p / "Bench.bundle/Contents/Resources");
        return p.string();
    }();
    return folder;
}

// RGBA with alpha from the function.
template <class Alpha> std::vector<unsigned char> Encode(int side, Alpha alpha)
{
    // The colour is one fixed grey, because the masks differ in their fourth byte only. The image
    // is square, side by side pixels.
    return tolva_bench::EncodeRGBAPng(side, [&](int x, int y, unsigned char* p) {
        p[0] = p[1] = p[2] = 200;
        p[3] = alpha(x, y);
    });
}

void Add(tl::ZTResContainerType* c, short id, const std::vector<unsigned char>& bytes)
{
    // The encoded vector is a temporary of the caller, so its bytes are copied into a block of
    // their own before AddResource gets the pointer. The size passed must be the size of that same
    // block.
    tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
    std::memcpy(data, bytes.data(), bytes.size());
    tl::ZTResourceType* r = nullptr;
    tl::RM::AddResource(c, "PNG_", id, data, static_cast<unsigned>(bytes.size()), r);
}

// Builds the bundle's container on first use and returns a reference to the one static pointer, so
// main closes the same container that the images were loaded from. Calling Folder() for the path
// also creates the bundle's directories before the container is opened.
tl::ZTResContainerType*& Container()
{
    static tl::ZTResContainerType* container = [] {
        tl::ZTResContainerType* c = nullptr;
        tl::RM::OpenResContainer(tl::FM::ZCStPath((Folder() + "/Bench.bundle").c_str()), 2, c);
        // A disc: opaque inside radius 30.
        Add(c, kMaskID, Encode(kMaskSide, [](int x, int y) {
                // The centre is (32, 32) and the edge is exclusive: pixel (32, 3) gives 841 and is
                // opaque, pixel (32, 2) gives exactly 900 and is transparent. The corners of the
                // mask are transparent too, so a point can lie inside a control's rectangle and
                // still miss its mask.
                const int dx = x - 32, dy = y - 32;
                return static_cast<unsigned char>(dx * dx + dy * dy < 900 ? 255 : 0);
            }));
        Add(c, kClearID, Encode(kBigSide, [](int, int) { return static_cast<unsigned char>(0); }));
        return c;
    }();
    return container;
}

tl::ZURect<short> GridRect(int i)
{
    // Control 45 is in column 5 and row 2, so left is 340 and top is 136, and its rectangle ends
    // at 404 and 200. The constructor takes top, left, bottom, right, in that order.
    const short left = static_cast<short>((i % kColumns) * (kMaskSide + 4));
    const short top = static_cast<short>((i / kColumns) * (kMaskSide + 4));
    return tl::ZURect<short>(top, left, static_cast<short>(top + kMaskSide), static_cast<short>(left + kMaskSide));
}

// The vectors controls and rects run in parallel: rects[i] is the rectangle that controls[i] was
// given. Both benchmarks read the same points, so they answer the same questions.
struct Grid {
    std::vector<std::unique_ptr<tl::ZCGUIControl>> controls;
    std::vector<tl::ZURect<short>> rects;
    std::vector<tl::ZCPoint2D<short>> points;
};

// Controls whose alpha masks load from the bench container, decoded before
// timing; points spread over the grid.
Grid& TheGrid()
{
    static Grid* grid = [] {
        auto* g = new Grid;
        for (int i = 0; i < kControls; ++i) {
            auto c = std::make_unique<tl::ZCGUIControl>();
            // The order matters. The assignment replaces the whole image, so the resource ID has
            // to be set after it, and the load takes no arguments and needs both the container and
            // the ID in place.
            c->GetAlphaSelectionImage() = tl::ZCBaseImage(Container());
            c->GetAlphaSelectionImage().SetResID(kMaskID);
            c->SetDrawableRect(GridRect(i));
            c->GetAlphaSelectionImage().LoadPNGFromResource();
            g->rects.push_back(GridRect(i));
            g->controls.push_back(std::move(c));
        }
        // The fixed seed makes the generator's sequence the same in each run. Both bounds of the
        // distribution are inclusive, so x runs from 0 to 1356 and y from 0 to 676, taken from the
        // last control at the lower right. Some points fall into the gaps between controls.
        std::mt19937 random(7);
        const tl::ZURect<short> last = GridRect(kControls - 1);
        std::uniform_int_distribution<int> x(0, last.right), y(0, last.bottom);
        for (int i = 0; i < kPoints; ++i)
            g->points.emplace_back(static_cast<short>(x(random)), static_cast<short>(y(random)));
        return g;
    }();
    return *grid;
}

void IsPointInside(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state) {
        int hits = 0;
        // Every point is tested against every control with no early exit, which makes 1024 * 200 =
        // 204800 tests in each pass. The sum is handed to DoNotOptimize so that the compiler can't
        // drop the calls.
        for (const auto& p : g.points)
            for (const auto& c : g.controls)
                hits += c->IsPointInside(p, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints * kControls);
}

void RectLoop(benchmark::State& state)
{
    // Uses the same grid as IsPointInside but reads only the plain rectangles, and reports the
    // same number of items, so the two rates compare directly.
    Grid& g = TheGrid();
    for (auto _ : state) {
        int hits = 0;
        for (const auto& p : g.points)
            for (const auto& r : g.rects)
                hits += r.PointInRect(p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints * kControls);
}

// Both alpha scans share this one control, so they read the same decoded image.
tl::ZCGUIControl& ClearControl()
{
    static tl::ZCGUIControl* control = [] {
        auto* c = new tl::ZCGUIControl();
        c->GetAlphaSelectionImage() = tl::ZCBaseImage(Container());
        c->GetAlphaSelectionImage().SetResID(kClearID);
        c->SetDrawableRect(tl::ZURect<short>(0, 0, kBigSide, kBigSide));
        c->GetAlphaSelectionImage().LoadPNGFromResource();
        return c;
    }();
    return *control;
}

void AnalyzeAlphaSelection(benchmark::State& state)
{
    tl::ZCGUIControl& c = ClearControl();
    // The band has the same corners as the control's drawable rectangle, so the whole mask lies
    // under it.
    const tl::ZURect<short> band(0, 0, kBigSide, kBigSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.AnalyzeIfSelectRectTouchesAlphaSelection(band, nullptr));
    // One alpha byte is counted for each pixel, 262144 in a pass, and not the four bytes that a
    // pixel takes up.
    state.SetBytesProcessed(int64_t(state.iterations()) * kBigSide * kBigSide);
}

void LinearAlphaScan(benchmark::State& state)
{
    tl::ZCBaseImage& image = ClearControl().GetAlphaSelectionImage();
    for (auto _ : state) {
        bool found = false;
        for (unsigned y = 0; y < kBigSide && !found; ++y) {
            // A pixel takes four bytes with alpha last, so the alpha of x = 2 is at offset 11. A
            // nonzero alpha would end the inner loop by the break and the outer one by its
            // condition; on this mask neither happens and all the rows are read.
            const unsigned char* row = image.GetRow(y);
            for (unsigned x = 0; x < kBigSide; ++x)
                if (row[x * 4 + 3] != 0) {
                    found = true;
                    break;
                }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBigSide * kBigSide);
}

BENCHMARK(IsPointInside);
BENCHMARK(RectLoop);
BENCHMARK(AnalyzeAlphaSelection);
BENCHMARK(LinearAlphaScan);

} // namespace

int main(int argc, char** argv)
{
    // The result is kept until the cleanup is done. The container is closed before its folder is
    // deleted, and remove_all reports through the error code instead of throwing, so a failed
    // removal doesn't change the exit code.
    const int result = tolva_bench::RunWithRatios(
        argc, argv, {{"IsPointInside", "RectLoop"}, {"AnalyzeAlphaSelection", "LinearAlphaScan"}});
    tl::RM::CloseResContainer(Container());
    boost::system::error_code ec;
    boost::filesystem::remove_all(Folder(), ec);
    return result;
}
