/*
 * Holds one process code description, moves it to and from XML, and answers what it needs on a
 * given processor. ReadFromXML overwrites just the members its elements name, so several reads on
 * one object act as layers. ReadCanRunOn fills m_Cycles, a table indexed by processor model in
 * which -1 marks a model without an entry. CyclesForSpecificProcessor looks a model up there, and
 * DSPReqResForSpecificProcessor copies the members out once that lookup succeeds. The comparison
 * functions for SDSPReqRes come in a strict and an adjustable form.
 */
#include "component/CProcCodeDesc.h"

#include "component/ComponentXML.h"

#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

TOLVA_BEGIN_NAMESPACE
namespace ProcessMemory {
namespace {

using XML::CXMLElement;

bool Named(const CXMLElement* e, const char* name)
{
    return e->GetName() == name;
}

void AppendText(CXMLElement* parent, const char* name, const char* text)
{
    Detail::Adopt(parent, new CXMLElement(name, text));
}

template <class T> void AppendNumber(CXMLElement* parent, const char* name, T value)
{
    Detail::Adopt(parent, new CXMLElement(name, ZCFixedString<31>(value).c_str()));
}

} // namespace

// The buffer list is moved aside, emptied and moved back around the reset. Clearing a vector keeps
// its capacity, so the next fill can reuse the storage instead of allocating.
void SDSPReqRes::ResetAllMembers()
{
    std::vector<sEXT_BUFF> list = std::move(ExternBuffs);
    list.clear();
    *this = SDSPReqRes();
    ExternBuffs = std::move(list);
}

// The strict comparison: unlike CompareDSPReqRes it also counts StructVersion, Status and the two
// idle members.
bool operator==(const SDSPReqRes& a, const SDSPReqRes& b)
{
    return a.StructVersion == b.StructVersion && a.Status == b.Status && a.InternalX == b.InternalX &&
           a.InternalY == b.InternalY && a.InternalP == b.InternalP && a.MaxSampleRate == b.MaxSampleRate &&
           a.TotalInputs == b.TotalInputs && a.SideChainInputs == b.SideChainInputs && a.Outputs == b.Outputs &&
           a.MainInputs == b.MainInputs && a.ExternBuffs == b.ExternBuffs && a.Cycles == b.Cycles &&
           a.ResID == b.ResID && a.Processor == b.Processor && a.IdleResID == b.IdleResID &&
           a.IdleInternalP == b.IdleInternalP;
}

// Compares what two results require. With loose set, InternalP, Cycles and the number of external
// buffers may differ; compareExternal and compareProcessors switch those parts on. Status and the
// idle members play no part.
bool CompareDSPReqRes(const SDSPReqRes& a, const SDSPReqRes& b, bool compareExternal, bool loose,
                      bool compareProcessors)
{
    // The processors are left out of the comparison when both sides have StructVersion 1. If just
    // one side has it, they still count.
    if (compareProcessors && !(a.StructVersion == 1 && b.StructVersion == 1) && a.Processor != b.Processor)
        return false;
    if (a.InternalX != b.InternalX || a.InternalY != b.InternalY || a.TotalInputs != b.TotalInputs ||
        a.SideChainInputs != b.SideChainInputs || a.Outputs != b.Outputs || a.MainInputs != b.MainInputs ||
        a.MaxSampleRate != b.MaxSampleRate || a.ResID != b.ResID)
        return false;
    if (!loose && (a.InternalP != b.InternalP || a.Cycles != b.Cycles))
        return false;
    if (!compareExternal)
        return true;
    if (!loose && a.ExternBuffs.size() != b.ExternBuffs.size())
        return false;
    // In loose mode the order of the arguments matters: b may have more buffers than a, but not
    // fewer. One buffer in a against two in b passes if the first ones agree, while the swapped
    // call fails at i = 1. Alignment is not compared.
    for (std::size_t i = 0; i < a.ExternBuffs.size(); ++i) {
        if (i >= b.ExternBuffs.size())
            return false;
        const sEXT_BUFF &x = a.ExternBuffs[i], &y = b.ExternBuffs[i];
        if (x.memSpace != y.memSpace || x.theSize != y.theSize || x.flags != y.flags || x.accessCount != y.accessCount)
            return false;
    }
    return true;
}

// Unknown elements are skipped, and members without an element keep their values. A null element
// changes nothing.
void CProcCodeDesc::SExternBuffDesc::ReadFromXML(const CXMLElement* element)
{
    if (element == nullptr)
        return;
    for (const CXMLElement* sub : *element) {
        // The two flags are given by the mere presence of their element, whatever its text.
        // Reading can set a flag but not clear one.
        if (Named(sub, "memSpace"))
            XML::ReadFromXML_ZCFourCC(sub, memSpace);
        else if (Named(sub, "theSize"))
            XML::ReadFromXML_Int(sub, theSize);
        else if (Named(sub, "accessCount"))
            XML::ReadFromXML_Int(sub, accessCount);
        else if (Named(sub, "cyclic"))
            flags |= eCyclic;
        else if (Named(sub, "DRAM"))
            flags |= eDRAM;
        else if (Named(sub, "memAlign"))
            XML::ReadFromXML_Int(sub, memAlign);
    }
}

CXMLElement* CProcCodeDesc::SExternBuffDesc::WriteToXML(CXMLElement* element) const
{
    return Detail::WriteGuarded(element, [&] {
        AppendText(element, "memSpace", memSpace.Text().c_str());
        AppendNumber(element, "theSize", theSize);
        AppendNumber(element, "accessCount", accessCount);
        // A flag that is not set writes no element at all, because ReadFromXML would take even an
        // empty one as set.
        if (flags & eCyclic)
            AppendText(element, "cyclic", "");
        if (flags & eDRAM)
            AppendText(element, "DRAM", "");
        AppendNumber(element, "memAlign", memAlign);
    });
}

// Applies one cycle count to each processor model named in the element. Names are looked up within
// m_Family, so the family must already be known, from an earlier sibling element or an earlier
// layer.
void CProcCodeDesc::ReadCanRunOn(const CXMLElement* element)
{
    // Without a CycleCount element the models are still entered, with 0 cycles. That differs from
    // -1, which means the description has no entry for the model.
    int32_t cycles = 0;
    if (const CXMLElement* count = element->SubElement("CycleCount"))
        XML::ReadFromXML_Int(count, cycles);
    for (const CXMLElement* sub : *element) {
        if (!Named(sub, "ProcessorSpecific"))
            continue;
        // A name that gives a negative model is skipped, which also keeps it from being used as an
        // index below.
        const EProcessorSpecific model = NameToProcessorSpecific(m_Family, sub->GetText().c_str());
        if (model < 0)
            continue;
        // The gap is filled with -1, so models that were not named stay without an entry. Naming
        // model 3 first gives a table of four, with -1 at 0 to 2.
        if (m_Cycles.size() <= std::size_t(model))
            m_Cycles.resize(std::size_t(model) + 1, -1);
        m_Cycles[std::size_t(model)] = cycles;
    }
}

// Takes the elements in document order, so for a repeated single value the later one wins.
// External buffers are collected in a list, and CanRunOn elements add to the cycle table left by
// earlier layers.
void CProcCodeDesc::ReadFromXML(const CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Without memory what was read so far stays.
    Detail::NoThrowCode([&] {
        // Local to one call, so each layer that has external buffers replaces the inherited list
        // once and then appends, while a layer without them leaves the list alone.
        bool externalSeen = false;
        for (const CXMLElement* sub : *element) {
            if (Named(sub, "resType")) {
                XML::ReadFromXML_ZCFourCC(sub, m_ResType);
            } else if (Named(sub, "ProcessFunctionName")) {
                m_FunctionName = sub->GetText().c_str();
            } else if (Named(sub, "resID")) {
                XML::ReadFromXML_Int(sub, m_ResID);
            } else if (Named(sub, "States")) {
                XML::ReadFromXML_Int(sub, m_InternalX);
            } else if (Named(sub, "Coefs")) {
                XML::ReadFromXML_Int(sub, m_InternalY);
            } else if (Named(sub, "NumInputs")) {
                XML::ReadFromXML_Int(sub, m_TotalInputs);
            } else if (Named(sub, "InternalP")) {
                XML::ReadFromXML_Int(sub, m_InternalP);
            } else if (Named(sub, "NumSideChainInputs")) {
                XML::ReadFromXML_Int(sub, m_SideChainInputs);
            } else if (Named(sub, "NumOutputs")) {
                XML::ReadFromXML_Int(sub, m_Outputs);
            } else if (Named(sub, "ProcessorFamily")) {
                m_Family = NameToProcessorFamily(sub->GetText().c_str());
            } else if (Named(sub, "MaxSampleRate")) {
                XML::ReadFromXML_Int(sub, m_MaxSampleRate);
            } else if (Named(sub, "MIDIInput")) {
                XML::ReadFromXML_Bool(sub, m_HasMIDIInput);
            } else if (Named(sub, "CanRunOn")) {
                ReadCanRunOn(sub);
            } else if (Named(sub, "ExternalReq")) {
                // The first one of a read replaces the list of an earlier layer.
                if (!externalSeen)
                    m_ExternBuffs.clear();
                externalSeen = true;
                SExternBuffDesc desc;
                desc.ReadFromXML(sub);
                m_ExternBuffs.push_back(desc);
            } else if (Named(sub, "IdleCodeResID")) {
                XML::ReadFromXML_Int(sub, m_IdleResID);
            } else if (Named(sub, "IdleInternalP")) {
                XML::ReadFromXML_Int(sub, m_IdleInternalP);
            } else if (Named(sub, "DSPCode") || Named(sub, "IdleDSPCode")) {
                sub->GetAttrib("resID", m_ResID);
            }
        }
        return eNoErr;
    });
}

CXMLElement* CProcCodeDesc::WriteToXML(CXMLElement* element) const
{
    return Detail::WriteGuarded(element, [&] {
        AppendText(element, "resType", m_ResType.Text().c_str());
        AppendText(element, "ProcessFunctionName", m_FunctionName.c_str());
        AppendNumber(element, "resID", m_ResID);
        AppendNumber(element, "IdleCodeResID", m_IdleResID);
        // The family goes out ahead of the CanRunOn elements, because reading them back needs it
        // to look up the model names.
        AppendText(element, "ProcessorFamily", ProcessorFamilyName(m_Family));
        AppendNumber(element, "States", m_InternalX);
        AppendNumber(element, "Coefs", m_InternalY);
        AppendNumber(element, "InternalP", m_InternalP);
        AppendNumber(element, "IdleInternalP", m_IdleInternalP);
        AppendNumber(element, "NumInputs", m_TotalInputs);
        AppendNumber(element, "NumSideChainInputs", m_SideChainInputs);
        AppendNumber(element, "NumOutputs", m_Outputs);
        AppendNumber(element, "MaxSampleRate", m_MaxSampleRate);
        Detail::Adopt(element, new CXMLElement("MIDIInput", m_HasMIDIInput));
        // Each model gets its own CanRunOn element, as cycle counts can differ between models.
        // Entries of -1 and models not valid for the family are left out.
        for (std::size_t i = 0; i < m_Cycles.size(); ++i) {
            const SProcessorSpec spec(m_Family, EProcessorSpecific(i));
            if (m_Cycles[i] == -1 || !spec.IsValidSpecific())
                continue;
            // The pointer owns the element until release hands it over, so an exception while its
            // children are added does not leak it.
            std::unique_ptr<CXMLElement> canRun(new CXMLElement("CanRunOn", ""));
            AppendText(canRun.get(), "ProcessorSpecific", ProcessorSpecificName(spec));
            // A count of 0 needs no element, since ReadCanRunOn starts from 0.
            if (m_Cycles[i] != 0)
                AppendNumber(canRun.get(), "CycleCount", m_Cycles[i]);
            Detail::Adopt(element, canRun.release());
        }
        for (const SExternBuffDesc& desc : m_ExternBuffs)
            Detail::AddWritten(element, "ExternalReq", [&](CXMLElement* e) { return desc.WriteToXML(e); });
    });
}

bool CProcCodeDesc::operator==(const CProcCodeDesc& o) const
{
    return m_ResType == o.m_ResType && m_ResID == o.m_ResID && m_FunctionName == o.m_FunctionName &&
           m_Family == o.m_Family && m_InternalX == o.m_InternalX && m_InternalY == o.m_InternalY &&
           m_InternalP == o.m_InternalP && m_MaxSampleRate == o.m_MaxSampleRate && m_TotalInputs == o.m_TotalInputs &&
           m_SideChainInputs == o.m_SideChainInputs && m_Outputs == o.m_Outputs && m_ExternBuffs == o.m_ExternBuffs &&
           m_Cycles == o.m_Cycles && m_IdleResID == o.m_IdleResID && m_IdleInternalP == o.m_IdleInternalP &&
           m_HasMIDIInput == o.m_HasMIDIInput;
}

// Prefers the entry of the wanted model and falls back to entry 0. With cycles {120, -1, 90},
// model 2 gives 90, while models 1 and 5 give 120 with found.specific set to 0. Returns false with
// cycles at -1 when the family differs or neither entry exists.
bool CProcCodeDesc::CyclesForSpecificProcessor(const SProcessorSpec& wanted, SProcessorSpec& found, int& cycles) const
{
    cycles = -1;
    if (m_Family != wanted.family)
        return false;
    found.family = wanted.family;
    // As an unsigned number a negative model becomes very large, fails the size test and ends up
    // at the fallback.
    const uint32_t model = static_cast<uint32_t>(wanted.specific);
    if (model < m_Cycles.size() && m_Cycles[model] != -1) {
        found.specific = wanted.specific;
        cycles = m_Cycles[model];
    } else if (!m_Cycles.empty() && m_Cycles[0] != -1) {
        found.specific = 0;
        cycles = m_Cycles[0];
    }
    return cycles != -1;
}

// Without a usable entry only Status and Cycles are written, and the other members of out keep
// what the caller had in them. Cycles of -1 marks that case.
void CProcCodeDesc::DSPReqResForSpecificProcessor(const SProcessorSpec& wanted, SDSPReqRes& out) const
{
    SProcessorSpec found;
    int cycles = -1;
    out.Status = 0;
    if (!CyclesForSpecificProcessor(wanted, found, cycles)) {
        out.Cycles = -1;
        return;
    }
    // Reports the processor that was asked for, even if the cycles came from the fallback entry 0.
    out.Processor = wanted;
    out.InternalX = m_InternalX;
    out.InternalY = m_InternalY;
    out.InternalP = m_InternalP;
    out.MaxSampleRate = m_MaxSampleRate;
    out.TotalInputs = m_TotalInputs;
    out.SideChainInputs = m_SideChainInputs;
    out.Outputs = m_Outputs;
    out.MainInputs = MainInputs();
    out.ResID = m_ResID;
    out.IdleResID = m_IdleResID;
    out.IdleInternalP = m_IdleInternalP;
    // The caller's list is replaced only if this description has buffers of its own.
    if (!m_ExternBuffs.empty()) {
        out.ExternBuffs.clear();
        for (const SExternBuffDesc& d : m_ExternBuffs) {
            sEXT_BUFF b;
            b.memSpace = d.memSpace.Value();
            b.theSize = d.theSize;
            b.flags = d.flags;
            b.accessCount = d.accessCount;
            b.memAlign = d.memAlign;
            out.ExternBuffs.push_back(b);
        }
    }
    out.Cycles = cycles;
}

uint32_t CProcCodeDesc::ExtAccessCount() const
{
    uint32_t sum = 0;
    for (const SExternBuffDesc& d : m_ExternBuffs)
        sum += d.accessCount;
    return sum;
}

// Takes the lowest model number that has an entry, so {-1, 40, 90} gives model 1. The family is
// set even when the result is false.
bool CProcCodeDesc::FindWeakestProcessor(SProcessorSpec& weakest) const
{
    weakest.family = m_Family;
    for (std::size_t i = 0; i < m_Cycles.size(); ++i)
        if (m_Cycles[i] != -1) {
            weakest.specific = EProcessorSpecific(i);
            return true;
        }
    return false;
}

} // namespace ProcessMemory
TOLVA_END_NAMESPACE
