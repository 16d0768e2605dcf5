/*
 * Reads, writes and applies a scan view: YAML text holding lists of folders, path fragments and
 * GUIDs. Text from a file, resource or stream goes as parser events through ScanViewReader into a
 * copy of the spec, which replaces the spec only once the whole text has parsed. Reading changes
 * only the lists that the text gives as sequences, so clear() must come first where older entries
 * shall not survive. FilterScanResults then applies the include-only, GUID and exclude lists in
 * that order; a rejected file loses its components, and later steps pass over files without
 * components.
 */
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

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

TOLVA_BEGIN_NAMESPACE
namespace ZSC {

namespace {

// Levels nest: at trace level 3 the lines asked for with 2 are printed as well.
bool Tracing(unsigned level)
{
    return GetTraceScanLevel() >= level;
}

// "\" becomes "/" and ASCII letters are lowered, at most 1023 bytes.
ZCFixedString<1023> Normalised(const char* text)
{
    // Null is handled as empty text, so the loop stops at its first test.
    ZCFixedString<1023> out(text != nullptr ? text : "");
    for (char* c = out.peek(); *c != '\0'; ++c) {
        // "C:\Plugins\EQ" becomes "c:/plugins/eq". Bytes outside A to Z stay as they are, so
        // accented letters still match by exact bytes only.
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
        // Kept in a named local because the view passed on points into its buffer.
        const ZCFixedString<1023> haystack = Normalised(path);
        return FindNormalised(std::string_view(haystack.c_str(), haystack.size()), matched);
    }
    // The path must already have gone through Normalised, as the entries have. This is a plain
    // substring search without regard to folder borders: the entry "Old\" is held as "old/" and is
    // found in "c:/old/eq", but also in "c:/gold/eq".
    bool FindNormalised(std::string_view path, ZCFixedStringBase& matched) const
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (path.find(list[i]) != std::string_view::npos) {
                // Hands back the entry as written in the list, not its normalised form. Without a
                // match the argument is left untouched.
                matched = *original[i];
                return true;
            }
        return false;
    }
    // Runs parallel to original: index i in both stands for the same entry, so both must grow
    // together.
    std::vector<std::string> list;
    // Points into the vector given to the constructor, which must outlive this object and must not
    // be changed meanwhile.
    std::vector<const ZCFixedString<255>*> original;
};

// Reads the five lists from parser events. The parser of the YAML library
// can report empty documents without end on some broken texts, so the events
// are counted against the text's length and the read ends with an error when
// a text yields more than it could hold.
class ScanViewReader : public YAML::EventHandler {
public:
    // Not derived from YAML::Exception, so whoever runs the parser has to catch it separately.
    struct TooManyEvents {};

    // The limit grows with the text: 100 bytes allow 4 * 100 + 64 = 464 events, and the 465th
    // throws. The fixed part leaves some room for very short texts.
    ScanViewReader(ZCScanViewSpec& view, std::size_t textLength) : m_View(view), m_Left(4 * textLength + 64) {}

    void OnDocumentStart(const YAML::Mark&) override
    {
        Count();
        m_State = eRoot;
        m_Skip = 0;
        // Equal keys are refused only within one document. A later document in the same text may
        // give "exclude" again, and its list then replaces the earlier one.
        m_Seen.clear();
    }
    void OnDocumentEnd() override { Count(); }
    void OnNull(const YAML::Mark&, YAML::anchor_t) override { Leaf(false, std::string()); }
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override
    {
        // Only scalar text is remembered by anchor. An anchor that is not in the map yields a leaf
        // that is no scalar: unusable as a key, an empty entry in a list.
        const auto it = m_Anchors.find(anchor);
        Leaf(it != m_Anchors.end(), it != m_Anchors.end() ? it->second : std::string());
    }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t anchor, const std::string& value) override
    {
        // Recorded before Leaf, and so also inside skipped parts: after "note: {x: &n Foo}" the
        // line "exclude: [*n]" still gives the entry Foo.
        if (anchor != YAML::NullAnchor)
            m_Anchors[anchor] = value;
        Leaf(true, value);
    }
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Open(false);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {
        Open(true);
    }
    void OnMapEnd() override { Close(); }

private:
    // Where the next node goes: the document's root, a key or a value of the
    // root mapping, an entry of a list, or nowhere (the rest of a document
    // that is no mapping).
    enum State { eRoot, eKey, eValue, eItems, eDone };

    // Called once for each parser event, skipped ones included. Handler callbacks return nothing,
    // so an exception is the way to stop the parser.
    void Count()
    {
        if (m_Left == 0)
            throw TooManyEvents();
        --m_Left;
    }

    // Takes a node without children: a scalar, a null or an alias. In the root mapping it moves
    // the state between key and value, which keeps the two in step.
    void Leaf(bool scalar, const std::string& text)
    {
        Count();
        if (m_Skip != 0)
            return;
        switch (m_State) {
        case eKey:
            m_Key = scalar ? text : std::string();
            m_KeyUsable = scalar && m_Seen.insert(text).second; // the first of equal keys counts
            m_State = eValue;
            break;
        case eValue:
            // A single value is dropped, even under a list key: "exclude: foo" or a bare
            // "exclude:" leaves that list as it was, while "exclude: []" empties it.
            m_State = eKey;
            break;
        case eItems:
            m_Items.emplace_back(scalar ? text : std::string());
            break;
        default:
            break;
        }
    }

    // Takes the start of a sequence or mapping. It is either entered, as the root mapping or a
    // wanted list, or skipped as a whole down to its matching end.
    void Open(bool map)
    {
        Count();
        if (m_Skip != 0) {
            // Counts nested starts, so that the inner ends do not finish the skip too early.
            ++m_Skip;
            return;
        }
        switch (m_State) {
        case eRoot:
            if (map)
                m_State = eKey;
            else
                SkipThen(eDone);
            break;
        case eKey:
            // A sequence or mapping used as a key names no list; its value still has to be
            // consumed before the next key.
            m_KeyUsable = false;
            SkipThen(eValue);
            break;
        case eValue:
            if (!map && m_KeyUsable && IsListKey(m_Key)) {
                // The buffer is shared by all lists, so entries of the previous one must go first.
                m_Items.clear();
                m_State = eItems;
            } else
                SkipThen(eKey);
            break;
        case eItems:
            // A nested collection counts as one empty entry: "[a, [b, c], d]" gives "a", "" and
            // "d".
            m_Items.emplace_back();
            SkipThen(eItems);
            break;
        case eDone:
            SkipThen(eDone);
            break;
        }
    }

    void Close()
    {
        Count();
        if (m_Skip != 0) {
            // Reaching zero means that the collection which began the skip has ended, and reading
            // goes on in the state chosen at that time.
            if (--m_Skip == 0)
                m_State = m_AfterSkip;
            return;
        }
        if (m_State == eItems) {
            Commit();
            m_State = eKey;
        } else
            m_State = eDone;
    }

    // Call it on the start event of the collection to pass over. That start is the 1 in the depth,
    // and its own end brings the depth back to 0.
    void SkipThen(State after)
    {
        m_Skip = 1;
        m_AfterSkip = after;
    }

    static bool IsListKey(const std::string& key)
    {
        return key == "folders" || key == "include_only" || key == "exclude" || key == "include_guid" ||
               key == "exclude_guid";
    }

    // Builds the new list aside and swaps it in, so the target is never half filled. An entry is
    // cut at an embedded zero byte, since it is copied through c_str().
    template <class Vec> void Replace(Vec& list)
    {
        Vec entries;
        entries.reserve(m_Items.size());
        for (const std::string& item : m_Items)
            entries.emplace_back(item.c_str());
        list.swap(entries);
    }

    // The last branch takes whatever key is left, which holds because IsListKey let only five
    // names through. A new key needs a change in both places.
    void Commit()
    {
        if (m_Key == "folders")
            Replace(m_View.GetFolders());
        else if (m_Key == "include_only")
            Replace(m_View.GetIncludeOnly());
        else if (m_Key == "exclude")
            Replace(m_View.GetExclude());
        else if (m_Key == "include_guid")
            Replace(m_View.GetIncludeGUID());
        else
            Replace(m_View.GetExcludeGUID());
    }

    ZCScanViewSpec& m_View;
    std::size_t m_Left;
    State m_State = eRoot;
    State m_AfterSkip = eRoot;
    // Number of open collections being skipped; 0 means that events are acted on. m_AfterSkip has
    // a meaning only while this is above 0.
    unsigned m_Skip = 0;
    std::string m_Key;
    bool m_KeyUsable = false;
    std::set<std::string> m_Seen;
    std::vector<std::string> m_Items;
    std::map<YAML::anchor_t, std::string> m_Anchors;
};

template <class Vec> void WriteList(YAML::Emitter& out, const char* key, const Vec& list)
{
    // An empty list gets no key at all, so reading the text back leaves that list of the receiving
    // spec unchanged.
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

// The file itself stays in the results and carries the reason. Clearing the components is what
// keeps later steps from adding a second one.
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
        // Stored before anything can fail, so the spec remembers its path even when the file is
        // absent, and WriteScanViewSpecToFile can create it there.
        m_FilePath = path;
        // An absent file counts as success and leaves the lists as they were.
        if (!path.IsExist())
            return eNoErr;
        Utils::ZCStMemObj bytes;
        if (const int err = FM::ReadFileToZCStMemObj(path, bytes))
            return err;
        std::istringstream stream(std::string(bytes.GetPtr(), bytes.GetPtrSize()));
        return ReadScanViewSpecFromIstream(stream);
    });
}

// Leaves m_FilePath alone, so later writes and trace lines still use the path held before.
int ZCScanViewSpec::ReadScanViewSpecFromResource(ZTResContainerType* container, const char* type, int16_t id)
{
    return Detail::NoThrowCode([&] {
        if (container == nullptr || type == nullptr || !RM::DoesResourceExist(container, type, id))
            return eRMResNotFound;
        RM::ZCStRes res(container, type, id);
        // An invalid resource must not be reported as success, so a missing error code is
        // replaced.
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
        // The text is read in full first, because its length sets the reader's event limit.
        const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // Read into a copy, so an error part way leaves the lists as they were.
        ZCScanViewSpec read(*this);
        try {
            std::istringstream input(text);
            YAML::Parser parser(input);
            ScanViewReader reader(read, text.size());
            // One text may hold several YAML documents; they all go to the same reader in turn,
            // and the loop needs no body.
            while (parser.HandleNextDocument(reader)) {
            }
        } catch (const YAML::Exception& e) {
            std::cout << e.what() << std::endl;
            return eScanViewNotParsed;
        } catch (const ScanViewReader::TooManyEvents&) {
            std::cout << "scan view: more YAML events than its text can hold" << std::endl;
            return eScanViewNotParsed;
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
        // The emitter notes errors instead of throwing, so one check after the last output covers
        // all of them, and nothing is written to the file on failure.
        if (!out.good()) {
            std::cout << out.GetLastError() << std::endl;
            return eGenericErr;
        }
        std::string text(out.c_str(), out.size());
        // The emitter does not end its text with a line break.
        text.push_back('\n');
        const Utils::ZCStMemObj bytes(text.data(), static_cast<uint32_t>(text.size()));
        return FM::WriteFileFromZCStMemObj(m_FilePath, bytes);
    });
}

// An empty list accepts every path. A list holding nothing but empty entries is not empty, yet
// matches nothing, and so accepts no path.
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
    // A plugin without a GUID is never excluded by this list.
    if (guid == nullptr || *guid == '\0')
        return false;
    // Compares the whole GUID as written, without the normalising that paths get.
    for (const ZCFixedString<255>& entry : m_ExcludeGUID)
        if (!entry.empty() && entry.compare(guid) == 0)
            return true;
    return false;
}

// With include_only "plugins" and exclude "\old\", the path "C:\Plugins\Old\EQ" passes the first
// step and is dropped in the last one, with eScanViewExcludeFilter as its reason.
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
                // The placeholder keeps index i equal in both vectors. It is never searched, since
                // a file without components is not passed to a step.
                normalised.emplace_back();
                continue;
            }
            const ZCFixedString<1023> text = Normalised(file.m_Info.pluginFilePath.GetPathString().c_str());
            normalised.emplace_back(text.c_str(), text.size());
        }
        // Tests the component count anew in each step, which is how files dropped by an earlier
        // step are left out. Steps must not add or remove files, or the indexes would no longer
        // fit.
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
