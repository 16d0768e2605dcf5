// The service client's two readers of outside text: the configuration file
// and a response, on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "remote/ZCFendorClient.h"

using namespace tlTolvaV10_0_4_15;

namespace {

// The first call makes a new folder under /tmp and points HOME and XDG_DATA_HOME into it, before
// the entry point builds its client; later calls return the same path.
std::string ConfigFile()
{
    static const std::string path = [] {
        char root[] = "/tmp/fendor-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so root must be a writable array
        // and can be copied to base only afterwards.
        if (::mkdtemp(root) == nullptr)
            std::abort();
        const std::string base = root;
        ::setenv("HOME", root, 1);
        ::setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        ::mkdir((base + "/data").c_str(), 0700);
        ::mkdir((base + "/data/Tolva Audio").c_str(), 0700);
        ::mkdir((base + "/data/Tolva Audio/Fendor").c_str(), 0700);
        return base + "/data/Tolva Audio/Fendor/fendor-config.txt";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Fendor::ZCRequestAndResponse record("a", "1");
    record.set_response(text);
    // Whatever the bytes, the record must count as valid exactly when its error is 0.
    if (record.IsValid() != (record.GetError() == 0))
        std::abort();
    record.results();

    if (FILE* f = std::fopen(ConfigFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Fendor::ZCFendorClient client;
    const int code = client.read_config_file();
    // A read that reports an error must leave the address without host or port; after a successful
    // one any address will do.
    if (code != 0 && std::string(client.get_full_address().c_str()) != "ws://:0")
        std::abort();
    return 0;
}
