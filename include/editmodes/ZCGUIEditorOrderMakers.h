#pragma once
// Editors that record clicked controls in order and write them as XML: the
// tab map ("TabOrder_List") and the control-surface page table
// ("PageTable_List", continuous controls first, then discrete ones).
#include "editmodes/ZCGUIEditor.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"

#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCStaticText;
namespace XML {
class CXMLElement;
}

// One recorded click. The control is only compared, never used: its name is
// copied when the entry is made. Blank entries have no control.
struct TOLVA_API ZSGUIEditorEntry {
    ZCFixedString<31> name;
    int number = 0;
    ZCGUIControl* control = nullptr;
    std::shared_ptr<ZCStaticText> label;
};

// Shared by both makers: the first control in control order that holds the
// point and has a maximum selection above 0, and the recorded list.
class TOLVA_API ZCGUIEditorRecorder : public ZCGUIEditor {
public:
    using ZCGUIEditor::ZCGUIEditor;
    ~ZCGUIEditorRecorder() override;

    const std::vector<ZSGUIEditorEntry>& GetEntries() const { return m_Entries; }
    // The first qualifying control under the point, or null.
    ZCGUIControl* QualifyingControl(const ZCPoint2D<short>& point) const;

protected:
    bool IsRecorded(const ZCGUIControl* control) const;
    // The control's position in the GUI's list; -1 when it is not there.
    int IndexOf(const ZCGUIControl* control) const;
    // Appends an entry whose label stands at the clamped point.
    void Record(const char* name, int number, ZCGUIControl* control, ZCPoint2D<short> at);
    // The maker's popup at the mouse: the chosen item's code, 0 when nothing
    // or a code-less item was chosen, or the popup's error (never -2).
    int Popup(Event& event, const char* title, const std::vector<std::pair<const char*, int>>& items, int& code);
    // "TEXT" of the algorithm's sub-type followed by the suffix.
    ZCFixedString<255> DefaultFileName(const char* suffix) const;
    // Chooses the file and writes the tree: 0, -2 when cancelled, else the error.
    int WriteTree(const XML::CXMLElement& root, const char* suffix);

    ZSMenu* m_PopupMenu = nullptr;
    std::vector<ZSGUIEditorEntry> m_Entries;
};

class TOLVA_API ZCGUIEditorTabMapMaker : public ZCGUIEditorRecorder {
public:
    enum : int { eOutputHorizontal = 1000, eOutputVertical = 2000 };

    ZCGUIEditorTabMapMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm);
    ~ZCGUIEditorTabMapMaker() override;

    void OnMouseDown(Event* event) override;

    // Writes the recorded order; the list is emptied unless writing failed.
    int Output(bool horizontal);
};

class TOLVA_API ZCGUIEditorPageTableMaker : public ZCGUIEditorRecorder {
public:
    enum : int { eContinueDiscrete = 1000, eOutputPageTable = 2000 };

    ZCGUIEditorPageTableMaker(CTolvaEditModes_X* modes, CStandardGUI_X* gui, cALGORITHM* algorithm);
    ~ZCGUIEditorPageTableMaker() override;

    void OnMouseDown(Event* event) override;

    // The continuous section: a new output tree; the phase turns discrete.
    void OutputContinuous();
    // The discrete section, then the file. After a cancel or a written file
    // the tree is cleared; after an error the section and its entries are
    // as they were before.
    int OutputDiscrete();

    bool IsDiscretePhase() const { return m_Discrete; }
    const XML::CXMLElement* GetOutputTree() const { return m_Output.get(); }

private:
    // Appends the entries as groups of four to a new child of the tree.
    XML::CXMLElement* AppendSection(const char* name);

    std::unique_ptr<XML::CXMLElement> m_Output;
    bool m_Discrete = false;
};

TOLVA_END_NAMESPACE
