// Feeds arbitrary documents through the tree builder into the parameter
// reader with the library's extensions, a small draw class and view services
// that build plain images: no crash, no more records than the cap, no
// display string past its limit and no state that is not a finite number.
// Every record is then written and its written form read again.
#include "fuzz/FuzzCheck.h"
#include "graph/ZCGraphDataBase.h"
#include "params/ZCParamExtensionMeter.h"
#include "params/sCONTROL_PARAMXML.h"
#include "views/ViewServices.h"
#include "views/ZCAnimation.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

// A document is parsed into a tree, ReadParametersXML turns the tree into parameter records with
// the help of the maps, and CheckRecord tests each record. The records are then written into a new
// tree and read back through the same maps. The second pass must succeed, give as many records and
// meet the same checks, but the contents of the two lists are not compared. Graph and Views stand
// in for the drawing classes and the view services that the reader may ask for.
class Graph : public tl::ZCGraphDataBase {
public:
    using tl::ZCGraphDataBase::ZCGraphDataBase;
    static tl::ZCGraphDataBase* Create(tl::ZTResContainerType*& c) { return new Graph(c); }
    // Copying through the derived type keeps the clone a Graph, where a base class copy would lose
    // these overrides.
    tl::ZCGraphDataBase* Clone() const override { return new Graph(*this); }
};

class Views : public tl::PluginViewManager::IViewServices {
public:
    tl::ZCBaseImage* CreateImage(tl::ZTResContainerType*& c) override { return new tl::ZCBaseImage(c); }
    tl::ZCAnimation* CreateAnimation(tl::ZTResContainerType*& c) override { return new tl::ZCAnimation(c); }
    int DisposeMenu(tl::ZSMenu*& menu) override
    {
        // No menu is created here, so there is nothing to release: the caller's pointer is cleared
        // and success reported.
        menu = nullptr;
        return 0;
    }
};

// The views are registered by address and the factories by pointer, so this object must stay in
// place while documents are read. The scale and mouse delta maps stay empty.
struct Maps {
    Maps()
    {
        tl::AddLibraryDisplayFunctions(display);
        tl::AddLibraryParamExtensions(extensions);
        drawClasses["GraphData_long"] = &Graph::Create;
        drawClasses["DrawPolygon"] = &Graph::Create;
        tl::PluginViewManager::SetViewServices(&views);
    }
    Views views;
    tl::ZTDisplayFunctionsMap display;
    tl::ZTUserScaleFunctionsMap scale;
    tl::ZTMouseDeltaFunctionsMap mouseDelta;
    tl::ZTDrawClassFactoryMap drawClasses;
    tl::ZTParamExtensionFactoryMap extensions;
};

using tolva_fuzz::Check;

void CheckRecord(const tl::sCONTROL_PARAM& p)
{
    for (tl::EPluginSetup s : {tl::eSetupA, tl::eSetupB}) {
        Check(std::isfinite(p.GetState(s)) && std::isfinite(p.GetRealWorld(s)));
        Check(p.GetState(s) >= 0.0 && p.GetState(s) <= 1000.0);
    }
    Check(std::isfinite(p.m_dInitialRealWorld) && std::isfinite(p.m_dResetRealWorld));
    Check(std::isfinite(p.GetMouseAccelerationValue()));
    // The constant is the highest index, so the list may hold one name more than its value.
    Check(p.m_svDisplayNames.size() <= std::size_t(tl::kMaxDisplayStringIndex) + 1);
    // The cast gives null for a missing extension and for one of another kind, and both skip the
    // meter checks.
    if (auto* meter = dynamic_cast<tl::ZCParamExtensionMeter*>(p.GetParamExtension())) {
        // The meter is completed and fed one value before its results are read, so the checks see
        // numbers it has worked out from the document's settings.
        meter->FinishCreate();
        meter->SetValueFromProcess(0.5);
        Check(std::isfinite(meter->GetStateValue()) && std::isfinite(meter->GetPeak()));
        Check(std::isfinite(meter->GetAttackCoefficient()) && std::isfinite(meter->GetReleaseCoefficient()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Maps maps;
    tl::XML::CXMLElement root;
    {
        // The scope ends the builder before the tree is used. A document that does not parse ends
        // the input here.
        tl::XML::CXMLTreeBuilder builder(root);
        if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
            return 0;
    }
    std::vector<tl::sCONTROL_PARAM> params;
    tl::ZTParamArrayMap arrays;
    const int result = tl::ReadParametersXML(&root, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses,
                                             maps.extensions, nullptr, params, arrays);
    Check(params.size() <= tl::kMaxParamsInXML);
    // A failed read must leave no records, except with -4001, which may come with some.
    Check(result == 0 || params.empty() || result == -4001);
    for (const tl::sCONTROL_PARAM& p : params)
        CheckRecord(p);
    // An array must start inside the list and count at least one. With no parameters there can be
    // no arrays, since no index is below a size of 0.
    for (const auto& [name, info] : arrays)
        Check(info.m_FirstIndex >= 0 && info.m_Count > 0 && std::size_t(info.m_FirstIndex) < params.size());

    tl::XML::CXMLElement written("Parameters", "");
    tl::sCONTROL_PARAMXML writer(nullptr, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses, maps.extensions);
    for (const tl::sCONTROL_PARAM& p : params) {
        // The element is handed to the tree as a raw pointer before it is filled, and nothing here
        // deletes it.
        auto* element = new tl::XML::CXMLElement("Parameter", "");
        written.push_back(element);
        // One writer serves all the records, so it must take over the members of p before it
        // writes, or the element would not describe p.
        writer.ReadDataFromMembers(p);
        writer.WriteToXML(element);
    }
    std::vector<tl::sCONTROL_PARAM> again;
    tl::ZTParamArrayMap againArrays;
    // This read is held to a stricter rule than the first: what the writer produced must be
    // accepted with 0.
    Check(tl::ReadParametersXML(&written, maps.display, maps.scale, maps.mouseDelta, maps.drawClasses, maps.extensions,
                                nullptr, again, againArrays) == 0);
    Check(again.size() == params.size());
    for (const tl::sCONTROL_PARAM& p : again)
        CheckRecord(p);
    return 0;
}
