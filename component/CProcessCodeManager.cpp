/*
 * Builds the process code descriptions of a component from two XML resources and answers processor
 * and memory questions from the resulting list. The trees are narrowed by component subtype and
 * then type to a set of description IDs; the descriptions not marked final are layered into a
 * base, and each final one on top of it becomes an entry of m_Descs. m_ResBase has to be set
 * before the trees are read, because it is written into their resource IDs at that point. Queries
 * walk m_Descs in order, so that order decides between several matches.
 */
#include "component/CProcessCodeManager.h"

#include "component/ComponentXML.h"
#include "files/ZCResKey.h"
#include "files/ZCStRes.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformConstants.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace {

using XML::CXMLElement;

// One matching child is enough, so an element may list several alternatives under the same name.
// The child's text is passed to match first and the wanted text second.
bool HasChildWithText(const CXMLElement& element, const char* name, bool (*match)(const char*, const char*),
                      const char* wanted)
{
    for (const CXMLElement* sub : element)
        if (sub->GetName() == name && match(sub->GetText().c_str(), wanted))
            return true;
    return false;
}

bool Equal(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Keeps the sub-elements of list for which keep answers true.
template <class Keep> void KeepOnly(CXMLElement& list, const Keep& keep)
{
    // Works in place: kept pointers move to the front in their old order and rejected elements are
    // deleted. The final resize drops the leftover slots, which would otherwise hold stale or
    // duplicate pointers.
    CXMLElement::SubElementVec& subs = list.GetSubElements();
    std::size_t kept = 0;
    for (CXMLElement* sub : subs) {
        if (keep(*sub))
            subs[kept++] = sub;
        else
            delete sub;
    }
    subs.resize(kept);
}

// Moves the named children of every element of from, in order, to the end of to.
void MoveChildrenOfAll(CXMLElement& from, CXMLElement& to, const char* name)
{
    for (CXMLElement* sub : from)
        XML::MoveChildElementsByName(sub, &to, name);
}

// Moves the descriptions whose "ID" equals the text of each ID element in turn.
void MoveDescriptionsByID(CXMLElement& ids, CXMLElement& descriptions, CXMLElement& to)
{
    // The IDs drive the outer loop, so the result follows their order and not that of the
    // descriptions. This fixes the order of the layers later on. A repeated ID finds nothing the
    // second time, as its descriptions have already moved.
    for (const CXMLElement* id : ids) {
        const ZCFixedString<127> wanted(id->GetText().c_str());
        CXMLElement::SubElementVec& subs = descriptions.GetSubElements();
        // Room first: a description must not end up in both lists.
        to.GetSubElements().reserve(to.GetSubElements().size() + subs.size());
        std::size_t kept = 0;
        for (CXMLElement* desc : subs) {
            ZCFixedString<255> value;
            if (desc->GetAttrib("ID", value) && value == wanted)
                to.push_back(desc);
            else
                subs[kept++] = desc;
        }
        subs.resize(kept);
    }
}

// Fills in the placeholders in the whole subtree. With base 3000, "ResBase" becomes "3000" and
// "-ResBase" becomes "-3000"; other texts stay as they are.
void ReplaceResBase(CXMLElement& element, int16_t base)
{
    if (element.GetName() == "resID") {
        if (element.GetText() == "ResBase")
            element.SetText(ZCFixedString<15>(base).c_str());
        else if (element.GetText() == "-ResBase")
            element.SetText(ZCFixedString<15>(-int(base)).c_str());
    }
    for (CXMLElement* sub : element)
        ReplaceResBase(*sub, base);
}

int GetFilteredCopy(RM::ZCResContainerUser& user, int16_t id, std::unique_ptr<CXMLElement>& copy)
{
    CXMLElement* tree = nullptr;
    const int code = GetXMLResource(user, ZCResKey("ProcessXML", id), tree);
    if (code != eNoErr)
        return code;
    // Filtering removes elements, so it is done on a copy and the tree obtained from the resource
    // stays unchanged.
    copy.reset(new (std::nothrow) CXMLElement(*tree));
    if (!copy)
        return eMemNewFailed;
    FilterXMLElementsByAttribute(*copy, "OS", Platform::kOperatingSystemText);
    return eNoErr;
}

} // namespace

// A question mark on either side stands for exactly one character, so "ab?d" matches "abcd" but
// "ab?" does not. A null text matches nothing.
bool MatchCodeTextWithWildcards(const char* pattern, const char* text)
{
    if (pattern == nullptr || text == nullptr || std::strlen(pattern) != std::strlen(text))
        return false;
    for (; *pattern != '\0'; ++pattern, ++text)
        if (*pattern != *text && *pattern != '?' && *text != '?')
            return false;
    return true;
}

CProcessCodeManager::CProcessCodeManager(const CProcessCodeManager& other)
    : CXMLable(other), m_Descs(other.m_Descs), m_ResBase(other.m_ResBase)
{
}

CProcessCodeManager& CProcessCodeManager::operator=(const CProcessCodeManager& other)
{
    m_Descs = other.m_Descs;
    m_ResBase = other.m_ResBase;
    return *this;
}

CProcessCodeManager::~CProcessCodeManager() = default;

// Covers the same two members that copying takes over. The component info and the external memory
// names do not count.
bool CProcessCodeManager::operator==(const CProcessCodeManager& other) const
{
    return m_ResBase == other.m_ResBase && m_Descs == other.m_Descs;
}

// Both resources have to load; an error from either is returned before any description is added.
int CProcessCodeManager::ReadProcCodeDescForComponent(TolvaComponentInfo& info, RM::ZCResContainerUser& user)
{
    return Detail::NoThrowCode([&] {
        std::unique_ptr<CXMLElement> first, second;
        int code = GetFilteredCopy(user, 1000, first);
        if (code != eNoErr)
            return code;
        code = GetFilteredCopy(user, 1001, second);
        if (code != eNoErr)
            return code;
        code = ReadProcCodeDescForComponentFromXMLTrees(info, *first, *second);
        // The info is kept only after a successful read. GetExternalMemoryName builds its default
        // names from it.
        if (code == eNoErr)
            m_Info = info;
        return code;
    });
}

// Consumes both trees, since the elements it needs are moved out of them. New descriptions are
// appended to m_Descs, and those already there stay.
int CProcessCodeManager::ReadProcCodeDescForComponentFromXMLTrees(TolvaComponentInfo& info, CXMLElement& first,
                                                                  CXMLElement& second)
{
    // An invalid second tree counts as success with nothing to add, whereas an invalid first tree
    // is merely skipped below.
    if (!second.IsValid())
        return eNoErr;
    return Detail::NoThrowCode([&] {
        CXMLElement subComponents("SubComponentList", ""), descriptions("ProcessCodeDescriptionList", "");
        for (CXMLElement* tree : {&first, &second}) {
            if (!tree->IsValid())
                continue;
            XML::MoveChildElementsByName(tree, &subComponents, "SubComponent");
            XML::MoveChildElementsByName(tree, &descriptions, "ProcessCodeDescription");
        }
        const ZCFixedString<4> subType = info.componentSubType.Text();
        const ZCFixedString<4> type = info.componentType.Text();
        // The subtype may contain wildcards, but the type check on the matches below is exact.
        KeepOnly(subComponents, [&](const CXMLElement& s) {
            return HasChildWithText(s, "SubComponentType", MatchCodeTextWithWildcards, subType.c_str());
        });
        CXMLElement matches("ProcessCodeMatchList", "");
        MoveChildrenOfAll(subComponents, matches, "ProcessCodeMatch");
        KeepOnly(matches, [&](const CXMLElement& m) { return HasChildWithText(m, "thng", Equal, type.c_str()); });

        CXMLElement layerIDs("tempProcessDescriptionIDs", ""), finalIDs("finalProcessDescriptionIDs", "");
        MoveChildrenOfAll(matches, layerIDs, "ProcessCodeDescriptionID");
        // Splits the IDs: those whose "final" attribute is exactly "yes" go to finalIDs, and the
        // rest are packed together in place as layers.
        CXMLElement::SubElementVec& ids = layerIDs.GetSubElements();
        std::size_t kept = 0;
        for (CXMLElement* id : ids) {
            std::string final;
            if (id->GetAttrib("final", final) && final == "yes")
                finalIDs.push_back(id);
            else
                ids[kept++] = id;
        }
        ids.resize(kept);

        CXMLElement layers("tempProcessCodeDescriptionList", ""), finals("finalProcessCodeDescriptionList", "");
        // Layers are taken first, so a description whose ID is listed both ways is used as a layer
        // and is no longer available as a final one.
        MoveDescriptionsByID(layerIDs, descriptions, layers);
        MoveDescriptionsByID(finalIDs, descriptions, finals);
        ReplaceResBase(layers, m_ResBase);
        ReplaceResBase(finals, m_ResBase);

        // Later layers override earlier ones, and a final description overrides them all. If the
        // layers give States as 4 and then 8 and the final one has none, the entry gets 8. Without
        // a final description no entry is made.
        ProcessMemory::CProcCodeDesc base;
        for (const CXMLElement* layer : layers)
            base.ReadFromXML(layer);
        for (const CXMLElement* final : finals) {
            ProcessMemory::CProcCodeDesc desc(base);
            desc.ReadFromXML(final);
            m_Descs.push_back(desc);
        }
        return eNoErr;
    });
}

// Changes every description with this resource ID, as several may share the same code.
void CProcessCodeManager::FixCodeNum(int16_t resID, int code)
{
    for (ProcessMemory::CProcCodeDesc& d : m_Descs)
        if (d.ResID_() == resID)
            d.InternalP() = uint32_t(code);
}

void CProcessCodeManager::FixIdleCodeNum(int16_t idleResID, int code)
{
    for (ProcessMemory::CProcCodeDesc& d : m_Descs)
        if (d.IdleResID_() == idleResID)
            d.IdleInternalP() = uint32_t(code);
}

// An exact match ends the search at once. A fallback to model 0 is remembered in found while the
// search goes on, so found may hold the fallback of a later description.
bool CProcessCodeManager::CanRunOnSpecificProcessor(const SProcessorSpec& wanted, SProcessorSpec& found) const
{
    bool any = false;
    for (const ProcessMemory::CProcCodeDesc& d : m_Descs) {
        SProcessorSpec here;
        int cycles = -1;
        if (!d.CyclesForSpecificProcessor(wanted, here, cycles))
            continue;
        found = here;
        any = true;
        if (here == wanted)
            return true;
    }
    return any;
}

bool CProcessCodeManager::FindWeakestProcessor(SProcessorSpec& weakest) const
{
    SProcessorSpec w;
    bool f = false;
    for (const ProcessMemory::CProcCodeDesc& d : m_Descs) {
        SProcessorSpec s;
        if (!d.FindWeakestProcessor(s))
            continue;
        if (!f)
            w = s;
        f = WeakerProcessor(w, s, w);
    }
    // The result is worked out in a local variable, so the caller's value stays untouched when
    // nothing is found.
    if (f)
        weakest = w;
    return f;
}

// Takes the first description that can run on the processor, even by its fallback entry, and does
// not look further for an exact one as CanRunOnSpecificProcessor does. out is left alone on false.
bool CProcessCodeManager::GetDSPReqResForSpecificProcessor(const SProcessorSpec& processor,
                                                           ProcessMemory::SDSPReqRes& out) const
{
    for (const ProcessMemory::CProcCodeDesc& d : m_Descs) {
        SProcessorSpec found;
        int cycles = -1;
        if (d.CyclesForSpecificProcessor(processor, found, cycles)) {
            d.DSPReqResForSpecificProcessor(processor, out);
            return true;
        }
    }
    return false;
}

// A name that was set wins, even an empty one. Otherwise the name is built from type, subtype and
// index: "abcd", "efgh" and 2 give "tlExtMem_abcd_efgh_2". Equal components therefore get equal
// names for the same index.
void CProcessCodeManager::GetExternalMemoryName(unsigned index, ZCFixedStringBase& name) const
{
    auto it = m_ExternalNames.find(index);
    if (it != m_ExternalNames.end()) {
        name = it->second;
        return;
    }
    name = "tlExtMem_";
    name << m_Info.componentType.Text() << "_" << m_Info.componentSubType.Text() << "_" << index;
}

void CProcessCodeManager::SetExternalMemoryName(unsigned index, const char* name)
{
    Detail::NoThrowCode([&] {
        // A null name is stored as an empty one, since a string cannot be built from a null
        // pointer. The entry still replaces the built name.
        m_ExternalNames[index] = name != nullptr ? name : "";
        return eNoErr;
    });
}

// Reads the form that WriteToXML produces. Each description starts from defaults, without the
// layering used for component resources, and is appended to the list.
void CProcessCodeManager::ReadFromXML(const CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Without memory the descriptions read so far stay.
    Detail::NoThrowCode([&] {
        for (const CXMLElement* sub : *element) {
            if (sub->GetName() == "resBase") {
                XML::ReadFromXML_Int(sub, m_ResBase);
            } else if (sub->GetName() == "ProcessCodeDescription") {
                ProcessMemory::CProcCodeDesc desc;
                desc.ReadFromXML(sub);
                m_Descs.push_back(desc);
            }
        }
        return eNoErr;
    });
}

// Stores the resource base and the finished descriptions. The component info and the external
// memory names are not written.
CXMLElement* CProcessCodeManager::WriteToXML(CXMLElement* element) const
{
    return Detail::WriteGuarded(element, [&] {
        Detail::Adopt(element, new CXMLElement("resBase", ZCFixedString<15>(m_ResBase).c_str()));
        for (const ProcessMemory::CProcCodeDesc& d : m_Descs)
            Detail::AddWritten(element, "ProcessCodeDescription", [&](CXMLElement* e) { return d.WriteToXML(e); });
    });
}

TOLVA_END_NAMESPACE
