/*
 * Keeps an ordered list of component descriptors, with lookup, removal, sorting, renaming and
 * exchange with XML, and builds such descriptors from a plugin's XML resource. Lookups walk the
 * list from the front and stop at the first match, so the order set by Add and Sort decides which
 * of several equal descriptors is found. Indexes are positions and hold only until the list is
 * next changed. SubCompTypeScanner fills a plain vector instead, using the plugin's own descriptor
 * as the template for each entry.
 */
#include "scanner/ZCTolvaComponentInfoList.h"

#include "files/ZCResKey.h"
#include "files/ZCStRes.h"
#include "foundation/ZCFeatureFlagsScanner.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "xml/CXMLElement.h"
#include "xml/XMLResource.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

TOLVA_BEGIN_NAMESPACE

ZCPluginUniqueID::ZCPluginUniqueID() : m_SubType(ZCFourCC::kAnyCode), m_Vendor("Tolva") {}

// The component type is not part of the id, so descriptors that differ only in type have equal
// ids.
ZCPluginUniqueID::ZCPluginUniqueID(const TolvaComponentInfo& info)
    : m_SubType(info.componentSubType), m_Vendor(info.vendorName)
{
}

ZCPluginUniqueID::ZCPluginUniqueID(ZCFourCC subType, const char* vendor) : m_SubType(subType), m_Vendor(vendor) {}

// A cleared id is not equal to a default-constructed one, whose vendor is not empty.
void ZCPluginUniqueID::clear()
{
    m_SubType = ZCFourCC(ZCFourCC::kAnyCode);
    m_Vendor.clear();
}

bool ZCPluginUniqueID::operator==(const ZCPluginUniqueID& other) const
{
    return m_SubType.Value() == other.m_SubType.Value() && m_Vendor.compare(other.m_Vendor) == 0;
}

// Orders by sub type first and by vendor only within equal sub types, using the same two fields as
// the equality test.
bool ZCPluginUniqueID::operator<(const ZCPluginUniqueID& other) const
{
    if (m_SubType.Value() != other.m_SubType.Value())
        return m_SubType.Value() < other.m_SubType.Value();
    // strcmp compares as unsigned characters; a shorter prefix comes first.
    return std::strcmp(m_Vendor.c_str(), other.m_Vendor.c_str()) < 0;
}

ZCTolvaComponentInfoList::~ZCTolvaComponentInfoList() = default;

void ZCTolvaComponentInfoList::Add(const TolvaComponentInfo& info)
{
    Detail::NoThrowCode([&] {
        m_Vec.push_back(info);
        return eNoErr;
    });
}

// The other list's entries go in front: adding [a, b] to [c] gives [a, b, c]. The result is built
// aside and swapped in, so a failed copy leaves this list as it was.
void ZCTolvaComponentInfoList::Add(const ZCTolvaComponentInfoList& other)
{
    Detail::NoThrowCode([&] {
        // Copied first, so adding a list to itself doubles it.
        VecType joined(other.m_Vec);
        joined.insert(joined.end(), m_Vec.begin(), m_Vec.end());
        m_Vec.swap(joined);
        return eNoErr;
    });
}

// The output is written only when both codes match; on ePluginSubComponentNotFound it keeps its
// old content.
int ZCTolvaComponentInfoList::GetTolvaComponentInfo(ZCFourCC type, ZCFourCC subType, TolvaComponentInfo& out) const
{
    return Detail::NoThrowCode([&] {
        for (const TolvaComponentInfo& info : m_Vec)
            if (info.componentType.Value() == type.Value() && info.componentSubType.Value() == subType.Value()) {
                out = info;
                return eNoErr;
            }
        return ePluginSubComponentNotFound;
    });
}

unsigned ZCTolvaComponentInfoList::GetTolvaComponentIndex(ZCFourCC subType) const
{
    for (std::size_t i = 0; i < m_Vec.size(); ++i)
        if (m_Vec[i].componentSubType.Value() == subType.Value())
            return static_cast<unsigned>(i);
    return kNotFound;
}

// Tells apart descriptors that share a sub type but come from different vendors, where
// GetTolvaComponentIndex would stop at the first.
unsigned ZCTolvaComponentInfoList::GetTolvaComponentIndexByID(const ZCPluginUniqueID& id) const
{
    for (std::size_t i = 0; i < m_Vec.size(); ++i)
        if (ZCPluginUniqueID(m_Vec[i]) == id)
            return static_cast<unsigned>(i);
    return kNotFound;
}

unsigned ZCTolvaComponentInfoList::FilterOut(ZCFourCC type)
{
    // Descriptors are copied when moved up, so a failed copy ends the removal.
    const std::size_t before = m_Vec.size();
    Detail::NoThrowCode([&] {
        // Moves the kept descriptors up in their old order, then cuts off the tail. The drop in
        // size is the number removed: two matches among five leave three and return 2.
        m_Vec.erase(
            std::remove_if(m_Vec.begin(), m_Vec.end(),
                           [&](const TolvaComponentInfo& info) { return info.componentType.Value() == type.Value(); }),
            m_Vec.end());
        return eNoErr;
    });
    return static_cast<unsigned>(before - m_Vec.size());
}

void ZCTolvaComponentInfoList::RemoveSubComponentInfo(ZCFourCC subType)
{
    // A sub type that is not found arrives as kNotFound and relies on the range check in the
    // called method.
    RemoveTolvaComponentInfo(GetTolvaComponentIndex(subType));
}

void ZCTolvaComponentInfoList::RemoveTolvaComponentInfo(unsigned index)
{
    if (index < m_Vec.size())
        Detail::NoThrowCode([&] {
            // Everything behind the removed entry moves down by one, so indexes fetched earlier
            // have to be looked up again.
            m_Vec.erase(m_Vec.begin() + index);
            return eNoErr;
        });
}

void ZCTolvaComponentInfoList::Sort()
{
    Detail::NoThrowCode([&] {
        std::stable_sort(m_Vec.begin(), m_Vec.end(), [](const TolvaComponentInfo& a, const TolvaComponentInfo& b) {
            // Compares bytes, so capitals sort before small letters: "Zoom" comes before "alpha".
            // Sub type and then type settle equal names, and entries equal in all three keep their
            // order.
            const int byName = std::strcmp(a.shortName.c_str(), b.shortName.c_str());
            if (byName != 0)
                return byName < 0;
            if (a.componentSubType.Value() != b.componentSubType.Value())
                return a.componentSubType.Value() < b.componentSubType.Value();
            return a.componentType.Value() < b.componentType.Value();
        });
        return eNoErr;
    });
}

// Extends the names in place, so a second call would append the layout again.
void ZCTolvaComponentInfoList::AddMonoStereoToNames()
{
    for (TolvaComponentInfo& info : m_Vec) {
        const ProcessMemory::CProcCodeDesc& desc = info.compProcCodeDesc;
        // Side chain inputs do not count for the layout: 3 inputs with 1 side chain are named as
        // 2. The subtraction is unsigned, so the side chain count must not exceed the total.
        const unsigned inputs = unsigned(desc.TotalInputs()) - unsigned(desc.SideChainInputs());
        AddMonoStereoToPluginName(info.shortName, inputs, unsigned(desc.Outputs()));
    }
}

// Changes sub types and names in place, so repeated calls add up. A null suffix leaves the names
// alone; otherwise it is appended after a blank.
void ZCTolvaComponentInfoList::AdjustToMorrow(ZCFourCC type, int offset, const char* suffix)
{
    for (TolvaComponentInfo& info : m_Vec) {
        if (info.componentType.Value() != type.Value())
            continue;
        info.componentSubType = OffsetOSTypeAlphanumerically(info.componentSubType, offset);
        if (suffix != nullptr)
            info.shortName.append(" ").append(suffix);
    }
}

// Appends to what the list already holds, and passes over children with other names.
void ZCTolvaComponentInfoList::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        for (XML::CXMLElement* child : *element) {
            if (child == nullptr || child->GetName().compare("TolvaComponentInfo") != 0)
                continue;
            // A fresh descriptor for each child, so nothing read from one element carries over
            // into the next.
            TolvaComponentInfo info;
            Read_TolvaComponentInfo_FromXML(child, info);
            m_Vec.push_back(info);
        }
        return eNoErr;
    });
}

XML::CXMLElement* ZCTolvaComponentInfoList::WriteToXML(XML::CXMLElement* element) const
{
    if (element == nullptr)
        return nullptr;
    Detail::NoThrowCode([&] {
        for (const TolvaComponentInfo& info : m_Vec) {
            // Owned here while the descriptor is being written, so an exception in that step frees
            // it; afterwards the element takes over the pointer.
            auto child = std::make_unique<XML::CXMLElement>("TolvaComponentInfo", "");
            Write_TolvaComponentInfo_ToXML(info, child.get());
            element->push_back(child.release());
        }
        return eNoErr;
    });
    return element;
}

// Appends the channel layout, shortened when the name's buffer is nearly full. With ample room, 2
// in and 2 out give "EQ Stereo", and 1 in and 2 out give "EQ Mono/Stereo". The name stays
// unchanged when fewer than 4 characters are free.
void AddMonoStereoToPluginName(ZCFixedStringBase& name, unsigned inputs, unsigned outputs)
{
    // Indexed by channel count. 1 and 2 are handled by their own cases, and a null entry such as 3
    // is shown as "?".
    static const char* const kLayouts[] = {nullptr, nullptr, nullptr, nullptr, "Quad", "5.0", "5.1", "7.0", "7.1"};
    if (name.size() + 4 > name.capacity()) // fewer than 3 free after the blank's own room
        return;
    // Measured before the blank is appended, hence the 1 taken off. It stays fixed, while room()
    // gives what is left at the time of the call.
    const unsigned free = name.capacity() - name.size() - 1;
    const auto room = [&] { return name.capacity() - name.size(); };
    bool bracket = false;
    name.append(" ");
    switch (inputs) {
    case 0:
        break;
    case 1:
        // With 7 characters free, 1 in and 2 out become "[M/S]". With 8 free the result is
        // "Mono/S", because only 3 are left after the slash.
        if ((outputs == 1 && free < 4) || free < 8) {
            name.append("[M");
            bracket = true;
        } else
            name.append("Mono");
        break;
    case 2:
        if ((outputs == 2 && free < 6) || free < 10) {
            name.append("[S");
            bracket = true;
        } else
            name.append("Stereo");
        break;
    default:
        // The range test must come before the table access: 6 gives "5.1", while 12 gives "?".
        name.append(inputs <= 8 && kLayouts[inputs] ? kLayouts[inputs] : "?");
        break;
    }
    if (inputs != outputs) {
        // Without inputs only the output side is named, so 0 in and 2 out give "Stereo" with no
        // slash.
        if (inputs != 0)
            name.append("/");
        switch (outputs) {
        case 1:
            name.append(room() > 3 ? "Mono" : "M");
            break;
        case 2:
            name.append(room() > 5 ? "Stereo" : "S");
            break;
        default:
            name.append(outputs <= 8 && kLayouts[outputs] ? kLayouts[outputs] : "?");
            break;
        }
    }
    if (bracket)
        name.append("]");
}

// Appends one descriptor for each pairing of a SubComponentType with an accepted "thng" in the
// same SubComponent: 2 types and 3 things give 6. The vector is not cleared first.
int SubCompTypeScanner::BuildSubComponentList(RM::ZCResContainerUser& user, std::vector<TolvaComponentInfo>& out) const
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement* loaded = nullptr;
        if (const int err = GetXMLResource(user, ZCResKey("ProcessXML", 1001), loaded))
            return err;
        if (loaded == nullptr)
            return eMemNullPointer;
        // Tested before the tree's own error, so a tree without children is reported as
        // eXMLTreeEmpty even if it also carries an error code.
        if (loaded->empty())
            return eXMLTreeEmpty;
        if (const int err = loaded->GetError())
            return err;
        // The resource's tree is shared: its children are moved on a copy.
        XML::CXMLElement root(*loaded);
        XML::CXMLElement subComponents("SubComponentList", "");
        XML::MoveChildElementsByName(&root, &subComponents, "SubComponent");

        const ZCFixedString<4> affiliation = m_Info.componentAffiliation.Text();
        auto& list = subComponents.GetSubElements();
        // Removes sub components that block this plugin's affiliation. The list holds raw
        // pointers, so each element is deleted by hand, and erase supplies the next position.
        for (auto it = list.begin(); it != list.end();) {
            ZCFixedString<255> blocked;
            if ((*it)->GetAttrib("BlockAffiliation", blocked) && blocked.compare(affiliation) == 0) {
                delete *it;
                it = list.erase(it);
            } else
                ++it;
        }

        // Read at the first flag asked for: most descriptions name none.
        std::optional<ZCFeatureFlagsScanner> flagsFile;
        auto enabled = [&flagsFile](const char* flag) {
            if (!flagsFile)
                flagsFile.emplace();
            return flagsFile->IsFeatureFlagEnabled(flag, false);
        };
        for (XML::CXMLElement* sub : list) {
            XML::CXMLElement types("SubComponentTypeList", "");
            // Moved out of the sub component, so the types stand in a list of their own while the
            // loop below goes through its remaining children.
            XML::MoveChildElementsByName(sub, &types, "SubComponentType");
            for (const XML::CXMLElement* type : types) {
                // Begins as a copy of the plugin's descriptor, so whatever the XML does not give,
                // such as a missing Name, keeps the plugin's value.
                TolvaComponentInfo info(m_Info);
                ZCFixedString<255> name;
                if (type->GetAttrib("Name", name))
                    info.shortName = name.c_str();
                XML::ReadFromXML_ZCFourCC(type, info.componentSubType);
                for (const XML::CXMLElement* match : *sub) {
                    if (match->GetName().compare("ProcessCodeMatch") != 0)
                        continue;
                    for (const XML::CXMLElement* child : *match) {
                        if (child->GetName().compare("thng") == 0) {
                            ZCFixedString<255> flag;
                            // A disabled flag on a "thng" drops that one alone; the loop goes on
                            // with its siblings.
                            if (child->GetAttrib("FeatureFlag", flag) && !enabled(flag.c_str()))
                                continue;
                            XML::ReadFromXML_ZCFourCC(child, info.componentType);
                            out.push_back(info);
                        } else if (child->GetName().compare("FeatureFlag") == 0) {
                            // A disabled ShowSubComp flag ends this ProcessCodeMatch only. Order
                            // matters: things listed before the flag have already been added,
                            // those after it are left out.
                            ZCFixedString<255> kind;
                            if (child->GetAttrib("Type", kind) && kind.compare("ShowSubComp") == 0 &&
                                !enabled(child->GetText().c_str()))
                                break;
                        }
                    }
                }
            }
        }
        return eNoErr;
    });
}

TOLVA_END_NAMESPACE
