/*
 * Writes the GUI's layout as XML below a root element that the caller owns. WriteToXML sets the
 * version and then calls one method per section: view rectangle, pictures, toolbar, control order
 * and controls. Each section method returns the parent it was given, does its work inside
 * Detail::NoThrowCode and drops the result, so callers cannot tell from the return value whether
 * it succeeded. Apart from the view rectangle, a section is built in a detached element and joined
 * to the parent once complete. Nothing in the GUI is changed.
 */
#include "gui/CStandardGUI_X.h"

#include "foundation/ZUNoThrow.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

// Serves both as the name that marks a placeholder control and as the tag written for it in the
// order list.
constexpr const char* kDummyName = "Dummy";

// Appended only when it got children.
void AppendIfFilled(XML::CXMLElement& parent, std::unique_ptr<XML::CXMLElement> child)
{
    if (child->empty())
        return;
    // The parent takes over the raw pointer, and the unique_ptr lets go after that. If push_back
    // throws, the child is still owned here and gets freed; released earlier, it would leak.
    parent.push_back(child.get());
    child.release();
}

// The "Base" images of one picture vector; a picture that does not cover the
// view keeps its rectangle, as "Rect" and as the "PositionRect" it is read
// from; one that does is read back at the view's size without it.
void WriteBaseImages(XML::CXMLElement& list, ZCBaseImageVector& pictures, const ZURect<short>& view)
{
    // The view's size moved to the origin: a view 400 high and 600 wide gives (0, 0, 400, 600),
    // wherever the view itself starts.
    const ZURect<short> covering(0, 0, view.Height(), view.Width());
    for (unsigned i = 0; i < pictures.GetImagesVectorSize(); ++i) {
        const ZCBaseImage* image = pictures.GetImagePtr(i);
        // Empty slots and pictures without a resource, marked by -1, leave no element.
        if (image == nullptr || image->GetResID() == -1)
            continue;
        XML::CXMLElement* element = XML::AppendNewElement(list, "Image");
        element->SetAttrib("Type", "Base");
        if (image->GetBoundRect() == covering)
            element->SetAttrib("ResID", int(image->GetResID()));
        else
            image->WriteToXML(element);
        if (image->GetBoundRect() != view)
            XML::WriteToXML_ZURect(image->GetBoundRect(), XML::AppendNewElement(*element, "Rect"));
    }
}

} // namespace

// Returns the root it was given, including null. The section methods guard their own bodies again,
// so the sections do not depend on each other's outcome. The calls fix the order of the sections
// in the document.
XML::CXMLElement* CStandardGUI_X::WriteToXML(XML::CXMLElement* root) const
{
    if (root == nullptr)
        return root;
    Detail::NoThrowCode([&] {
        root->SetAttrib("version", "4");
        XML::AppendNewElement(*root, "ref")->SetAttrib("name", "Default_Plugin");
        WriteToXML_ViewRect_List(root);
        WriteToXML_PictList(root);
        WriteToXML_ToolbarList(root);
        WriteToXML_ControlOrderList(root);
        WriteToXML_ControlsList(root);
        return eNoErr;
    });
    return root;
}

// Appended straight to the parent, since this list has its one Rect in every case and cannot end
// up empty.
XML::CXMLElement* CStandardGUI_X::WriteToXML_ViewRect_List(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* list = XML::AppendNewElement(*parent, "ViewRect_List");
        XML::WriteToXML_ZURect(CDrawable::GetDrawableRect(), XML::AppendNewElement(*list, "Rect"));
        return eNoErr;
    });
    return parent;
}

// Writes the About and Icon pictures first, leaving out an id of -1, and then the picture vectors.
// If nothing is found, the parent gets no Pict_List at all.
XML::CXMLElement* CStandardGUI_X::WriteToXML_PictList(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        auto list = std::make_unique<XML::CXMLElement>("Pict_List", "");
        const struct {
            const char* type;
            int id;
        } singles[] = {{"About", m_AboutPictID}, {"Icon", m_IconPictID}};
        for (const auto& s : singles) {
            if (s.id == -1)
                continue;
            XML::CXMLElement* image = XML::AppendNewElement(*list, "Image");
            image->SetAttrib("Type", s.type);
            image->SetAttrib("ResID", s.id);
        }
        const ZURect<short>& view = CDrawable::GetDrawableRect();
        for (size_t v = 0; v < m_PictVectors.size(); ++v) {
            ZCBaseImageVector* pictures = m_PictVectors[v];
            if (pictures == nullptr)
                continue;
            // The first vector goes directly into the list, and later ones each get an
            // AdditionalImageList of their own. The position decides this, not the content: if
            // slot 0 is null, slot 1 is still written as an additional list.
            if (v == 0)
                WriteBaseImages(*list, *pictures, view);
            else if (!pictures->Empty()) {
                XML::CXMLElement* additional = XML::AppendNewElement(*list, "AdditionalImageList");
                WriteBaseImages(*additional, *pictures, view);
            }
        }
        AppendIfFilled(*parent, std::move(list));
        return eNoErr;
    });
    return parent;
}

XML::CXMLElement* CStandardGUI_X::WriteToXML_ToolbarList(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        auto list = std::make_unique<XML::CXMLElement>("ToolBarControl_List", "");
        // Each button adds to the list itself and gets the algorithm for what it needs from it. A
        // toolbar whose buttons write nothing leaves no list behind.
        for (X_CToolbarButton* button : m_ToolbarButtons)
            button->WriteToXMLWithAlg(list.get(), m_Alg);
        AppendIfFilled(*parent, std::move(list));
        return eNoErr;
    });
    return parent;
}

// Records the sequence of all controls by name. Placeholders are kept, because they hold a
// position: controls Gain, Dummy and Mix become a Control, a Dummy and a Control element in that
// order.
XML::CXMLElement* CStandardGUI_X::WriteToXML_ControlOrderList(XML::CXMLElement* parent) const
{
    if (parent == nullptr || m_Controls.empty())
        return parent;
    Detail::NoThrowCode([&] {
        auto list = std::make_unique<XML::CXMLElement>("ControlOrder_List", "");
        XML::CXMLElement* order = XML::AppendNewElement(*list, "ControlOrder");
        order->SetAttrib("SubComp", m_CD.componentSubType.Text().c_str());
        for (ZCGUIControl* c : m_Controls) {
            if (std::strcmp(c->GetNamePtr(), kDummyName) == 0)
                XML::AppendNewElement(*order, kDummyName);
            else
                XML::AppendNewElement(*order, "Control")->SetAttrib("Name", c->GetNamePtr());
        }
        // No test for an empty list is needed here, since the ControlOrder element is already
        // inside it. Ownership passes in the same order as in AppendIfFilled.
        parent->push_back(list.get());
        list.release();
        return eNoErr;
    });
    return parent;
}

XML::CXMLElement* CStandardGUI_X::WriteToXML_ControlsList(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        auto list = std::make_unique<XML::CXMLElement>("Control_List", "");
        for (ZCGUIControl* c : m_Controls) {
            // Placeholders have nothing to store beyond their position, so this list can be
            // shorter than the order list. With nothing but placeholders it stays empty and is not
            // attached.
            if (std::strcmp(c->GetNamePtr(), kDummyName) == 0)
                continue;
            c->WriteToXMLWithAlg(XML::AppendNewElement(*list, "cCONTROLLER"), m_Alg);
        }
        AppendIfFilled(*parent, std::move(list));
        return eNoErr;
    });
    return parent;
}

TOLVA_END_NAMESPACE
