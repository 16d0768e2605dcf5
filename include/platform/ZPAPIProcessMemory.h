#pragma once
// The records and callback forms exchanged between a plug-in instance and its
// host: the transfer buffer of the process memory, the execution callback and
// the number converters the host hands out.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// (operation, reference word, a, b, out) -> status, 0 for success. The
// reference word is the one the host gave with the callback.
typedef int32_t (*ZTExecCallBack)(int32_t operation, intptr_t reference, void* a, void* b, void* out);
typedef ZTExecCallBack ZTAutoCallBack;

// Into process-memory words: value, destination -> bytes written.
typedef int32_t (*ZTConvertFracToWord)(double value, void* destination);
typedef int32_t (*ZTConvertIntToWord)(int32_t value, void* destination);
// The third argument is always 0.
typedef int32_t (*ZTConvertDFracToWord)(double value, void* destination, int32_t reserved);
// Out of words: source, destination -> bytes consumed.
typedef int32_t (*ZTConvertWordToFrac)(const void* source, double* destination);
typedef int32_t (*ZTConvertWordToInt)(const void* source, int32_t* destination);

namespace ZPAPI_PROCESS_MEMORY {

enum EMemoryKind : int32_t {
    eStatesMemory = 0,
    eCoefsMemory = 1,
    eProgramMemory = 2,
    eExternalXMemory = 100,
    eExternalYMemory = 500,
};

// One transfer buffer; the word order is shared with the host. Words 0, 1 and
// 5 carry addresses and are pointer-sized.
struct BUFFER_HEADER {
    void* data;              // 0: data area, filled by the host
    BUFFER_HEADER* next;     // 1: next buffer of the chain
    int32_t memoryKind;      // 2: EMemoryKind
    int32_t memoryOperation; // 3: write, read, read-write or initialise code
    int32_t coefficientFlag; // 4: 1 for coefficient buffers
    intptr_t reference;      // 5: the instance's execution reference
    int32_t externalWord;    // 6: the external block's reference, else 0
    int32_t wordOffset;      // 7
    int32_t wordCount;       // 8
};

static_assert(offsetof(BUFFER_HEADER, data) == 0);
static_assert(offsetof(BUFFER_HEADER, next) == sizeof(void*));
static_assert(offsetof(BUFFER_HEADER, memoryKind) == 2 * sizeof(void*));
static_assert(offsetof(BUFFER_HEADER, memoryOperation) == 2 * sizeof(void*) + 4);
static_assert(offsetof(BUFFER_HEADER, coefficientFlag) == 2 * sizeof(void*) + 8);
static_assert(offsetof(BUFFER_HEADER, reference) == 3 * sizeof(void*) + 8);
static_assert(offsetof(BUFFER_HEADER, externalWord) == 4 * sizeof(void*) + 8);
static_assert(offsetof(BUFFER_HEADER, wordOffset) == 4 * sizeof(void*) + 12);
static_assert(offsetof(BUFFER_HEADER, wordCount) == 4 * sizeof(void*) + 16);
static_assert(sizeof(BUFFER_HEADER) == 4 * sizeof(void*) + 24);

struct TolvaSoundBuf;
struct ExternStruct;
struct sNativeShellInfo;

} // namespace ZPAPI_PROCESS_MEMORY

// The execution-callback operations the shell uses.
enum EExecCallBackOperation : int32_t {
    eExecSendBuffers = 0,
    eExecSendBuffersAndWait = 1,
    eExecChainBuffers = 3,
    eExecFreeBuffers = 4,
    eExecNewBuffer = 5,
    eExecGetFracConverter = 7,
    eExecGetIntConverter = 8,
    eExecGetFracInverse = 9,
    eExecGetIntInverse = 10,
    eExecGetLocatedCodeType = 11,
    eExecGetWordSize = 12,
    eExecGetFixConverter = 13,
    eExecGetFixInverse = 14,
    eExecAutomationValue = 16,
    eExecAutomationTouch = 17,
    eExecAutomationRelease = 18,
    eExecGetDFracConverter = 20,
    eExecGetDFracInverse = 21,
    eExecClipsReset = 30,
    eExecShellNotice = 36,
    eExecDrawableRect = 52,
    eExecNetworkProcessorKind = 64,
    eExecNetworkSystemKind = 65,
    eExecEditModeA = 72,
    eExecEditModeB = 73,
    eExecSideChainSwitched = 74,
    eExecParamNoticeBurst = 78,
    eExecWantsGenericMultiCore = 82,
    eExecTrackName = 87,
};

TOLVA_END_NAMESPACE
