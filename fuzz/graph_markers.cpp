// Arbitrary graph and marker documents (split at NUL bytes: the graph's
// controller, the markers' controller, then operation bytes): a graph "G",
// three markers "M0".."M2" and a knob "K" are read on a small algorithm and
// GUI, so the graph's dependents list may name any of them or itself; all
// are finished, then the bytes drive state updates, focus, clicks, drags,
// keys, z-order and skin updates with draws between; at the end every
// control is written and the written form read into new controls that are
// finished and drawn. No crash, no out-of-range index, no leak.
#include "algorithm/cALGORITHM.h"
#include "controls/CMarker_X.h"
#include "controls/ZCGraph.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzGUI.h"
#include "graph/ZCDrawGraph_LineStrip.h"
#include "graph/ZCGraphData.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

using Point = tl::ZCPoint2D<short>;

// Four parameters for the controls to refer to. 0, 2 and 3 have a linear scale from 0 to 100 and 1
// is a toggle; 2 and 3 also get graph data, a plain list of points and a line strip.
class Algorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using cALGORITHM::m_Params;
    Algorithm(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        const char* names[] = {"Cont", "Three", "Point", "Strip"};
        m_Params.resize(4);
        for (std::size_t i = 0; i < m_Params.size(); ++i) {
            m_Params[i].m_Name = names[i];
            if (i == 1)
                m_Params[i].SetScaleToggle(3);
            else
                m_Params[i].SetScaleLin(0, 100, 0.001);
        }
        tl::ZCGraphData<Point> point(container);
        m_Params[2].SetGraphDataObject(&point);
        tl::TZCDrawGraph_LineStrip<Point> strip(container);
        m_Params[3].SetGraphDataObject(&strip);
        // The resize goes through the algorithm to the object that parameter 3 now holds, not to
        // the local strip.
        GetParamGraphData(3)->ResizeGraph(3);
    }
};

using Fixture = tolva_fuzz::FuzzFixture<Algorithm>;

// Returns true only if the text parsed. What a failure means is left to the caller: it ends the
// run for the graph's document, is ignored for the markers' and aborts for a written one.
bool Build(const std::string& text, tl::XML::CXMLElement& root)
{
    tl::XML::CXMLTreeBuilder builder(root);
    return builder.BuildFromSingleBuffer(text.data(), text.size()) == 0;
}

// The parsed document's own element is the first child of the builder's root. With no child the
// root itself is returned, so the result is never null, which the markers rely on when their text
// is empty. The pointer is good only as long as root lives.
const tl::XML::CXMLElement* Top(const tl::XML::CXMLElement& root)
{
    return root.empty() ? &root : *root.begin();
}

// The stream is thrown away; remarks are switched on so that the code writing them runs too.
void Draw(tl::ZCGUIControl& control)
{
    tl::tlGS::ZCGraphicStreamBinaryWriter writer(0);
    writer.ActivateRemarks(true);
    control.GetDrawInstructions(writer);
}

// The controls of one round, named so that a dependents list can find them.
struct Scene {
    // The names are set after each read, so they hold whatever the document says. FinishCreate
    // waits until all five controls are in the GUI's list, since a control may look up others
    // there that were made after it.
    Scene(Fixture& f, const tl::XML::CXMLElement* graphXML, const tl::XML::CXMLElement* markerXML) : fixture(f)
    {
        for (int i = 0; i < 3; ++i) {
            markers.push_back(std::make_unique<tl::CMarker_X>(&f.gui));
            markers.back()->ReadFromXMLWithAlg(markerXML, &f.alg, true);
            markers.back()->SetName(tl::ZCFixedString<63>(("M" + std::to_string(i)).c_str()));
        }
        knob = std::make_unique<tl::ZCGUIControl>(&f.gui);
        knob->SetName(tl::ZCFixedString<63>("K"));
        graph = std::make_unique<tl::ZCGraph>(&f.gui);
        graph->ReadFromXMLWithAlg(graphXML, &f.alg, true);
        graph->SetName(tl::ZCFixedString<63>("G"));
        f.gui.controls = {graph.get(), markers[0].get(), markers[1].get(), markers[2].get(), knob.get()};
        for (tl::ZCGUIControl* c : f.gui.controls)
            c->FinishCreate();
    }
    // Each marker leaves the list first, then the remaining controls drop their pointers to it,
    // and only then is it deleted. When M0 goes, the graph, M1, M2 and the knob are told; M1 is
    // still alive then and is told like the rest.
    ~Scene()
    {
        // As the GUI deletes a control: nobody keeps its pointer.
        std::vector<tl::ZCGUIControl*>& live = fixture.gui.controls;
        for (auto& m : markers) {
            live.erase(std::remove(live.begin(), live.end(), m.get()), live.end());
            for (tl::ZCGUIControl* c : live)
                c->ForgetControl(m.get());
            m.reset();
        }
        // The fixture outlives the scene, so its list must not keep the graph and the knob, which
        // are destroyed as members right after this body.
        fixture.gui.controls.clear();
    }
    std::vector<tl::ZCGUIControl*> All() const
    {
        return {graph.get(), markers[0].get(), markers[1].get(), markers[2].get(), knob.get()};
    }

    Fixture& fixture;
    std::vector<std::unique_ptr<tl::CMarker_X>> markers;
    std::unique_ptr<tl::ZCGUIControl> knob;
    std::unique_ptr<tl::ZCGraph> graph;
};

// One byte steers a whole step: the low three bits choose the operation, op / 16 % 3 the marker,
// 0x80 a double click and 0x40 the Alt key. 0xD2 gives operation 2, a mouse down, on marker 13 % 3
// = 1, with a double click and Alt.
void Operate(Scene& s, const std::uint8_t* ops, std::size_t n, const tl::XML::CXMLElement* graphXML)
{
    Fixture& f = s.fixture;
    std::size_t at = 0;
    // Gives 0 past the end, so a step whose operands are cut off still runs.
    auto next = [&]() -> std::uint8_t { return at < n ? ops[at++] : 0; };
    // The cap of 256 steps bounds the time one long input can take.
    for (int steps = 0; at < n && steps < 256; ++steps) {
        const std::uint8_t op = next();
        tl::CMarker_X& m = *s.markers[op / 16 % 3];
        tl::PluginViewManager::ZCEventData event;
        // Each coordinate runs from -50 to 460, so negative positions come up too.
        event.SetMouseLocation(Point(short(next() * 2 - 50), short(next() * 2 - 50)));
        event.SetMouseClickCount(op & 0x80 ? tl::PluginViewManager::eClickDouble : tl::PluginViewManager::eClickSingle);
        event.SetKeyModifier(tl::eModifierAlt, (op & 0x40) != 0);
        tl::ZURect<double> limits;
        bool handled = true;
        tl::ZTBufferChain* chain = nullptr;
        switch (op % 8) {
        case 0: {
            const uint32_t id = next() % 4;
            // The value goes up to 1020, far beyond the scale's 100.
            f.alg.m_Params[id].SetStateAndUpdate(next() * 4.0, tl::eSetupA);
            if (tl::ZCGraphDataBase* item = f.alg.GetParamGraphData(id)) {
                // Leaves 0 to 3 elements, then fills their memory with one repeated byte; with
                // 0xFF a short coordinate reads as -1. The size is checked first because an
                // emptied graph has nothing to fill.
                item->ResizeGraph(next() % 4);
                if (item->GetGraphSizeInBytes() > 0)
                    std::memset(item->GetGraphData(), next(), item->GetGraphSizeInBytes());
            }
            // The parameters are 0 to 3, so -1 and 4 go one past either end.
            for (tl::ZCGUIControl* c : s.All())
                for (int i = -1; i < 5; ++i)
                    c->UpdatePointer(i);
            break;
        }
        case 1:
            m.SetSelection(op & 1 ? m.GetMaxSelection() : 0, true);
            break;
        case 2:
            // Down, drag and up are not paired: a drag or an up may come without a down before it.
            chain = m.MouseDown(event, &limits, handled);
            break;
        case 3:
            // The casts through int8_t make the distances signed, from -128 to 127.
            chain = m.MouseDrag(event, double(int8_t(next())), double(int8_t(next())), &limits);
            break;
        case 4:
            chain = m.MouseUp(event);
            break;
        case 5:
            event.SetKeyCode(static_cast<tl::PluginViewManager::ZEKeyCode>(next() % 20));
            chain = m.Key(event, handled);
            // Key's buffers are joined with TouchUp's; keeping just the second result would lose
            // the first before the release below.
            chain = f.alg.ChainBufs(chain, m.TouchUp(event));
            break;
        case 6:
            // From -2 to 253, with only five controls in the GUI.
            s.graph->SetHighestInZOrder(int(next()) - 2);
            s.graph->UpdateMarkersFocus(&m, op & 1);
            s.graph->UpdateMarkersIndex();
            s.graph->Move(next(), next());
            m.IsPointInside(event.GetMouseLocation(), &event);
            m.DoYouIntersect(tl::ZURect<short>(0, 0, next(), next()), &event);
            m.GetTouchDelta(event.GetMouseLocation(), Point(0, 0));
            break;
        default:
            if (op & 1)
                s.graph->UpdateFromXMLWithAlg(graphXML, &f.alg);
            Draw(*s.graph);
            break;
        }
        // Every step hands over its chain here, so no buffers are carried into the next one.
        // Operations that yield none pass null.
        f.alg.SendAndFreeBuffers(chain, tl::eExecSendBuffers, true);
    }
}

// Puts the control under a "cCONTROLLER" element of its own, which Top finds again once the text
// is parsed.
std::string Written(tl::ZCGUIControl& control, tl::cALGORITHM& alg)
{
    tl::XML::CXMLElement element("cCONTROLLER", "");
    control.WriteToXMLWithAlg(&element, &alg);
    std::string text;
    tl::XML::CXMLTreeBuilder(element).WriteToString(text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once and shared by all inputs, so each scene has to leave its control list empty for
    // the next.
    static Fixture* fixture = new Fixture;
    const char* text = reinterpret_cast<const char*>(data);
    const char* end = text + size;
    const char* firstNul = static_cast<const char*>(std::memchr(text, 0, size));
    // Without a NUL the whole input is the graph's document, the markers' text is empty and there
    // are no operations. "A", NUL, "B", NUL, 0x02 gives graph "A", markers "B" and a single step,
    // a mouse down on M0.
    const std::string graphText(text, firstNul != nullptr ? firstNul : end);
    std::string markerText;
    const std::uint8_t* ops = nullptr;
    std::size_t opCount = 0;
    if (firstNul != nullptr) {
        const char* rest = firstNul + 1;
        const char* second = static_cast<const char*>(std::memchr(rest, 0, std::size_t(end - rest)));
        markerText.assign(rest, second != nullptr ? second : end);
        if (second != nullptr) {
            ops = reinterpret_cast<const std::uint8_t*>(second + 1);
            opCount = std::size_t(end - (second + 1));
        }
    }
    tl::XML::CXMLElement graphRoot, markerRoot;
    if (!Build(graphText, graphRoot))
        return 0;
    Build(markerText, markerRoot);
    std::string writtenGraph, writtenMarker;
    {
        // This scene must be gone before the next is built: both use the fixture's one control
        // list, and the destructor clears it.
        Scene scene(*fixture, Top(graphRoot), Top(markerRoot));
        Draw(*scene.graph);
        Operate(scene, ops, opCount, Top(graphRoot));
        Draw(*scene.graph);
        writtenGraph = Written(*scene.graph, fixture->alg);
        // One marker is enough, as all three were read from the same element; the second scene
        // reads this text into all of its markers.
        writtenMarker = Written(*scene.markers[0], fixture->alg);
    }
    tl::XML::CXMLElement graphAgain, markerAgain;
    if (!Build(writtenGraph, graphAgain) || !Build(writtenMarker, markerAgain))
        std::abort(); // the written form must parse
    {
        Scene again(*fixture, Top(graphAgain), Top(markerAgain));
        Draw(*again.graph);
        for (auto& m : again.markers)
            Draw(*m);
    }
    return 0;
}
