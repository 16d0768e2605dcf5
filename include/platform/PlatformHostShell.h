#pragma once
// The host stand-in: what a host shell gives a plug-in instance (the execution
// and automation callbacks, a process memory per instance) for tests and the
// example host. It records every operation, applies, joins and frees buffer
// chains, answers the settings and converter questions from a script, and
// reports leaked or doubly freed buffers.
#include "foundation/TolvaNamespace.h"
#include "platform/ZPAPIProcessMemory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

class TOLVA_API ZCHostStandIn {
public:
    struct LogEntry {
        int32_t operation = 0;
        intptr_t reference = 0;
        int32_t status = 0;
        std::string detail; // the pointed-to values, as text
    };

    // How a converter question (7-10, 13, 14, 20, 21) is answered.
    enum EConverterAnswer : int32_t {
        eLeaveSlot = 0, // status 0, slot untouched
        eInstall = 1,   // status 0, the scripted function written into the slot
        eFail = 2,      // a non-zero status, slot untouched
    };

    ZCHostStandIn();
    ZCHostStandIn(const ZCHostStandIn&) = delete;
    ZCHostStandIn& operator=(const ZCHostStandIn&) = delete;
    ~ZCHostStandIn();

    // The callbacks a host hands an instance; the reference word selects the
    // stand-in and the instance. An unknown reference answers -1.
    static int32_t ExecCallBack(int32_t operation, intptr_t reference, void* a, void* b, void* out);
    static int32_t AutoCallBack(int32_t operation, intptr_t reference, void* a, void* b, void* out);

    // A new instance with its own process memory; its reference word.
    intptr_t NewInstance();
    // Sizes, in words, of one instance's memories (kinds 0, 1, 2, 100, 500).
    void SetMemoryWords(intptr_t reference, int32_t kind, uint32_t words);
    // The instance's memory of a kind as bytes (word size × words); empty for
    // an unknown instance or kind.
    std::vector<uint8_t> Memory(intptr_t reference, int32_t kind) const;
    int32_t WordSize(intptr_t reference) const;

    // Scripted answers. Unset: 11 and 12 leave the slot, converters leave it.
    void SetLocatedCodeType(int32_t code);
    void SetWordSize(int32_t bytes);
    void SetConverterAnswer(int32_t operation, EConverterAnswer answer, void* function = nullptr);
    void SetNetworkShellAnswers(int32_t processorKind, int32_t systemKind, bool wantsGenericMultiCore);
    // The n-th operation 5 from now (1 = the next) fails; 0 clears.
    void FailNthNewBuffer(uint32_t n);
    // The n-th operation 3 from now fails and joins nothing; 0 clears.
    void FailNthChain(uint32_t n);

    // The log of every call and the operations in order (automation calls
    // as -1000 - operation); off for benchmarks, where only the count grows.
    void SetLogging(bool on);
    std::vector<LogEntry> Log() const;
    std::vector<int32_t> Operations() const;
    uint64_t CallCount() const;
    void ClearLog();

    // Buffers created and not yet freed.
    size_t LiveBuffers() const;
    // Double frees, uses of dead buffers and offsets outside memory seen so
    // far, as lines of text.
    std::vector<std::string> Problems() const;
    // Problems() plus one line per live buffer: what is wrong at the end.
    std::vector<std::string> FinalReport() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Platform
TOLVA_END_NAMESPACE
