#include "foundation/ZCStFileMemObj.h"

#include <limits>

#include "files/ZCStFile.h"
#include "files/ZCStPath.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

ZCStFileReadMemObj::ZCStFileReadMemObj(const FM::ZCStPath& path)
{
    FM::ZCStFileRead file(path);
    if (!file.IsValid())
        return;
    const uint64_t size = file.GetFileSize();
    if (size == 0 || size > std::numeric_limits<uint32_t>::max())
        return;
    m_ptr = NewZTPtr(uint32_t(size));
    if (m_ptr == nullptr)
        return;
    // A file that shrinks meanwhile gives the bytes that were still there.
    uint64_t read = 0;
    file.Read(m_ptr, size, read);
    m_size = uint32_t(read);
    if (m_size == 0)
        DisposeZTPtr(m_ptr);
}

ZCStFileReadMemObj::~ZCStFileReadMemObj() = default;

ZCStFileWriteMemObj::ZCStFileWriteMemObj(const FM::ZCStPath& path, uint32_t n)
{
    auto file = std::make_unique<FM::ZCStFileCreate>(path, eCreateAlways, eReadWritePermition);
    if (!file->IsValid() || file->SetFileSize(n) != 0)
        return;
    m_ptr = NewZTPtrClear(n);
    if (m_ptr == nullptr)
        return;
    m_size = n;
    m_file = std::move(file);
}

ZCStFileWriteMemObj::~ZCStFileWriteMemObj()
{
    if (!m_file || m_ptr == nullptr)
        return;
    // Written from the start whatever happened to the file meanwhile.
    if (m_file->SetCursor(0, eFromStart) == 0) {
        uint64_t written = 0;
        m_file->Write(m_ptr, m_size, written);
    }
}

} // namespace Utils
TOLVA_END_NAMESPACE
