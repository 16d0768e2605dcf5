/*
 * Converts a CPresetInfo and its records to an XML element tree and back. Writing is one pass that
 * ends with a check of the tree's text. Reading takes two passes in a fixed order: the header
 * reader appends one sPresetData for each "PresetData" element and creates its plug-in blocks,
 * then the data reader walks the same elements, pairs each with a record through RecordPairing,
 * and fills in values, controls and block contents. The data reader creates no records, so without
 * the header pass it has nothing to fill. Parameter values travel as separated text, where "*" and
 * "R" stand in for numbers.
 */
#include "presets/model/CPresetInfoXML.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUNumberText.h"
#include "foundation/ZUStringConversions.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// The position is the event type less one, so type 4 is "Control Change". These texts are what
// gets stored and what MIDIEventTypeFromName compares against, so changing the order or the
// spelling changes how stored controls read back.
const char* const kMIDIEventTypeNames[] = {
    "Note Off",           "Note On",          "Polyphonic Key Pressure",
    "Control Change",     "Program Change",   "Channel Pressure",
    "Pitch Wheel Change", "System Exclusive", "Universal RealTime System Exclusive"};

// Fixed texts may end inside a character where they were cut at their capacity.
std::size_t CompleteLength(const ZCFixedStringBase& text)
{
    return XML::Utf8CompleteLength(text.c_str(), text.size());
}

void AddTextAttrib(XML::CXMLElement* element, const char* name, const ZCFixedStringBase& text)
{
    element->AddAttrib(name, text.c_str(), CompleteLength(text));
}

// Appends the child to the parent and returns it so that the caller can go on filling it in. The
// returned pointer is only for access; the caller must not delete it.
XML::CXMLElement* AddChild(XML::CXMLElement* parent, XML::CXMLElement* child)
{
    // The child has an owner until the parent has taken it. If push_back throws, the child is
    // freed here instead of being lost.
    std::unique_ptr<XML::CXMLElement> owned(child);
    parent->push_back(owned.get());
    return owned.release();
}

// Empty texts produce no child at all. On reading, a missing child leaves the preset's text
// untouched, so an empty text cannot clear one that is already set.
void AddTextChild(XML::CXMLElement* parent, const char* name, const ZCFixedStringBase& text)
{
    if (!text.empty())
        AddChild(parent, new XML::CXMLElement(name, text.c_str(), CompleteLength(text)));
}

// Returns nullptr for a value outside the three known ones, and WritePresetData then leaves the
// "Setup" attribute out altogether.
const char* SetupText(EPluginSetup setup)
{
    switch (int(setup)) {
    case 0:
        return "SETUP_A";
    case 1:
        return "SETUP_B";
    case -1:
        return "CURRENT";
    default:
        return nullptr;
    }
}

// "Setup" attribute of the readers: any text but the two setups is the current one.
bool ReadSetupAttrib(const XML::CXMLElement* element, EPluginSetup& setup)
{
    ZCFixedString<63> text;
    if (!element->GetAttrib("Setup", text))
        return false;
    if (text == "SETUP_A")
        setup = eSetupA;
    else if (text == "SETUP_B")
        setup = eSetupB;
    else
        setup = eCurrentSetup;
    return true;
}

// The flag list may be shorter than the value list; values past its end count as plain given
// numbers.
int32_t FlagAt(const sPresetData& record, std::size_t i)
{
    return i < record.m_ValueFlags.size() ? record.m_ValueFlags[i] : sPresetData::kValueGiven;
}

// Gives the token to write in place of a number, or nullptr when the number itself is to be
// written. ReadValues recognises the same two tokens, so both places must change together.
const char* MarkerOf(int32_t flag)
{
    return flag == sPresetData::kValueIgnored ? "*" : flag == sPresetData::kValueR ? "R" : nullptr;
}

void AppendNumber(std::string& text, double value)
{
    char scratch[kNumberTextScratch];
    const std::size_t n = FormatDoubleGeneral(scratch, sizeof scratch, value, 20);
    text.append(scratch, n);
}

// Digits are produced from the lowest upwards, so the buffer is filled from its end towards its
// start. The longest result, "-2147483648", takes 11 of the 16 characters.
void AppendInt(std::string& text, int32_t value)
{
    char scratch[16];
    char* end = scratch + sizeof scratch;
    char* p = end;
    // Negating as unsigned also covers the smallest int32_t, whose positive counterpart does not
    // fit the signed type: -2147483648 becomes the magnitude 2147483648.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    text.append(p, std::size_t(end - p));
}

// Writes one token for each state, so positions survive a round trip. States 3, 0, -1 with the
// middle one flagged as ignored give "3 * -1".
std::string StatesText(const sPresetData& record)
{
    std::string text;
    text.reserve(record.m_States.size() * 5);
    for (std::size_t i = 0; i < record.m_States.size(); ++i) {
        if (i != 0)
            text += ' ';
        // Ignored and marked values keep their markers.
        if (const char* marker = MarkerOf(FlagAt(record, i)))
            text += marker;
        else
            AppendInt(text, record.m_States[i]);
    }
    return text;
}

std::string RealWorldText(const sPresetData& record)
{
    // Writes no more values than m_NumParameters, even when the vector holds more, and never reads
    // past the vector when it holds fewer.
    const std::size_t n = std::min<std::size_t>(record.m_NumParameters, record.m_RealWorldValues.size());
    std::string text;
    text.reserve(n * 24);
    for (std::size_t i = 0; i < n; ++i) {
        if (const char* marker = MarkerOf(FlagAt(record, i)))
            text += marker;
        else
            AppendNumber(text, record.m_RealWorldValues[i]);
        // Ten values go on a line, so the value at index 9 is followed by a line break. The
        // separator after the last value does no harm, because ReadValues skips runs of
        // separators.
        text += (i + 1) % 10 == 0 ? '\n' : ' ';
    }
    return text;
}

XML::CXMLElement* AddParameters(XML::CXMLElement* parent, const char* type, std::string&& text)
{
    XML::CXMLElement* element = AddChild(parent, new XML::CXMLElement("Parameters", ""));
    element->AddAttrib("Type", type);
    element->SetText(std::move(text));
    return element;
}

// Appends the record's parts to the element and leaves out those that are empty. A block that
// fails does not stop the ones after it; the first error is the one returned.
int WritePresetData(const sPresetData& record, XML::CXMLElement* element)
{
    if (const char* setup = SetupText(record.m_Setup))
        element->AddAttrib("Setup", setup);
    if (!record.m_SetupName.empty())
        AddTextAttrib(element, "SetupName", record.m_SetupName);
    if (!record.m_States.empty())
        AddParameters(element, "States", StatesText(record));
    if (!record.m_RealWorldValues.empty())
        AddParameters(element, "RealWorld", RealWorldText(record));
    if (!record.m_ControlData.empty()) {
        XML::CXMLElement* controls = AddChild(element, new XML::CXMLElement("Controls", ""));
        for (const sPresetControlData& control : record.m_ControlData)
            control.WriteToXML(AddChild(controls, new XML::CXMLElement("Control", "")));
    }
    if (!record.m_PluginSpecificXML.empty()) {
        // This is a deep enough copy to be renamed without touching the record. The name is set
        // because the data reader finds this part by it, whatever the stored element was called.
        XML::CXMLElement* copy = AddChild(element, new XML::CXMLElement(record.m_PluginSpecificXML));
        copy->SetName("PluginSpecificXMLData");
    }
    int status = eNoErr;
    for (const sPluginSpecific* block : record.m_PluginSpecific) {
        if (!block)
            continue;
        int err = eNoErr;
        block->WriteToXMLWithStatus(AddChild(element, new XML::CXMLElement("PluginSpecific", "")), err);
        if (status == eNoErr)
            status = err;
    }
    return status;
}

// Character bits of the values text: a separator, any character but a digit,
// comma or point, and the comma.
constexpr uint8_t kSeparatorBit = 1;
constexpr uint8_t kOtherBit = 4;
constexpr uint8_t kCommaBit = 8;
// Lookup table with one class per byte value, built at compile time. ReadValues ORs the classes of
// a token's characters: "2.5" gives 0, "2,5" gives only the comma bit, and "-3" or "1e5" gives the
// other bit.
struct CharClasses {
    uint8_t of[256] = {};
    constexpr CharClasses()
    {
        // Everything starts as "other" and the known characters are then overridden, so this loop
        // has to come first. The casts to uint8_t matter because a plain char may be negative and
        // would index before the table.
        for (uint8_t& c : of)
            c = kOtherBit;
        of[uint8_t(' ')] = of[uint8_t('\t')] = of[uint8_t('\n')] = of[uint8_t(';')] = kSeparatorBit;
        for (char c = '0'; c <= '9'; ++c)
            of[uint8_t(c)] = 0;
        of[uint8_t('.')] = 0;
        of[uint8_t(',')] = kCommaBit;
    }
};
constexpr CharClasses kClasses;

bool IsSeparator(char c)
{
    return kClasses.of[uint8_t(c)] == kSeparatorBit;
}

// Parses an unsigned number without regard to the locale. Text that does not start with a number,
// such as a lone ".", gives 0, and anything after the number is ignored.
double FromChars(const char* first, const char* last)
{
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc())
        return value;
    if (result.ec != std::errc::result_out_of_range)
        return 0.0;
    // Beyond the doubles: what the C library gives, an infinity or zero.
    char scratch[kNumberTextScratch];
    const std::size_t n = std::min<std::size_t>(std::size_t(last - first), sizeof scratch - 1);
    std::memcpy(scratch, first, n);
    scratch[n] = '\0';
    return ParseDoubleLocaleFree(scratch);
}

// The decimal number at the start of the token as ZUAtof takes it ("inf",
// hexadecimal and the like read as 0), rounded exactly, so written values read
// back unchanged.
double ReadRealWorld(const char* token, const char* end)
{
    const char* p = token;
    // The sign is taken off here and applied at the end, because from_chars does not accept a
    // leading plus. That also keeps the sign of a negative zero.
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    auto isDigit = [&](const char* q) { return q < end && *q >= '0' && *q <= '9'; };
    while (isDigit(p))
        ++p;
    // At least one digit is needed, before or after the point: "5." and ".5" are numbers, while
    // "." and "-" are not and give a signed zero.
    bool any = p != digits;
    if (p < end && *p == '.') {
        ++p;
        while (isDigit(p)) {
            ++p;
            any = true;
        }
    }
    if (!any)
        return negative ? -0.0 : 0.0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        // The exponent counts only when a digit follows it. For "2e+" the pointer e is dropped and
        // p stays behind the 2, so the result is 2.
        const char* e = p + 1;
        if (e < end && (*e == '+' || *e == '-'))
            ++e;
        if (isDigit(e)) {
            while (isDigit(e))
                ++e;
            p = e;
        }
    }
    const double value = FromChars(digits, p);
    return negative ? -value : value;
}

int ReadValues(const XML::CXMLElement* element, sPresetData& record);

// A block's own read failures (a missing data file) leave it as it is; only
// memory running out fails the reader.
int BlockReadStatus(int err)
{
    return err == eMemNewFailed ? err : eNoErr;
}

// Creates a block, reads it and hands it to the record. The block is added even when its read
// reports an error, so FindBlock can still find it in the data pass by the id it holds.
int ReadPluginSpecificOfHeader(const XML::CXMLElement* element, CPresetInfo& preset, sPresetData& record)
{
    std::unique_ptr<sPluginSpecific> block(new sPluginSpecific);
    // The cache path comes from the preset and is set before the block reads; the data reader
    // keeps the same order.
    block->SetCacheFilePath(preset);
    const int err = BlockReadStatus(block->ReadFromXMLWithStatus(element));
    // The block is released only after the vector holds it, so a throwing push_back cannot leak
    // it.
    record.m_PluginSpecific.push_back(block.get());
    block.release();
    return err;
}

// The records the header reader made for an element's "PresetData", one
// each and in order, are the last records of the preset. Each element takes
// the next record not yet taken, of its setup when it names one.
class RecordPairing {
public:
    // Keeps a reference to the record list and sizes m_Taken once, so the list must outlive the
    // pairing and must not change while it is in use.
    RecordPairing(const XML::CXMLElement& element, const std::vector<sPresetData*>& records) : m_Records(records)
    {
        std::size_t elements = 0;
        for (const XML::CXMLElement* child : element)
            elements += child->GetName() == "PresetData";
        // Only as many records as there are "PresetData" elements take part, counted from the end.
        // With 5 records and 2 elements, first is 3 and records 0 to 2, left from an earlier read,
        // are never handed out.
        const std::size_t first = records.size() > elements ? records.size() - elements : 0;
        m_Taken.assign(records.size(), false);
        m_NextAny = first;
        for (std::size_t i = first; i < records.size(); ++i)
            if (records[i] != nullptr)
                m_BySetup[records[i]->m_Setup].push_back(i);
            else
                m_Taken[i] = true;
    }

    // Both ways of choosing share m_Taken, so no record is handed out twice. Take records with
    // setups A, B, A: a request for B gets index 1, one without a setup gets index 0, and a
    // request for A then drops the used index 0 from its queue and gets index 2. Returns nullptr
    // when nothing suitable is left.
    sPresetData* Next(bool given, EPluginSetup setup)
    {
        if (!given) {
            while (m_NextAny < m_Records.size() && m_Taken[m_NextAny])
                ++m_NextAny;
            return m_NextAny < m_Records.size() ? Take(m_NextAny) : nullptr;
        }
        auto it = m_BySetup.find(setup);
        if (it == m_BySetup.end())
            return nullptr;
        std::deque<std::size_t>& queue = it->second;
        while (!queue.empty() && m_Taken[queue.front()])
            queue.pop_front();
        if (queue.empty())
            return nullptr;
        const std::size_t at = queue.front();
        queue.pop_front();
        return Take(at);
    }

private:
    sPresetData* Take(std::size_t at)
    {
        m_Taken[at] = true;
        return m_Records[at];
    }

    // Borrowed from the preset; the pairing owns none of the records.
    const std::vector<sPresetData*>& m_Records;
    std::vector<bool> m_Taken;
    // For each setup value, the indexes of its records in list order. Indexes taken by a request
    // without a setup stay queued until Next drops them.
    std::map<int32_t, std::deque<std::size_t>> m_BySetup;
    std::size_t m_NextAny = 0;
};

// The record's block of that tag id (the last one when several share it).
sPluginSpecific* FindBlock(const sPresetData& record, int32_t tag)
{
    sPluginSpecific* found = nullptr;
    for (sPluginSpecific* block : record.m_PluginSpecific)
        if (block->GetID() == tag)
            found = block;
    return found;
}

// Sets only what the header contains. Children with other names are ignored, and if a name is
// repeated the last one wins.
void ReadHeaderTexts(const XML::CXMLElement* header, CPresetInfo& preset)
{
    for (const XML::CXMLElement* child : *header) {
        const auto& name = child->GetName();
        const char* text = child->GetText().c_str();
        if (name == "PluginName")
            preset.SetPluginName(text);
        else if (name == "PluginSubComp")
            preset.SetPluginSubComp(text);
        else if (name == "PluginVersion")
            preset.SetPluginVersion(text);
        else if (name == "Group")
            preset.SetGroupType(text);
        else if (name == "InfoString")
            preset.SetInfoString(text);
        else if (name == "ActiveSetup")
            preset.SetActiveSetup(text);
        else if (name == "ReadOnly") {
            bool on = false;
            XML::ReadFromXML_Bool(child, on);
            preset.SetFlag(eReadOnly, on);
        }
    }
}

} // namespace

// Types count from 1. Anything outside 1 to 9 gives "Unknown", which MIDIEventTypeFromName turns
// back into 0.
const char* MIDIEventTypeName(int32_t type)
{
    return type >= 1 && type <= 9 ? kMIDIEventTypeNames[type - 1] : "Unknown";
}

// Compares the exact text, including case. A null or unmatched name gives 0, which is no event
// type.
int32_t MIDIEventTypeFromName(const char* name)
{
    for (int32_t i = 0; i < 9; ++i) {
        if (name && std::strcmp(name, kMIDIEventTypeNames[i]) == 0)
            return i + 1;
    }
    return 0;
}

// Fills the given element and returns it, null included. A control is identified either by its
// lead parameter or by its name, never both, and "Latching" is written only for the former. The
// note and choice children appear only for a keyswitch.
XML::CXMLElement* sPresetControlData::WriteToXML(XML::CXMLElement* element) const
{
    if (!element)
        return element;
    Detail::NoThrowCode([&] {
        if (m_Keyswitch) {
            element->AddAttrib("Keyswitch", 1);
            AddChild(element, new XML::CXMLElement("OnValue", int(m_OnValue)));
            AddChild(element, new XML::CXMLElement("OffValue", int(m_OffValue)));
            AddChild(element, new XML::CXMLElement("TransposedNote", int(m_TransposedNote)));
            AddChild(element, new XML::CXMLElement("ChoiceID", int(m_ChoiceID)));
        }
        if (m_ByLeadParam) {
            element->AddAttrib("LeadParam", int(m_LeadParamID));
            AddChild(element, new XML::CXMLElement("Latching", m_Latching));
        } else {
            AddTextAttrib(element, "Name", m_Name);
        }
        AddChild(element, new XML::CXMLElement("MIDIChannel", int(m_MIDIChannel)));
        AddChild(element, new XML::CXMLElement("MIDIControlID", int(m_MIDIControlID)));
        AddChild(element, new XML::CXMLElement("MIDIEventType", MIDIEventTypeName(m_MIDIEventType)));
        return eNoErr;
    });
    return element;
}

// Fields whose child or attribute is missing keep their value, so the data reader passes a newly
// made control each time.
void sPresetControlData::ReadFromXML(const XML::CXMLElement* element)
{
    if (!element)
        return;
    // The presence of the attribute is what counts; its value is not looked at.
    if (element->AttribExists("Keyswitch"))
        m_Keyswitch = true;
    int lead = 0;
    if (element->GetAttrib("LeadParam", lead)) {
        m_LeadParamID = lead;
        m_ByLeadParam = true;
    } else {
        element->GetAttrib("Name", m_Name);
    }
    for (const XML::CXMLElement* child : *element) {
        const auto& name = child->GetName();
        if (name == "MIDIChannel")
            XML::ReadFromXML_Int(child, m_MIDIChannel);
        else if (name == "MIDIControlID")
            XML::ReadFromXML_Int(child, m_MIDIControlID);
        else if (name == "OnValue")
            XML::ReadFromXML_Int(child, m_OnValue);
        else if (name == "OffValue")
            XML::ReadFromXML_Int(child, m_OffValue);
        else if (name == "TransposedNote")
            XML::ReadFromXML_Int(child, m_TransposedNote);
        else if (name == "ChoiceID")
            XML::ReadFromXML_Int(child, m_ChoiceID);
        else if (name == "Latching")
            XML::ReadFromXML_Bool(child, m_Latching);
        else if (name == "MIDIEventType")
            m_MIDIEventType = MIDIEventTypeFromName(child->GetText().c_str());
    }
}

XML::CXMLElement* WriteToXML_CPresetInfo(const CPresetInfo& preset, XML::CXMLElement* element)
{
    int status = eNoErr;
    return WriteToXML_CPresetInfo(preset, element, status);
}

// The status is preset to an error, so a null element reports eMemNullPointer. The element is
// returned in every case, and on failure it may already be filled, so the status decides whether
// the tree can be used.
XML::CXMLElement* WriteToXML_CPresetInfo(const CPresetInfo& preset, XML::CXMLElement* element, int& status)
{
    status = eMemNullPointer;
    if (!element)
        return element;
    status = Detail::NoThrowCode([&] {
        AddTextAttrib(element, "Name", preset.GetPresetName());
        // A list of types as read is written back while it still holds the preset's type.
        const ZCFixedString<127>& types = preset.GetGenericTypesText();
        const ZCFourCC generic = preset.GetGenericType();
        bool listWritten = false;
        if (!types.empty()) {
            std::vector<ZCFourCC> codes;
            const char* p = types.c_str();
            while (*p) {
                const char* comma = std::strchr(p, ',');
                const std::size_t n = comma ? std::size_t(comma - p) : std::strlen(p);
                // Only entries of exactly four characters become codes. In "ABCD,XY,EFGH" the
                // middle one is passed over.
                if (n == 4)
                    codes.emplace_back(ZCFourCC(std::string(p, 4).c_str()));
                // Steps over the comma when there is one. After the last entry p must stop on the
                // terminator, not behind it.
                p += n + (comma ? 1 : 0);
            }
            for (ZCFourCC code : codes) {
                // With the any-code as the preset's type, one valid code in the list is enough to
                // keep the list. If the type has since been changed to one the list lacks, the
                // list is dropped and the single code is written below.
                if (generic.Value() == ZCFourCC::kAnyCode || code == generic) {
                    AddTextAttrib(element, "GenericType", types);
                    listWritten = true;
                    break;
                }
            }
        }
        if (!listWritten && generic.Value() != ZCFourCC::kAnyCode)
            element->AddAttrib("GenericType", generic.Text().c_str());
        if (!preset.GetSubCompText().empty())
            AddTextAttrib(element, "SubComp", preset.GetSubCompText());

        XML::CXMLElement* header = AddChild(element, new XML::CXMLElement("PresetHeader", ""));
        AddTextChild(header, "Group", preset.GetGroupType());
        AddTextChild(header, "PluginName", preset.GetPluginName());
        AddTextChild(header, "PluginSubComp", preset.GetPluginSubComp());
        AddTextChild(header, "PluginVersion", preset.GetPluginVersion());
        AddTextChild(header, "InfoString", preset.GetInfoString());
        AddTextChild(header, "ActiveSetup", preset.GetActiveSetup());
        AddChild(header, new XML::CXMLElement("ReadOnly", preset.IsReadOnly()));

        AddTextChild(element, "MessageToShell", preset.GetShellMessage());
        // Starts at a value that is neither on nor off, so the child is left out unless the getter
        // supplies 0 or 1.
        int8_t sideChain = -1;
        preset.GetVST24SideChainActive(sideChain);
        if (sideChain == 0 || sideChain == 1)
            AddChild(element, new XML::CXMLElement("VST24SideChainActive", sideChain == 1));

        int result = eNoErr;
        for (const sPresetData* record : preset.GetPresetDataVec()) {
            if (!record)
                continue;
            const int err = WritePresetData(*record, AddChild(element, new XML::CXMLElement("PresetData", "")));
            if (result == eNoErr)
                result = err;
        }
        // Checked last, because it needs the finished tree, and only when no block failed, so that
        // an earlier error is not replaced.
        if (result == eNoErr && !IsXMLTreeTextCompatible(*element))
            result = eDataFormatNotSupported;
        return result;
    });
    return element;
}

// Checks text, attributes and name of the element, then its children recursively, and stops at the
// first part that fails.
bool IsXMLTreeTextCompatible(const XML::CXMLElement& element)
{
    const std::string& text = element.GetText();
    const std::string& attribs = element.GetAttribString();
    if (!IsXMLTextCompatible(text.data(), uint32_t(text.size())) ||
        !IsXMLTextCompatible(attribs.data(), uint32_t(attribs.size())) ||
        !IsXMLTextCompatible(element.GetName().c_str(), element.GetName().size()))
        return false;
    for (const XML::CXMLElement* child : element) {
        if (child && !IsXMLTreeTextCompatible(*child))
            return false;
    }
    return true;
}

void ReadHeadersFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset)
{
    int status = eNoErr;
    ReadHeadersFromXML_CPresetInfo(element, preset, status);
}

// First reading pass. It appends to the preset's record list and does not clear it, which is why
// RecordPairing counts from the end. Unlike in the writer, a null element is not an error here.
void ReadHeadersFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset, int& status)
{
    status = eNoErr;
    if (!element)
        return;
    status = Detail::NoThrowCode([&] {
        int result = eNoErr;
        ZCFixedString<127> text;
        if (element->GetAttrib("Name", text))
            preset.SetPresetName(text);
        if (element->GetAttrib("GenericType", text)) {
            preset.SetGenericType(ZCFourCC(text.c_str()));
            preset.SetGenericTypesText(text.c_str());
        }
        if (element->GetAttrib("SubComp", text))
            preset.SetSubCompText(text.c_str());
        // Past the cap no record is read: the preset is refused whole.
        std::size_t records = 0;
        // Counted before any record is made, so the limit takes effect before memory is spent on
        // records. Exactly kMaxPresetDataRecords elements are still accepted.
        for (const XML::CXMLElement* child : *element)
            records += child->GetName() == "PresetData";
        if (records > kMaxPresetDataRecords)
            return eOutOfRangeNumber;

        for (const XML::CXMLElement* child : *element) {
            const auto& name = child->GetName();
            if (name == "PresetHeader") {
                ReadHeaderTexts(child, preset);
            } else if (name == "MessageToShell") {
                preset.SetShellMessage(child->GetText().c_str());
            } else if (name == "VST24SideChainActive") {
                bool on = false;
                XML::ReadFromXML_Bool(child, on);
                preset.SetVST24SideChainActive(on ? 1 : 0);
            } else if (name == "PresetData") {
                std::unique_ptr<sPresetData> record(new sPresetData);
                EPluginSetup setup = eCurrentSetup;
                if (ReadSetupAttrib(child, setup))
                    record->m_Setup = setup;
                child->GetAttrib("SetupName", record->m_SetupName);
                for (const XML::CXMLElement* part : *child) {
                    // After memory has run out no more blocks are read, but records are still
                    // added for the remaining elements, which keeps one record per element for the
                    // pairing.
                    if (part->GetName() == "PluginSpecific" && result == eNoErr)
                        result = ReadPluginSpecificOfHeader(part, preset, *record);
                }
                preset.GetPresetDataVec().push_back(record.get());
                record.release();
            }
        }
        return result;
    });
}

void ReadDataFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset)
{
    int status = eNoErr;
    ReadDataFromXML_CPresetInfo(element, preset, status);
}

// Second reading pass, over the same element as the header pass. An error in one record does not
// stop the others from being read; the last error met is the one reported.
void ReadDataFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset, int& status)
{
    status = eNoErr;
    if (!element)
        return;
    status = Detail::NoThrowCode([&] {
        int result = eNoErr;
        RecordPairing pairing(*element, preset.GetPresetDataVec());
        for (const XML::CXMLElement* data : *element) {
            if (data->GetName() != "PresetData")
                continue;
            EPluginSetup setup = eCurrentSetup;
            const bool given = ReadSetupAttrib(data, setup);
            // Called for each "PresetData" element, in order, even if the element turns out to
            // hold nothing useful, because the call itself uses up a record.
            sPresetData* record = pairing.Next(given, setup);
            if (record == nullptr)
                continue;
            for (const XML::CXMLElement* child : *data) {
                const auto& name = child->GetName();
                if (record->LoadParams() && name == "Parameters") {
                    ZCFixedString<31> type;
                    if (!child->GetAttrib("Type", type))
                        type = "states";
                    // Lower-cased in place, so the "States" and "RealWorld" that the writer
                    // produces match the names below.
                    for (char* c = type.peek(); *c; ++c)
                        *c = char(std::tolower(static_cast<unsigned char>(*c)));
                    if (type == "states") {
                        // Real-world values take precedence in either order: states that come
                        // after them are skipped here, and states that came first are cleared when
                        // ReadValues reads the real-world ones.
                        if (record->m_DataType == 1)
                            continue;
                        // The data type has to be set before ReadValues, which uses it to choose
                        // how tokens are parsed and where they are stored.
                        record->m_DataType = 0;
                        if (int err = ReadValues(child, *record))
                            result = err;
                        record->m_NumParameters = uint32_t(record->m_States.size());
                    } else if (type == "realworld") {
                        record->m_DataType = 1;
                        if (int err = ReadValues(child, *record))
                            result = err;
                        // Taken from the vector after reading, so a refused record ends up with 0
                        // parameters.
                        record->m_NumParameters = uint32_t(record->m_RealWorldValues.size());
                    } else if (type == "reset") {
                        record->m_DataType = 2;
                    } else if (type == "nodata") {
                        record->m_DataType = 3;
                    }
                } else if (name == "PluginSpecificXMLData") {
                    record->m_PluginSpecificXML = *child;
                } else if (name == "Controls") {
                    for (const XML::CXMLElement* c : *child) {
                        if (c->GetName() != "Control")
                            continue;
                        sPresetControlData control;
                        control.ReadFromXML(c);
                        record->m_ControlData.push_back(control);
                    }
                } else if (name == "PluginSpecific") {
                    int tag = 0;
                    if (!child->GetAttrib("TagID", tag))
                        continue;
                    // Reads into the block the header pass created for this tag; an element with
                    // no matching block is skipped.
                    if (sPluginSpecific* block = FindBlock(*record, int32_t(tag))) {
                        block->SetCacheFilePath(preset);
                        if (int err = BlockReadStatus(block->ReadFromXMLWithStatus(child)))
                            result = err;
                    }
                }
            }
        }
        return result;
    });
}

// The caller sets m_DataType beforehand, since it selects states or real-world values. The error
// code is not passed on, so a refusal shows only as empty lists, and m_NumParameters is left as it
// was.
void ReadFromXML_sPresetData(const XML::CXMLElement* element, sPresetData& record)
{
    ReadValues(element, record);
}

namespace {

// eNotANumber or eOutOfRangeNumber for a token that names a value that is
// not finite ("nan", "-inf", "Infinity"), else 0.
int NonFiniteText(const char* token, const char* end)
{
    if (token < end && (*token == '+' || *token == '-'))
        ++token;
    auto starts = [&](const char* word) {
        for (std::size_t i = 0; word[i] != '\0'; ++i)
            if (token + i >= end || std::tolower(static_cast<unsigned char>(token[i])) != word[i])
                return false;
        return true;
    };
    if (starts("nan"))
        return eNotANumber;
    return starts("inf") ? eOutOfRangeNumber : eNoErr;
}

// A record with a refused value holds no values at all.
int Refuse(sPresetData& record, int code)
{
    record.m_States.clear();
    record.m_RealWorldValues.clear();
    record.m_ValueFlags.clear();
    return code;
}

// Replaces the record's values with those in the element's text. Each token adds one flag and one
// value, so both lists keep the same indexes; a marker adds 0 as its value. Runs of separators
// count as one, so "1;; 2" holds two values. A null element leaves the lists empty.
int ReadValues(const XML::CXMLElement* element, sPresetData& record)
{
    record.m_States.clear();
    record.m_RealWorldValues.clear();
    record.m_ValueFlags.clear();
    if (!element)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        const std::string& text = element->GetText();
        const bool real = record.m_DataType == 1;
        const char* p = text.data();
        const char* const end = p + text.size();
        char scratch[kNumberTextScratch];
        while (p < end) {
            while (p < end && IsSeparator(*p))
                ++p;
            if (p == end)
                break;
            const char* token = p;
            uint8_t seen = 0;
            for (; p < end; ++p) {
                const uint8_t c = kClasses.of[uint8_t(*p)];
                if (c == kSeparatorBit)
                    break;
                seen |= c;
            }
            const bool plain = (seen & kOtherBit) == 0; // only digits, commas and points
            const bool comma = (seen & kCommaBit) != 0;
            const std::size_t n = std::size_t(p - token);
            int32_t flag = sPresetData::kValueGiven;
            if (n == 1 && *token == '*')
                flag = sPresetData::kValueIgnored;
            else if (n == 1 && *token == 'R')
                flag = sPresetData::kValueR;
            record.m_ValueFlags.push_back(flag);
            if (real) {
                double value = 0.0;
                if (flag == sPresetData::kValueGiven) {
                    // Most direct case: only digits and points, parsed straight from the text.
                    // Tokens with a sign, an exponent or letters go to the last two branches.
                    if (plain && !comma) {
                        value = FromChars(token, p);
                    } else if (plain && n < sizeof scratch) {
                        // A decimal comma of such a token is a point.
                        for (std::size_t i = 0; i < n; ++i)
                            scratch[i] = token[i] == ',' ? '.' : token[i];
                        value = FromChars(scratch, scratch + n);
                    } else if (int refused = NonFiniteText(token, p)) {
                        return Refuse(record, refused);
                    } else {
                        value = ReadRealWorld(token, p);
                    }
                    // Catches numbers that look ordinary but exceed the range of a double, such as
                    // "1e999", which arrives here as an infinity.
                    if (!std::isfinite(value))
                        return Refuse(record, eOutOfRangeNumber);
                }
                record.m_RealWorldValues.push_back(value);
            } else {
                int32_t state = 0;
                if (flag == sPresetData::kValueGiven) {
                    // ZUAtol takes a terminated string, while the token is followed directly by
                    // the rest of the text, hence the copy, cut to the buffer's size.
                    const std::size_t m = std::min(n, sizeof scratch - 1);
                    std::memcpy(scratch, token, m);
                    scratch[m] = '\0';
                    state = ZUAtol(scratch);
                }
                record.m_States.push_back(state);
            }
        }
        return eNoErr;
    });
}

} // namespace

// For an element whose text is the setup. Here any unknown text means setup A, whereas the "Setup"
// attribute falls back to the current setup, so the two readers are not interchangeable. A null
// element leaves setup unchanged.
void ReadFromXML_EPluginSetup(const XML::CXMLElement* element, EPluginSetup& setup)
{
    if (!element)
        return;
    const std::string& text = element->GetText();
    if (text == "SETUP_B")
        setup = eSetupB;
    else if (text == "CURRENT")
        setup = eCurrentSetup;
    else
        setup = eSetupA;
}

} // namespace Preset
TOLVA_END_NAMESPACE
