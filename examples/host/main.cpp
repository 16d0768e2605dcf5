// A headless host built against the installed TolvaLib. It plays the host
// shell for the example plug-in bundle, step by step:
//   1. loads the module, creates the instance on the host stand-in and its
//      GUI in a headless plug-in view;
//   2. exports the whole drawing as SVG and YAML (with the pictures it names);
//   3. drags the Gain slider with window messages;
//   4. clicks Bypass on and off with window messages, exporting while it is
//      on, lets the plug-in set its output meter and exports again;
//   5. loads a factory preset, saves and reloads a preset file;
//   6. reports to its own Redis server, when redis-server is installed;
//   7. disposes of everything in the shell's order.
// Every folder it writes lies in its temporary folder; the output goes to
// that folder too, or to --out DIR. Exit code 0 only when every step passed.
//
// usage: tolva_example [--out DIR] [--bundle PATH]
#include "algorithm/CPublicAlg.h"
#include "algorithm/CreateAlgorithmEntry.h"
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "controls/CSlider_X.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformFolders.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformWindows.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"
#include "presets/ZCPresetFileHandler.h"
#include "presets/model/CPresetInfo.h"
#include "remote/ZCPluginRedisReporter.h"
#include "remote/ZCRedisClient.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that redis-server
// inherits the host's environment.
extern char** environ;

namespace tl = TOLVA_NAMESPACE;
namespace fs = std::filesystem;
namespace PVM = tl::PluginViewManager;
namespace P = tl::Platform;

namespace {

// Stays null until main has an output folder, and for good if the log cannot be opened; Say then
// prints to the console alone.
FILE* g_log = nullptr;

// Printed and kept in "<out>/example.log".
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The line is formatted once into a buffer because it goes to two places and a va_list cannot
    // be walked twice. Text beyond 2047 characters is cut off.
    char line[2048];
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, stdout);
    if (g_log != nullptr)
        std::fputs(line, g_log);
}

// Set by Step, read by Fail for its message and by main for the closing line.
int g_step = 0;
const char* g_stepName = "";

void Step(int number, const char* name)
{
    g_step = number;
    g_stepName = name;
    Say("\nstep %d: %s\n", number, name);
}

// The step and its code; the code is what main answers.
int Fail(const char* what, int code)
{
    Say("step %d (%s) failed: %s: %d (%s)\n", g_step, g_stepName, what, code, tl::ZTErrName(code));
    // A failure must never look like success to the callers, which test for non-zero. A code of 0,
    // possible where a check failed without an error of its own, is replaced by the generic one.
    return code != 0 ? code : tl::eGenericErr;
}

// The user's folders, the shared and machine data folders and the temporary
// folder, all inside the host's own temporary folder.
void RedirectFolders(const std::string& root)
{
    const struct {
        P::EFolder folder;
        const char* sub;
    } table[] = {
        {P::EFolder::eUserRoamingAppData, "config"},
        {P::EFolder::eUserLocalAppData, "data"},
        {P::EFolder::eUserCache, "cache"},
        {P::EFolder::eUserDesktop, "desktop"},
        {P::EFolder::eUserProfile, "home"},
        {P::EFolder::eSharedPublicData, "shared"},
        {P::EFolder::eMachineAppData, "machine-data"},
        {P::EFolder::eTemporary, "tmp"},
    };
    for (const auto& e : table) {
        const std::string path = root + "/" + e.sub;
        std::error_code ec;
        // The error code overload keeps a failed creation from throwing; the override below is set
        // either way, so the library is still pointed away from the user's folder.
        fs::create_directories(path, ec);
        P::SetFolderOverride(e.folder, path.c_str());
    }
}

// The host's event handler: every mouse event of the view goes to the GUI.
bool ForwardToGUI(void*, PVM::ZEEventTypes kind, PVM::ZCEventData* record, void* reference)
{
    // The pointer given as handlerReference when the view is created; it must be the GUI and
    // outlive the view.
    auto* gui = static_cast<tl::CStandardGUI_X*>(reference);
    switch (kind) {
    case PVM::eEventMouseDown:
        // True tells the view that the event was handled, which here means that the GUI returned
        // no error.
        return gui->DoMouseDown(*record) == tl::eNoErr;
    case PVM::eEventMouseMove:
        return gui->DoMouseMove(*record) == tl::eNoErr;
    case PVM::eEventMouseUp:
        return gui->DoMouseUp(*record) == tl::eNoErr;
    default:
        return false;
    }
}

intptr_t Point(int x, int y)
{
    // Packs y into the upper and x into the lower 16 bits, as Win32 mouse messages do: (100, 60)
    // becomes 0x003C0064. The casts through uint16_t keep a negative x from spilling into y.
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

// What a host shell holds for one instance.
struct Instance {
    // The raw pointers are let go by Dispose and not by a destructor. They start as null, so
    // Dispose can tell how far Create got.
    tl::ZTNativeDLLRefType* module = nullptr;
    tl::TolvaComponentInfo info;
    std::unique_ptr<tl::RM::ZCStResContainer> container;
    P::ZCHostStandIn host;
    intptr_t reference = 0;
    tl::cALGORITHM* alg = nullptr;
    tl::CStandardGUI_X* gui = nullptr;
    P::WindowHandle parent = nullptr;
    tl::ZSPluginView* view = nullptr;

    uint32_t Id(const char* name) const { return alg->GetParamIDFromName(name); }
    // Returns a copy, so texts taken before and after a change can be compared.
    std::string Text(const char* name) const { return alg->GetParam(Id(name)).GetStringValue().c_str(); }
    // Runs the UI thread's queue and the idle work a host does between events.
    void Pump()
    {
        // The queue is emptied before the idle call, so that idle work sees the results of the
        // input, and again after it for messages the idle work posts. The algorithm must exist.
        P::PumpWindowMessages();
        alg->DoIdle(0);
        P::PumpWindowMessages();
    }
};

int Create(Instance& in, const std::string& bundle)
{
    // Each stage stops at its first failure and leaves what was made so far in the instance, where
    // Dispose finds it.
    const std::string moduleFile = bundle + "/Contents/Linux64/TolvaExample.so";
    if (int err = tl::Utils::LoadDLL(tl::FM::ZCStPath(moduleFile.c_str()), in.module))
        return Fail("loading the module", err);
    // The module's one entry point: its name and the suffix.
    const std::string entry = std::string("TolvaExample") + tl::kCreateAlgorithmSuffix;
    void* address = nullptr;
    if (int err = tl::Utils::GetSymbol(in.module, entry.c_str(), address))
        return Fail(("finding " + entry).c_str(), err);
    in.info.componentType = tl::ZCFourCC("TNat");
    in.info.componentSubType = tl::ZCFourCC("ExEQ");
    in.info.shortName = "TolvaExample";
    // Set before the container is opened, which takes its path from here.
    in.info.pluginFilePath = tl::FM::ZCStPath(bundle.c_str());
    in.container = std::make_unique<tl::RM::ZCStResContainer>(in.info.pluginFilePath, 0);
    if (!in.container->IsValid())
        return Fail("opening the bundle's resources", in.container->GetError());
    in.reference = in.host.NewInstance();
    // The two memories get their sizes before the algorithm exists, so they are in place when its
    // first buffers arrive. Drag later reads the coefficients from the second.
    in.host.SetMemoryWords(in.reference, tl::ZPAPI_PROCESS_MEMORY::eStatesMemory, 2);
    in.host.SetMemoryWords(in.reference, tl::ZPAPI_PROCESS_MEMORY::eCoefsMemory, 7);
    // The symbol is an untyped address, and the cast is a promise about its signature that nothing
    // checks; the module and this host must agree on ZTCreateAlgorithmFunc.
    in.alg = reinterpret_cast<tl::ZTCreateAlgorithmFunc>(address)(&in.info, &in.container->GetResContainerRefRef());
    if (in.alg == nullptr)
        return Fail("creating the algorithm", tl::eMemNullPointer);
    if (int err = in.alg->SetExecCallBack(&P::ZCHostStandIn::ExecCallBack, in.reference))
        return Fail("SetExecCallBack", err);
    in.alg->SetAutoCallBack(&P::ZCHostStandIn::AutoCallBack, in.reference);
    if (int err = in.alg->InitInstanceData())
        return Fail("InitInstanceData", err);
    if (int err = in.alg->FinishCreate())
        return Fail("FinishCreate", err);
    in.alg->InitAlg(true);
    // A null chain means there is nothing to send. Otherwise the call hands the buffers over and
    // frees them, so the chain must not be used afterwards.
    if (tl::ZTBufferChain* chain = in.alg->UpdateAlg())
        in.alg->SendAndFreeBuffers(chain, tl::eExecSendBuffersAndWait, true);
    // The host's references of every automation control: its gestures and
    // values reach the host with them (operations 17, 16, 18).
    const int32_t controls = in.alg->GetNumAutomationControllers();
    for (int32_t i = 0; i < controls; ++i)
        if (int err = in.alg->SetAutomationRefCons(i, 1, i))
            return Fail("SetAutomationRefCons", err);
    Say("  algorithm \"%s\" with %u parameters, %d automation controls\n", in.alg->GetAlgName().c_str(),
        in.alg->GetNumParams(), controls);

    in.gui = in.alg->CreateGUI(in.container->GetResContainerRefRef());
    if (in.gui == nullptr)
        return Fail("CreateGUI", tl::eMemNullPointer);
    // The GUI is tied to its algorithm before FinishCreate and before its rectangle is read for
    // the size of the view.
    if (int err = in.gui->InitDefaultGUI(in.alg))
        return Fail("InitDefaultGUI", err);
    if (int err = in.gui->FinishCreate())
        return Fail("the GUI's FinishCreate", err);

    // The class has to be registered before a window of that name can be created.
    P::RegisterWindowClassEx("TolvaExampleHost", P::ExecutableModule(), nullptr, 0);
    P::WindowCreateParams p;
    p.className = "TolvaExampleHost";
    p.module = P::ExecutableModule();
    p.width = 400;
    p.height = 240;
    p.visible = true;
    in.parent = P::CreateWindowOfClass(p);
    if (in.parent == nullptr)
        return Fail("creating the host window", tl::eGenericErr);
    const tl::ZURect<short> rect = in.gui->GetDrawableRect();
    PVM::ZCPluginViewCreateOptions o;
    o.parent = in.parent;
    // The view is as large as the GUI, whatever the size of the host window around it, so
    // coordinates in the GUI can be sent as mouse positions.
    o.width = rect.Width();
    o.height = rect.Height();
    o.handler = &ForwardToGUI;
    o.handlerReference = in.gui;
    if (int err = PVM::CreatePluginView(o, in.view))
        return Fail("CreatePluginView", err);
    // The view has to exist first. Pumping afterwards lets queued messages and idle work run
    // before the drawing is exported.
    in.gui->ActivateWindow(in.view);
    in.Pump();
    Say("  GUI of %u controls in a %d x %d headless plug-in view\n", in.gui->GetNumGUIControllers(), rect.Width(),
        rect.Height());
    return 0;
}

// The whole drawing as "<name>.svg" and "<name>.yaml", with the pictures the
// SVG names copied beside it: the renderer takes files only from there.
int Export(Instance& in, const std::string& out, const char* name)
{
    // Asks for a full redraw, because the export needs the whole picture and not just what changed
    // last.
    in.gui->SetNeedToRedrawGUI();
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0); // data inline: the stream goes to files
    if (int err = in.gui->GetDrawInstructions(writer))
        return Fail("GetDrawInstructions", err);
    // A reference into the writer, which must live until both back ends have read the same bytes.
    tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();

    tl::XML::CXMLElement svgRoot;
    {
        // The back end lives in a scope of its own and is gone before the tree it filled is turned
        // into text.
        tl::tlGS::ZCGraphicStreamToSVG svg(&svgRoot);
        if (int err = svg.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true))
            return Fail("the SVG back end", err);
    }
    std::string svgText;
    tl::XML::CXMLTreeBuilder(svgRoot).WriteToString(svgText);
    tl::tlGS::ZCGraphicStreamToYAML yaml;
    if (int err = yaml.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true))
        return Fail("the YAML back end", err);
    const std::string base = out + "/" + name;
    std::ofstream(base + ".svg", std::ios::binary) << svgText;
    std::ofstream(base + ".yaml", std::ios::binary) << yaml.GetYamlStr();

    const std::string pictures = tl::FM::ZCStPath(in.info.pluginFilePath, "Contents/Resources/PNG_").c_str();
    unsigned copied = 0;
    // The search looks for the six characters of href=" and takes what follows up to the next
    // quote: href="knob.png" gives knob.png. It resumes one character after the last match.
    for (size_t at = svgText.find("href=\""); at != std::string::npos; at = svgText.find("href=\"", at + 1)) {
        const size_t begin = at + 6, end = svgText.find('"', begin);
        const std::string file = svgText.substr(begin, end - begin);
        // Only plain leaf names of the bundle's pictures.
        if (file.empty() || file.find('/') != std::string::npos || file.find("..") != std::string::npos)
            continue;
        std::error_code ec;
        // A picture named twice is copied twice and counted twice, so the number reported counts
        // references and not files.
        if (fs::copy_file(pictures + "/" + file, out + "/" + file, fs::copy_options::overwrite_existing, ec))
            ++copied;
        else if (ec)
            return Fail(("copying picture " + file).c_str(), tl::eFMFileNotFound);
    }
    Say("  %s.svg and %s.yaml (%u stream bytes), %u pictures copied\n", name, name, bytes.GetPtrSize(), copied);
    return 0;
}

int Drag(Instance& in)
{
    // The cast gives null both when no control has the name and when it is not a slider, so one
    // test covers the two.
    auto* slider = dynamic_cast<tl::CSlider_X*>(in.gui->GetControlPtrByName("Gain"));
    if (slider == nullptr)
        return Fail("finding the Gain slider", tl::eValueNotFound);
    // Pressing the middle of the thumb, and not of the whole slider, makes the press grab it.
    const tl::ZURect<short> thumb = slider->GetSelectionBitmapRect();
    const int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    // A copy of the coefficients, compared after the drag to show that new ones reached the host's
    // memory.
    const std::vector<uint8_t> coefsBefore = in.host.Memory(in.reference, tl::ZPAPI_PROCESS_MEMORY::eCoefsMemory);
    const double stateBefore = in.alg->GetParamState(in.Id("Gain"));
    Say("  Gain before: %s (state %.4f), thumb at (%d, %d)\n", in.Text("Gain").c_str(), stateBefore, x, y);

    P::WindowHandle window = nullptr;
    PVM::GetNativeView(in.view, window);
    // Drops the operations of the earlier steps, so that the counts below belong to this drag
    // alone.
    in.host.ClearLog();
    // Window y grows downwards, so the moves go to y - 10, y - 20, y - 30 and y - 40.
    constexpr int kMoves = 4, kStep = 10; // 40 px up
    P::SendWindowMessage(window, P::kMsgLeftButtonDown, 1, Point(x, y));
    in.Pump();
    for (int i = 1; i <= kMoves; ++i) {
        P::SendWindowMessage(window, P::kMsgMouseMove, 1, Point(x, y - i * kStep));
        // Pumping after every move lets each one be handled by itself; the check below expects
        // exactly one value per move.
        in.Pump();
    }
    P::SendWindowMessage(window, P::kMsgLeftButtonUp, 0, Point(x, y - kMoves * kStep));
    in.Pump();

    const double stateAfter = in.alg->GetParamState(in.Id("Gain"));
    Say("  Gain after: %s (state %.4f)\n", in.Text("Gain").c_str(), stateAfter);
    // The gestures and values reach the host through the execution callback.
    std::string automation;
    int starts = 0, values = 0, ends = 0, handed = 0;
    bool ordered = true;
    for (int32_t op : in.host.Operations()) {
        // Operations other than the three automation ones become -1, so they add nothing to the
        // text and fall through to the buffer test.
        const int a =
            op == tl::eExecAutomationTouch || op == tl::eExecAutomationValue || op == tl::eExecAutomationRelease ? op
                                                                                                                 : -1;
        if (a == 17 || a == 16 || a == 18)
            automation += (automation.empty() ? "" : " ") + std::to_string(a);
        // Accepts one touch, then values, then one release: 17 16 16 16 16 18 ends with 1, 4 and
        // 1. After the first operation out of order the short circuit stops the counters, but then
        // ordered is already false and fails the check by itself.
        if (a == 17)
            ordered = ordered && starts++ == 0 && values == 0;
        else if (a == 16)
            ordered = ordered && starts == 1 && ends == 0 && ++values > 0;
        else if (a == 18)
            ordered = ordered && starts == 1 && ends++ == 0;
        else if (op == tl::eExecSendBuffers || op == tl::eExecSendBuffersAndWait)
            ++handed;
    }
    const bool coefsChanged = in.host.Memory(in.reference, tl::ZPAPI_PROCESS_MEMORY::eCoefsMemory) != coefsBefore;
    Say("  automation operations: %s; %d chains handed over, coefficients %s\n", automation.c_str(), handed,
        coefsChanged ? "changed" : "unchanged");
    // Written as a negated comparison so that a NaN state fails as well.
    if (!(stateAfter > stateBefore))
        return Fail("the drag did not raise Gain", tl::eGenericErr);
    if (!ordered || starts != 1 || ends != 1 || values != kMoves)
        return Fail("automation operations 17, 16 per move, 18", tl::eGenericErr);
    // Buffers handed over without a change in the memory would mean that the new Gain never
    // arrived, so both are required.
    if (handed == 0 || !coefsChanged)
        return Fail("the coefficient buffers", tl::eGenericErr);
    Say("  drag states: before %.4f after %.4f\n", stateBefore, stateAfter);
    return 0;
}

// A click in the middle of the control, as the window layer delivers it.
int Click(Instance& in, const char* name)
{
    tl::ZCGUIControl* control = in.gui->GetControlPtrByName(name);
    if (control == nullptr)
        return Fail(("finding the control " + std::string(name)).c_str(), tl::eValueNotFound);
    const tl::ZURect<short> r = control->GetDrawableRect();
    // The drawable rectangle is in the view's coordinates, so its middle can be sent as it is.
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    P::WindowHandle window = nullptr;
    PVM::GetNativeView(in.view, window);
    P::SendWindowMessage(window, P::kMsgLeftButtonDown, 1, Point(x, y));
    // The press is dealt with before the release is sent, as it would be with a real click.
    in.Pump();
    P::SendWindowMessage(window, P::kMsgLeftButtonUp, 0, Point(x, y));
    in.Pump();
    return 0;
}

int BypassAndMeter(Instance& in, const std::string& out)
{
    const double before = in.alg->GetParamRealWorld(in.Id("Bypass"));
    double clicked[2] = {0, 0};
    std::string texts[2];
    // The first click turns Bypass on and the second off again, so later steps start from the
    // state they found. The export falls between them to show the lit button.
    for (int i = 0; i < 2; ++i) {
        if (int err = Click(in, "Bypass"))
            return err;
        clicked[i] = in.alg->GetParamRealWorld(in.Id("Bypass"));
        texts[i] = in.Text("Bypass");
        if (i == 0)
            if (int err = Export(in, out, "bypassed"))
                return err;
    }
    Say("  Bypass clicks: %g then %g (\"%s\" then \"%s\"), from %g\n", clicked[0], clicked[1], texts[0].c_str(),
        texts[1].c_str(), before);
    // The exact comparison is fine here, as 0 and 1 have exact representations as doubles.
    if (before != 0 || clicked[0] != 1 || clicked[1] != 0)
        return Fail("Bypass on, then off", tl::eGenericErr);

    // Processing runs: the host reads the meters and the plug-in answers its level.
    in.alg->SetProcessActive(true);
    in.alg->GetMeterManager().ReadFromDSP();
    in.Pump();
    const double state = in.alg->GetParamState(in.Id("Output"));
    Say("  output meter: %s dB (state %.4f)\n", in.Text("Output").c_str(), state);
    // A state at 0 or at 1000 fails, so a meter stuck at either end is not taken for a level. NaN
    // fails too.
    if (!(state > 0 && state < 1000))
        return Fail("the output meter's level", tl::eGenericErr);
    return 0;
}

int SetRealWorld(Instance& in, const char* name, double value)
{
    // No chain means there is nothing to send, which counts as success.
    if (tl::ZTBufferChain* chain = in.alg->UpdateParamRealWorld(in.Id(name), value))
        return in.alg->SendAndFreeBuffers(chain, tl::eExecSendBuffersAndWait, true);
    return 0;
}

int Presets(Instance& in, const std::string& out)
{
    tl::Preset::CPresetsManager* manager = in.alg->GetPresetsManager();
    if (manager == nullptr)
        return Fail("the presets manager", tl::eMemNullPointer);
    const tl::CPublicAlg pub(in.alg);
    const unsigned count = manager->GetNumFactoryPresets();
    tl::ZCFixedString<255> name;
    // Indices start at 0, so index 1 is the preset that the messages call number 2.
    manager->GetFactoryPresetName(1, name);
    if (count != 2)
        return Fail("two factory presets", tl::ePresetInfoNotFound);
    if (int err = manager->LoadFactoryPresetToPluginByIndex(pub, 1))
        return Fail("loading factory preset 2", err);
    in.Pump();
    Say("  factory preset 2 \"%s\": Gain %s, Frequency %s, Bypass %s\n", name.c_str(), in.Text("Gain").c_str(),
        in.Text("Frequency").c_str(), in.Text("Bypass").c_str());
    // Both values are compared exactly, so the preset has to restore -12 and 250 without any
    // rounding.
    if (in.alg->GetParamRealWorld(in.Id("Gain")) != -12.0 || in.alg->GetParamRealWorld(in.Id("Frequency")) != 250.0)
        return Fail("the values of factory preset 2", tl::eGenericErr);

    // Saved through the manager into a file of its own, Gain moved, loaded back.
    const tl::FM::ZCStPath path((out + "/Example.xps").c_str());
    tl::Preset::CPresetsFileInfo file(path);
    file.SetFormat(tl::Preset::eXPSFile);
    file.SetSection(tl::Preset::eUserFileSection);
    // The empty file is made first; the preset is then filled from the plug-in and written in two
    // further calls.
    if (int err = tl::Preset::CPresetAPI::CreatePresetFile(path, nullptr))
        return Fail("creating Example.xps", err);
    tl::Preset::CPresetInfo preset(file);
    preset.SetPresetName("Example");
    if (int err = manager->SavePresetFromPlugin(pub, preset, false))
        return Fail("SavePresetFromPlugin", err);
    if (int err = tl::Preset::CPresetAPI::WritePresetInfo(pub, preset))
        return Fail("writing Example.xps", err);
    const std::string saved = in.Text("Gain");
    // Moves Gain away from the saved -12, so that loading has something to undo.
    if (int err = SetRealWorld(in, "Gain", 3.0))
        return Fail("moving Gain", err);
    in.Pump();
    const std::string moved = in.Text("Gain");
    // The handler stays in scope until the preset has been loaded, since first points to a preset
    // it supplied.
    tl::Preset::ZCPresetFileHandler handler;
    if (int err = handler.ReadFromDisk(pub, path, in.alg->GetAlgType(), tl::Preset::eFolderParseWithData))
        return Fail("reading Example.xps", err);
    tl::Preset::CPresetInfo* first = handler.GetFirstPreset();
    if (first == nullptr)
        return Fail("the preset in Example.xps", tl::ePresetInfoNotFound);
    if (int err = manager->LoadPresetToPlugin(pub, *first, true))
        return Fail("loading Example.xps", err);
    in.Pump();
    Say("  saved %s with Gain %s; moved to %s; loaded: %s\n", path.c_str(), saved.c_str(), moved.c_str(),
        in.Text("Gain").c_str());
    // The second test matters as much as the first: had Gain not moved, a load that did nothing
    // would pass.
    if (in.Text("Gain") != saved || moved == saved)
        return Fail("Gain's text after loading Example.xps", tl::eGenericErr);
    return 0;
}

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string all = path != nullptr ? path : "";
    // Each turn tries one entry between colons: "/usr/bin:/bin" leads to two candidates. At the
    // last entry end is the length of the string, so at passes it and the loop stops.
    for (size_t at = 0; at <= all.size();) {
        const size_t end = all.find(':', at) == std::string::npos ? all.size() : all.find(':', at);
        const std::string candidate = all.substr(at, end - at) + "/" + program;
        // Empty entries are skipped. An unset PATH gives one empty entry and therefore false.
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    // The port is left at 0, which asks the kernel to pick a free one; getsockname then tells
    // which. The answer is 0 if any call fails.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    // Once closed, the port can be taken by another process before the server binds it, which is
    // why RedisStep makes more than one attempt.
    close(fd);
    return port;
}

// The server of the Redis step: started by argument vector, stopped by pid.
struct RedisServer {
    // -1 means that there is no server to stop.
    pid_t pid = -1;
    bool Start(const std::string& config, const std::string& logFile)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // File actions run in the order they were added, so stderr is pointed at stdout only after
        // stdout has become the log file.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // No shell is involved, so a configuration path with spaces stays one argument.
        char* argv[] = {const_cast<char*>("redis-server"), const_cast<char*>(config.c_str()), nullptr};
        const int rc = posix_spawnp(&pid, "redis-server", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            pid = -1;
        return pid > 0;
    }
    // With WNOHANG, waitpid answers 0 while the child is running. If it has ended, this call also
    // collects its exit status.
    bool Running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        // Gives the server up to 250 times 20 ms, five seconds, to end after SIGTERM, and collects
        // it as soon as it does.
        for (int i = 0; i < 250 && waitpid(pid, nullptr, WNOHANG) != pid; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Signal 0 only tests whether the process still exists; a server already collected above
        // is not killed again.
        if (kill(pid, 0) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    // Covers the early returns of RedisStep, which leave without calling Stop. A second Stop does
    // nothing, as pid is then -1.
    ~RedisServer() { Stop(); }
};

int RedisStep(Instance& in, const std::string& temp)
{
    // The library finds the server's configuration below the machine folder.
    const std::string machine = temp + "/machine";
    std::error_code ec;
    fs::create_directories(machine, ec);
    // The override set by RedirectFolders is removed, so that the library derives the machine
    // folder from the root set on the next line.
    P::SetFolderOverride(P::EFolder::eMachineAppData, nullptr);
    P::SetMachineFolderRoot(machine.c_str());
    // Puts the folders back on every way out of the step. It is declared before the server, so the
    // server is stopped first.
    struct Restore {
        std::string folder;
        ~Restore()
        {
            P::SetMachineFolderRoot(nullptr);
            P::SetFolderOverride(P::EFolder::eMachineAppData, folder.c_str());
        }
    } restore{temp + "/machine-data"};

    const std::string config = tl::Redis::ZCRedisClient::get_default_config_file_path().c_str();
    // The file at this path is about to be overwritten, so the step refuses to go on unless the
    // path begins with the temporary folder.
    if (config.compare(0, temp.size(), temp) != 0)
        return Fail("the server configuration lies outside the temporary folder", tl::eFMWrongParameters);
    const std::string data = temp + "/redis";
    fs::create_directories(fs::path(config).parent_path(), ec);
    fs::create_directories(data, ec);
    RedisServer server;
    int port = 0;
    for (int attempt = 0; attempt < 3 && !server.Running(); ++attempt) {
        server.Stop();
        port = FreeLoopbackPort();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the server reads it. The server listens on loopback alone, and its snapshots and
        // append-only file are off.
        std::ofstream(config) << "bind 127.0.0.1\nport " << port << "\nsave \"\"\nappendonly no\ndir " << data << "\n";
        if (!server.Start(config, data + "/server.log"))
            continue;
        // Gives a server that cannot bind its port time to exit, so that the loop's Running test
        // notices and tries another port.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!server.Running())
        return Fail("starting redis-server", tl::eGenericErr);
    Say("  redis-server %d on 127.0.0.1:%d from %s\n", int(server.pid), port, config.c_str());

    tl::Redis::ZCRedisClient reader("TolvaExampleReader", "");
    // A running process may not accept connections yet; up to 100 tries 50 ms apart allow it five
    // seconds.
    for (int i = 0; i < 100 && reader.connect() != tl::eNoErr; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!reader.is_connected())
        return Fail("connecting to redis-server", tl::eGenericErr);
    int result = 0;
    {
        // The reporter lives in this inner scope and is gone before the reader disconnects and the
        // server stops.
        tl::ZCPluginRedisReporter reporter(in.info, in.alg);
        if (!reporter.is_connected())
            return Fail("the plug-in reporter's connection", tl::eGenericErr);
        in.alg->SetRedisReporter(&reporter);
        in.alg->StartRedisReporting();
        reporter.report_params("name");
        const std::string key = std::string(reporter.instance_name()) + ":params:Gain";
        const std::string read = reader.get_hash_value(key.c_str(), "mValueString").c_str();
        Say("  reporting as \"%s\"; %s mValueString \"%s\", Gain's text \"%s\"\n", reporter.instance_name(),
            key.c_str(), read.c_str(), in.Text("Gain").c_str());
        // The failure is stored and not returned here, so the reporting is still stopped and the
        // algorithm's pointer cleared.
        if (read != in.Text("Gain"))
            result = Fail("Gain's hash in Redis", tl::eGenericErr);
        in.alg->StopRedisReporting();
        // The algorithm holds a pointer to a local object and must drop it before the scope ends.
        in.alg->SetRedisReporter(nullptr);
    }
    reader.disconnect();
    server.Stop();
    if (result == 0)
        Say("  Redis step passed; reporting stopped, server stopped\n");
    return result;
}

int Dispose(Instance& in)
{
    // Tests each part for null, so it also works after a Create that failed halfway. The GUI goes
    // first because its teardown still calls the algorithm.
    if (in.gui != nullptr) {
        in.gui->DeactivateWindow();
        if (in.view != nullptr)
            PVM::DisposePluginView(in.view);
        in.gui->Dispose();
        in.alg->DestroyDefaultGUISelf(in.gui);
        delete in.gui;
        in.gui = nullptr;
    }
    if (in.parent != nullptr)
        P::DestroyWindow(in.parent);
    P::PumpWindowMessages();
    int quit = 0;
    // Takes a quit message that destroying the window may have left in the queue; its value is not
    // needed.
    P::TakeQuit(quit);
    if (in.alg != nullptr) {
        // The algorithm's code lies in the module, so it must be disposed of and deleted before
        // the module is released below. Its resource container is dropped only after it.
        in.alg->Dispose();
        delete in.alg;
        in.alg = nullptr;
    }
    in.container.reset();
    if (in.module != nullptr)
        tl::Utils::ReleaseDLL(in.module);
    // Asked for last, when everything that could still free a buffer is gone; anything left counts
    // as a leak and fails the run.
    const std::vector<std::string> findings = in.host.FinalReport();
    for (const std::string& line : findings)
        Say("  host stand-in: %s\n", line.c_str());
    if (!findings.empty())
        return Fail("leaked or doubly freed buffers", tl::eGenericErr);
    Say("  host stand-in: no leaked or doubly freed buffers\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, bundle = TOLVA_EXAMPLE_BUNDLE;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option without its value fails this test and ends in the usage message with exit code
        // 2, as an unknown argument does.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--bundle" && i + 1 < argc)
            bundle = argv[++i];
        else {
            std::fprintf(stderr, "usage: tolva_example [--out DIR] [--bundle PATH]\n");
            return 2;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The six X characters are the pattern that mkdtemp replaces
    // in place, which is why it gets the string's own writable buffer.
    std::string temp = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tolva_example_XXXXXX";
    if (mkdtemp(temp.data()) == nullptr) {
        std::perror("tolva_example: mkdtemp");
        return 1;
    }
    // Noted before out receives its default, because the end of main decides by it whether the
    // temporary folder may be removed.
    const bool outGiven = !out.empty();
    if (!outGiven)
        out = temp + "/out";
    std::error_code ec;
    fs::create_directories(out, ec);
    out = fs::absolute(out, ec).string();
    // Opened as soon as the output folder exists; what Say prints from here on is kept in the log
    // too.
    g_log = std::fopen((out + "/example.log").c_str(), "w");
    // Has to come before the module is loaded, so that no folder of the user is looked up by the
    // plug-in first.
    RedirectFolders(temp);
    Say("TolvaLib example host: bundle %s\n  temporary folder %s\n  output folder %s\n", bundle.c_str(), temp.c_str(),
        out.c_str());

    Instance in;
    int result = 0;
    Step(1, "load the module, create the instance and its GUI");
    // From here each step runs only if the ones before it passed, while the disposal below runs in
    // any case.
    result = Create(in, bundle);
    if (result == 0) {
        Step(2, "export the drawing before any input");
        result = Export(in, out, "before");
    }
    if (result == 0) {
        Step(3, "drag the Gain slider through the window layer");
        result = Drag(in);
    }
    if (result == 0) {
        Step(4, "click Bypass on and off, read the output meter");
        result = BypassAndMeter(in, out);
        if (result == 0)
            result = Export(in, out, "after");
    }
    if (result == 0) {
        Step(5, "presets");
        result = Presets(in, out);
    }
    if (result == 0) {
        Step(6, "Redis");
        // A machine without redis-server is no failure: result stays 0 and the run can still pass.
        if (OnPath("redis-server"))
            result = RedisStep(in, temp);
        else
            Say("redis-server not found: Redis step skipped\n");
    }
    // Step 7 overwrites g_step, so the last step reached is saved for the closing message.
    const int failedStep = g_step;
    Step(7, "dispose of everything in the shell's order");
    const int disposed = Dispose(in);
    // An earlier failure keeps its code; the disposal's code counts only when the steps themselves
    // passed.
    if (result == 0)
        result = disposed;
    if (result == 0)
        Say("\nall steps passed\n");
    else
        Say("\nfailed (step %d)\n", disposed != 0 && result == disposed ? 7 : failedStep);
    if (g_log != nullptr)
        std::fclose(g_log);
    // With --out nothing of the temporary folder is needed any more; without
    // it the folder holds the output and stays.
    if (outGiven)
        fs::remove_all(temp, ec);
    else
        std::printf("the output stays in %s: remove %s when done\n", out.c_str(), temp.c_str());
    // Library codes are reduced to 1 because a process exit status keeps just eight bits: a code
    // of 256 would otherwise read as success.
    return result == 0 ? 0 : 1;
}
