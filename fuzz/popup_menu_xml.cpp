// Arbitrary bytes as menu XML: read into a tree, built into native menus
// and cleared again: an empty tree answers -1 and no menu is left behind.
#include <cstdint>
#include <cstdlib>

#include "foundation/ZTErrName.h"
#include "platform/PlatformMenus.h"
#include "views/ZCPopupMenu.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

using namespace tlTolvaV10_0_4_15;
using namespace tlTolvaV10_0_4_15::PluginViewManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != eNoErr)
        return 0;
    ZCPopupMenuData menu;
    menu.ReadFromXML(&root);
    const int before = Platform::LiveMenuCount();
    {
        ZCPopupMenu built(nullptr, 12);
        const int result = built.CreatePopUpMenu(menu, 1, 100);
        if (menu.Empty() && result != eGenericErr)
            std::abort();
        ZCPopupMenuData copy;
        copy.root = menu.root;
        copy.ApplyFuncOnAllMenuItems(ZCPopupMenuData::UnCheckItem, nullptr);
    }
    if (Platform::LiveMenuCount() != before)
        std::abort();
    return 0;
}
