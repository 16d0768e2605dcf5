#pragma once
// The reporter a plug-in attaches to its algorithm: it publishes runtime
// details of the instance. The shell checks IsValid before each report.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZUValidatable.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
namespace Redis {

class TOLVA_API ZCTolvaRedisReporter : public ZUValidatable {
public:
    ZCTolvaRedisReporter(const char* namePart, const char* collection)
    {
        (void)namePart;
        (void)collection;
    }
    ~ZCTolvaRedisReporter() override {}
    // Integers go through the int64_t form; other integer types are ambiguous.
    virtual void report_runtime_detail(const char* field, const char* text)
    {
        (void)field;
        (void)text;
    }
    virtual void report_runtime_detail(const char* field, int64_t value)
    {
        (void)field;
        (void)value;
    }
    virtual void report_runtime_detail(const char* field, double value)
    {
        (void)field;
        (void)value;
    }
    virtual void report_runtime_detail(const char* field, bool value)
    {
        (void)field;
        (void)value;
    }
};

} // namespace Redis
TOLVA_END_NAMESPACE
