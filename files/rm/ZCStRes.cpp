#include "files/ZCStRes.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <algorithm>

TOLVA_BEGIN_NAMESPACE
namespace RM {

ZCResContainerUser::ZCResContainerUser() = default;

ZCResContainerUser::ZCResContainerUser(ZTResContainerType** container) : m_container(container) {}

ZCResContainerUser::ZCResContainerUser(const ZCResContainerUser& other) : m_container(other.m_container) {}

ZCResContainerUser& ZCResContainerUser::operator=(const ZCResContainerUser& other)
{
    m_container = other.m_container;
    return *this;
}

ZCResContainerUser::~ZCResContainerUser()
{
    release_all_loaded_resources();
}

void ZCResContainerUser::remember_loaded_resource(ZTResourceType* resource)
{
    if (!resource)
        return;
    if (m_loaded.capacity() == 0)
        m_loaded.reserve(32);
    m_loaded.push_back(resource);
}

void ZCResContainerUser::release_all_loaded_resources()
{
    if (m_loaded.empty())
        return;
    ReleaseResources(m_container ? *m_container : nullptr, m_loaded.data(), static_cast<unsigned>(m_loaded.size()));
    m_loaded.clear();
}

ZCStRes::ZCStRes() : ZUValidatable(eRMInvalidResRef) {}

ZCStRes::ZCStRes(ZCResContainerUser& user, const ZCResKey& key, const ZSResConvertFuncs* funcs)
    : m_releaseInDestructor(false)
{
    ZTResContainerType** container = user.ResourceContainer();
    SetError(GetAResource(container ? *container : nullptr, key, m_resource, funcs));
    if (GetError() != eNoErr)
        return;
    // A resource the user cannot remember would never be released.
    if (int err = Detail::NoThrowCode([&] {
            user.remember_loaded_resource(m_resource);
            return eNoErr;
        })) {
        ReleaseResource(m_resource);
        SetError(err);
    }
}

ZCStRes::ZCStRes(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs)
{
    SetError(GetAResource(container, key, m_resource, funcs));
}

ZCStRes::ZCStRes(ZTResContainerType* container, const char* type, int16_t id, const ZSResConvertFuncs* funcs)
    : ZCStRes(container, ZCResKey(type, id), funcs)
{
}

ZCStRes::ZCStRes(const ZCStRes& other)
    : ZUValidatable(other), m_resource(other.m_resource), m_releaseInDestructor(other.m_releaseInDestructor)
{
    if (m_resource)
        SetError(RetainResource(m_resource));
}

ZCStRes::~ZCStRes()
{
    if (IsValid() && m_releaseInDestructor)
        ReleaseResource(m_resource);
}

int ZCStRes::LoadResource(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs)
{
    if (!m_resource)
        SetError(GetAResource(container, key, m_resource, funcs));
    return GetError();
}

void* ZCStRes::GetResData()
{
    void* data = nullptr;
    if (!m_resource)
        return nullptr;
    SetError(RM::GetResData(m_resource, data));
    return data;
}

unsigned ZCStRes::GetResSize()
{
    unsigned size = 0;
    if (!m_resource)
        return 0;
    SetError(RM::GetResSize(m_resource, size));
    return size;
}

int ZCStRes::CopyResourceToZCStMemObj(Utils::ZCStMemObj& memory)
{
    int code = eNoErr;
    if (!IsValid(code))
        return code != eNoErr ? code : eRMInvalidResRef;
    return RM::CopyResourceToZCStMemObj(m_resource, memory);
}

ZCStResContainer::ZCStResContainer(const FM::ZCStPath& path, int permission, unsigned flags)
    : ZCResContainerUser(&m_container)
{
    SetError(OpenResContainer(path, permission, m_container, flags));
    m_openedHere = GetError() == eNoErr;
}

ZCStResContainer::ZCStResContainer(ZTNativeDLLRefType* module, unsigned flags) : ZCResContainerUser(&m_container)
{
    SetError(AttachResContainer(module, m_container, flags));
    m_attachedHere = GetError() == eNoErr;
}

ZCStResContainer::ZCStResContainer(ZTResContainerType* container)
    : ZCResContainerUser(&m_container), m_container(container)
{
}

ZCStResContainer::~ZCStResContainer()
{
    if (!IsValid())
        return;
    release_all_loaded_resources();
    if (m_attachedHere)
        DetachResContainer(m_container);
    else if (m_openedHere)
        CloseResContainer(m_container);
}

bool ZCStResContainer::DoesNativeResourceExist(const ZCResKey& key) const
{
    return DoesResourceExist(m_container, key);
}

bool ZCStResContainer::DoesNativeResourceExist(const char* type, int16_t id) const
{
    return DoesResourceExist(m_container, type, id);
}

int ZCStResContainer::GetContainerPath(FM::ZCStPath& path) const
{
    return RM::GetContainerPath(m_container, path);
}

int ZCStResContainer::GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) const
{
    return RM::GetPathToActualFile(m_container, key, path);
}

int ZCStResContainer::GetPathToActualFile(const char* type, int16_t id, FM::ZCStPath& path) const
{
    return RM::GetPathToActualFile(m_container, type, id, path);
}

int ZCStResContainer::GetRawResSize(const ZCResKey& key, unsigned& size) const
{
    return RM::GetRawResSize(m_container, key, size);
}

int ZCStResContainer::GetResourceListByType(const char* type, std::vector<ZCResKey>& keys) const
{
    return Detail::NoThrowCode([&] {
        std::vector<ZCFixedString<31>> ids;
        const int code = GetResIDList(m_container, type, ids);
        for (const auto& id : ids)
            keys.emplace_back(type, id.c_str());
        return code;
    });
}

int ZCStResContainer::GetResourceList(std::vector<ZCResKey>& keys) const
{
    return Detail::NoThrowCode([&] {
        std::vector<ZCFixedString<31>> types;
        int code = GetResTypeList(m_container, types);
        std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a < b; });
        for (const auto& type : types) {
            std::vector<ZCFixedString<31>> ids;
            code = GetResIDList(m_container, type.c_str(), ids);
            std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a < b; });
            for (const auto& id : ids)
                keys.emplace_back(type.c_str(), id.c_str());
        }
        return code;
    });
}

} // namespace RM
TOLVA_END_NAMESPACE
