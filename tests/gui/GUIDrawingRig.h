/*
 * Sets up a whole plug-in GUI for drawing tests, from a resource bundle through an algorithm to
 * the GUI itself. Read wraps a body in a "GUITree" and hands it to the GUI, which gets its
 * controls from the algorithm's factory method. Until Read has run there are no controls to look
 * up. Tests then change state through the members made public here and compare the streams the GUI
 * writes.
 */
#pragma once
// A GUI read from a "GUITree" text over a bundle container, whose plug-in
// makes every "Knob" a plain control and every "BigData" a control whose
// drawing carries a data block large enough to go by pointer.
#include "gui/CStandardGUI_X.h"

#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCGUIControl.h"
#include "support/ControlBaseRig.h"
#include "support/GUIControlRig.h"
#include "support/XMLResourceBundle.h"
#include "xml/CXMLElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_test {

class BigDataControl : public TOLVA_NAMESPACE::ZCGUIControl {
public:
    using ZCGUIControl::ZCGUIControl;
    int GetDrawInstructions(TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter& writer) override
    {
        // The values run from 1000 to 1127, so a reader can tell a complete block by its first and
        // last value.
        for (int i = 0; i < 128; ++i)
            values[i] = static_cast<short>(1000 + i);
        writer.Data(values, 128, TOLVA_NAMESPACE::tlGS::kPurposePoint2D);
        return 0;
    }
    // A member and not a local array: a stream that refers to the block by pointer needs it after
    // the drawing call returns, so the control must outlive the use of that stream.
    short values[128] = {};
};

// Opens up the edit mode switch and the name setter, which tests change between streams.
class DrawingAlgorithm : public RegistrationAlgorithm {
public:
    using RegistrationAlgorithm::m_EditModeEnabled;
    using RegistrationAlgorithm::RegistrationAlgorithm;
    using RegistrationAlgorithm::SetAlgName;
    TOLVA_NAMESPACE::ZCBaseControl* CreateSpecificControls(TOLVA_NAMESPACE::CStandardGUI_X* gui,
                                                           const char* type) override
    {
        // Copied into a string to compare the text and not the pointers; type must not be null.
        // Other names yield nullptr.
        const std::string t(type);
        if (t == "Knob")
            return new TOLVA_NAMESPACE::ZCGUIControl(gui);
        if (t == "BigData")
            return new BigDataControl(gui);
        return nullptr;
    }
};

// The GUI with its lists in reach; it disposes of what it owns.
struct DrawingGUI : TOLVA_NAMESPACE::CStandardGUI_X {
    // Both members belong to the base class, so they are set in the body and not in the
    // initializer list.
    DrawingGUI(TOLVA_NAMESPACE::ZTResContainerType*& container, TOLVA_NAMESPACE::cALGORITHM* alg,
               const TOLVA_NAMESPACE::TolvaComponentInfo& info)
        : CStandardGUI_X(container)
    {
        m_Alg = alg;
        m_CD = info;
    }
    // Disposes while the algorithm still exists, since the rig declares it before the GUI.
    ~DrawingGUI() override { Dispose(); }
    using CStandardGUI_X::m_Controls;
    using CStandardGUI_X::m_CurrentControl;
    using CStandardGUI_X::m_Drag;
    using CStandardGUI_X::m_EditModes;
    using CStandardGUI_X::m_GUIFlags;
    using CStandardGUI_X::m_GUIReady;
    using CStandardGUI_X::m_HTMLWindows;
    using CStandardGUI_X::m_PictVectors;
    using CStandardGUI_X::PrepareCurrSelectedList;
};

// A "cCONTROLLER" of class Knob; rect is "left top width height".
inline std::string Knob(const std::string& name, const std::string& rect, const std::string& body = "")
{
    return ControllerXML(name, rect, body, "Knob");
}

struct DrawingRig {
    explicit DrawingRig(const XMLResourceBundle::Table& resources = {{"Other", {{"1", "<x/>"}}}},
                        const char* shortName = "Drawn")
        : bundle(resources), info(MakeInfo(shortName, bundle.path)), alg(info, bundle.container),
          gui(bundle.container, &alg, info)
    {
    }
    // Static because it runs in the initializer list, before info and the members after it exist.
    static TOLVA_NAMESPACE::TolvaComponentInfo MakeInfo(const char* shortName, const std::string& path)
    {
        TOLVA_NAMESPACE::TolvaComponentInfo info;
        info.shortName = shortName;
        info.componentSubType = TOLVA_NAMESPACE::ZCFourCC("Sub1");
        // The plug-in lies three levels below the bundle: for "/b" it is
        // "/b/Contents/Linux64/Plug.so". The stream's resource base is expected to be "/b" again.
        info.pluginFilePath = TOLVA_NAMESPACE::FM::ZCStPath((path + "/Contents/Linux64/Plug.so").c_str());
        return info;
    }
    // Reads the body inside a version 4 "GUITree".
    void Read(const std::string& body)
    {
        root = Parse("<GUITree version=\"4\">" + body + "</GUITree>");
        // On failure this leaves Read only; the calling test goes on with a GUI that was not read.
        ASSERT_NE(root, nullptr);
        gui.ReadFromXML(root.get(), nullptr);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (TOLVA_NAMESPACE::ZCGUIControl* c : gui.m_Controls)
            out.push_back(c->GetNamePtr());
        return out;
    }
    TOLVA_NAMESPACE::ZCGUIControl* Control(const char* name) { return gui.GetControlPtrByName(name); }
    // The address as a signed 64-bit number, the form in which a frame's head names its owner.
    static int64_t Owner(const void* object) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(object)); }

    // Members are built in this order and destroyed in reverse: info needs the bundle's path, the
    // algorithm needs info and the container, and the GUI needs all three.
    XMLResourceBundle bundle;
    TOLVA_NAMESPACE::TolvaComponentInfo info;
    DrawingAlgorithm alg;
    DrawingGUI gui;
    std::unique_ptr<TOLVA_NAMESPACE::XML::CXMLElement> root;
};

} // namespace tolva_test
