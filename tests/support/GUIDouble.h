/*
 * Answers the GUI base class's virtual questions from public fields that a test sets directly, and
 * leaves counts and lists that the test reads afterwards. The algorithm, view and controls are raw
 * pointers that the double does not delete, so they must outlive its use of them. The current
 * cursor is recognised by its address inside this object, so the object has to stay in one place
 * while one of its cursors is set.
 */
#pragma once
// A small GUI for control tests until the GUI object exists: a view
// rectangle, flags, four cursors of their own, controls found by name (not
// owned), buffer chains joined through the algorithm's host callback, and a
// background that draws a grey rectangle and records where it was asked.
#include "algorithm/cALGORITHM.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformDesktop.h"

#include <cstring>
#include <vector>

namespace tolva_test {

class GUIDouble : public TOLVA_NAMESPACE::CStandardGUI_X {
public:
    using Rect = TOLVA_NAMESPACE::ZURect<short>;
    static constexpr TOLVA_NAMESPACE::ZCRGBAColor kBackground{128, 128, 128, 255};

    GUIDouble(TOLVA_NAMESPACE::ZTResContainerType*& container, TOLVA_NAMESPACE::cALGORITHM* algorithm,
              uint32_t guiFlags = 0)
        : CStandardGUI_X(container), alg(algorithm), flags(guiFlags)
    {
        // Each cursor carries its own index as its single byte, so cursor 2 holds {2} and the four
        // differ in content as well as in address.
        for (int i = 0; i < 4; ++i) {
            cursors[i].kind = "resource";
            cursors[i].bytes = {static_cast<unsigned char>(i)};
        }
    }

    void SetNeedToRedrawGUI() override { ++fullRedraws; }
    void PresetModified(TOLVA_NAMESPACE::EPluginSetup) override {}
    TOLVA_NAMESPACE::ZSPluginView* GetPluginView() const override { return view; }
    TOLVA_NAMESPACE::ZCGUIControl* GetControlPtrByName(const char* name) override
    {
        // The first match in list order wins when two controls share a name. A null name matches
        // nothing and gives null.
        for (TOLVA_NAMESPACE::ZCGUIControl* c : controls)
            if (name != nullptr && std::strcmp(c->GetNamePtr(), name) == 0)
                return c;
        return nullptr;
    }
    Rect GetDrawableRect() const override { return viewRect; }
    uint32_t GetGUIFlags() const override { return flags; }
    TOLVA_NAMESPACE::cALGORITHM* GetAlg() const override { return alg; }
    TOLVA_NAMESPACE::Platform::CursorObject* GetGUICursor(int index) const override
    {
        // The getter is const but callers receive a mutable cursor, hence the cast. Index 4 or -1
        // gives null.
        return index >= 0 && index < 4 ? const_cast<TOLVA_NAMESPACE::Platform::CursorObject*>(&cursors[index])
                                       : nullptr;
    }
    TOLVA_NAMESPACE::ZTBufferChain* ChainBuffers(TOLVA_NAMESPACE::ZTBufferChain* first,
                                                 TOLVA_NAMESPACE::ZTBufferChain* second) override
    {
        // Only a join of two real chains counts; a call with a null side still goes to the base
        // but leaves the count alone.
        if (first != nullptr && second != nullptr)
            ++joins;
        return CStandardGUI_X::ChainBuffers(first, second);
    }
    int GetDrawInstructionsBasePict(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& writer,
                                    const Rect& rect) override
    {
        // Kept in call order, one entry for each call, so a test can check both where and how
        // often the background was drawn.
        backgrounds.push_back(rect);
        writer.DrawSolidRect(kBackground, rect);
        return 0;
    }
    // Answers only from the field a test sets: SetNeedToRedrawGUI raises fullRedraws and does not
    // change this answer.
    bool NeedToRedrawGUI() const override { return redrawAll; }
    // Which of the four cursors is current; -1 for another.
    int CurrentCursor() const
    {
        for (int i = 0; i < 4; ++i)
            if (TOLVA_NAMESPACE::Platform::GetCurrentCursor() == &cursors[i])
                return i;
        return -1;
    }

    TOLVA_NAMESPACE::cALGORITHM* alg;
    uint32_t flags;
    Rect viewRect{0, 0, 300, 400};
    TOLVA_NAMESPACE::ZSPluginView* view = nullptr;
    std::vector<TOLVA_NAMESPACE::ZCGUIControl*> controls;
    TOLVA_NAMESPACE::Platform::CursorObject cursors[4];
    std::vector<Rect> backgrounds;
    bool redrawAll = false;
    int fullRedraws = 0;
    int joins = 0;
};

} // namespace tolva_test
