// Arbitrary bytes as the tree dialog's YAML, the first line being the filter
// typed into the field: the dialog answers one of its codes, a cancelled or
// refused one leaves the result unchanged, and nothing throws.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/ZTErrName.h"
#include "platform/PlatformWindows.h"
#include "views/ZCTreeDialog.h"

using namespace tlTolvaV10_0_4_15;
using namespace tlTolvaV10_0_4_15::PluginViewManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    ZCTreeDialogCreateOpts options;
    options.separator = "/";
    options.result = "kept";
    options.treeText = line == std::string::npos ? input : input.substr(line + 1);
    if (line != std::string::npos)
        Platform::PushInputStep(Platform::InputStep::Text(input.substr(0, std::min<std::size_t>(line, 300))));
    const int result = ActivateFilteredTreeDialog(nullptr, &options);
    if (result != eUserCanceled && result != eSomeThingNotInitailzed)
        std::abort();
    if (options.result != "kept")
        std::abort();
    return 0;
}
