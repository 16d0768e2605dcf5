#include "scanner/ZCScanViewSpec.h"

#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStRes.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "scanner/ScanErrors.h"
#include "scanner/ScanTrace.h"
#include "scanner/ZCPluginDiskScannerResults.h"

#include <yaml-cpp/yaml.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

// "\" becomes "/" and ASCII letters are lowered, at most 1023 bytes.
ZCFixedString<1023> Normalised(const char* text)
{
    ZCFixedString<1023> out(text != nullptr ? text : "");
    for (char* c = out.peek(); *c != '\0'; ++c) {
        if (*c == '\\')
            *c = '/';
        else if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
    }
    return out;
}

// Entries normalised once, in list order; empty ones are left out, since an
// empty entry would be found in every path.
struct NormalisedEntries {
    template <class Vec> explicit NormalisedEntries(const Vec& entries)
    {
        for (const auto& entry : entries)
            if (!entry.empty()) {
                const ZCFixedString<1023> text = Normalised(entry.c_str());
                list.emplace_back(text.c_str(), text.size());
                original.push_back(&entry);
            }
    }
    // The first entry found anywhere in the path.
    bool Find(const char* path, ZCFixedStringBase& matched) const
    {
        const ZCFixedString<1023> haystack = Normalised(path);
        return FindNormalised(std::string_view(haystack.c_str(), haystack.size()), matched);
    }
    bool FindNormalised(std::string_view path, ZCFixedStringBase& matched) const
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (path.find(list[i]) != std::string_view::npos) {
                matched = *original[i];
                return true;
            }
        return false;
    }
    std::vector<std::string> list;
    std::vector<const ZCFixedString<255>*> original;
};

template <class Vec> void ReadList(const YAML::Node& document, const char* key, Vec& list)
{
    const YAML::Node node = document[key];
    if (!node || !node.IsSequence())
        return;
    Vec entries;
    entries.reserve(node.size());
    for (const YAML::Node& item : node)
        entries.emplace_back(item.IsScalar() ? item.Scalar().c_str() : "");
    list.swap(entries);
}

template <class Vec> void WriteList(YAML::Emitter& out, const char* key, const Vec& list)
{
    if (list.empty())
        return;
    out << YAML::Key << key << YAML::Value << YAML::BeginSeq;
    for (const auto& entry : list)
        out << std::string(entry.c_str(), entry.size());
    out << YAML::EndSeq;
}

void TraceListPresence(const char* lead, bool empty, const FM::ZCStPath& file)
{
    if (Tracing(3))
        std::cout << lead << (empty ? "not " : "") << "found in scanview file/resource " << file.GetNativePathString()
                  << std::endl;
}

void Drop(ZCScannedFile& file, unsigned reason)
{
    file.m_Components.Clear();
    file.m_Reasons.Set(reason);
}

} // namespace

void ZCScanViewSpec::clear()
{
    m_FilePath.Clear();
    m_Folders.clear();
    m_IncludeOnly.clear();
    m_Exclude.clear();
    m_IncludeGUID.clear();
    m_ExcludeGUID.clear();
}

int ZCScanViewSpec::ReadScanViewSpecFromFile(const FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        m_FilePath = path;
        if (!path.IsExist())
            return eNoErr;
        Utils::ZCStMemObj bytes;
        if (const int err = FM::ReadFileToZCStMemObj(path, bytes))
            return err;
        std::istringstream stream(std::string(bytes.GetPtr(), bytes.GetPtrSize()));
        return ReadScanViewSpecFromIstream(stream);
    });
}

int ZCScanViewSpec::ReadScanViewSpecFromResource(ZTResContainerType* container, const char* type, int16_t id)
{
    return Detail::NoThrowCode([&] {
        if (container == nullptr || type == nullptr || !RM::DoesResourceExist(container, type, id))
            return eRMResNotFound;
        RM::ZCStRes res(container, type, id);
        if (!res.IsValid())
            return res.GetError() != eNoErr ? res.GetError() : eRMResNotFound;
        const char* data = static_cast<const char*>(res.GetResData());
        std::istringstream stream(std::string(data != nullptr ? data : "", data != nullptr ? res.GetResSize() : 0));
        return ReadScanViewSpecFromIstream(stream);
    });
}

int ZCScanViewSpec::ReadScanViewSpecFromIstream(std::istream& stream)
{
    return Detail::NoThrowCode([&] {
        std::vector<YAML::Node> documents;
        try {
            documents = YAML::LoadAll(stream);
        } catch (const YAML::Exception& e) {
            std::cout << e.what() << std::endl;
            return eScanViewNotParsed;
        }
        // Applied to a copy, so a failure part way leaves the lists as they were.
        ZCScanViewSpec read(*this);
        for (const YAML::Node& document : documents) {
            if (!document.IsMap())
                continue;
            ReadList(document, "folders", read.m_Folders);
            ReadList(document, "include_only", read.m_IncludeOnly);
            ReadList(document, "exclude", read.m_Exclude);
            ReadList(document, "include_guid", read.m_IncludeGUID);
            ReadList(document, "exclude_guid", read.m_ExcludeGUID);
        }
        *this = std::move(read);
        return eNoErr;
    });
}

int ZCScanViewSpec::WriteScanViewSpecToFile() const
{
    return Detail::NoThrowCode([&] {
        YAML::Emitter out;
        out.SetIndent(2);
        out << YAML::Block << YAML::BeginMap;
        WriteList(out, "folders", m_Folders);
        WriteList(out, "include_only", m_IncludeOnly);
        WriteList(out, "exclude", m_Exclude);
        WriteList(out, "include_guid", m_IncludeGUID);
        WriteList(out, "exclude_guid", m_ExcludeGUID);
        out << YAML::EndMap;
        if (!out.good()) {
            std::cout << out.GetLastError() << std::endl;
            return eGenericErr;
        }
        std::string text(out.c_str(), out.size());
        text.push_back('\n');
        const Utils::ZCStMemObj bytes(text.data(), static_cast<uint32_t>(text.size()));
        return FM::WriteFileFromZCStMemObj(m_FilePath, bytes);
    });
}

bool ZCScanViewSpec::ShouldPathBeIncluded(const char* path, ZCFixedStringBase& matched) const
{
    if (m_IncludeOnly.empty())
        return true;
    return Detail::NoThrow(false, [&] { return NormalisedEntries(m_IncludeOnly).Find(path, matched); });
}

bool ZCScanViewSpec::ShouldPathBeExcluded(const char* path, ZCFixedStringBase& matched) const
{
    if (m_Exclude.empty())
        return false;
    return Detail::NoThrow(false, [&] { return NormalisedEntries(m_Exclude).Find(path, matched); });
}

bool ZCScanViewSpec::ShouldGUIDBeExcluded(const char* guid) const
{
    if (guid == nullptr || *guid == '\0')
        return false;
    for (const ZCFixedString<255>& entry : m_ExcludeGUID)
        if (!entry.empty() && entry.compare(guid) == 0)
            return true;
    return false;
}

int ZCScanViewSpec::FilterScanResults(ZCPluginDiskScannerResults& results) const
{
    return Detail::NoThrowCode([&] {
        ZCFixedString<255> matched;
        // Each path is normalised once for both path steps; its own text is
        // fetched again only for a trace line.
        std::vector<std::string> normalised;
        normalised.reserve(results.GetFiles().size());
        for (const ZCScannedFile& file : results.GetFiles()) {
            if (file.GetNumComponents() == 0) {
                normalised.emplace_back();
                continue;
            }
            const ZCFixedString<1023> text = Normalised(file.m_Info.pluginFilePath.GetPathString().c_str());
            normalised.emplace_back(text.c_str(), text.size());
        }
        auto withComponents = [&](auto&& step) {
            for (std::size_t i = 0; i < results.GetFiles().size(); ++i) {
                ZCScannedFile& file = results.GetFiles()[i];
                if (file.GetNumComponents() != 0)
                    step(file, normalised[i]);
            }
        };
        auto path = [](const ZCScannedFile& file) { return file.m_Info.pluginFilePath.GetPathString(); };

        TraceListPresence("Include only filters were ", m_IncludeOnly.empty(), m_FilePath);
        if (!m_IncludeOnly.empty()) {
            const NormalisedEntries include(m_IncludeOnly);
            withComponents([&](ZCScannedFile& file, const std::string& text) {
                if (!include.FindNormalised(text, matched)) {
                    if (Tracing(2))
                        std::cout << "Plugin rejected by include only filter: " << path(file) << std::endl;
                    Drop(file, eScanViewIncludeFilter);
                } else if (Tracing(3))
                    std::cout << "Path was accepted by include only filter: \"" << matched << path(file) << std::endl;
            });
        }

        TraceListPresence("Exclude guid filters were ", m_ExcludeGUID.empty(), m_FilePath);
        if (!m_ExcludeGUID.empty()) {
            withComponents([&](ZCScannedFile& file, const std::string&) {
                const char* guid = file.m_Info.componentGUID.c_str();
                if (ShouldGUIDBeExcluded(guid)) {
                    if (Tracing(2))
                        std::cout << "Plugin rejected by exclude guid filter: \"" << guid << path(file) << std::endl;
                    Drop(file, eScanViewExcludeGUIDFilter);
                } else if (Tracing(3))
                    std::cout << "Plugin was not rejected by exclude guid filter: " << path(file) << std::endl;
            });
        }

        TraceListPresence("Exclude filters were ", m_Exclude.empty(), m_FilePath);
        if (!m_Exclude.empty()) {
            const NormalisedEntries exclude(m_Exclude);
            withComponents([&](ZCScannedFile& file, const std::string& text) {
                if (exclude.FindNormalised(text, matched)) {
                    if (Tracing(2))
                        std::cout << "Plugin rejected by exclude filter: \"" << matched << path(file) << std::endl;
                    Drop(file, eScanViewExcludeFilter);
                } else if (Tracing(3))
                    std::cout << "Plugin was not rejected by exclude filter: " << path(file) << std::endl;
            });
        }
        return eNoErr;
    });
}

} // namespace ZSC
TOLVA_END_NAMESPACE
