// The default control-surface page tables, written from the controls of the
// GUI description's "Control_List" (resource "GUIXML" 1000, read without the
// component filter) through a temporary list that is freed before returning.
#include "gui/ZCAutomationManager.h"

#include "algorithm/cALGORITHM.h"
#include "files/RMResourceManager.h"
#include "files/ZCResKey.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"

#include <cstring>
#include <memory>
#include <utility>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr const char* kMasterBypass = "Master Bypass";

// A null element matches no name, so the loops over children need no test of their own.
bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return element != nullptr && std::strcmp(element->GetNameText(), name) == 0;
}

// The GUI description, held while the writer reads it.
class GUIDescription {
public:
    // A constructor has no return value, so the outcome is kept in m_Code; callers check Code()
    // before they use Root().
    explicit GUIDescription(cALGORITHM* algorithm)
    {
        if (algorithm == nullptr) {
            m_Code = eSomeThingNotInitailzed;
            return;
        }
        ZTResContainerType** container = algorithm->ResourceContainer();
        m_Code =
            GetXMLResource(container != nullptr ? *container : nullptr, ZCResKey("GUIXML", 1000), m_Root, m_Resource);
        // Success without a root element is turned into an error. Thus a code of eNoErr promises a
        // non-null Root(), which ReadPageTableControls dereferences without a further test.
        if (m_Code == eNoErr && m_Root == nullptr)
            m_Code = eGenericErr;
    }
    // Runs after a failed load too, so a resource that was obtained before the failure is still
    // released.
    ~GUIDescription()
    {
        if (m_Resource != nullptr)
            RM::ReleaseResource(m_Resource);
    }
    // A copy would release the same resource a second time.
    GUIDescription(const GUIDescription&) = delete;
    GUIDescription& operator=(const GUIDescription&) = delete;

    int Code() const { return m_Code; }
    const XML::CXMLElement* Root() const { return m_Code == eNoErr ? m_Root : nullptr; }

private:
    int m_Code = eNoErr;
    XML::CXMLElement* m_Root = nullptr;
    ZTResourceType* m_Resource = nullptr;
};

// An element with a text child, owned by its parent.
XML::CXMLElement* AddChild(XML::CXMLElement& parent, const char* name, const char* text)
{
    // The smart pointer frees the child if push_back throws. It lets go only once the parent holds
    // the element; the returned pointer is for adding attributes and children, not for deleting.
    std::unique_ptr<XML::CXMLElement> child(new XML::CXMLElement(name, text));
    parent.push_back(child.get());
    return child.release();
}

// The controls read, one element built from them and handed to the target
// whole: a failure adds nothing.
template <class Read, class Build> int32_t AppendBuilt(XML::CXMLElement* target, Read read, Build build)
{
    if (target == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        ZCAutomationManager::ZTControlList controls;
        // The controls live in this local list and are freed on leaving the lambda, whether or not
        // the element was built.
        if (const int32_t code = read(controls); code != eNoErr)
            return code;
        std::unique_ptr<XML::CXMLElement> built = build(controls);
        // Ownership passes after push_back has succeeded; if it throws, built still frees the
        // whole tree.
        target->push_back(built.get());
        built.release();
        // The cast gives both return statements the same type, which the lambda's deduced return
        // type requires.
        return int32_t(eNoErr);
    });
}

} // namespace

int32_t ZCAutomationManager::ReadXMLControlsListForSavedPageTable(const XML::CXMLElement* list, ZTControlList& controls)
{
    return Detail::NoThrowCode([&] {
        // Cleared on each call, so the result holds the controls of this list element alone, in
        // document order. Both writers below derive their numbering from that order.
        controls.clear();
        if (list == nullptr)
            return eNoErr;
        for (const XML::CXMLElement* child : *list) {
            if (!IsNamed(child, "cCONTROLLER"))
                continue;
            auto control = std::make_unique<ZCAutomationControl>();
            control->ReadFromXMLWithAlg(child, GetAlgorithm(), true);
            controls.push_back(std::move(control));
        }
        return eNoErr;
    });
}

// The description, and with it the resource, is held until this returns. A description without a
// "Control_List" is no error and leaves the controls untouched.
int32_t ZCAutomationManager::ReadPageTableControls(ZTControlList& controls)
{
    GUIDescription description(GetAlgorithm());
    if (description.Code() != eNoErr)
        return description.Code();
    for (const XML::CXMLElement* child : *description.Root())
        if (IsNamed(child, "Control_List"))
            if (const int32_t code = ReadXMLControlsListForSavedPageTable(child, controls); code != eNoErr)
                return code;
    return eNoErr;
}

// Builds one table whose pages carry one "ID" each. Without controls the table is still written,
// but has no pages, not even the one for the bypass.
int32_t ZCAutomationManager::WriteDefaultPageTablesToXML(XML::CXMLElement* element)
{
    const auto read = [this](ZTControlList& controls) { return ReadPageTableControls(controls); };
    return AppendBuilt(element, read, [](const ZTControlList& controls) {
        auto layout = std::make_unique<XML::CXMLElement>("PTLayout", "");
        layout->SetAttrib("name", "PageTable 1");
        XML::CXMLElement* table = AddChild(*layout, "PageTable", "");
        table->SetAttrib("pgsz", "1");
        table->SetAttrib("type", "PgTL");
        if (!controls.empty()) {
            int number = 1;
            XML::CXMLElement* page = AddChild(*table, "Page", "");
            page->SetAttrib("num", number);
            AddChild(*page, "ID", kMasterBypass);
            // A skipped control uses up no page number, as the increment comes after the test.
            // Controls A, Dummy and B, with A and B automatable, give page 1 for the bypass, 2 for
            // A and 3 for B.
            for (const auto& control : controls) {
                if (std::strcmp(control->GetNamePtr(), "Dummy") == 0 || !control->GetControlFlag(eAutomatable))
                    continue;
                page = AddChild(*table, "Page", "");
                page->SetAttrib("num", ++number);
                AddChild(*page, "ID", control->GetNamePtr());
            }
        }
        return layout;
    });
}

// Lists the controls that report states, under one "DiscCtrls" element, which is added even when
// it stays empty.
int32_t ZCAutomationManager::WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element)
{
    const auto read = [this](ZTControlList& controls) { return ReadPageTableControls(controls); };
    return AppendBuilt(element, read, [](const ZTControlList& controls) {
        auto discrete = std::make_unique<XML::CXMLElement>("DiscCtrls", "");
        int32_t number = 0;
        for (const auto& control : controls) {
            // Counted before the test, unlike the page numbers above: number - 1 is the control's
            // place in the list whether or not earlier controls were skipped.
            ++number;
            // Zeroed afresh for each control, so a state count from the previous one can't leak
            // in; version and index are filled in before the call.
            ControllerAutomationInfoVer9 info{};
            info.m_Version = 9;
            info.m_Index = number - 1;
            control->GetControlAutomationInfo(&info);
            if (std::strcmp(control->GetNamePtr(), "Dummy") == 0 || info.m_NumStates == 0 ||
                !control->GetControlFlag(eAutomatable))
                continue;
            // The first control in the list goes out under the bypass name in place of its own. If
            // it fails the test above, no bypass entry is written.
            AddChild(*discrete, "CtrlID", number == 1 ? kMasterBypass : control->GetNamePtr());
        }
        return discrete;
    });
}

TOLVA_END_NAMESPACE
