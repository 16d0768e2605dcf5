#pragma once
// Small records and codes the algorithm shell exchanges with the host and
// plug-ins.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

// 1: the text was accepted and a value produced; 0: it was not.
enum ETranslateTextRetType : int32_t {
    eTranslateTextRejected = 0,
    eTranslateTextAccepted = 1,
};

// One channel port of the process code.
struct sIO_PORT {
    int32_t m_Value = 0;
    int32_t m_Status = 0;
};
static_assert(sizeof(sIO_PORT) == 8, "fixed layout shared with the host");

// The host's last time code, kept as it came.
struct sTolvaTimeCodeType {
    uint8_t m_Bytes[24] = {};
};
static_assert(sizeof(sTolvaTimeCodeType) == 24, "fixed layout shared with the host");

// Latency words handed to the host.
struct ZCDelayInfo {
    int32_t m_Words[3] = {0, 0, 0};
};

struct LocateInfo;
struct TolvaMidiEvent;
struct ControllerAutomationInfoVer9;

// A complex sample of the process code: real, then imaginary part.
struct cmplx {
    float re = 0.0f;
    float im = 0.0f;
};
static_assert(sizeof(cmplx) == 8, "two float32 words");

TOLVA_END_NAMESPACE
