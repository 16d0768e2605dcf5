// Random edits of a zoom-vertices graph on the library's GUI object: double
// clicks, Alt zoom drags, marker drags, arrow, page, Home/End and Backspace
// keys, selections and random vertex flags, with display passes and draws
// between. After every display pass the graph has one marker per vertex,
// every marker's index is its place in the list, and a Backspace never
// removes a vertex whose marker was not selected.
#include "algorithm/cALGORITHM.h"
#include "controls/CMarker_X.h"
#include "controls/ZCZoomVerticesGraph.h"
#include "fuzz/FuzzAlgorithm.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "xml/CXMLElement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

using Point = tl::ZCPoint2D<short>;

// The algorithm behind the graph, with seven parameters whose indices the fixture later registers
// one by one. Parameter 0 carries the dynamic marker extension that holds the vertices; the others
// serve the mouse, zoom and scroll registrations.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Env", "H", "V", "ZX", "SX", "ZY", "SY"};
        m_Params.resize(7);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            m_Params[i].m_Name = names[i];
            // The first three parameters run from 0 to 100. From index 3 on, odd ones (ZX, ZY) run
            // from 0.01 to 100, which keeps a zoom above zero, and even ones (SX, SY) from -10 to
            // 10.
            m_Params[i].SetScaleLin(i >= 3 ? (i % 2 ? 0.01 : -10.0) : 0.0, i >= 3 ? (i % 2 ? 100.0 : 10.0) : 100.0,
                                    0.001);
        }
        // The extension takes its settings from a small element built here. The "VM" in it has to
        // match the name the fixture gives its template marker.
        auto* extension = new tl::ZCParamExtensionDynamicMarkers(container);
        tl::XML::CXMLElement element("ExtensionClass", "");
        auto* name = new tl::XML::CXMLElement("TemplateControl", "");
        element.push_back(name);
        name->SetAttrib("Name", "VM");
        extension->ReadFromXML(&element);
        m_Params[0].SetParamExtension(extension);
        m_Params[0].SetParamExtensionData(tl::eSetupA, extension->CreateData());
    }
    tl::ZCParamExtensionDynamicMarkers& Markers()
    {
        // The cast holds because the constructor puts exactly this extension type on parameter 0
        // and nothing here replaces it.
        return *static_cast<tl::ZCParamExtensionDynamicMarkers*>(m_Params[0].GetParamExtension());
    }
};

// The library's GUI with a template marker and the graph put in by hand.
class GUI : public tl::CStandardGUI_X {
public:
    GUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
    void SetNeedToRedrawGUI() override {}
    void PresetModified(tl::EPluginSetup) override {}
    void AddTemplate(tl::ZCGUIControl* control) { m_TemplateControls.push_back(control); }
};

// A template of 10 x 10 pixels without pictures; copies keep the size.
class SizedMarker : public tl::CMarker_X {
public:
    SizedMarker(tl::CStandardGUI_X* gui, bool followPointer) : CMarker_X(gui)
    {
        m_MarkerSize = Point(10, 10);
        m_NoHideMouse = followPointer;
    }
};

// Aborting makes the fuzzer keep the input that broke an invariant.
void Fail()
{
    std::abort();
}

// Builds the whole set-up from one byte. Bit 0 sets ZoomFromAlg, bits 1 to 5 choose the optional
// registrations, bit 6 makes the marker follow the pointer and bit 7 is the release flag. The
// member order matters: info and container must be initialised before alg and gui, whose
// constructors take them.
struct Fixture {
    explicit Fixture(const std::uint8_t flags) : alg(info, container), gui(container, &alg)
    {
        auto* templ = new SizedMarker(&gui, (flags & 0x40) != 0);
        templ->SetName(tl::ZCFixedString<63>("VM"));
        templ->SetMinMax(0, 3);
        gui.AddTemplate(templ);
        graph = new tl::ZCZoomVerticesGraph(&gui);
        graph->SetName(tl::ZCFixedString<63>("ZG"));
        graph->SetDrawableRect(tl::ZURect<short>(20, 20, 220, 320));
        const tl::ERegisterType types[] = {
            tl::eRegisterVertices, tl::eRegisterMouseHorizontal, tl::eRegisterMouseVertical, tl::eRegisterZoomX,
            tl::eRegisterScrollX,  tl::eRegisterZoomY,           tl::eRegisterScrollY};
        const bool none[tl::kModifierCount] = {false, false, false, false};
        // Parameters 0 and 6 are registered in any case. With flags 0x0A, bits 1 and 3 are set, so
        // Env, H, ZX and SY are registered and V, SX and ZY are left out.
        for (std::uint32_t i = 0; i < 7; ++i) {
            // Some registrations may be missing, so that each axis may lack its pair.
            if (i > 0 && i < 6 && (flags >> i & 1) == 0)
                continue;
            tl::ZCParamRegistrationData r(&alg, i, true, tl::ZCRegisterInfo(types[i], none));
            graph->Register(r);
        }
        graph->SetControlFlag("ZoomFromAlg", (flags & 1) != 0);
        graph->SetReleaseClearsMaster((flags & 0x80) != 0);
        gui.AddNewControl(graph, true);
        graph->FinishCreate();
    }
    // Runs before the members are destroyed, so the GUI is disposed while the algorithm it points
    // to still exists. The fixture itself never deletes the graph.
    ~Fixture() { gui.Dispose(); }

    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    Algorithm alg;
    GUI gui;
    tl::ZCZoomVerticesGraph* graph = nullptr;
};

// Takes the chains returned by the mouse and key handlers and gives them to the algorithm, so an
// edit arrives there before the next display pass. A chain must not be used after this call.
void Deliver(Fixture& f, tl::ZTBufferChain* chain)
{
    f.alg.SendAndFreeBuffers(chain, tl::eExecSendBuffers, true);
}

// The display pass, then the invariants.
void Pass(Fixture& f)
{
    // Runs from -1 to 7, one step past the seven parameters at either end, so UpdatePointer also
    // gets indices that belong to no parameter.
    for (int i = -1; i < 8; ++i)
        f.graph->UpdatePointer(i);
    const std::vector<tl::CMarker_X*>& markers = f.graph->GetMarkers();
    if (markers.size() != f.alg.Markers().size())
        Fail();
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i] == nullptr || markers[i]->GetIndex() != int(i) || markers[i]->GetHome() != f.graph)
            Fail();
    // The z-order is a second list of the same markers; a marker added to or dropped from just one
    // of them shows up here.
    if (f.graph->GetZOrder().size() != markers.size())
        Fail();
}

// A vertex position copied by value, ordered by x and then y so that lists of them can be sorted.
// Comparison is exact, since a vertex that stays must keep its coordinates.
struct Kept {
    double x, y;
    bool operator<(const Kept& o) const { return x < o.x || (x == o.x && y < o.y); }
    bool operator==(const Kept& o) const { return x == o.x && y == o.y; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fixture needs the first byte as its flags.
    if (size < 1)
        return 0;
    Fixture f(data[0]);
    std::size_t at = 1;
    // Gives 0 once the input is used up, so a step cut short still runs to its end with zeros.
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    // Coordinates are even numbers from -80 (byte 0) to 430 (byte 255), so points land inside the
    // drawable rectangle, whose edges lie between 20 and 320, and outside it on every side.
    auto point = [&]() { return Point(short(next() * 2 - 100 + 20), short(next() * 2 - 100 + 20)); };
    Pass(f);
    for (int steps = 0; at < size && steps < 200; ++steps) {
        const std::uint8_t op = next();
        const std::vector<tl::CMarker_X*>& markers = f.graph->GetMarkers();
        // Chosen anew in every step, because a step can remove markers and leave an older pointer
        // dangling. With no markers, no byte is consumed for the choice.
        tl::CMarker_X* marker = markers.empty() ? nullptr : markers[next() % markers.size()];
        tl::PluginViewManager::ZCEventData event;
        event.SetMouseLocation(point());
        event.SetMouseClickCount(tl::PluginViewManager::eClickSingle);
        event.SetKeyModifier(tl::eModifierAlt, (op & 0x80) != 0);
        event.SetKeyModifier(tl::eModifierShift, (op & 0x40) != 0);
        tl::ZURect<double> limits;
        bool handled = false;
        // The same byte picks the operation and the modifiers. For example 195 (0xC3) gives case 5
        // with Alt and Shift both set, and there passes selection 0, since bit 0x20 is clear.
        switch (op % 10) {
        case 0:
            event.SetMouseClickCount(tl::PluginViewManager::eClickDouble);
            Deliver(f, f.graph->MouseDown(event, &limits, handled));
            break;
        case 1:
            // Alt is forced on here, whatever the high bit of op says, so that this press is the
            // one that starts a zoom drag.
            event.SetKeyModifier(tl::eModifierAlt, true);
            Deliver(f, f.graph->MouseDown(event, &limits, handled));
            break;
        case 2:
            // Drags and releases may come without a press before them, so the graph must cope with
            // any order.
            Deliver(f, f.graph->MouseDrag(event, 0, 0, &limits));
            break;
        case 3:
            Deliver(f, f.graph->MouseUp(event));
            break;
        case 4:
            if (marker != nullptr) {
                static const tl::PluginViewManager::ZEKeyCode keys[] = {
                    tl::PluginViewManager::eKeyBackspace, tl::PluginViewManager::eKeyClear,
                    tl::PluginViewManager::eKeyUp,        tl::PluginViewManager::eKeyDown,
                    tl::PluginViewManager::eKeyLeft,      tl::PluginViewManager::eKeyRight,
                    tl::PluginViewManager::eKeyPageUp,    tl::PluginViewManager::eKeyPageDown,
                    tl::PluginViewManager::eKeyHome,      tl::PluginViewManager::eKeyEnd};
                event.SetKeyCode(keys[next() % 10]);
                // The vertices of unselected markers, which no key may remove.
                std::vector<Kept> kept;
                // Positions are copied before the key is delivered, because the vertex list
                // changes under this reference. Marker i belongs to vertex i, as the last display
                // pass has checked the counts and indices.
                const auto& vertices = f.alg.Markers().GetVertices();
                for (std::size_t i = 0; i < markers.size() && i < vertices.size(); ++i)
                    if (markers[i]->GetSelection() < 1)
                        kept.push_back({vertices[i].m_Position.x, vertices[i].m_Position.y});
                const bool removing = event.GetKeyCode() == tl::PluginViewManager::eKeyBackspace ||
                                      event.GetKeyCode() == tl::PluginViewManager::eKeyClear;
                Deliver(f, marker->Key(event, handled));
                if (removing) {
                    std::vector<Kept> now;
                    for (const auto& v : f.alg.Markers().GetVertices())
                        now.push_back({v.m_Position.x, v.m_Position.y});
                    // std::includes needs both lists sorted and respects duplicates: if two
                    // unselected vertices share a position, one of them left over is not enough.
                    std::sort(kept.begin(), kept.end());
                    std::sort(now.begin(), now.end());
                    if (!std::includes(now.begin(), now.end(), kept.begin(), kept.end()))
                        Fail();
                }
            }
            break;
        case 5:
            if (marker != nullptr)
                marker->SetSelection(op & 0x20 ? 3 : 0, true);
            break;
        case 6:
            // A whole gesture in one step: the press is moved to the marker's centre so that it
            // hits, while the drag and release keep the random point. The copy leaves event
            // untouched for them.
            if (marker != nullptr) {
                tl::PluginViewManager::ZCEventData down = event;
                down.SetMouseLocation(marker->GetCenter());
                Deliver(f, marker->MouseDown(down, &limits, handled));
                Deliver(f, marker->MouseDrag(event, 0, 0, &limits));
                Deliver(f, marker->MouseUp(event));
                f.graph->UpdateMarkersPosition(marker, point());
            }
            break;
        case 7: {
            const unsigned index = next();
            const std::uint8_t bits = next();
            // Indices go up to 7 whatever the number of vertices, so some calls name a vertex that
            // doesn't exist.
            f.alg.Markers().SetDeletable(index % 8, bits & 1);
            f.alg.Markers().LockVertex(index % 8, bits & 2, bits & 4);
            break;
        }
        case 8:
            // The index runs from -2 to 7, which covers negative values as well as places past the
            // end of the list.
            f.graph->SetMasterMarker(int(next() % 10) - 2);
            f.graph->IsPointInside(event.GetMouseLocation(), &event);
            break;
        default: {
            // The stream is thrown away; the draw only has to run on the current state.
            tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
            writer.ActivateRemarks(true);
            f.graph->GetDrawInstructions(writer);
            break;
        }
        }
        // Checked after each operation, so a broken invariant is caught at the step that caused
        // it.
        Pass(f);
    }
    return 0;
}
