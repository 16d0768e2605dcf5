/*
 * Supplies the default behaviour of a parameter extension and the table that creates extensions by
 * type name. An extension that overrides nothing here reads no XML, writes none and has no data of
 * its own. AddLibraryParamExtensions maps each type name to a function that creates the matching
 * class.
 */
#include "params/ZCParamExtension.h"

#include "params/ParamFactories.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "params/ZCParamExtensionImage.h"
#include "params/ZCParamExtensionMatrix.h"
#include "params/ZCParamExtensionMenu.h"
#include "params/ZCParamExtensionMeter.h"

#include <new>

TOLVA_BEGIN_NAMESPACE

ZCParamExtension::Data::~Data() = default;

ZCParamExtension::~ZCParamExtension() = default;

void ZCParamExtension::ReadFromXML(const XML::CXMLElement*) {}

XML::CXMLElement* ZCParamExtension::WriteToXML(XML::CXMLElement* element) const
{
    return element;
}

// Null means that the extension keeps no data; a class with data overrides this, as
// ZCParamExtensionDynamicMarkers does.
ZCParamExtension::Data* ZCParamExtension::CreateData() const
{
    return nullptr;
}

namespace {

// One instance per class gives them all the same signature, so their addresses fit one map. The
// result is null when memory runs out.
template <class Extension> ZCParamExtension* Create(ZTResContainerType*& container)
{
    return new (std::nothrow) Extension(container);
}

void AddEntries(ZTParamExtensionFactoryMap& map)
{
    map["Menu"] = &Create<ZCParamExtensionMenu>;
    // Same text as the Type attribute that ZCParamExtensionDynamicMarkers::WriteToXML writes; keep
    // the two equal.
    map["DynamicMarkers"] = &Create<ZCParamExtensionDynamicMarkers>;
    map["ImageList"] = &Create<ZCParamExtensionImage>;
    map["Meter"] = &Create<ZCParamExtensionMeter>;
    map["MeterWithClip"] = &Create<ZCParamExtensionMeterWithClip>;
    map["AttenuationMeter"] = &Create<ZCParamExtensionAttenuationMeter>;
    map["BoostAttenMeter"] = &Create<ZCParamExtensionBoostAttenMeter>;
    map["Matrix"] = &Create<ZCParamExtensionMatrix>;
}

} // namespace

void AddLibraryParamExtensions(ZTParamExtensionFactoryMap& map)
{
    try {
        AddEntries(map);
    } catch (...) {
        // a map that could not grow keeps what it had
    }
}

TOLVA_END_NAMESPACE
