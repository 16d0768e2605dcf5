#pragma once
// The pattern item over an algorithm's parameters: "param:<index>:<field>".
#include "algorithm/ZCExportItem.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCExportItem_Params : public ZCExportItemPattern {
public:
    static constexpr const char* kPattern = "param:(\\d+):(.+)";

    explicit ZCExportItem_Params(cALGORITHM* alg);

    void GetValueStr(const char* key, ZCFixedStringBase& out) override;
    const char* GetTypeName(const char* key) override;
    void GetValueBinary(const char*, void*, size_t) override {}
    int GetByteSize(const char*) override { return 0; }
    void GetDescription(ZCFixedStringBase& out) override;
    // The pattern matched by hand: digits 0-9, then a field of at least one
    // byte and no line feed.
    bool Matches(const char* key, size_t length) const override;

    // Splits a matching key into the index digits and the field.
    static bool Split(const char* key, size_t length, const char*& digits, size_t& digitCount, const char*& field,
                      size_t& fieldLength);

private:
    cALGORITHM* m_Alg;
};

TOLVA_END_NAMESPACE
