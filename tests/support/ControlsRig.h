#pragma once
// A real GUI for control tests, built the way a host builds one: a bundle
// with a "GUIXML" 1000 description, a "ParamXML" 1000 parameter list and PNG
// pictures made by PIL; an algorithm on the host stand-in that builds its
// parameters from the bundle and creates the library's GUI; the GUI reading
// its description and finishing its controls. Input reaches a control as
// event records, each answer's chain is sent and freed through the host, and
// drawings come back decoded by gs_decode.py. At the end the host must hold
// no live buffer.
#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "gui/CStandardGUI_X.h"
#include "gui/X_CStandardGUI_SubViews.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformHostShell.h"
#include "support/TestAlgorithm.h"
#include "support/TestEnvironment.h"
#include "views/ZCEventData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolva_test {

// A picture of the bundle: filled with a colour, with a half-open rectangle
// of fully transparent pixels (empty by default).
struct PNGFixture {
    short id = 0;
    int width = 0;
    int height = 0;
    std::array<int, 4> color{200, 40, 40, 255};
    std::array<int, 4> clear{0, 0, 0, 0}; // left, top, right, bottom
};

// The library's GUI object (or its sub-view variant); the test may settle
// the full redraws that a new GUI asks for, as drawing them would.
template <class Base> class BasicControlsGUI : public Base {
public:
    using Base::Base;
    void SettleRedraws() { this->m_RedrawCounter = 0; }
    size_t SelectableCount() const { return this->m_SelectableList.size(); }
    std::vector<TOLVA_NAMESPACE::ZCGUIControl*>& MutableControlList() { return this->m_Controls; }
};
using ControlsGUI = BasicControlsGUI<TOLVA_NAMESPACE::CStandardGUI_X>;
using SubViewsControlsGUI = BasicControlsGUI<TOLVA_NAMESPACE::X_CStandardGUI_SubViews>;

// Its parameter updates each answer a one-buffer write chain and are
// recorded; it creates a GUI of the rig's class.
template <class GUI> class BasicControlsAlgorithm : public TestAlgorithm {
public:
    using TestAlgorithm::TestAlgorithm;
    TOLVA_NAMESPACE::CStandardGUI_X* CreateGUI(TOLVA_NAMESPACE::ZTResContainerType*& container) override
    {
        return new GUI(container);
    }
    Chain* UpdateParamSelf(uint32_t index) override
    {
        updates.emplace_back(index, GetParamState(index));
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index % 64), 1, 0);
    }
    Chain* DragParamSelf(uint32_t index, double state) override
    {
        drags.emplace_back(index, state);
        return nullptr;
    }
    // (parameter, state) of every processing update and drag.
    std::vector<std::pair<uint32_t, double>> updates;
    std::vector<std::pair<uint32_t, double>> drags;
};

// One "Parameter" of a "ParamXML": a linear scale unless told otherwise.
inline std::string ParameterXML(const std::string& name, double minimum = 0, double maximum = 100,
                                double resolution = 0.001, const std::string& scaleType = "linear",
                                const std::string& extra = "")
{
    auto number = [](double v) { return std::to_string(v); };
    return "<Parameter Name=\"" + name + "\"><Scale><Minimum>" + number(minimum) + "</Minimum><Maximum>" +
           number(maximum) + "</Maximum><Resolution>" + number(resolution) + "</Resolution><ScaleType>" + scaleType +
           "</ScaleType></Scale>" + extra + "</Parameter>";
}

// A "cCONTROLLER" of class cls; rect is "left top width height"; classBody
// goes inside "Class" (the control's own settings), body after it.
inline std::string ControlXML(const std::string& name, const std::string& cls, const std::string& rect,
                              const std::string& classBody, const std::string& body)
{
    std::string v[4];
    size_t at = 0;
    for (std::string& s : v) {
        const size_t end = rect.find(' ', at);
        s = rect.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? rect.size() : end + 1;
    }
    return "<cCONTROLLER Name=\"" + name + "\"><Class Type=\"" + cls + "\">" + classBody +
           "</Class><ControlRect left=\"" + v[0] + "\" top=\"" + v[1] + "\" width=\"" + v[2] + "\" height=\"" + v[3] +
           "\"/>" + body + "</cCONTROLLER>";
}

// A "ParameterList" with one "Param" per (name, register types); a type may
// carry modifiers as "type:Modifiers".
inline std::string RegistrationsXML(std::initializer_list<std::pair<const char*, std::vector<std::string>>> params)
{
    std::string out = "<ParameterList>";
    for (const auto& [name, types] : params) {
        out += "<Param Name=\"" + std::string(name) + "\" UpdateGraphics=\"true\">";
        for (const std::string& t : types) {
            const size_t colon = t.find(':');
            if (colon == std::string::npos)
                out += "<RegisterType>" + t + "</RegisterType>";
            else
                out +=
                    "<RegisterType Modifiers=\"" + t.substr(colon + 1) + "\">" + t.substr(0, colon) + "</RegisterType>";
        }
        out += "</Param>";
    }
    return out + "</ParameterList>";
}

template <class GUI> class BasicControlsRig {
public:
    using Event = TOLVA_NAMESPACE::PluginViewManager::ZCEventData;
    using Modifier = TOLVA_NAMESPACE::ZEModifier;
    using Writer = TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter;

    // controls: the "cCONTROLLER" elements; params: the "Parameter"
    // elements; guiExtra: more children of the "GUITree" (a 400 x 300 view
    // rectangle comes first); skins: a "Skins" document for "Skin" 1.
    BasicControlsRig(const std::string& controls, const std::string& params, const std::vector<PNGFixture>& pngs = {},
                     const std::string& guiExtra = "", const std::string& skins = "")
    {
        namespace tl = TOLVA_NAMESPACE;
        const std::string dir = MakeTempDir("controls");
        nlohmann::json spec;
        spec["gui"] = "<GUITree version=\"4\"><ViewRect_List><Rect left=\"0\" top=\"0\" width=\"400\" "
                      "height=\"300\"/></ViewRect_List>" +
                      guiExtra + "<Control_List>" + controls + "</Control_List></GUITree>";
        spec["params"] = "<ParamXML>" + params + "</ParamXML>";
        if (!skins.empty())
            spec["skins"] = skins;
        spec["pngs"] = nlohmann::json::array();
        for (const PNGFixture& p : pngs)
            spec["pngs"].push_back(
                {{"id", p.id}, {"width", p.width}, {"height", p.height}, {"color", p.color}, {"clear", p.clear}});
        WriteFile(dir + "/bundle.json", spec.dump());
        const ProcessResult made =
            RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/controls_fixtures.py", "bundle", dir,
                        "Controls", dir + "/bundle.json"});
        EXPECT_EQ(made.status, 0) << made.out;
        bundlePath = dir + "/Controls.bundle";

        info.componentType = tl::ZCFourCC("TNat");
        info.componentSubType = tl::ZCFourCC("Ctls");
        info.pluginFilePath = tl::FM::ZCStPath(bundlePath.c_str());
        container = std::make_unique<tl::RM::ZCStResContainer>(tl::FM::ZCStPath(bundlePath.c_str()), 0);
        ref = host.NewInstance();
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        alg = std::make_unique<BasicControlsAlgorithm<GUI>>(info, container->GetResContainerRefRef());
        EXPECT_EQ(alg->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref), 0);
        EXPECT_EQ(alg->FinishCreate(), tl::eNoErr);
        gui = static_cast<GUI*>(alg->CreateGUI(container->GetResContainerRefRef()));
        alg->m_GUI = gui;
        EXPECT_EQ(gui->InitDefaultGUI(alg.get()), tl::eNoErr);
        EXPECT_EQ(gui->FinishCreate(), tl::eNoErr);
        alg->updates.clear();
        host.ClearLog();
    }
    ~BasicControlsRig()
    {
        if (gui != nullptr) {
            gui->Dispose();
            alg->m_GUI = nullptr;
            delete gui;
        }
        alg->Dispose();
        alg.reset();
        EXPECT_EQ(host.FinalReport(), std::vector<std::string>()) << "no buffer chain may stay alive";
    }
    BasicControlsRig(const BasicControlsRig&) = delete;
    BasicControlsRig& operator=(const BasicControlsRig&) = delete;

    // Controls by name; null (and a failure) when absent or of another class.
    TOLVA_NAMESPACE::ZCGUIControl* Control(const char* name)
    {
        TOLVA_NAMESPACE::ZCGUIControl* c = gui != nullptr ? gui->GetControlPtrByName(name) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    template <class C> C* As(const char* name)
    {
        C* c = dynamic_cast<C*>(Control(name));
        EXPECT_NE(c, nullptr) << name << " is not of the expected class";
        return c;
    }
    uint32_t ParamID(const char* name) const
    {
        for (uint32_t i = 0; i < alg->m_Params.size(); ++i)
            if (std::strcmp(alg->m_Params[i].m_Name.c_str(), name) == 0)
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }
    double State(const char* name) const { return alg->GetParamState(ParamID(name)); }
    // Sets the state as the host would and refreshes the controls showing it.
    void SetState(const char* name, double state)
    {
        const uint32_t id = ParamID(name);
        alg->m_Params[id].SetStateAndUpdate(state, TOLVA_NAMESPACE::eSetupA);
        alg->m_Params[id].UpdateControllers();
    }
    // (parameter, state) of the updates since the last call.
    std::vector<std::pair<uint32_t, double>> TakeUpdates()
    {
        std::vector<std::pair<uint32_t, double>> out;
        out.swap(alg->updates);
        return out;
    }

    // An event at (x, y) with the modifiers held, the left button down and
    // one click unless told otherwise.
    static Event MouseEvent(
        short x, short y, std::initializer_list<Modifier> modifiers = {},
        TOLVA_NAMESPACE::PluginViewManager::ZEClickCount clicks = TOLVA_NAMESPACE::PluginViewManager::eClickSingle,
        TOLVA_NAMESPACE::PluginViewManager::ZEMouseButton button = TOLVA_NAMESPACE::PluginViewManager::eMouseButtonLeft)
    {
        Event e;
        e.SetMouseLocation({x, y});
        e.SetMouseDownLocation({x, y});
        bool m[TOLVA_NAMESPACE::kModifierCount] = {false, false, false, false};
        for (Modifier d : modifiers)
            m[d] = true;
        e.SetAllKeyModifiers(m);
        e.SetMouseButtonPressed(button, true);
        e.SetMouseClickCount(clicks);
        return e;
    }
    static Event KeyEvent(TOLVA_NAMESPACE::PluginViewManager::ZEKeyCode code, char c = 0,
                          std::initializer_list<Modifier> modifiers = {})
    {
        Event e = MouseEvent(0, 0, modifiers);
        e.SetKeyCode(code);
        e.SetKeyChar(c);
        return e;
    }

    // Sends and frees a control's answer through the host; the number of
    // buffers it held.
    size_t Deliver(TOLVA_NAMESPACE::ZTBufferChain* chain)
    {
        size_t n = 0;
        for (auto* b = chain; b != nullptr && n < 100000; b = b->next)
            ++n;
        alg->SendAndFreeBuffers(chain, TOLVA_NAMESPACE::eExecSendBuffers, true);
        EXPECT_EQ(chain, nullptr);
        return n;
    }
    // The public input operations, answered chains delivered; their buffer count.
    size_t Down(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e, bool* hide = nullptr)
    {
        bool handled = false;
        TOLVA_NAMESPACE::ZURect<double> limits;
        const size_t n = Deliver(c.MouseDown(e, &limits, handled));
        if (hide != nullptr)
            *hide = handled;
        return n;
    }
    size_t Drag(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e, double dx, double dy)
    {
        TOLVA_NAMESPACE::ZURect<double> limits;
        return Deliver(c.MouseDrag(e, dx, dy, &limits));
    }
    size_t Up(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e) { return Deliver(c.MouseUp(e)); }
    size_t MouseDraw(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e, double x, double y)
    {
        TOLVA_NAMESPACE::ZURect<double> limits;
        return Deliver(c.MouseDraw(e, x, y, &limits));
    }
    size_t Wheel(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e, double dx, double dy)
    {
        TOLVA_NAMESPACE::ZURect<double> limits;
        return Deliver(c.MouseWheel(e, dx, dy, &limits));
    }
    size_t Key(TOLVA_NAMESPACE::ZCGUIControl& c, Event& e, bool* handledOut = nullptr)
    {
        bool handled = false;
        const size_t n = Deliver(c.Key(e, handled));
        if (handledOut != nullptr)
            *handledOut = handled;
        return n;
    }

    // The control drawn into a 400 x 300 stream inside a frame at its
    // drawable rectangle, remarks and metadata on.
    static void DrawInto(Writer& writer, TOLVA_NAMESPACE::CDrawable& drawable)
    {
        namespace tl = TOLVA_NAMESPACE;
        writer.ActivateRemarks(true);
        writer.ActivateMeatData(true);
        writer.SetDataPtrThreshold(0);
        tl::SGSStream head;
        head.rect.w = 400;
        head.rect.h = 300;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        const tl::ZURect<short> r = drawable.GetDrawableRect();
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, tl::ZURect<int>(r.top, r.left, r.bottom, r.right), 1);
        drawable.GetDrawInstructions(writer);
    }
    // The stream's commands as gs_decode.py's JSON records.
    static nlohmann::json Decode(Writer& writer)
    {
        const std::string dir = MakeTempDir("gs");
        TOLVA_NAMESPACE::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        WriteFile(dir + "/s.bin", std::string(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize()));
        const ProcessResult out = RunProgram(
            {TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/gs_decode.py", "--json", dir + "/s.bin"});
        EXPECT_EQ(out.status, 0) << out.out;
        if (out.status != 0)
            return nlohmann::json::array();
        return nlohmann::json::parse(out.out, nullptr, false);
    }
    static nlohmann::json Drawn(TOLVA_NAMESPACE::CDrawable& drawable)
    {
        Writer writer(0);
        DrawInto(writer, drawable);
        return Decode(writer);
    }
    // The records of one command id ("ePNG", "dVIN", ...), or the remark
    // and metadata texts for "#REM" and "META".
    static std::vector<nlohmann::json> Only(const nlohmann::json& records, const std::string& what)
    {
        std::vector<nlohmann::json> out;
        for (const auto& r : records) {
            if (r.value("command", "") == "data" && r.value("purpose", "") == what)
                out.push_back(r["text"]);
            else if (r.value("id", "") == what)
                out.push_back(r);
        }
        return out;
    }

    // A plain-colour "PNG_" picture the SVG names ("<id>.png").
    struct Picture {
        int id, width, height;
        std::array<int, 4> rgba;
    };
    // The stream rendered by the SVG back end and rsvg-convert, with the
    // pictures beside the SVG; the RGBA pixels PIL reads at the points.
    static std::vector<std::array<int, 4>> RenderedPixels(Writer& writer, int width, int height,
                                                          const std::vector<std::pair<int, int>>& points,
                                                          const std::vector<Picture>& pictures = {})
    {
        namespace tl = TOLVA_NAMESPACE;
        tl::XML::CXMLElement svg;
        {
            tl::tlGS::ZCGraphicStreamToSVG engine(&svg);
            tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
            EXPECT_EQ(engine.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true), 0);
        }
        std::string text;
        tl::XML::CXMLTreeBuilder(svg).WriteToString(text);
        const std::string dir = MakeTempDir("svg");
        WriteFile(dir + "/d.svg", text);
        for (const Picture& p : pictures) {
            std::vector<std::string> args = {dir + "/" + std::to_string(p.id) + ".png", std::to_string(p.width),
                                             std::to_string(p.height)};
            for (int c : p.rgba)
                args.push_back(std::to_string(c));
            const ProcessResult made = RunPython(R"(
import sys
from PIL import Image
w, h, *rgba = map(int, sys.argv[2:])
Image.new('RGBA', (w, h), tuple(rgba)).save(sys.argv[1])
)",
                                                 args);
            EXPECT_EQ(made.status, 0) << made.out;
        }
        const ProcessResult png = RunProgram({"rsvg-convert", "-w", std::to_string(width), "-h", std::to_string(height),
                                              "-o", dir + "/d.png", dir + "/d.svg"});
        EXPECT_EQ(png.status, 0) << png.out;
        std::string where;
        for (auto [x, y] : points)
            where += std::to_string(x) + "," + std::to_string(y) + " ";
        const ProcessResult read = RunPython(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGBA')
for p in sys.argv[2].split():
    x, y = map(int, p.split(','))
    print(*im.getpixel((x, y)))
)",
                                             {dir + "/d.png", where});
        EXPECT_EQ(read.status, 0) << read.out;
        std::vector<std::array<int, 4>> out;
        size_t at = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            std::array<int, 4> px{-1, -1, -1, -1};
            for (int& c : px) {
                while (at < read.out.size() && (read.out[at] == ' ' || read.out[at] == '\n'))
                    ++at;
                size_t used = 0;
                if (at < read.out.size())
                    c = std::stoi(read.out.substr(at), &used);
                at += used;
            }
            out.push_back(px);
        }
        return out;
    }

    // A control's "cCONTROLLER" as written by it, as text.
    std::string WrittenXML(TOLVA_NAMESPACE::ZCGUIControl& c)
    {
        namespace tl = TOLVA_NAMESPACE;
        tl::XML::CXMLElement element("cCONTROLLER", "");
        c.WriteToXMLWithAlg(&element, alg.get());
        std::string text;
        tl::XML::CXMLTreeBuilder(element).WriteToString(text);
        return text;
    }

    std::string bundlePath;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    std::unique_ptr<TOLVA_NAMESPACE::RM::ZCStResContainer> container;
    TOLVA_NAMESPACE::Platform::ZCHostStandIn host;
    intptr_t ref = 0;
    std::unique_ptr<BasicControlsAlgorithm<GUI>> alg;
    GUI* gui = nullptr;
};
using ControlsAlgorithm = BasicControlsAlgorithm<ControlsGUI>;
using ControlsRig = BasicControlsRig<ControlsGUI>;
// A GUI of sub-views: guiExtra carries the templates, batches and sub-views.
using SubViewsControlsRig = BasicControlsRig<SubViewsControlsGUI>;

} // namespace tolva_test
