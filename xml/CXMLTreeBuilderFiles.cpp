// The builder's file functions: whole files in, documents out to open files
// and to paths.
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLTreeBuilder.h"

TOLVA_BEGIN_NAMESPACE
namespace XML {

namespace {

// The table names no code for an empty file.
constexpr int kFileIsEmpty = -1039;

} // namespace

int CXMLTreeBuilder::BuildFromFile(const FM::ZCStPath& path)
{
    // The file layer may run out of memory as well; nothing leaves as an
    // exception.
    return Detail::NoThrowCode([&] {
        if (!path.IsExist())
            return eFMFileNotFound;
        if (path.GetFileSize() == 0)
            return kFileIsEmpty;
        Utils::ZCStMemObj block;
        int status = FM::ReadFileToZCStMemObj(path, block);
        if (status != eNoErr)
            return status;
        return BuildFromZCStMemObj(block);
    });
}

int CXMLTreeBuilder::AppendToOpenFile(ZTOpenFileType* file) const
{
    std::string text;
    if (int status = WriteDocument(text))
        return status;
    const char* data = text.data();
    std::uint64_t left = text.size();
    while (left > 0) {
        std::uint64_t written = 0;
        int status = FM::WriteToFile(file, data, left, written);
        if (status != eNoErr)
            return status;
        if (written == 0)
            return eFMWriteFailed;
        data += written;
        left -= written;
    }
    return eNoErr;
}

int CXMLTreeBuilder::WriteToDataFork(const FM::ZCStPath& path) const
{
    Utils::ZCStMemObj block;
    int status = WriteToZCStMemObj(block);
    if (status != eNoErr)
        return status;
    return Detail::NoThrowCode([&] { return FM::WriteFileFromZCStMemObj(path, block); });
}

} // namespace XML
TOLVA_END_NAMESPACE
