// The hand-over of the host's callbacks: settings and converters asked in a
// fixed order.
#include "algorithm/ProcessMemoryConverters.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"

// Stores the host's callbacks and asks the exec callback for code type, word size and converters.
// Each setting first gets a built-in default, so the instance can convert words even with no
// callback at all. CallExec is the single gate to the host and uses the stored pointer and
// reference, which is why these are set before the first question.
TOLVA_BEGIN_NAMESPACE

int32_t cALGORITHM::CallExec(int32_t operation, void* a, void* b, void* out) const
{
    // Without a callback the out value is left untouched, so callers set it to a usable default
    // beforehand.
    if (m_ExecCallBack == nullptr)
        return eGenericErr;
    return m_ExecCallBack(operation, m_ExecRefCon, a, b, out);
}

int32_t cALGORITHM::SetExecCallBack(ZTExecCallBack callback, intptr_t reference)
{
    // Resetting everything first means a second call with another callback, or with null, keeps
    // nothing from the previous host.
    m_LocatedCodeType = ZCFourCC(0u);
    m_DSPWordSize = 4;
    m_ConvertFrac = &ProcessMemory::DefaultConvertFracToWord;
    m_ConvertFix = &ProcessMemory::DefaultConvertFracToWord;
    m_ConvertInt = &ProcessMemory::DefaultConvertIntToWord;
    m_ConvertDFrac = &ProcessMemory::DefaultConvertDFracToWord;
    m_InverseFrac = &ProcessMemory::DefaultConvertWordToFrac;
    m_InverseFix = &ProcessMemory::DefaultConvertWordToFrac;
    m_InverseInt = &ProcessMemory::DefaultConvertWordToInt;
    m_InverseDFrac = &ProcessMemory::DefaultConvertWordToDFrac;

    m_ExecCallBack = callback;
    m_ExecRefCon = reference;

    if (callback != nullptr) {
        int32_t located = 0;
        CallExec(eExecGetLocatedCodeType, nullptr, nullptr, &located);
        m_LocatedCodeType = ZCFourCC(located);
        // Starts at 4 so that a host which does not answer leaves the default word size in place.
        int32_t wordSize = 4;
        CallExec(eExecGetWordSize, nullptr, nullptr, &wordSize);
        m_DSPWordSize = wordSize;
        // The status of these is not read: a slot the host leaves keeps the default.
        CallExec(eExecGetFracConverter, nullptr, nullptr, &m_ConvertFrac);
        CallExec(eExecGetIntConverter, nullptr, nullptr, &m_ConvertInt);
        CallExec(eExecGetDFracConverter, nullptr, nullptr, &m_ConvertDFrac);
        CallExec(eExecGetFracInverse, nullptr, nullptr, &m_InverseFrac);
        CallExec(eExecGetIntInverse, nullptr, nullptr, &m_InverseInt);
        CallExec(eExecGetDFracInverse, nullptr, nullptr, &m_InverseDFrac);
        // Asked after the frac converters because a refusal falls back to m_ConvertFrac, which
        // must hold its final value by then. The inverse below follows the same rule.
        if (CallExec(eExecGetFixConverter, nullptr, nullptr, &m_ConvertFix) != 0)
            m_ConvertFix = m_ConvertFrac;
        if (CallExec(eExecGetFixInverse, nullptr, nullptr, &m_InverseFix) != 0)
            m_InverseFix = m_InverseFrac;
    }
    return SetExecCallBackSelf(callback, reference);
}

int32_t cALGORITHM::SetAutoCallBack(ZTAutoCallBack callback, intptr_t reference)
{
    m_AutoCallBack = callback;
    m_AutoRefCon = reference;
    return eNoErr;
}

TOLVA_END_NAMESPACE
