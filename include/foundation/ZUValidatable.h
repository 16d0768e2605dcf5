#pragma once
// The validity mix-in: an error code (0 = valid) and a self-check that derived
// classes may override. Valid only when both agree.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZTErrName.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZUValidatable {
public:
    explicit ZUValidatable(int error = eNoErr) : mError(error) {}
    ZUValidatable(const ZUValidatable& other) : mError(other.mError) {}
    ZUValidatable& operator=(const ZUValidatable& other)
    {
        mError = other.mError;
        return *this;
    }
    virtual ~ZUValidatable();

    bool IsValid() const { return IsValidSelf() && mError == eNoErr; }
    // Hands out the code whatever the outcome.
    bool IsValid(int& code) const
    {
        code = mError;
        return IsValid();
    }
    int GetError() const { return mError; }
    // Const: objects record failures of const operations too.
    void SetError(int code) const { mError = code; }
    const char* ErrorName() const { return ZTErrName(mError); }

protected:
    virtual bool IsValidSelf() const;

    mutable int mError;
};

TOLVA_END_NAMESPACE
