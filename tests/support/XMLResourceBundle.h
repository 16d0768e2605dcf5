/*
 * Turns a table of XML texts into a resource bundle on disk, so that code reading resources can be
 * tested on made-up content. The constructor writes the table as JSON into a temporary directory,
 * has the Python script build the bundle from it and opens the result; the destructor closes it.
 */
#pragma once
// A bundle of XML resources written by resource_fixtures.py, open as a
// resource container while the object lives.
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tolva_test {

class XMLResourceBundle {
public:
    // type -> id -> XML text.
    using Table = std::map<std::string, std::map<std::string, std::string>>;

    explicit XMLResourceBundle(const Table& table)
    {
        const std::string dir = MakeTempDir("xmlres");
        WriteFile(dir + "/bundle.json", nlohmann::json(table).dump());
        const ProcessResult made =
            RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/resource_fixtures.py", "resources",
                        dir, "Plug", dir + "/bundle.json"});
        // EXPECT because ASSERT cannot return from a constructor; after a failure the object still
        // exists, so check container before use.
        EXPECT_EQ(made.status, 0) << made.out;
        path = dir + "/Plug.bundle";
        namespace tl = TOLVA_NAMESPACE;
        EXPECT_EQ(tl::eNoErr, tl::RM::OpenResContainer(tl::FM::ZCStPath(path.c_str()), 0, container));
    }
    ~XMLResourceBundle()
    {
        if (container != nullptr)
            TOLVA_NAMESPACE::RM::CloseResContainer(container);
    }
    // A copy would close the same container twice.
    XMLResourceBundle(const XMLResourceBundle&) = delete;
    XMLResourceBundle& operator=(const XMLResourceBundle&) = delete;

    std::string path;
    TOLVA_NAMESPACE::ZTResContainerType* container = nullptr;
};

} // namespace tolva_test
