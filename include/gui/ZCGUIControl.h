#pragma once
// The base of every visible control: the control base with its registrations,
// a selection level, a drawable rectangle and a hover state, bound to its GUI.
// It turns the GUI's input calls into parameter requests, draws its selection
// image and parameter windows, and reads and writes its "cCONTROLLER" element.
#include "algorithm/AlgorithmTypes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "graph/CDrawable.h"
#include "gui/CSelectable.h"
#include "gui/ZCBaseControl.h"
#include "gui/ZCMouseHover.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "views/ZCEventData.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;
class MidiParamController;
class ZCStaticText;
struct ZSMenu;

// "Direction" of the GUI description.
enum EControlDirection : int32_t {
    eDirectionNone = -1,
    eDirectionToggle = 0,
    eDirectionVertical = 1,
    eDirectionHorizontal = 2,
    eDirectionOmni = 3,
};

// "DisableMode" of the GUI description.
enum EControlDisableMode : int32_t {
    eDisableWhenRequested = 0,
    eDisableWhenAllDisabled = 1,
};

class TOLVA_API ZCGUIControl : public ZCBaseControl, public CSelectable, public CDrawable, public ZCMouseHover {
public:
    using Event = PluginViewManager::ZCEventData;
    using Limits = ZURect<double>;

    // Steps of accumulated drag units per state of a discrete parameter.
    static constexpr double kDiscreteDragUnits = 96.0;

    // Null stands for no GUI: no container, flags or cursors.
    explicit ZCGUIControl(CStandardGUI_X* gui = nullptr);
    // Every member and base; dependents and the father stay shared.
    ZCGUIControl(const ZCGUIControl& other);
    ZCGUIControl& operator=(const ZCGUIControl& other);
    ~ZCGUIControl() override;

    // Slots of the control base.
    ZCBaseControl* Clone() const override;
    XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList) override;
    void ReadFromXMLParameterList_Registration(const XML::CXMLElement* element,
                                               ZCParamRegistrationData& registration) override;
    void FinishCreate() override;
    void SetControlFlag(const char* name, bool on) override;
    void UpdateDisabledMode(int index) override;
    void UpdatePointer(int index) override;
    bool TakesPartInBinding() const override { return true; }

    // The control's own slots, in order.
    virtual void UpdateFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm);
    virtual void Move(int x, int y);
    virtual void Resize(int width, int height);
    virtual ZURect<short> GetBounds() const;
    virtual unsigned WhichParamIndexCanEnterText() const;
    virtual ZURect<short> GetValueRect();
    virtual ZURect<short> GetMovementRect() const;
    virtual ZURect<short> GetMouseDragRect() const;
    virtual bool GetValueWinText(ZCFixedStringBase& out) const;
    virtual bool CanEnterText() const;
    virtual ZCPoint2D<short> GetCursorPosOnRelease() const;
    virtual ZCPoint2D<short> CalcRelativeClickPoint(const ZCPoint2D<short>& point) const;
    virtual double ConvertMouseDeltaFromPixelsToState(double pixels, double& accumulator, unsigned index,
                                                      short resolution);
    virtual bool IsCyclicControl() const;
    virtual bool CanExecuteImmediately() const;
    virtual bool IsDisabled() const;
    virtual void SetDisabled();
    virtual void ClearDisabled();
    virtual void UpdatePointerSelf(int) {}
    virtual ZURect<short> GetRectSelf(const ZURect<short>* rect) const;
    virtual void SetControlHighlightInfo(bool notify, bool highlighted);
    virtual void ChangeCursor(Event& event, bool inside, bool* out);
    virtual void ResetHoldPoint() {}
    virtual int DoControlPopupMenuSelf(Event& event);
    virtual ZTBufferChain* MouseOver(Event& event, bool inside, bool* out);
    virtual ZTBufferChain* MouseDown(Event& event, Limits* limits, bool& handled);
    virtual ZTBufferChain* MouseDrag(Event& event, double dx, double dy, Limits* limits);
    virtual ZTBufferChain* MouseUp(Event& event);
    virtual ZTBufferChain* MouseWheel(Event& event, double dx, double dy, Limits* limits);
    virtual ZTBufferChain* MouseDraw(Event& event, double dx, double dy, Limits* limits);
    virtual ZTBufferChain* TouchDown(Event& event, Limits* limits, bool& handled);
    virtual ZTBufferChain* TouchDrag(Event& event, double dx, double dy, Limits* limits);
    virtual ZTBufferChain* TouchLongDown(Event&) { return nullptr; }
    virtual ZTBufferChain* TouchPinchGesture(double first, double second);
    virtual ZTBufferChain* TouchUp(Event& event);
    virtual ZTBufferChain* EnterText(const ZCFixedStringBase& text, ETranslateTextRetType& result);
    virtual ZTBufferChain* Key(Event& event, bool& handled);
    virtual int GetDrawInstructionsParamsData(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual int GetDrawInstructionsSelectionBitmap(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual int GetDrawInstructionsControlBackground(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual int GetDrawInstructionsForStaticTextBackground(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                           ZCStaticText* window);
    virtual int GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual int GetDrawInstructionsDefaultSelectionLevel(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                         const ZURect<short>& rect);
    virtual int GetDrawInstructionsParamBitmapWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                     const ZCParamRegistrationData& registration);
    virtual int GetDrawInstructionsParamValueWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                    const ZCParamRegistrationData& registration);
    virtual int GetDrawInstructionsParamUnitsWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                    const ZCParamRegistrationData& registration);
    virtual int GetDrawInstructionsParamLabelWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                    const ZCParamRegistrationData& registration);
    virtual int GetDrawInstructionsParamGraphWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                    const ZCParamRegistrationData& registration);
    virtual int ReadFromXMLCustom(const XML::CXMLElement* element);
    virtual XML::CXMLElement* WriteFromXMLAdditionalBitmapListSelf(XML::CXMLElement* element) { return element; }
    virtual void ReadFromXMLAdditionalBitmapListSelf(const XML::CXMLElement*) {}
    virtual void UpdateXMLAdditionalBitmapListSelf(const XML::CXMLElement*) {}
    virtual ZCPoint2D<double> GetTouchDelta(const ZCPoint2D<short>& a, const ZCPoint2D<short>& b) const;
    virtual void GetValueRectSelf(ZURect<short>&) {}
    virtual ZURect<short> GetSelectionBitmapRect() const;
    virtual bool IsPointInsideSelf(const ZCPoint2D<short>& point, Event* event);
    virtual bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event);
    virtual ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled);
    virtual ZTBufferChain* MouseDragSelf(Event&, double, double, Limits*) { return nullptr; }
    virtual ZTBufferChain* MouseUpSelf(Event&) { return nullptr; }
    virtual ZTBufferChain* TouchDownSelf(Event&, Limits*, bool&) { return nullptr; }
    virtual ZTBufferChain* TouchDragSelf(Event&, double, double, Limits*) { return nullptr; }
    virtual ZTBufferChain* TouchUpSelf(Event&) { return nullptr; }
    virtual ZTBufferChain* KeySelf(Event&, bool&) { return nullptr; }
    virtual ZTBufferChain* MouseWheelSelf(Event&, double, double, Limits*) { return nullptr; }
    virtual ZTBufferChain* MouseDrawSelf(Event&, double, double, Limits*) { return nullptr; }
    virtual ZTBufferChain* MouseOverSelf(Event&, bool, bool*) { return nullptr; }
    virtual ZTBufferChain* EnterTextSelf(const ZCFixedStringBase& text, ETranslateTextRetType& result);
    virtual void SetNeedToRedrawControl();
    virtual void SetNeedToRedrawControlOnly();
    virtual void UpdateRedrawControl();
    virtual bool NeedToRedrawControl() const;
    virtual bool ShouldDisableGUIControl(unsigned index) const;

    // The drawable and hover parts.
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    void ClearMouseHover() override;

    // Gesture start and end of every registration without "DisplayOnly".
    void Touch();
    void Release();

    // Hit tests.
    bool IsInside(const ZCPoint2D<short>& point)
    {
        // Most points miss most controls: the cached bounds of all that the
        // hit test looks at answer those without a call.
        if (m_HitBoundsEpoch != GeometryEpoch())
            UpdateHitBounds();
        if (!m_HitBounds.PointInRect(point))
            return false;
        return IsInsideTested(point);
    }
    // Whether the hover walk has to look at the control: it is marked as
    // hovered, or it is shown and the point lies in the cached bounds of all
    // that its hit test looks at. The bounds are checked against the
    // geometry epoch as the caller read it last.
    bool NeedsHoverLook(const ZCPoint2D<short>& point, uint64_t epoch)
    {
        if (m_HitBoundsEpoch != epoch)
            UpdateHitBounds();
        return m_MouseOver || m_HoverBounds.PointInRect(point);
    }
    bool IsPointInside(const ZCPoint2D<short>& point, Event* event) { return IsPointInsideSelf(point, event); }
    bool IsPointInsideMovementRect(const ZCPoint2D<short>& point) const;
    bool DoYouIntersect(const ZURect<short>& rect, Event* event);
    bool AnalyzeIfSelectRectTouchesAlphaSelection(const ZURect<short>& rect, const ZURect<short>* r);

    // Queries.
    bool DoesControlSupportHighPrecision(const bool& flag) const;
    void GetControllerAxes(bool& vertical, bool& horizontal) const;
    bool IsControllerOnTwoAxes() const;
    static bool AreAnyModifiersPressed(const bool* four);
    bool IsRegisteredToType(ERegisterType type) const;
    bool IsAllRegisteredParamsDisabled() const;
    bool IsAutomatable() const { return GetControlFlag(eAutomatable); }
    bool IsChild() const { return GetControlFlag(eChildControl); }
    bool IsMouseOver() const { return m_MouseOver; }
    bool IsInAutomationMode() const { return m_Highlighted; }
    bool IsRTMidi() const { return GetControlFlag(eCanAttachToRTMIDI); }

    // Selection images.
    ZCBaseImage* GetSelectionBitmap();
    short GetSelectionBitmapResID();
    short GetHoverImageID();
    // 0..5 for the level named by the element's "Type", -1 otherwise.
    static int GetSelectionIndexByXMLType(const XML::CXMLElement* element);

    // Accessors.
    CStandardGUI_X* GetGUI() const { return m_GUI; }
    const char* GetControlClass() const { return m_ControlClass.c_str(); }
    int GetPageNumber() const { return m_PageNumber; }
    int GetRedrawCount() const { return m_RedrawCount; }
    int GetMaxSelectionMember() const { return m_MaxSelection; }
    int GetDirection() const { return m_Direction; }
    int GetDisableMode() const { return m_DisableMode; }
    double GetStepDirection() const { return m_StepDirection; }
    double GetOffsetAtMouseUp() const { return m_OffsetAtMouseUp; }
    void SetOffsetAtMouseUp(double offset) { m_OffsetAtMouseUp = offset; }
    void SetSkipNextMouseUp(bool on) { m_SkipNextMouseUp = on; }
    void SetSkipNextMouseDown(bool on) { m_SkipNextMouseDown = on; }
    bool GetSkipNextMouseUp() const { return m_SkipNextMouseUp; }
    bool GetSkipNextMouseDown() const { return m_SkipNextMouseDown; }
    ZCGUIControl* GetFatherControl() const { return m_FatherControl; }
    void SetFatherControl(ZCGUIControl* father) { m_FatherControl = father; }
    const char* GetFatherControlName() const { return m_FatherName.c_str(); }
    std::vector<ZCGUIControl*>& GetControlDependentsVector() { return m_Dependents; }
    const std::vector<ZCGUIControl*>& GetControlDrawDependentsVector() const { return m_DrawDependents; }
    void AddDependentPtr(ZCGUIControl* control);
    void ClearDependentsList() { m_Dependents.clear(); }
    // Drops every pointer to a control that is going away.
    void ForgetControl(const ZCGUIControl* control);
    const std::vector<ZCFixedString<63>>& GetControlDependentsIDs() const { return m_DependentNames; }
    // Until FinishCreate resolves them; a sub-view numbers its clones' names.
    std::vector<ZCFixedString<63>>& GetControlDependentsIDs() { return m_DependentNames; }
    const std::vector<ZCFixedString<63>>& GetControlDrawDependentsIDs() const { return m_DrawDependentNames; }
    ZCBaseImageVector& GetBackgroundImages() { return m_BackgroundImages; }
    ZCBaseImageVector& GetForegroundImages() { return m_ForegroundImages; }
    ZCBaseImageVector& GetSelectionBitmapVector() { return m_SelectionImages; }
    ZCBaseImageVector& GetAdditionalBitmapVector() { return m_AdditionalImages; }
    ZCBaseImage& GetAlphaSelectionImage() { return m_AlphaSelection; }
    ZCBaseImage& GetScaleMarksMask() { return m_ScaleMarksMask; }
    ZCPoint2D<short> GetLastAlphaHit() const { return m_LastAlphaHit; }
    const char* GetAcceptableCharactersForTextEntry() const { return m_AcceptableCharacters.c_str(); }
    const ZURect<short>& GetGeneralRect1() const { return m_GeneralRect1; }
    const ZURect<short>& GetGeneralRect2() const { return m_GeneralRect2; }
    bool IsDraggedAndChanged() const { return m_DraggedAndChanged; }
    double GetValueAtMouseDown() const { return m_ValueAtMouseDown; }

protected:
    // Puts the control into its GUI's list of hovers to look after.
    void HoverActivated() override;
    // The popup over the real-time MIDI map; the automation-control popup is
    // the slot above.
    int DoRTMidiControlPopupMenu(Event& event);
    // 0, or the first menu error.
    int SetRTMidiPopupMenu(ZSMenu* menu, MidiParamController* controller, bool hasControllers);
    // The GUI's algorithm, or the registrations' without a GUI.
    cALGORITHM* GetAlgorithm() const;

    void ReadFromXMLBitmapList(const XML::CXMLElement* element);
    void ReadFromXMLSelectionImageList(const XML::CXMLElement* element, ZCBaseImageVector& vector);
    void ReadFromXMLAdditionalBitmapList(const XML::CXMLElement* element);
    void UpdateFromXMLBitmapList(const XML::CXMLElement* element);
    void UpdateFromXMLParameterList(const XML::CXMLElement* element, cALGORITHM* algorithm);
    void WriteToXMLSelectionImageList(XML::CXMLElement* element, const ZCBaseImageVector& vector) const;

    ZTResContainerType*& ContainerVariable() const;
    bool GUIFlag(uint32_t flag) const;
    // Joins through the GUI, or the registrations' algorithm without one.
    ZTBufferChain* Chain(ZTBufferChain* first, ZTBufferChain* second) const;

private:
    friend class CStandardGUI_X;
    // Where the GUI's redraw and hover lists hold the control and the place
    // the GUI last found it in its control list; never copied, since the
    // lists hold the object, not its state.
    struct ZSListMarks {
        ZSListMarks() = default;
        ZSListMarks(const ZSListMarks&) {}
        ZSListMarks& operator=(const ZSListMarks&) { return *this; }
        bool redraw = false;
        bool hover = false;
        size_t position = 0;
        uint64_t positionStamp = 0;
    };

    bool IsInsideTested(const ZCPoint2D<short>& point);
    // The union of the control's rectangle and of the value windows' and
    // image rectangles its hit test looks at.
    void UpdateHitBounds();
    ZCFixedString<63> GetMidiControlID(MidiParamController* controller) const;
    // User data only when given; else the menu uses the item's index.
    static int AddItemToMenu(ZSMenu* menu, const char* text, uint32_t flags, intptr_t userData, bool hasUserData);

protected:
    // What the hover walk reads of every control, side by side: the cached
    // bounds (a hidden control's taken as empty), their geometry epoch and
    // the hover mark.
    uint64_t m_HitBoundsEpoch = ~uint64_t(0);
    ZURect<short> m_HoverBounds{};
    bool m_MouseOver = false;
    bool m_Disabled = false;
    // The bounds of all that the hit test looks at.
    ZURect<short> m_HitBounds{};
    bool m_Highlighted = false;
    bool m_SkipNextMouseUp = false;
    bool m_SkipNextMouseDown = false;
    ZSListMarks m_ListMarks;
    double m_OffsetAtMouseUp = 1.0;
    double m_StepDirection = 1.0;
    int m_PageNumber = 0;
    int m_RedrawCount = 0;
    int m_MaxSelection = 0;
    ZCFixedString<31> m_ControlClass;
    ZCFixedString<63> m_FatherName;
    ZCGUIControl* m_FatherControl = nullptr;
    std::vector<ZCGUIControl*> m_Dependents;
    std::vector<ZCGUIControl*> m_DrawDependents;
    std::vector<ZCFixedString<63>> m_DependentNames;
    std::vector<ZCFixedString<63>> m_DrawDependentNames;
    ZCBaseImageVector m_BackgroundImages;
    ZCBaseImageVector m_ForegroundImages;
    ZCBaseImageVector m_SelectionImages;
    ZCBaseImage m_AlphaSelection;
    ZCBaseImage m_ScaleMarksMask;
    ZCBaseImageVector m_AdditionalImages;
    int m_Direction = eDirectionNone;
    // Row in y, column in x.
    ZCPoint2D<short> m_LastAlphaHit{-1, -1};
    ZCPoint2D<short> m_CursorPosOnRelease;
    ZCFixedString<127> m_AcceptableCharacters;
    CStandardGUI_X* m_GUI;
    ZURect<short> m_GeneralRect1;
    ZURect<short> m_GeneralRect2;
    int m_DisableMode = eDisableWhenRequested;
    bool m_DraggedAndChanged = false;
    double m_ValueAtMouseDown = 0.0;
};

TOLVA_END_NAMESPACE
