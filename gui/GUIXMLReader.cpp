/*
 * Turns XML lists of sub-views and control batches into records, then walks those records to have
 * a callbacks object create and place controls. The two list readers fill m_SubViews and
 * m_Batches; LinkSubViewsToBatches has to follow both, because it stores pointers to elements of
 * m_Batches. LinkTemplateControl ties the batch entries to template controls by name.
 * BuildSubViewsControls comes last and shares one context among all sub-views, so the numbering of
 * controls runs on from one sub-view to the next.
 */
#include "gui/GUIXMLReader.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "gui/ZCBaseControl.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

TOLVA_BEGIN_NAMESPACE
namespace GUIXML {

ZISubViewCallbacks::~ZISubViewCallbacks() = default;

namespace {

bool Named(const XML::CXMLElement* element, const char* name)
{
    return element != nullptr && std::strcmp(element->GetNameText(), name) == 0;
}

bool IsPlaceHolder(const XML::CXMLElement* element)
{
    std::string type;
    return element->GetAttrib("Type", type) && type == "PlaceHolder";
}

// Text that matches no case returns the current value, so an unknown word leaves the alignment as
// it was.
int VerticalAlignment(const std::string& value, int current)
{
    if (value == "top")
        return eAllignTop;
    if (value == "bottom")
        return eAllignBottom;
    if (value == "center")
        return eAllignCenter;
    if (value == "spread")
        return eAllignSpread;
    return current;
}

int HorizontalAlignment(const std::string& value, int current)
{
    if (value == "left")
        return eAllignLeft;
    if (value == "right")
        return eAllignRight;
    if (value == "center")
        return eAllignCenter;
    if (value == "spread")
        return eAllignSpread;
    return current;
}

// The depth is 0 for a top-level sub-view. Nested lists are read only while the next depth stays
// below kMaxSubViewDepth, which bounds the recursion; deeper ones are skipped.
void ReadSubView(const XML::CXMLElement* element, ZSSubView& subView, unsigned depth)
{
    element->GetAttrib("Name", subView.name);
    for (const XML::CXMLElement* child : *element) {
        if (Named(child, "Rect"))
            XML::ReadFromXML_ZURect(child, subView.rect);
        else if (Named(child, "Alignment")) {
            std::string value;
            if (child->GetAttrib("vertical", value))
                subView.verticalAlignment = VerticalAlignment(value, subView.verticalAlignment);
            if (child->GetAttrib("horizontal", value))
                subView.horizontalAlignment = HorizontalAlignment(value, subView.horizontalAlignment);
        } else if (Named(child, "Control_Template_Batch_Data")) {
            // The count is looked at only when the batch has a name, and without "Num" repeatCount
            // keeps its earlier value.
            if (child->GetAttrib("Name", subView.batchName)) {
                int num = 0;
                if (child->GetAttrib("Num", num))
                    subView.repeatCount = num;
            }
        } else if (Named(child, "SubViewRect_List") && depth + 1 < ZCReader::kMaxSubViewDepth) {
            for (const XML::CXMLElement* grandChild : *child)
                if (Named(grandChild, "SubViewRect")) {
                    // The child is filled in place. The reference stays valid during the recursion
                    // because that adds only to the child's own children, not to this vector.
                    subView.children.emplace_back();
                    ReadSubView(grandChild, subView.children.back(), depth + 1);
                }
        }
    }
}

// The stored pointer refers to an element of the batches vector, so the vector must not grow or be
// reordered after linking. If two batches share a name, the first one is taken.
void LinkSubView(ZSSubView& subView, std::vector<ZSControlsBatch>& batches)
{
    subView.batch = nullptr;
    for (ZSSubView& child : subView.children)
        LinkSubView(child, batches);
    if (subView.batchName.empty())
        return;
    for (ZSControlsBatch& batch : batches)
        if (std::strcmp(batch.name.c_str(), subView.batchName.c_str()) == 0) {
            subView.batch = &batch;
            ++batch.referenceCount;
            return;
        }
}

} // namespace

void ZCReader::ReadSubViewRectList(const XML::CXMLElement* list)
{
    if (list == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *list)
            if (Named(child, "SubViewRect")) {
                m_SubViews.emplace_back();
                ReadSubView(child, m_SubViews.back(), 0);
            }
        return eNoErr;
    });
}

void ZCReader::ReadControlTemplateBatchList(const XML::CXMLElement* list)
{
    if (list == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *list) {
            if (!Named(child, "Control_Template_Batch"))
                continue;
            // The batch is put together locally and moved into the list only when complete, so an
            // exception on the way leaves no half-read batch there.
            ZSControlsBatch batch;
            child->GetAttrib("Name", batch.name);
            // A placeholder batch keeps only its name and this mark; its size and entries are not
            // read.
            if (IsPlaceHolder(child))
                batch.placeholder = true;
            else {
                child->GetAttrib("width", batch.width);
                child->GetAttrib("height", batch.height);
                for (const XML::CXMLElement* data : *child) {
                    if (!Named(data, "Control_Template_Data"))
                        continue;
                    ZSControlTemplateData entry;
                    data->GetAttrib("Name", entry.name);
                    entry.placeholder = IsPlaceHolder(data);
                    data->GetAttrib("VerticalMove", entry.verticalMove);
                    data->GetAttrib("HorizontalMove", entry.horizontalMove);
                    batch.entries.push_back(entry);
                }
            }
            m_Batches.push_back(std::move(batch));
        }
        return eNoErr;
    });
}

void ZCReader::LinkSubViewsToBatches()
{
    for (ZSSubView& subView : m_SubViews)
        LinkSubView(subView, m_Batches);
}

// One control can serve several entries, in one batch or in many. An entry that already has a
// template keeps it, so the first control linked under a name wins.
void ZCReader::LinkTemplateControl(const char* name, ZCBaseControl* control)
{
    if (name == nullptr || *name == '\0' || control == nullptr)
        return;
    for (ZSControlsBatch& batch : m_Batches)
        for (ZSControlTemplateData& entry : batch.entries)
            if (entry.templateControl == nullptr && !entry.name.empty() && std::strcmp(entry.name.c_str(), name) == 0)
                entry.templateControl = control;
}

struct ZCReader::ZSBuildContext {
    cALGORITHM::ZTBatchCountersMap arrayUse;
    // Templates with equal names share one counter. Nodes of a std::map stay where they are when
    // others are inserted, which keeps the pointers in counterOf valid.
    std::map<ZCFixedString<63>, unsigned> instances;
    // Each template's counter in instances, so a name is looked up once.
    std::unordered_map<const ZCBaseControl*, unsigned*> counterOf;
    ZISubViewCallbacks* callbacks = nullptr;
    cALGORITHM* algorithm = nullptr;
    void* data = nullptr;
};

void ZCReader::BuildSubViewsControls(ZISubViewCallbacks* callbacks, void* data)
{
    if (callbacks == nullptr)
        return;
    Detail::NoThrowCode([&] {
        ZSBuildContext context;
        context.callbacks = callbacks;
        context.algorithm = m_Algorithm;
        context.data = data;
        std::vector<uint32_t> path;
        for (size_t i = 0; i < m_SubViews.size(); ++i) {
            // The path lists the indexes from the top down: the third child of the first sub-view
            // has the path {0, 2}.
            path.assign(1, static_cast<uint32_t>(i));
            BuildSubView(m_SubViews[i], path, context);
        }
        return eNoErr;
    });
}

// Children are built before the sub-view's own controls, and each push onto the path is undone, so
// the caller gets its path back unchanged.
void ZCReader::BuildSubView(ZSSubView& subView, std::vector<uint32_t>& path, ZSBuildContext& context)
{
    if (m_ControlsRefused)
        return;
    for (size_t c = 0; c < subView.children.size(); ++c) {
        path.push_back(static_cast<uint32_t>(c));
        BuildSubView(subView.children[c], path, context);
        path.pop_back();
    }
    // A count that is not positive (-1 when none was given) builds nothing.
    if (subView.batch == nullptr || subView.repeatCount <= 0)
        return;
    context.callbacks->OnFixWindowPos(subView, context.data);
    const unsigned repeats = static_cast<unsigned>(std::min(subView.repeatCount, kMaxRepeats));
    const std::vector<ZSControlTemplateData>& entries = subView.batch->entries;
    for (unsigned i = 0; i < repeats; ++i) {
        // A repeat is made whole or not at all: a row is the sub-view's only
        // when all its entries are there.
        if (entries.size() > m_ControlsBudget) {
            // With a budget of 10 and 4 entries, two repeats are built and leave 2, so the third
            // ends here.
            m_ControlsRefused = true;
            return;
        }
        m_ControlsBudget -= static_cast<uint32_t>(entries.size());
        // This map starts empty for each repeat, while context.arrayUse lasts for the whole build.
        cALGORITHM::ZTBatchControlsMap firstOfArray;
        for (unsigned j = 0; j < entries.size(); ++j) {
            const ZSControlTemplateData& entry = entries[j];
            // Placeholders and entries without a template keep " 1"; the others get the running
            // number of their template.
            char suffix[16] = " 1";
            if (!entry.placeholder && entry.templateControl != nullptr) {
                // The first lookup inserts a null pointer, which is then aimed at a counter that
                // starts at 0. The increment comes before printing, so the first control gets " 1"
                // and the next " 2".
                unsigned*& counter = context.counterOf[entry.templateControl];
                if (counter == nullptr)
                    counter = &context.instances[ZCFixedString<63>(entry.templateControl->GetNamePtr())];
                std::snprintf(suffix, sizeof suffix, " %u", ++*counter);
            }
            ZCBaseControl* control =
                context.callbacks->OnCreateControl(subView, suffix, i, j, entry.templateControl, context.data);
            // A skipped entry has already used up its number and its share of the budget.
            if (control == nullptr)
                continue;
            // The suffix is added to the name the new control came with: "Mute" on its third use
            // becomes "Mute 3".
            ZCFixedString<63> name(control->GetNamePtr());
            name << suffix;
            control->SetName(name);
            if (context.algorithm != nullptr)
                context.algorithm->RegisterParamFromBatchControl(i, j, path, firstOfArray, context.arrayUse, control);
            context.callbacks->MoveControl(subView, i, j, control);
        }
    }
}

// Without an element or "Num" the count is left as the caller set it, and firstIndex is -1
// whenever no index applies. "Num" 4 with "InitIndex" 2 gives count 4 and firstIndex 2; "Num" 4
// alone gives count 1.
void ReadControlNameAndRepeat(const XML::CXMLElement* element, ZCFixedStringBase& name, int& count, int& firstIndex)
{
    firstIndex = -1;
    if (element == nullptr)
        return;
    element->GetAttrib("Name", name);
    int num = 0;
    if (!element->GetAttrib("Num", num))
        return;
    int initIndex = 0;
    if (num > 1 && element->GetAttrib("InitIndex", initIndex)) {
        firstIndex = initIndex;
        count = num;
    } else
        count = 1;
}

} // namespace GUIXML
TOLVA_END_NAMESPACE
