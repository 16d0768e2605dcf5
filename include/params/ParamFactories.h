#pragma once
// Name-to-creator maps through which the parameter XML turns class names into
// graph-data items and extensions, and the maps of plug-in functions.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "params/ScaleFunctions.h"

#include <cstddef>
#include <map>

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

class ZCGraphDataBase;
class ZCParamExtension;

// Each creator builds one object on the resource container, owned by the
// caller; null when it cannot allocate.
typedef ZCGraphDataBase* (*ZTGraphDataCreator)(ZTResContainerType*& container);
typedef ZCParamExtension* (*ZTParamExtensionCreator)(ZTResContainerType*& container);
typedef double (*ZTMouseDeltaFunc)(double delta);

struct TOLVA_API sUserScaleFunctions {
    ZTScaleFunc m_ScaleFunc = nullptr;
    ZTScaleFunc m_InverseScaleFunc = nullptr;
};

typedef std::map<ZCFixedString<127>, ZTGraphDataCreator> ZTDrawClassFactoryMap;
typedef std::map<ZCFixedString<127>, ZTParamExtensionCreator> ZTParamExtensionFactoryMap;
typedef std::map<ZCFixedString<127>, ZTMouseDeltaFunc> ZTMouseDeltaFunctionsMap;
typedef std::map<ZCFixedString<127>, sUserScaleFunctions> ZTUserScaleFunctionsMap;

// Enters the library's extension classes under their names ("Menu",
// "DynamicMarkers", "ImageList", "Meter", "MeterWithClip", "AttenuationMeter",
// "BoostAttenMeter", "Matrix"), replacing entries of the same names.
TOLVA_API void AddLibraryParamExtensions(ZTParamExtensionFactoryMap& map);

// The library's draw-class names in registration order. Their creators are
// registered here by the graph classes when those are linked in; a name
// without a creator stays out of the maps.
TOLVA_API size_t NumLibraryDrawClassNames();
TOLVA_API const char* LibraryDrawClassName(size_t index);
// eValueNotFound for a name that is not one of the library's; null clears.
TOLVA_API int SetLibraryDrawClassCreator(const char* name, ZTGraphDataCreator creator);
// Enters every registered draw class, replacing entries of the same names.
TOLVA_API void AddLibraryDrawClasses(ZTDrawClassFactoryMap& map);

TOLVA_END_NAMESPACE
