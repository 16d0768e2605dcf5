#pragma once
// The GUI's developer edit modes as the GUI object and the host information
// selectors reach them, and the one place where they are made for a GUI.
// While an interactive editor is active it receives the GUI's mouse events in
// place of the controls.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFourCC.h"
#include "foundation/ZCPoint2D.h"
#include "gui/ZIGUIEditModes.h"

#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class CStandardGUI_X;
class ZCFixedStringBase;
class ZCGUIEditor;
class ZCStaticText;
struct TolvaComponentInfo;
struct ZCFileType;
struct ZSMenu;
struct ZTResContainerType;
namespace FM {
class ZCStPath;
}
namespace XML {
class CXMLElement;
}
namespace PluginViewManager {
class ZCEventData;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API CTolvaEditModes_X : public ZIGUIEditModes {
public:
    explicit CTolvaEditModes_X(CStandardGUI_X* gui = nullptr);
    CTolvaEditModes_X(const CTolvaEditModes_X&) = delete;
    CTolvaEditModes_X& operator=(const CTolvaEditModes_X&) = delete;
    // Deletes the active editor and the overlay.
    ~CTolvaEditModes_X() override;

    // A new GUI maker in move (1) or resize (2) mode.
    virtual void SetGUIEditorMode_Move();
    virtual void SetGUIEditorMode_Resize();
    // Deletes the active editor when it is a GUI maker; any other stays.
    virtual void ExitGUIEditorMode();
    // Given once the GUI has finished its set-up.
    void SetGUIAndAlgorithm(CStandardGUI_X* gui, cALGORITHM* algorithm) override;
    // True when the edit modes consumed the event.
    bool DoMouseDown(PluginViewManager::ZCEventData& event) override;
    // Drags with the first button and a single click go to the editor.
    bool DoMouseMove(PluginViewManager::ZCEventData& event) override;
    // A finished editor is deleted after its mouse-up.
    bool DoMouseUp(PluginViewManager::ZCEventData& event) override;
    // The mouse-position overlay; 0.
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // Deletes the active editor and makes a new GUI maker the active one.
    void EnterGUIEditorMode();
    // The one way an editor becomes active: the one before is deleted. Never
    // called from inside an editor's own handler.
    void SetActiveEditor(ZCGUIEditor* editor);
    ZCGUIEditor* GetActiveEditor() const { return m_ActiveEditor; }

    // The save dialog of an XML output file: 0 and the path, -2 when the
    // user cancelled, else the dialog's error.
    int GetFileFromUser(FM::ZCStPath& out, const ZCFixedStringBase& defaultName);

    // Outputs. Each answers its first error: -2 for a cancelled dialog, else
    // the failing step's code.
    // The save dialog of a data (text) output file, as GetFileFromUser.
    int GetDataFileFromUser(FM::ZCStPath& out, const ZCFixedStringBase& defaultName);
    // "GUITree" version 4 from the GUI's description; the path's error when it is invalid.
    int OutputToXML_GUI(FM::ZCStPath& path);
    // "Parameter_List" version 3, one "Parameter" per record.
    int OutputToXML_Params(FM::ZCStPath& path);
    // An empty "Presets_List" version 2.
    int OutputToXML_Presets(FM::ZCStPath& path);
    // "PageTables": layouts, the algorithm's part, then the editor's list.
    int OutputToXML_DefaultPageTables(FM::ZCStPath& path);
    // One descriptor per sub-component type and counted process code of the
    // algorithm's "ProcessXML" resource, appended to the list.
    int PreparePageTablesPlugIDList(std::vector<TolvaComponentInfo>& list);
    int WriteDefaultPageTablesPageTableLayoutsToXML(XML::CXMLElement* root, std::vector<TolvaComponentInfo>& list);
    int WriteDefaultPageTablesPluginListToXML(XML::CXMLElement* root, std::vector<TolvaComponentInfo>& list);
    // Asks for a text file and writes every parameter's values of both setups.
    int Dump_Params();
    // The I/O configuration named by the sub-type's fourth character; 0.
    int IOSubtypeNamingConvention(ZCFourCC subType, ZCFixedStringBase& out);
    // The GUI edit container "<base>gui.<extension>" beside the plug-in:
    // opened for writing into the reference when it exists.
    static int AttachEditModeResContainer(FM::ZCStPath& pluginPath, ZTResContainerType*& container);
    // Writes the container back and closes it in every case; the write's code.
    static int DetachEditModeResContainer(FM::ZCStPath& pluginPath, ZTResContainerType*& container);

    CStandardGUI_X* GetGUI() const { return m_GUI; }
    cALGORITHM* GetAlgorithm() const { return m_Alg; }
    const ZCPoint2D<short>& GetLastMouseLocation() const { return m_LastMouseLocation; }

    // ---- the edit-modes popup and its choices
    // Makes the popup, fills it for the event's location, shows it and
    // carries out the choice; shown is set. 0, or the menu's error.
    int ActivateEditMode(PluginViewManager::ZCEventData& event, bool& handled, bool& shown);
    // Appends the popup's items for the event's location to the menu.
    int PopupMenu_PrepareEditModes(ZSMenu* menu, PluginViewManager::ZCEventData& event);
    // Shows the menu at the event's location and carries out the chosen
    // item's action code; nothing chosen is no error.
    int PopupMenu_DoEditModes(ZSMenu* menu, PluginViewManager::ZCEventData& event);
    // The name quoted after "Param Name" in a line of a control's XML, up to
    // the closing quote or the line's end and cut to 63 bytes on a character
    // boundary; false (out emptied) when no quote follows "Param Name".
    static bool ExtractParamName(const char* line, ZCFixedStringBase& out);
    static constexpr unsigned kParamNameCapacity = 63;
    // The items of a control's sub-menu from its XML text: tabs become four
    // blanks, one item per line feed (none after the last one), each cut to
    // 255 bytes on a character boundary; none when memory runs out.
    static void ControlXMLMenuLines(const std::string& text, std::vector<std::string>& lines);

    // ---- the mouse-position overlay
    // Deletes the overlay when it is on, else makes it at the last location.
    void MouseInfo_ToggleOnOff();
    bool IsMouseInfoOn() const { return m_MouseOverlay != nullptr; }
    // The overlay's rectangle follows the point inside the GUI; its text
    // shows the point as it is.
    void MouseInfo_UpdatePosition(const ZCPoint2D<short>& point);
    int MouseInfo_GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer);
    // Null while the overlay is off.
    const ZCStaticText* GetMouseOverlay();

private:
    // The save dialog of the file type with the prompt and title, over the
    // GUI's native view: 0 and the path, -2 when cancelled, else its error.
    int SaveFileDialog(const ZCFileType& type, const char* prompt, const char* title,
                       const ZCFixedStringBase& defaultName, FM::ZCStPath& out);
    // The GUI's drawing as "gs", "yaml" and "svg" desktop files, then the
    // algorithm's graph data as "graph_data".
    int WriteGraphicStreamFiles();
    // Sets the overlay's text to the last position it was given: measuring
    // a text costs more than a move, so it is done when the text is used.
    void UpdateMouseInfoText();

    CStandardGUI_X* m_GUI = nullptr;
    cALGORITHM* m_Alg = nullptr;
    ZCPoint2D<short> m_LastMouseLocation;
    ZCGUIEditor* m_ActiveEditor = nullptr;
    ZCStaticText* m_MouseOverlay = nullptr;
    ZSMenu* m_PopupMenu = nullptr;
    ZCPoint2D<short> m_MouseInfoPoint;
    bool m_MouseInfoTextStale = false;
};

TOLVA_END_NAMESPACE
