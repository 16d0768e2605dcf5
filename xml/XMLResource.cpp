/*
 * Connects XML trees to the resource manager through tables of conversion functions. Getting a
 * resource parses its raw bytes into a CXMLElement; saving one writes the tree as text into a
 * memory block; disposing deletes the tree. Both ways of adding end in one call with a table of
 * its own, because there the caller brings a finished tree instead of bytes. Failures travel as
 * result codes.
 */
#include "xml/XMLResource.h"

#include "files/RMResourceManager.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLWriting.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace {

// The manager's last call for a tree. It uses delete, so an element given to AddXMLResource must
// have been made with new.
int DisposeXMLResource(void* element, void*)
{
    delete static_cast<XML::CXMLElement*>(element);
    return eNoErr;
}

// Adding hands in an element that is already the converted object.
int KeepElement(const void* raw, unsigned rawSize, void** element, unsigned* convertedSize, void*)
{
    *element = const_cast<void*>(raw);
    *convertedSize = rawSize;
    return eNoErr;
}

constexpr uint32_t kXMLTag = 0x584D4C20; // 'XML '

// Differs from XMLResourceConvertFuncs in the first function alone: the bytes handed in are the
// tree itself and must not be parsed.
const ZSResConvertFuncs kAddFuncs = {&KeepElement, &XMLResourceToRaw, &DisposeXMLResource, nullptr, kXMLTag};

} // namespace

const ZSResConvertFuncs XMLResourceConvertFuncs = {&XMLResourceFromRaw, &XMLResourceToRaw, &DisposeXMLResource, nullptr,
                                                   kXMLTag};

int XMLResourceFromRaw(const void* raw, unsigned rawSize, void** element, unsigned* convertedSize, void*)
{
    *element = nullptr;
    *convertedSize = 0;
    // Owned until handed over, should the builder throw.
    std::unique_ptr<XML::CXMLElement> root(new (std::nothrow) XML::CXMLElement());
    if (!root)
        return eMemNewFailed;
    int result;
    {
        // The inner block ends the builder, which refers to *root, before the tree is handed over
        // or, after an error, deleted by the unique_ptr.
        XML::CXMLTreeBuilder builder(*root);
        result = builder.BuildFromSingleBuffer(static_cast<const char*>(raw), rawSize);
    }
    if (result != eNoErr)
        return result;
    *element = root.release();
    *convertedSize = 1;
    return eNoErr;
}

int XMLResourceToRaw(const void* element, unsigned, void** raw, unsigned* rawSize, void*)
{
    *raw = nullptr;
    *rawSize = 0;
    if (!element)
        return eMemNullPointer;
    // Every failure here is one of memory.
    return Detail::NoThrowCode(
        [&] {
            std::string text;
            // Written without validation, indented, from level 0. A nonzero code leaves the lambda
            // as the result, with *raw still null.
            if (int code = XML::WriteXMLText(text, static_cast<const XML::CXMLElement*>(element), false, true, 0))
                return code;
            Utils::ZCStMemObj block;
            if (int code = block.Assign(text.data(), static_cast<uint32_t>(text.size())))
                return code;
            ZTPtr bytes = nullptr;
            uint32_t size = 0;
            // The block gives up its memory here, so the bytes outlive it and belong to the
            // caller.
            block.GiveAway(bytes, size);
            *raw = bytes;
            *rawSize = size;
            return eNoErr;
        },
        []() noexcept { return eMemNewFailed; });
}

int AddXMLResource(ZTResContainerType* container, const ZCResKey& key, XML::CXMLElement* element,
                   ZTResourceType*& resource)
{
    // The size 1 means one object, not a byte count, and matches what XMLResourceFromRaw reports.
    return RM::AddResource(container, key, element, 1, resource, &kAddFuncs, 0);
}

int AddXMLResource(ZTResContainerType* container, const ZCFixedString<31>& type, int16_t id, XML::CXMLElement* element,
                   ZTResourceType*& resource)
{
    return AddXMLResource(container, ZCResKey(type.c_str(), id), element, resource);
}

int GetXMLResource(RM::ZCResContainerUser& user, const ZCResKey& key, XML::CXMLElement*& element)
{
    ZTResourceType* resource = nullptr;
    ZTResContainerType** container = user.ResourceContainer();
    // A user without a container passes null on to the overload below.
    const int result = GetXMLResource(container ? *container : nullptr, key, element, resource);
    if (result != eNoErr)
        return result;
    // A resource the user cannot remember would never be released.
    const int remembered = Detail::NoThrowCode([&] {
        user.remember_loaded_resource(resource);
        return eNoErr;
    });
    if (remembered != eNoErr) {
        // Releasing may dispose of the tree, so the caller's pointer is cleared along with it.
        RM::ReleaseResource(resource);
        element = nullptr;
    }
    return remembered;
}

int GetXMLResource(ZTResContainerType* container, const ZCResKey& key, XML::CXMLElement*& element,
                   ZTResourceType*& resource)
{
    element = nullptr;
    void* data = nullptr;
    unsigned size = 0;
    // On failure element stays null, whatever the call left in data.
    const int result = RM::GetResourceAndData(container, key, resource, data, size, &XMLResourceConvertFuncs, 0);
    if (result == eNoErr)
        element = static_cast<XML::CXMLElement*>(data);
    return result;
}

TOLVA_END_NAMESPACE
