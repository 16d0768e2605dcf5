/*
 * Turns every reported value into text and appends it to one list under a mutex, so reports may
 * arrive from several threads while a test reads. Readers get copies and hold no lock afterwards.
 */
#pragma once
// A Redis reporter that records every detail reported to it, in order.
#include "remote/ZCTolvaRedisReporter.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tolva_test {

class RecordingReporter : public TOLVA_NAMESPACE::Redis::ZCTolvaRedisReporter {
public:
    RecordingReporter() : ZCTolvaRedisReporter("test", "recording") {}

    void report_runtime_detail(const char* field, const char* text) override { Add(field, text); }
    void report_runtime_detail(const char* field, int64_t value) override { Add(field, std::to_string(value)); }
    // std::to_string writes six decimals, so 0.5 is stored as "0.500000".
    void report_runtime_detail(const char* field, double value) override { Add(field, std::to_string(value)); }
    void report_runtime_detail(const char* field, bool value) override { Add(field, value ? "true" : "false"); }

    std::vector<std::pair<std::string, std::string>> Details() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_details;
    }
    // The values reported for one field, in order.
    std::vector<std::string> Values(const std::string& field) const
    {
        std::vector<std::string> values;
        // Details() takes the lock itself. Holding it here as well would lock a non-recursive
        // mutex twice. The loop then runs over a private copy.
        for (const auto& [f, v] : Details())
            if (f == field)
                values.push_back(v);
        return values;
    }
    void SetValid(bool valid) { m_valid = valid; }

protected:
    bool IsValidSelf() const override { return m_valid; }

private:
    void Add(const char* field, std::string value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A null field name is stored as an empty string, because std::string cannot be built from
        // null.
        m_details.emplace_back(field != nullptr ? field : "", std::move(value));
    }

    mutable std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_details;
    bool m_valid = true;
};

} // namespace tolva_test
