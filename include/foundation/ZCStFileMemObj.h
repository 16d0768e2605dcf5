#pragma once
// Fixed-size blocks that present a file's contents. The bytes are copied into the process heap
// rather than mapped: a mapped file that another writer truncates would kill its reader.
#include <cstdint>
#include <memory>

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

namespace FM {
class ZCStPath;
} // namespace FM

namespace Utils {

// The whole file, read once. An empty block when the file cannot be read or exceeds 4 GB - 1.
class TOLVA_API ZCStFileReadMemObj : public ZCStConstMemObj {
public:
    explicit ZCStFileReadMemObj(const FM::ZCStPath& path);
    ~ZCStFileReadMemObj() override;
};

// A block of n zero bytes whose contents replace the file at Commit(), or when the object ends if
// nobody committed. Until then an existing file stays as it is; the bytes are written beside it and
// renamed over it, so a failed write leaves it whole. An empty block when the block or the file's
// folder cannot be made.
class TOLVA_API ZCStFileWriteMemObj : public ZCStConstMemObj {
public:
    ZCStFileWriteMemObj(const FM::ZCStPath& path, uint32_t n);
    ZCStFileWriteMemObj(const ZCStFileWriteMemObj&) = delete;
    ZCStFileWriteMemObj& operator=(const ZCStFileWriteMemObj&) = delete;
    ~ZCStFileWriteMemObj() override;

    // Writes the block to the file now: 0, the write's code, or the code of a block that could not
    // be made (nothing is written then).
    int Commit();

private:
    std::unique_ptr<FM::ZCStPath> m_path;
    ZCStMemObj m_block; // the bytes the base presents
    int m_code = eMemObjNotInitialized;
    bool m_committed = false;
};

} // namespace Utils
TOLVA_END_NAMESPACE
