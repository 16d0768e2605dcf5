#pragma once
// One element tree bound to one file path, and reading and writing any
// serializable object from and to a file.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"
#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE
namespace XML {
class ZCXMLable;
}

class TOLVA_API ZCXMLFile : public ZUValidatable {
public:
    // The root is named after the file's base name.
    explicit ZCXMLFile(const FM::ZCStPath& path);
    ZCXMLFile(const ZCXMLFile& other);
    ZCXMLFile(ZCXMLFile&& other) noexcept;
    ZCXMLFile& operator=(const ZCXMLFile& other);
    ZCXMLFile& operator=(ZCXMLFile&& other) noexcept;
    ~ZCXMLFile() override;

    // The result becomes the object's code.
    virtual int Read();
    // Written without XML declaration through a temporary file that replaces
    // the file, so a failed write keeps the old one.
    virtual int Write();

    const FM::ZCStPath& GetFilePath() const { return m_path; }
    XML::CXMLElement& GetXML() { return m_root; }
    const XML::CXMLElement& GetXML() const { return m_root; }

protected:
    ZCXMLFile();

private:
    FM::ZCStPath m_path;
    XML::CXMLElement m_root;
};

namespace XML {
// The object reads the parsed root only when parsing succeeded.
TOLVA_API int ReadZCXMLableFromFile(const FM::ZCStPath& path, ZCXMLable& object);
TOLVA_API int WriteZCXMLableToFile(const FM::ZCStPath& path, const ZCXMLable& object, const char* rootName);
} // namespace XML

TOLVA_END_NAMESPACE
