#pragma once
// Toolbar buttons: push buttons that draw one of three images and an optional
// text window, and send their action to their system-bar listeners (the GUI
// first). One class per kind of the "ToolButton" element's "type".
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "gui/CButton_X.h"
#include "gui/ZCSystemBarListener.h"
#include "views/ZCBaseImageVector.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
class ZCStaticText;

class TOLVA_API X_CToolbarButton : public CButton_X, public ZCSystemBarBroadcaster {
public:
    enum enumBmpModeType : int32_t {
        eBMPSelectionMode = 0,
        e_bmpIdle = 1,
    };
    // Image slots.
    enum : unsigned {
        eSlotIdle = 0,
        eSlotSelected = 1,
        eSlotDisabled = 2,
        eSlotCount = 3,
    };

    // The GUI's listener part becomes the first listener.
    explicit X_CToolbarButton(CStandardGUI_X* gui);
    // The copy has a text window of its own.
    X_CToolbarButton(const X_CToolbarButton& other);
    X_CToolbarButton& operator=(const X_CToolbarButton&) = delete;
    ~X_CToolbarButton() override;

    // A "ToolButton" appended to the parent when it has children; the parent.
    XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* parent, cALGORITHM* algorithm) override;
    void ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    virtual void SetBMPMode(enumBmpModeType mode);
    virtual void UpdateTextFromIndex(unsigned index);
    virtual void UpdateText();
    virtual void UpdateText(const char* text);
    virtual void UpdateTextDrawableRect();

    // A copy of text number index; empty when out of range.
    ZCFixedString<127> GetText(unsigned index) const;
    const char* GetCurrentText() const { return m_Text.c_str(); }
    unsigned GetNumTexts() const { return static_cast<unsigned>(m_Texts.size()); }
    int32_t GetBMPMode() const { return m_BmpMode; }
    bool IsBusy() const { return m_Busy; }
    ZCStaticText* GetTextWin() const { return m_TextWin; }
    ZCBaseImageVector& GetImages() { return m_bmps; }
    // The text window's rectangle that the writer leaves out.
    ZURect<short> GetDefaultTextRect() const;

protected:
    bool IsEventInside(Event& event) { return IsPointInside(event.GetMouseLocation(), &event); }
    // Replaces the text window; null removes it.
    void SetTextWin(ZCStaticText* window);
    // The load and save action of a mouse-down; the mode is set before the
    // busy flag when modeFirst.
    void LoadOrSave(Event& event, bool save, bool modeFirst);

    ZCFixedString<127> m_Text;
    ZCBaseImageVector m_bmps;
    int32_t m_BmpMode = e_bmpIdle;
    ZCStaticText* m_TextWin = nullptr;
    std::vector<ZCFixedString<127>> m_Texts;
    bool m_Busy = false;
};

// Mouse-up inside: rename the setup with Ctrl, else switch setups.
class TOLVA_API X_CSwitchButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

class TOLVA_API X_CCopyButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// The save menu opens from the mouse-down; the mouse-up does nothing.
class TOLVA_API X_CSaveButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* TouchUp(Event& event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// The load menu opens from the mouse-down; the mouse-up does nothing.
class TOLVA_API X_CLoadButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void FinishCreate() override;
    ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* TouchUp(Event& event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

class TOLVA_API X_CAboutButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// Steps through the GUI's undo manager; "HistoryMenu" lists the steps on mouse-down.
class TOLVA_API X_CUndoButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // Something to undo and an undo level above 1.
    bool IsAbleToUndo() const;
    bool HasHistoryMenu() const { return m_HistoryMenu; }

protected:
    bool m_HistoryMenu = false;
    bool m_MenuUsed = false;
};

class TOLVA_API X_CRedoButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    bool HasHistoryMenu() const { return m_HistoryMenu; }

protected:
    bool m_HistoryMenu = false;
    bool m_MenuUsed = false;
};

class TOLVA_API X_CHelpButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// Sends its first text, or its name without one.
class TOLVA_API X_CPluginSpecificButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// Resets the parameters of its "ParameterList" on a release inside.
class TOLVA_API CToolReset_X : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void FinishCreate() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

class TOLVA_API X_CPrevPresetButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void FinishCreate() override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

class TOLVA_API X_CNextPresetButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void FinishCreate() override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// Mouse-down switches the side chain on from the idle image, off from the selected one.
class TOLVA_API X_CSideChainButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* TouchUp(Event& event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseDragSelf(Event& event, double dx, double dy, Limits* limits) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

// Shows the last of its texts; presses change only the image mode.
class TOLVA_API X_CPresetLoader : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    void FinishCreate() override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

class TOLVA_API X_CHtmlViewButton : public X_CToolbarButton {
public:
    using X_CToolbarButton::X_CToolbarButton;
    ZTBufferChain* MouseUpSelf(Event& event) override;
};

TOLVA_END_NAMESPACE
