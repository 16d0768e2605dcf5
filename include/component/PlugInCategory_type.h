#pragma once
// The category of a plug-in for hosts, as its "DAEFlags" resource lists it.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace XML {
class CXMLElement;
}

class TOLVA_API PlugInCategory_type {
public:
    enum : uint32_t {
        eNone = 0,
        eEQ,
        eDynamics,
        ePitchShift,
        eReverb,
        eDelay,
        eModulation,
        eHarmonic,
        eNoiseReduction,
        eDither,
        eSoundField,
        eHWGenerators,
        eSWGenerators,
        eWrappedPlugin,
        eEffect,
        eInternal,
        eUndefined,
    };
    // The prefix of the names in the "DAEFlags" XML.
    static constexpr const char* kXMLPrefix = "ePlugInCategory_";

    PlugInCategory_type(uint32_t value = eNone) : m_Value(value) {}
    operator uint32_t() const { return m_Value; }
    uint32_t Value() const { return m_Value; }

    // Begin to End visits 0 to 15: "Undefined" is left out.
    static PlugInCategory_type Begin() { return PlugInCategory_type(eNone); }
    static PlugInCategory_type End() { return PlugInCategory_type(eUndefined); }
    PlugInCategory_type& operator++()
    {
        ++m_Value;
        return *this;
    }
    PlugInCategory_type operator++(int)
    {
        PlugInCategory_type before = *this;
        ++m_Value;
        return before;
    }

    // Exact, case-sensitive names; any other text is "Undefined".
    static PlugInCategory_type GetCategoryFromName(const ZCFixedStringBase& name);
    // Empty outside 0 to 16.
    static ZCFixedString<31> GetNameFromCategory(const PlugInCategory_type& category);
    // The values from the last to the first.
    static void Convert(const PlugInCategory_type* values, unsigned count, std::vector<PlugInCategory_type>& out);
    // "SubComponent"/"DAECategory" texts of the root's direct sub-elements,
    // sorted and without repeats.
    static void ReadCategoriesFromXML(XML::CXMLElement& root, std::vector<PlugInCategory_type>& out);

private:
    uint32_t m_Value;
};
static_assert(sizeof(PlugInCategory_type) == 4, "categories travel as 32-bit values");

TOLVA_END_NAMESPACE
