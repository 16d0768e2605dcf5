// A headless host built against the installed TolvaLib. It loads the example
// plug-in module, reads the parameter and view descriptions the module
// carries as resources, builds parameters from them, draws an EQ curve into
// a graphic stream and exports that stream as SVG and YAML, and runs the
// plug-in's algorithm through its life cycle on the host stand-in.
#include "algorithm/CPublicAlg.h"
#include "algorithm/DisplayFunctions.h"
#include "algorithm/PluginInstance.h"
#include "algorithm/ZCParam_Base.h"
#include "algorithm/cALGORITHM.h"
#include "component/PlugInCategory_type.h"
#include "component/ZCCPUInfo.h"
#include "dsp/Biquad.h"
#include "dsp/FilterDesign.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "foundation/UtilsDLL.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUStringConversions.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "platform/ConvertErrorPOSIX.h"
#include "platform/PlatformConstants.h"
#include "platform/PlatformHostShell.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetInfo.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLResource.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace gs = TOLVA_NAMESPACE::tlGS;

namespace {

using NameFunc = const char* (*)();
using ProcessFunc = int (*)(float*, int, double);
using CreateAlgorithmFunc = tl::cALGORITHM* (*)(const tl::TolvaComponentInfo*, tl::ZTResContainerType**);
using DestroyAlgorithmFunc = void (*)(tl::cALGORITHM*);

// The plug-in's algorithm driven by the host stand-in: hand-over, set-up,
// the initial and updated buffers, disposal. Answers the stand-in's
// findings (leaks, double frees) as lines; false when a step could not run.
// A preset of its state is saved into the folder and loaded back.
bool RunAlgorithm(tl::ZTNativeDLLRefType* module, const tl::FM::ZCStPath& pluginPath,
                  tl::ZTResContainerType*& container, const std::string& folder, std::vector<std::string>& findings)
{
    void* createAddress = nullptr;
    void* destroyAddress = nullptr;
    if (tl::Utils::GetSymbol(module, "TolvaExampleCreateAlgorithm", createAddress) != tl::eNoErr ||
        tl::Utils::GetSymbol(module, "TolvaExampleDestroyAlgorithm", destroyAddress) != tl::eNoErr)
        return false;
    tl::TolvaComponentInfo info;
    info.componentType = tl::ZCFourCC("TNat");
    info.componentSubType = tl::ZCFourCC("ExEQ");
    info.pluginFilePath = pluginPath;

    tl::Platform::ZCHostStandIn host;
    const intptr_t reference = host.NewInstance();
    host.SetMemoryWords(reference, 0, 2);
    host.SetMemoryWords(reference, 1, 1);
    tl::cALGORITHM* alg = reinterpret_cast<CreateAlgorithmFunc>(createAddress)(&info, &container);
    if (alg == nullptr)
        return false;
    tl::ZCFixedString<63> shortName;
    alg->GetAlgNameOfLength(3, shortName);
    std::printf("\nalgorithm \"%s\" (%s), type '%s', undo level %u, tempo listener %s, suspends %s\n",
                alg->GetAlgName().c_str(), shortName.c_str(), alg->GetAlgType().Text().c_str(), alg->GetUndoLevel(),
                alg->IsTempoListener() ? "yes" : "no", alg->ShouldSuspendProcess() ? "yes" : "no");
    const int handOver = alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, reference);
    std::printf("  SetExecCallBack %d, word size %d\n", handOver, alg->GetDSPWordSize());
    // Steps the example's resources do not feed (no process-code description)
    // answer their codes; the life cycle goes on.
    const int finishCreate = alg->FinishCreate();
    const int processCode = alg->InitProcessCode();
    const int instanceData = alg->InitInstanceData();
    const int data = alg->InitData();
    std::printf("  FinishCreate %d, InitProcessCode %d, InitInstanceData %d, InitData %d\n", finishCreate, processCode,
                instanceData, data);
    alg->InitAlg(true);
    if (tl::ZTBufferChain* chain = alg->UpdateAlg()) {
        alg->CallExec(tl::eExecSendBuffersAndWait, chain, nullptr, nullptr);
        alg->CallExec(tl::eExecFreeBuffers, chain, nullptr, nullptr);
    }
    const std::vector<uint8_t> coefs = host.Memory(reference, 1);
    float gain = 0;
    if (coefs.size() >= sizeof gain)
        std::memcpy(&gain, coefs.data(), sizeof gain);
    // A parameter change: the chain the change answers is handed over and freed.
    const uint32_t gainIndex = alg->GetParamIDFromName("Gain");
    float changed = 0;
    if (tl::ZTBufferChain* chain = alg->UpdateParamRealWorld(gainIndex, 0.0)) {
        alg->SendAndFreeBuffers(chain, tl::eExecSendBuffersAndWait, true);
        const std::vector<uint8_t> after = host.Memory(reference, 1);
        if (after.size() >= sizeof changed)
            std::memcpy(&changed, after.data(), sizeof changed);
    }
    std::printf("  %u parameters from ParamXML; Gain set to 0 dB: coefficient %.4f\n", alg->GetNumParams(), changed);
    // The host information selectors on the instance.
    tl::PluginInstance instance;
    instance.info = info;
    instance.SetModule(module);
    instance.SetAlgorithm(alg);
    tl::Utils::ZCStMemObj categories;
    const int pcat = tl::GetPluginInfo_ZCStMemObj(instance, tl::ZCFourCC("pcat"), categories, 0);
    std::string names;
    for (uint32_t i = 0; i + 4 <= categories.GetPtrSize(); i += 4) {
        uint32_t value = 0;
        std::memcpy(&value, categories.GetPtr() + i, 4);
        names += std::string(names.empty() ? "" : ", ") + tl::PlugInCategory_type::GetNameFromCategory(value).c_str();
    }
    int32_t inputs = -1, outputs = -1, delay = -1;
    const int inpu = tl::GetPluginInfo_int32_t(instance, tl::ZCFourCC("inpu"), inputs, 0);
    tl::GetPluginInfo_int32_t(instance, tl::ZCFourCC("outp"), outputs, 0);
    tl::SProcessorSpec processor(3); // x86, generic code
    const int prss = tl::SetPluginInfo_struct(instance, tl::ZCFourCC("prss"), &processor, 0);
    const int sdly = tl::SetPluginInfo_int32_t(instance, tl::ZCFourCC("sdly"), 32, 0);
    tl::GetPluginInfo_int32_t(instance, tl::ZCFourCC("dlay"), delay, 0);
    tl::ZCFixedString<63> rate;
    alg->GetPluginValueStr("samplerate", rate);
    std::printf("  selectors: pcat %d [%s], inpu %d (%d in, %d out), prss %d, sdly %d -> dlay %d, samplerate %s\n",
                pcat, names.c_str(), inpu, inputs, outputs, prss, sdly, delay, rate.c_str());

    // A preset of this state as a preset file; the gain moved, then the preset loaded again.
    const tl::CPublicAlg facade(alg);
    tl::Preset::CPresetInfo saved;
    saved.SetPresetName("Example");
    const tl::FM::ZCStPath presetPath(tl::FM::ZCStPath(folder.c_str()), "example.xps");
    tl::Preset::PresetInfoPtrVec toWrite{&saved};
    int presetErr = facade.SaveToPreset(&saved, true, true, false);
    if (presetErr == tl::eNoErr)
        presetErr = tl::Preset::CPresetAPI::WritePresetsDataToFile(facade, toWrite, presetPath);
    if (tl::ZTBufferChain* chain = alg->UpdateParamRealWorld(gainIndex, 6.0))
        alg->SendAndFreeBuffers(chain, tl::eExecSendBuffersAndWait, true);
    const double moved = alg->GetParamRealWorld(gainIndex);
    tl::Preset::CPresetsFileInfo presetFile(presetPath);
    presetFile.SetFormat(tl::Preset::eXPSFile);
    presetFile.SetSection(tl::Preset::eUserFileSection);
    tl::Preset::PresetInfoPtrVec read;
    if (presetErr == tl::eNoErr)
        presetErr = tl::Preset::CPresetAPI::ReadAllPresetsInfo(facade, presetFile, read, alg->GetAlgType(), true,
                                                               alg->GetAlgSubType(), -1);
    if (presetErr == tl::eNoErr)
        presetErr = read.size() == 1 ? facade.LoadFromPreset(read[0], false, false) : tl::eGenericErr;
    tl::Preset::ClearPresetInfoPtrVec(read);
    std::printf("  preset \"Example\" saved to %s (%d); Gain moved to %.1f, reloaded: %.1f\n", presetPath.c_str(),
                presetErr, moved, alg->GetParamRealWorld(gainIndex));
    alg->Dispose();
    reinterpret_cast<DestroyAlgorithmFunc>(destroyAddress)(alg);
    std::printf("  gain coefficient in the process memory: %.4f; %zu host operations\n", gain,
                host.Operations().size());
    findings = host.FinalReport();
    return true;
}

int Fail(const char* what, int code)
{
    std::fprintf(stderr, "tolva_example: %s failed (%d)\n", what, code);
    return 1;
}

std::string Attrib(const tl::XML::CXMLElement& e, const char* name, const char* fallback = "")
{
    std::string value;
    return e.GetAttrib(name, value) ? value : fallback;
}

double NumberAttrib(const tl::XML::CXMLElement& e, const char* name)
{
    return tl::ZUAtof(Attrib(e, name, "0").c_str());
}

// One parameter from a <Param> element of the module's "ParamXML" resource.
void BuildParam(const tl::XML::CXMLElement& e, const tl::ZTDisplayFunctionsMap& displays, tl::ZCParam_Base& p)
{
    p.m_Name = Attrib(e, "Name").c_str();
    const double minimum = NumberAttrib(e, "Min"), maximum = NumberAttrib(e, "Max");
    const double resolution = NumberAttrib(e, "Resolution");
    if (Attrib(e, "Scale") == "logarithmic")
        p.SetScaleLog(minimum, maximum, resolution);
    else
        p.SetScaleLin(minimum, maximum, resolution);
    p.SetUnitsString(tl::ZCFixedString<127>(Attrib(e, "Units").c_str()));
    p.SetDisplayFunc(tl::ChooseDisplayFunction(displays, Attrib(e, "Display").c_str(), &p));
    const double initial = NumberAttrib(e, "Initial");
    p.SetRealWorldInitialValue(initial);
    p.SetRealWorldAndUpdate(initial, tl::eSetupA);
    p.UpdateValueString(tl::eSetupA);
}

const tl::ZCParam_Base* FindParam(const std::deque<tl::ZCParam_Base>& params, const char* name)
{
    for (const tl::ZCParam_Base& p : params)
        if (p.m_Name == name)
            return &p;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const char* pluginFile = argc > 1 ? argv[1] : TOLVA_EXAMPLE_PLUGIN;
    std::printf("TolvaLib %s on %s/%s, processor class %s\n", TOLVA_NAMESPACE_NAME, tl::Platform::kOperatingSystemText,
                tl::Platform::kArchitectureText, tl::GetCPUTypeString().c_str());
    const tl::FM::ZCStPath pluginPath(pluginFile);

    // 1. The module and its two C functions.
    tl::ZTNativeDLLRefType* module = nullptr;
    int err = tl::Utils::LoadDLL(pluginPath, module);
    if (err != tl::eNoErr)
        return Fail("loading the plug-in module", err);
    void* nameAddress = nullptr;
    void* processAddress = nullptr;
    if ((err = tl::Utils::GetSymbol(module, "TolvaExamplePluginName", nameAddress)) != tl::eNoErr ||
        (err = tl::Utils::GetSymbol(module, "TolvaExamplePluginProcess", processAddress)) != tl::eNoErr)
        return Fail("finding the plug-in's functions", err);
    const auto pluginName = reinterpret_cast<NameFunc>(nameAddress);
    const auto process = reinterpret_cast<ProcessFunc>(processAddress);
    float block[4] = {0.5f, -0.5f, 0.25f, 1.0f};
    const int processed = process(block, 4, -6.0);
    std::printf("\nplug-in \"%s\" from %s\n", pluginName(), pluginPath.c_str());
    std::printf("  processed %d samples at -6 dB: %.4f %.4f %.4f %.4f\n", processed, block[0], block[1], block[2],
                block[3]);

    // 2. The module file as a resource container: its types and its version.
    tl::RM::ZCStResContainer resources(pluginPath);
    if (!resources.IsValid())
        return Fail("opening the module's resources", resources.GetError());
    std::vector<tl::ZCFixedString<31>> types;
    tl::RM::GetResTypeList(resources.GetResContainerRef(), types);
    std::printf("  resource types:");
    for (const auto& type : types)
        std::printf(" %s", type.c_str());
    tl::ZCFixedString<63> version;
    tl::Utils::GetVersionString(pluginPath, version, true);
    std::printf("\n  version: %s\n", version.c_str());

    // 3. Parameters from the "ParamXML" resource (parsed once, owned by the
    //    resource manager, released with the container scope).
    tl::XML::CXMLElement* paramXML = nullptr;
    if ((err = tl::GetXMLResource(resources, tl::ZCResKey("ParamXML", 1000), paramXML)) != tl::eNoErr)
        return Fail("reading ParamXML 1000", err);
    tl::XML::CXMLElement* guiXML = nullptr;
    if ((err = tl::GetXMLResource(resources, tl::ZCResKey("GUIXML", 1000), guiXML)) != tl::eNoErr)
        return Fail("reading GUIXML 1000", err);
    tl::ZTDisplayFunctionsMap displays;
    tl::AddLibraryDisplayFunctions(displays);
    std::deque<tl::ZCParam_Base> params; // stable addresses: display functions may keep the record
    std::printf("\nparameters:\n");
    for (const tl::XML::CXMLElement* e : *paramXML) {
        if (std::strcmp(e->GetNameText(), "Param") != 0)
            continue;
        tl::ZCParam_Base& p = params.emplace_back();
        BuildParam(*e, displays, p);
        std::printf("  %-10s now %-10s |", p.m_Name.c_str(), p.GetStringValue().c_str());
        for (double state : {0.0, 250.0, 500.0, 750.0, 1000.0}) {
            tl::ZCFixedString<127> text;
            p.TranslateValueString(state, text);
            std::printf(" %4.0f: %-9s", state, text.c_str());
        }
        std::printf("\n");
    }
    const tl::ZCParam_Base* gain = FindParam(params, "Gain");
    const tl::ZCParam_Base* frequency = FindParam(params, "Frequency");
    if (gain == nullptr || frequency == nullptr)
        return Fail("finding the Gain and Frequency parameters", tl::eGenericErr);

    // 4. The EQ curve of one bell at the parameters' values, on an axis that
    //    follows the frequency parameter's scale; y is in dB (scale 10). The
    //    point nearest the bell's centre is worked at the bell's own frequency.
    const unsigned kPoints = 101, kRate = 48000;
    const double bellHz = frequency->GetRealWorld(tl::eSetupA), bellDB = gain->GetRealWorld(tl::eSetupA);
    tl::ZCPoint2D<float> curve[kPoints];
    TTolvaComplex<double> e1[kPoints], e2[kPoints];
    ZUInit_ZPlain_Axes<float>(kPoints, curve, frequency, e1, e2, kRate, 0.0);
    BIQUAD bell{};
    ComputeMitraBiquad(0, bellHz, 1.0, bellDB, &bell, kRate);
    bell.centre = static_cast<int32_t>(frequency->RealWorldToState(bellHz) + 0.5);
    bell.recomputeFlag = 0;
    ComputeSingleBiquadCurve<float>(kPoints, &bell, curve, e1, e2, 10.0);
    std::printf("\nEQ curve of a bell at %s, %s, Q 1 (%u Hz), every tenth of %u points:\n",
                frequency->GetStringValue().c_str(), gain->GetStringValue().c_str(), kRate, kPoints);
    const unsigned centre = (bell.centre * (kPoints - 1) + 500) / 1000;
    for (unsigned i = 0; i < kPoints; ++i) {
        if (i == centre)
            std::printf("  %7.0f Hz  %+6.2f dB  (centre)\n", bellHz, curve[i].y);
        else if (i % 10 == 0)
            std::printf("  %7.0f Hz  %+6.2f dB\n", frequency->StateToRealWorld(curve[i].x), curve[i].y);
    }

    // 5. A graphic stream: a frame with a rectangle, the curve and a caption.
    const int width = static_cast<int>(NumberAttrib(*guiXML, "Width"));
    const int height = static_cast<int>(NumberAttrib(*guiXML, "Height"));
    gs::ZCGraphicStreamBinaryWriter writer(0); // all data inline: the stream is written to files
    {
        tl::SGSStream head;
        head.rect.w = width;
        head.rect.h = height;
        std::snprintf(head.name, sizeof head.name, "%s", Attrib(*guiXML, "Name").c_str());
        gs::ZCStGSStreamStructWriter stream(writer, head);
        gs::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(10, 10, height - 10, width - 10), 1);
        const short w = static_cast<short>(width - 20), h = static_cast<short>(height - 20);
        writer.DrawSolidRect(tl::ZCRGBAColor(32, 40, 56), tl::ZURect<short>(0, 0, h, w));
        // The curve as one line strip: x over the width, 3 pixels per dB.
        tl::ZCPoint2D<short> line[kPoints];
        for (unsigned i = 0; i < kPoints; ++i)
            line[i] = tl::ZCPoint2D<short>(static_cast<short>(curve[i].x * (w - 1) / 1000.0f),
                                           static_cast<short>(h / 2 - curve[i].y * 3.0f));
        tl::SGSDrawVertices strip;
        strip.method = gs::kMethodLineStrip;
        strip.stroke_width = 2.0f;
        strip.draw_color = {255, 190, 60, 255};
        writer.Data(line, kPoints, gs::kPurposePoint2D).DrawVertices(strip);
        // The caption in a frame of its own along the top edge.
        gs::ZCStGSFrameStructWriter captionFrame(writer, tl::ZURect<int>(0, 0, 24, w), 2);
        writer.Font("Sans", 12, tl::ZCRGBAColor(235, 235, 235), 0);
        tl::ZCFixedString<127> caption;
        caption << pluginName() << ": " << gain->GetStringValue() << " at " << frequency->GetStringValue();
        writer.DrawTheText(caption.c_str(), 2);
    }
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();

    // 6. SVG and YAML exports into a fresh temporary folder.
    tl::FM::ZCStPath temp(tl::eUserDomain, tl::eTemporaryFolder);
    std::string folder = std::string(temp.c_str()) + "/tolva_example_XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        return Fail("making the temporary folder", tl::ConvertErrorPOSIX(errno));
    const tl::FM::ZCStPath svgPath(tl::FM::ZCStPath(folder.c_str()), "view.svg");
    const tl::FM::ZCStPath yamlPath(tl::FM::ZCStPath(folder.c_str()), "view.yaml");

    tl::XML::CXMLElement svgRoot;
    gs::ZCGraphicStreamToSVG svg(&svgRoot);
    if ((err = svg.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true)) != tl::eNoErr)
        return Fail("rendering the stream as SVG", err);
    if ((err = tl::XML::CXMLTreeBuilder(svgRoot).WriteToDataFork(svgPath)) != tl::eNoErr)
        return Fail("writing the SVG file", err);
    gs::ZCGraphicStreamToYAML yaml;
    if ((err = yaml.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true)) != tl::eNoErr)
        return Fail("rendering the stream as YAML", err);
    const tl::Utils::ZCStMemObj yamlText(yaml.GetYamlStr(), static_cast<uint32_t>(std::strlen(yaml.GetYamlStr())));
    if ((err = tl::FM::WriteFileFromZCStMemObj(yamlPath, yamlText)) != tl::eNoErr)
        return Fail("writing the YAML file", err);
    std::printf("\ngraphic stream of %u bytes (%d x %d) written as\n  %s\n  %s\n", bytes.GetPtrSize(), width, height,
                svgPath.c_str(), yamlPath.c_str());

    // 7. The algorithm on the host stand-in.
    std::vector<std::string> findings;
    if (!RunAlgorithm(module, pluginPath, resources.GetResContainerRefRef(), folder, findings))
        return Fail("running the plug-in's algorithm", tl::eGenericErr);
    for (const std::string& line : findings)
        std::fprintf(stderr, "tolva_example: host stand-in: %s\n", line.c_str());
    if (!findings.empty())
        return Fail("the algorithm's buffers", tl::eGenericErr);
    std::printf("  host stand-in: no leaked or doubly freed buffers\n");

    // 8. Summary. The module is released here; the container scope releases
    //    the XML resources and closes the container when main returns.
    tl::RM::ZSResourceManagerInfo info;
    tl::RM::GetResourceManagerInfo(info, resources.GetResContainerRef());
    std::printf("\nsummary: %zu parameters, %zu resource types, %d resources loaded, %u curve points, "
                "%u stream bytes\n",
                params.size(), types.size(), info.resources, kPoints, bytes.GetPtrSize());
    tl::Utils::ReleaseDLL(module);
    return 0;
}
