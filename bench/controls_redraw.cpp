// Redraw of a GUI's 100 sliders and 20 VU meters, read from a description
// over a bundle of PNG pictures: each control's drawing into one reused
// writer, against a memcpy of the same stream bytes; the absolute time is
// set against a 16 ms frame.
#include "bench/BenchRatio.h"
#include "controls/CSlider_X.h"
#include "controls/CVuMeter_X.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "tests/support/QuietAlgorithm.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Parameters 0 to 99 belong to the sliders and 100 to 119 to the meters; the description, the
// parameter list and the item counts all rely on this split.
constexpr int kSliders = 100;
constexpr int kMeters = 20;

// Makes m_Params public, so that the fixture can size, name and set the parameters directly.
class BenchAlgorithm : public tolva_test::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    using QuietAlgorithm::QuietAlgorithm;
};

// A GUI without a window: redraw requests and preset notices do nothing, and the control list is
// opened to the benchmark. It stores the algorithm as a plain pointer, so the algorithm must
// outlive it.
class BenchGUI : public tl::CStandardGUI_X {
public:
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    std::vector<tl::ZCGUIControl*>& Controls() { return m_Controls; }
};

// Appends one PNG chunk: length, four-letter kind, data and checksum, with both numbers in
// big-endian order. For the 13 bytes of IHDR the length is written as 00 00 00 0D.
void Chunk(std::string& out, const char* kind, const std::string& data)
{
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    // The length counts the data alone, without the kind.
    be32(static_cast<uint32_t>(data.size()));
    // The checksum covers the kind and the data but not the length, so these two are joined first.
    // The explicit 4 takes exactly the kind's letters.
    const std::string body = std::string(kind, 4) + data;
    out += body;
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// An opaque RGBA picture.
std::string Png(int width, int height)
{
    // Every row starts with a filter byte, 0 for unfiltered, followed by four bytes per pixel. An
    // 18 by 10 picture thus has 10 * (1 + 18 * 4) = 730 raw bytes.
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x)
            raw += std::string{char(40 + x), char(90), char(y), char(255)};
    }
    // compressBound gives the worst case for the packed size. The variable size goes into compress
    // as the room available and comes out as the bytes used, and just those go into the IDAT
    // chunk.
    std::vector<Bytef> packed(compressBound(uLong(raw.size())));
    uLongf size = packed.size();
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    std::string header;
    for (int v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            header.push_back(static_cast<char>((v >> s) & 0xFF));
    // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
    // interlacing. The explicit length is needed because the string holds NULs; without it the
    // header would end after two of these five bytes.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
    Chunk(png, "IEND", "");
    return png;
}

// Writes one rectangle element for the description. The name goes in as it is, without escaping,
// so it must be a plain element name.
std::string Rect(const char* name, int left, int top, int width, int height)
{
    return "<" + std::string(name) + " left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

// The algorithm is built from info and the container, and the GUI from the container and the
// algorithm; the members stand in that order.
struct Fixture {
    std::string folder;
    tl::ZTResContainerType* container = nullptr;
    tl::TolvaComponentInfo info;
    std::unique_ptr<BenchAlgorithm> alg;
    std::unique_ptr<BenchGUI> gui;
    tl::XML::CXMLElement root;
};

// Builds everything on the first call: bundle on disk, container, algorithm with its parameters,
// GUI, controls, and last the parameter states. The fixture object itself is never deleted; main
// releases what it holds.
Fixture& GUI()
{
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        // The process id in the folder name keeps two runs at the same time apart.
        f->folder =
            (boost::filesystem::temp_directory_path() / ("tolva-bench-controls-" + std::to_string(getpid()))).string();
        const std::string res = f->folder + "/Bench.bundle/Contents/Resources";
        boost::filesystem::create_directories(res + "/PNG_");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the container is opened. The same holds for the pictures below.
        std::ofstream(res + "/resource_config.yaml") << "Extensions:\n  PNG_: .png\n";
        // The description refers to these ids: 100 is the slider's thumb, 101 its background and
        // 102 its shadow; 200 and 201 are the meter's background and foreground.
        const struct {
            int id, w, h;
        } pictures[] = {{100, 18, 10}, {101, 24, 160}, {102, 18, 10}, {200, 20, 120}, {201, 20, 120}};
        for (const auto& p : pictures)
            std::ofstream(res + "/PNG_/" + std::to_string(p.id) + ".png", std::ios::binary) << Png(p.w, p.h);
        tl::RM::OpenResContainer(tl::FM::ZCStPath((f->folder + "/Bench.bundle").c_str()), 0, f->container);
        f->alg = std::make_unique<BenchAlgorithm>(f->info, f->container);
        // The parameters get their size and names before the GUI is read, because the description
        // refers to them by name, P0 to P119.
        f->alg->m_Params.resize(kSliders + kMeters);
        for (int i = 0; i < kSliders + kMeters; ++i) {
            f->alg->m_Params[i].m_Name = ("P" + std::to_string(i)).c_str();
            f->alg->m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        f->gui = std::make_unique<BenchGUI>(f->container, f->alg.get());

        std::string text =
            "<GUITree version=\"4\"><ViewRect_List>" + Rect("Rect", 0, 0, 2400, 400) + "</ViewRect_List><Control_List>";
        // Sliders stand side by side, 24 wide: 100 * 24 = 2400 fills the width of the view. They
        // end at y = 180, above the meters, which start at 200.
        for (int i = 0; i < kSliders; ++i)
            text += "<cCONTROLLER Name=\"S" + std::to_string(i) + "\"><Class Type=\"Slider\">" +
                    Rect("ThumbMovementArea", i * 24, 10, 24, 160) + "<Image Type=\"Shadow\" ResID=\"102\"/></Class>" +
                    Rect("ControlRect", i * 24, 0, 24, 180) +
                    "<ImageList Type=\"BackGround\"><Image ResID=\"101\"/></ImageList>"
                    "<ImageList><Selection><Image Type=\"Idle\" ResID=\"100\"/></Selection></ImageList>"
                    "<ParameterList><Param Name=\"P" +
                    std::to_string(i) +
                    "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList>"
                    "</cCONTROLLER>";
        // Meter i is tied to parameter 100 + i, so meter 0 uses P100, the first one behind the
        // sliders.
        for (int i = 0; i < kMeters; ++i)
            text += "<cCONTROLLER Name=\"VU" + std::to_string(i) + "\"><Class Type=\"VU\"/>" +
                    Rect("ControlRect", i * 24, 200, 20, 120) +
                    "<ImageList Type=\"BackGround\"><Image ResID=\"200\"/></ImageList>"
                    "<ImageList Type=\"ForeGround\"><Image ResID=\"201\"/></ImageList><ParameterList><Param "
                    "Name=\"P" +
                    std::to_string(kSliders + i) +
                    "\"><RegisterType>MouseVertical</RegisterType></Param>"
                    "</ParameterList></cCONTROLLER>";
        text += "</Control_List></GUITree>";
        tl::XML::CXMLTreeBuilder(f->root).BuildFromSingleBuffer(text.data(), text.size());
        f->gui->ReadFromXML(&f->root, nullptr);
        for (tl::ZCGUIControl* c : f->gui->Controls())
            c->FinishCreate();
        // Thumbs and levels spread over their range.
        for (int i = 0; i < kSliders + kMeters; ++i) {
            // Example: i = 1 gives 37, i = 28 gives 1036 % 1001 = 35. 37 and 1001 share no factor,
            // so the 120 states all differ. They are set once the controls have been created.
            f->alg->m_Params[i].SetStateAndUpdate((i * 37) % 1001, tl::eSetupA);
            f->alg->m_Params[i].UpdateControllers();
        }
        return f;
    }();
    return *fixture;
}

// Draws one frame. Clearing first keeps the stream at the size of a single frame; without it the
// stream would grow with every pass and the byte count would be wrong.
void DrawAll(tl::tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    writer.ClearStream();
    for (tl::ZCGUIControl* c : GUI().gui->Controls())
        c->GetDrawInstructions(writer);
}

void RedrawControls(benchmark::State& state)
{
    Fixture& f = GUI();
    // A description that was not fully understood would yield fewer controls and a flattering
    // time, so the run is reported as an error instead.
    if (f.gui->Controls().size() != size_t(kSliders + kMeters)) {
        state.SkipWithError("the description did not make every control");
        return;
    }
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    // A first drawing outside the loop keeps the growth of the writer's buffer out of the timing.
    DrawAll(writer);
    for (auto _ : state) {
        DrawAll(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtr());
    }
    // The size of the last frame drawn, not a sum over the iterations.
    state.counters["bytes"] = double(writer.GetStreamMemObj().GetPtrSize());
    state.SetItemsProcessed(int64_t(state.iterations()) * (kSliders + kMeters));
}

// The floor: the same bytes copied into a reused buffer.
void CopyStreamBytes(benchmark::State& state)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    DrawAll(writer);
    // A reference into the writer, so the writer must live on and stay unchanged while its bytes
    // are copied.
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    std::vector<char> target(bytes.GetPtrSize());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.GetPtr(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    // Counted in controls, as in RedrawControls, so that the two item rates can be compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * (kSliders + kMeters));
}

BENCHMARK(RedrawControls);
BENCHMARK(CopyStreamBytes);

} // namespace

int main(int argc, char** argv)
{
    // The result is kept rather than returned at once, because the absolute measurement and the
    // clean-up still follow.
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"RedrawControls", "CopyStreamBytes"}});
    // The absolute figure against a 60 Hz frame.
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        DrawAll(writer);
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
    // 16 ms are 16,000 us, so the percentage is us / 16,000 * 100 = us / 160; 80 us would print as
    // 0.50 %.
    std::printf("\nredraw of %d sliders and %d VU meters: %.1f us per frame, %.2f %% of a 16 ms frame "
                "(goal: under 1 ms)\n",
                kSliders, kMeters, us, us / 160.0);
    // Taken down against the order of building: the GUI holds a pointer to the algorithm, and both
    // were built on the container, so the container is closed after them and the folder is removed
    // last.
    GUI().gui->Dispose();
    GUI().gui.reset();
    GUI().alg.reset();
    tl::RM::CloseResContainer(GUI().container);
    boost::system::error_code ec;
    // With the error code a failed removal does not throw, and the benchmark's result is still
    // returned.
    boost::filesystem::remove_all(GUI().folder, ec);
    return result;
}
