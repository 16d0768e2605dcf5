/*
 * Checks the resource manager from opening a container to shutting the manager down. Most tests
 * use the Bundle fixture, which builds a small bundle on disk, opens it and closes it again;
 * others open native modules or the manager itself. The usual path is a key that is looked up in
 * loose files, redirections and archives, a handle that counts its users, and changes that stay in
 * memory until a write call stores them. Handles and containers are looked up before use, so stale
 * ones answer a code. The last tests cover threads, key order and key hashes.
 */
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCLibraryInit.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <thread>

using namespace TOLVA_NAMESPACE;

namespace {

// Takes the length from the manager and does not stop at a NUL, so binary content is compared in
// full. The result is a copy that outlives the handle.
std::string Bytes(ZTResourceType* r)
{
    void* data = nullptr;
    unsigned size = 0;
    RM::GetResData(r, data);
    RM::GetResSize(r, size);
    return std::string(static_cast<const char*>(data), size);
}

unsigned Retains(ZTResourceType* r)
{
    unsigned n = 0;
    RM::GetResRetainCount(r, n);
    return n;
}

// Plain strings compare directly with an expected list and print readably when a check fails.
std::vector<std::string> Texts(const std::vector<ZCFixedString<31>>& v)
{
    std::vector<std::string> out;
    for (const auto& s : v)
        out.emplace_back(s.c_str());
    return out;
}

// The block has no NUL at its end, so callers pass the length separately, for example 6 for
// "<new/>". A successful add or update takes the block over; after a refused add the caller must
// still dispose of it.
ZTPtr HeapText(const char* text)
{
    ZTPtr p = Utils::NewZTPtr(static_cast<uint32_t>(std::strlen(text)));
    std::memcpy(p, text, std::strlen(text));
    return p;
}

// An open bundle container for one test.
class Bundle : public testing::Test {
protected:
    // Opens with permission 2, as many tests write. A failing ASSERT leaves this helper only, with
    // m_container possibly still null, which is why TearDown looks at it first.
    void Open(const std::string& style = "plain")
    {
        m_bundle = tolva_test::MakeBundleFixture("Plug", style);
        ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(m_bundle.c_str()), 2, m_container));
    }
    // A successful close sets the reference to null, so a container that a test has closed itself
    // is not closed twice.
    void TearDown() override
    {
        if (m_container)
            RM::CloseResContainer(m_container);
    }
    std::string Res(const std::string& rel) const { return m_bundle + "/Contents/Resources/" + rel; }
    std::string m_bundle;
    ZTResContainerType* m_container = nullptr;
};

} // namespace

TEST_F(Bundle, KeysResolveThroughConfigurationArchivesAndRedirections)
{
    // A null in bytes marks a key that must fail, and the comparison of content and size is
    // skipped for it. Ids with a separator, a colon or ".." answer eRMInvalidResID, while a
    // well-formed id that has no resource answers eRMResNotFound.
    struct Case {
        const char* type;
        const char* id;
        int code;
        const char* bytes;
    } cases[] = {
        {"GUIXML", "1000", eNoErr, "<GUI Name=\"plain\"/>"},
        {"GUIXML", "1001", eNoErr, "<GUI Name=\"redirected\"/>"},
        {"GUIXML", "1002", eRMResNotFound, nullptr}, // redirection out of the bundle
        {"GUIXML", "2000", eNoErr, "<GUI Name=\"contents-zip\"/>"},
        {"GUIXML", "3000", eRMResNotFound, nullptr}, // Contents/GUIXML.zip hides Resources/GUIXML.zip
        {"PNG_", "12", eNoErr, "\x89PNG twelve"},
        {"AVeryLongResourceTypeName", "5", eNoErr, "long type entry"},
        {"AlgXML", "1000", eNoErr, "<cALGORITHM Name=\"alg\"/>"},
        {"GUIXML", "9999", eRMResNotFound, nullptr},
        {"GUIXML", "../1000", eRMInvalidResID, nullptr},
        {"GUIXML", "a:b", eRMInvalidResID, nullptr},
        {"../Resources/GUIXML", "1000", eRMInvalidResID, nullptr},
        {"GUIXML", "Common/Main", eRMInvalidResID, nullptr},
        {"GUIXML", "..\\GUIXML\\1000", eRMInvalidResID, nullptr},
        {"GUIXML", "..", eRMInvalidResID, nullptr},
    };
    // The expected results do not depend on the style in which the fixture was built, so one table
    // serves for the four.
    for (const char* style : {"plain", "single", "double", "flow"}) {
        Open(style);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(style) + " " + c.type + "/" + c.id);
            ZTResourceType* r = nullptr;
            EXPECT_EQ(c.code, RM::GetAResource(m_container, ZCResKey(c.type, c.id), r));
            // The plain question must agree with the real load in each row, including those with
            // an invalid key.
            EXPECT_EQ(c.code == eNoErr, RM::DoesResourceExist(m_container, ZCResKey(c.type, c.id)));
            if (c.bytes) {
                EXPECT_EQ(c.bytes, Bytes(r));
                unsigned size = 0;
                // This call goes by the key and not by the loaded handle, so it finds the resource
                // a second time by itself.
                EXPECT_EQ(eNoErr, RM::GetRawResSize(m_container, ZCResKey(c.type, c.id), size));
                EXPECT_EQ(std::strlen(c.bytes), size);
            }
            RM::ReleaseResource(r);
        }
        // Closed here so that the next round opens a new bundle; after the last round TearDown
        // finds null and does nothing.
        RM::CloseResContainer(m_container);
    }
}

TEST_F(Bundle, KeyTextsWithANulAreRefused)
{
    Open();
    // "10\0\0" would otherwise name the file of the key "10".
    tolva_test::WriteFile(Res("GUIXML/10.xml"), "<short/>");
    ZCResKey key("GUIXML", "1000");
    key.m_id[2] = '\0';
    // The stored length is still 4 although c_str() now ends after "10". Code that went on with
    // the C string would open the file 10.xml written above.
    ASSERT_EQ(4u, key.m_id.size());
    ZTResourceType* r = nullptr;
    EXPECT_EQ(eRMInvalidResID, RM::GetAResource(m_container, key, r));
    EXPECT_EQ(nullptr, r);
    EXPECT_FALSE(RM::DoesResourceExist(m_container, key));
    FM::ZCStPath path;
    EXPECT_EQ(eRMInvalidResID, RM::GetPathToTheoreticalFile(m_container, key, path));
    ZCResKey variant("GUIXML", "1000", "x");
    // Read as a C string this variant would be empty, and the key would pass for the plain "1000".
    variant.m_variant[0] = '\0';
    EXPECT_EQ(eRMInvalidResID, RM::GetAResource(m_container, variant, r));
}

TEST_F(Bundle, LinksCannotCarryRedirectionsOrWritesOutOfTheBundle)
{
    Open();
    const std::string outside = m_bundle + "/../outside.xml";
    const std::string before = tolva_test::ReadFile(outside);
    // The comparison at the end proves something only if the file had content to begin with.
    ASSERT_FALSE(before.empty());
    // The redirection's target and a resource file become links out of the bundle.
    boost::filesystem::remove(Res("Common/Main.xml"));
    boost::filesystem::create_symlink(outside, Res("Common/Main.xml"));
    boost::filesystem::remove(Res("PNG_/1000.png"));
    boost::filesystem::create_symlink(outside, Res("PNG_/1000.png"));

    ZTResourceType* r = nullptr;
    // Key 1001 is redirected to Common/Main.xml, which now leads out of the bundle, so the
    // redirection counts as not found.
    EXPECT_EQ(eRMResNotFound, RM::GetAResource(m_container, "GUIXML", 1001, r));
    FM::ZCStPath actual;
    EXPECT_EQ(eRMResNotFound, RM::GetPathToActualFile(m_container, "GUIXML", 1001, actual));

    // Writing the redirected key creates its own file inside the bundle.
    ASSERT_EQ(eNoErr, RM::AddOrReplaceResource(m_container, "GUIXML", 1001, HeapText("<own/>"), 6, r));
    EXPECT_EQ(eNoErr, RM::WriteResource(r));
    EXPECT_EQ("<own/>", tolva_test::ReadFile(Res("GUIXML/1001.xml")));
    RM::ReleaseResource(r);
    // A linked resource file is neither read nor written through.
    EXPECT_EQ(eRMResNotFound, RM::GetAResource(m_container, "PNG_", 1000, r));
    // Adding works because it only changes memory. The refusal comes with the write, which meets
    // the link.
    ASSERT_EQ(eNoErr, RM::AddOrReplaceResource(m_container, "PNG_", 1000, HeapText("overwritten"), 11, r));
    EXPECT_EQ(eFMPermissionErr, RM::WriteResource(r));
    RM::ReleaseResource(r);
    // Neither of the two writes has reached the file behind the links.
    EXPECT_EQ(before, tolva_test::ReadFile(outside));
}

TEST_F(Bundle, ResourcesAreReadOnlyFromInsideTheBundle)
{
    Open();
    namespace fs = boost::filesystem;
    const std::string outsideFolder = m_bundle + "/../elsewhere";
    fs::create_directories(outsideFolder);
    tolva_test::WriteFile(outsideFolder + "/7", "outside folder");
    // These files are what a climbing name could hit: the id "." joined with the extension
    // "./../../x" gives "../../../x", and from Resources/Climb that leads to x in the bundle root.
    tolva_test::WriteFile(m_bundle + "/x", "bundle root");
    tolva_test::WriteFile(m_bundle + "/Contents/x", "contents");
    // The folder has to exist, since a path that climbs out of a missing folder would fail for
    // that reason alone.
    fs::create_directories(Res("Climb"));
    fs::create_symlink(m_bundle + "/../outside.xml", Res("PNG_/50.png")); // a file out of the bundle
    fs::create_symlink(fs::canonical(outsideFolder), Res("Away"));        // a type folder out of it
    fs::create_symlink("../Common/Main.xml", Res("GUIXML/1500.xml"));     // a file inside
    fs::create_symlink("GUIXML", Res("Alias"));                           // a type folder inside
    // Extensions that would make the leaf a path of its own.
    tolva_test::WriteFile(Res("resource_config.yaml"), "Extensions:\n  GUIXML: .xml\n  PNG_: .png\n"
                                                       "  Climb: ./../../x\n  Slash: /x\n  Back: '\\x'\n"
                                                       "  Dots: ..xml\n");
    // The configuration was written after the fixture had opened the container, so it is closed
    // and opened again to take effect.
    RM::CloseResContainer(m_container);
    ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(m_bundle.c_str()), 2, m_container));
    // Alias has no extension in the configuration, so its id carries the full file name
    // "1000.xml". A link that stays inside the bundle is followed, for a file as well as for a
    // type folder.
    struct Case {
        const char* type;
        const char* id;
        int code;
        const char* bytes;
    } cases[] = {
        {"PNG_", "50", eRMResNotFound, nullptr},
        {"Away", "7", eFMFileNotFound, nullptr}, // no archive of the type either
        {"GUIXML", "1500", eNoErr, "<GUI Name=\"redirected\"/>"},
        {"Alias", "1000.xml", eNoErr, "<GUI Name=\"plain\"/>"},
        {"Climb", ".", eRMInvalidResID, nullptr},
        {"Slash", "1", eRMInvalidResID, nullptr},
        {"Back", "1", eRMInvalidResID, nullptr},
        {"Dots", "1", eRMInvalidResID, nullptr},
        {"GUIXML", "1000", eNoErr, "<GUI Name=\"plain\"/>"},
    };
    // Alike where bundle files are opened name by name (kernels without openat2).
    for (const bool byName : {false, true})
        for (const Case& c : cases) {
            // Switches the way folders are opened for the whole process, so that one kernel can
            // run both ways with the same table.
            RM::Internal::SetFolderOpensNameByName(byName);
            SCOPED_TRACE(std::string(c.type) + "/" + c.id + (byName ? " name by name" : ""));
            const ZCResKey key(c.type, c.id);
            ZTResourceType* r = nullptr;
            EXPECT_EQ(c.code, RM::GetAResource(m_container, key, r));
            EXPECT_EQ(c.code == eNoErr, RM::DoesResourceExist(m_container, key));
            Utils::ZCStMemObj raw;
            const int rawCode = RM::GetRawResourceData(m_container, key, raw);
            // The raw read needs to agree on success or failure only; its exact code may differ
            // from that of the load.
            EXPECT_EQ(c.code == eNoErr, rawCode == eNoErr) << rawCode;
            if (c.bytes) {
                EXPECT_EQ(c.bytes, Bytes(r));
                EXPECT_EQ(c.bytes, std::string(raw.GetPtr(), raw.GetPtrSize()));
            }
            // Gives up the handle in each row, so the second round has to open the file again and
            // cannot be answered from memory.
            RM::ReleaseResource(r);
        }
    // Puts the switch back for the tests that follow.
    RM::Internal::SetFolderOpensNameByName(false);
}

TEST_F(Bundle, KeyTextsThatDoNotFitAreRefusedNotCut)
{
    Open();
    const std::string first31(31, 'a');
    // Both texts have 32 characters, one more than a key field holds, and differ in the last one
    // alone.
    const std::string one = first31 + "1", two = first31 + "2";
    // The same first 31 bytes: cut, both would name one resource.
    ZTResourceType* r = nullptr;
    ZTPtr data = HeapText("one");
    EXPECT_EQ(eRMInvalidResID, RM::AddResource(m_container, ZCResKey("GUIXML", one.c_str()), data, 3, r));
    Utils::DisposeZTPtr(data); // a refused add leaves the data the caller's
    // With exactly 31 characters this id fits. It is loaded on purpose: a key cut to 31 characters
    // would find this resource.
    ASSERT_EQ(eNoErr, RM::AddResource(m_container, ZCResKey("GUIXML", first31.c_str()), HeapText("fits"), 4, r));
    // Covers each way into a key: a long id, a long type with a text id and with a numeric id, and
    // a long variant.
    const ZCResKey tooLong[] = {ZCResKey("GUIXML", two.c_str()), ZCResKey(one.c_str(), "1000"),
                                ZCResKey(one.c_str(), int16_t(1000)), ZCResKey("GUIXML", "1000", one.c_str())};
    for (const ZCResKey& key : tooLong) {
        SCOPED_TRACE(std::string(key.m_type.c_str()) + "/" + key.m_id.c_str() + "?" + key.m_variant.c_str());
        ZTResourceType* other = nullptr;
        EXPECT_EQ(eRMInvalidResID, RM::GetAResource(m_container, key, other));
        EXPECT_EQ(nullptr, other);
        EXPECT_FALSE(RM::DoesResourceExist(m_container, key));
        // Looks among the loaded resources, where a cut key would have the best chance to match.
        EXPECT_FALSE(RM::IsResourceLoaded(m_container, key, other));
        FM::ZCStPath path;
        EXPECT_EQ(eRMInvalidResID, RM::GetPathToTheoreticalFile(m_container, key, path));
    }
    EXPECT_EQ("fits", Bytes(r));
    RM::ReleaseResource(r);
}

// The key GUIXML 1000, which other styles find, is missing here. That shows that the mapping from
// the text file was in force.
TEST_F(Bundle, ExtensionsTextCountsOnlyWithoutTheYAMLFile)
{
    Open("none");
    ZTResourceType* r = nullptr;
    // extensions.txt maps GUIXML to .txt and AlgXML twice, the later pair winning.
    EXPECT_EQ(eRMResNotFound, RM::GetAResource(m_container, ZCResKey("GUIXML", "1000"), r));
    EXPECT_EQ(eNoErr, RM::GetAResource(m_container, ZCResKey("AlgXML", "1000"), r));
    RM::ReleaseResource(r);
}

TEST_F(Bundle, PathsTypeAndIdLists)
{
    Open();
    FM::ZCStPath actual, theoretical;
    ASSERT_EQ(eNoErr, RM::GetPathToActualFile(m_container, ZCResKey("GUIXML", "1001"), actual));
    // Compares the files themselves and not the texts, since a redirected path may be spelled in
    // another way.
    EXPECT_TRUE(FM::IsSameFile(actual.GetPathRef(), FM::ZCStPath(Res("Common/Main.xml").c_str()).GetPathRef()));
    ASSERT_EQ(eNoErr, RM::GetPathToTheoreticalFile(m_container, ZCResKey("GUIXML", "2000"), theoretical));
    // An archive entry has no path of its own in the file system, so the archive is written as if
    // it were a folder.
    EXPECT_EQ(m_bundle + "/Contents/GUIXML.zip/2000.xml", theoretical.GetNativePathString().c_str());
    FM::ZCStPath container;
    ASSERT_EQ(eNoErr, RM::GetContainerPath(m_container, container));
    EXPECT_EQ(m_bundle, container.GetNativePathString().c_str());
    // The container can also be found by the path of its Resources folder; the count is that of
    // the one open call.
    EXPECT_EQ(1u, RM::GetRetainCount(FM::ZCStPath(Res("").c_str())));

    std::vector<ZCFixedString<31>> types;
    ASSERT_EQ(eNoErr, RM::GetResTypeList(m_container, types));
    std::vector<std::string> names = Texts(types);
    // The order is by byte value: 'V' comes before 'l', so "AVery..." stands before "AlgXML". The
    // key comparison, which ignores case in types, would put them the other way round. Common is
    // listed as well, although it serves as the target of a redirection.
    EXPECT_EQ((std::vector<std::string>{"AVeryLongResourceTypeName", "AlgXML", "Common", "GUIXML", "PNG_"}), names);

    // The id and the variant are joined with a question mark. The lists are not complete: GUIXML
    // 1001 and 2000 and PNG_ 12 can be loaded by key but do not appear. An unknown type gives an
    // empty list and no error.
    struct Case {
        const char* type;
        std::vector<std::string> ids;
    } cases[] = {
        {"GUIXML", {"1000", "1000?x"}}, {"PNG_", {"1000"}}, {"AVeryLongResourceTypeName", {"5"}}, {"Nope", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<ZCFixedString<31>> ids;
        EXPECT_EQ(eNoErr, RM::GetResIDList(m_container, c.type, ids));
        EXPECT_EQ(c.ids, Texts(ids));
    }
    std::vector<short> numbers;
    // "1000?x" is more than a number, which the code reports, but the list is still filled. A
    // caller that stops at the code loses usable entries.
    EXPECT_EQ(eNotJustANumber, RM::GetResIDList(m_container, "GUIXML", numbers));
    EXPECT_EQ(2u, numbers.size());
    EXPECT_EQ(1000, numbers[0]);
}

TEST_F(Bundle, CountsConversionTagsAndVariants)
{
    Open();
    ZTResourceType *a = nullptr, *b = nullptr;
    ASSERT_EQ(eNoErr, RM::GetAResource(m_container, "PNG_", 1000, a));
    ASSERT_EQ(eNoErr, RM::GetAResource(m_container, "PNG_", 1000, b));
    // A second request for a loaded key gives the same handle and raises its count instead of
    // reading the file again.
    EXPECT_EQ(a, b);
    EXPECT_EQ(2u, Retains(a));
    RM::ZSResourceManagerInfo info;
    EXPECT_EQ(eNoErr, RM::GetResourceManagerInfo(info, m_container));
    // Two requests for one key count as one resource, and retainCounts stays 1 although the
    // resource itself is retained twice.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), (std::vector<int>{info.containers, info.retainCounts, info.resources}));

    // A loaded key asked for with other conversion functions is refused.
    ZSResConvertFuncs other = RM::DefaultConvertFuncs();
    // The functions are the same as the default ones; another tag is enough to make them count as
    // different.
    other.tag = ZCFourCC("othr").Value();
    ZTResourceType* c = nullptr;
    EXPECT_EQ(eWrongObjectState, RM::GetAResource(m_container, "PNG_", 1000, c, &other));
    EXPECT_EQ(nullptr, c);
    // a and b are the same handle with a count of 2, so it takes both releases to free it.
    RM::ReleaseResource(b);
    RM::ReleaseResource(a);
    EXPECT_EQ(nullptr, a);

    // A variant is derived from the plain key and releases it at the end.
    ZTResourceType* derived = nullptr;
    void* data = nullptr;
    unsigned size = 0;
    // No file exists for this variant, so it is built from PNG_ 1000, which is loaded along the
    // way.
    ASSERT_EQ(eNoErr, RM::GetResourceAndData(m_container, ZCResKey("PNG_", "1000", "x"), derived, data, size));
    EXPECT_EQ("\x89PNG plain image", std::string(static_cast<char*>(data), size));
    ZTResourceType* plain = nullptr;
    ASSERT_TRUE(RM::IsResourceLoaded(m_container, "PNG_", 1000, plain));
    // The one user of the plain resource is the derived one; the test never asked for it.
    EXPECT_EQ(1u, Retains(plain));
    RM::ReleaseResource(derived);
    // With the derived resource went the last user of the plain one, so it is no longer loaded.
    EXPECT_FALSE(RM::IsResourceLoaded(m_container, "PNG_", 1000, plain));
    // A variant stored as its own file loads from it, but cannot be derived.
    ASSERT_EQ(eNoErr, RM::GetAResource(m_container, ZCResKey("GUIXML", "1000", "x"), derived));
    EXPECT_EQ("<GUI Name=\"variant\"/>", Bytes(derived));
    RM::ReleaseResource(derived);
    // Deriving is refused because the variant has a file of its own, and the attempt must not
    // leave the plain key loaded.
    EXPECT_EQ(eRMResExists, RM::GetResourceAndData(m_container, ZCResKey("GUIXML", "1000", "x"), derived, data, size));
    EXPECT_FALSE(RM::IsResourceLoaded(m_container, "GUIXML", 1000, plain));
}

TEST_F(Bundle, ManyLoadedResourcesStayFoundWhileOthersLeave)
{
    Open();
    // Enough records that look-ups collide and leaving ones move others.
    std::vector<ZTResourceType*> added;
    for (int i = 0; i < 3000; ++i) {
        ZTResourceType* r = nullptr;
        ASSERT_EQ(eNoErr,
                  RM::AddResource(m_container, ZCResKey("Many", std::to_string(i).c_str()), HeapText("m"), 1, r));
        added.push_back(r);
    }
    for (int i = 0; i < 3000; ++i)
        if (i % 3 != 1) {
            // Releases through a copy, because the call sets its argument to null and the old
            // value in added is needed below.
            ZTResourceType* r = added[i];
            ASSERT_EQ(eNoErr, RM::ReleaseResource(r));
            EXPECT_EQ(nullptr, r);
        }
    // What is left are the indices 1, 4, 7 and so on up to 2998, which is 1000 resources.
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        ZTResourceType* again = nullptr;
        // Asks with the type in capitals, so the look-up must also hash without regard to case.
        const int code = RM::GetAResource(m_container, ZCResKey("MANY", std::to_string(i).c_str()), again);
        if (i % 3 == 1) {
            ASSERT_EQ(eNoErr, code);
            // The same handle as at the start, so removing others has not lost or replaced this
            // resource.
            EXPECT_EQ(added[i], again);
            EXPECT_EQ(2u, Retains(again));
            RM::ReleaseResource(again);
            EXPECT_EQ(1u, Retains(added[i]));
        } else {
            EXPECT_NE(eNoErr, code);
            // The handle was freed long ago. The manager has to look it up among the live ones and
            // must not read from it.
            EXPECT_EQ(eRMResRefNotFound, RM::RetainResource(added[i]));
        }
    }
    RM::ZSResourceManagerInfo info;
    EXPECT_EQ(eNoErr, RM::GetResourceManagerInfo(info, m_container));
    EXPECT_EQ(1000, info.resources);
}

TEST_F(Bundle, ReleasedHandlesAreRefusedNotRead)
{
    Open();
    ZTResourceType* r = nullptr;
    ASSERT_EQ(eNoErr, RM::GetAResource(m_container, "GUIXML", 1000, r));
    // A copy of the handle, to be used once the resource is gone.
    ZTResourceType* stale = r;
    RM::ZCStRes holder(m_container, ZCResKey("GUIXML", "1000"));
    ASSERT_TRUE(holder.IsValid());
    // Frees the resource although r and the holder both still count as its users.
    EXPECT_EQ(eNoErr, RM::ReleaseAllResources(m_container));
    EXPECT_EQ(eRMResRefNotFound, RM::ReleaseResource(r));
    EXPECT_EQ(eRMResRefNotFound, RM::RetainResource(stale));
    void* data = nullptr;
    EXPECT_EQ(eRMResRefNotFound, RM::GetResData(stale, data));
    // Null and a dead handle have different codes: eRMInvalidResRef for the first,
    // eRMResRefNotFound for the second.
    EXPECT_EQ(eRMInvalidResRef, RM::RetainResource(nullptr));
    // The holder's destructor releases a dead handle harmlessly.
}

TEST_F(Bundle, AddUpdateDeleteAndWriteBack)
{
    Open();
    ZTResourceType* r = nullptr;
    ZTPtr refused = HeapText("x"); // stays the caller's when the add is refused
    // Id 2000 is found in an archive and not as a loose file, but it counts as existing all the
    // same.
    EXPECT_EQ(eRMResExists, RM::AddResource(m_container, "GUIXML", 2000, refused, 1, r));
    Utils::DisposeZTPtr(refused);
    // The new resource lives in memory with the flag eResAdded. Its file appears with
    // WriteResContainer, which then clears the flag.
    ASSERT_EQ(eNoErr, RM::AddResource(m_container, "GUIXML", 4000, HeapText("<new/>"), 6, r));
    uint32_t flags = 0;
    RM::GetResFlags(r, flags);
    EXPECT_EQ(RM::eResAdded, flags);
    EXPECT_FALSE(boost::filesystem::exists(Res("GUIXML/4000.xml")));
    ASSERT_EQ(eNoErr, RM::WriteResContainer(m_container));
    EXPECT_EQ("<new/>", tolva_test::ReadFile(Res("GUIXML/4000.xml")));
    RM::GetResFlags(r, flags);
    EXPECT_EQ(0u, flags);

    // The old data is replaced under the same handle, so r stays valid and its key unchanged.
    ASSERT_EQ(eNoErr, RM::UpdateResource(r, HeapText("<changed/>"), 10));
    ASSERT_EQ(eNoErr, RM::WriteResource(r));
    EXPECT_EQ("<changed/>", tolva_test::ReadFile(Res("GUIXML/4000.xml")));

    // A resource that lives in an archive is written as a file beside it.
    ZTResourceType* zipped = nullptr;
    ASSERT_EQ(eNoErr, RM::AddOrReplaceResource(m_container, "GUIXML", 3000, HeapText("<over/>"), 7, zipped));
    ASSERT_EQ(eNoErr, RM::WriteResContainer(m_container));
    EXPECT_EQ("<over/>", tolva_test::ReadFile(Res("GUIXML/3000.xml")));

    // Marking alone removes nothing. The next write of the container deletes the file and frees
    // the record too, which is why the release after it no longer finds the handle.
    ASSERT_EQ(eNoErr, RM::MarkResourceForDelete(r));
    ASSERT_EQ(eNoErr, RM::WriteResContainer(m_container));
    EXPECT_FALSE(boost::filesystem::exists(Res("GUIXML/4000.xml")));
    EXPECT_EQ(eRMResRefNotFound, RM::ReleaseResource(r));
    RM::ReleaseResource(zipped);
}

TEST_F(Bundle, FailedConversionsForWritingKeepTheirFlagsAndTheFirstCodeIsAnswered)
{
    Open();
    // Each to-raw answers the code its context names.
    auto failing = [](const void*, unsigned, void** raw, unsigned* rawSize, void* context) {
        *raw = nullptr;
        *rawSize = 0;
        // The context pointer carries the code as a number, so a single function can fail in two
        // different ways.
        return static_cast<int>(reinterpret_cast<intptr_t>(context));
    };
    ZSResConvertFuncs first = RM::DefaultConvertFuncs(), second = RM::DefaultConvertFuncs();
    first.toRaw = second.toRaw = failing;
    first.context = reinterpret_cast<void*>(intptr_t(eNotImplemented));
    second.context = reinterpret_cast<void*>(intptr_t(eFMPermissionErr));
    ZTResourceType *a = nullptr, *b = nullptr, *ok = nullptr;
    ASSERT_EQ(eNoErr, RM::AddResource(m_container, "Fail", 1, HeapText("a"), 1, a, &first));
    // The second resource fails with another code, so the answer of the container write shows
    // which failure was kept.
    ASSERT_EQ(eNoErr, RM::AddResource(m_container, "Fail", 2, HeapText("b"), 1, b, &second));
    ASSERT_EQ(eNoErr, RM::AddResource(m_container, "Fail", 3, HeapText("c"), 1, ok));
    // Writing goes on after a failure: the third resource is stored, and the code of the first
    // failure is returned at the end.
    EXPECT_EQ(eNotImplemented, RM::WriteResContainer(m_container));
    EXPECT_EQ(eFMPermissionErr, RM::WriteResource(b));
    // The records are still marked as added, so a later write would take them up again instead of
    // dropping the change.
    for (ZTResourceType* failed : {a, b}) {
        uint32_t flags = 0;
        EXPECT_EQ(eNoErr, RM::GetResFlags(failed, flags));
        EXPECT_EQ(RM::eResAdded, flags);
    }
    EXPECT_FALSE(boost::filesystem::exists(Res("Fail/1")));
    EXPECT_FALSE(boost::filesystem::exists(Res("Fail/2")));
    EXPECT_EQ("c", tolva_test::ReadFile(Res("Fail/3"))); // the others are still stored
    ZTResourceType* all[] = {a, b, ok};
    EXPECT_EQ(eNoErr, RM::ReleaseResources(m_container, all, 3));
}

TEST_F(Bundle, ABrokenArchiveAnswersNegativeCodesAtTheManager)
{
    Open();
    tolva_test::WriteFile(Res("Broken.zip"), "a text file with the name of an archive");
    const ZCResKey key("Broken", "1");
    // Starts at 7 so that the 0 below shows that the failing call has reset it.
    unsigned size = 7;
    EXPECT_EQ(eFMReadFailed, RM::GetRawResSize(m_container, key, size));
    EXPECT_EQ(0u, size);
    Utils::ZCStMemObj bytes;
    // From here on just the sign is checked: the codes may differ between the calls but must be
    // negative.
    EXPECT_LT(RM::GetRawResourceData(m_container, key, bytes), 0);
    ZTResourceType* r = nullptr;
    EXPECT_LT(RM::GetAResource(m_container, key, r), 0);
    EXPECT_EQ(nullptr, r);
    EXPECT_FALSE(RM::DoesResourceExist(m_container, key));
    std::vector<ZCFixedString<31>> ids;
    // Listing is more lenient than loading: the broken archive contributes no ids and causes no
    // error.
    EXPECT_EQ(eNoErr, RM::GetResIDList(m_container, "Broken", ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(Bundle, WritesBatchAfterThe31stResourceThenEvery30)
{
    Open();
    // Static because the observer is a lambda without captures, which can still reach a static
    // variable. It is cleared first in case the test runs again in the same process.
    static std::vector<std::string> events;
    events.clear();
    std::vector<ZTResourceType*> added;
    for (int i = 0; i < 65; ++i) {
        ZTResourceType* r = nullptr;
        ASSERT_EQ(eNoErr, RM::AddResource(m_container, "Batch", static_cast<int16_t>(i), HeapText("b"), 1, r));
        added.push_back(r);
    }
    // Set after the adds, so the events come from the writing alone.
    RM::Internal::SetStorageObserver([](const char* e) { events.emplace_back(e); });
    EXPECT_EQ(eNoErr, RM::WriteResContainer(m_container));
    RM::Internal::SetStorageObserver(nullptr);
    // The 65 resources split into 31, 30 and 4, which gives three pairs of begin and end, followed
    // by a single commit.
    EXPECT_EQ((std::vector<std::string>{"begin", "end", "begin", "end", "begin", "end", "commit"}), events);
    // Number 64 belongs to the last, incomplete batch, so that one has been written too.
    EXPECT_TRUE(boost::filesystem::exists(Res("Batch/64")));
    RM::ReleaseResources(m_container, added.data(), static_cast<unsigned>(added.size()));
}

TEST(ResourceContainers, OpenCountsAndKinds)
{
    const std::string bundle = tolva_test::MakeBundleFixture("Kinds", "plain");
    // The bundle gets a module of its own name, which lets the same path be opened as a bundle and
    // as a native module.
    boost::filesystem::copy_file(TOLVA_TEST_RSRC_MODULE, bundle + "/Contents/Linux64/Kinds.so");
    FM::ZCStPath path(bundle.c_str());
    ZTResContainerType *a = nullptr, *b = nullptr, *native = nullptr;
    ASSERT_EQ(eNoErr, RM::OpenResContainer(path, 0, a));
    // Opening the same path again gives the same container with one more user.
    ASSERT_EQ(eNoErr, RM::OpenResContainer(path, 0, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(2u, RM::GetRetainCount(a));
    EXPECT_TRUE(RM::IsBundleResContainer(a));
    // With 0x2 the module inside the bundle is opened instead, as a container separate from the
    // first.
    ASSERT_EQ(eNoErr, RM::OpenResContainer(path, 0, native, 0x2));
    EXPECT_NE(a, native);
    EXPECT_FALSE(RM::IsBundleResContainer(native));
    bool is = false;
    EXPECT_EQ(eNoErr, RM::IsResContainer(path, is));
    EXPECT_TRUE(is);
    // Closing sets its argument to null even if other users remain, so a copy is kept to ask about
    // the container later.
    ZTResContainerType* keep = a;
    EXPECT_EQ(eNoErr, RM::CloseResContainer(b));
    EXPECT_EQ(nullptr, b);
    EXPECT_TRUE(RM::IsOpenResContainer(keep));
    EXPECT_EQ(eNoErr, RM::CloseResContainer(a));
    EXPECT_FALSE(RM::IsOpenResContainer(keep));
    // A container that is closed and a null reference have different codes.
    EXPECT_EQ(eRMContainerNotFound, RM::CloseResContainer(keep));
    EXPECT_EQ(eMemNullPointer, RM::CloseResContainer(a));
    // The native container is still open at this point, yet it is not found under the Resources
    // folder.
    EXPECT_EQ(0u, RM::GetRetainCount(FM::ZCStPath((bundle + "/Contents/Resources").c_str())));
    RM::CloseResContainer(native);

    const std::string dir = tolva_test::MakeTempDir("kinds");
    tolva_test::WriteFile(dir + "/plain.txt", "x");
    ZTResContainerType* none = nullptr;
    // The code depends on what the path looks like: an existing plain file fails as a native
    // container, a missing ".bundle" as a container in general.
    EXPECT_EQ(eRMInvalidNativeResContainer, RM::OpenResContainer(FM::ZCStPath((dir + "/plain.txt").c_str()), 0, none));
    EXPECT_EQ(eRMInvalidResContainer, RM::OpenResContainer(FM::ZCStPath((dir + "/No.bundle").c_str()), 0, none));
    EXPECT_EQ(nullptr, none);
}

TEST(ResourceContainers, NativeModuleResources)
{
    FM::ZCStPath module(TOLVA_TEST_RSRC_MODULE);
    for (int permission : {0, 2}) {
        ZTResContainerType* c = nullptr;
        ASSERT_EQ(eNoErr, RM::OpenResContainer(module, permission, c));
        // Read from the file: the module is not loaded into the process.
        void* loaded = dlopen(TOLVA_TEST_RSRC_MODULE, RTLD_NOW | RTLD_NOLOAD);
        // With RTLD_NOLOAD dlopen answers a handle only if the module is already in the process.
        // Such a handle counts as one more use, hence the dlclose.
        EXPECT_EQ(nullptr, loaded);
        if (loaded)
            dlclose(loaded);
        std::vector<ZCFixedString<31>> types, ids;
        RM::GetResTypeList(c, types);
        EXPECT_EQ((std::vector<std::string>{"GUIXML", "PNG_", "TEXT", "VERSION"}), Texts(types));
        // The type is asked for in small letters although the list shows it in capitals.
        RM::GetResIDList(c, "guixml", ids);
        // The list leaves out "MAIN", which the loop below loads without trouble, so a listing
        // does not show each resource of a module.
        EXPECT_EQ((std::vector<std::string>{"1000"}), Texts(ids));
        for (const char* id : {"1000", "MAIN"}) {
            RM::ZCStRes res(c, ZCResKey("guixml", id));
            ASSERT_TRUE(res.IsValid()) << id;
            EXPECT_EQ(tolva_test::ReadFile(std::string(TOLVA_TEST_RSRC_FOLDER) + "/guixml/" + id + ".xml"),
                      std::string(static_cast<char*>(res.GetResData()), res.GetResSize()));
        }
        FM::ZCStPath theoretical;
        ASSERT_EQ(eNoErr, RM::GetPathToTheoreticalFile(c, "GUIXML", 1000, theoretical));
        // The type and id are appended to the module's path as if it were a folder; no file of
        // that name exists.
        EXPECT_EQ(std::string(TOLVA_TEST_RSRC_MODULE) + "/GUIXML/1000", theoretical.GetNativePathString().c_str());
        EXPECT_EQ(eFMFileNotFound, RM::GetPathToActualFile(c, "GUIXML", 1001, theoretical));
        unsigned size = 0;
        // Refused even though the resource is there. For a module the size has to come from the
        // loaded resource.
        EXPECT_EQ(eNotImplemented, RM::GetRawResSize(c, ZCResKey("GUIXML", "1000"), size));
        ZTNativeDLLRefType* handle = nullptr;
        // The container was opened as a file, so there is no module handle to give.
        EXPECT_EQ(eRMInvalidNativeResContainer, RM::GetHMODULE(c, handle));
        // Writing into a module fails.
        ZTResourceType* r = nullptr;
        // Adding succeeds even with permission 0, because nothing is stored before
        // WriteResContainer.
        ASSERT_EQ(eNoErr, RM::AddResource(c, "TEXT", 99, HeapText("t"), 1, r));
        EXPECT_EQ(permission == 0 ? eFMPermissionErr : -2013, RM::WriteResContainer(c));
        uint32_t flags = 0;
        RM::GetResFlags(r, flags);
        EXPECT_EQ(RM::eResAdded, flags); // a failed record stays flagged
        RM::ReleaseResource(r);
        RM::CloseResContainer(c);
    }
}

TEST(ResourceContainers, AttachedModuleOfABundle)
{
    const std::string bundle = tolva_test::MakeBundleFixture("Attach", "plain");
    const std::string so = bundle + "/Contents/Linux64/Attach.so";
    boost::filesystem::copy_file(TOLVA_TEST_RSRC_MODULE, so);
    ZTNativeDLLRefType* module = nullptr;
    ASSERT_EQ(eNoErr, Utils::LoadDLL(FM::ZCStPath(so.c_str()), module));
    {
        // From the loaded module the manager finds the bundle around it and attaches to that.
        RM::ZCStResContainer resources(module);
        ASSERT_TRUE(resources.IsValid());
        EXPECT_TRUE(RM::IsBundleResContainer(resources.GetResContainerRef()));
        // The flag 0x2 asks for the module itself. This container can give a handle, unlike one
        // that was opened by path.
        RM::ZCStResContainer native(module, 0x2);
        ASSERT_TRUE(native.IsValid());
        ZTNativeDLLRefType* handle = nullptr;
        EXPECT_EQ(eNoErr, RM::GetHMODULE(native.GetResContainerRef(), handle));
        EXPECT_EQ(module, handle);
        std::vector<ZCResKey> keys;
        EXPECT_EQ(eNoErr, resources.GetResourceListByType("PNG_", keys));
        ASSERT_EQ(1u, keys.size());
        EXPECT_STREQ("1000", keys[0].m_id.c_str());
        RM::ZCStRes res(resources, ZCResKey("GUIXML", "1000"));
        EXPECT_TRUE(res.IsValid());
        // The count is 1 although the module is attached twice: the resource belongs to the bundle
        // container alone. The block then ends the wrappers before the module is released.
        EXPECT_EQ(1u, resources.number_of_loaded_resources());
    }
    Utils::ReleaseDLL(module);
    ZTResContainerType* none = nullptr;
    ZTNativeDLLRefType* self = nullptr;
    // The address of a function serves to find the module that contains it, here the one with
    // RM::Init, which is not accepted as a container.
    Utils::GetNativeDLLRefOfFunction(reinterpret_cast<void*>(&RM::Init), self);
    EXPECT_EQ(-2008, RM::AttachResContainer(self, none));
}

TEST(ResourceManagerLife, HoldersOutliveTheirContainerAndTheManager)
{
    const FM::ZCStPath bundle(tolva_test::MakeBundleFixture("Life", "plain").c_str());
    const ZCResKey key("GUIXML", "1000");
    ZTResContainerType* c = nullptr;
    ASSERT_EQ(eNoErr, RM::OpenResContainer(bundle, 0, c));
    // Made with new so that its destructor can run at a chosen moment, after the container is
    // closed.
    auto* held = new RM::ZCStRes(c, key);
    ASSERT_TRUE(held->IsValid());
    ZTResourceType* stale = held->GetResRef();
    // The last close frees what the holder still names.
    ASSERT_EQ(eNoErr, RM::CloseResContainer(c));
    EXPECT_EQ(eRMResRefNotFound, RM::RetainResource(stale));
    // The holder checks its handle on each access. The dead one gives null, and the reason can
    // then be read from GetError.
    EXPECT_EQ(nullptr, held->GetResData());
    EXPECT_EQ(eRMResRefNotFound, held->GetError());
    // A copy has to retain the resource, which fails, and the copy takes that code as its own
    // error.
    RM::ZCStRes copy(*held);
    EXPECT_EQ(eRMResRefNotFound, copy.GetError());
    delete held;

    ASSERT_EQ(eNoErr, RM::OpenResContainer(bundle, 0, c));
    // Keeps the address of the container for the calls made after the manager has gone.
    ZTResContainerType* const gone = c;
    {
        RM::ZCStResContainer user(c); // wraps the container, closes nothing
        RM::ZCStRes res(user, key);
        ASSERT_TRUE(res.IsValid());
        stale = res.GetResRef();
        // The manager is shut down while user and res are still alive; their destructors run only
        // after a new one has started.
        ASSERT_EQ(eNoErr, RM::Dispose());

        // Without a manager every function refuses with -4003.
        ZTResourceType *out = nullptr, *r = stale;
        void* data = nullptr;
        unsigned size = 0;
        Utils::ZCStMemObj bytes;
        std::vector<ZCFixedString<31>> texts;
        // A copy, since closing takes its argument by reference and gone is used again below.
        ZTResContainerType* closing = gone;
        RM::ZSResourceManagerInfo info;
        // The elements of a braced list are evaluated in order, so the index in a failure message
        // tells which call it was.
        const int codes[] = {RM::GetAResource(gone, key, out),
                             RM::GetResourceAndData(gone, key, out, data, size),
                             RM::AddResource(gone, ZCResKey("New", "1"), nullptr, 0, out),
                             RM::RetainResource(stale),
                             RM::GetResData(stale, data),
                             RM::UpdateResource(stale, nullptr, 0),
                             RM::MarkResourceForDelete(stale),
                             RM::WriteResource(stale),
                             RM::ReleaseResource(r),
                             RM::GetRawResSize(gone, key, size),
                             RM::GetRawResourceData(gone, key, bytes),
                             RM::GetResTypeList(gone, texts),
                             RM::WriteResContainer(gone),
                             RM::ReleaseAllResources(gone),
                             RM::GetResourceManagerInfo(info, nullptr),
                             RM::CloseResContainer(closing)};
        for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i)
            EXPECT_EQ(eMemNullPointer, codes[i]) << "call " << i;
        // These two have no code to return, so without a manager they answer false and 0.
        EXPECT_FALSE(RM::IsOpenResContainer(gone));
        EXPECT_EQ(0u, RM::GetRetainCount(gone));

        // Starts the manager again with the same flags, as the tests that follow need one.
        ASSERT_EQ(eNoErr, RM::Init(Utils::GetInitFlags(), "TolvaLib"));
        // A new manager knows neither the old container nor its resources.
        EXPECT_EQ(eRMResRefNotFound, RM::RetainResource(stale));
        EXPECT_EQ(eRMContainerNotFound, RM::GetAResource(gone, key, out));
    } // the user releases its dead resource harmlessly
}

TEST(ResourceManagerStress, EightThreadsGetRetainAndRelease)
{
    const std::string bundle = tolva_test::MakeBundleFixture("Stress", "plain");
    ZTResContainerType* c = nullptr;
    ASSERT_EQ(eNoErr, RM::OpenResContainer(FM::ZCStPath(bundle.c_str()), 0, c));
    const ZCResKey keys[] = {ZCResKey("GUIXML", "1000"), ZCResKey("PNG_", "1000"), ZCResKey("GUIXML", "2000"),
                             ZCResKey("PNG_", "12")};
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                ZTResourceType* r = nullptr;
                // Each thread starts at another key, so at any time several keys are being loaded
                // and freed while two threads share the same sequence. Over 400 rounds a thread
                // asks for each of the four keys 100 times.
                if (RM::GetAResource(c, keys[(i + t) % 4], r) != eNoErr) {
                    ++failures;
                    continue;
                }
                if (RM::RetainResource(r) != eNoErr || Bytes(r).empty())
                    ++failures;
                // Get and retain make two uses, so two releases are needed. The copy exists
                // because the first release sets its argument to null.
                ZTResourceType* second = r;
                RM::ReleaseResource(second);
                if (RM::ReleaseResource(r) != eNoErr)
                    ++failures;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(0, failures.load());
    RM::ZSResourceManagerInfo info;
    RM::GetResourceManagerInfo(info, c);
    // After 3200 balanced rounds nothing may be left loaded; a lost release would show here.
    EXPECT_EQ(0, info.resources);
    RM::CloseResContainer(c);
}

TEST(ResKey, TextsAndOrder)
{
    EXPECT_STREQ("????", ZCResKey().m_type.c_str());
    EXPECT_STREQ("-12", ZCResKey("PNG_", int16_t(-12)).m_id.c_str());
    // A literal 0 could also be a null pointer; here it is taken as the number and gives the text
    // "0".
    EXPECT_STREQ("0", ZCResKey("PNG_", 0).m_id.c_str());
    struct Case {
        ZCResKey a, b;
        int sign;
    } cases[] = {
        {ZCResKey("png_", "1"), ZCResKey("PNG_", "1"), 0},           // type without regard to case
        {ZCResKey("AlgXML", "9"), ZCResKey("GUIXML", "1"), -1},      // type first
        {ZCResKey("PNG_", "1000"), ZCResKey("PNG_", "999"), -1},     // ids are texts
        {ZCResKey("PNG_", "1", ""), ZCResKey("PNG_", "1", "x"), -1}, // then the variant
        {ZCResKey("PNG_", "\xC3\xA9"), ZCResKey("PNG_", "z"), 1},    // bytes as unsigned
    };
    for (const Case& c : cases) {
        const int r = ZCResKey::Compare(c.a, c.b);
        // The comparison promises a sign and no fixed size, so the result is reduced to -1, 0 or
        // 1.
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a.m_type.c_str() << "/" << c.a.m_id.c_str();
        // The operator has to agree with Compare, so that sorted containers use the same order.
        EXPECT_EQ(c.sign < 0, c.a < c.b);
    }
}

TEST(ResKey, EqualKeysHashAlikeAtEveryLength)
{
    // Lengths across the 8-byte steps of the hash; types differ only in case.
    const std::string letters = "AbCdEfGhIjKlMnOpQrStUvWxYz@[`{0";
    // Goes up to 31, the most a key field can hold and the full length of the letters.
    for (size_t n = 1; n <= 31; ++n) {
        SCOPED_TRACE(n);
        std::string upper = letters.substr(0, n), lower = upper;
        // The last five characters of the list are no letters and are the same in upper and lower.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const ZCResKey a(upper.c_str(), upper.c_str(), "v"), b(lower.c_str(), upper.c_str(), "v");
        EXPECT_EQ(0, ZCResKey::Compare(a, b));
        EXPECT_TRUE(ZCResKey::Equal(a, b));
        // Keys that are equal must have the same hash, or a hash table would miss a type written
        // in another case.
        EXPECT_EQ(ZCResKey::Hash(a), ZCResKey::Hash(b));
        // Ids keep their case; '@' and '[' are no letters.
        const ZCResKey c(upper.c_str(), lower.c_str(), "v");
        // Two separate ways to compare have to give one answer.
        EXPECT_EQ(ZCResKey::Compare(a, c) == 0, ZCResKey::Equal(a, c));
        std::string last = upper;
        // Changes the last character only: it becomes '0', or '1' at length 31, where it already
        // is '0'. A hash that left out the end of a text would be caught.
        last.back() = last.back() == '0' ? '1' : '0';
        const ZCResKey d(last.c_str(), upper.c_str(), "v");
        EXPECT_FALSE(ZCResKey::Equal(a, d));
        // Different keys may share a hash in general; the check holds for these fixed texts.
        EXPECT_NE(ZCResKey::Hash(a), ZCResKey::Hash(d));
    }
}
