/*
 * Loads a control from XML, adapts it to a new skin and writes it out again. A full load fills
 * names, dependents, flags, rectangles, images and parameters; a skin update changes page,
 * rectangle, flags, class and looks but leaves the name, dependents and selection maximum alone.
 * The writer produces the tags the loader looks for, so a tag must be changed on both sides.
 * Parameters are read and written against m_DrawableRect, so ControlRect has to come before
 * ParameterList. At the Class element and the additional images, control also passes to methods
 * ending in Self.
 */
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/ZCGUIControl.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// Resource ids are 16-bit, so a sequence never needs more images.
constexpr int kMaxSequenceSteps = 32767;

// One table serves reading through ReadNamed and writing through NameOf, so an entry added to it
// works both ways.
struct NamedValue {
    const char* name;
    int value;
};
constexpr NamedValue kDirections[] = {{"none", eDirectionNone},
                                      {"toggle", eDirectionToggle},
                                      {"horizontal", eDirectionHorizontal},
                                      {"vertical", eDirectionVertical},
                                      {"omni", eDirectionOmni}};
constexpr NamedValue kDisableModes[] = {{"WhenRequested", eDisableWhenRequested},
                                        {"WhenAllDisabled", eDisableWhenAllDisabled}};

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

bool AttribIs(const XML::CXMLElement* element, const char* name, const char* value)
{
    std::string text;
    // A missing attribute gives false, the same as one with another value.
    return element->GetAttrib(name, text) && text == value;
}

template <size_t N> void ReadNamed(const XML::CXMLElement* element, const NamedValue (&table)[N], int& value)
{
    // Text that matches no entry leaves value as it was, so the default set before reading
    // survives.
    for (const NamedValue& entry : table)
        if (element->GetText() == entry.name) {
            value = entry.value;
            return;
        }
}

template <size_t N> const char* NameOf(const NamedValue (&table)[N], int value)
{
    for (const NamedValue& entry : table)
        if (entry.value == value)
            return entry.name;
    // Null tells the caller to leave the element out rather than write a name the loader can't
    // match.
    return nullptr;
}

bool AnyAboveZero(const ZURect<short>& r)
{
    // A rectangle with no side above zero counts as not set: {0, 0, 0, 0} fails, one with right 40
    // passes.
    return r.top > 0 || r.left > 0 || r.bottom > 0 || r.right > 0;
}

// Appended only when it got children.
void AppendIfFilled(XML::CXMLElement& parent, std::unique_ptr<XML::CXMLElement> child)
{
    if (child->empty())
        return;
    // Released only after push_back has returned. If it throws, the unique_ptr still owns the
    // child and frees it.
    parent.push_back(child.get());
    child.release();
}

} // namespace

int ZCGUIControl::GetSelectionIndexByXMLType(const XML::CXMLElement* element)
{
    std::string type;
    // Both failures give -1, and callers skip levels below zero.
    if (element == nullptr || !element->GetAttrib("Type", type))
        return -1;
    return SelectLevelFromText(type.c_str());
}

int ZCGUIControl::ReadFromXMLCustom(const XML::CXMLElement*)
{
    return eValueNotFound;
}

void ZCGUIControl::ReadFromXMLParameterList_Registration(const XML::CXMLElement* element,
                                                         ZCParamRegistrationData& registration)
{
    registration.ReadFromXMLForGUI(element, ContainerVariable(), m_DrawableRect);
}

// Reading.

void ZCGUIControl::ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        ZCFixedString<63> name;
        if (element->GetAttrib("Name", name))
            m_Name = name;
        element->GetAttrib("Page", m_PageNumber);
        // Children are handled in the order they stand in the document, and unknown ones are
        // passed over. An element that relies on another, as ParameterList does on ControlRect,
        // must follow it.
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Class")) {
                ZCFixedString<31> type;
                if (child->GetAttrib("Type", type))
                    m_ControlClass = type;
                ReadFromXMLWithAlgSelf(child, algorithm);
            } else if (IsNamed(child, "Flags")) {
                ReadFromXMLFlags(child, algorithm);
            } else if (IsNamed(child, "DependentsList")) {
                for (const XML::CXMLElement* d : *child) {
                    if (d == nullptr)
                        continue;
                    if (IsNamed(d, "Dependent"))
                        m_DependentNames.emplace_back(d->GetText().c_str());
                    else if (IsNamed(d, "DrawDependent"))
                        m_DrawDependentNames.emplace_back(d->GetText().c_str());
                }
            } else if (IsNamed(child, "FatherControl")) {
                m_FatherName = child->GetText().c_str();
            } else if (IsNamed(child, "MaxSelection")) {
                int maximum = 0;
                XML::ReadFromXML_Int(child, maximum);
                m_MaxSelection = maximum;
                // The allowed range has to follow the stored maximum: a MaxSelection of 3 gives 0
                // to 3.
                SetMinMax(0, m_MaxSelection);
            } else if (IsNamed(child, "AcceptableCharactersForTextEntry")) {
                m_AcceptableCharacters = child->GetText().c_str();
            } else if (IsNamed(child, "Direction")) {
                ReadNamed(child, kDirections, m_Direction);
            } else if (IsNamed(child, "DisableMode")) {
                ReadNamed(child, kDisableModes, m_DisableMode);
            } else if (IsNamed(child, "ControlRect")) {
                ZURect<short> rect;
                XML::ReadFromXML_ZURect(child, rect);
                SetDrawableRect(rect);
            } else if (IsNamed(child, "GeneralRect1")) {
                XML::ReadFromXML_ZURect(child, m_GeneralRect1);
            } else if (IsNamed(child, "GeneralRect2")) {
                XML::ReadFromXML_ZURect(child, m_GeneralRect2);
            } else if (IsNamed(child, "ImageList")) {
                // A list typed BackGround or ForeGround belongs to one vector, and the value "off"
                // empties that vector. Any other list, with no type or another one, is a mixed
                // list and is sorted by ReadFromXMLBitmapList.
                ZCBaseImageVector* typed = AttribIs(child, "Type", "BackGround")   ? &m_BackgroundImages
                                           : AttribIs(child, "Type", "ForeGround") ? &m_ForegroundImages
                                                                                   : nullptr;
                if (typed == nullptr)
                    ReadFromXMLBitmapList(child);
                else if (AttribIs(child, "Value", "off"))
                    typed->Clear();
                else
                    typed->ReadFromXML(child);
            } else if (IsNamed(child, "ParameterList")) {
                ReadFromXMLParameterList(child, algorithm, fromList);
            }
        }
        return eNoErr;
    });
}

void ZCGUIControl::ReadFromXMLBitmapList(const XML::CXMLElement* element)
{
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "Selection")) {
            ReadFromXMLSelectionImageList(child, m_SelectionImages);
        } else if (IsNamed(child, "AdditionalImages")) {
            ReadFromXMLAdditionalBitmapList(child);
        } else if (IsNamed(child, "Image")) {
            // Each ForeGround image is added to the vector, while a mask is a single object that a
            // later element of the same type reads into again.
            if (AttribIs(child, "Type", "ForeGround"))
                m_ForegroundImages.AddFromXML_OneImage(child);
            else if (AttribIs(child, "Type", "AlphaSelection"))
                m_AlphaSelection.ReadFromXML(child);
            else if (AttribIs(child, "Type", "ScaleMarksMask"))
                m_ScaleMarksMask.ReadFromXML(child);
        }
    }
}

void ZCGUIControl::ReadFromXMLSelectionImageList(const XML::CXMLElement* element, ZCBaseImageVector& vector)
{
    if (element == nullptr)
        return;
    // Levels are used as indexes, so empty slots are added until there is one for each. Leaving on
    // failure matters: the size would not grow and the loop would not end.
    while (vector.GetImagesVectorSize() < kSelectLevelCount)
        if (vector.AddImage(nullptr) != eNoErr)
            return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr || !IsNamed(child, "Image"))
            continue;
        const int level = GetSelectionIndexByXMLType(child);
        // The first image for a level wins; a later one, or a second load, doesn't replace it.
        if (level < 0 || vector.GetImagePtr(static_cast<unsigned>(level)) != nullptr)
            continue;
        auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
        image->ReadFromXML(child);
        // The vector takes ownership on success. On failure the unique_ptr keeps the image and
        // frees it at the end of the pass.
        if (vector.InsertImage(image.get(), static_cast<unsigned>(level)) == eNoErr)
            image.release();
    }
}

void ZCGUIControl::ReadFromXMLAdditionalBitmapList(const XML::CXMLElement* element)
{
    short resID = 0;
    int steps = 0;
    const XML::CXMLElement* last = nullptr;
    // When several Image elements are given, the last one supplies the picture data for the whole
    // sequence.
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr || !IsNamed(child, "Image"))
            continue;
        child->GetAttrib("ResID", resID);
        child->GetAttrib("SequenceSteps", steps);
        last = child;
    }
    const int n = std::min(steps, kMaxSequenceSteps);
    if (n > 0 && last != nullptr) {
        // The vector grows to n but never shrinks: with 5 images and 3 steps, all 5 stay and the
        // first 3 are updated.
        while (m_AdditionalImages.GetImagesVectorSize() < static_cast<unsigned>(n)) {
            auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
            if (m_AdditionalImages.AddImage(image.get()) != eNoErr)
                break;
            image.release();
        }
        for (int i = 0; i < n; ++i)
            if (ZCBaseImage* image = m_AdditionalImages.GetImagePtr(static_cast<unsigned>(i))) {
                image->UpdateFromXML(last);
                // Images of a sequence have consecutive ids: ResID 100 with 3 steps gives 100, 101
                // and 102. Set after UpdateFromXML, so that this id is the one that stays.
                image->SetResID(static_cast<short>(resID + i));
            }
    }
    // Called with or without a sequence, so a class can read its own elements.
    ReadFromXMLAdditionalBitmapListSelf(element);
}

// Updating from a skin.

void ZCGUIControl::UpdateFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // Page and hidden state fall back to defaults first, so a skin that says nothing about
        // them doesn't inherit them from the skin before.
        m_PageNumber = 0;
        m_ControlFlags.Set(eHidden, false);
        element->GetAttrib("Page", m_PageNumber);
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "ControlRect")) {
                ZURect<short> rect;
                XML::ReadFromXML_ZURect(child, rect);
                SetDrawableRect(rect);
            } else if (IsNamed(child, "ImageList")) {
                std::string type;
                // An untyped list updates images in place, and a BackGround list is cleared or
                // read anew. Other types change no images here, but the resize below still runs.
                if (!child->GetAttrib("Type", type))
                    UpdateFromXMLBitmapList(child);
                else if (type == "BackGround") {
                    if (AttribIs(child, "Value", "off"))
                        m_BackgroundImages.Clear();
                    else
                        m_BackgroundImages.ReadFromXML(child);
                }
                Resize(m_DrawableRect.Width(), m_DrawableRect.Height());
            } else if (IsNamed(child, "ParameterList")) {
                UpdateFromXMLParameterList(child, algorithm);
            } else if (IsNamed(child, "Flags")) {
                ReadFromXMLFlags(child, algorithm);
            } else if (IsNamed(child, "Class")) {
                ZCFixedString<31> type;
                if (child->GetAttrib("Type", type))
                    m_ControlClass = type;
                UpdateFromXMLWithAlgSelf(child, algorithm);
            }
        }
        return eNoErr;
    });
    // Decided after all children are read, since Flags may stand anywhere among them. The hidden
    // flag comes first; after that a disabled control is hidden just when eHideWhenDisabled is
    // set, and everything else is shown.
    if (GetControlFlag(eHidden))
        Hide();
    else if (!m_Disabled)
        Show();
    else if (GetControlFlag(eHideWhenDisabled))
        Hide();
    else
        Show();
    FinishCreateSelf();
}

void ZCGUIControl::UpdateFromXMLBitmapList(const XML::CXMLElement* element)
{
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr)
            continue;
        if (IsNamed(child, "Selection")) {
            for (const XML::CXMLElement* image : *child) {
                if (image == nullptr || !IsNamed(image, "Image"))
                    continue;
                const int level = GetSelectionIndexByXMLType(image);
                if (level < 0)
                    continue;
                // A skin can restyle the images a control has but can't add a level it lacks.
                if (ZCBaseImage* own = m_SelectionImages.GetImagePtr(static_cast<unsigned>(level)))
                    own->UpdateFromXML(image);
            }
        } else if (IsNamed(child, "AdditionalImages")) {
            // A control without a sequence skips the Self call below as well.
            if (m_AdditionalImages.Empty())
                continue;
            for (const XML::CXMLElement* image : *child) {
                int steps = 0;
                if (image == nullptr || !IsNamed(image, "Image") || !image->GetAttrib("SequenceSteps", steps) ||
                    steps <= 0)
                    continue;
                short resID = 0;
                image->GetAttrib("ResID", resID);
                if (ZCBaseImage* first = m_AdditionalImages.GetImagePtr(0))
                    first->UpdateFromXML(image);
                // The first image is updated from the whole element, the others just get a new id:
                // ResID 200 and 4 images give 201, 202 and 203 for the rest.
                for (unsigned i = 1; i < m_AdditionalImages.GetImagesVectorSize(); ++i)
                    if (ZCBaseImage* next = m_AdditionalImages.GetImagePtr(i))
                        next->SetResID(static_cast<short>(resID + int(i)));
            }
            UpdateXMLAdditionalBitmapListSelf(child);
        } else if (IsNamed(child, "Image")) {
            if (AttribIs(child, "Type", "ForeGround")) {
                if (ZCBaseImage* current = m_ForegroundImages.GetCurrentImage())
                    current->UpdateFromXML(child);
            } else if (AttribIs(child, "Type", "AlphaSelection")) {
                m_AlphaSelection.ReadFromXML(child);
            } else if (AttribIs(child, "Type", "ScaleMarksMask")) {
                m_ScaleMarksMask.ReadFromXML(child);
            }
        }
    }
}

void ZCGUIControl::UpdateFromXMLParameterList(const XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (algorithm == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr || !IsNamed(child, "Param"))
            continue;
        ZCFixedString<127> name;
        if (!child->GetAttrib("Name", name))
            continue;
        const uint32_t id = algorithm->GetParamIDFromName(name.c_str());
        // Names the algorithm doesn't know are passed over, so a skin may list more parameters
        // than this control or algorithm has.
        if (!algorithm->IsParamIndex(id))
            continue;
        // No break after a match: a parameter registered twice gets both registrations updated.
        for (ZCParamRegistrationData& r : m_Registrations) {
            if (r.GetParamID() != id)
                continue;
            // The skin's data is read into a temporary registration, and UpdateDataForSkinChange
            // takes it over from there, so the live one is not read over directly.
            ZCParamRegistrationData skin(algorithm, id, false, ZCRegisterInfo());
            skin.ReadFromXMLForGUI(child, ContainerVariable(), m_DrawableRect);
            r.UpdateDataForSkinChange(skin);
        }
    }
}

// Writing.

void ZCGUIControl::WriteToXMLSelectionImageList(XML::CXMLElement* element, const ZCBaseImageVector& vector) const
{
    auto& images = const_cast<ZCBaseImageVector&>(vector);
    for (unsigned level = 0; level < kSelectLevelCount; ++level) {
        const ZCBaseImage* image = images.GetImagePtr(level);
        // Levels without an image are left out. The Type attribute carries the level, so images at
        // 0 and 2 are written as two elements and find their levels again on loading.
        if (image == nullptr)
            continue;
        XML::CXMLElement* child = XML::AppendNewElement(*element, "Image");
        image->WriteToXML(child);
        child->SetAttrib("Type", SelectLevelToText(static_cast<int>(level)));
    }
}

XML::CXMLElement* ZCGUIControl::WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        element->SetAttrib("Name", m_Name.c_str());
        element->SetAttrib("Page", m_PageNumber);

        XML::CXMLElement* type = XML::AppendNewElement(*element, "Class");
        type->SetAttrib("Type", m_ControlClass.c_str());
        WriteToXMLWithAlgSelf(type, algorithm);

        // Names not resolved into controls (draw dependents of a GUI that
        // draws everything, dependents before FinishCreate) are kept as read.
        auto dependents = std::make_unique<XML::CXMLElement>("DependentsList", "");
        // Resolved controls take precedence; names are used just when there are no controls at
        // all. Two controls and three names write two elements.
        auto writeList = [&](const char* tag, const std::vector<ZCGUIControl*>& controls,
                             const std::vector<ZCFixedString<63>>& names) {
            for (const ZCGUIControl* c : controls) {
                if (c == nullptr)
                    continue;
                XML::CXMLElement* d = XML::AppendNewElement(*dependents, tag, c->GetNamePtr());
                d->SetAttrib("Class", c->GetControlClass());
            }
            if (controls.empty())
                for (const ZCFixedString<63>& name : names)
                    XML::AppendNewElement(*dependents, tag, name.c_str());
        };
        writeList("Dependent", m_Dependents, m_DependentNames);
        writeList("DrawDependent", m_DrawDependents, m_DrawDependentNames);
        // writeList uses dependents by reference, so both calls must come before it is moved away.
        AppendIfFilled(*element, std::move(dependents));

        if (!m_FatherName.empty())
            XML::AppendNewElement(*element, "FatherControl", m_FatherName.c_str());
        // The stored maximum: a disabled control's range is 0..0 only for now.
        XML::AppendNewElement(*element, "MaxSelection", std::to_string(m_MaxSelection).c_str());
        // Always: a class's own default may differ from what the base starts with.
        XML::AppendNewElement(*element, "AcceptableCharactersForTextEntry", m_AcceptableCharacters.c_str());
        if (const char* direction = NameOf(kDirections, m_Direction))
            XML::AppendNewElement(*element, "Direction", direction);
        if (const char* mode = NameOf(kDisableModes, m_DisableMode))
            XML::AppendNewElement(*element, "DisableMode", mode);

        auto flags = std::make_unique<XML::CXMLElement>("Flags", "");
        // The bound is inclusive, so kLastControlFlag has to name the last real flag. A set flag
        // without a text name is not written.
        for (int i = 0; i <= kLastControlFlag; ++i) {
            if (!GetControlFlag(static_cast<EControlFlags>(i)))
                continue;
            ZCFixedString<63> flag;
            ControlFlag2String(static_cast<EControlFlags>(i), flag);
            if (!flag.empty())
                XML::AppendNewElement(*flags, flag.c_str());
        }
        if (GetSelectableFlag(eSelectableNoMultipleSelection))
            XML::AppendNewElement(*flags, "NoMultipleSelection");
        AppendIfFilled(*element, std::move(flags));

        if (AnyAboveZero(m_DrawableRect))
            XML::WriteToXML_ZURect(m_DrawableRect, XML::AppendNewElement(*element, "ControlRect"));
        // A general rectangle is written only where it says something the control's own doesn't.
        if (AnyAboveZero(m_GeneralRect1) && m_GeneralRect1 != m_DrawableRect)
            XML::WriteToXML_ZURect(m_GeneralRect1, XML::AppendNewElement(*element, "GeneralRect1"));
        if (AnyAboveZero(m_GeneralRect2) && m_GeneralRect2 != m_DrawableRect)
            XML::WriteToXML_ZURect(m_GeneralRect2, XML::AppendNewElement(*element, "GeneralRect2"));

        // These lists carry a Type, which is how the loader tells them from the mixed list written
        // next.
        for (auto typed :
             {std::make_pair("BackGround", &m_BackgroundImages), std::make_pair("ForeGround", &m_ForegroundImages)}) {
            if (typed.second->Empty())
                continue;
            XML::CXMLElement* list = XML::AppendNewElement(*element, "ImageList");
            list->SetAttrib("Type", typed.first);
            typed.second->WriteToXML(list);
        }

        auto images = std::make_unique<XML::CXMLElement>("ImageList", "");
        for (auto mask : {std::make_pair("AlphaSelection", &m_AlphaSelection),
                          std::make_pair("ScaleMarksMask", &m_ScaleMarksMask)}) {
            // -1 means the mask has no resource, so there is nothing to write.
            if (mask.second->GetResID() == -1)
                continue;
            XML::CXMLElement* image = XML::AppendNewElement(*images, "Image");
            mask.second->WriteToXML(image);
            image->SetAttrib("Type", mask.first);
        }
        // One Image stands for the whole sequence: 12 images give a single element with the first
        // one's data and SequenceSteps 12.
        if (!m_AdditionalImages.Empty()) {
            XML::CXMLElement* additional = XML::AppendNewElement(*images, "AdditionalImages");
            XML::CXMLElement* image = XML::AppendNewElement(*additional, "Image");
            if (const ZCBaseImage* first = m_AdditionalImages.GetImagePtr(0))
                first->WriteToXML(image);
            image->SetAttrib("Type", "SequenceSteps");
            // The reader takes the count from here.
            image->SetAttrib("SequenceSteps", static_cast<int>(m_AdditionalImages.GetImagesVectorSize()));
            WriteFromXMLAdditionalBitmapListSelf(additional);
        }
        auto selection = std::make_unique<XML::CXMLElement>("Selection", "");
        WriteToXMLSelectionImageList(selection.get(), m_SelectionImages);
        // Selection has to be in images before images itself is tested: with no masks and no
        // sequence, images would otherwise look empty and be dropped.
        AppendIfFilled(*images, std::move(selection));
        AppendIfFilled(*element, std::move(images));

        auto list = std::make_unique<XML::CXMLElement>("ParameterList", "");
        for (unsigned i = 0; i < m_Registrations.size(); ++i) {
            XML::CXMLElement* param = XML::AppendNewElement(*list, "Param");
            m_Registrations[i].WriteToXML(param, m_DrawableRect);
            // A lead index of 0 is written without a mark, so the attribute appears for other
            // indexes alone: with index 2, the third Param gets it.
            if (i == m_LeadIndex && m_LeadIndex != 0)
                param->SetAttrib("LeadParam", "true");
        }
        AppendIfFilled(*element, std::move(list));
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
