// Construction, the set-up steps, disposal and destruction of the algorithm.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "component/ComponentTypeSets.h"
#include "foundation/UtilsDLL.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZUNoThrow.h"
#include "params/ZCParamExtensionMeter.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>

// Brings the plug-in instance up in stages and takes it down again. The constructor sets defaults
// and facts taken from the component. FinishCreate then builds parameters, link groups and meters,
// and InitProcessCode finds the code to run, with the ...Self hooks called between the shell's own
// steps. InitAlg and ResetAudioBuffers send their chain and free it here, while UpdateAlg hands
// its chain to the caller. Dispose drops what hooks and subscriber commands work with, and the
// destructor frees what is left, including a meter chain still pending.
TOLVA_BEGIN_NAMESPACE

namespace {
// -144 dB as a linear gain: the meters' floor.
const double kMeterFloorGain = std::pow(10.0, -144.0 / 20.0);
} // namespace

cALGORITHM::cALGORITHM(const TolvaComponentInfo& info, ZTResContainerType*& container)
    : CXMLable(), RM::ZCResContainerUser(&container), m_CD(info)
{
    m_AlgLock.init();
    m_MeterManager.FinishCreate(this);
    m_ShellListener.Bind(this);
    // Must come before the assignments below: it empties m_PresetCompatibleSubComps and zeroes
    // m_MemOperationBase, so a later call would undo them.
    ResetAllmembers();
    m_PresetResNum = 1000;
    m_PresetCompatibleSubComps.push_back(m_CD.componentSubType);
    ReadAlgXML();
    m_IsNative = DecideIsNativeFromComponentType(m_CD.componentType);
    m_IsMorrow = DecideIsMorrowFromComponentType(m_CD.componentType);
    m_EditModeEnabled = Detail::NoThrow(false, [&] {
        // A component whose path carries an error has no folder to look in, so edit mode stays
        // off.
        if (m_CD.pluginFilePath.GetError() != eNoErr)
            return false;
        const FM::ZCStPath folder(m_CD.pluginFilePath.GetParentDirectory().c_str());
        return Utils::IsExistSpecificDiagnosticsFolder(folder, "EnableTolvaEditMode");
    });
    // Derives its four codes from m_MemOperationBase, so it has to follow whatever sets the base.
    SetMemOperationEnums();
    m_ActiveSetup = eSetupA;
    m_SampleRate = 44100;
    m_UpdateRequired = true;
    // The handler is made here, on the thread that will run its GUI work.
    MakeTextCommandHandler();
}

cALGORITHM::~cALGORITHM()
{
    // Before anything it reaches goes; its queued GUI work is dropped.
    m_TextCommandHandler.reset();
    if (m_PendingMeterChain != nullptr) {
        // The link behind our own last buffer is cut first, so that only buffers built here are
        // freed.
        if (m_PendingMeterChainLast != nullptr)
            m_PendingMeterChainLast->next = nullptr;
        CallExec(eExecFreeBuffers, m_PendingMeterChain, nullptr, nullptr);
        m_PendingMeterChain = nullptr;
        m_PendingMeterChainLast = nullptr;
    }
    ClearInternalPresets();
    // The groups were created with access to m_Params, so they go here, while the member vector is
    // still alive.
    delete m_LinkGroups;
    m_LinkGroups = nullptr;
    delete m_NativeProcess;
    m_NativeProcess = nullptr;
    m_ProcessLock.uninit();
    m_AlgLock.uninit();
}

// Only overwrites values: nothing is freed, and owned objects such as m_LinkGroups,
// m_NativeProcess and the pending meter chain are not touched. Keep it to the start of an object's
// life, because it also forgets the GUI pointer and the converters.
void cALGORITHM::ResetAllmembers()
{
    m_StemSupport = true;
    m_HasPreScan = false;
    m_InputStem = m_OutputStem = m_SideChainStem = 0;
    m_OptionWord = 0;
    m_AlgName.clear();
    m_UserManualName.clear();
    m_DefaultSkin.clear();
    m_SetupNames[0].clear();
    m_SetupNames[1].clear();
    m_PreScanString = "Pre-scan";
    m_CodeOfs = m_IdleCodeOfs = m_CoefsOfs = m_StatesOfs = 0;
    m_SideChainChannel = 0;
    m_EnableHostInterrupt = m_DisableHostInterrupt = 0;
    m_DSPWordSize = 0;
    m_ExecCallBack = nullptr;
    m_AutoCallBack = nullptr;
    m_ExecRefCon = 0;
    m_AlgType = ZCFourCC();
    m_PresetCompatibleTypes.clear();
    m_PresetCompatibleSubComps.clear();
    m_ParamXMLResID = 1000;
    m_ProcessActive = false;
    m_LocatedCodeType = ZCFourCC(0u);
    m_SampleRate = 44100;
    m_UpdateRequired = true;
    m_ThroughDelay = m_TailLength = 0;
    m_LargestOutInRatio = m_SmallestOutInRatio = 1.0f;
    m_Bypass = false;
    m_ActiveSetup = eSetupA;
    // Null means no converter is available yet. The meter code tests these pointers before it uses
    // them.
    m_ConvertFrac = m_ConvertFix = nullptr;
    m_ConvertInt = nullptr;
    m_ConvertDFrac = nullptr;
    m_InverseFrac = m_InverseFix = m_InverseDFrac = nullptr;
    m_InverseInt = nullptr;
    m_GUI = nullptr;
    m_MemOperationBase = 0;
    m_TimeCode = sTolvaTimeCodeType();
    m_DescriptionsAdjusted = false;
    m_UndoType = eUndoTypeDefault;
    m_UndoLevel = 32;
    // Seeds the C library generator for the whole process, not just this instance. Two instances
    // made within the same second get the same seed.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void cALGORITHM::SetMemOperationEnums()
{
    // With a base of 0 the codes are 0, 1, 2 and 4; 3 is left out. A changed base takes effect
    // only when this runs again.
    m_ToWRITE = m_MemOperationBase;
    m_ToREAD = m_MemOperationBase + 1;
    m_ToREADWRITE = m_MemOperationBase + 2;
    m_ToINIT = m_MemOperationBase + 4;
}

bool cALGORITHM::DecideIsNativeFromComponentType(ZCFourCC type)
{
    return ComponentTypes::IsNative(type);
}

bool cALGORITHM::DecideIsMorrowFromComponentType(ZCFourCC type)
{
    return ComponentTypes::IsNetworkShell(type);
}

int32_t cALGORITHM::GetTolvaLibHandle(ZTNativeDLLRefType*& handle)
{
    // The function passes its own address, so the module is found from code that lives in it and
    // no file name is needed.
    return Utils::GetNativeDLLRefOfFunction(reinterpret_cast<const void*>(&cALGORITHM::GetTolvaLibHandle), handle);
}

SProcessorSpec cALGORITHM::GetDefaultProcessorForComponent()
{
    // A type in neither group keeps the default-constructed spec. If a type is in both, the native
    // branch wins because it is tested first. The hook runs last, with the choice already made.
    SProcessorSpec spec;
    const unsigned groups = ComponentTypes::GroupsOf(m_CD.componentType);
    if (groups & (ComponentTypes::eNativeProcessing | ComponentTypes::eNetworkShell))
        spec = SProcessorSpec(ex86Family, eGenericProcessorSpecific);
    else if (groups & ComponentTypes::eDSPCardProcessor)
        spec = SProcessorSpec(e56kFamily, eGenericProcessorSpecific);
    GetDefaultProcessorForComponentSelf(spec);
    return spec;
}

// Runs once the constructor is done, as the hooks need the complete object. The order matters:
// parameters come first, because link groups, scaling and meters all work on m_Params.
int32_t cALGORITHM::FinishCreate()
{
    if (m_OptionWord & eNeedProcessThreadSafe)
        m_ProcessLock.init();

    // A failed build still goes on, so the instance stays usable, but its
    // code is the answer.
    int32_t result = PrepareParameterVec();

    bool linked = false;
    // One parameter that names a group is enough. Without any, m_LinkGroups stays null and the
    // pass-through methods check for that.
    for (const sCONTROL_PARAM& param : m_Params)
        if (!param.GetLinkGroups().empty()) {
            linked = true;
            break;
        }
    if (linked && m_LinkGroups == nullptr) {
        m_LinkGroups = InstantiateSpecificLinkGroupSelf();
        if (m_LinkGroups != nullptr) {
            // The specific functions are added before the groups' own FinishCreate, so they are in
            // place when it runs.
            AddSpecificLinkFuncs(m_LinkGroups);
            m_LinkGroups->FinishCreate(static_cast<ZCLinkGroups::Listener*>(this));
        }
    }

    ScaleAllParams(m_ActiveSetup);
    // The manager is given the parameter's index i with the meter, since its own meter indices
    // count meters only. With meters at parameters 3 and 8, those are the numbers passed.
    for (uint32_t i = 0; i < m_Params.size(); ++i)
        if (auto* meter = dynamic_cast<ZCParamExtensionMeter*>(m_Params[i].GetParamExtension()))
            m_MeterManager.AddMeter(meter, i);
    m_MeterManager.SetFloor(kMeterFloorGain);

    if (m_Automation != nullptr)
        m_Automation->Init(this);
    m_Broadcaster.AddListener(&m_ShellListener);
    // Set before the automation's FinishCreate and the hook, so both already see the flag as true.
    m_FinishCreateDone = true;
    if (m_Automation != nullptr)
        m_Automation->FinishCreate();

    const int32_t hook = FinishCreateSelf();
    // The first error wins: a failed PrepareParameterVec is reported even if the hook succeeds or
    // fails with another code.
    if (result == eNoErr)
        result = hook;

    ReportDetail("alg state", "created");
    ReportDetail("active_setup", static_cast<int64_t>(m_ActiveSetup));
    InitExportItemMap();

    // Last: subscriber commands may reach everything built above.
    StartRedisReporting();
    return result;
}

int32_t cALGORITHM::InitInstanceData()
{
    if (m_OptionWord & eUsesPluginCommunication)
        JoinPluginCommunication();
    // The manager's own set-up; its answer does not stop the instance.
    InitPresetsManager();
    const int32_t result = InitInstanceDataSelf();
    // Follows the hook, so that values the hook sets are there to be copied. This and the ready
    // flag are reached even when the hook returns an error.
    CopySetup();
    m_InstanceDataReady = true;
    return result;
}

int32_t cALGORITHM::InitData()
{
    // Size of one coefficient set in bytes: a word size of 3 with 100 coefficients gives 300. A
    // word size of zero or less gives none.
    const size_t bytes = size_t(m_DSPWordSize > 0 ? m_DSPWordSize : 0) * size_t(GetCoefsNum());
    const int32_t sized = Detail::NoThrowCode([&] {
        // Both setups get room for normal and bypass coefficients, all zero. The bytes and ports
        // are appended, so a second call adds to what the first one made.
        for (int setup = 0; setup < 2; ++setup) {
            m_Coefs[setup].reserve(m_Coefs[setup].size() + bytes);
            m_Coefs[setup].insert(m_Coefs[setup].end(), bytes, uint8_t(0));
            m_BypassCoefs[setup].reserve(m_BypassCoefs[setup].size() + bytes);
            m_BypassCoefs[setup].insert(m_BypassCoefs[setup].end(), bytes, uint8_t(0));
        }
        m_InputPorts.insert(m_InputPorts.end(), size_t(GetNumInputs() > 0 ? GetNumInputs() : 0), sIO_PORT());
        m_OutputPorts.insert(m_OutputPorts.end(), size_t(GetNumOutputs() > 0 ? GetNumOutputs() : 0), sIO_PORT());
        return eNoErr;
    });
    // The hook is not called after a failure, so it never meets vectors that were only partly
    // sized.
    if (sized != eNoErr)
        return sized;
    const int32_t result = InitDataSelf();
    // Comes after the hook, so read offsets the hook assigns are known when the meters are
    // ordered.
    m_MeterManager.OptimizeMeterOrder();
    ReportDetail("alg state", "InitData");
    return result;
}

int32_t cALGORITHM::InitProcessCode()
{
    int32_t result = m_ProcCodeManager.ReadProcCodeDescForComponent(m_CD, *this);
    if (result != eNoErr)
        return result;
    // The flag keeps a repeated call from applying the hook's adjustments twice.
    if (!m_DescriptionsAdjusted) {
        AdjustProcessCodeDescriptionsSelf();
        m_DescriptionsAdjusted = true;
    }
    const SProcessorSpec processor = GetDefaultProcessorForComponent();
    m_ProcCodeManager.GetDSPReqResForSpecificProcessor(processor, m_DSPReqRes);
    // Native code uses the fixed base 1000; otherwise the base comes from the requirements just
    // looked up for the processor, so that lookup must come first.
    m_ProcCodeManager.SetResBase(m_IsNative ? int16_t(1000) : int16_t(m_DSPReqRes.ResID));
    FixCodeSizes();

    // A component that is not native skips the module loading but still gets InitProcessCodeSelf.
    // A failed load leaves the hook out.
    if (m_OptionWord & eUsesProcessFunctionInAlg) {
        if (m_IsNative) {
            FM::ZCStPath path;
            result = GetPathToNativeProcessDLL(path);
            if (result == eNoErr) {
                // Frees the function of an earlier call, so this step can be repeated without a
                // leak.
                delete m_NativeProcess;
                m_NativeProcess =
                    new (std::nothrow) ZCNativeProcessFunc(path, m_CD.compProcCodeDesc.GetProcessFuncName().c_str());
                result = m_NativeProcess == nullptr ? eMemNewFailed : m_NativeProcess->GetError();
                if (result == eNoErr && (m_OptionWord & eUsesVecLibSetup)) {
                    // A module without the vector-library entries is left invalid.
                    m_VecLibSetup.InitVecLibSetupPtrs(*m_NativeProcess);
                    result = m_NativeProcess->GetError();
                }
            }
        }
        if (result == eNoErr)
            InitProcessCodeSelf();
    }
    return result;
}

// The chain is freed here whether it was sent or not, so the result is null and the caller has
// nothing to release. Sending waits for completion, which is what makes freeing straight
// afterwards possible.
ZTBufferChain* cALGORITHM::InitAlg(bool send)
{
    ZTBufferChain* chain = InitAlgSelf();
    if (chain != nullptr) {
        if (send)
            CallExec(eExecSendBuffersAndWait, chain, nullptr, nullptr);
        CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
    }
    ReportDetail("alg state", "InitAlg");
    return nullptr;
}

// The caller gets the chain and has to send and free it. The flags are cleared under the lock,
// after the hook has run, so the hook can still see that the bypass changed.
ZTBufferChain* cALGORITHM::UpdateAlg()
{
    ZTBufferChain* chain = nullptr;
    {
        tlThread::ZCThreadMutexLocker lock(m_AlgLock);
        chain = UpdateAlgSelf();
        ChangeSideChainActive(m_SideChainState);
        if (m_LinkGroups != nullptr)
            m_LinkGroups->AtUpdateAlg();
        m_BypassChanged = false;
        m_UpdateRequired = false;
        TellGUIToRedraw();
    }
    ReportDetail("alg state", "UpdateAlg");
    return chain;
}

// Sends the same chain as InitAlg, but under m_AlgLock and without a choice about sending.
ZTBufferChain* cALGORITHM::ResetAudioBuffers()
{
    tlThread::ZCThreadMutexLocker lock(m_AlgLock);
    if (ZTBufferChain* chain = InitAlgSelf()) {
        CallExec(eExecSendBuffersAndWait, chain, nullptr, nullptr);
        CallExec(eExecFreeBuffers, chain, nullptr, nullptr);
    }
    return nullptr;
}

void cALGORITHM::Dispose()
{
    // Text commands from the subscriber reach the presets manager and the
    // plug-in's own state: no more of them once disposal starts.
    StopRedisReporting();
    // The hook runs while the presets manager and the native module still exist, so it may use
    // both.
    DisposeSelf();
    m_PresetsManager.reset();
    // Its pointers come from the native module and must be given up before that module is deleted.
    m_VecLibSetup.Dispose();
    delete m_NativeProcess;
    // Nulled because the destructor deletes this pointer too, and deleting null does nothing.
    m_NativeProcess = nullptr;
    release_all_loaded_resources();
}

int32_t cALGORITHM::ChangeSideChainActive(int8_t state)
{
    // The state travels inside the pointer argument and is not an address. State 1 reaches the
    // host and tells listeners true, 0 tells them false, and -1 is only stored.
    if (state != -1)
        CallExec(eExecSideChainSwitched, reinterpret_cast<void*>(static_cast<intptr_t>(state)), nullptr, nullptr);
    // Other negative states tell the listeners nothing.
    if (state >= 0)
        m_Broadcaster.ActiveSideChainChanged(state > 0);
    m_SideChainState = state;
    return eNoErr;
}

// Default factory, whose result the destructor deletes. It returns null when memory runs out, and
// FinishCreate then goes on without groups.
ZCLinkGroups* cALGORITHM::InstantiateSpecificLinkGroupSelf()
{
    return new (std::nothrow) ZCLinkGroups(m_Params, m_ActiveSetup);
}

TOLVA_END_NAMESPACE
