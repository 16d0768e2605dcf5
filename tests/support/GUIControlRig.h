#pragma once
// Controls read from "cCONTROLLER" texts over the registration rig's
// algorithm and a GUI double, and a bundle container holding alpha masks
// written by python as "PNG_" resources.
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformHostShell.h"
#include "platform/PlatformWindows.h"
#include "support/ControlBaseRig.h"
#include "support/GUIDouble.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"
#include "views/PluginViewManager.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace tolva_test {

// The stream as gs_decode.py's JSON, one line per command: its key, then the
// listed fields (comma-separated) that the command has.
inline std::string DecodedLines(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& writer, const char* key,
                                const std::string& fields)
{
    const std::string dir = MakeTempDir("gs");
    TOLVA_NAMESPACE::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
    WriteFile(dir + "/s.bin", std::string(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize()));
    const auto out = RunPython(R"(
import json, subprocess, sys
records = json.loads(subprocess.run(['/usr/bin/python3', sys.argv[1], '--json', sys.argv[2]],
                                    capture_output=True, check=True).stdout)
for r in records:
    print(r[sys.argv[4]], ' '.join(str(r[f]) for f in sys.argv[3].split(',') if f in r))
)",
                               {TOLVA_TEST_SUPPORT_DIR "/gs_decode.py", dir + "/s.bin", fields, key});
    EXPECT_EQ(out.status, 0) << out.out;
    return out.out;
}

// A "cCONTROLLER" element; rect is "left top width height", body its other children.
inline std::string ControllerXML(const std::string& name, const std::string& rect, const std::string& body,
                                 const std::string& cls = "Knob")
{
    std::string left, top, width, height;
    std::istringstream in(rect);
    in >> left >> top >> width >> height;
    return "<cCONTROLLER Name=\"" + name + "\"><Class Type=\"" + cls + "\"/><ControlRect left=\"" + left + "\" top=\"" +
           top + "\" width=\"" + width + "\" height=\"" + height + "\"/>" + body + "</cCONTROLLER>";
}

// One "Param" of a parameter list with register types (a "type" or "type:Modifier").
inline std::string ParamXML(const std::string& name, std::initializer_list<const char*> types,
                            const std::string& extra = "")
{
    std::string out = "<Param Name=\"" + name + "\" UpdateGraphics=\"true\">";
    for (const char* t : types) {
        const std::string text(t);
        const auto colon = text.find(':');
        if (colon == std::string::npos)
            out += "<RegisterType>" + text + "</RegisterType>";
        else
            out += "<RegisterType Modifiers=\"" + text.substr(colon + 1) + "\">" + text.substr(0, colon) +
                   "</RegisterType>";
    }
    return out + extra + "</Param>";
}

struct GUIControlRig : RegistrationRig {
    GUIControlRig(uint32_t flags = 0) : gui(container, &alg, flags) {}

    template <class C = TOLVA_NAMESPACE::ZCGUIControl> std::unique_ptr<C> Make(const std::string& xml)
    {
        auto control = std::make_unique<C>(&gui);
        auto root = Parse(xml);
        control->ReadFromXMLWithAlg(root.get(), &alg, true);
        gui.controls.push_back(control.get());
        return control;
    }
    // States of the updates since the last call.
    std::vector<double> Updates(uint32_t id)
    {
        std::vector<double> out;
        for (auto& [p, s] : alg.updates)
            if (p == id)
                out.push_back(s);
        alg.updates.clear();
        return out;
    }

    GUIDouble gui;
};

// A bundle container with PNGs that a python script writes: each a name,
// a resource id, a size and the rows that are opaque (the rest transparent).
class AlphaImages {
public:
    struct Mask {
        short id;
        int width, height;
        int opaqueLeft, opaqueTop, opaqueRight, opaqueBottom; // half-open, may be empty
    };

    explicit AlphaImages(const std::vector<Mask>& masks)
    {
        const std::string folder = MakeTempDir("alpha");
        std::string spec;
        for (const Mask& m : masks)
            spec += std::to_string(m.id) + "," + std::to_string(m.width) + "," + std::to_string(m.height) + "," +
                    std::to_string(m.opaqueLeft) + "," + std::to_string(m.opaqueTop) + "," +
                    std::to_string(m.opaqueRight) + "," + std::to_string(m.opaqueBottom) + " ";
        const auto made = RunPython(R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
for entry in sys.argv[2].split():
    i, w, h, l, t, r, b = map(int, entry.split(','))
    raw = b''
    for y in range(h):
        raw += b'\0' + b''.join(bytes((200, 10, 10, 255 if l <= x < r and t <= y < b else 0)) for x in range(w))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open('%s/%d.png' % (sys.argv[1], i), 'wb').write(png)
)",
                                    {folder, spec});
        EXPECT_EQ(made.status, 0) << made.out;
        const std::string bundle = MakeBundleFixture("Plug", "plain");
        namespace tl = TOLVA_NAMESPACE;
        EXPECT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(bundle.c_str()), 2, container));
        for (const Mask& m : masks) {
            const std::string bytes = ReadFile(folder + "/" + std::to_string(m.id) + ".png");
            tl::ZTPtr data = tl::Utils::NewZTPtr(static_cast<uint32_t>(bytes.size()));
            std::memcpy(data, bytes.data(), bytes.size());
            tl::ZTResourceType* r = nullptr;
            EXPECT_EQ(tl::eNoErr, tl::RM::AddResource(container, "PNG_", m.id, data, unsigned(bytes.size()), r));
        }
    }
    ~AlphaImages()
    {
        if (container != nullptr)
            TOLVA_NAMESPACE::RM::CloseResContainer(container);
    }
    AlphaImages(const AlphaImages&) = delete;
    AlphaImages& operator=(const AlphaImages&) = delete;

    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
};

// Its parameter updates each return a one-buffer write chain.
class ChainAlgorithm : public RegistrationAlgorithm {
public:
    using RegistrationAlgorithm::RegistrationAlgorithm;
    Chain* UpdateParamSelf(uint32_t index) override
    {
        RegistrationAlgorithm::UpdateParamSelf(index);
        return NewBuffer(0, getToWRITE(), 0, static_cast<int32_t>(index), 1, 0);
    }
};

// Parameters "A", "B" and "C" of a chain algorithm at the state, over a host
// stand-in that counts the buffers (the callback is set by the test).
struct ChainRig {
    explicit ChainRig(double state) : ref(host.NewInstance()), alg(info, container)
    {
        for (int32_t kind : {0, 1, 2, 100, 500})
            host.SetMemoryWords(ref, kind, 64);
        alg.m_Params.resize(3);
        for (uint32_t i = 0; i < 3; ++i) {
            alg.m_Params[i].m_Name = i == 0 ? "A" : i == 1 ? "B" : "C";
            alg.m_Params[i].SetScaleLin(0, 100, 0.001);
            alg.m_Params[i].SetStateAndUpdate(state, TOLVA_NAMESPACE::eSetupA);
        }
    }

    TOLVA_NAMESPACE::Platform::ZCHostStandIn host;
    const intptr_t ref;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
    ChainAlgorithm alg;
};

// A visible 400 x 300 parent window of the (registered) class holding a
// 300 x 200 plug-in view whose handler takes every event; false when either
// could not be made.
inline bool OpenViewInParent(const char* className, TOLVA_NAMESPACE::Platform::WindowHandle& parent,
                             TOLVA_NAMESPACE::ZSPluginView*& view)
{
    namespace tl = TOLVA_NAMESPACE;
    tl::Platform::WindowCreateParams p;
    p.className = className;
    p.module = tl::Platform::ExecutableModule();
    p.width = 400;
    p.height = 300;
    p.visible = true;
    parent = tl::Platform::CreateWindowOfClass(p);
    EXPECT_NE(parent, nullptr);
    if (parent == nullptr)
        return false;
    tl::PluginViewManager::ZCPluginViewCreateOptions o;
    o.parent = parent;
    o.width = 300;
    o.height = 200;
    o.handler = [](void*, tl::PluginViewManager::ZEEventTypes, tl::PluginViewManager::ZCEventData*, void*) {
        return true;
    };
    const int code = tl::PluginViewManager::CreatePluginView(o, view);
    EXPECT_EQ(code, 0);
    return code == 0;
}

// Disposes of both again and takes the quit request the closing may post.
inline void CloseViewInParent(TOLVA_NAMESPACE::Platform::WindowHandle parent, TOLVA_NAMESPACE::ZSPluginView* view)
{
    namespace tl = TOLVA_NAMESPACE;
    tl::PluginViewManager::DisposePluginView(view);
    tl::Platform::DestroyWindow(parent);
    tl::Platform::PumpWindowMessages();
    int code = 0;
    tl::Platform::TakeQuit(code);
}

// The element written as text; the builder works on a copy.
inline std::string XMLText(const TOLVA_NAMESPACE::XML::CXMLElement& element)
{
    std::string text;
    TOLVA_NAMESPACE::XML::CXMLElement copy(element);
    TOLVA_NAMESPACE::XML::CXMLTreeBuilder(copy).WriteToString(text);
    return text;
}

// The control's drawing in a frame of a width x height stream, as SVG text.
template <class Control>
std::string DrawnSVG(Control& control, int width, int height, const TOLVA_NAMESPACE::ZURect<int>& frameRect)
{
    namespace tl = TOLVA_NAMESPACE;
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    {
        tl::SGSStream head;
        head.rect.w = width;
        head.rect.h = height;
        tl::tlGS::ZCStGSStreamStructWriter stream(writer, head);
        tl::tlGS::ZCStGSFrameStructWriter frame(writer, frameRect, 1);
        control.GetDrawInstructions(writer);
    }
    tl::XML::CXMLElement svg;
    {
        tl::tlGS::ZCGraphicStreamToSVG engine(&svg);
        tl::Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        EXPECT_EQ(engine.ExecStream(bytes.GetPtr(), bytes.GetPtrSize(), true), 0);
    }
    std::string text;
    tl::XML::CXMLTreeBuilder(svg).WriteToString(text);
    return text;
}

} // namespace tolva_test
