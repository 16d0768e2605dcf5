#pragma once
// Controls read from "cCONTROLLER" texts over the registration rig's
// algorithm and a GUI double, and a bundle container holding alpha masks
// written by python as "PNG_" resources.
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "gui/ZCGUIControl.h"
#include "support/ControlBaseRig.h"
#include "support/GUIDouble.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace tolva_test {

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

} // namespace tolva_test
