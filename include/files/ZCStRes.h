#pragma once
// Scope objects over resources: the base through which an object releases
// the resources it loaded, one resource and one container.
#include "files/RMResourceManager.h"
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace RM {

class TOLVA_API ZCResContainerUser {
public:
    ZCResContainerUser();
    // Keeps the variable's address, so later changes of it are seen.
    explicit ZCResContainerUser(ZTResContainerType** container);
    // Shares the handle variable, not the loaded list.
    ZCResContainerUser(const ZCResContainerUser& other);
    ZCResContainerUser& operator=(const ZCResContainerUser& other);
    virtual ~ZCResContainerUser();

    ZTResContainerType** ResourceContainer() const { return m_container; }
    void set_container_ref(ZTResContainerType** container) { m_container = container; }
    void remember_loaded_resource(ZTResourceType* resource);
    void release_all_loaded_resources();
    size_t number_of_loaded_resources() const { return m_loaded.size(); }

private:
    ZTResContainerType** m_container = nullptr;
    std::vector<ZTResourceType*> m_loaded;
};

class TOLVA_API ZCStRes : public ZUValidatable {
public:
    ZCStRes();
    // The user remembers the resource and releases it; the holder does not.
    ZCStRes(ZCResContainerUser& user, const ZCResKey& key, const ZSResConvertFuncs* funcs = nullptr);
    ZCStRes(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs = nullptr);
    ZCStRes(ZTResContainerType* container, const char* type, int16_t id, const ZSResConvertFuncs* funcs = nullptr);
    ZCStRes(const ZCStRes& other);
    ZCStRes& operator=(const ZCStRes&) = delete;
    ~ZCStRes() override;

    int LoadResource(ZTResContainerType* container, const ZCResKey& key, const ZSResConvertFuncs* funcs = nullptr);
    void* GetResData();
    unsigned GetResSize();
    ZTResourceType* GetResRef() const { return m_resource; }
    int CopyResourceToZCStMemObj(Utils::ZCStMemObj& memory);
    void SetReleaseInDestructor(bool release) { m_releaseInDestructor = release; }

protected:
    bool IsValidSelf() const override { return m_resource != nullptr; }

private:
    ZTResourceType* m_resource = nullptr;
    bool m_releaseInDestructor = true;
};

class TOLVA_API ZCStResContainer : public ZUValidatable, public ZCResContainerUser {
public:
    ZCStResContainer(const FM::ZCStPath& path, int permission = 0, unsigned flags = 0);
    ZCStResContainer(ZTNativeDLLRefType* module, unsigned flags = 0);
    explicit ZCStResContainer(ZTResContainerType* container);
    ZCStResContainer(const ZCStResContainer&) = delete;
    ZCStResContainer& operator=(const ZCStResContainer&) = delete;
    ~ZCStResContainer() override;

    ZTResContainerType* GetResContainerRef() const { return m_container; }
    ZTResContainerType*& GetResContainerRefRef() { return m_container; }
    bool DoesNativeResourceExist(const ZCResKey& key) const;
    bool DoesNativeResourceExist(const char* type, int16_t id) const;
    int GetContainerPath(FM::ZCStPath& path) const;
    int GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) const;
    int GetPathToActualFile(const char* type, int16_t id, FM::ZCStPath& path) const;
    int GetRawResSize(const ZCResKey& key, unsigned& size) const;
    int GetResourceListByType(const char* type, std::vector<ZCResKey>& keys) const;
    int GetResourceList(std::vector<ZCResKey>& keys) const;

protected:
    bool IsValidSelf() const override { return m_container != nullptr; }

private:
    ZTResContainerType* m_container = nullptr;
    bool m_openedHere = false;
    bool m_attachedHere = false;
};

} // namespace RM
TOLVA_END_NAMESPACE
