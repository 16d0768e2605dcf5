#include "foundation/ZCStFileMemObj.h"

#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

ZCStFileReadMemObj::ZCStFileReadMemObj(const FM::ZCStPath& path)
{
    // A data read: a FIFO in the file's place is refused, not waited on. A file that shrinks
    // meanwhile gives the bytes that were still there.
    ZCStMemObj bytes;
    if (FM::ReadFileToZCStMemObj(path, bytes) != eNoErr || bytes.Empty())
        return;
    bytes.GiveAway(m_ptr, m_size);
}

ZCStFileReadMemObj::~ZCStFileReadMemObj() = default;

ZCStFileWriteMemObj::ZCStFileWriteMemObj(const FM::ZCStPath& path, uint32_t n)
{
    m_code = Detail::NoThrowCode([&] {
        if (!FM::IsValid(path.GetPathRef()))
            return eFMIllegalPathRef;
        // From the reference: an earlier failure kept by the path object does not count here.
        m_path = std::make_unique<FM::ZCStPath>(path.GetPathRef(), "");
        if (m_path->GetError() != eNoErr)
            return m_path->GetError();
        // The folder is made now, as a file created at once would have made it; the file itself
        // waits for the commit.
        if (m_path->IsFolder(true))
            return eFMIsAFolder;
        const FM::ZCStPath folder(*m_path, "..");
        if (folder.GetError() != eNoErr)
            return folder.GetError();
        if (const int code = FM::CreateFolder(folder))
            return code;
        if (const int code = m_block.ResizePtr(n))
            return code;
        m_block.Memset(0);
        return eNoErr;
    });
    if (m_code != eNoErr) {
        m_block.DisposePtr();
        return;
    }
    m_ptr = m_block.GetPtr();
    m_size = m_block.GetPtrSize();
}

ZCStFileWriteMemObj::~ZCStFileWriteMemObj()
{
    if (!m_committed)
        Commit();
    // The block belongs to m_block, not to the base.
    m_ptr = nullptr;
    m_size = 0;
}

int ZCStFileWriteMemObj::Commit()
{
    m_committed = true;
    if (m_code != eNoErr)
        return m_code;
    return FM::WriteFileFromZCStMemObj(*m_path, m_block);
}

} // namespace Utils
TOLVA_END_NAMESPACE
