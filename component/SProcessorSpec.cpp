#include "component/SProcessorSpec.h"

#include "component/ComponentXML.h"
#include "xml/CXMLElement.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace {

struct FamilyTable {
    const char* name;
    const char* anyName;
    const char* const* models;
    uint32_t count;
};

const char* const k56kModels[] = {"Generic", "56000", "56300"};
const char* const kPPCModels[] = {"Generic", "601", "603", "603e", "604", "604e", "750"};
const char* const kx86Models[] = {"Generic", "386", "486", "Pentium", "PentiumPro"};

const FamilyTable kFamilies[] = {
    {"56k", "Any56k", k56kModels, 3},
    {"PPC", "AnyPPC", kPPCModels, 7},
    {"x86", "Anyx86", kx86Models, 5},
};

const FamilyTable* Family(int32_t family)
{
    return family >= 1 && family <= 3 ? &kFamilies[family - 1] : nullptr;
}

const char* const kUnknownFamily = "Unknown Processor family";

} // namespace

bool SProcessorSpec::IsValidFamily() const
{
    return Family(family) != nullptr;
}

bool SProcessorSpec::IsValidSpecific() const
{
    const FamilyTable* f = Family(family);
    return f != nullptr && static_cast<uint32_t>(specific) < f->count;
}

int32_t NameToProcessorFamily(const char* name)
{
    const ZCFixedString<63> bounded(name != nullptr ? name : "");
    for (int32_t i = 1; i <= 3; ++i)
        if (bounded == Family(i)->name)
            return i;
    return eNoProcessorFamily;
}

EProcessorSpecific NameToProcessorSpecific(int32_t family, const char* name)
{
    const FamilyTable* f = Family(family);
    if (f == nullptr || name == nullptr)
        return eNoProcessorSpecific;
    if (std::strcmp(name, f->anyName) == 0)
        return eGenericProcessorSpecific;
    for (uint32_t i = 0; i < f->count; ++i)
        if (std::strcmp(name, f->models[i]) == 0)
            return static_cast<EProcessorSpecific>(i);
    return eNoProcessorSpecific;
}

const char* ProcessorFamilyName(int32_t family)
{
    const FamilyTable* f = Family(family);
    return f != nullptr ? f->name : kUnknownFamily;
}

const char* ProcessorFamilyName(const SProcessorSpec& spec)
{
    return ProcessorFamilyName(spec.family);
}

const char* ProcessorSpecificName(const SProcessorSpec& spec)
{
    const FamilyTable* f = Family(spec.family);
    if (f == nullptr)
        return kUnknownFamily;
    return spec.IsValidSpecific() ? f->models[spec.specific] : "Unknown";
}

const char* ProcessorName(const SProcessorSpec& spec, ZCFixedStringBase& out)
{
    out = ProcessorFamilyName(spec);
    if (spec.IsValidSpecific())
        out << "/" << ProcessorSpecificName(spec);
    return out.c_str();
}

bool WeakerProcessor(const SProcessorSpec& a, const SProcessorSpec& b, SProcessorSpec& out)
{
    if (a.family != b.family)
        return false;
    out = a.specific < b.specific ? a : b;
    return true;
}

void ReadFromXML_SProcessorSpec(const XML::CXMLElement* element, SProcessorSpec& spec)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* sub : *element) {
        if (sub->GetName() == "family")
            spec.family = NameToProcessorFamily(sub->GetText().c_str());
        else if (sub->GetName() == "specific")
            spec.specific = NameToProcessorSpecific(spec.family, sub->GetText().c_str());
    }
}

XML::CXMLElement* WriteToXML_SProcessorSpec(const SProcessorSpec& spec, XML::CXMLElement* element)
{
    return Detail::WriteGuarded(element, [&] {
        Detail::Adopt(element, new XML::CXMLElement("family", ProcessorFamilyName(spec)));
        Detail::Adopt(element, new XML::CXMLElement("specific", ProcessorSpecificName(spec)));
    });
}

TOLVA_END_NAMESPACE
