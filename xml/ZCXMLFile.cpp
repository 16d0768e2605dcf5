/*
 * Keeps a tree together with the path it is read from and written to, and offers the same round
 * trip for an object that converts itself to XML. CXMLTreeBuilder does the parsing and writing,
 * with the tree's root passed to it by reference. Read and Write both return their result and
 * store it with SetError.
 */
#include "xml/ZCXMLFile.h"

#include "foundation/ZTErrName.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/ZCXMLSerializer.h"

TOLVA_BEGIN_NAMESPACE
namespace {

// A builder marks the root it is made over as incomplete; writing must not
// change the root's code.
int WriteElement(const FM::ZCStPath& path, XML::CXMLElement& root)
{
    // Saved before the writer exists and put back once it is gone, so its marking does not outlast
    // the write.
    const int rootCode = root.GetError();
    int result;
    {
        XML::CXMLTreeBuilder writer(root);
        result = writer.WriteToDataFork(path);
    }
    root.SetError(rootCode);
    return result;
}

} // namespace

ZCXMLFile::ZCXMLFile() : m_root() {}

// The root starts out with the path's base name and no text.
ZCXMLFile::ZCXMLFile(const FM::ZCStPath& path) : m_path(path), m_root(path.GetBase().c_str(), "") {}

ZCXMLFile::ZCXMLFile(const ZCXMLFile& other) = default;
ZCXMLFile::ZCXMLFile(ZCXMLFile&& other) noexcept = default;
ZCXMLFile& ZCXMLFile::operator=(const ZCXMLFile& other) = default;
ZCXMLFile& ZCXMLFile::operator=(ZCXMLFile&& other) noexcept = default;
ZCXMLFile::~ZCXMLFile() = default;

int ZCXMLFile::Read()
{
    int result = eNoErr;
    if (!m_path.IsValid(result)) {
        // IsValid may reject the path without setting a code; eFMIllegalPathRef then takes its
        // place, so an invalid path is not reported as success.
        result = result != eNoErr ? result : eFMIllegalPathRef;
    } else if (!m_path.IsFile(false)) {
        result = eFMFileNotFound;
    } else {
        // Cleared only after the path checks, so a missing file leaves the former tree in place.
        m_root.Clear();
        XML::CXMLTreeBuilder builder(m_root);
        result = builder.BuildFromFile(m_path);
    }
    SetError(result);
    return result;
}

int ZCXMLFile::Write()
{
    int result = eNoErr;
    // No IsFile test here, since the file need not exist before it is written.
    if (!m_path.IsValid(result))
        result = result != eNoErr ? result : eFMIllegalPathRef;
    else
        result = WriteElement(m_path, m_root);
    SetError(result);
    return result;
}

namespace XML {

int ReadZCXMLableFromFile(const FM::ZCStPath& path, ZCXMLable& object)
{
    CXMLElement root("Untitled", "");
    int result;
    {
        CXMLTreeBuilder builder(root);
        result = builder.BuildFromFile(path);
    }
    // A tree that failed to parse is not handed on: the object stays as it was.
    if (result == eNoErr)
        object.ReadFromXML(&root);
    return result;
}

int WriteZCXMLableToFile(const FM::ZCStPath& path, const ZCXMLable& object, const char* rootName)
{
    // A null rootName gives a root with an empty name.
    CXMLElement root(rootName ? rootName : "", "");
    object.WriteToXML(&root);
    return WriteElement(path, root);
}

} // namespace XML
TOLVA_END_NAMESPACE
