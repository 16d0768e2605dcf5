// Decoding a 512 x 512 RGBA "PNG_" resource into an image (the resource
// already loaded in its container) against libpng's simplified API reading
// the same bytes into RGBA.
#include "bench/BenchPng.h"
#include "bench/BenchRatio.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "views/ZCBaseImage.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <png.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Decodes one generated picture by two routes: through an image object that finds it as a
// resource, and through libpng straight from memory. Encoded() makes the bytes once, and
// Container() copies them into the resource, so both routes decode equal input. The container sits
// in a bundle folder under the temporary directory, which main removes after closing the
// container.
constexpr int kSide = 512;
constexpr short kResID = 1000;

std::string Folder()
{
    // The folders are created on the first call, and the process id in the name keeps runs at the
    // same time apart.
    static const std::string folder = [] {
        auto p = boost::filesystem::temp_directory_path() / ("tolva-bench-png-" + std::to_string(getpid()));
        boost::filesystem::create_directories(p / "Bench.bundle/Contents/Resources");
        return p.string();
    }();
    return folder;
}

// A picture with some structure, so that it does not compress to nothing.
const std::vector<unsigned char>& Encoded()
{
    static const std::vector<unsigned char> bytes = [] {
        // Channels wrap at 256. Pixel (500, 100) gets 144, 64, 53 and, because 500 + 100 is not
        // below 512, alpha 3500 & 255 = 172. Pixels with x + y below 512 are opaque, so the alpha
        // channel has both a flat and a varying part.
        return tolva_bench::EncodeRGBAPng(kSide, [](int x, int y, unsigned char* p) {
            p[0] = static_cast<unsigned char>(x ^ y);
            p[1] = static_cast<unsigned char>(x * 3 + y);
            p[2] = static_cast<unsigned char>((x * y) >> 4);
            p[3] = static_cast<unsigned char>(x + y < kSide ? 255 : (x * 7) & 255);
        });
    }();
    return bytes;
}

// Returns the static pointer itself by reference, so the image and the closing call in main are
// handed the same variable. The initialiser runs once: after main has closed the container, a
// further call would not open it again.
tl::ZTResContainerType*& Container()
{
    static tl::ZTResContainerType* container = [] {
        tl::ZTResContainerType* c = nullptr;
        tl::RM::OpenResContainer(tl::FM::ZCStPath((Folder() + "/Bench.bundle").c_str()), 2, c);
        const auto& bytes = Encoded();
        tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
        std::memcpy(data, bytes.data(), bytes.size());
        tl::ZTResourceType* r = nullptr;
        tl::RM::AddResource(c, "PNG_", kResID, data, static_cast<unsigned>(bytes.size()), r);
        return c;
    }();
    return container;
}

void LoadPNGFromResource(benchmark::State& state)
{
    tl::ZTResContainerType*& container = Container();
    for (auto _ : state) {
        // A new image per pass, so no pass can reuse pixels decoded by an earlier one.
        tl::ZCBaseImage image(container);
        image.SetResID(kResID);
        if (image.LoadPNGFromResource() != 0) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(image.GetRow(kSide - 1));
    }
    // Counts decoded bytes, 512 * 512 * 4 = 1048576 per pass, not the size of the compressed
    // input. Both benchmarks use the same figure.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

void SimplifiedLibpng(benchmark::State& state)
{
    const auto& bytes = Encoded();
    for (auto _ : state) {
        png_image image;
        // libpng wants the structure zeroed and its version set before the read begins.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            state.SkipWithError("begin failed");
            break;
        }
        // Set after the begin call, which stores the file's own format here. PNG_IMAGE_SIZE
        // depends on the format, so the block below must be sized after this line.
        image.format = PNG_FORMAT_RGBA;
        // A fresh block per decode, as the image makes one.
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[PNG_IMAGE_SIZE(image)]);
        // A row stride of 0 means tightly packed rows, which matches the block's size.
        png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}

BENCHMARK(LoadPNGFromResource);
BENCHMARK(SimplifiedLibpng);

} // namespace

int main(int argc, char** argv)
{
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"LoadPNGFromResource", "SimplifiedLibpng"}});
    // The container is closed before its folder goes. The error_code form of remove_all reports a
    // failure without throwing.
    tl::RM::CloseResContainer(Container());
    boost::system::error_code ec;
    boost::filesystem::remove_all(Folder(), ec);
    return result;
}
