#pragma once
// Fixed-size blocks that present a file's contents. The bytes are copied into the process heap
// rather than mapped: a mapped file that another writer truncates would kill its reader.
#include <cstdint>
#include <memory>

#include "foundation/ZCStMemObj.h"

TOLVA_BEGIN_NAMESPACE

namespace FM {
class ZCStPath;
class ZCStFileCreate;
} // namespace FM

namespace Utils {

// The whole file, read once. An empty block when the file cannot be read or exceeds 4 GB - 1.
class TOLVA_API ZCStFileReadMemObj : public ZCStConstMemObj {
public:
    explicit ZCStFileReadMemObj(const FM::ZCStPath& path);
    ~ZCStFileReadMemObj() override;
};

// A new file of n zero bytes (an existing one is replaced) and a block of n bytes whose contents
// reach the file when the object ends. An empty block when the file cannot be created.
class TOLVA_API ZCStFileWriteMemObj : public ZCStConstMemObj {
public:
    ZCStFileWriteMemObj(const FM::ZCStPath& path, uint32_t n);
    ~ZCStFileWriteMemObj() override;

private:
    std::unique_ptr<FM::ZCStFileCreate> m_file;
};

} // namespace Utils
TOLVA_END_NAMESPACE
