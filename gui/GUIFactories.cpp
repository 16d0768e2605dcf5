/*
 * Turns type names into new controls and toolbar buttons. Control types have a fixed list of
 * names, but their creators are registered at run time in a table behind a mutex, and a type
 * without a creator yields null. Toolbar types are bound to their classes in a constant table,
 * which needs no lock. Both create functions return null for an unknown name as well as for a
 * creator that throws.
 */
#include "gui/GUIFactories.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/X_CToolbarButton.h"
#include "platform/PlatformLifetime.h"

#include <cstring>
#include <mutex>

TOLVA_BEGIN_NAMESPACE

namespace {

// The position of a name is also the index of its creator in the registry, so both arrays share
// one length.
constexpr const char* kControlTypes[] = {
    "TextKnob",
    "MFTextKnob",
    "Toggle",
    "Slider",
    "Popup",
    "DynamicPopup",
    "Marker",
    "Graph",
    "VU",
    "PolygonVU",
    "RotationKnob",
    "RotationKnobMeter",
    "RadioButton",
    "DigitDisplay",
    "IncDec",
    "ScrollerButton",
    "Scrollbar",
    "LRB",
    "ZoomVerticesGraph",
    "MultiThumbSlider",
    "ControlForAutomation",
    "AutoTrim",
    "FixedStateToggleWithOff",
    "NoGUI",
    "Arc",
    "ArcMarker",
    "Bar",
    "BarMarker",
    "TextEntry",
};
constexpr size_t kNumControlTypes = sizeof kControlTypes / sizeof kControlTypes[0];
// Adding or removing a name stops the build until this number is changed as well. The toolbar
// table has the same check.
static_assert(kNumControlTypes == 29);

// The lock guards the creators, which all start out as null.
struct ControlRegistry {
    std::mutex lock;
    ZTControlCreator creators[kNumControlTypes] = {};
};

ControlRegistry& TheControlRegistry()
{
    // GUIs may be built while static objects end; freed at unload.
    return Platform::Defaults::NeverDestroyed<ControlRegistry>();
}

// Exact, case-sensitive search: "Slider" gives 3, while "slider" or null gives -1.
int ControlTypeIndex(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < kNumControlTypes; ++i)
        if (std::strcmp(kControlTypes[i], name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Gives each button class a plain function of the same signature, so that the table can hold a
// pointer to it.
template <class T> X_CToolbarButton* MakeButton(CStandardGUI_X* gui)
{
    return new T(gui);
}

struct ToolbarType {
    const char* name;
    X_CToolbarButton* (*create)(CStandardGUI_X*);
};

constexpr ToolbarType kToolbarTypes[] = {
    {"Switch", &MakeButton<X_CSwitchButton>},
    {"Copy", &MakeButton<X_CCopyButton>},
    {"Save", &MakeButton<X_CSaveButton>},
    {"Load", &MakeButton<X_CLoadButton>},
    {"About", &MakeButton<X_CAboutButton>},
    {"Undo", &MakeButton<X_CUndoButton>},
    {"Redo", &MakeButton<X_CRedoButton>},
    {"Help", &MakeButton<X_CHelpButton>},
    {"PluginSpecific", &MakeButton<X_CPluginSpecificButton>},
    {"Reset", &MakeButton<CToolReset_X>},
    {"PrevPreset", &MakeButton<X_CPrevPresetButton>},
    {"NextPreset", &MakeButton<X_CNextPresetButton>},
    {"SideChain", &MakeButton<X_CSideChainButton>},
    {"PresetLoader", &MakeButton<X_CPresetLoader>},
    {"HtmlView", &MakeButton<X_CHtmlViewButton>},
};
static_assert(sizeof kToolbarTypes / sizeof kToolbarTypes[0] == 15);

} // namespace

size_t NumDefaultControlTypes()
{
    return kNumControlTypes;
}

// Meant for counting up to NumDefaultControlTypes(); index 28 is the last name, and 29 or more
// gives null.
const char* DefaultControlTypeName(size_t index)
{
    return index < kNumControlTypes ? kControlTypes[index] : nullptr;
}

// Replaces an earlier creator without notice, and a null creator empties the slot again. An
// unknown name is refused before the lock is taken.
int SetDefaultControlCreator(const char* name, ZTControlCreator creator)
{
    const int index = ControlTypeIndex(name);
    if (index < 0)
        return eValueNotFound;
    ControlRegistry& registry = TheControlRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.creators[index] = creator;
    return eNoErr;
}

// Null has two meanings here: the name is unknown, or nothing has been registered for it yet.
ZTControlCreator GetDefaultControlCreator(const char* name)
{
    const int index = ControlTypeIndex(name);
    if (index < 0)
        return nullptr;
    ControlRegistry& registry = TheControlRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.creators[index];
}

ZCGUIControl* CreateDefaultControls(const ZCFixedStringBase& type, CStandardGUI_X* gui)
{
    // The creator is copied out and the lock released before it runs. A creator may therefore use
    // the registry itself; under the lock it would block, as std::mutex cannot be taken twice by
    // one thread.
    const ZTControlCreator creator = GetDefaultControlCreator(type.c_str());
    if (creator == nullptr)
        return nullptr;
    return Detail::NoThrow<ZCGUIControl*>(nullptr, [&] { return creator(gui); });
}

X_CToolbarButton* CreateDefaultToolbarButtons(const ZCFixedStringBase& type, CStandardGUI_X* gui)
{
    // The constructors run inside NoThrow, so one that throws ends in null, just like a name that
    // is not in the table.
    for (const ToolbarType& entry : kToolbarTypes)
        if (std::strcmp(entry.name, type.c_str()) == 0)
            return Detail::NoThrow<X_CToolbarButton*>(nullptr, [&] { return entry.create(gui); });
    return nullptr;
}

TOLVA_END_NAMESPACE
