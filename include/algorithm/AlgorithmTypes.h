#pragma once
// Small records and codes the algorithm shell exchanges with the host and
// plug-ins.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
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
namespace tlMIDI {
class TolvaMidiEvent;
}

// The record through which the host reads a control's automation
// information; the host allocates it, the library fills it.
struct ControllerAutomationInfoVer9 {
    int32_t m_Version;   // must be 9
    int32_t m_Index;     // automation index
    int32_t m_NumValues; // always 1001
    int32_t m_Reserved;  // not written
    int32_t m_NumStates; // of a discrete lead parameter, else 0
    uint32_t m_SurfaceDisplay;
    int32_t m_RefCon1;
    int32_t m_RefCon2;
    char m_Name[32];
    char m_Units[32];
    char m_Value[32];
    bool m_Automatable;
    bool m_Reserved2; // always false
    bool m_StickyTouch;
    uint8_t m_Padding[5];
    double m_InitialState;
    double m_CurrentState;
    double m_RealWorld;
    int32_t m_LeadParamID;
    uint8_t m_Padding2[4];
};
static_assert(sizeof(ControllerAutomationInfoVer9) == 168, "fixed layout shared with the host");
static_assert(offsetof(ControllerAutomationInfoVer9, m_Index) == 4);
static_assert(offsetof(ControllerAutomationInfoVer9, m_NumValues) == 8);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Reserved) == 12);
static_assert(offsetof(ControllerAutomationInfoVer9, m_NumStates) == 16);
static_assert(offsetof(ControllerAutomationInfoVer9, m_SurfaceDisplay) == 20);
static_assert(offsetof(ControllerAutomationInfoVer9, m_RefCon1) == 24);
static_assert(offsetof(ControllerAutomationInfoVer9, m_RefCon2) == 28);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Name) == 32);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Units) == 64);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Value) == 96);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Automatable) == 128);
static_assert(offsetof(ControllerAutomationInfoVer9, m_Reserved2) == 129);
static_assert(offsetof(ControllerAutomationInfoVer9, m_StickyTouch) == 130);
static_assert(offsetof(ControllerAutomationInfoVer9, m_InitialState) == 136);
static_assert(offsetof(ControllerAutomationInfoVer9, m_CurrentState) == 144);
static_assert(offsetof(ControllerAutomationInfoVer9, m_RealWorld) == 152);
static_assert(offsetof(ControllerAutomationInfoVer9, m_LeadParamID) == 160);

// A complex sample of the process code: real, then imaginary part.
struct cmplx {
    float re = 0.0f;
    float im = 0.0f;
};
static_assert(sizeof(cmplx) == 8, "two float32 words");

TOLVA_END_NAMESPACE
