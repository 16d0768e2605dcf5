/*
 * Stores the results of a plug-in disk scan in Redis and reads them back into the scanner's own
 * records. A hash turns a folder path into a short id, and file keys are built from that id, the
 * file's base name and a component subtype. Writing puts down the affiliations and component
 * hashes of the files first, then a cross-version table that names the folder to use for a
 * component. Reading walks the keys of the asked folders, rebuilds the records and deletes the
 * keys of files no longer on disk. Scan views live apart, under keys made from the leaf of their
 * file.
 */
#include "remote/ZCTolvaPluginRedisScanner.h"

#include "files/ZCStPath.h"
#include "foundation/ZUNoThrow.h"
#include "remote/ZCRedisClient.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Redis {

// The folders table is a hash from folder path to folder id, the component table a hash from leaf
// and subtype to folder id. The other two are only the beginnings of longer keys. Entries stay in
// the server between runs, so a changed text here leaves the old ones unread.
const char ZCTolvaPluginRedisScanner::kFoldersTable[] = "tl:scan:folders_table";
const char ZCTolvaPluginRedisScanner::kResults[] = "tl:scan:results";
const char ZCTolvaPluginRedisScanner::kComponentTable[] = "tl:scan:component_table";
const char ZCTolvaPluginRedisScanner::kScanViews[] = "tl:scan:scan_views";

namespace {

using ZTKey = ZCFixedString<511>;
using ZTHash = std::map<ZCFixedString<511>, ZCFixedString<1023>>;

// The leading colon belongs to the suffix, so keys are made by plain joining: the view key
// "tl:scan:scan_views:main.xml" gives "tl:scan:scan_views:main.xml:folders". The writer and the
// reader of a view share these constants.
const char kFoldersSuffix[] = ":folders";
const char kIncludeFiltersSuffix[] = ":include_filters";
const char kExcludeFilterSuffix[] = ":exclude_filter";
const char kIncludeGUIDFiltersSuffix[] = ":include_guid_filters";
const char kExcludeGUIDFilterSuffix[] = ":exclude_guid_filter";
// GetScanViewsListFromRedis looks for these keys with the literal pattern "*scanview_file_path*"
// and not through this constant, so the two texts must change together.
const char kScanViewFilePathSuffix[] = ":scanview_file_path";
// One word in two forms: WriteScannedFile joins the suffix to the file key, while GetScanFromRedis
// compares the bare part after splitting a key. If the two differed, the set would be taken for a
// component hash.
const char kAffiliationsSuffix[] = ":affiliations";
const char kAffiliationsPart[] = "affiliations";

// Writes to the cache are not recorded for deletion at disconnect; the
// former setting comes back on every path.
class ScopedKeepWrittenKeys {
public:
    explicit ScopedKeepWrittenKeys(ZCRedisConnection& connection)
        : mConnection(connection), mFormer(connection.should_delete_current_keys())
    {
        mConnection.set_should_delete_current_keys(false);
    }
    // Guards nest: WriteScanToRedis holds one while WriteScannedFile and
    // AddAdditionalFolderToFolderTable make their own. A guard puts back the value it found, so
    // the inner ones restore false and the outermost brings back the caller's setting.
    ~ScopedKeepWrittenKeys() { mConnection.set_should_delete_current_keys(mFormer); }
    ScopedKeepWrittenKeys(const ScopedKeepWrittenKeys&) = delete;
    ScopedKeepWrittenKeys& operator=(const ScopedKeepWrittenKeys&) = delete;

private:
    ZCRedisConnection& mConnection;
    bool mFormer;
};

// The hash field of a folder: its stored path form when it is a complete
// path (as the parent of a scanned file is), else the text; lower-cased.
ZCFixedString<1023> FolderField(const char* text)
{
    ZCFixedString<1023> field;
    if (text == nullptr)
        return field;
    const FM::ZCStPath path(text);
    if (path.IsValid())
        field = path.GetPathString();
    else
        field = text;
    // Spellings that differ only in case share one field and so one id. Storing and looking up a
    // folder both pass through this function, which keeps them in agreement.
    field.to_lower();
    return field;
}

// Where a scanned file lives: its own path, else its first component's
// (records read back with several components carry no path of their own).
const FM::ZCStPath& FilePath(const ZSC::ZCScannedFile& file)
{
    // With neither a path of its own nor a component, the file's invalid path is what comes back,
    // so the writers test IsValid() on the result.
    if (!file.m_Info.pluginFilePath.IsValid() && file.GetNumComponents() > 0)
        return file.m_Components.GetTolvaComponentInfo(0).pluginFilePath;
    return file.m_Info.pluginFilePath;
}

ZCFixedString<1023> ParentFolder(const FM::ZCStPath& file)
{
    const FM::ZCStPath parent(file, "..");
    return parent.IsValid() ? parent.GetPathString() : ZCFixedString<1023>();
}

// Lower-cased leaf with extension + ":" + subtype.
ZTKey TableField(const FM::ZCStPath& file, ZCFourCC subType)
{
    ZTKey field(file.GetLeaf());
    // Lower-cased before the subtype is added, because the subtype must keep its case: "Gain.Plug"
    // with subtype "AbCd" becomes "gain.plug:AbCd".
    field.to_lower();
    field << ":" << subType.Text();
    return field;
}

const ZCFixedString<1023>* Find(const ZTHash& hash, const char* field)
{
    auto it = hash.find(ZTKey(field));
    return it == hash.end() ? nullptr : &it->second;
}

ZCFixedString<1023> Text(const ZTHash& hash, const char* field)
{
    // An absent field and a stored empty one look the same through this function; Find tells them
    // apart.
    const ZCFixedString<1023>* value = Find(hash, field);
    return value ? *value : ZCFixedString<1023>();
}

// This writer's field name first, then the older spelling.
ZCVersion ReadVersion(const ZTHash& hash, const char* written, const char* older)
{
    // The older names are the ones ZCTolvaRedisReporter::report_ComponentInfo writes, so a hash
    // from either writer can be read. An empty value under the first name falls through to the
    // second as well, and with neither present a default version results.
    const ZCFixedString<1023>* value = Find(hash, written);
    if (value == nullptr || value->empty())
        value = Find(hash, older);
    return value ? ZCVersion(value->c_str()) : ZCVersion();
}

// Decimal digits only; anything else reads as 0.
std::uint32_t Number(const ZTHash& hash, const char* field)
{
    const ZCFixedString<1023>* value = Find(hash, field);
    std::uint32_t n = 0;
    if (value == nullptr || value->empty())
        return 0;
    // The whole text must be consumed: "12" gives 12, but "12a" stops early and gives 0. "-1" is
    // refused for an unsigned target, and "4294967296" is out of range for 32 bits, so both give 0
    // too.
    const auto result = std::from_chars(value->begin(), value->end(), n);
    return result.ec == std::errc() && result.ptr == value->end() ? n : 0;
}

// True for prefix + ":" + part + ":" + part, parts not empty and free of ":";
// name and last receive the parts.
bool SplitFileKey(const ZTKey& key, const ZTKey& prefix, std::string& name, std::string& last)
{
    if (!key.begins_with(prefix.c_str()))
        return false;
    const std::string rest(key.c_str() + prefix.size(), key.size() - prefix.size());
    // The shortest rest that can pass is ":a:b", four characters. The colon test also parts ids
    // that begin alike: with a prefix ending in "folder_7", a key of "folder_70" passes
    // begins_with, but its rest starts with "0".
    if (rest.size() < 4 || rest[0] != ':')
        return false;
    const std::size_t colon = rest.find(':', 1);
    // Refused here are a rest without a second colon, an empty name ("::ab"), an empty last part
    // ("ab" followed by nothing) and keys with a further level. For ":Gain:affiliations" the colon
    // is at 5, which gives "Gain" and "affiliations". The outputs are set only after these tests,
    // so on false they hold their former text.
    if (colon == std::string::npos || colon == 1 || colon + 1 >= rest.size() ||
        rest.find(':', colon + 1) != std::string::npos)
        return false;
    name = rest.substr(1, colon - 1);
    last = rest.substr(colon + 1);
    return true;
}

// "tl:scan:scan_views" + ":" + the lower-cased leaf of the view's file.
ZTKey ViewKey(const ZSC::ZCScanViewSpec& view)
{
    // Views are told apart by the leaf alone; the folder of the view's file plays no part in the
    // key.
    ZCFixedString<255> name(view.GetFilePath().GetLeaf());
    ZTKey key(ZCTolvaPluginRedisScanner::kScanViews);
    key << ":" << name.to_lower();
    return key;
}

// The four filter lists of a view with the suffixes of their sets.
template <class View, class List = std::conditional_t<std::is_const_v<View>, const ZSC::ZCScanViewSpec::TextVec,
                                                      ZSC::ZCScanViewSpec::TextVec>>
std::array<std::pair<const char*, List*>, 4> FilterLists(View& view)
{
    // The list type follows the constness of the view: WriteScanViewToRedis gets read-only lists,
    // GetScanViewFromRedis lists it can fill. The pointers lead into the view, so the array must
    // not outlive it. A new filter list added here is both written and read.
    return {{{kIncludeFiltersSuffix, &view.GetIncludeOnly()},
             {kExcludeFilterSuffix, &view.GetExclude()},
             {kIncludeGUIDFiltersSuffix, &view.GetIncludeGUID()},
             {kExcludeGUIDFilterSuffix, &view.GetExcludeGUID()}}};
}

// Absent fields read as empty text, a default version or 0, so an incomplete hash still fills the
// rest of the component. With withProcess false the process description is left as it was.
void ReadComponent(const ZTHash& hash, TolvaComponentInfo& component, bool withProcess)
{
    component.componentAffiliation = ZCFourCC(Text(hash, "affiliation").c_str());
    component.pluginExternalVersion = ReadVersion(hash, "version_external", "external_version");
    component.pluginInternalVersion = ReadVersion(hash, "version_internal", "internal_version");
    component.pluginAPIVersion = ReadVersion(hash, "version_api", "api_version");
    component.shortName = Text(hash, "shortName");
    component.componentType = ZCFourCC(Text(hash, "component_type").c_str());
    component.componentSubType = ZCFourCC(Text(hash, "component_subtype").c_str());
    component.pluginFilePath = FM::ZCStPath(Text(hash, "path").c_str());
    if (!withProcess)
        return;
    component.compProcCodeDesc.SetProcessFuncName(Text(hash, "process_function_name").c_str());
    component.compProcCodeDesc.Outputs() = Number(hash, "outputs");
    component.compProcCodeDesc.TotalInputs() = Number(hash, "total_inputs");
    component.compProcCodeDesc.SideChainInputs() = Number(hash, "sidechain_inputs");
}

} // namespace

ZCFixedString<1023> EscapeRedisGlob(const char* text)
{
    // A full ZTKey of 511 characters, each needing a backslash, grows to 1022 and still fits. As
    // an example, "a*[1]" becomes "a\*\[1\]". Null gives empty text.
    ZCFixedString<1023> out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        // strchr would also find the terminating zero of the list; the loop condition has already
        // ended on that character.
        if (std::strchr("\\*?[]", *p) != nullptr)
            out << '\\';
        out << *p;
    }
    return out;
}

ZCTolvaPluginRedisScanner::ZCTolvaPluginRedisScanner(ZCRedisClient* client) : mClient(client) {}

// The folder-id text is each object's own.
ZCTolvaPluginRedisScanner::ZCTolvaPluginRedisScanner(const ZCTolvaPluginRedisScanner& other)
    : ZUValidatable(other), mClient(other.mClient)
{
}

ZCTolvaPluginRedisScanner& ZCTolvaPluginRedisScanner::operator=(const ZCTolvaPluginRedisScanner& other)
{
    // The target's own folder-id text is not touched, so a pointer it handed out earlier still
    // holds.
    ZUValidatable::operator=(other);
    mClient = other.mClient;
    return *this;
}

ZCTolvaPluginRedisScanner::~ZCTolvaPluginRedisScanner() = default;

bool ZCTolvaPluginRedisScanner::IsValidSelf() const
{
    return mClient != nullptr && mClient->IsValid();
}

// Gives the folder a fresh id on every call, replacing one already in the table, so look the
// folder up first as FolderID does. The returned text belongs to this object and is overwritten by
// its next call; copy it if it has to last. Null means no valid client, no path or no counter
// value.
const char* ZCTolvaPluginRedisScanner::AddAdditionalFolderToFolderTable(const char* folderPath)
{
    if (!IsValid() || folderPath == nullptr)
        return nullptr;
    return Detail::NoThrow<const char*>(nullptr, [&]() -> const char* {
        const long long id = mClient->next_instance_id();
        if (id < 0)
            return nullptr; // no counter, no id
        ScopedKeepWrittenKeys keep(*mClient);
        mNewFolderID = "folder_";
        mNewFolderID << id;
        mClient->set_hash_item_now(kFoldersTable, FolderField(folderPath).c_str(), mNewFolderID.c_str());
        return mNewFolderID.c_str();
    });
}

// Looks the id up and, only if create is set, makes one for an unknown folder. Code that reads
// passes false, so that asking about a folder adds nothing to the table. The result is a copy,
// independent of the member text the new id was built in, and is empty if there is no id.
ZCFixedString<63> ZCTolvaPluginRedisScanner::FolderID(const char* folderPath, bool create)
{
    const ZCFixedString<1023> field = FolderField(folderPath);
    ZCFixedString<63> id(mClient->get_hash_value(kFoldersTable, field.c_str()));
    if (id.empty() && create) {
        if (const char* made = AddAdditionalFolderToFolderTable(field.c_str()))
            id = made;
    }
    return id;
}

int ZCTolvaPluginRedisScanner::WriteScanToRedis(const ZSC::ZCPluginDiskScannerResults& results)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ScopedKeepWrittenKeys keep(*mClient);
        int first = eNoErr;
        // A failing file does not stop the others. The first error is remembered and returned at
        // the end, ahead of an error from the table step.
        for (const ZSC::ZCScannedFile& file : results.GetFiles()) {
            const int error = WriteScannedFile(file, kResults);
            if (first == eNoErr)
                first = error;
        }
        // Runs after the files, since it reads stored versions from their component hashes. If the
        // table already names the folder just written, the stored version is then the component's
        // own, it is not newer, and the entry stays.
        const int error = WriteComponentCrossVersionTable(results);
        return first != eNoErr ? first : error;
    });
}

// Keys are built on resultsKey, folder id and base name, for example
// "tl:scan:results:folder_7:Gain". The affiliations set and one hash per component subtype sit one
// level below; the reasons of a rejected file go into a hash at the key itself. Null for
// resultsKey is an error, not a default.
int ZCTolvaPluginRedisScanner::WriteScannedFile(const ZSC::ZCScannedFile& file, const char* resultsKey)
{
    if (!IsValid())
        return eRedisNotConnected;
    if (resultsKey == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        const FM::ZCStPath& path = FilePath(file);
        if (!path.IsValid())
            return eFMIllegalPathRef;
        ScopedKeepWrittenKeys keep(*mClient);
        const ZCFixedString<63> folderID = FolderID(ParentFolder(path).c_str(), true);
        // Without an id the key would have an empty part, so nothing of the file is written.
        if (folderID.empty())
            return eRedisNotConnected;
        ZTKey fileKey(resultsKey);
        fileKey << ":" << folderID << ":" << path.GetBase();

        const ZTKey affiliationsKey(fileKey, kAffiliationsSuffix);
        for (const ZCFourCC& code : file.m_Affiliations)
            mClient->add_set_item_pending(affiliationsKey.c_str(), code.Text().c_str());
        mClient->commit_pending_commands();

        if (file.IsRejected()) {
            ZCFixedString<1023> reasons;
            ZSC::ScanRejectReasonsToText(file.m_Reasons, reasons);
            // A stack of its own keeps these pairs apart from the ones WriteComponentInfo gathers
            // in the client.
            ZTStack pairs;
            ZCRedisConnection::append_key_value_to_stack("reject_reasons", reasons, pairs);
            ZCRedisConnection::append_key_value_to_stack("num_sub_componets", (long long)file.GetNumComponents(),
                                                         pairs);
            mClient->set_hash_from_stack_now(fileKey.c_str(), pairs);
        }

        for (const TolvaComponentInfo& component : file.m_Components) {
            ZTKey componentKey(fileKey);
            componentKey << ":" << component.componentSubType.Text();
            // Two steps that belong together: the first gathers the pairs in the client, the
            // second sends what was gathered under the component's key. Nothing else may be
            // appended between them, or it would land in this hash.
            WriteComponentInfo(component);
            mClient->set_hash_from_stack_now(componentKey.c_str());
        }
        return eNoErr;
    });
}

// Only gathers pairs; a caller must follow with set_hash_from_stack_now and a key, as
// WriteScannedFile does. The field names are those ReadComponent looks for, so a renamed field has
// to change in both.
int ZCTolvaPluginRedisScanner::WriteComponentInfo(const TolvaComponentInfo& c)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ZCRedisClient& r = *mClient;
        r.append_key_value_to_stack("shortName", c.shortName);
        r.append_key_value_to_stack("component_type", c.componentType.Text());
        r.append_key_value_to_stack("component_subtype", c.componentSubType.Text());
        r.append_key_value_to_stack("path", c.pluginFilePath.GetNativePathString());
        r.append_key_value_to_stack("affiliation", c.componentAffiliation.Text());
        r.append_key_value_to_stack("version_external", c.pluginExternalVersion.GetString());
        r.append_key_value_to_stack("version_internal", c.pluginInternalVersion.GetString());
        r.append_key_value_to_stack("version_api", c.pluginAPIVersion.GetString());
        r.append_key_value_to_stack("outputs", (long long)c.compProcCodeDesc.Outputs());
        r.append_key_value_to_stack("total_inputs", (long long)c.compProcCodeDesc.TotalInputs());
        r.append_key_value_to_stack("sidechain_inputs", (long long)c.compProcCodeDesc.SideChainInputs());
        r.append_key_value_to_stack("process_function_name", c.compProcCodeDesc.GetProcessFuncName());
        return eNoErr;
    });
}

int ZCTolvaPluginRedisScanner::WriteComponentCrossVersionTable(const ZSC::ZCPluginDiskScannerResults& results)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ScopedKeepWrittenKeys keep(*mClient);
        ZTHash table;
        // Read once before the loop and not updated in it, so components are compared with the
        // table as it stood when the call began.
        mClient->get_hash(kComponentTable, table);
        ZTStack pending;
        for (const ZSC::ZCScannedFile& file : results.GetFiles()) {
            if (file.GetNumComponents() == 0)
                continue;
            const FM::ZCStPath& path = FilePath(file);
            if (!path.IsValid())
                continue;
            const ZCFixedString<63> folderID = FolderID(ParentFolder(path).c_str(), true);
            if (folderID.empty())
                continue;
            for (const TolvaComponentInfo& component : file.m_Components) {
                const ZTKey field = TableField(path, component.componentSubType);
                auto stored = table.find(field);
                // A component without an entry is taken at once. Otherwise the version stored
                // under the entry's folder decides, and it must be strictly lower: stored 1.2
                // against 1.3 moves the entry to this folder, while 1.3 against 1.3 leaves it, so
                // equal copies do not take turns.
                bool newer = stored == table.end();
                if (!newer) {
                    ZTKey key(kResults);
                    key << ":" << stored->second << ":" << path.GetBase() << ":" << component.componentSubType.Text();
                    ZCFixedString<1023> version = mClient->get_hash_value(key.c_str(), "version_external");
                    // The same two field names that ReadVersion knows, tried in the same order,
                    // here with one request each instead of a whole hash.
                    if (version.empty())
                        version = mClient->get_hash_value(key.c_str(), "external_version");
                    newer = ZCVersion(version.c_str()) < component.pluginExternalVersion;
                }
                if (newer)
                    ZCRedisConnection::append_key_value_to_stack(field.c_str(), folderID, pending);
            }
        }
        // One HMSET: of a field given twice the later value stands.
        mClient->set_hash_from_stack_now(kComponentTable, pending);
        return eNoErr;
    });
}

int ZCTolvaPluginRedisScanner::WriteScanViewToRedis(const ZSC::ZCScanViewSpec& view)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ScopedKeepWrittenKeys keep(*mClient);
        const ZTKey viewKey = ViewKey(view);
        mClient->set_value_now(ZTKey(viewKey, kScanViewFilePathSuffix).c_str(),
                               view.GetFilePath().GetNativePathString().c_str());
        const ZTKey folders(viewKey, kFoldersSuffix);
        for (const auto& folder : view.GetFolders()) {
            // Called for its effect: the folder gets an id if it has none. The set itself stores
            // the folder's text, not the id, so GetScanViewFromRedis can hand it back without the
            // table.
            FolderID(folder.c_str(), true);
            mClient->add_set_item_now(folders.c_str(), folder.c_str());
        }
        for (const auto& [suffix, entries] : FilterLists(view)) {
            const ZTKey key(viewKey, suffix);
            // Filter entries are queued and go out together at the commit below; without that
            // commit they would not be sent by this call.
            for (const auto& entry : *entries)
                mClient->add_set_item_pending(key.c_str(), entry.c_str());
        }
        mClient->commit_pending_commands();
        return eNoErr;
    });
}

// Appends to results the cached files of the given folders and clears out files that have
// vanished. A folder listed twice is read twice, as nothing here compares with records already in
// results.
int ZCTolvaPluginRedisScanner::GetScanFromRedis(ZSC::ZCPluginDiskScannerResults& results, const ZTFolderVec& folders)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        for (const auto& folder : folders) {
            const ZCFixedString<63> folderID = FolderID(folder.c_str(), false);
            if (folderID.empty())
                continue; // an unknown folder has no cached files
            ZTKey prefix(kResults);
            prefix << ":" << folderID;

            std::set<ZTKey> keys;
            // Only the prefix is escaped; the added star has to stay a wildcard. The colon before
            // it keeps "folder_1" from also matching "folder_12".
            const std::string pattern = std::string(EscapeRedisGlob(prefix.c_str()).c_str()) + ":*";
            mClient->get_all_keys(keys, pattern.c_str());

            std::map<std::string, ZSC::ZCScannedFile> records;
            std::set<std::string> stale;
            std::string name, last;
            for (const ZTKey& key : keys) {
                if (!SplitFileKey(key, prefix, name, last) || stale.count(name) != 0)
                    continue;
                if (last == kAffiliationsPart) {
                    std::vector<ZCFixedString<1023>> members;
                    mClient->get_set(key.c_str(), members);
                    // The record is made on first sight, whether the affiliations or a component
                    // comes first in the sorted keys. A file with nothing but an affiliations set
                    // therefore yields a record without components.
                    ZSC::ZCScannedFile& record = records[name];
                    for (const auto& member : members)
                        record.m_Affiliations.push_back(ZCFourCC(member.c_str()));
                    continue;
                }
                ZTHash hash;
                mClient->get_hash(key.c_str(), hash);
                const FM::ZCStPath path(Text(hash, "path").c_str());
                // One component whose path is gone condemns the whole file name: its later keys
                // are skipped at the top of the loop, and a record begun from earlier keys is left
                // out below.
                if (!path.IsExist()) {
                    stale.insert(name);
                    continue;
                }
                ZSC::ZCScannedFile& record = records[name];
                if (!Text(hash, "reject_reasons").empty())
                    continue;
                TolvaComponentInfo component;
                ReadComponent(hash, component, true);
                record.m_Components.Add(component);
                // The first component read stands for the file; FilePath then finds a valid path
                // in the record itself. Later components do not change it.
                if (record.GetNumComponents() == 1) {
                    record.m_Info.shortName = component.shortName;
                    record.m_Info.pluginFilePath = component.pluginFilePath;
                    record.m_Info.pluginExternalVersion = component.pluginExternalVersion;
                    record.m_Info.pluginInternalVersion = component.pluginInternalVersion;
                    record.m_Info.pluginAPIVersion = component.pluginAPIVersion;
                }
            }
            for (auto& [fileName, record] : records)
                if (stale.count(fileName) == 0)
                    results.GetFiles().push_back(std::move(record));

            // Only the stale file's own keys: its file key and those one level below it.
            for (const std::string& fileName : stale) {
                const ZTKey fileKey(prefix, (":" + fileName).c_str());
                std::set<ZTKey> own;
                const std::string below = std::string(EscapeRedisGlob(fileKey.c_str()).c_str()) + ":*";
                mClient->get_all_keys(own, below.c_str());
                mClient->del_key_pending(fileKey.c_str());
                // The pattern's star also matches deeper levels, so the keys are sifted again. For
                // a file key ending in ":Gain", ":Gain:affiliations" is deleted while ":Gain:a:b"
                // stays.
                for (const ZTKey& key : own)
                    if (key.size() > fileKey.size() + 1 && key.begins_with(fileKey.c_str()) &&
                        std::strchr(key.c_str() + fileKey.size() + 1, ':') == nullptr)
                        mClient->del_key_pending(key.c_str());
                mClient->commit_pending_commands();
            }
        }
        return eNoErr;
    });
}

// The view must already carry its file path, because the key is made from that leaf. Folders and
// filters are appended to what the view holds; start with empty lists to get exactly the stored
// ones.
int ZCTolvaPluginRedisScanner::GetScanViewFromRedis(ZSC::ZCScanViewSpec& view)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        const ZTKey viewKey = ViewKey(view);
        std::vector<ZCFixedString<1023>> members;
        mClient->get_set(ZTKey(viewKey, kFoldersSuffix).c_str(), members);
        for (const auto& member : members)
            view.GetFolders().push_back(member);
        for (const auto& [suffix, entries] : FilterLists(view)) {
            mClient->get_set(ZTKey(viewKey, suffix).c_str(), members);
            for (const auto& member : members)
                entries->push_back(ZCFixedString<255>(member));
        }
        return eNoErr;
    });
}

int ZCTolvaPluginRedisScanner::GetScanViewsListFromRedis(std::set<ZCFixedString<255>>& paths)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        std::set<ZTKey> keys;
        // The pattern is wide and can match keys that hold no plain value, hence the test for
        // empty text below. Two keys with the same path give one entry, as paths is a set.
        mClient->get_all_keys(keys, "*scanview_file_path*");
        for (const ZTKey& key : keys) {
            const ZCFixedString<1023> value = mClient->get_value(key.c_str());
            if (!value.empty()) // keys of other types answer nothing
                paths.insert(ZCFixedString<255>(value));
        }
        return eNoErr;
    });
}

int ZCTolvaPluginRedisScanner::GetComponentCrossVersionTableFromRedis(ZTCrossVersionTable& table)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ZTHash hash;
        mClient->get_hash(kComponentTable, hash);
        // Entries already in the caller's table stay unless the hash has the same field, in which
        // case the stored id replaces them.
        for (const auto& [field, id] : hash)
            table[field] = ZCFixedString<63>(id);
        return eNoErr;
    });
}

// Keeps a file only if the table names its folder for the first component; the other components
// are not asked. If "gain.plug:AbCd" is stored with "folder_7", the copy in "folder_3" is dropped.
// Files without components stay, as the table says nothing about them.
int ZCTolvaPluginRedisScanner::FilterScanResultsByFolder(ZSC::ZCPluginDiskScannerResults& results)
{
    if (!IsValid())
        return eRedisNotConnected;
    return Detail::NoThrowCode([&] {
        ZTHash table;
        mClient->get_hash(kComponentTable, table);
        auto& files = results.GetFiles();
        std::vector<bool> keep(files.size(), true);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const ZSC::ZCScannedFile& file = files[i];
            if (file.GetNumComponents() == 0)
                continue;
            const FM::ZCStPath& path = FilePath(file);
            auto entry = table.find(TableField(path, file.m_Components.GetTolvaComponentInfo(0).componentSubType));
            // The lookup creates no id. An unknown folder gives empty text, which differs from a
            // stored id, so its file is dropped.
            keep[i] = entry != table.end() && entry->second.compare(FolderID(ParentFolder(path).c_str(), false)) == 0;
        }
        // Copied first, so that a failure leaves the results as they were.
        std::vector<ZSC::ZCScannedFile> kept;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (keep[i])
                kept.push_back(files[i]);
        files.swap(kept);
        return eNoErr;
    });
}

} // namespace Redis
TOLVA_END_NAMESPACE
