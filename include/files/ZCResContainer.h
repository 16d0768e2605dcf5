#pragma once
// Resource containers: the resources of a native module and bundle folders.
// Made and used only by the resource manager, which holds a container's lock
// around every operation.
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZUValidatable.h"
#include "foundation/tlThread.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

TOLVA_BEGIN_NAMESPACE
// Opaque handle of a loaded module (see foundation/UtilsDLL.h).
struct ZTNativeDLLRefType;
namespace Utils {
class ZCStMemObj;
}
namespace FM {
class ZCStFileReadFromZip;
}
namespace Platform {
class ModuleResourceTable;
}
namespace RM {
namespace Internal {
class LoadedIndex;
}
} // namespace RM

// What a container is made from: a path or a loaded module.
class TOLVA_API ZCResContainerInfo : public ZUValidatable {
public:
    enum { eKindNone = 0, eKindBundle = 1, eKindNativeModule = 2 };
    // Flag 0x2 selects a bundle's native module.
    enum { eNativeModuleOfBundle = 0x2 };

    ZCResContainerInfo(const FM::ZCStPath& path, unsigned flags, int permission);
    ZCResContainerInfo(ZTNativeDLLRefType* module, unsigned flags);
    ZCResContainerInfo(const ZCResContainerInfo& other) = default;
    ~ZCResContainerInfo() override;

    const FM::ZCStPath& GetRequestedPath() const { return m_requestedPath; }
    const FM::ZCStPath& GetContainerInfoPath() const { return m_containerPath; }
    const FM::ZCStPath& GetBundlePath() const { return m_bundlePath; }
    int GetKind() const { return m_kind; }
    unsigned GetFlags() const { return m_flags; }
    int GetPermission() const { return m_permission; }
    ZTNativeDLLRefType* GetModule() const { return m_module; }
    void KeepModule(ZTNativeDLLRefType* module) { m_module = module; }

    // An existing file (links not followed) with a native-module extension.
    static bool IsNativeModuleFile(const FM::ZCStPath& path);

protected:
    FM::ZCStPath m_requestedPath;
    unsigned m_flags = 0;
    int m_permission = 0;
    FM::ZCStPath m_containerPath;
    FM::ZCStPath m_bundlePath;
    int m_kind = eKindNone;
    ZTNativeDLLRefType* m_module = nullptr;
};

class ResourceManagerObject;

class TOLVA_API ZCResContainer_Base : public ZCResContainerInfo {
public:
    // Keyed by the address of the record's own key.
    using LoadedMap = std::unordered_map<const ZCResKey*, ZTResourceType*, ZCResKeyHash, ZCResKeyEqual>;

    ~ZCResContainer_Base() override;

    virtual int GetRawResSize(const ZCResKey& key, unsigned& size);
    virtual bool DoesResourceExist(const ZCResKey& key) = 0;
    virtual FM::ZCStPath GetContainerPath() const = 0;
    virtual int GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) = 0;
    virtual int GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path) = 0;
    virtual int GetResTypeList(std::vector<ZCFixedString<31>>& types) = 0;
    virtual int GetResIDList(const char* type, std::vector<ZCFixedString<31>>& ids) = 0;
    virtual void OnRetain() {}
    virtual void OnRelease() {}
    virtual int IsModuleContainer() const { return 1; }
    virtual int GetRawResourceData(const ZCResKey& key, Utils::ZCStMemObj& data);
    virtual int GetHMODULE(ZTNativeDLLRefType*& module) const;
    virtual int LoadResource(ZTResourceType& resource) = 0;
    virtual int AddToStorage(ZTResourceType& resource) = 0;
    virtual int UpdateInStorage(ZTResourceType& resource) = 0;
    virtual int DeleteFromStorage(ZTResourceType& resource) = 0;
    virtual int BeginStorageUpdate() { return eNoErr; }
    virtual int EndStorageUpdate() { return eNoErr; }
    virtual int CommitStorage() { return eNoErr; }

    // Kept by the resource manager.
    unsigned m_retainCount = 0;
    LoadedMap m_loaded;
    // m_loaded by key hash, for look-ups under the manager's handle lock.
    std::unique_ptr<RM::Internal::LoadedIndex> m_index;
    bool m_moduleLoadedHere = false;
    ResourceManagerObject* m_owner = nullptr;
    tlThread::ThreadMutexInited m_lock;
    bool m_locked = false;

    ZTResContainerType* Handle();
    static ZCResContainer_Base* FromHandle(ZTResContainerType* handle);

    // The factory of the resource manager; null for a kind without class.
    static ZCResContainer_Base* Make(const ZCResContainerInfo& info);

protected:
    explicit ZCResContainer_Base(const ZCResContainerInfo& info);
};

class TOLVA_API ZCResContainer_dll : public ZCResContainer_Base {
public:
    explicit ZCResContainer_dll(const ZCResContainerInfo& info);
    ~ZCResContainer_dll() override;

    bool DoesResourceExist(const ZCResKey& key) override;
    FM::ZCStPath GetContainerPath() const override;
    int GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) override;
    int GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path) override;
    int GetResTypeList(std::vector<ZCFixedString<31>>& types) override;
    int GetResIDList(const char* type, std::vector<ZCFixedString<31>>& ids) override;
    int LoadResource(ZTResourceType& resource) override;
    int AddToStorage(ZTResourceType& resource) override;
    int UpdateInStorage(ZTResourceType& resource) override;
    int DeleteFromStorage(ZTResourceType& resource) override;

private:
    int WriteIntoModule(ZTResourceType& resource);

    std::unique_ptr<Platform::ModuleResourceTable> m_table;
    void* m_updateHandle = nullptr; // no update session is ever opened
};

class TOLVA_API ZCResContainer_Bundle : public ZCResContainer_Base {
public:
    explicit ZCResContainer_Bundle(const ZCResContainerInfo& info);
    ~ZCResContainer_Bundle() override;

    int GetRawResSize(const ZCResKey& key, unsigned& size) override;
    bool DoesResourceExist(const ZCResKey& key) override;
    FM::ZCStPath GetContainerPath() const override;
    int GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) override;
    int GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path) override;
    int GetResTypeList(std::vector<ZCFixedString<31>>& types) override;
    int GetResIDList(const char* type, std::vector<ZCFixedString<31>>& ids) override;
    int IsModuleContainer() const override { return 0; }
    int GetRawResourceData(const ZCResKey& key, Utils::ZCStMemObj& data) override;
    int LoadResource(ZTResourceType& resource) override;
    int AddToStorage(ZTResourceType& resource) override;
    int UpdateInStorage(ZTResourceType& resource) override;
    int DeleteFromStorage(ZTResourceType& resource) override;

    const std::map<ZCFixedString<31>, ZCFixedString<15>>& GetExtensions() const { return m_extensions; }
    const std::map<ZCFixedString<255>, ZCFixedString<255>>& GetRedirections() const { return m_redirections; }

private:
    // What a look-up below the resources folder found.
    enum class Below { eFound, eMissing, ePathRoad };

    int Resolve(const ZCResKey& key, FM::ZCStPath& working, FM::ZCStPath& actual);
    // The key's file below the resources folder opened with the flags (fd),
    // or no such file, or the path road must decide (a link on the way, no
    // resources folder, a redirected key, an unexpected error). The key's
    // checks of Resolve come first (code).
    Below OpenKeyFile(const ZCResKey& key, int flags, int& fd, int& code) const;
    // Whether the type has an archive in "Contents" or "Resources", without
    // following a link; ePathRoad when that cannot be told.
    Below FindArchive(const char* type) const;
    // The configuration read below the resources folder; false when the
    // path road must read it.
    bool ReadConfigurationBelow();
    void ParseConfiguration(const Utils::ZCStMemObj& text);
    void ParseExtensionList(const Utils::ZCStMemObj& text);
    int Locate(const ZCResKey& key, FM::ZCStPath& actual, FM::ZCStPath& theoretical);
    FM::ZCStPath ArchivePath(const char* type) const;
    FM::ZCStFileReadFromZip* ArchiveReader(const char* type);
    ZCFixedString<15> Extension(const char* type) const;
    bool InsideBundle(const FM::ZCStPath& path) const;
    int WriteFile(ZTResourceType& resource);
    void ReadConfiguration();

    std::map<ZCFixedString<31>, std::unique_ptr<FM::ZCStFileReadFromZip>> m_readers;
    std::map<ZCFixedString<255>, ZCFixedString<255>> m_redirections;
    std::map<ZCFixedString<31>, ZCFixedString<15>> m_extensions;
    // "Contents/Resources" opened once, when the bundle folder, "Contents" and
    // "Resources" are folders and no links: the files of keys are then opened
    // relative to it, following no link. Whatever that road cannot decide (a
    // link on the way, redirections, archives) takes the path road, which
    // follows links and confines them to the bundle. -1: the path road alone.
    int m_resourcesFolder = -1;
};

TOLVA_END_NAMESPACE
