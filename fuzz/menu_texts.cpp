// Arbitrary item texts (up to 300 bytes each, "\n" between them) in a menu
// with one bitmap item, shown twice: the shown texts stay within 255
// characters, both showings show the same texts, and reading an item gives
// the caller's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/ZTErrName.h"
#include "fuzz/FuzzCheck.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformMenus.h"
#include "platform/PlatformWindows.h"
#include "views/NativeMenus.h"

using namespace tlTolvaV10_0_4_15;
using namespace tlTolvaV10_0_4_15::PluginViewManager;

namespace {

// Window procedure of the menu's owner. It passes measure and draw requests to the menu code, with
// lParam holding the address of the record, and answers 0 to other messages.
intptr_t Owner(Platform::WindowHandle, uint32_t message, uintptr_t, intptr_t lParam)
{
    if (message == Platform::kMsgMeasureItem)
        return MeasureMenuItem(reinterpret_cast<Platform::MeasureItemRecord*>(lParam));
    if (message == Platform::kMsgDrawItem)
        return DrawMenuItem(reinterpret_cast<const Platform::DrawItemRecord*>(lParam));
    return 0;
}

Platform::WindowHandle Window()
{
    // The initialiser runs once, so the class is registered and the window created on first use
    // and then shared by all inputs. Registration has to come first, as creation looks the class
    // up by name.
    static Platform::WindowHandle window = [] {
        Platform::RegisterWindowClassEx("FuzzMenuOwner", Platform::ExecutableModule(), Owner, 0);
        Platform::WindowCreateParams p;
        p.className = "FuzzMenuOwner";
        p.module = Platform::ExecutableModule();
        p.width = 100;
        p.height = 100;
        Platform::WindowHandle w = Platform::CreateWindowOfClass(p);
        if (w == nullptr)
            std::abort();
        return w;
    }();
    return window;
}

using tolva_fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Starts with one text, so even an empty input gives a text item.
    std::vector<std::string> texts(1);
    // The sixteenth newline adds a seventeenth text and ends the loop, so that last one stays
    // empty.
    for (size_t i = 0; i < size && texts.size() <= 16; ++i) {
        // A NUL becomes a space, because the texts are later compared as C strings and would end
        // there.
        if (data[i] == '\n')
            texts.emplace_back();
        else if (texts.back().size() < 300)
            texts.back() += char(data[i] == 0 ? ' ' : data[i]);
    }
    // The tracker is shared between runs. Resetting it here makes the count of two openings below
    // hold for this input alone.
    Platform::ScriptedMenuTracker& tracker = Platform::GetScriptedMenuTracker();
    tracker.Reset();
    ZSMenu* menu = nullptr;
    Check(CreatePopupMenu(ZCMenuCreationOptions(), menu) == 0);
    ZCMenuItemInfo pictured;
    pictured.text = "Picture";
    pictured.id = 0;
    pictured.image.SetNativeImage(Platform::CreateBitmapObject(nullptr, 1, 1, nullptr));
    Check(AddMenuItem(menu, pictured) == 0);
    std::vector<std::string> callers;
    // The picture takes index 0, so text i has both index and id i + 1.
    for (size_t i = 0; i < texts.size(); ++i) {
        ZCMenuItemInfo info;
        info.text = texts[i];
        // Taken from the item record before the menu sees it, so this is the text that reading
        // back must return.
        callers.push_back(info.text.c_str());
        info.id = int16_t(i + 1);
        // Items 2, 5, 8 and so on get the dark look, which mixes both looks in one menu.
        info.flags = (i % 3 == 2) ? eMenuItemDarkLook : 0;
        Check(AddMenuItem(menu, info) == 0);
    }
    for (int showing = 0; showing < 2; ++showing) {
        ZCMenuItemInfo info;
        ZSMenu* chosen = nullptr;
        // No choice is scripted, so each showing has to end as cancelled.
        Check(ActivatePopup(menu, Window(), ZCPoint2D<short>(0, 0), chosen, info, false) == eUserCanceled);
    }
    const auto opened = tracker.Opened();
    Check(opened.size() == 2 && opened[0].items.size() == opened[1].items.size());
    for (size_t i = 0; i < opened[0].items.size(); ++i) {
        Check(opened[0].items[i].text.size() <= 255);
        Check(opened[0].items[i].text == opened[1].items[i].text);
    }
    for (size_t i = 0; i < callers.size(); ++i) {
        ZCMenuItemInfo read;
        Check(GetMenuItemByIndex(menu, int16_t(i + 1), read, true) == 0);
        Check(callers[i] == read.text.c_str());
    }
    Check(DisposeMenu(menu) == 0);
    tracker.Reset();
    return 0;
}
