#pragma once
// XML resources: parsed once by the resource manager and kept as an element
// tree that every reader of the same resource shares (and must not change).
#include "files/ZCResKey.h"
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE

// from-raw parses, to-raw writes the text (no declaration), dispose deletes.
TOLVA_API extern const ZSResConvertFuncs XMLResourceConvertFuncs;
TOLVA_API int XMLResourceFromRaw(const void* raw, unsigned rawSize, void** element, unsigned* convertedSize,
                                 void* context);
TOLVA_API int XMLResourceToRaw(const void* element, unsigned size, void** raw, unsigned* rawSize, void* context);

// The resource owns the element afterwards.
TOLVA_API int AddXMLResource(ZTResContainerType* container, const ZCResKey& key, XML::CXMLElement* element,
                             ZTResourceType*& resource);
TOLVA_API int AddXMLResource(ZTResContainerType* container, const ZCFixedString<31>& type, int16_t id,
                             XML::CXMLElement* element, ZTResourceType*& resource);
// The user remembers the resource and releases it when it ends.
TOLVA_API int GetXMLResource(RM::ZCResContainerUser& user, const ZCResKey& key, XML::CXMLElement*& element);
// The caller releases the resource.
TOLVA_API int GetXMLResource(ZTResContainerType* container, const ZCResKey& key, XML::CXMLElement*& element,
                             ZTResourceType*& resource);

TOLVA_END_NAMESPACE
