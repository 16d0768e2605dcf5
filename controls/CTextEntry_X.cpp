/*
 * Hands typed text to the parameter of the control's first registration, provided that parameter
 * exists and the text differs from its present value string.
 */
#include "controls/CTextEntry_X.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"

#include <cstring>

TOLVA_BEGIN_NAMESPACE

CTextEntry_X::CTextEntry_X(CStandardGUI_X* gui) : CToggle_X(gui)
{
    m_AcceptableCharacters = kDefaultAcceptableCharacters;
}

CTextEntry_X::CTextEntry_X(const CTextEntry_X& other) = default;

CTextEntry_X::~CTextEntry_X() = default;

ZCBaseControl* CTextEntry_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] {
        auto* copy = new CTextEntry_X(*this);
        copy->PostClone();
        return copy;
    });
}

// The early returns do not touch result, so the caller should set it beforehand.
ZTBufferChain* CTextEntry_X::EnterTextSelf(const ZCFixedStringBase& text, ETranslateTextRetType& result)
{
    if (m_Registrations.empty())
        return nullptr;
    const ZCParamRegistrationData& r = m_Registrations.front();
    cALGORITHM* algorithm = r.GetAlgorithm();
    if (algorithm == nullptr || !algorithm->IsParamIndex(r.GetParamID()))
        return nullptr;
    ZCFixedString<127> current;
    algorithm->GetParamValueString(r.GetParamID(), current);
    // Text equal to the present value, compared exactly, causes no update.
    if (std::strcmp(current.c_str(), text.c_str()) == 0)
        return nullptr;
    // The string is stored before the update is requested from the same text.
    algorithm->SetParamValueString(r.GetParamID(), text.c_str());
    return algorithm->UpdateParamFromText(r.GetParamID(), text.c_str(), result);
}

TOLVA_END_NAMESPACE
