// A bundle container over a configuration made from the fuzzer's bytes: the
// first byte picks "resource_config.yaml" or "extensions.txt", the rest is its
// text. Keys named in the text and a few fixed ones are then looked up, loaded
// and listed. Every actual file handed out must lie inside the bundle, and
// without redirections (none in "extensions.txt") no file outside the
// Resources folder may be read.
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

void Write(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// tmp/Fuzz.bundle with a few resources and a link, and files that no key may
// read beside and above its Resources folder.
struct Fixture {
    std::string root, bundle, resources;
    Fixture()
    {
        char name[] = "/tmp/tolva-fuzz-bundle-XXXXXX";
        root = mkdtemp(name) ? name : "/tmp";
        bundle = root + "/Fuzz.bundle";
        resources = bundle + "/Contents/Resources";
        for (const std::string& d : {bundle, bundle + "/Contents", resources, resources + "/GUIXML",
                                     resources + "/Common", resources + "/PNG_"})
            mkdir(d.c_str(), 0700);
        // Never to be read; the files in the bundle only through a redirection.
        for (const std::string& f : {root + "/outside.xml", root + "/x"})
            Write(f, "outside");
        for (const std::string& f : {bundle + "/x", bundle + "/Contents/x"})
            Write(f, "climbed");
        Write(resources + "/GUIXML/1000.xml", "<plain/>");
        Write(resources + "/Common/Main.xml", "<common/>");
        Write(resources + "/PNG_/1000", "png");
        Write(resources + "/PNG_/1000.png", "png with extension");
        [[maybe_unused]] const int linked = symlink("../Common/Main.xml", (resources + "/GUIXML/2000.xml").c_str());
    }
    ~Fixture()
    {
        std::error_code ec;
        if (root != "/tmp")
            std::filesystem::remove_all(root, ec);
    }
};

std::string Canonical(const char* path)
{
    std::unique_ptr<char, void (*)(void*)> real{realpath(path, nullptr), std::free};
    return real ? real.get() : "";
}

// Words of the text: runs of characters that are no blank and no YAML mark.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::strchr(" \t\r\n:{},[]'\"#", c) || c == '\0') {
            if (!word.empty() && words.size() < 8)
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty() && words.size() < 8)
        words.push_back(word);
    return words;
}

void Probe(tl::ZTResContainerType* c, const tl::ZCResKey& key, const std::string& bundleRoot, bool redirections)
{
    tl::FM::ZCStPath actual;
    if (tl::RM::GetPathToActualFile(c, key, actual) == tl::eNoErr) {
        const std::string real = Canonical(actual.GetNativePathString().c_str());
        if (!real.empty() && real.compare(0, bundleRoot.size() + 1, bundleRoot + "/") != 0) {
            std::fprintf(stderr, "actual file outside the bundle: %s\n", real.c_str());
            std::abort();
        }
    }
    tl::ZTResourceType* r = nullptr;
    if (tl::RM::GetAResource(c, key, r) == tl::eNoErr) {
        void* data = nullptr;
        unsigned size = 0;
        tl::RM::GetResData(r, data);
        tl::RM::GetResSize(r, size);
        if (size == 7 && std::memcmp(data, "outside", 7) == 0) {
            std::fprintf(stderr, "read a file outside the bundle\n");
            std::abort();
        }
        if (!redirections && size == 7 && std::memcmp(data, "climbed", 7) == 0) {
            std::fprintf(stderr, "read a file outside the Resources folder without a redirection\n");
            std::abort();
        }
        tl::RM::ReleaseResource(r);
    }
    unsigned size = 0;
    tl::RM::GetRawResSize(c, key, size);
    tl::RM::DoesResourceExist(c, key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    static const std::string bundleRoot = Canonical(fixture.bundle.c_str());
    if (size == 0)
        return 0;
    const bool yaml = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string yamlFile = fixture.resources + "/resource_config.yaml";
    const std::string listFile = fixture.resources + "/extensions.txt";
    unlink(yamlFile.c_str());
    unlink(listFile.c_str());
    Write(yaml ? yamlFile : listFile, text);

    tl::ZTResContainerType* c = nullptr;
    if (tl::RM::OpenResContainer(tl::FM::ZCStPath(fixture.bundle.c_str()), 0, c) != tl::eNoErr)
        return 0;
    std::vector<tl::ZCResKey> keys = {tl::ZCResKey("GUIXML", "1000"), tl::ZCResKey("GUIXML", "1001"),
                                      tl::ZCResKey("GUIXML", "2000"), tl::ZCResKey("PNG_", "1000"),
                                      tl::ZCResKey("PNG_", "1000", "x")};
    const std::vector<std::string> words = Words(text);
    for (const std::string& type : words)
        for (const char* id : {"1000", ".", ".."})
            keys.emplace_back(type.c_str(), id);
    for (size_t i = 0; i + 1 < words.size(); ++i)
        keys.emplace_back(words[i].c_str(), words[i + 1].c_str());
    for (const tl::ZCResKey& key : keys)
        Probe(c, key, bundleRoot, yaml);
    std::vector<tl::ZCFixedString<31>> types;
    tl::RM::GetResTypeList(c, types);
    for (const auto& type : types) {
        std::vector<tl::ZCFixedString<31>> ids;
        tl::RM::GetResIDList(c, type.c_str(), ids);
    }
    tl::RM::CloseResContainer(c);
    return 0;
}
