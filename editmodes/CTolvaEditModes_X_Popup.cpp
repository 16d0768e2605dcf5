// The edit-modes popup: its items, and what each chosen action code does.
#include "editmodes/CTolvaEditModes_X.h"

#include "algorithm/cALGORITHM.h"
#include "editmodes/EditModesMenus.h"
#include "editmodes/ZCGUIEditor.h"
#include "editmodes/ZCGUIEditorOrderMakers.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CSelectable.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCSkinsData.h"
#include "platform/ZPAPIProcessMemory.h"
#include "remote/ZCTolvaRedisReporter.h"
#include "views/NativeMenus.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace PVM = PluginViewManager;
namespace PM = ZPAPI_PROCESS_MEMORY;

namespace {

// Item ids: the title menu, then one base per sub-menu.
constexpr int16_t kMenuId = 1000;
constexpr int16_t kDumpXMLId = 2000;
constexpr int16_t kToolbarId = 5000;
constexpr int16_t kSkinId = 6000;
constexpr int16_t kControlLineId = 7000;
constexpr int16_t kRedisId = 8000;
// Largest first: an item's base is the largest one not above its id.
constexpr int16_t kBaseIds[] = {kRedisId, kControlLineId, kSkinId, kToolbarId, kDumpXMLId, kMenuId};

// A native item's text holds at most this many bytes.
constexpr size_t kItemTextBytes = 255;

enum EAction : intptr_t {
    eActionNone = 0,
    eActionTabMaker = 1,
    eActionGUIEditor = 2,
    eActionPageTableMaker = 3,
    eActionXMLGUI = 4,
    eActionXMLParams = 5,
    eActionXMLPresets = 6,
    eActionXMLPageTables = 7,
    eActionDumpCoefs = 8,
    eActionDumpStates = 9,
    eActionDumpExternals = 10,
    eActionDumpProgram = 11,
    eActionDumpParams = 12,
    eActionMouseInfo = 13,
    eActionToolbarLoad = 14,
    eActionToolbarSave = 15,
    eActionChangeSkin = 16,
    eActionGraphicStreams = 17,
    eActionScreenCoefs = 19,
    eActionScreenStates = 20,
    eActionScreenExternals = 21,
    eActionScreenProgram = 22,
    eActionHtmlView = 23,
    eActionReportParams = 25,
    eActionReportAutomation = 26,
    eActionReportGUI = 27,
    eActionInstanceName = 28,
    eActionCommandsHelp = 29,
};

constexpr int kScreenDumpLines = 50;

// Never ends inside a UTF-8 sequence: a cut before a continuation byte
// moves back to the sequence's lead byte, at most three bytes, so that bytes
// that are no UTF-8 are cut where they are.
size_t CutOnCharacter(const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

int AddSubMenu(ZSMenu* menu, const char* title, int16_t id, uint32_t flags, ZSMenu*& subMenu)
{
    PVM::ZCMenuItemInfo info;
    info.text = title;
    info.id = id;
    info.flags = PVM::eMenuItemHasSubMenu | flags;
    info.SetUserData(nullptr);
    const int result = PVM::AddSubMenu(menu, info, subMenu);
    if (result != eNoErr)
        PVM::DisposeMenu(subMenu);
    subMenu = nullptr;
    return result;
}

// Runs the steps in turn and keeps the first error.
class FirstError {
public:
    FirstError& operator<<(int result)
    {
        if (m_Result == eNoErr)
            m_Result = result;
        return *this;
    }
    bool Failed() const { return m_Result != eNoErr; }
    int Result() const { return m_Result; }

private:
    int m_Result = eNoErr;
};

// A sub-menu filled by fill, then hung under the titled item.
template <class Fill> int AddFilledSubMenu(ZSMenu* menu, const char* title, int16_t id, uint32_t flags, Fill fill)
{
    ZSMenu* sub = nullptr;
    int result = PVM::CreatePopupMenu(EditModesMenus::Options(), sub);
    if (result != eNoErr)
        return result;
    result = fill(sub);
    if (result != eNoErr) {
        PVM::DisposeMenu(sub);
        return result;
    }
    return AddSubMenu(menu, title, id, flags, sub);
}

// One item per line of the control's XML, numbered on from line.
int AddControlLines(ZSMenu* sub, ZCGUIControl& control, cALGORITHM* algorithm, int& line)
{
    XML::CXMLElement element("cController", "");
    control.WriteToXMLWithAlg(&element, algorithm);
    std::string text;
    XML::CXMLTreeBuilder(element).WriteToString(text);
    std::vector<std::string> lines;
    CTolvaEditModes_X::ControlXMLMenuLines(text, lines);
    for (const std::string& item : lines) {
        const int id = std::min<int>(kControlLineId + line, INT16_MAX);
        ++line;
        const int result = EditModesMenus::AddItem(sub, item.c_str(), int16_t(id), 0, eActionNone);
        if (result != eNoErr)
            return result;
    }
    return eNoErr;
}

// The page of a screen dump: the item's place below its sub-menu's base.
int PageOf(int16_t id)
{
    for (int16_t base : kBaseIds)
        if (id >= base)
            return id - base;
    return 0;
}

std::string CodeText(ZCFourCC code)
{
    return code.Text().c_str();
}

} // namespace

bool CTolvaEditModes_X::ExtractParamName(const char* line, ZCFixedStringBase& out)
{
    out.clear();
    if (line == nullptr)
        return false;
    const char* key = std::strstr(line, "Param Name");
    if (key == nullptr)
        return false;
    const char* open = std::strchr(key + std::strlen("Param Name"), '"');
    if (open == nullptr)
        return false;
    const char* first = open + 1;
    const char* last = first;
    while (*last != '\0' && *last != '"' && *last != '\n')
        ++last;
    size_t limit = kParamNameCapacity;
    if (out.capacity() < limit)
        limit = out.capacity();
    out.assign(first, CutOnCharacter(first, size_t(last - first), limit));
    return true;
}

void CTolvaEditModes_X::ControlXMLMenuLines(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    const int result = Detail::NoThrowCode([&] {
        std::string expanded;
        expanded.reserve(text.size());
        for (char c : text) {
            if (c == '\t')
                expanded.append(4, ' ');
            else
                expanded.push_back(c);
        }
        size_t at = 0;
        while (at < expanded.size()) {
            size_t end = expanded.find('\n', at);
            if (end == std::string::npos)
                end = expanded.size();
            lines.emplace_back(expanded, at, CutOnCharacter(expanded.data() + at, end - at, kItemTextBytes));
            at = end + 1;
        }
        return int(eNoErr);
    });
    // Out of memory: no lines rather than some.
    if (result != eNoErr)
        lines.clear();
}

int CTolvaEditModes_X::ActivateEditMode(PluginViewManager::ZCEventData& event, bool& handled, bool& shown)
{
    shown = true;
    handled = true;
    return Detail::NoThrowCode([&] {
        EditModesMenus::StPopup popup(m_PopupMenu, event);
        int result = popup.Create();
        if (result == eNoErr)
            result = PopupMenu_PrepareEditModes(m_PopupMenu, event);
        if (result == eNoErr)
            result = PopupMenu_DoEditModes(m_PopupMenu, event);
        return result;
    });
}

int CTolvaEditModes_X::PopupMenu_PrepareEditModes(ZSMenu* menu, PluginViewManager::ZCEventData& event)
{
    using EditModesMenus::AddItem;
    return Detail::NoThrowCode([&] {
        FirstError steps;
        steps << AddItem(menu, "Edit Modes:", kMenuId, PVM::eMenuItemDisabled, eActionNone);
        steps << AddItem(menu, "Tab Maker", kMenuId, 0, eActionTabMaker);
        steps << AddItem(menu, "Page Table Maker (begin selecting continuous controls)", kMenuId, 0,
                         eActionPageTableMaker);
        steps << AddFilledSubMenu(menu, "Dump XML", kMenuId, 0, [](ZSMenu* sub) {
            FirstError items;
            items << AddItem(sub, "GUI.xml", kDumpXMLId, 0, eActionXMLGUI);
            items << AddItem(sub, "Params.xml", kDumpXMLId, 0, eActionXMLParams);
            items << AddItem(sub, "Presets.xml", kDumpXMLId, 0, eActionXMLPresets);
            items << AddItem(sub, "DefaultPageTables.xml", kDumpXMLId, 0, eActionXMLPageTables);
            return items.Result();
        });
        steps << AddFilledSubMenu(menu, "Tolva Toolbar", kMenuId, 0, [](ZSMenu* sub) {
            FirstError items;
            items << AddItem(sub, "Load...", kToolbarId, 0, eActionToolbarLoad);
            items << AddItem(sub, "Save...", kToolbarId, 0, eActionToolbarSave);
            return items.Result();
        });
        if (m_GUI != nullptr && m_GUI->GetSkinsData().GetNumSkins() > 0) {
            const std::string title = std::string("Change Skin (Current: ") + m_GUI->GetSkinName() + " )";
            steps << AddFilledSubMenu(menu, title.c_str(), kMenuId, 0, [&](ZSMenu* sub) {
                FirstError items;
                for (const ZCSkinsData::ZCSkinDetails* skin : m_GUI->GetSkinsData().GetSkinDetailsVec())
                    if (skin != nullptr)
                        items << AddItem(sub, skin->GetName(), kSkinId, 0, eActionChangeSkin);
                return items.Result();
            });
        }
        steps << AddItem(menu, "Activate GUI Editor", kMenuId, 0, eActionGUIEditor);
        steps << AddItem(menu, "Show Mouse Position", kMenuId, IsMouseInfoOn() ? uint32_t(PVM::eMenuItemChecked) : 0u,
                         eActionMouseInfo);
        steps << AddItem(menu, "Dump GS Files To Desktop", kMenuId, 0, eActionGraphicStreams);

        if (m_GUI != nullptr) {
            const std::vector<CSelectable*> clicked = m_GUI->CreateClickedList(event.GetMouseLocation(), &event);
            if (!clicked.empty())
                steps << AddItem(menu, "Separator 1", kMenuId, PVM::eMenuItemSeparator, eActionNone);
            int line = 0;
            for (CSelectable* selectable : clicked) {
                auto* control = dynamic_cast<ZCGUIControl*>(selectable);
                if (control == nullptr || steps.Failed())
                    continue;
                // Checked while the control is hidden.
                steps << AddFilledSubMenu(menu, control->GetNamePtr(), kMenuId,
                                          control->IsHidden() ? uint32_t(PVM::eMenuItemChecked) : 0u,
                                          [&](ZSMenu* sub) { return AddControlLines(sub, *control, m_Alg, line); });
            }
        }

        steps << AddItem(menu, "Separator 2", kMenuId, PVM::eMenuItemSeparator, eActionNone);
        steps << AddItem(menu, "No support for Html Plugin View in 32 bit", kMenuId, PVM::eMenuItemDisabled,
                         eActionNone);
        Redis::ZCTolvaRedisReporter* reporter = m_Alg != nullptr ? m_Alg->GetRedisReporter() : nullptr;
        steps << AddFilledSubMenu(menu, reporter != nullptr ? "Redis" : "Redis disabled", kMenuId, 0, [&](ZSMenu* sub) {
            const uint32_t flags = reporter != nullptr ? 0u : uint32_t(PVM::eMenuItemDisabled);
            const std::string name = std::string("instance_name: ") +
                                     (reporter != nullptr && reporter->IsValid() ? reporter->instance_name() : "N/A");
            FirstError items;
            items << AddItem(sub, name.c_str(), kRedisId, flags, eActionInstanceName);
            items << AddItem(sub, "report params", kRedisId, flags, eActionReportParams);
            items << AddItem(sub, "report automation controls", kRedisId, flags, eActionReportAutomation);
            items << AddItem(sub, "report GUI controls", kRedisId, flags, eActionReportGUI);
            items << AddItem(sub, "write commands help", kRedisId, flags, eActionCommandsHelp);
            return items.Result();
        });
        steps << AddItem(menu, "Exit", kMenuId, 0, eActionNone);
        return steps.Result();
    });
}

int CTolvaEditModes_X::PopupMenu_DoEditModes(ZSMenu* menu, PluginViewManager::ZCEventData& event)
{
    return Detail::NoThrowCode([&] {
        PVM::ZCMenuItemInfo chosen;
        ZSMenu* chosenMenu = nullptr;
        const ZCPoint2D<short> at = event.GetMouseLocation() - event.GetParentWindowOffset();
        const int shown = PVM::ActivatePopup(menu, m_GUI != nullptr ? m_GUI->GetPluginView() : nullptr, at, chosenMenu,
                                             chosen, false);
        event.SetModalWindowOnMouseDownFlag(true);
        if (shown == eUserCanceled)
            return int(eNoErr);
        if (shown != eNoErr)
            return shown;
        const intptr_t code = chosen.IsUserDataSet() ? reinterpret_cast<intptr_t>(chosen.userData) : eActionNone;

        // A line of a control's XML naming a parameter gives the name.
        if (code == eActionNone && chosen.id >= kControlLineId) {
            ZCFixedString<kParamNameCapacity> name;
            if (ExtractParamName(chosen.text.c_str(), name))
                Utils::CopyStringToClipboard(name.c_str());
        }

        // The outputs keep the popup silent: their results end here.
        const auto askAndWrite = [&](const std::string& defaultName, int (CTolvaEditModes_X::*write)(FM::ZCStPath&)) {
            FM::ZCStPath path;
            if (GetFileFromUser(path, ZCFixedString<255>(defaultName.c_str())) == eNoErr)
                (this->*write)(path);
        };
        const std::string subType = m_Alg != nullptr ? CodeText(m_Alg->GetAlgSubType()) : std::string();
        const auto textCommand = [&](const char* text) {
            if (m_Alg != nullptr)
                m_Alg->TextCommand(text, nullptr);
        };

        switch (code) {
        case eActionTabMaker:
            SetActiveEditor(new (std::nothrow) ZCGUIEditorTabMapMaker(this, m_GUI, m_Alg));
            break;
        case eActionGUIEditor:
            SetActiveEditor(new (std::nothrow) ZCGUIEditorGUIMaker(this, m_GUI, m_Alg));
            break;
        case eActionPageTableMaker:
            SetActiveEditor(new (std::nothrow) ZCGUIEditorPageTableMaker(this, m_GUI, m_Alg));
            break;
        case eActionXMLGUI:
            askAndWrite(subType + " OutputGUI.xml", &CTolvaEditModes_X::OutputToXML_GUI);
            break;
        case eActionXMLParams:
            askAndWrite(subType + " OutputParam.xml", &CTolvaEditModes_X::OutputToXML_Params);
            break;
        case eActionXMLPresets:
            askAndWrite(subType + " OutputPresets.xml", &CTolvaEditModes_X::OutputToXML_Presets);
            break;
        case eActionXMLPageTables:
            askAndWrite((m_Alg != nullptr ? CodeText(m_Alg->GetAlgType()) : std::string()) + "_PageTables.xml",
                        &CTolvaEditModes_X::OutputToXML_DefaultPageTables);
            break;
        case eActionDumpCoefs:
        case eActionDumpStates:
        case eActionDumpProgram:
            if (m_Alg != nullptr)
                m_Alg->DumpDSP(code == eActionDumpCoefs    ? PM::eCoefsMemory
                               : code == eActionDumpStates ? PM::eStatesMemory
                                                           : PM::eProgramMemory);
            break;
        case eActionDumpExternals:
            if (m_Alg != nullptr)
                m_Alg->DumpAllExternals();
            break;
        case eActionDumpParams:
            Dump_Params();
            break;
        case eActionMouseInfo:
            MouseInfo_ToggleOnOff();
            break;
        case eActionToolbarLoad:
            if (m_GUI != nullptr)
                m_GUI->System_ExecuteLoadPreset(event.GetMouseLocation());
            break;
        case eActionToolbarSave:
            if (m_GUI != nullptr)
                m_GUI->System_ExecuteSavePreset(event.GetMouseLocation());
            break;
        case eActionChangeSkin:
            if (m_GUI != nullptr && m_Alg != nullptr) {
                // The host hears of the change before and after, whatever the
                // switch answered.
                m_Alg->CallExec(eExecEditModeB, nullptr, nullptr, nullptr);
                m_GUI->UpdateSkin(chosen.text.c_str());
                m_Alg->CallExec(eExecEditModeA, nullptr, nullptr, nullptr);
            }
            break;
        case eActionGraphicStreams:
            WriteGraphicStreamFiles();
            break;
        case eActionScreenCoefs:
        case eActionScreenStates:
        case eActionScreenProgram:
            if (m_Alg != nullptr)
                m_Alg->DumpDSPToScreen(code == eActionScreenCoefs    ? PM::eCoefsMemory
                                       : code == eActionScreenStates ? PM::eStatesMemory
                                                                     : PM::eProgramMemory,
                                       PageOf(chosen.id), kScreenDumpLines);
            break;
        case eActionScreenExternals:
            if (m_Alg != nullptr)
                m_Alg->DumpAllDSPExternalsToScreen(PageOf(chosen.id));
            break;
        case eActionHtmlView:
            if (m_GUI != nullptr) {
                m_GUI->ReadWSAddressFromFendorConfigFile();
                m_GUI->System_ExecuteOpenHtmlView(event.GetMouseLocation());
            }
            break;
        // The handler takes the reporter lock, then the algorithm lock: the
        // UI thread holds neither here.
        case eActionReportParams:
            textCommand("{command: report-params, sort-by: name}");
            break;
        case eActionReportAutomation:
            textCommand("{command: report-controls, which: auto, sort-by: name}");
            break;
        case eActionReportGUI:
            textCommand("{command: report-controls, which: gui, sort-by: name}");
            break;
        case eActionCommandsHelp:
            textCommand("{command: commands-help}");
            break;
        case eActionInstanceName:
            if (Redis::ZCTolvaRedisReporter* reporter = m_Alg != nullptr ? m_Alg->GetRedisReporter() : nullptr)
                if (reporter->IsValid())
                    Utils::CopyStringToClipboard(reporter->instance_name());
            break;
        default:
            break;
        }
        return int(eNoErr);
    });
}

int CTolvaEditModes_X::WriteGraphicStreamFiles()
{
    if (m_GUI == nullptr || m_Alg == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        // Every block inline: the files outlive the process.
        tlGS::ZCGraphicStreamBinaryWriter writer(0);
        m_Alg->DoIdle(3);
        writer.ActivateRemarks(true);
        m_GUI->SetNeedToRedrawGUI();
        m_GUI->GetDrawInstructions(writer);
        FirstError files;
        files << m_GUI->WriteGraphicStreamToFile(writer, "gs");
        files << m_GUI->WriteGraphicStreamToFile(writer, "yaml");
        files << m_GUI->WriteGraphicStreamToFile(writer, "svg");
        writer.ClearStream();
        // The GUI set its own threshold for its drawing.
        writer.SetDataPtrThreshold(0);
        m_Alg->GetGraphDataAsGraphicStream(writer);
        files << m_GUI->WriteGraphicStreamToFile(writer, "graph_data");
        return files.Result();
    });
}

TOLVA_END_NAMESPACE
