// Feeds arbitrary bytes to the scanner's readers: the first byte picks the
// reader; XML readers get the tree parsed from the rest, the affiliation
// parser and the scan-view reader the raw rest (kept on the heap at its
// exact size, so an over-read is caught).
#include "scanner/ZCScanFilter.h"
#include "scanner/ZCScanViewSpec.h"
#include "scanner/ZCTolvaComponentInfoList.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace tl = TOLVA_NAMESPACE;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    switch (data[0] % 4) {
    case 0:
    case 1: {
        tl::XML::CXMLElement root;
        {
            tl::XML::CXMLTreeBuilder builder(root);
            if (builder.BuildFromSingleBuffer(text, length) != 0)
                return 0;
        }
        if (data[0] % 4 == 0) {
            tl::ZSC::ZCScanFilter filter;
            filter.ReadFromXML(&root);
            tl::XML::CXMLElement written("ScanFilter", "");
            filter.WriteToXML(&written);
            tl::ZSC::ZCScanFilter back;
            back.ReadFromXML(&written);
            tl::TolvaComponentInfo info;
            tl::TBitVector<unsigned> reasons;
            back.IsAllowed(info, reasons);
            back.IsCompatibleVersion(info);
        } else {
            tl::ZCTolvaComponentInfoList list;
            list.ReadFromXML(&root);
            list.Sort();
            list.AddMonoStereoToNames();
            tl::XML::CXMLElement written("List", "");
            list.WriteToXML(&written);
        }
        break;
    }
    case 2: {
        std::unique_ptr<char[]> exact(new char[length ? length : 1]);
        std::memcpy(exact.get(), text, length);
        std::vector<tl::ZCFourCC> codes;
        tl::ZSC::ZCScanFilter::ParseAffiliations(exact.get(), length, codes);
        break;
    }
    default: {
        std::istringstream stream(std::string(text, length));
        tl::ZSC::ZCScanViewSpec view;
        view.ReadScanViewSpecFromIstream(stream);
        tl::ZCFixedString<255> matched;
        view.ShouldPathBeIncluded("/some/Path/x.bundle", matched);
        view.ShouldPathBeExcluded("/some/Path/x.bundle", matched);
        break;
    }
    }
    return 0;
}
