#pragma once
// The XML form of one preset: the "Preset" element, its writer and its
// readers (headers, data, the values of one setup).
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "presets/model/CPresetInfo.h"

#include <cstddef>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}
namespace Preset {

// Fills a new, empty element named "Preset" and answers it.
TOLVA_API XML::CXMLElement* WriteToXML_CPresetInfo(const CPresetInfo& preset, XML::CXMLElement* element);
// The same with a status: the first failed data-file write of a block, or
// -7969 when a text of the preset cannot stand in an XML document.
TOLVA_API XML::CXMLElement* WriteToXML_CPresetInfo(const CPresetInfo& preset, XML::CXMLElement* element, int& status);

// The most "PresetData" records one "Preset" element may hold: the header
// reader refuses more with eOutOfRangeNumber and reads none of them.
constexpr std::size_t kMaxPresetDataRecords = 16384;

// Attributes, header, shell message, side-chain state and the records with
// their blocks; records are appended to those the preset has.
TOLVA_API void ReadHeadersFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset);
// Values, controls, plug-in XML and block data into the records the preset
// has: each "PresetData" into the record the header reader made for it.
TOLVA_API void ReadDataFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset);
// The same with a status: -4001 when memory ran out and the preset holds less
// than the element; a real-world value that is not finite ("nan", "inf",
// "1e999") -12 or -19; else 0.
TOLVA_API void ReadHeadersFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset, int& status);
TOLVA_API void ReadDataFromXML_CPresetInfo(const XML::CXMLElement* element, CPresetInfo& preset, int& status);
// The text of one "Parameters" element by the record's data kind; a record
// with a value that is not finite is left empty.
TOLVA_API void ReadFromXML_sPresetData(const XML::CXMLElement* element, sPresetData& record);
// "SETUP_B" 1, "CURRENT" -1, anything else 0.
TOLVA_API void ReadFromXML_EPluginSetup(const XML::CXMLElement* element, EPluginSetup& setup);

// The name of a MIDI event type ("Unknown" for other values) and back (0).
TOLVA_API const char* MIDIEventTypeName(int32_t type);
TOLVA_API int32_t MIDIEventTypeFromName(const char* name);

// True when every text and attribute of the tree can stand in an XML document.
TOLVA_API bool IsXMLTreeTextCompatible(const XML::CXMLElement& element);

} // namespace Preset
TOLVA_END_NAMESPACE
