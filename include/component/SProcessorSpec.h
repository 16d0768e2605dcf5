#pragma once
// Processors that process code can run on: a family and a model within it,
// with their names as XML and the host use them.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace XML {
class CXMLElement;
}

enum EProcessorFamily : int32_t {
    eNoProcessorFamily = 0,
    e56kFamily = 1,
    ePPCFamily = 2,
    ex86Family = 3,
};

// A model within its family (0 is the family's generic code, -1 none).
using EProcessorSpecific = int32_t;
constexpr EProcessorSpecific eNoProcessorSpecific = -1;
constexpr EProcessorSpecific eGenericProcessorSpecific = 0;

struct TOLVA_API SProcessorSpec {
    SProcessorSpec() = default;
    explicit SProcessorSpec(int32_t family) : family(family) {}
    SProcessorSpec(int32_t family, EProcessorSpecific specific) : family(family), specific(specific) {}

    bool operator==(const SProcessorSpec& other) const { return family == other.family && specific == other.specific; }
    bool operator!=(const SProcessorSpec& other) const { return !(*this == other); }

    bool IsValidFamily() const;
    // The model, taken as unsigned, lies within the family's table.
    bool IsValidSpecific() const;
    bool IsValidSpec() const { return IsValidSpecific(); }

    int32_t family = eNoProcessorFamily;
    EProcessorSpecific specific = eNoProcessorSpecific;
};
static_assert(sizeof(SProcessorSpec) == 8, "two 32-bit words");

// "56k", "PPC", "x86"; anything else 0 (exact, case included).
TOLVA_API int32_t NameToProcessorFamily(const char* name);
// "Generic" or the family's "Any" name give 0, a model name its number;
// anything else, or another family, -1.
TOLVA_API EProcessorSpecific NameToProcessorSpecific(int32_t family, const char* name);
// "Unknown Processor family" outside the three families.
TOLVA_API const char* ProcessorFamilyName(int32_t family);
TOLVA_API const char* ProcessorFamilyName(const SProcessorSpec& spec);
// "Unknown" for a model outside the family's table.
TOLVA_API const char* ProcessorSpecificName(const SProcessorSpec& spec);
// The family name, then "/" and the model name for a valid model.
TOLVA_API const char* ProcessorName(const SProcessorSpec& spec, ZCFixedStringBase& out);
// False with out unchanged when the families differ; otherwise out is the
// lower model of the two.
TOLVA_API bool WeakerProcessor(const SProcessorSpec& a, const SProcessorSpec& b, SProcessorSpec& out);

TOLVA_API void ReadFromXML_SProcessorSpec(const XML::CXMLElement* element, SProcessorSpec& spec);
TOLVA_API XML::CXMLElement* WriteToXML_SProcessorSpec(const SProcessorSpec& spec, XML::CXMLElement* element);

TOLVA_END_NAMESPACE
