// Feeds arbitrary XML to the process-code readers: the text is parsed and
// used as both ProcessXML resources, then every description found is
// written and read back, and the descriptor and version readers run on it.
#include "component/CProcessCodeManager.h"
#include "component/TolvaComponentInfo.h"
#include "component/ZCVersion.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tl = TOLVA_NAMESPACE;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tl::XML::CXMLElement first;
    {
        tl::XML::CXMLTreeBuilder builder(first);
        if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
            return 0;
    }
    tl::XML::CXMLElement second(first), info(first), filtered(first);
    tl::TolvaComponentInfo component;
    component.componentType = tl::ZCFourCC("comp");
    component.componentSubType = tl::ZCFourCC("abcd");
    tl::Read_TolvaComponentInfo_FromXML(&info, component);
    tl::FilterXMLByComponentInfo(component, filtered);

    tl::CProcessCodeManager manager;
    manager.SetResBase(100);
    manager.ReadProcCodeDescForComponentFromXMLTrees(component, first, second);
    manager.ReadFromXML(&info);
    for (const tl::ProcessMemory::CProcCodeDesc& d : manager.ProcCodeDescs()) {
        tl::XML::CXMLElement written("D", "");
        d.WriteToXML(&written);
        tl::ProcessMemory::CProcCodeDesc back;
        back.ReadFromXML(&written);
        tl::ProcessMemory::SDSPReqRes req;
        d.DSPReqResForSpecificProcessor(tl::SProcessorSpec(3, 4), req);
    }
    tl::SProcessorSpec found;
    manager.CanRunOnSpecificProcessor(tl::SProcessorSpec(3, 2), found);
    manager.FindWeakestProcessor(found);
    tl::ZCVersion version(first.GetText().c_str());
    if (version.GetString(4).size() > 63)
        std::abort();
    return 0;
}
