#pragma once
// The interactive editors of the edit modes and the GUI maker, which moves,
// resizes, re-images and deletes controls and stores the edited description
// in the GUI's "GUIXML" resource when it finishes.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class CStandardGUI_X;
class CTolvaEditModes_X;
class ZCGUIControl;
struct ZSMenu;
namespace PluginViewManager {
class ZCEventData;
}

// While active it receives the GUI's mouse events; it ends by setting its
// finished flag, and the edit modes delete it at the next mouse-up.
class TOLVA_API ZCGUIEditor {
public:
    using Event = PluginViewManager::ZCEventData;

    ZCGUIEditor(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm);
    ZCGUIEditor(const ZCGUIEditor&) = delete;
    ZCGUIEditor& operator=(const ZCGUIEditor&) = delete;
    virtual ~ZCGUIEditor();

    virtual void OnMouseDrag(Event*) {}
    virtual void OnMouseUp(Event*) {}
    virtual void OnMouseDown(Event*) {}
    // Sets the finished flag.
    virtual void Finish();
    // Keeps the table's last slot; does nothing.
    virtual void Spare() {}

    bool IsFinished() const { return m_Finished; }

protected:
    CTolvaEditModes_X* m_EditModes;
    CStandardGUI_X* m_GUI;
    cALGORITHM* m_Alg;
    bool m_Finished = false;
};

// The GUI's clicked list at the point, its controls only.
TOLVA_API std::vector<ZCGUIControl*> CreateClickedControlsList(CStandardGUI_X& gui, const ZCPoint2D<short>& point,
                                                               PluginViewManager::ZCEventData* event);
// Shift and the secondary key held, Alt not.
TOLVA_API bool HasEditPopupModifiers(const PluginViewManager::ZCEventData& event);

class TOLVA_API ZCGUIEditorGUIMaker : public ZCGUIEditor {
public:
    enum EMode : int { eModeNone = 0, eModeMove = 1, eModeResize = 2 };

    ZCGUIEditorGUIMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm);
    ~ZCGUIEditorGUIMaker() override;

    // Mode 1 moves the picked control to the mouse less the grab offset;
    // mode 2 resizes it to the mouse.
    void OnMouseDrag(Event* event) override;
    // Picks the last control under the mouse; with the popup modifiers shows
    // the control popups and carries out the choice.
    void OnMouseDown(Event* event) override;
    // Sets the finished flag and replaces the GUI's description resource
    // with the GUI as it is now.
    void Finish() override;

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    ZCGUIControl* GetPickedControl() const { return m_Picked; }
    const ZCPoint2D<short>& GetGrabOffset() const { return m_GrabOffset; }
    const FM::ZCStPath& GetImageFolder() const { return m_ImageFolder; }

    // The resource id an image file's base name starts with; 0 for a name
    // without digits or a number outside 1..32767.
    static short ImageIDFromFileName(const char* baseName);

private:
    int ShowPopup(Event& event, const std::vector<ZCGUIControl*>& clicked, int& code);
    void DoChoice(int code, Event& event);
    void ChooseImage(int code);

    ZSMenu* m_PopupMenu = nullptr;
    ZCGUIControl* m_Picked = nullptr;
    int m_Mode = eModeNone;
    ZCPoint2D<short> m_GrabOffset;
    FM::ZCStPath m_ImageFolder;
};

TOLVA_END_NAMESPACE
