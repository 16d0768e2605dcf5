/*
 * Holds the state of one plug-in instance and turns calls from the host, the GUI and automation
 * into calls of overridable hooks, many of which end in Self. Parameters live in one vector and
 * are addressed by index, while names and coefficient images exist once for each of two setups. A
 * parameter change enters through a method such as UpdateParamState, reaches the plug-in in
 * UpdateParamSelf and comes back as a chain of process-memory buffers for the host. The object
 * also acts as listener for meters and link groups. FinishCreate builds the parameter list, so it
 * must come before work that needs parameters.
 */
#pragma once
// The algorithm shell: the processing object of one plug-in instance and the
// base of every plug-in's processing class. The order of the virtual
// operations is part of the interface plug-ins build against; new operations
// go at the end.
#include "algorithm/AlgorithmTypes.h"
#include "algorithm/ZCAlgorithmListeners.h"
#include "algorithm/ZCExportItemMap.h"
#include "algorithm/ZCLinkGroups.h"
#include "algorithm/ZCMeterManager.h"
#include "algorithm/ZIShellAutomation.h"
#include "component/CProcCodeDesc.h"
#include "component/CProcessCodeManager.h"
#include "component/SProcessorSpec.h"
#include "component/TolvaComponentInfo.h"
#include "component/ZCNativeProcessFunc.h"
#include "files/ZCStRes.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "foundation/ZUTimeMeasuresConverter.h"
#include "foundation/tlThread.h"
#include "params/DisplayFunctions.h"
#include "params/ParamFactories.h"
#include "params/sCONTROL_PARAM.h"
#include "params/sCONTROL_PARAMXML.h"
#include "platform/ZPAPIProcessMemory.h"
#include "xml/CXMLable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace YAML {
// Forward declarations are enough here because the hooks take these types by reference. A source
// file that works with them has to include the YAML library itself.
class Emitter;
class Node;
} // namespace YAML

TOLVA_BEGIN_NAMESPACE

namespace XML {
class CXMLElement;
}
namespace Utils {
class ZCStMemObj;
class ZCStConstMemObj;
} // namespace Utils
namespace Preset {
class CPresetInfo;
class CPresetsManager;
struct ZCDynamicFactoryPreset;
struct sPresetData;
// An enum can be declared ahead of its values because its underlying type is fixed. The full
// definition must use the same int32_t, or the two declarations conflict.
enum EQueryPresetFilter : int32_t;
enum EReplyFromPresetFilter : int32_t;
} // namespace Preset
namespace Redis {
class ZCTolvaRedisReporter;
}
namespace Fendor {
class ZCFendorClient;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}
namespace PluginViewManager {
class ZCMenuItemInfo;
}
namespace ProcessMemory {
struct ZSProcessMemoryRequest;
}

class CStandardGUI_X;
class ZCAutomationControl;
class ZCAutomationManager;
class ZCBaseControl;
class ZCPluginCommunicationManager;
class ZCParamExtensionMeter;
class ZCPluginTextCommandHandler;
class MidiParamController;

// A whole chain is handled through the pointer to its first buffer header, so one pointer may
// stand for many buffers. Null is the empty chain.
typedef ZPAPI_PROCESS_MEMORY::BUFFER_HEADER ZTBufferChain;

// An object of a higher subsystem that the algorithm owns through a handle:
// whoever fills it gives the function that destroys it.
template <class T> using ZTOwnedHandle = std::unique_ptr<T, void (*)(T*)>;
// The deleter of an empty handle.
template <class T> void ZUNoHandleDeleter(T*) {}

// The listener bases let the object be handed to a meter manager and to link groups as a plain
// pointer. Those pointers are not owned by their holders, so the algorithm has to stay alive and
// at the same address while they may call back. Five hooks are pure virtual, which means that only
// a derived class can be created.
class TOLVA_API cALGORITHM : public CXMLable,
                             public RM::ZCResContainerUser,
                             public ZCMeterManager::Listener,
                             public ZCLinkGroups::Listener {
public:
    enum EUndoTypes : int32_t {
        eUndoTypeDefault = 0,
        eUndoTypePreset = 1,
    };

    // Option word bits (from the algorithm description unless noted).
    enum EOptionBits : uint32_t {
        // Each option is a single bit, so options combine by OR: 0x6 means tempo listener and MIDI
        // listener together. A new option needs an unused power of two, the next one above this
        // list being 0x200000; a value with two bits set would switch on two existing options.
        eNeedProcessThreadSafe = 0x1,
        eIsTempoListener = 0x2,
        eIsMidiListener = 0x4,
        eIsMidiRealtime = 0x8,
        eIsMidiBroadcaster = 0x10,
        eIsTrackInfoListener = 0x20,
        eIsBeatInfoListener = 0x40,
        eUsesProcessFunctionInAlg = 0x80,
        eUsesVecLibSetup = 0x100,
        eCanProcessVarIO = 0x200,
        eIsStickyTouch = 0x400,
        eDoesntExportFactoryPresets = 0x800,
        eHasGlobalDataInPresets = 0x1000,
        // Has a negative sense: ShouldSuspendProcess answers true while this bit is clear, so an
        // option word of 0 suspends the process.
        eDontSuspendProcess = 0x2000,
        eHostUsesFirstPreset = 0x4000,      // set by the host
        eNotifyTouchReleaseOnLoad = 0x8000, // set by the host
        eIsDragAndDropEnabled = 0x10000,
        eIsNKSSupport = 0x20000,
        eUsesPluginCommunication = 0x40000,
        eIsSampleBased = 0x80000,
        eNeedOwnAutomationThread = 0x100000,
    };

    // While members are being built, the initialiser of m_Automation hands this unfinished object
    // to the registered maker. Members declared after it, such as m_ExportItems, do not exist at
    // that moment, and the derived class has not started its construction. The maker may therefore
    // keep the reference but must not work with those members yet.
    cALGORITHM(const TolvaComponentInfo& info, ZTResContainerType*& container);
    // Not copyable: locks, owned handles and pointers that other objects hold to this instance all
    // belong to a single address.
    cALGORITHM(const cALGORITHM&) = delete;
    cALGORITHM& operator=(const cALGORITHM&) = delete;

    // ---- virtual operations, in slot order ----
    ~cALGORITHM() override;                                                          // 0
    void ReadFromXML(const XML::CXMLElement* element) override;                      // 1
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;          // 2
    virtual void GetPresetAlgTypes(nlohmann::json& request);                         // 3
    virtual void UploadPresetListToCloud(nlohmann::json& reply);                     // 4
    // Virtual, so a derived class can answer with another broadcaster. Code that wants to follow
    // such a choice should call this and not reach for m_Broadcaster.
    virtual ZCAlgorithmBroadcaster& Broadcaster();                                   // 5
    virtual bool UpdateToolbarName(Preset::CPresetInfo* preset, EPluginSetup setup); // 6
    virtual ZTBufferChain* UpdateDSPCoefs(bool send);                                // 7
    virtual int32_t CheckPluginReadiness();                                          // 8
    virtual int32_t ChangeSideChainActive(int8_t state);                             // 9
    virtual void CopySetup();                                                        // 10
    // Has two results: the return value tells how the text was taken and the state comes back
    // through the reference. Look at the first before using the second.
    virtual ETranslateTextRetType TranslateTextToState_Self(uint32_t index, const char* text,
                                                            double& state); // 11
    // The real-world twin of TranslateTextToState_Self: the same text handling, but the result is
    // in the parameter's real-world scale, so the two outputs must not be mixed up.
    virtual ETranslateTextRetType TranslateTextToRealWorld(uint32_t index, const char* text,
                                                           double& value);   // 12
    virtual EPluginSetup ToggleActiveSetup(EPluginSetup setup);              // 13
    virtual bool DoParamsMatch(const Preset::CPresetInfo* preset);           // 14
    virtual void GetPresetSpecificDataAsYaml(YAML::Emitter& out) const;      // 15
    virtual void SetPresetSpecificDataFromYaml(YAML::Node& node) const;      // 16
    virtual int32_t SetTrackNameSelf(const char* first, const char* second); // 17
    virtual int32_t SetGenericValueSelf(const char* key, const char* value); // 18
    // Answers a bare pointer, so the text must outlive the call. An override should return a
    // member's or a literal's characters, since a local buffer would be gone when the caller reads
    // it.
    virtual const char* GetGenericValueSelf(const char* key);                // 19
    // The hook for a plug-in that needs its own ZCLinkGroups subclass, whose virtual operations
    // can then change how members follow each other.
    virtual ZCLinkGroups* InstantiateSpecificLinkGroupSelf();                // 20
    // The place to add laws with ZCLinkGroups::AddFunctionInMap. A law passed there belongs to the
    // groups object from then on, so allocate it with new and do not delete it here.
    virtual void AddSpecificLinkFuncs(ZCLinkGroups* groups);                 // 21
    virtual void RegisterAsyncMessageListener(cALGORITHM* algorithm);        // 22
    virtual void UnregisterAsyncMessageListener(cALGORITHM* algorithm);      // 23
    // Data travels as a pointer and a length in bytes. A queued message owns its own copy, so
    // pointers inside the data are copied as bare addresses and what they point to must still
    // exist when the worker thread delivers the message.
    virtual int32_t SendAsyncMessageToInstances(ZCFourCC target, ZCFourCC code, const void* data, int32_t length,
                                                bool deliverToSelf);           // 24
    virtual void SetBypassSelf(bool bypass);                                   // 25
    // Unlike SetBypassSelf, this hook can answer a buffer chain, with which the process code is
    // told of the change.
    virtual ZTBufferChain* SetMuteSelf(bool mute);                             // 26
    virtual void SetBypassCoefsSelf(bool bypass);                              // 27
    // passOn arrives as true. The automation manager gets the event when the hook answers 0 and
    // leaves passOn true, so setting it to false, or answering an error, keeps the event inside
    // the plug-in.
    virtual int32_t MidiProcessInputSelf(tlMIDI::TolvaMidiEvent& event, bool& passOn); // 28
    virtual int32_t TransportChangeSelf(bool playing, bool recording, int32_t position,
                                        int32_t length);                 // 29
    virtual int32_t CallProcessSideAllocSelf();                          // 30
    virtual void CopySetupSelf();                                        // 31
    virtual int32_t FinishCreateSelf();                                  // 32
    virtual int32_t ChangeSampleRateSelf(int32_t rate);                  // 33
    virtual int32_t InitDataSelf();                                      // 34
    virtual int32_t InitInstanceDataSelf();                              // 35
    virtual void InitProcessCodeSelf();                                  // 36
    virtual void ActivatePluginSpecificToolBarSelf();                    // 37
    // Runs under the algorithm lock, on the worker thread that serves the whole process when the
    // message was queued. Keep it short, because other instances wait for their messages
    // meanwhile. No length is passed: the receiver has to know the size from the code or from the
    // data itself.
    virtual int32_t ReceiveMessageSelf(const void* data, ZCFourCC code); // 38
    virtual int32_t GetActualOutInSizeSelf(int32_t size);                // 39
    virtual void PreScanSelf(ZPAPI_PROCESS_MEMORY::TolvaSoundBuf* sound, int32_t a, int32_t b, uint8_t* c, uint8_t* d,
                             ZPAPI_PROCESS_MEMORY::ExternStruct* externals,
                             ZPAPI_PROCESS_MEMORY::sNativeShellInfo* shell); // 40
    virtual void SetTimeCodeDataSelf(sTolvaTimeCodeType& timeCode);          // 41
    virtual void SetTrimModeRatioSelf(double ratio);                         // 42
    // Takes the record by const reference; a plug-in that needs the values after the call should
    // copy them.
    virtual void SetMusicInfoSelf(const ZCMusicInfo& info);                  // 43
    virtual int32_t ReadAlgXMLSelf(const XML::CXMLElement* element);         // 44
    virtual void UpdateSkin();                                               // 45
    // The five operations every plug-in supplies. A returned chain is made
    // with NewBuffer (and ChainBufs); null means nothing to send. The shell
    // or its caller sends and frees it: the plug-in never frees what it
    // returns.
    // Parameter index (below GetNumParams()) changed: the buffers of the
    // coefficients it moves; called under the algorithm lock.
    virtual ZTBufferChain* UpdateParamSelf(uint32_t index) = 0;              // 46
    // All coefficients of the active setup (UpdateAlg); with null,
    // UpdateDSPCoefs sends the shell's own coefficient image instead.
    virtual ZTBufferChain* UpdateAlgSelf() = 0;                              // 47
    // The initial state memory (InitAlg, ResetAudioBuffers).
    virtual ZTBufferChain* InitAlgSelf() = 0;                                // 48
    // DoIdle shows parameter index anew (its display-update mark is set);
    // 0, or an error code. Clearing the mark is the plug-in's.
    virtual int32_t UpdateDisplaySelf(uint32_t index) = 0;                   // 49
    // states: the caller's block of GetStatesSize() bytes (GetStatesNum()
    // words of GetDSPWordSize() bytes, converted with GetIntConverter() or
    // GetFracConverter()), never null. Fill it and answer true; false leaves
    // it as it is: the plug-in has no initial states of its own.
    virtual bool GetInitialStatesSelf(uint8_t* states) = 0;                  // 50
    // Combines translating and updating: the chain carries the new coefficients and result tells
    // how the text was taken. A null chain alone does not mean a failure, since it also stands for
    // nothing to send.
    virtual ZTBufferChain* UpdateParamFromTextSelf(uint32_t index, const char* text,
                                                   ETranslateTextRetType& result);            // 51
    virtual ZTBufferChain* DragParamSelf(uint32_t index, double state);                       // 52
    virtual int32_t GetDelayInfoSelf(ZCDelayInfo& info);                                      // 53
    virtual ZTBufferChain* SetDelaySelf(int32_t value);                                       // 54
    // One getter exists per value type because a virtual function cannot be a template. selector
    // names the value, arg carries an extra argument, the return is a status code and the value
    // itself comes back through the reference. A caller must pick the method whose type belongs to
    // the selector.
    virtual int32_t GetPluginInfo_bool(uint32_t selector, bool& value, intptr_t arg);         // 55
    virtual int32_t GetPluginInfo_double(uint32_t selector, double& value, intptr_t arg);     // 56
    virtual int32_t GetPluginInfo_float(uint32_t selector, float& value, intptr_t arg);       // 57
    virtual int32_t GetPluginInfo_int32_t(uint32_t selector, int32_t& value, intptr_t arg);   // 58
    virtual int32_t GetPluginInfo_size_t(uint32_t selector, size_t& value, intptr_t arg);     // 59
    // The data pointer is untyped and comes without a size, so caller and hook must agree on the
    // structure that goes with the selector. A different structure would be read or written past
    // its end without a compiler message.
    virtual int32_t GetPluginInfo_struct(uint32_t selector, void* data, intptr_t arg);        // 60
    virtual int32_t GetPluginInfo_uint32_t(uint32_t selector, uint32_t& value, intptr_t arg); // 61
    // Takes the base class of the fixed strings, so callers can pass strings of different
    // capacity.
    virtual int32_t GetPluginInfo_ZCFixedString(uint32_t selector, ZCFixedStringBase& value,
                                                intptr_t arg);                                           // 62
    virtual int32_t GetPluginInfo_ZCStMemObj(uint32_t selector, Utils::ZCStMemObj& block, intptr_t arg); // 63
    virtual int32_t SetPluginInfo_bool(uint32_t selector, bool value, intptr_t arg);                     // 64
    virtual int32_t SetPluginInfo_c_str(uint32_t selector, const char* text, intptr_t arg);              // 65
    virtual int32_t SetPluginInfo_double(uint32_t selector, double value, intptr_t arg);                 // 66
    virtual int32_t SetPluginInfo_int32_t(uint32_t selector, int32_t value, intptr_t arg);               // 67
    virtual int32_t SetPluginInfo_size_t(uint32_t selector, size_t value, intptr_t arg);                 // 68
    virtual int32_t SetPluginInfo_struct(uint32_t selector, void* data, intptr_t arg);                   // 69
    virtual int32_t SetPluginInfo_uint32_t(uint32_t selector, uint32_t value, intptr_t arg);             // 70
    virtual int32_t SetChainerInputsOffset(int32_t offset);                                              // 71
    virtual int32_t SetChainerOutputsOffset(int32_t offset);                                             // 72
    virtual int32_t SetChainerSideChainOffset(int32_t offset);                                           // 73
    // Discrete and continuous stepping are separate hooks, so a plug-in can replace one and keep
    // the shell's behaviour for the other.
    virtual double OffsetToNextDifferentStateDiscrete(uint32_t index, double direction);                 // 74
    virtual double OffsetToNextDifferentStateContinuous(uint32_t index, double direction);               // 75
    virtual void TranslateParam(uint32_t index, double state, ZCFixedStringBase& text);                  // 76
    virtual int32_t GetParamNumStates(uint32_t index);                                                   // 77
    // state is a reference, so the reset value can be handed back to the caller besides the
    // buffers that the return value carries.
    virtual ZTBufferChain* SetParamResetState(uint32_t index, double& state);                            // 78
    // This hook and the four map hooks after it add a plug-in's entries to the tables that
    // ReadParametersXML receives. An entry must be in its table before the parameter descriptions
    // are read, or a description that names it finds nothing.
    virtual int32_t PrepareMouseDeltaFunctionsMapSelf(ZTMouseDeltaFunctionsMap& map);                    // 79
    virtual int32_t PrepareScaleFunctionsMapSelf(ZTUserScaleFunctionsMap& map);                          // 80
    virtual int32_t PrepareDrawClassFactoryMapSelf(ZTDrawClassFactoryMap& map);                          // 81
    virtual int32_t PrepareDisplayFunctionsMapSelf(ZTDisplayFunctionsMap& map);                          // 82
    virtual int32_t PrepareParamExtensionFactoryMapSelf(ZTParamExtensionFactoryMap& map);                // 83
    virtual int32_t SetSideChainNum(int32_t number);                                                     // 84
    virtual void DisposeSelf();                                                                          // 85
    virtual void AdjustProcessCodeDescriptionsSelf();                                                    // 86
    virtual bool GetDefaultProcessorForComponentSelf(SProcessorSpec& spec);                              // 87
    virtual int32_t GetMaxNumOfChannels();                                                               // 88
    // The two ReadVU forms differ in the type of value and result: a last argument of 0 picks this
    // one, 0.0 the double form. A derived class that declares just one of them hides the other for
    // calls made through its own type, unless it adds a using declaration.
    virtual int32_t ReadVU(int32_t offset, int16_t reset, int32_t value);                                // 89
    virtual double ReadVU(int32_t offset, int16_t reset, double value);                                  // 90
    virtual void RequestRefreshMetersBuffers();                                                          // 91
    // value is passed by reference so that a plug-in can adjust or replace the reading before it
    // is used.
    virtual void ReadMeterSelf(uint32_t index, ZCParamExtensionMeter* meter, double& value);             // 92
    virtual void ResetPeak(uint32_t meterIndex);                                                         // 93
    virtual void ResetAllPeak();                                                                         // 94
    virtual void ResetAllClip();                                                                         // 95
    virtual void DumpAllExternals();                                                                     // 96
    // Opens a gesture on one parameter, and Release closes it. Pair the two with the same index
    // around a run of changes, on early returns as well, or the gesture stays open.
    virtual void Touch(uint32_t index);                                                                  // 97
    virtual void Release(uint32_t index);                                                                // 98
    virtual void TouchAllPararms();                                                                      // 99
    virtual void ReleaseAllParams();                                                                     // 100
    virtual Preset::CPresetsManager* GetPresetsManager();                                                // 101
    virtual bool ChangeActiveSetup(EPluginSetup setup);                                                  // 102
    virtual Preset::EReplyFromPresetFilter QueryPresetFilter(Preset::EQueryPresetFilter query, const char* text,
                                                             Preset::CPresetInfo* preset, int32_t value); // 103
    virtual Preset::EReplyFromPresetFilter QueryPresetFilterSelf(Preset::EQueryPresetFilter query, const char* text,
                                                                 Preset::CPresetInfo* preset, int32_t value); // 104
    // The element type is only declared in this header. An override has to include its full
    // definition before it adds to the list.
    virtual int32_t GetPluginDynamicFactoryPresetsDirectories(
        std::vector<Preset::ZCDynamicFactoryPreset>& list) const; // 105
    virtual bool AllowLoadPresetToPlugin() const;                                                             // 106
    // Has a second overload for a preset object in place of an XML element. What SaveToPresetSelf
    // writes for a setup has to be readable here, so change both sides together and keep reading
    // the layouts that saved presets already have.
    virtual int32_t LoadFromPresetSelf(XML::CXMLElement& element, EPluginSetup setup);                        // 107
    virtual int32_t LoadFromPresetSelf(Preset::CPresetInfo* preset, EPluginSetup setup);                      // 108
    virtual bool LoadParamsForPreset(Preset::CPresetInfo* preset);                                            // 109
    virtual bool NotifyPresetLoadedToHost(Preset::CPresetInfo* preset);                                       // 110
    virtual int32_t ClearMidiControlsAttachment(Preset::CPresetInfo* preset);                                 // 111
    virtual int32_t LoadControlsFromPreset(Preset::CPresetInfo* preset, Preset::sPresetData* record,
                                           EPluginSetup setup); // 112
    virtual int32_t LoadControlsFromPresetSelf(Preset::CPresetInfo* preset, Preset::sPresetData* record,
                                               EPluginSetup setup);                               // 113
    virtual int32_t SaveToPresetSelf(XML::CXMLElement& element, EPluginSetup setup);              // 114
    virtual int32_t SaveToPresetSelf(Preset::CPresetInfo* preset, EPluginSetup setup);            // 115
    virtual int32_t SaveRTMidiToPresetSelf(Preset::sPresetData& record, EPluginSetup setup);      // 116
    // Chunks are reached in steps: an index below this number gives a code through
    // GetIndexedChunkID, and the code then serves GetChunkSize, GetChunk and SetChunk. Codes must
    // therefore be distinct and the order stable between these calls.
    virtual int32_t GetNumChunks();                                                               // 117
    virtual int32_t SetChunk(ZCFourCC code, const Utils::ZCStConstMemObj& data);                  // 118
    virtual int32_t GetChunk(ZCFourCC code, Utils::ZCStMemObj& memory, bool flag);                // 119
    virtual int32_t GetIndexedChunkID(int32_t index, ZCFourCC& code);                             // 120
    // Ask with the same flag that GetChunk will get, since both take it and the size is meant for
    // that very form of the chunk.
    virtual int32_t GetChunkSize(ZCFourCC code, bool flag, uint32_t& size);                       // 121
    virtual int32_t GetHasGlobalDataInPreset();                                                   // 122
    // Answers a reference, so an override must return a vector that lives on after the call, such
    // as a member. AddPresetCompatibleType fills the shell's list.
    virtual const std::vector<ZCFourCC>& GetPresetCompatibleTypes() const;                        // 123
    // Keeps a place in the table of virtual functions. Without the two reserved entries, the
    // operations from 126 on would move up and a plug-in built against this order would call the
    // wrong ones.
    virtual void Reserved124();                                                                   // 124
    virtual void Reserved125();                                                                   // 125
    virtual void GetMidiPortName(int32_t index, ZCFixedStringBase& name);                         // 126
    // Shows the parameters whose display-update mark is set by way of UpdateDisplaySelf. The shell
    // leaves the mark standing, so a plug-in that does not clear it is asked about the same
    // parameter again on the next call.
    virtual int32_t DoIdle(int16_t level);                                                        // 127
    virtual void SetDefaultSkin(const char* skin);                                                // 128
    virtual int32_t SetAutomatableControlStr(const char* text, int32_t index);                    // 129
    virtual int32_t SetExecCallBackSelf(ZTExecCallBack callback, intptr_t reference);             // 130
    virtual int32_t GetNumSideChainInputs();                                                      // 131
    virtual void SetInputStem(int32_t stem);                                                      // 132
    virtual void SetOutputStem(int32_t stem);                                                     // 133
    virtual void FillMenuItemInfoSelf(uint32_t index, PluginViewManager::ZCMenuItemInfo& item);   // 134
    // Creates a GUI for the container and does not keep it: the plug-in stores
    // its GUI in m_GUI (in InitDefaultGUISelf) and clears it in
    // DestroyDefaultGUISelf, or the GUI follows only its own drags.
    virtual CStandardGUI_X* CreateGUI(ZTResContainerType*& container);                            // 135
    virtual int32_t DefaultGUIFinishCreateSelf();                                                 // 136
    virtual int32_t SetProcessActiveSelf(bool active);                                            // 137
    // The plug-in should store gui in m_GUI here. Until then the shell has no GUI to inform, and
    // redraws after automation or preset loads do not reach it.
    virtual int32_t InitDefaultGUISelf(CStandardGUI_X* gui);                                      // 138
    // Clear m_GUI here. A pointer left behind would be used by the shell's next redraw request,
    // after the GUI has been destroyed.
    virtual int32_t DestroyDefaultGUISelf(CStandardGUI_X* gui);                                   // 139
    // type is a name, so a plug-in can create its own control classes from a description. The
    // result is a base pointer, which the derived control has to suit.
    virtual ZCBaseControl* CreateSpecificControls(CStandardGUI_X* gui, const char* type);         // 140
    virtual ZCAutomationControl* CreateSpecificAutomationControls(const char* type);              // 141
    // inputs and outputs come without lengths. They have to match the port counts that the
    // instance reports.
    virtual int32_t Locate(LocateInfo* info, int32_t* inputs, int32_t* outputs);                  // 142
    // The private forms take no selector: arg alone tells which value is meant. That gives a
    // plug-in room for values of its own without using up selector numbers.
    virtual int32_t GetPluginInfo_bool_Private(bool& value, intptr_t arg);                        // 143
    virtual int32_t GetPluginInfo_double_Private(double& value, intptr_t arg);                    // 144
    virtual int32_t GetPluginInfo_float_Private(float& value, intptr_t arg);                      // 145
    virtual int32_t GetPluginInfo_int32_t_Private(int32_t& value, intptr_t arg);                  // 146
    virtual int32_t GetPluginInfo_size_t_Private(size_t& value, intptr_t arg);                    // 147
    virtual int32_t GetPluginInfo_struct_Private(void* data, intptr_t arg);                       // 148
    virtual int32_t GetPluginInfo_uint32_t_Private(uint32_t& value, intptr_t arg);                // 149
    virtual int32_t GetPluginInfo_ZCFixedString_Private(ZCFixedStringBase& value, intptr_t arg);  // 150
    virtual int32_t GetPluginInfo_ZCStMemObj_Private(Utils::ZCStMemObj& block, intptr_t arg);     // 151
    virtual int32_t SetPluginInfo_bool_Private(bool value, intptr_t arg);                         // 152
    virtual int32_t SetPluginInfo_struct_Private(void* data, intptr_t arg);                       // 153
    virtual int32_t SetPluginInfo_double_Private(double value, intptr_t arg);                     // 154
    virtual int32_t SetPluginInfo_int32_t_Private(int32_t value, intptr_t arg);                   // 155
    virtual int32_t SetPluginInfo_size_t_Private(size_t value, intptr_t arg);                     // 156
    virtual int32_t SetPluginInfo_uint32_t_Private(uint32_t value, intptr_t arg);                 // 157
    virtual int32_t GetDataFolder(FM::ZCStPath& path) const;                                      // 158
    virtual int32_t GetDataSubFolder(const char* name, FM::ZCStPath& path) const;                 // 159
    virtual int32_t GetPathToFileInDataFolder(const char* name, FM::ZCStPath& path) const;        // 160
    virtual int32_t DisplayMessageSelf(const char* text);                                         // 161
    // value is a reference, so the hook can correct it in place as well as answer a code.
    virtual int32_t ValidateRealWorldSelf(uint32_t index, double& value);                         // 162
    virtual void LimitLoadedRealWorld(uint32_t index, EPluginSetup setup);                        // 163
    virtual void SetNotifyOnLinkedParams(bool notify);                                            // 164
    virtual bool GetNotifyOnLinkedParams();                                                       // 165
    virtual int32_t SyncronizeMidiGroup(bool on, int32_t a, int32_t b, int32_t c);                // 166
    // length limits the text for a raw character buffer, so the buffer behind text must be at
    // least as large as length allows. Many automation operations around this one have a
    // counterpart in ZIShellAutomation; an instance made without a registered maker has no such
    // object and no automation controls.
    virtual int32_t GetControlNameOfLength(int32_t index, int32_t length, char* text);            // 167
    virtual int32_t SetControllerValue(int32_t index, double value);                              // 168
    virtual int32_t GetControlAutomationInfo(ControllerAutomationInfoVer9* info);                 // 169
    virtual int32_t TranslateController(int32_t index, double value, ZCFixedStringBase& text);    // 170
    virtual int32_t SetAutomationRefCons(int32_t a, int32_t b, int32_t c);                        // 171
    virtual int32_t ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state);         // 172
    virtual int32_t ControlStateFromRealWorldValue(int32_t index, double value, double& state);   // 173
    // Gives the parameter index through the reference. Look at the returned code first, because an
    // index out of range has no lead parameter to report.
    virtual int32_t ControlLeadParamID(int32_t index, uint32_t& paramID);                         // 174
    virtual int32_t GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls); // 175
    virtual int32_t GetNumRegisteredParamsForControl(int32_t index);                              // 176
    virtual int32_t WriteDefaultPageTablesToXML(XML::CXMLElement* element);                       // 177
    virtual int32_t WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element);              // 178
    virtual int32_t GetAutomationRefCon1(int32_t index);                                          // 179
    virtual int32_t GetAutomationRefCon2(int32_t index);                                          // 180
    virtual int32_t GetAutomationControlIndexByName(const char* name);                            // 181
    virtual int32_t GetNumAutomationControllers();                                                // 182
    virtual ZCAutomationControl* GetAutomationControlByLeadParamID(uint32_t paramID);             // 183
    virtual ZCAutomationControl* GetAutomationControlByName(const char* name);                    // 184
    virtual ZCAutomationControl* GetAutomationControl(int32_t index);                             // 185
    virtual MidiParamController* GetMidiParamController();                                        // 186
    virtual void UpdateMidiParamSelf(uint32_t index);                                             // 187
    virtual int32_t GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer);       // 188
    virtual int32_t GetGraphDataAsGraphicStreamForControl(int32_t index,
                                                          tlGS::ZCGraphicStreamBinaryWriter& writer); // 189
    virtual int32_t InitializeInternalPresets();                                                      // 190
    // Returns the name by value, so it stays valid after the list of internal presets is cleared.
    virtual ZCFixedString<255> GetInternalPresetsName(int32_t index);                                 // 191
    virtual int32_t LoadFromInternalPresets();                                                        // 192
    virtual int32_t LoadPresetParamsSelf(Preset::CPresetInfo* preset, EPluginSetup setup);            // 193
    virtual void StartRedisReporting();                                                               // 194
    virtual void StopRedisReporting();                                                                // 195
    virtual int32_t TextCommand(const char* text, Utils::ZCStMemObj* reply);                          // 196
    virtual int32_t HandleRedisTextCommandForChainer(const char* text, Utils::ZCStMemObj* reply);     // 197
    // Runs after the shell has registered its own named values, so the map is already filled when
    // a plug-in adds to it.
    virtual void InitExportItemMapSelf();                                                             // 198

    // ---- meter and link-group listener operations ----
    void UpdateMeterDisplay(uint32_t index, ZCParamExtensionMeter* meter) override;
    void ReadMeters(ZCMeterManager::sMeter* meters, uint32_t count, bool reset) override;
    // First half of a read in two steps: it answers the chain that has to be sent before
    // ReadMetersReceive can take values from it. Pass the same vector to both halves, with its
    // order unchanged.
    ZTBufferChain* ReadMetersSend(std::vector<ZCMeterManager::sMeter>& meters) override;
    // Second half of the read: it needs the chain from ReadMetersSend to have been sent, since the
    // process code fills read buffers during the sending.
    void ReadMetersReceive(std::vector<ZCMeterManager::sMeter>& meters) override;

    // ---- host callbacks ----
    int32_t SetExecCallBack(ZTExecCallBack callback, intptr_t reference);
    // Stores the callback together with a reference of the caller's choice. Replace both in the
    // same call, or the new function would get the old reference.
    int32_t SetAutoCallBack(ZTAutoCallBack callback, intptr_t reference);
    ZTExecCallBack GetExecCallBack() const { return m_ExecCallBack; }
    intptr_t GetExecRefcon() const { return m_ExecRefCon; }
    // A second spelling for the value GetExecRefcon answers; both read the same member.
    intptr_t GetlExecRefCon() const { return m_ExecRefCon; }
    // The stored callback with the stored reference; -1 without a callback.
    int32_t CallExec(int32_t operation, void* a, void* b, void* out) const;

    // ---- life cycle ----
    int32_t FinishCreate();
    int32_t InitInstanceData();
    int32_t InitData();
    int32_t InitProcessCode();
    // A chain that is returned passes to the caller, who frees it after use. When send is set, the
    // initial state memory is meant to go to the host during the call.
    ZTBufferChain* InitAlg(bool send);
    ZTBufferChain* UpdateAlg();
    ZTBufferChain* ResetAudioBuffers();
    void Dispose();

    // ---- locks ----
    void LockAlg() { m_AlgLock.obtain(); }
    // Does not wait for the lock. Call UnLockAlg only after a true answer, because releasing a
    // lock that was not obtained would upset the thread that holds it.
    bool TryLockAlg() { return m_AlgLock.tryobtain(); }
    void UnLockAlg() { m_AlgLock.release(); }
    // Hands out the address of the process lock, which is a different mutex from the one behind
    // LockAlg. Holding one gives no protection against code that takes the other.
    tlThread::ThreadMutexInited* GetProcessSemaphoreIDPtr() { return &m_ProcessLock; }

    // ---- flags for the host and the plug-in ----
    void SetBypassChanged() { m_BypassChanged = true; }
    void ClearBypassChanged() { m_BypassChanged = false; }
    void SetUpdateAlgRequired() { m_UpdateRequired = true; }
    void ClearUpdateAlgRequired() { m_UpdateRequired = false; }
    bool GetUpdateAlgRequired() const { return m_UpdateRequired; }
    bool GetBypassChanged() const { return m_BypassChanged; }
    // A partial update is enough when bypass changed and no full update is due. A fresh instance
    // has m_UpdateRequired true, so after SetBypassChanged the answer is still false; after
    // ClearUpdateAlgRequired it becomes true. The full update wins when both flags are set.
    bool DoPartialUpdateAfterBypass() const { return m_BypassChanged && !m_UpdateRequired; }
    bool GetStartingPresetChunkLoad() const { return m_StartingPresetChunkLoad; }
    void SetStartingPresetChunkLoad(bool starting) { m_StartingPresetChunkLoad = starting; }
    int32_t GetThroughDelay() const { return m_ThroughDelay; }
    int32_t GetTailLength() const { return m_TailLength; }
    int32_t CallProcessSideAlloc() { return CallProcessSideAllocSelf(); }
    bool IsInstanceDataReady() const { return m_InstanceDataReady; }
    bool IsFinishCreateDone() const { return m_FinishCreateDone; }

    // ---- the Redis reporter (attached by the plug-in, not owned) ----
    void SetRedisReporter(Redis::ZCTolvaRedisReporter* reporter) { m_RedisReporter = reporter; }
    Redis::ZCTolvaRedisReporter* GetRedisReporter() const { return m_RedisReporter; }
    // A run-time detail of the instance; reports go only to an attached, valid reporter.
    bool CanReport() const;
    void ReportDetail(const char* field, const char* text) const;
    // Plain int arguments need a cast to int64_t: int converts to int64_t and to bool equally
    // well, so the call would be ambiguous and would not compile.
    void ReportDetail(const char* field, int64_t value) const;
    void ReportDetail(const char* field, bool value) const;

    // ---- accessors ----
    int32_t GetSampleRate() const { return m_SampleRate; }
    int32_t GetDSPWordSize() const { return m_DSPWordSize; }
    // Sets the bytes per word. The byte sizes below are products with this number and stay 0 until
    // it is set, so set it before sizing a buffer by them.
    void SetDSPWordSize(int32_t size) { m_DSPWordSize = size; }
    EPluginSetup GetActiveSetup() const { return m_ActiveSetup; }
    // Gives the other setup by 1 - active: 0 becomes 1 and 1 becomes 0. This holds as long as
    // m_ActiveSetup is one of these two; the value for the current setup, -1, would give 2, so it
    // must never be stored there.
    EPluginSetup GetPassiveSetup() const { return static_cast<EPluginSetup>(1 - m_ActiveSetup); }
    // Replaces eCurrentSetup by the setup that is active now and passes other values through
    // unchanged. The result is used as an index into arrays of two, so callers may pass setup 0,
    // setup 1 or eCurrentSetup and nothing else.
    EPluginSetup GetAbsoluteSetup(EPluginSetup setup) const { return setup == eCurrentSetup ? m_ActiveSetup : setup; }
    int32_t GetSetupsNum() const { return 2; }
    bool GetBypass() const { return m_Bypass; }
    bool GetProcessActive() const { return m_ProcessActive; }
    const ZCFixedString<63>& GetAlgName() const { return m_AlgName; }
    int32_t GetAlgNameOfLength(int32_t length, ZCFixedStringBase& name) const;
    ZCFourCC GetAlgType() const { return m_AlgType; }
    // The subtype is read from the component description, while the type above is a member of its
    // own that SetAlgType can change.
    ZCFourCC GetAlgSubType() const { return m_CD.componentSubType; }
    const TolvaComponentInfo& GetCD() const { return m_CD; }
    const ZCFixedString<63>& GetUserManualName() const { return m_UserManualName; }
    const ZCFixedString<31>& GetDefaultSkin() const { return m_DefaultSkin; }
    uint32_t GetUndoLevel() const { return m_UndoLevel; }
    void SetUndoLevel(uint32_t level) { m_UndoLevel = level; }
    EUndoTypes GetUndoType() const { return m_UndoType; }
    void SetUndoType(EUndoTypes type) { m_UndoType = type; }
    uint32_t GetOptimalRefreshRate() const { return m_OptimalRefreshRate; }
    int16_t GetPresetResourceNumber() const { return m_PresetResNum; }
    // The factory presets lie in the plug-in's own resources, not in a settings file.
    bool IsPresetFileInResource() const { return m_PresetFileInResource; }
    void SetPresetFileInResource(bool inResource) { m_PresetFileInResource = inResource; }
    const std::vector<ZCFourCC>& GetPresetCompatibleSubComps() const { return m_PresetCompatibleSubComps; }
    const ZCMusicInfo& GetMusicInfo() const { return m_MusicInfo; }
    const ZCFixedString<63>& GetTrackName() const { return m_TrackName; }
    const ZCFixedString<31>& GetPreScanString() const { return m_PreScanString; }
    bool GetHasPreScan() const { return m_HasPreScan; }
    bool HasStemSupport() const { return m_StemSupport; }
    int32_t GetInputStem() const { return m_InputStem; }
    int32_t GetOutputStem() const { return m_OutputStem; }
    int32_t GetSideChainStem() const { return m_SideChainStem; }
    int32_t GetCodeOfs() const { return m_CodeOfs; }
    void SetCodeOfs(int32_t offset) { m_CodeOfs = offset; }
    int32_t GetIdleCodeOfs() const { return m_IdleCodeOfs; }
    void SetIdleCodeOfs(int32_t offset) { m_IdleCodeOfs = offset; }
    int32_t GetCoefsOfs() const { return m_CoefsOfs; }
    void SetCoefsOfs(int32_t offset) { m_CoefsOfs = offset; }
    int32_t GetStatesOfs() const { return m_StatesOfs; }
    void SetStatesOfs(int32_t offset) { m_StatesOfs = offset; }
    int32_t GetEnableHostInterrupt() const { return m_EnableHostInterrupt; }
    int32_t GetDisableHostInterrupt() const { return m_DisableHostInterrupt; }
    int32_t GetNumInputs() const { return int32_t(m_DSPReqRes.TotalInputs); }
    int32_t GetNumOutputs() const { return int32_t(m_DSPReqRes.Outputs); }
    // The record stores unsigned counts, so pass no negative number: -1 would be stored as
    // 4294967295, although GetNumInputs would show it as -1 again.
    void SetNumInputs(int32_t number) { m_DSPReqRes.TotalInputs = uint32_t(number); }
    void SetNumOutputs(int32_t number) { m_DSPReqRes.Outputs = uint32_t(number); }
    void SetNumSideChainInputs(int32_t number) { m_DSPReqRes.SideChainInputs = uint32_t(number); }
    // Counts for code, coefficients and states are in words. The Size methods below give bytes:
    // 100 words of 4 bytes are 400. Mixing the units puts an offset or a copy wrong by the word
    // size.
    int32_t GetCodeNum() const { return int32_t(m_DSPReqRes.InternalP); }
    int32_t GetCoefsNum() const { return int32_t(m_DSPReqRes.InternalY); }
    int32_t GetStatesNum() const { return int32_t(m_DSPReqRes.InternalX); }
    int32_t GetCodeSize() const { return GetCodeNum() * m_DSPWordSize; }
    int32_t GetCoefsSize() const { return GetCoefsNum() * m_DSPWordSize; }
    int32_t GetStatesSize() const { return GetStatesNum() * m_DSPWordSize; }
    int32_t GetCycleCount() const { return m_DSPReqRes.Cycles; }
    int32_t GetMaxSampleRate() const { return int32_t(m_DSPReqRes.MaxSampleRate); }
    // A native instance answers 1000 whatever the record holds. Otherwise the record's ID is
    // narrowed to 16 bits, so it has to fit in an int16_t to come back unchanged.
    int16_t GetCodeResID() const { return m_IsNative ? int16_t(1000) : int16_t(m_DSPReqRes.ResID); }
    int16_t GetIdleCodeResID() const { return int16_t(m_DSPReqRes.IdleResID); }
    int32_t GetIdleCodeNum() const { return int32_t(m_DSPReqRes.IdleInternalP); }
    const ProcessMemory::SDSPReqRes& GetDSPReqResRecord() const { return m_DSPReqRes; }
    // Gives write access to the live record. A change shows at once in the counts and sizes above,
    // so buffers made from the earlier numbers no longer fit.
    ProcessMemory::SDSPReqRes& DSPReqResRecord() { return m_DSPReqRes; }
    CProcessCodeManager& GetProcessCodeManager() { return m_ProcCodeManager; }
    bool IsNative() const { return m_IsNative; }
    bool IsMorrow() const { return m_IsMorrow; }
    // This is the live list, not a copy. A parameter's index is its identity for links, controls,
    // display and loading, so inserting or reordering entries after FinishCreate would make stored
    // indexes point to other parameters. Growing the vector also makes references from GetParam
    // invalid.
    std::vector<sCONTROL_PARAM>& GetParamVector() { return m_Params; }
    uint32_t GetNumParams() const { return static_cast<uint32_t>(m_Params.size()); }
    // Goes straight into the vector, so index must be below GetNumParams(); test with IsParamIndex
    // when it comes from outside. The methods further down that take an index answer a neutral
    // value for a bad one, but this one has no such value to give.
    sCONTROL_PARAM& GetParam(uint32_t index) { return m_Params[index]; }
    const ZTParamArrayMap& GetParamArrayMap() const { return m_ParamArrays; }
    // The memory-operation words NewBuffer takes: write (the plug-in fills
    // the buffer's data), read (the process code fills it when the chain is
    // sent with wait), read-write, initialise.
    int32_t getToWRITE() const { return m_ToWRITE; }
    int32_t getToREAD() const { return m_ToREAD; }
    int32_t getToREADWRITE() const { return m_ToREADWRITE; }
    int32_t getToINIT() const { return m_ToINIT; }
    int32_t GetMemOperationBase() const { return m_MemOperationBase; }
    // Null when the instance has no link groups. The pass-through methods below deal with that
    // case, so prefer them where they suffice.
    ZCLinkGroups* GetLinkGroups() const { return m_LinkGroups; }
    ZCMeterManager& GetMeterManager() { return m_MeterManager; }
    // Needs the library's maker (registered at load), whose object is a
    // ZCAutomationManager; the shell's own members never call it.
    ZCAutomationManager& GetAutomationManager();
    // The plug-in's hook first (pass-on preset to true); when it answers 0 and
    // passes the event on, the automation manager's answer.
    int32_t MidiProcessInput(tlMIDI::TolvaMidiEvent& event);
    ZCExportItemMap& GetExportItemMap() { return m_ExportItems; }
    CStandardGUI_X* GetGUI() const { return m_GUI; }
    ZCNativeProcessFunc* GetNativeProcessFunc() const { return m_NativeProcess; }
    bool GetInitialStates(uint8_t* states) { return GetInitialStatesSelf(states); }
    // eCurrentSetup is resolved first, so the caller gets the active image. The reference names
    // that setup's vector and does not follow a later switch to the other setup.
    const std::vector<uint8_t>& GetCoefsImage(EPluginSetup setup) const { return m_Coefs[GetAbsoluteSetup(setup)]; }
    const std::vector<uint8_t>& GetBypassCoefsImage(EPluginSetup setup) const
    {
        return m_BypassCoefs[GetAbsoluteSetup(setup)];
    }
    const std::vector<sIO_PORT>& GetInputPorts() const { return m_InputPorts; }
    const std::vector<sIO_PORT>& GetOutputPorts() const { return m_OutputPorts; }
    uint32_t GetOptionWord() const { return m_OptionWord; }
    // The conversion functions start as null and depend on the word format of the process code.
    // Fetch and call them after the shell has chosen them, not in a plug-in's constructor.
    ZTConvertFracToWord GetFracConverter() const { return m_ConvertFrac; }
    ZTConvertFracToWord GetFixConverter() const { return m_ConvertFix; }
    ZTConvertIntToWord GetIntConverter() const { return m_ConvertInt; }
    ZTConvertDFracToWord GetDFracConverter() const { return m_ConvertDFrac; }
    ZTConvertWordToFrac GetFracInverse() const { return m_InverseFrac; }
    ZTConvertWordToFrac GetFixInverse() const { return m_InverseFix; }
    ZTConvertWordToInt GetIntInverse() const { return m_InverseInt; }
    ZTConvertWordToFrac GetDFracInverse() const { return m_InverseDFrac; }
    bool IsEditModeEnabled() const { return m_EditModeEnabled; }
    // Whether the GUI's preset menus take their touch-friendly look; off by default.
    bool IsTouchFriendlyMenu() const { return m_TouchFriendlyMenu; }
    void SetTouchFriendlyMenu(bool on) { m_TouchFriendlyMenu = on; }
    ZCFourCC GetLocatedCodeType() const { return m_LocatedCodeType; }

    // ---- option word queries ----
    bool IsTempoListener() const { return (m_OptionWord & eIsTempoListener) != 0; }
    bool IsMidiListener() const { return (m_OptionWord & eIsMidiListener) != 0; }
    bool IsMidiRealtime() const { return (m_OptionWord & eIsMidiRealtime) != 0; }
    bool IsMidiBroadcaster() const { return (m_OptionWord & eIsMidiBroadcaster) != 0; }
    bool IsTrackInfoListener() const { return (m_OptionWord & eIsTrackInfoListener) != 0; }
    bool IsBeatInfoListener() const { return (m_OptionWord & eIsBeatInfoListener) != 0; }
    bool IsUsesFunctionFromProcess() const { return (m_OptionWord & eUsesProcessFunctionInAlg) != 0; }
    bool IsUsesVecLibSetup() const { return (m_OptionWord & eUsesVecLibSetup) != 0; }
    bool CanProcessVarIO() const { return (m_OptionWord & eCanProcessVarIO) != 0; }
    bool IsStickyTouch() const { return (m_OptionWord & eIsStickyTouch) != 0; }
    bool DoesntExportFactoryPresets() const { return (m_OptionWord & eDoesntExportFactoryPresets) != 0; }
    // True while eDontSuspendProcess is clear. The test is turned round against its neighbours,
    // which answer true when their bit is set.
    bool ShouldSuspendProcess() const { return (m_OptionWord & eDontSuspendProcess) == 0; }
    bool IsFirstPresetUsedByHost() const { return (m_OptionWord & eHostUsesFirstPreset) != 0; }
    // Changes one bit through SetOptionBit, so the options that came from the algorithm
    // description keep their values.
    void SetHostUsesFirstPreset(bool uses) { SetOptionBit(eHostUsesFirstPreset, uses); }
    bool ShouldNotifyTouchReleaseOnPresetLoad() const { return (m_OptionWord & eNotifyTouchReleaseOnLoad) != 0; }
    void SetNotifyTouchReleaseOnPresetLoad(bool notify) { SetOptionBit(eNotifyTouchReleaseOnLoad, notify); }
    bool IsDragAndDropEnabled() const { return (m_OptionWord & eIsDragAndDropEnabled) != 0; }
    bool IsNKSSupport() const { return (m_OptionWord & eIsNKSSupport) != 0; }
    bool IsSampleBased() const { return (m_OptionWord & eIsSampleBased) != 0; }
    bool IsNeedOwnAutomationThread() const { return (m_OptionWord & eNeedOwnAutomationThread) != 0; }
    // Unlike the queries above, this one reads the component flags and not the option word.
    // Setting an option bit has no effect on it.
    bool IsVirtualInstrument() const { return (m_CD.componentFlags & TolvaComponentInfo::eVirtualInstrument) != 0; }

    ZCFixedString<63> GetProcessorTypeString() const;
    int get_rnd_seed(bool seeded) const;

    // Static, so the kind can be decided from the component type alone, before an instance exists.
    static bool DecideIsNativeFromComponentType(ZCFourCC type);
    static bool DecideIsMorrowFromComponentType(ZCFourCC type);
    static int32_t GetTolvaLibHandle(ZTNativeDLLRefType*& handle);

    // ---- parameter list (built by FinishCreate) ----
    int32_t PrepareParameterVec();
    void ScaleAllParams(EPluginSetup setup);
    void UnscaleAllParams(EPluginSetup setup);
    // Registers the named plug-in values, then InitExportItemMapSelf.
    void InitExportItemMap();
    SProcessorSpec GetDefaultProcessorForComponent();
    // The native process module beside the plug-in, and the code sizes of the
    // process-code descriptions.
    int32_t GetPathToNativeProcessDLL(FM::ZCStPath& path);
    void FixCodeSizes();
    // Joins the process-wide service of messages between instances.
    int32_t JoinPluginCommunication();
    // The description of the chosen native process module.
    ZCFixedString<63> GetNativeProcessResourceType() const;

    // ---- owned handles of higher subsystems (absent until filled) ----
    void SetTextCommandHandler(ZTOwnedHandle<ZCPluginTextCommandHandler> handler,
                               int32_t (*run)(ZCPluginTextCommandHandler*, const char*, Utils::ZCStMemObj*));
    // The handle comes by value, so the caller moves it in and gives up ownership. It brings its
    // own deleter, which is why the class may stay undefined in this header. A client set earlier
    // is destroyed by its own deleter when the new handle takes its place.
    void SetServiceClient(ZTOwnedHandle<Fendor::ZCFendorClient> client);
    // A borrowed pointer, null while no client is set. It stops being valid once SetServiceClient
    // puts another in its place, so do not keep or delete it.
    Fendor::ZCFendorClient* GetServiceClient() const { return m_ServiceClient.get(); }

    // ---- process-memory buffers (chains through the execution callback) ----
    // One buffer the host makes (operation 5) of count words at word offset
    // of memory kind (ZPAPI_PROCESS_MEMORY::eStatesMemory, eCoefsMemory,
    // ...) for operation getToWRITE() and the others above; coefFlag 1 for
    // coefficients; external 0 unless it is an external block's. Its data
    // holds count x GetDSPWordSize() bytes. Null when the host refuses or
    // has no callback yet. Whoever holds it frees it (FreeBuffers, host
    // operation 4) unless it hands it on: a chain returned from one of the
    // five operations above is freed by the shell.
    ZTBufferChain* NewBuffer(int32_t kind, int32_t operation, int32_t coefFlag, int32_t offset, int32_t count,
                             int32_t external);
    // Takes the place and length from the description of an external block, so no offset or count
    // is passed. The rules for freeing are the same as for the other form.
    ZTBufferChain* NewBuffer(int32_t kind, int32_t operation, int32_t coefFlag, const ProcessMemory::sEXT_BUFF* block);
    // The joining is a request to the host and can fail, in which case two separate chains are
    // still to be looked after. JoinChains is the form that handles this by sending and freeing
    // the first.
    ZTBufferChain* ChainBufs(ZTBufferChain* first, ZTBufferChain* second);
    // Takes the pointer by reference so that the caller's variable can be reset along with the
    // release. Other copies of the pointer are not touched and must not be used again.
    int32_t FreeBuffers(ZTBufferChain*& chain);
    // Takes the pointer by value and leaves the chain with its holder, who still has to free it. A
    // read chain needs this form, since its data can be looked at only between sending and
    // freeing.
    int32_t SendBuffers(ZTBufferChain* chain, int32_t operation);
    // send decides whether the chain goes to the host before it is freed, so one call serves both
    // cases. Do not touch the chain or its data afterwards.
    int32_t SendAndFreeBuffers(ZTBufferChain*& chain, int32_t operation, bool send);
    void BreakChainAtLastBuffer();
    ZTBufferChain* PrepareStatesBuffer(int32_t operation, int32_t offset, int32_t count);
    // One of three short forms of PrepareStatesBuffer, which differ in the memory operation:
    // reading, writing or both. Values from a read buffer exist only once the chain has been sent
    // with wait.
    ZTBufferChain* PrepareStatesReadBuffer(int32_t offset, int32_t count);
    ZTBufferChain* PrepareStatesWriteBuffer(int32_t offset, int32_t count);
    ZTBufferChain* PrepareStatesReadWriteBuffer(int32_t offset, int32_t count);
    // offset and count are in words, while source points to bytes already in the process code's
    // format. With 8 words of 4 bytes there must be 32 readable bytes behind source.
    ZTBufferChain* PrepareCoefBuffer(int32_t offset, int32_t count, const uint8_t* source, bool send);
    ZTBufferChain* PrepareCoefBufferWithBypass(int32_t offset, int32_t count, bool send);
    ZTBufferChain* PrepareExtBuffer(const ProcessMemory::sEXT_BUFF* block, int32_t operation, int32_t offset,
                                    int32_t count);
    ZTBufferChain* PrepareExtReadBuffer(const ProcessMemory::sEXT_BUFF* block, int32_t offset, int32_t count);
    ZTBufferChain* PrepareExtWriteBuffer(const ProcessMemory::sEXT_BUFF* block, int32_t offset, int32_t count);
    ZTBufferChain* PrepareExtReadWriteBuffer(const ProcessMemory::sEXT_BUFF* block, int32_t offset, int32_t count);
    // Write 0.5f, not 0.5, to reach the float form: a double converts equally well to int32_t and
    // to float, so the call would be ambiguous.
    void InitOneState(int32_t offset, int32_t value);
    void InitOneState(int32_t offset, float value);
    void InitStatesBuffer(int32_t offset, const int32_t* values, int32_t count);
    void InitStatesBuffer(int32_t offset, const double* values, int32_t count);
    // index selects an external block and must be below GetExternalBuffersNum(). The array carries
    // no size of its own, so count must not exceed the number of values behind the pointer. The
    // overloads convert from the named element type to the words of the process code.
    ZTBufferChain* InitExternalFromArray(int32_t index, const int32_t* values, int32_t count);
    ZTBufferChain* InitExternalFromArray(int32_t index, const float* values, int32_t count);
    ZTBufferChain* InitExternalFromArray(int32_t index, const double* values, int32_t count);
    ZTBufferChain* InitExternalFromArray(int32_t index, const cmplx* values, int32_t count);
    ZTBufferChain* InitOneExternal(int32_t index, double value);
    ZTBufferChain* InitOneExternalByPtr(const ProcessMemory::sEXT_BUFF* block, double value);
    // Has no chain to hand back: the small buffers are sent and freed inside, so the caller keeps
    // just its values array, which has to stay readable until the call returns.
    int32_t SendFreeAndSplitIntoSmallBuffers(int32_t kind, int32_t total, const ProcessMemory::sEXT_BUFF* block,
                                             const int32_t* values, uint32_t pause, int32_t chunk);
    bool IsSharedExternalInitialized(int32_t index);
    // Do not keep this pointer across SetExtBuffInfo, which takes a new list of blocks; fetch it
    // again by index.
    ProcessMemory::sEXT_BUFF* GetExternalBuffer(int32_t index);
    int32_t GetExternalBuffersNum() const { return int32_t(m_DSPReqRes.ExternBuffs.size()); }
    int32_t GetExternalBuffersInfo(std::vector<ProcessMemory::sEXT_BUFF>& blocks) const;
    int32_t SetExtBuffInfo(const std::vector<ProcessMemory::sEXT_BUFF>& blocks);
    uint32_t GetExtAccessCount() const;
    int32_t GetExternalMemoryName(int32_t index, ZCFixedStringBase& name) const;
    int32_t GetProcessMemoryRequest(ProcessMemory::ZSProcessMemoryRequest* request) const;
    // Addresses inside the coefficient images; null outside them.
    uint8_t* GetPointerToCoef(EPluginSetup setup, int32_t index);
    // An address inside a vector of bytes, valid until that image is resized. Test for null before
    // writing, since an index outside the image has no address.
    uint8_t* GetPointerToBypassCoef(EPluginSetup setup, int32_t index);
    uint8_t* GetPointerToCoefWithBypass(EPluginSetup ignored, int32_t index);
    // One coefficient of the active image; the bytes written, 0 outside it.
    int32_t ConvertFracToCoefs(double value, int32_t index);
    int32_t ConvertFixToCoefs(int32_t value, int32_t index);
    int32_t ConvertIntToCoefs(int32_t value, int32_t index);
    int32_t ConvertDFracToCoefs(double value, int32_t index);
    int32_t ConvertFracToCoefsWithBypass(double value, int32_t index);
    int32_t ConvertFixToCoefsWithBypass(int32_t value, int32_t index);
    int32_t ConvertIntToCoefsWithBypass(int32_t value, int32_t index);
    int32_t ConvertDFracToCoefsWithBypass(double value, int32_t index);
    // Stores the word and does no comparing itself; GetCoefsCheckWord hands it to whoever checks.
    void VerifyCompCoefs(int32_t word) { m_CoefsCheckWord = word; }
    int32_t GetCoefsCheckWord() const { return m_CoefsCheckWord; }
    // Developer aids: process memory read through read buffers and shown in
    // an alert box (kinds 0 states, 1 coefficients, 2 program).
    int32_t DumpDSP(int32_t kind);
    int32_t DumpDSPToScreen(int32_t kind, int32_t page, int32_t pageSize);
    int32_t DumpAllDSPExternalsToScreen(int32_t index);
    int32_t DumpAnExternalToScreen(int32_t index, int32_t first, int32_t count, std::ostream& stream);

    // ---- building the parameter list ----
    int32_t BuildParameterList(ZTDisplayFunctionsMap& displayFunctions, ZTUserScaleFunctionsMap& scaleFunctions,
                               ZTMouseDeltaFunctionsMap& mouseDeltaFunctions, ZTDrawClassFactoryMap& drawClasses,
                               ZTParamExtensionFactoryMap& extensions);
    // Gets the function and factory tables as arguments, because the descriptions refer to their
    // entries by name. The tables have to be complete by this call, including what the plug-in's
    // hooks add.
    int32_t ReadParametersXML(const XML::CXMLElement* root, ZTDisplayFunctionsMap& displayFunctions,
                              ZTUserScaleFunctionsMap& scaleFunctions, ZTMouseDeltaFunctionsMap& mouseDeltaFunctions,
                              ZTDrawClassFactoryMap& drawClasses, ZTParamExtensionFactoryMap& extensions);
    // The method to call from outside; the virtual one with Self in its name is where a plug-in
    // adds its entries to the same map.
    int32_t PrepareDisplayFunctionsMap(ZTDisplayFunctionsMap& map);
    int32_t PrepareScaleFunctionsMap(ZTUserScaleFunctionsMap& map);
    int32_t PrepareMouseDeltaFunctionsMap(ZTMouseDeltaFunctionsMap& map);
    int32_t PrepareDrawClassFactoryMap(ZTDrawClassFactoryMap& map);
    int32_t PrepareParamExtensionFactoryMap(ZTParamExtensionFactoryMap& map);
    const ZTDrawClassFactoryMap& GetDrawClassFactoryMap() const { return m_DrawClassFactories; }
    const ZTParamExtensionFactoryMap& GetParamExtensionFactoryMap() const { return m_ExtensionFactories; }

    // ---- parameter changes ----
    // An index out of range answers the neutral value (null chain, 0, false,
    // empty text; eIndexOutOfRange where a code is answered).
    ZTBufferChain* UpdateParamRequestState(uint32_t index, double state);
    // A change from a control, automation, a text command or a message: with
    // link groups, one linking pass moves the parameter's group members.
    ZTBufferChain* UpdateParamState(uint32_t index, double state);
    // A stored state set back (undo): no linking pass; the parameter's last
    // link values follow the restored state.
    ZTBufferChain* RestoreParamState(uint32_t index, double state);
    ZTBufferChain* UpdateParamRequestRealWorld(uint32_t index, double value);
    ZTBufferChain* UpdateParamRealWorld(uint32_t index, double value);
    // Separate from UpdateParamState, so a plug-in can treat the steps of a running drag
    // differently from a single change. The returned chain follows the same rule and is passed on
    // or freed by its receiver.
    ZTBufferChain* DragParam(uint32_t index, double state);
    ZTBufferChain* UpdateParamFromText(uint32_t index, const char* text, ETranslateTextRetType& result);
    // Tells whether a state is worth an update. Neighbouring states can give the same real-world
    // value, and then the process code would see no difference.
    bool DoesNewStateChangeRealWorld(uint32_t index, double state);
    // Computes the value for a trial state. The method is const, so the parameter keeps its own
    // state. RealWorldToState goes the other way; with rounding in between, a round trip need not
    // give the exact starting number.
    double StateToRealWorld(uint32_t index, double state) const;
    double RealWorldToState(uint32_t index, double value) const;
    double OffsetToNextDifferentState(uint32_t index, double direction);
    double UpdateMouseDeltaStep(uint32_t index, double delta) const;
    void NotifyParamValue(uint32_t index);
    int32_t UpdateControlsFromParams(EPluginSetup setup);
    // Marks a parameter for a later display and does not draw by itself. DoIdle picks marked
    // parameters up, so several changes between two idle calls can end in one redraw.
    void SetParamToUpdateFlag(uint32_t index, int32_t mark);
    void RefreshAllParams();
    void SetParamValueString(uint32_t index, const char* text);
    // The link groups' way back into the shell: they call it through their listener pointer with
    // the index of a parameter that linking moved.
    int32_t OnLinkedParamValueModified(uint32_t index) override;
    // Link-group pass-throughs: without link groups they do nothing and
    // answer false or no groups.
    void LinkParams(uint32_t index, bool firstCall);
    void EqualizeAllAbsoluteControls(uint32_t index);
    void UpdateLinkGroupsLastValues(uint32_t index, EPluginSetup setup);
    bool IsLinkGroupEnabled(uint32_t index, int group) const;
    void AdjustLinkGroupsToCurrentGuiControls();
    // Returns a copy, while ZCLinkGroups answers a pointer into its own data. The copy has no null
    // case and stays valid when the groups change; an empty list means the parameter is in no
    // group.
    std::vector<int> GetParamLinkGroups(uint32_t index) const;
    // Also whether the parameter is in linked mode.
    std::vector<int> GetParamLinkGroups(uint32_t index, bool& linked) const;
    // One comparison covers both ends because index is unsigned: -1 arrives as 4294967295 and
    // fails. With an empty list no index passes.
    bool IsParamIndex(uint32_t index) const { return index < m_Params.size(); }
    double GetParamState(uint32_t index) const;
    double GetParamRealWorld(uint32_t index) const;
    double GetParamInitialState(uint32_t index) const;
    double GetParamResetState(uint32_t index) const;
    EParamType GetParamType(uint32_t index) const;
    uint32_t GetParamFlags(uint32_t index) const;
    double GetStateStep(uint32_t index) const;
    void GetParamName(uint32_t index, ZCFixedStringBase& name) const;
    void GetParamScaleType(uint32_t index, ZCFixedStringBase& type) const;
    void GetParamUnitsString(uint32_t index, ZCFixedStringBase& text) const;
    void GetParamValueString(uint32_t index, ZCFixedStringBase& text) const;
    void GetParamLabelString(uint32_t index, ZCFixedStringBase& text) const override;
    int32_t GetParamDisabledMode(uint32_t index) const;
    // A pointer to an object that belongs to the parameter, so do not delete it, and do not keep
    // it beyond the parameter list.
    ZCParamExtension* GetParamExtension(uint32_t index) const;
    // In range: the flags 0x18 added and the current state as user data;
    // then the plug-in's hook.
    void FillMenuItemInfo(uint32_t index, PluginViewManager::ZCMenuItemInfo& item);
    ZCGraphDataBase* GetParamGraphData(uint32_t index) const;
    // A copy of the graph data becomes the setup's (-1: the active one); null clears it.
    void SetParamGraphData(uint32_t index, const ZCGraphDataBase* graph, EPluginSetup setup);
    // The two stored image indexes; -1 and -1 for an index out of range.
    void GetParamCurrentImageIndex(uint32_t index, int32_t& first, int32_t& second) const;
    uint32_t GetParamGraphSize(uint32_t index) const;
    bool IsParamUnused(uint32_t index) const;
    // Check the answer with IsParamIndex before using it, because a name may match no parameter.
    uint32_t GetParamIDFromName(const char* name) const;

    // ---- setups, presets and chunks ----
    // Setups other than 0, 1 and -1 are refused (nothing changes).
    const ZCFixedString<127>& GetSetupName(EPluginSetup setup) const;
    void SetSetupName(const char* name, EPluginSetup setup);
    void ClearSetupName(EPluginSetup setup);
    static const char* SetupToSetupString(EPluginSetup setup);
    // The inverse of SetupToSetupString. The texts of both must stay in step, or a setup name that
    // was written out is not recognised when it is read back.
    static EPluginSetup SetupStringToSetup(const char* text);
    int32_t LoadFromPreset(Preset::CPresetInfo* preset, bool notify);
    int32_t LoadRealWorldFromPreset(Preset::sPresetData* record, EPluginSetup setup, bool notify);
    int32_t LoadStatesFromPreset(Preset::sPresetData* record, EPluginSetup setup);
    // count is the number of entries behind states, not a size in bytes. Values are matched to
    // parameters by position, so the writer must have used the same parameter order.
    int32_t LoadStatesFromBuffer(const int32_t* states, uint32_t count, EPluginSetup setup);
    // Names the setup by a four-character code where the other loaders take the enum; the code has
    // to be matched to a setup before values are taken.
    int32_t LoadSetupFromBuffer(const int32_t* states, ZCFourCC setupCode, uint32_t count);
    void IgnoreHostOnlyParams(Preset::CPresetInfo* preset);
    // The last four arguments are all bool, so swapped ones still compile. Check the order at each
    // call: names, both setups, plug-in hooks, initial ignore.
    int32_t SaveToPreset(Preset::CPresetInfo* preset, bool saveNames, bool bothSetups, bool pluginHooks,
                         bool initialIgnore);
    int32_t SaveRealWorldToPreset(Preset::sPresetData& record, EPluginSetup setup, bool skipUndoExcluded);
    void SaveSetupName(Preset::sPresetData* record, EPluginSetup setup);
    // marks holds one entry per parameter index, count entries in all. The filter stays in force
    // for later loads until ResetLoadParamsDynFilter, so reset it on error paths as well.
    int32_t SetLoadParamsDynFilter(const bool* marks, uint32_t count);
    int32_t ResetLoadParamsDynFilter();
    int32_t UpdatePresetManager(Preset::CPresetInfo* preset);
    // The counterpart of SetPresetChunk. What is written here must be accepted there, including
    // chunks that a host stored in an earlier session.
    int32_t PreparePresetChunk(Utils::ZCStMemObj& memory, bool flag);
    int32_t SetPresetChunk(const Utils::ZCStConstMemObj& data);

    // ---- controls bound to parameters ----
    // Controls of one batch copy by array name, and parameters taken per array.
    typedef std::map<ZCFixedString<127>, ZCBaseControl*> ZTBatchControlsMap;
    typedef std::map<ZCFixedString<127>, uint32_t> ZTBatchCountersMap;
    // An index out of range changes nothing (eIndexOutOfRange, false).
    void AddParamController(uint32_t index, int kind, ZCBaseControl* control);
    // Give the same index, kind and control as in AddParamController. Remove a control before it
    // is destroyed, because the parameter's record would otherwise keep a pointer to it and use it
    // at the next update.
    int32_t RemoveParamController(uint32_t index, int kind, ZCBaseControl* control);
    bool ControllerExists(uint32_t index, int kind, ZCBaseControl* control) const;
    int32_t RegisterSubViewControl(uint32_t index, const ZCFixedString<127>& arrayName, uint32_t viewA, uint32_t viewB,
                                   const std::vector<uint32_t>& indexes, ZCBaseControl* control);
    // controls and counters are passed by reference, so they carry the progress from one call to
    // the next. Use the same two maps for a whole batch and start a new batch with empty ones.
    int32_t RegisterParamFromBatchControl(uint32_t viewA, uint32_t viewB, const std::vector<uint32_t>& indexes,
                                          ZTBatchControlsMap& controls, ZTBatchCountersMap& counters,
                                          ZCBaseControl* control);
    // Gives the parameter through the reference; use index only when the returned code reports
    // success.
    int32_t GetCorrespondingParamID(ZCBaseControl* control, const ZSParamArrayInfo& array, uint32_t& index) const;

    // ---- idle display and meters ----
    int32_t UpdateDisplay(uint32_t index);
    void RefreshMetersBuffers();
    double GetMeterReadResetValue(uint32_t meterIndex) const;
    void SetMeterReadOffset(uint32_t index, uint32_t offset);
    // Moves current toward target by base ^ (ticks since last time).
    static double ReleaseVU(double current, double target, double& lastTime, double riseBase, double fallBase);

protected:
    // Internal presets: the values of the named one's first block in the
    // active setup into the parameters the index list selects; size is the
    // list's length in bytes. ePresetInfoNotFound without such a preset or
    // setup data.
    int32_t LoadInternalPresetParams(std::vector<sCONTROL_PARAM>& params, const ZCFixedString<255>& name,
                                     const int32_t* indexes, uint32_t size);
    // The list holds raw pointers that the algorithm owns, so emptying it means deleting the
    // presets too; clearing the vector by itself would leak them.
    void ClearInternalPresets();
    void ResetAllmembers();
    int32_t ReadAlgXML();
    void Read_cALGORITHM_Element_FromXML(const XML::CXMLElement* element);
    void SetAlgName(const char* name) { m_AlgName = name; }
    void SetAlgType(ZCFourCC type) { m_AlgType = type; }
    void SetUserManualName(const char* name) { m_UserManualName = name; }
    void AddPresetCompatibleType(ZCFourCC type) { m_PresetCompatibleTypes.push_back(type); }
    void AddPresetCompatibleSubComp(ZCFourCC type) { m_PresetCompatibleSubComps.push_back(type); }
    void SetMemOperationEnums();
    // Sets or clears bit and leaves the rest of the word alone: 0x5 with bit 0x4 off becomes 0x1,
    // and 0x5 with bit 0x2 on becomes 0x7. Since it works by mask, bit may hold several options at
    // once.
    void SetOptionBit(uint32_t bit, bool on) { m_OptionWord = on ? (m_OptionWord | bit) : (m_OptionWord & ~bit); }
    ZTBufferChain* SetSingleStateInt(int32_t offset, int32_t value);
    // Takes a double where the state word may be smaller, so the stored value can be rounded to
    // the process code's precision.
    ZTBufferChain* SetSingleStateFloat(int32_t offset, double value);

    // ---- members, in declared order ----
    ZCAlgorithmBroadcaster m_Broadcaster;
    // Declared after m_Broadcaster and therefore destroyed before it. Keep this order if the
    // broadcaster may still refer to the listener.
    ZCShellAlgorithmListener m_ShellListener;
    // Indexed by setup, 0 or 1. The value for the current setup, -1, has to be resolved before it
    // is used here.
    ZCFixedString<127> m_SetupNames[2];
    int32_t m_CodeOfs = 0;
    int32_t m_IdleCodeOfs = 0;
    int32_t m_CoefsOfs = 0;
    int32_t m_StatesOfs = 0;
    int32_t m_EnableHostInterrupt = 0;
    int32_t m_DisableHostInterrupt = 0;
    int32_t m_InputStem = 0;
    int32_t m_OutputStem = 0;
    int32_t m_SideChainStem = 0;
    // 0 means not set yet. As a factor in the size methods it makes them answer 0, so an early
    // caller gets an empty size and no error.
    int32_t m_DSPWordSize = 0;
    ZTExecCallBack m_ExecCallBack = nullptr;
    intptr_t m_ExecRefCon = 0;
    ZTAutoCallBack m_AutoCallBack = nullptr;
    intptr_t m_AutoRefCon = 0;
    int32_t m_SideChainChannel = 0;
    bool m_ProcessActive = false;
    // Starts as a zero code, which stands for no located code so far.
    ZCFourCC m_LocatedCodeType{0u};
    int32_t m_SampleRate = 44100;
    int32_t m_ThroughDelay = 0;
    int32_t m_TailLength = 0;
    bool m_Bypass = false;
    int16_t m_ParamXMLResID = 1000;
    EPluginSetup m_ActiveSetup = eSetupA;
    float m_LargestOutInRatio = 1.0f;
    float m_SmallestOutInRatio = 1.0f;
    bool m_StemSupport = true;
    bool m_HasPreScan = false;
    ZCFixedString<31> m_PreScanString;
    sTolvaTimeCodeType m_TimeCode;
    // A unique_ptr with a function pointer as deleter needs that function from the start, so an
    // empty handle gets one that does nothing. A unique_ptr does not call its deleter for null;
    // the real one arrives with the object.
    ZTOwnedHandle<Fendor::ZCFendorClient> m_ServiceClient{nullptr, &ZUNoHandleDeleter<Fendor::ZCFendorClient>};
    ZCFixedString<63> m_TrackName;
    uint32_t m_OptionWord = 0;
    uint32_t m_UndoLevel = 32;
    EUndoTypes m_UndoType = eUndoTypeDefault;
    ZCFixedString<63> m_AlgName;
    ZCFixedString<3> m_AlgShortName;
    ZCFixedString<63> m_UserManualName;
    ZCFixedString<31> m_DefaultSkin;
    ZCNativeProcessFunc* m_NativeProcess = nullptr;
    ZCPluginVecLibSetup m_VecLibSetup;
    tlThread::ThreadMutexInited m_ProcessLock;
    // The lock behind LockAlg, TryLockAlg and UnLockAlg. UpdateParamSelf and ReceiveMessageSelf
    // run with it held, so work in these hooks delays others who want the lock.
    tlThread::ThreadMutexInited m_AlgLock;
    int32_t m_CoefsCheckWord = 0;
    int32_t m_MemOperationBase = 0;
    // The memory-operation words start with the values 1 for read, 0 for write, 2 for both and 4
    // for initialise. They are members and not constants, so read them through the getters and do
    // not write the numbers into a plug-in.
    int32_t m_ToREAD = 1;
    int32_t m_ToWRITE = 0;
    int32_t m_ToREADWRITE = 2;
    int32_t m_ToINIT = 4;
    int8_t m_SideChainState = -1;
    bool m_InstanceDataReady = false;
    bool m_BypassChanged = false;
    // Starts true, so the first update of an instance is a full one, even if bypass was changed
    // before it.
    bool m_UpdateRequired = true;
    ZCLinkGroups* m_LinkGroups = nullptr;
    ZCMusicInfo m_MusicInfo;
    std::vector<sIO_PORT> m_InputPorts;
    std::vector<sIO_PORT> m_OutputPorts;
    // One image per setup, kept as bytes because the word size is known only at run time. With
    // 4-byte words, coefficient 10 begins at byte 40.
    std::vector<uint8_t> m_Coefs[2];
    // A second pair of images, of the same layout by setup, so the coefficients for bypass can
    // differ without overwriting those of normal operation.
    std::vector<uint8_t> m_BypassCoefs[2];
    ZCFourCC m_AlgType;
    std::vector<ZCFourCC> m_PresetCompatibleTypes;
    std::vector<ZCFourCC> m_PresetCompatibleSubComps;
    std::vector<sCONTROL_PARAM> m_Params;
    ZTParamArrayMap m_ParamArrays;
    ZTDrawClassFactoryMap m_DrawClassFactories;
    ZTParamExtensionFactoryMap m_ExtensionFactories;
    CProcessCodeManager m_ProcCodeManager;
    bool m_DescriptionsAdjusted = false;
    ProcessMemory::SDSPReqRes m_DSPReqRes;
    bool m_IsNative = false;
    bool m_IsMorrow = false;
    ZCMeterManager m_MeterManager;
    // Head of the meter chain that waits between sending and receiving. The next member keeps its
    // last buffer, so something can be attached or cut off at the end without walking the chain.
    // Both have to be set and cleared together.
    ZTBufferChain* m_PendingMeterChain = nullptr;
    ZTBufferChain* m_PendingMeterChainLast = nullptr;
    bool m_RefreshMetersRequest = false;
    ZTOwnedHandle<Preset::CPresetsManager> m_PresetsManager{nullptr, &ZUNoHandleDeleter<Preset::CPresetsManager>};
    int16_t m_PresetResNum = 1000;
    bool m_PresetFileInResource = false;
    bool m_StartingPresetChunkLoad = false;
    bool m_EditModeEnabled = true;
    bool m_TouchFriendlyMenu = false;
    // Four conversions into process-code words, followed by four back. They start null and must be
    // chosen to match m_DSPWordSize; each inverse belongs to the forward function of the same
    // format.
    ZTConvertFracToWord m_ConvertFrac = nullptr;
    ZTConvertFracToWord m_ConvertFix = nullptr;
    ZTConvertIntToWord m_ConvertInt = nullptr;
    ZTConvertDFracToWord m_ConvertDFrac = nullptr;
    ZTConvertWordToFrac m_InverseFrac = nullptr;
    ZTConvertWordToFrac m_InverseFix = nullptr;
    ZTConvertWordToInt m_InverseInt = nullptr;
    ZTConvertWordToFrac m_InverseDFrac = nullptr;
    TolvaComponentInfo m_CD;
    bool m_FinishCreateDone = false;
    // The plug-in's GUI, set by the plug-in's own code (CreateGUI leaves it):
    // the shell tells the GUI of redraws after host automation, preset loads,
    // setup switches, text commands and meters only through it.
    CStandardGUI_X* m_GUI = nullptr;
    // Made by the registered maker; null without one.
    std::unique_ptr<ZIShellAutomation> m_Automation{MakeShellAutomation(*this)};
    uint32_t m_OptimalRefreshRate = 80;
    std::vector<Preset::CPresetInfo*> m_InternalPresets; // owned
    ZTOwnedHandle<ZCPluginTextCommandHandler> m_TextCommandHandler{nullptr,
                                                                   &ZUNoHandleDeleter<ZCPluginTextCommandHandler>};
    // Runs the handler without its class being defined here. It is set in the same call as the
    // handler, so the two fit together; both are null until then.
    int32_t (*m_RunTextCommand)(ZCPluginTextCommandHandler*, const char*, Utils::ZCStMemObj*) = nullptr;
    Redis::ZCTolvaRedisReporter* m_RedisReporter = nullptr;
    ZCExportItemMap m_ExportItems;

public:
    // ---- messages between instances ----
    // ReceiveMessageSelf under the algorithm lock.
    int32_t ReceiveMessage(const void* data, ZCFourCC code);
    // Static, so the instances of the loaded library share one manager and one ring of 1024
    // messages. When many instances send faster than the worker delivers, the ring fills and a
    // push answers -1. It also outlives single instances, so a listener has to unregister before
    // it is destroyed.
    static ZCPluginCommunicationManager m_pluginCommunicationManager;

    // ---- host operations ----
    int32_t ChangeSampleRate(int32_t rate);
    void SetSampleRate(int32_t rate);
    // Hands buffers back to the caller, who sends and frees them. SetMute and SetDelay answer a
    // code, so their callers have no chain to look after.
    ZTBufferChain* SetBypass(bool bypass);
    int32_t SetMute(bool mute);
    int32_t SetDelay(int32_t value);
    int32_t GetIOPortStatus(int32_t kind, int32_t index, int32_t& status);
    int32_t SetIOPortStatus(int32_t kind, int32_t index, int32_t status);
    // values has no length of its own and must cover the input ports. The returned pointer leads
    // into port storage of this instance, so it is not for the caller to free.
    sIO_PORT* RefreshInputPORTInfo(const int32_t* values);
    sIO_PORT* RefreshOutputPORTInfo(const int32_t* values);
    sIO_PORT* GetPointerToInputs(int32_t index);
    sIO_PORT* GetPointerToOutputs(int32_t index);
    // Network-shell process code; capacity is the buffer's size in bytes.
    int32_t GetMorrowProcess(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity,
                             size_t* size);
    // Ask for the size first, allocate that many bytes and pass the number as capacity to
    // GetMorrowProcess. Use the same processor and system kinds for both calls, because the code
    // differs by kind.
    size_t GetMorrowProcessSize(int32_t processorKind, int32_t systemKind);
    int32_t RetrieveMorrowProcessCode(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity);
    ZCFixedString<63> GetMorrowProcessorName();
    void SetProcessActive(bool active);
    int32_t GetDelayInfo(ZCDelayInfo& info);
    void SetMusicInfo(const ZCMusicInfo& info);
    void SetTimeCodeData(sTolvaTimeCodeType& timeCode);
    // Copies the whole record out, so the caller's version does not follow later changes.
    void GetTimeCodeData(sTolvaTimeCodeType& timeCode) const { timeCode = m_TimeCode; }
    void SetTrimModeRatio(double ratio);
    int32_t SetTrackName(const char* first, const char* second);
    int32_t TransportChange(bool playing, bool recording, int32_t position, int32_t length);
    bool IsMono();
    bool IsStereo();
    bool IsMono2Stereo();
    int32_t SetCurrentProcessor(const SProcessorSpec& processor);
    // Copies the requirements into the caller's record. GetDSPReqResRecord gives a reference to
    // the live one where no separate copy is needed.
    int32_t GetDSPReqRes(ProcessMemory::SDSPReqRes* record);
    ZCFixedString<255> GetProcessCodeBinaryKey();
    int32_t GetProcessCodeManagerXML(XML::CXMLElement& element);
    int32_t GetProcessCodeManagerMemObj(Utils::ZCStMemObj& memory);
    // Passes the hook's pointer on unchanged, so copy the text if it must last longer than the
    // storage the hook chose.
    const char* GetGenericValue(const char* key) { return GetGenericValueSelf(key); }
    int32_t SetGenericValue(const char* key, const char* value) { return SetGenericValueSelf(key, value); }
    // The text argument is accepted but has no influence: the hook takes no parameters.
    void ActivatePluginSpecificToolBar(const char*) { ActivatePluginSpecificToolBarSelf(); }
    int32_t DisplayMessage(const char* text) { return DisplayMessageSelf(text); }
    int32_t GetActualOutInSize(int32_t size) { return GetActualOutInSizeSelf(size); }
    // Starts the plug-in's pre-scan pass.
    void PreScanData(ZPAPI_PROCESS_MEMORY::TolvaSoundBuf* sound, int32_t a, int32_t b, uint8_t* c, uint8_t* d,
                     ZPAPI_PROCESS_MEMORY::ExternStruct* externals, ZPAPI_PROCESS_MEMORY::sNativeShellInfo* shell)
    {
        PreScanSelf(sound, a, b, c, d, externals, shell);
    }
    int32_t GetPluginResource(const ZCResKey& key, Utils::ZCStMemObj& data);
    int32_t GetVersNumString(ZCFixedStringBase& text, bool withoutPrivateBuild);
    void AdjustProcessCodeDescriptions();

    // ---- DSP code and the native module ----
    ZTBufferChain* RelocateDSPCode(int32_t* inputs, int32_t* outputs, const char* type, int16_t id,
                                   int32_t wordOffset);
    int32_t ReallocateDSPIOs();
    int32_t GetNativeProcessDLLPath(ZCFixedString<1023>& path, ZCFixedString<63>& description);
    int32_t GetNativeProcessResourceType(ZCFixedString<31>& type, char* description);
    int32_t ReadAndDecryptNativeCode(Utils::ZCStMemObj& memory, ZCFourCC type);

protected:
    // Static, so the resource type follows from the three arguments alone. The same arguments give
    // the same answer for different instances.
    static ZCFixedString<31> ObtainProcessCodeResourceType(int32_t processorKind, int32_t systemKind,
                                                           bool alternative);
    int32_t ExtractCodeNumFromDSP(const char* type, int16_t id, int32_t& size);
    int32_t GetNativeProcessDetails(ZCFixedString<31>& type, ZCFixedString<1023>& path,
                                    ZCFixedString<63>& description);
    int32_t DoGetMorrowProcess(int32_t processorKind, int32_t systemKind, void* buffer, size_t capacity,
                               size_t* size, bool retried);

public:
    // ---- named plug-in values ----
    // eValueNotFound when no item answers; binary forms: eMemNullPointer for
    // null buffers, eValueWrongSize when the length is not the item's size.
    int32_t GetPluginValueStr(const char* key, ZCFixedStringBase& text) const;
    // Call this before GetPluginValueBinary to learn the size of the buffer. The binary forms want
    // the exact length: with an item of 8 bytes, a length of 4 answers eValueWrongSize instead of
    // half the value.
    int32_t GetPluginValueInfo(const char* key, ZCFixedStringBase& typeName, unsigned& size) const;
    int32_t GetPluginValueBinary(const char* key, void* buffer, size_t length) const;
    int32_t SetPluginValueStr(const char* key, const char* text);
    int32_t SetPluginValueBinary(const char* key, const void* data, size_t length);
    bool GetIgnoreSetCapture() { return m_IgnoreSetCapture; }
    int32_t SetIgnoreSetCapture(const char* key, bool ignore);

    // ---- values the host information selectors reach ----
    float GetMinOutInRatio() const { return m_SmallestOutInRatio; }
    float GetMaxOutInRatio() const { return m_LargestOutInRatio; }
    // Despite the ending of its name it takes a plain 32-bit number, which is stored and returned
    // unchanged; a 64-bit address would not fit.
    void SetEnableHostInterruptPtr(int32_t value) { m_EnableHostInterrupt = value; }
    void SetDisableHostInterruptPtr(int32_t value) { m_DisableHostInterrupt = value; }
    // Handed by the GUI to the presets manager's preset menus.
    bool GetPresetMenuFlag() const { return m_PresetMenuFlag; }
    void SetPresetMenuFlag(bool flag) { m_PresetMenuFlag = flag; }

    // ---- the preset browser ----
    // The web view's callback; reference is the algorithm. A reply reaches
    // the page only as the JSON argument of kBrowserReplyFunction.
    static constexpr const char* kBrowserReplyFunction = "BrowserFromPVM";
    // Static because the web view needs a plain function. reference is turned back into the
    // algorithm, so the instance must outlive the view. The work itself belongs to the member
    // function below.
    static int browser_local_search_entry(intptr_t reference, const std::string& request, std::string& third);
    int browser_base_search_entry_impl(const std::string& request, std::string& reply, std::string& action);
    // Reads request and fills reply, which goes on to the page as JSON. Failures should be put
    // into the reply too, as the page sees nothing of the returned code.
    int HandleLoadPresetFromBrowser(const nlohmann::json& request, nlohmann::json& reply);
    int HandleSavePresetFromBrowser(const nlohmann::json& request, nlohmann::json& reply);
    void GetPresetsLocationPerCategory(nlohmann::json& reply);
    // The chosen folder's native path, or "Canceled".
    ZCFixedString<1023> GetPathFromUser();
    // pin is the wanted state itself and not a toggle, so a repeated call with the same value asks
    // for no change.
    void SetHtmlWindowPinModeAndChangeWinAttributes(bool pin);

private:
    // Static and given the record directly, so it depends on its arguments alone and does not move
    // the parameter.
    static double GetParamNextState(const sCONTROL_PARAM* record, double state, double delta);
    // link is what separates the two public callers: UpdateParamState wants a linking pass, while
    // RestoreParamState must not have one. On an undo the group members are restored from their
    // own stored states, and linking would move them again.
    ZTBufferChain* DoUpdateParamState(uint32_t index, double state, bool link);
    // One linking pass from a moved parameter; the chain of the members' updates.
    ZTBufferChain* LinkFromParam(uint32_t index);
    // first then second; when the host cannot join them, first is sent and freed.
    ZTBufferChain* JoinChains(ZTBufferChain* first, ZTBufferChain* second);

    // The instance's wiring (defined in instance/): what the shell's own
    // members ask of the GUI, the presets manager and the text commands.
    void MakeTextCommandHandler();
    void InitPresetsManager();
    // Works through m_GUI, which is null while no GUI is open or when the plug-in did not store
    // it. The call then has nobody to tell.
    void TellGUIToRedraw();
    void TellGUIPresetModified(EPluginSetup setup);
    // Static and given the manager, so it also suits a moment when the manager is not, or not yet,
    // the one in m_PresetsManager.
    static void TellPresetsManagerActiveSetup(Preset::CPresetsManager* manager, EPluginSetup setup);
    static Preset::CPresetInfo* GetPresetsManagerSetupPreset(Preset::CPresetsManager* manager, EPluginSetup setup);
    void TellPresetsManagerSetupCopied(EPluginSetup from, EPluginSetup to);

    // Off by default. It is read by GetIgnoreSetCapture, while SetIgnoreSetCapture takes a key as
    // well and answers a code, so a request can be refused.
    bool m_IgnoreSetCapture = false;
    bool m_PresetMenuFlag = false;
};

TOLVA_END_NAMESPACE
