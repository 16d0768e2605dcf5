#pragma once
// A scan view: the folders a host scans and the path and GUID texts that
// keep or drop scanned plug-ins, read from and written to YAML.
#include "files/ZCResKey.h"
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <istream>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

class ZCPluginDiskScannerResults;

class TOLVA_API ZCScanViewSpec {
public:
    using FolderVec = std::vector<ZCFixedString<1023>>;
    using TextVec = std::vector<ZCFixedString<255>>;

    ZCScanViewSpec() = default;
    ZCScanViewSpec(const ZCScanViewSpec& other) = default;
    ZCScanViewSpec(ZCScanViewSpec&& other) noexcept = default;
    ZCScanViewSpec& operator=(const ZCScanViewSpec& other) = default;
    ZCScanViewSpec& operator=(ZCScanViewSpec&& other) noexcept = default;

    void clear();

    // Keeps the path. A missing file is 0 with the lists unchanged; a file
    // that cannot be read answers the file layer's code, one that is no YAML
    // -1039, both with the lists unchanged.
    int ReadScanViewSpecFromFile(const FM::ZCStPath& path);
    // -3000 when the container has no such resource.
    int ReadScanViewSpecFromResource(ZTResContainerType* container, const char* type, int16_t id);
    // Every document in turn; a key holding a sequence replaces its list.
    int ReadScanViewSpecFromIstream(std::istream& stream);
    // Block mapping, indentation 2, only the lists that are not empty.
    int WriteScanViewSpecToFile() const;

    // Matching ignores case and treats "\" as "/"; an entry matches anywhere
    // in the path. Empty entries never match.
    bool ShouldPathBeIncluded(const char* path, ZCFixedStringBase& matched) const;
    bool ShouldPathBeExcluded(const char* path, ZCFixedStringBase& matched) const;
    // Exact bytes; an empty GUID is never excluded.
    bool ShouldGUIDBeExcluded(const char* guid) const;
    // Drops files with components by include-only (18), exclude-GUID (20)
    // and exclude (19); a dropped file keeps its record. 0.
    int FilterScanResults(ZCPluginDiskScannerResults& results) const;

    const FM::ZCStPath& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const FM::ZCStPath& path) { m_FilePath = path; }
    FolderVec& GetFolders() { return m_Folders; }
    const FolderVec& GetFolders() const { return m_Folders; }
    TextVec& GetIncludeOnly() { return m_IncludeOnly; }
    const TextVec& GetIncludeOnly() const { return m_IncludeOnly; }
    TextVec& GetExclude() { return m_Exclude; }
    const TextVec& GetExclude() const { return m_Exclude; }
    TextVec& GetIncludeGUID() { return m_IncludeGUID; }
    const TextVec& GetIncludeGUID() const { return m_IncludeGUID; }
    TextVec& GetExcludeGUID() { return m_ExcludeGUID; }
    const TextVec& GetExcludeGUID() const { return m_ExcludeGUID; }

private:
    FM::ZCStPath m_FilePath;
    FolderVec m_Folders;
    TextVec m_IncludeOnly;
    TextVec m_Exclude;
    TextVec m_IncludeGUID;
    TextVec m_ExcludeGUID;
};

} // namespace ZSC
TOLVA_END_NAMESPACE
