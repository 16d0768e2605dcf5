/*
 * Switches the GUI to another skin by applying skin XML to controls and toolbar buttons that
 * already exist. UpdateSkin records the requested name and the view rectangle, then SetSkin
 * collects the skin with its ancestors and passes each one to UpdateFromSkinXML, which hands the
 * child lists to the matching readers. The requested name must be set before SetSkin runs, since
 * SetSkin takes no argument and reads it from m_Skins.
 */
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/GUIFactories.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

int CStandardGUI_X::UpdateSkin(const char* name)
{
    return Detail::NoThrowCode([&] {
        // A null name, the current skin or an unknown skin counts as success and changes nothing.
        if (name == nullptr || std::strcmp(name, m_Skins.GetCurrentSkinName()) == 0 ||
            m_Skins.GetSkinXML(name) == nullptr)
            return eNoErr;
        m_Skins.SetRequestedSkinName(name);
        ZURect<short> rect;
        if (m_Skins.GetSkinViewRect(name, rect) == eNoErr && rect != CDrawable::GetDrawableRect())
            SetDrawableRect(rect);
        const int result = SetSkin();
        // Runs after the skin is applied, so the refresh meets the controls in their new state.
        if (m_Alg != nullptr)
            m_Alg->RefreshAllParams();
        return result;
    });
}

int CStandardGUI_X::SetSkin()
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<31> requested(m_Skins.GetRequestedSkinName());
        // With fewer than two skins there is nothing to switch between.
        if (m_Skins.GetNumSkins() < 2 || requested.empty())
            return eNoErr;
        std::vector<XML::CXMLElement*> chain;
        const int status = m_Skins.GetGenerationsSkinXMLs(requested.c_str(), chain);
        // A skin describes what differs from its father: fathers first.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            UpdateFromSkinXML(*it);
        m_Skins.SetCurrentSkinName(requested.c_str());
        SetNeedToRedrawGUI();
        return status;
    });
}

const char* CStandardGUI_X::GetSkinName() const
{
    return m_Skins.GetCurrentSkinName();
}

int CStandardGUI_X::UpdateFromSkinXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return eMemNullPointer;
    for (const XML::CXMLElement* child : *element) {
        const char* name = child->GetNameText();
        if (std::strcmp(name, "ViewRect_List") == 0) {
            // Each Rect is applied in turn, so the last one in the list stands.
            for (const XML::CXMLElement* r : *child)
                if (std::strcmp(r->GetNameText(), "Rect") == 0) {
                    ZURect<short> rect;
                    XML::ReadFromXML_ZURect(r, rect);
                    SetDrawableRect(rect);
                }
        } else if (std::strcmp(name, "Pict_List") == 0)
            ReadPictList(child);
        else if (std::strcmp(name, "ToolBarControl_List") == 0)
            UpdateXML_ToolBarControls_List(child);
        else if (std::strcmp(name, "Control_List") == 0)
            Update_Controls_List_SkinXML(child);
    }
    return eNoErr;
}

int CStandardGUI_X::Update_Controls_List_SkinXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return eMemNullPointer;
    for (const XML::CXMLElement* child : *element) {
        std::string name;
        // Elements without a name are skipped, as are names that match no control: a skin changes
        // controls but adds none.
        if (std::strcmp(child->GetNameText(), "cCONTROLLER") != 0 || !child->GetAttrib("Name", name))
            continue;
        if (ZCGUIControl* control = GetControlPtrByName(name.c_str()))
            control->UpdateFromXMLWithAlg(child, m_Alg);
    }
    return eNoErr;
}

void CStandardGUI_X::UpdateXML_ToolBarControls_List(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        ZCFixedString<63> type;
        if (std::strcmp(child->GetNameText(), "ToolButton") != 0 || !child->GetAttrib("type", type) || type.empty())
            continue;
        X_CToolbarButton* target = nullptr;
        // The probe reads the same element as the real button would, so its name and text can be
        // compared with those of the existing buttons. It is deleted at the end of the pass and
        // never joins m_ToolbarButtons.
        if (type == "PluginSpecific") {
            // Several may exist: the one of the element's name and text.
            std::unique_ptr<X_CToolbarButton> probe(CreateDefaultToolbarButtons(type, this));
            if (probe == nullptr)
                continue;
            probe->ReadFromXMLWithAlg(child, m_Alg, true);
            probe->UpdateTextFromIndex(0);
            for (X_CToolbarButton* b : m_ToolbarButtons)
                if (type == b->GetControlClass() && std::strcmp(b->GetNamePtr(), probe->GetNamePtr()) == 0 &&
                    std::strcmp(b->GetCurrentText(), probe->GetCurrentText()) == 0) {
                    target = b;
                    break;
                }
        } else {
            // For other types the class alone decides, and the first button of that class is
            // taken.
            for (X_CToolbarButton* b : m_ToolbarButtons)
                if (type == b->GetControlClass()) {
                    target = b;
                    break;
                }
        }
        if (target == nullptr)
            continue;
        // The target reads the element only after the match, because reading may change the very
        // name and text it was found by.
        target->ReadFromXMLWithAlg(child, m_Alg, true);
        target->UpdateTextDrawableRect();
        target->UpdateTextFromIndex(0);
    }
}

TOLVA_END_NAMESPACE
