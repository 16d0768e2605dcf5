#include "files/ZCResKey.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

#include <cstring>
#include <strings.h>

TOLVA_BEGIN_NAMESPACE

ZCResKey::ZCResKey() : m_type("????") {}

ZCResKey::ZCResKey(const char* type, int16_t id) : m_type(type)
{
    m_id << static_cast<int>(id);
}

ZCResKey::ZCResKey(const char* type, const char* id) : m_type(type), m_id(id) {}

ZCResKey::ZCResKey(const char* type, const char* id, const char* variant) : m_type(type), m_id(id), m_variant(variant)
{
}

int ZCResKey::Compare(const ZCResKey& a, const ZCResKey& b)
{
    int c = strcasecmp(a.m_type.c_str(), b.m_type.c_str());
    if (c == 0)
        c = std::strcmp(a.m_id.c_str(), b.m_id.c_str());
    if (c == 0)
        c = std::strcmp(a.m_variant.c_str(), b.m_variant.c_str());
    return c;
}

namespace RM {
namespace {

int PassFromRaw(const void* raw, unsigned rawSize, void** object, unsigned* objectSize, void*)
{
    *object = const_cast<void*>(raw);
    *objectSize = rawSize;
    return eNoErr;
}

int PassToRaw(const void* object, unsigned objectSize, void** raw, unsigned* rawSize, void*)
{
    *raw = const_cast<void*>(object);
    *rawSize = objectSize;
    return eNoErr;
}

int FreeBlock(void* object, void*)
{
    ZTPtr p = static_cast<ZTPtr>(object);
    Utils::DisposeZTPtr(p);
    return eNoErr;
}

const ZSResConvertFuncs kDefault = {&PassFromRaw, &PassToRaw, &FreeBlock, nullptr, ZCFourCC("dflt").Value()};

} // namespace

const ZSResConvertFuncs& DefaultConvertFuncs()
{
    return kDefault;
}

} // namespace RM
TOLVA_END_NAMESPACE
