// Drawing an 8-character digit display (value text, formatting, image
// look-ups and widths, eight image commands) against a hand-written loop
// that writes the same eight image commands from precomputed ids and x.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchPng.h"
#include "bench/BenchRatio.h"
#include "controls/CDigitDisplay_X.h"
#include "files/RMResourceManager.h"
#include "foundation/ZCStMemObj.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The characters must be decimal digits, since widths and ids are worked out from kValue[i] - '0',
// and there must be kDigits of them.
constexpr const char* kValue = "12345678";
constexpr int kDigits = 8;
// Digit d is drawn with picture 300 + d, so '7' uses 307.
constexpr short kFirstID = 300;

struct ValueAlgorithm : tolva_bench::BenchAlgorithm {
    using BenchAlgorithm::BenchAlgorithm;
    using cALGORITHM::m_Params;
};

// Holds one digit display with its bundle, pictures, algorithm and GUI, along with the ids and x
// positions the hand-written loop needs. The constructor does all the preparation, so the
// benchmarks just draw.
struct Display {
    Display() : bundle("tolva-bench-digits-", "<AlgXML/>")
    {
        tl::RM::OpenResContainer(tl::FM::ZCStPath((bundle.folder + "/Bench.bundle").c_str()), 2, container);
        std::string list = "<Class><MaximumDisplayDigits>8</MaximumDisplayDigits><DigitList>";
        for (int d = 0; d < 10; ++d) {
            // Widths 10..19, so that every character is measured.
            const int width = 10 + d;
            const std::vector<unsigned char> png = tolva_bench::EncodeRGBAPng(width, [](int, int, unsigned char* p) {
                p[0] = p[1] = p[2] = 90;
                p[3] = 255;
            });
            // The encoded bytes live in a local vector that ends with this pass, so the resource
            // gets a block of its own.
            tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(png.size()));
            std::memcpy(data, png.data(), png.size());
            tl::ZTResourceType* r = nullptr;
            tl::RM::AddResource(container, "PNG_", short(kFirstID + d), data, unsigned(png.size()), r);
            list += "<Image Type=\"" + std::to_string(d) + "\" ResID=\"" + std::to_string(kFirstID + d) + "\"/>";
        }
        list += "</DigitList></Class>";
        alg = std::make_unique<ValueAlgorithm>(bundle.info, container);
        alg->m_Params.resize(1);
        alg->m_Params[0].m_Name = "Value";
        // The value is in place before the display is registered with parameter 0 and finished.
        alg->SetParamValueString(0, kValue);
        gui = std::make_unique<tl::CStandardGUI_X>(container);
        display = std::make_unique<tl::CDigitDisplay_X>(gui.get());
        tl::XML::CXMLElement root;
        tl::XML::CXMLTreeBuilder(root).BuildFromSingleBuffer(list.data(), list.size());
        display->ReadFromXMLWithAlgSelf(&root, alg.get());
        display->SetDrawableRect(tl::ZURect<short>(0, 0, 40, 200));
        tl::ZCParamRegistrationData registration(alg.get(), 0, false, tl::ZCRegisterInfo());
        display->Register(registration);
        display->FinishCreateSelf();
        // Decoded before timing, and the anchor's ids and positions.
        int total = 0;
        for (int i = 0; i < kDigits; ++i)
            total += 10 + (kValue[i] - '0');
        // The row is centred in a width of 200. The digits 1 to 8 are 11 to 18 wide, 116 in total,
        // so x starts at (200 - 116) / 2 = 42 and goes on with 53, 65, 78, 92, 107, 123 and 140;
        // the last digit ends at 158, again 42 from the edge.
        int x = (200 - total) / 2;
        for (int i = 0; i < kDigits; ++i) {
            const int d = kValue[i] - '0';
            // The at() calls throw if the description gave a digit no picture, so a broken setup
            // stops here and is not timed.
            display->GetDigitImages().at(kValue[i]).at(0)->LoadPNGFromResource();
            ids.push_back(short(kFirstID + d));
            xs.push_back(short(x));
            x += 10 + d;
        }
    }
    // The display was built on the GUI, and the GUI and the algorithm on the container. They are
    // reset by hand because the members would otherwise be destroyed after this body, when the
    // container is already closed. The bundle, declared first, goes last.
    ~Display()
    {
        display.reset();
        gui.reset();
        alg.reset();
        tl::RM::CloseResContainer(container);
    }

    tolva_bench::AlgorithmBundle bundle;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<ValueAlgorithm> alg;
    std::unique_ptr<tl::CStandardGUI_X> gui;
    std::unique_ptr<tl::CDigitDisplay_X> display;
    std::vector<short> ids, xs;
};

// Created on the first call and deleted by main, after which this function must not be called
// again.
Display& TheDisplay()
{
    static Display* display = new Display;
    return *display;
}

void DrawDigitDisplay(benchmark::State& state)
{
    Display& d = TheDisplay();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        d.display->GetDrawInstructions(writer);
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtrSize());
    }
}

// Issues the image commands straight from the stored ids and positions at y = 0, with no value
// text, formatting or look-up. The stream is cleared per pass as in DrawDigitDisplay, so both hold
// one drawing.
void HandWrittenImageCommands(benchmark::State& state)
{
    Display& d = TheDisplay();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    for (auto _ : state) {
        writer.ClearStream();
        for (int i = 0; i < kDigits; ++i)
            writer.DrawPNGAtPosition(d.ids[size_t(i)], tl::ZCPoint2D<short>(d.xs[size_t(i)], 0));
        benchmark::DoNotOptimize(writer.GetStreamMemObj().GetPtrSize());
    }
}

BENCHMARK(DrawDigitDisplay);
BENCHMARK(HandWrittenImageCommands);

} // namespace

int main(int argc, char** argv)
{
    // Builds the display up front, so that its setup falls into neither benchmark.
    TheDisplay();
    const int result = tolva_bench::RunWithRatios(argc, argv, {{"DrawDigitDisplay", "HandWrittenImageCommands"}});
    // A static pointer does not delete its object at exit, so the destructor has to be started
    // here to close the container.
    delete &TheDisplay();
    return result;
}
