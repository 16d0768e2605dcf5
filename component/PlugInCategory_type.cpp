#include "component/PlugInCategory_type.h"

#include "xml/CXMLElement.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

const char* const kNames[] = {"None",       "EQ",           "Dynamics",     "PitchShift",     "Reverb",
                              "Delay",      "Modulation",   "Harmonic",     "NoiseReduction", "Dither",
                              "SoundField", "HWGenerators", "SWGenerators", "WrappedPlugin",  "Effect",
                              "Internal",   "Undefined"};
constexpr uint32_t kCount = sizeof(kNames) / sizeof(kNames[0]);

uint32_t FromName(const char* name, size_t length)
{
    for (uint32_t i = 0; i < kCount; ++i)
        if (std::strlen(kNames[i]) == length && std::memcmp(kNames[i], name, length) == 0)
            return i;
    return PlugInCategory_type::eUndefined;
}

} // namespace

PlugInCategory_type PlugInCategory_type::GetCategoryFromName(const ZCFixedStringBase& name)
{
    return PlugInCategory_type(FromName(name.c_str(), name.size()));
}

ZCFixedString<31> PlugInCategory_type::GetNameFromCategory(const PlugInCategory_type& category)
{
    return category.m_Value < kCount ? ZCFixedString<31>(kNames[category.m_Value]) : ZCFixedString<31>();
}

void PlugInCategory_type::Convert(const PlugInCategory_type* values, unsigned count,
                                  std::vector<PlugInCategory_type>& out)
{
    out.clear();
    if (values == nullptr)
        return;
    for (unsigned i = count; i > 0; --i)
        out.push_back(values[i - 1]);
}

void PlugInCategory_type::ReadCategoriesFromXML(XML::CXMLElement& root, std::vector<PlugInCategory_type>& out)
{
    out.clear();
    const size_t prefix = std::strlen(kXMLPrefix);
    for (const XML::CXMLElement* sub : root) {
        if (sub == nullptr || sub->GetName().compare("SubComponent") != 0)
            continue;
        for (const XML::CXMLElement* category : *sub) {
            if (category == nullptr || category->GetName().compare("DAECategory") != 0)
                continue;
            const std::string& text = category->GetText();
            uint32_t value = eUndefined;
            if (text.size() > prefix && text.compare(0, prefix, kXMLPrefix) == 0)
                value = FromName(text.c_str() + prefix, text.size() - prefix);
            out.push_back(PlugInCategory_type(value));
        }
    }
    std::sort(out.begin(), out.end(),
              [](PlugInCategory_type a, PlugInCategory_type b) { return a.Value() < b.Value(); });
    out.erase(std::unique(out.begin(), out.end(),
                          [](PlugInCategory_type a, PlugInCategory_type b) { return a.Value() == b.Value(); }),
              out.end());
}

TOLVA_END_NAMESPACE
