#pragma once
// Inside the library only: runs a body so that no exception leaves it. A
// failed allocation becomes -4001, any other exception -1 (or what the
// layer's own mapper makes of it).
#include "foundation/TolvaNamespace.h"
#include "foundation/ZTErrName.h"

#include <new>

TOLVA_BEGIN_NAMESPACE
namespace Detail {

// Called inside a catch block only: the code of the exception in flight.
inline int CurrentExceptionCode() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return eMemNewFailed;
    } catch (...) {
        return eGenericErr;
    }
}

// For bodies answering an error code.
template <class Body> int NoThrowCode(Body&& body, int (*map)() noexcept = CurrentExceptionCode) noexcept
{
    try {
        return body();
    } catch (...) {
        return map();
    }
}

// For bodies answering anything else: `failed` when the body throws.
template <class Result, class Body> Result NoThrow(Result failed, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

} // namespace Detail
TOLVA_END_NAMESPACE
