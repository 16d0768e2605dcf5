#pragma once
// What the host holds per plug-in instance, and the host information
// selectors: one function per value type, keyed by a four-character code.
// Selectors the library does not answer go to the algorithm's operation of
// the same name; 'prvt' to its private hook.
#include "component/TolvaComponentInfo.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstddef>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

struct ZTNativeDLLRefType;
struct ZTResContainerType;
class cALGORITHM;
class CStandardGUI_X;
namespace Utils {
class ZCStMemObj;
}

struct TOLVA_API PluginInstance {
    enum EWords : int { eModuleWord = 1, eAlgorithmWord = 2, eGUIWord = 4, eNumWords = 9 };

    TolvaComponentInfo info;
    // Pointer-sized words filled by the host; the library reads the module
    // handle, the algorithm and the GUI.
    intptr_t words[eNumWords] = {};

    ZTNativeDLLRefType* Module() const { return reinterpret_cast<ZTNativeDLLRefType*>(words[eModuleWord]); }
    cALGORITHM* Algorithm() const { return reinterpret_cast<cALGORITHM*>(words[eAlgorithmWord]); }
    CStandardGUI_X* GUI() const { return reinterpret_cast<CStandardGUI_X*>(words[eGUIWord]); }
    void SetModule(ZTNativeDLLRefType* module) { words[eModuleWord] = reinterpret_cast<intptr_t>(module); }
    void SetAlgorithm(cALGORITHM* alg) { words[eAlgorithmWord] = reinterpret_cast<intptr_t>(alg); }
    void SetGUI(CStandardGUI_X* gui) { words[eGUIWord] = reinterpret_cast<intptr_t>(gui); }
};

// The size of the host's automation record answered by 'cais'.
constexpr uint32_t kControllerAutomationInfoVer9Size = 168;

// Without an algorithm (or a presets manager for its rows) the answer is
// eMemNullPointer; without a GUI, or before it is ready, eGUINotReady.
// Arguments that carry addresses are pointer-sized.
TOLVA_API int GetPluginInfo_bool(PluginInstance& instance, uint32_t selector, bool& value, intptr_t arg);
TOLVA_API int GetPluginInfo_double(PluginInstance& instance, uint32_t selector, double& value, intptr_t arg);
TOLVA_API int GetPluginInfo_float(PluginInstance& instance, uint32_t selector, float& value, intptr_t arg);
TOLVA_API int GetPluginInfo_int32_t(PluginInstance& instance, uint32_t selector, int32_t& value, intptr_t arg);
TOLVA_API int GetPluginInfo_size_t(PluginInstance& instance, uint32_t selector, size_t& value, intptr_t arg);
TOLVA_API int GetPluginInfo_struct(PluginInstance& instance, uint32_t selector, void* data, intptr_t arg);
TOLVA_API int GetPluginInfo_uint32_t(PluginInstance& instance, uint32_t selector, uint32_t& value, intptr_t arg);
TOLVA_API int GetPluginInfo_ZCFixedString(PluginInstance& instance, uint32_t selector, ZCFixedStringBase& text,
                                          intptr_t arg);
TOLVA_API int GetPluginInfo_ZCStMemObj(PluginInstance& instance, uint32_t selector, Utils::ZCStMemObj& block,
                                       intptr_t arg);
TOLVA_API int SetPluginInfo_bool(PluginInstance& instance, uint32_t selector, bool value, intptr_t arg);
TOLVA_API int SetPluginInfo_c_str(PluginInstance& instance, uint32_t selector, const char* text, intptr_t arg);
TOLVA_API int SetPluginInfo_double(PluginInstance& instance, uint32_t selector, double value, intptr_t arg);
TOLVA_API int SetPluginInfo_int32_t(PluginInstance& instance, uint32_t selector, int32_t value, intptr_t arg);
TOLVA_API int SetPluginInfo_size_t(PluginInstance& instance, uint32_t selector, size_t value, intptr_t arg);
TOLVA_API int SetPluginInfo_struct(PluginInstance& instance, uint32_t selector, void* data, intptr_t arg);
TOLVA_API int SetPluginInfo_uint32_t(PluginInstance& instance, uint32_t selector, uint32_t value, intptr_t arg);

// Old forms: 'size'/'stat' (else -1, out untouched) and 'mrge' (else -5004).
TOLVA_API int GetPluginInfo_deprecated(PluginInstance& instance, uint32_t selector, uint32_t sub, int* out);
TOLVA_API int SetPluginInfo_deprecated(PluginInstance& instance, uint32_t selector, uint32_t sub, int value,
                                       char* data);

// The categories of the component from the module's ("DAEFlags", 1000), as
// consecutive 32-bit values; -1 when there are none.
TOLVA_API int GetPluginCategories(PluginInstance& instance, Utils::ZCStMemObj& block);
// The same from a container, for a sub-type.
TOLVA_API int GetPluginCategories(ZTResContainerType* container, ZCFourCC subType, Utils::ZCStMemObj& block);

TOLVA_END_NAMESPACE
