#pragma once
// A control's registration to one parameter, or, while pending, to a
// parameter array by name.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCParam_Base;
class ZCParamExtension;

class TOLVA_API ZCParamRegistrationData {
public:
    explicit ZCParamRegistrationData(ZCParam_Base* param = nullptr) : m_Param(param) {}
    // A pending registration to the array of that name.
    ZCParamRegistrationData(cALGORITHM* algorithm, const ZCFixedString<127>& arrayName, bool updateGraphics);
    // Copies own a copy of the bitmap window.
    ZCParamRegistrationData(const ZCParamRegistrationData& other);
    ZCParamRegistrationData& operator=(const ZCParamRegistrationData& other);
    ~ZCParamRegistrationData();

    // Marks the registered parameter for a display update.
    void SetParamToUpdateFlag();
    // False when the parameter is kept out of undo.
    bool IsParamSavableToUndo() const;

    ZCParam_Base* GetParam() const { return m_Param; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }
    // All bits set while none is registered.
    uint32_t GetParamID() const { return m_ParamID; }
    bool GetUpdateGraphics() const { return m_UpdateGraphics; }
    void SetRegisteredParam(uint32_t id, bool updateGraphics);
    const ZCFixedString<127>& GetParamArrayName() const { return m_ArrayName; }
    bool IsParamArrayRegData() const { return m_IsArray; }
    void RemoveParamArrayRegData();
    // The bitmap window (owned); setting deletes the previous one.
    ZCParamExtension* GetSpecificData() const { return m_SpecificData; }
    void SetSpecificData(ZCParamExtension* data);

private:
    ZCParam_Base* m_Param;
    cALGORITHM* m_Algorithm = nullptr;
    uint32_t m_ParamID = UINT32_MAX;
    bool m_UpdateGraphics = false;
    ZCFixedString<127> m_ArrayName;
    bool m_IsArray = false;
    ZCParamExtension* m_SpecificData = nullptr;
};

TOLVA_END_NAMESPACE
