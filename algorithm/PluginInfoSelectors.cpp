// The host information selectors. Each answers the selectors the library
// knows and hands every other one to the algorithm's operation of the same
// name ('prvt' to the private hook).
#include "algorithm/PluginInstance.h"

#include "algorithm/CPublicAlg.h"
#include "algorithm/ZSProcessMemoryRequest.h"
#include "algorithm/cALGORITHM.h"
#include "component/PlugInCategory_type.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "files/ZCResContainer.h"
#include "files/ZCStRes.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "params/ZCParamExtensionMeter.h"
#include "presets/CPresetsManager.h"
#include "xml/CXMLTreeBuilder.h"

#include <cmath>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

namespace {

// Being constexpr, the code can serve as a case label. Two equal selectors in one switch therefore
// fail to compile, but the same letters may mean different things in different functions, since
// each value type has its own switch. Upper and lower case count as different.
constexpr uint32_t S(const char* text)
{
    return ZCFourCC::FromText(text);
}
constexpr uint32_t kPrivate = S("prvt");

// Bits are counted from 0 at the low end: for an option word of 0x10, bit 4 gives true and bit 3
// gives false.
bool OptionBit(const cALGORITHM& alg, unsigned bit)
{
    return (alg.GetOptionWord() >> bit) & 1u;
}

// A named value read as 4 bytes.
int32_t NamedValue(const cALGORITHM& alg, const char* key, int32_t& value)
{
    return alg.GetPluginValueBinary(key, &value, sizeof(value));
}

// The host passes pointers through the integer argument. Null comes through unchanged, so callers
// test the result before they use it.
const ZCPoint2D<short>* PointAt(intptr_t arg)
{
    return reinterpret_cast<const ZCPoint2D<short>*>(arg);
}
const char* TextAt(intptr_t arg)
{
    return reinterpret_cast<const char*>(arg);
}

// The GUI for selectors that need a ready GUI.
CStandardGUI_X* ReadyGUI(PluginInstance& instance)
{
    CStandardGUI_X* gui = instance.GUI();
    return gui != nullptr && gui->IsGUIReady() ? gui : nullptr;
}

} // namespace

// GUI selectors are sorted out first because they need no algorithm; the rest need one and answer
// eMemNullPointer without it. When the GUI, the point or the algorithm is missing, value keeps
// what the caller put in it, so the reply has to be checked before value is used.
int GetPluginInfo_bool(PluginInstance& instance, uint32_t selector, bool& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        // These two ask for a GUI object but not for a ready one, unlike the selectors that go
        // through ReadyGUI.
        if (selector == S("PrCh") || selector == S("tupt")) {
            CStandardGUI_X* gui = instance.GUI();
            if (gui == nullptr)
                return eGUINotReady;
            if (selector == S("PrCh")) {
                value = gui->IsPresetModified(eCurrentSetup);
                return eNoErr;
            }
            if (PointAt(arg) == nullptr)
                return eMemNullPointer;
            value = gui->IsToolbarControlUnderPoint(*PointAt(arg));
            return eNoErr;
        }
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("byps"):
            value = alg->GetBypass();
            return eNoErr;
        case S("dade"):
            value = OptionBit(*alg, 16);
            return eNoErr;
        case S("deFP"):
            value = OptionBit(*alg, 11);
            return eNoErr;
        case S("gpst"):
            value = alg->GetHasGlobalDataInPreset() != 0;
            return eNoErr;
        case S("hpsc"):
            value = alg->GetHasPreScan();
            return eNoErr;
        case S("hssp"):
            value = alg->HasStemSupport();
            return eNoErr;
        case S("iStT"):
            value = OptionBit(*alg, 10);
            return eNoErr;
        case S("isbe"):
            value = OptionBit(*alg, 6);
            return eNoErr;
        case S("ismb"):
            value = OptionBit(*alg, 4);
            return eNoErr;
        case S("isml"):
            value = OptionBit(*alg, 2);
            return eNoErr;
        case S("ismr"):
            value = OptionBit(*alg, 3);
            return eNoErr;
        case S("isnk"):
            value = OptionBit(*alg, 17);
            return eNoErr;
        case S("issb"):
            value = OptionBit(*alg, 19);
            return eNoErr;
        case S("isti"):
            value = OptionBit(*alg, 5);
            return eNoErr;
        case S("istl"):
            value = OptionBit(*alg, 1);
            return eNoErr;
        case S("nath"):
            value = OptionBit(*alg, 20);
            return eNoErr;
        case S("pact"):
            value = alg->GetProcessActive();
            return eNoErr;
        case S("PVio"):
            value = OptionBit(*alg, 9);
            return eNoErr;
        case S("susp"):
            // The one option answered in reverse: a set bit 13 gives false, a clear one true.
            value = !OptionBit(*alg, 13);
            return eNoErr;
        // The private hook gets no selector, since 'prvt' is the one selector that leads to it.
        case kPrivate:
            return alg->GetPluginInfo_bool_Private(value, arg);
        default:
            return alg->GetPluginInfo_bool(selector, value, arg);
        }
    });
}

int GetPluginInfo_double(PluginInstance& instance, uint32_t selector, double& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // A constant, answered before the algorithm is looked up, so it works on an instance that
        // has none.
        if (selector == S("pnst")) {
            value = 1000.0;
            return eNoErr;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        // The argument is a parameter or meter index here; bits above the low 32 are dropped.
        const uint32_t index = uint32_t(arg);
        switch (selector) {
        case S("csfr"):
            // value is handed over twice, as the input to convert and as the place for the answer.
            // The caller must fill it before the call.
            return alg->ControlStateFromRealWorldValue(int32_t(arg), value, value);
        case S("MRst"):
            // Cuts the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            value = std::trunc(alg->GetMeterReadResetValue(index));
            return eNoErr;
        case S("prfs"):
            // value goes in as a state and comes back as a real-world value; 'psfr' below runs the
            // opposite way. A caller that needs the original number must keep its own copy.
            value = alg->StateToRealWorld(index, value);
            return eNoErr;
        case S("prwv"):
            value = alg->GetParamRealWorld(index);
            return eNoErr;
        case S("psfr"):
            value = alg->RealWorldToState(index, value);
            return eNoErr;
        case kPrivate:
            return alg->GetPluginInfo_double_Private(value, arg);
        default:
            return alg->GetPluginInfo_double(selector, value, arg);
        }
    });
}

int GetPluginInfo_float(PluginInstance& instance, uint32_t selector, float& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("moir"):
            value = alg->GetMinOutInRatio();
            return eNoErr;
        case S("xoir"):
            value = alg->GetMaxOutInRatio();
            return eNoErr;
        case kPrivate:
            return alg->GetPluginInfo_float_Private(value, arg);
        default:
            // The algorithm's own operation gets 0 in place of arg, while the private hook above
            // gets arg itself. An algorithm that needs the argument has to be reached through
            // 'prvt'.
            return alg->GetPluginInfo_float(selector, value, 0);
        }
    });
}

int GetPluginInfo_int32_t(PluginInstance& instance, uint32_t selector, int32_t& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        if (selector == S("Ctrl") || selector == S("upnt")) {
            // The selected controller needs a GUI that is ready, while the point test is content
            // with a GUI that exists. Both answer eGUINotReady when their condition fails.
            CStandardGUI_X* gui = selector == S("Ctrl") ? ReadyGUI(instance) : instance.GUI();
            if (gui == nullptr)
                return eGUINotReady;
            if (selector == S("Ctrl")) {
                value = gui->GetSelectedController();
                return eNoErr;
            }
            if (PointAt(arg) == nullptr)
                return eMemNullPointer;
            value = gui->InsideWhichControl(*PointAt(arg));
            return eNoErr;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        // Named values: the first rows answer 0 whatever the look-up says.
        struct {
            // One row ties a selector to the name under which the algorithm keeps the value. A
            // further number of this kind needs just a row, as long as it is stored as 4 bytes,
            // the size NamedValue asks for.
            uint32_t selector;
            const char* key;
            // True hands the result of the look-up to the caller, so a failed look-up can be told
            // from a stored value.
            bool passResult;
        } static const kNamed[] = {
            {S("cOfs"), "coefs:offset", false},    {S("dlay"), "through_delay", false},
            {S("gncf"), "coefs:num", false},       {S("istm"), "inputs:stem", false},
            {S("maxr"), "samplerate:max", false},  {S("ostm"), "outputs:stem", false},
            {S("sOfs"), "states:offset", false},   {S("sstm"), "sidechain_inputs:stem", false},
            {S("tail"), "tail:length", false},     {S("inpu"), "inputs:num", true},
            {S("mnch"), "channels:num:max", true}, {S("nsci"), "sidechain_inputs:num", true},
            {S("outp"), "outputs:num", true},
        };
        // The table is searched before the switch, so a selector listed here would never reach a
        // case below or the algorithm's own operation.
        for (const auto& row : kNamed)
            if (row.selector == selector) {
                const int32_t result = NamedValue(*alg, row.key, value);
                return row.passResult ? result : eNoErr;
            }
        switch (selector) {
        case S("aois"):
            // The argument is a size, not an index, and is cut to 32 bits before the call.
            value = alg->GetActualOutInSize(int32_t(arg));
            return eNoErr;
        case S("CLfM"):
            // As with 'csfr' for doubles, value is both the input and the place for the answer.
            return alg->ControlLedStateFromMap(int32_t(arg), value, value);
        case S("IfrN"):
            // The argument is the address of the control's name, so null is refused before the
            // search by name.
            if (TextAt(arg) == nullptr)
                return eMemNullPointer;
            value = alg->GetAutomationControlIndexByName(TextAt(arg));
            return eNoErr;
        case kPrivate:
            return alg->GetPluginInfo_int32_t_Private(value, arg);
        default:
            return alg->GetPluginInfo_int32_t(selector, value, arg);
        }
    });
}

int GetPluginInfo_size_t(PluginInstance& instance, uint32_t selector, size_t& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // The size of the automation structure does not depend on the algorithm, so a host can ask
        // for it on an instance without one. It belongs to the structure that 'caui' fills in
        // GetPluginInfo_struct.
        if (selector == S("cais")) {
            value = kControllerAutomationInfoVer9Size;
            return eNoErr;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("FcPC"): {
            Preset::CPresetsManager* manager = alg->GetPresetsManager();
            // An algorithm may have no presets manager; the reply is then an error, not a count of
            // 0.
            if (manager == nullptr)
                return eMemNullPointer;
            value = manager->GetNumFactoryPresets();
            return eNoErr;
        }
        case S("LPrm"): {
            // The algorithm works on a 32-bit id while value is a size_t, so a local stands
            // between them. It starts from the caller's value, cut to 32 bits, and is copied back
            // even when the call fails; with 64-bit sizes 0x100000005 goes in as 5.
            uint32_t id = uint32_t(value);
            const int32_t result = alg->ControlLeadParamID(int32_t(arg), id);
            value = id;
            return result;
        }
        case S("pifn"):
            if (TextAt(arg) == nullptr)
                return eMemNullPointer;
            value = alg->GetParamIDFromName(TextAt(arg));
            return eNoErr;
        case kPrivate:
            return alg->GetPluginInfo_size_t_Private(value, arg);
        default:
            return alg->GetPluginInfo_size_t(selector, value, arg);
        }
    });
}

int GetPluginInfo_struct(PluginInstance& instance, uint32_t selector, void* data, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        // The first switch guards the cases below that write through data. A new case that does so
        // must be listed here too. For the private hook and unknown selectors data goes on
        // untested, so a null pointer can reach the algorithm.
        switch (selector) {
        case S("caui"):
        case S("deli"):
        case S("grda"):
        case S("MInf"):
        case S("PmRq"):
        case S("reqR"):
            if (data == nullptr)
                return eMemNullPointer;
            break;
        default:
            break;
        }
        switch (selector) {
        case S("caui"):
            // data carries no type, so the caller must supply a block of exactly the structure
            // that belongs to the selector. Nothing here can check its size.
            return alg->GetControlAutomationInfo(static_cast<ControllerAutomationInfoVer9*>(data));
        case S("deli"):
            return alg->GetDelayInfo(*static_cast<ZCDelayInfo*>(data));
        case S("grda"): {
            ZCGraphDataBase* graph = alg->GetParamGraphData(uint32_t(arg));
            // Copies the pointer, not the graph: data must have room for one pointer, and the
            // graph still belongs to whoever owned it before. The bytes are copied as they are, so
            // data needs no special alignment. A null graph is delivered as a null pointer with
            // eNoErr, so the caller has to test it.
            std::memcpy(data, &graph, sizeof(graph));
            return eNoErr;
        }
        case S("MInf"):
            alg->GetMeterManager().GetMeterInfo(uint32_t(arg), *static_cast<TolvaMeterInfo*>(data));
            return eNoErr;
        case S("PmRq"):
            return alg->GetProcessMemoryRequest(static_cast<ProcessMemory::ZSProcessMemoryRequest*>(data));
        case S("reqR"):
            return alg->GetDSPReqRes(static_cast<ProcessMemory::SDSPReqRes*>(data));
        case kPrivate:
            return alg->GetPluginInfo_struct_Private(data, arg);
        default:
            return alg->GetPluginInfo_struct(selector, data, arg);
        }
    });
}

int GetPluginInfo_uint32_t(PluginInstance& instance, uint32_t selector, uint32_t& value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // These three need a ready GUI, even 'rgpr', whose count comes from the algorithm. For
        // that one a missing GUI is therefore reported before a missing algorithm.
        if (selector == S("gCon") || selector == S("selc") || selector == S("rgpr")) {
            CStandardGUI_X* gui = ReadyGUI(instance);
            if (gui == nullptr)
                return eGUINotReady;
            if (selector == S("gCon"))
                value = gui->GetNumGUIControllers();
            else if (selector == S("selc"))
                value = gui->GetNumSelectedControllers();
            else if (cALGORITHM* alg = instance.Algorithm())
                value = uint32_t(alg->GetNumRegisteredParamsForControl(int32_t(arg)));
            else
                return eMemNullPointer;
            return eNoErr;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        // Two selectors for one number, the count of automation controllers.
        case S("aCon"):
        case S("cont"):
            value = uint32_t(alg->GetNumAutomationControllers());
            return eNoErr;
        case S("byps"):
            // The argument is an id that the meter manager turns into an index. The same letters
            // ask for the bypass state in GetPluginInfo_bool, so the function called decides the
            // meaning.
            value = alg->GetMeterManager().GetMeterIndex(uint32_t(arg));
            return eNoErr;
        case S("Metr"):
            value = alg->GetMeterManager().GetNumMeters();
            return eNoErr;
        case S("Orrt"):
            value = alg->GetOptimalRefreshRate();
            return eNoErr;
        case kPrivate:
            return alg->GetPluginInfo_uint32_t_Private(value, arg);
        default:
            return alg->GetPluginInfo_uint32_t(selector, value, arg);
        }
    });
}

int GetPluginInfo_ZCFixedString(PluginInstance& instance, uint32_t selector, ZCFixedStringBase& text, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // The name is kept in the instance's own description, so it can be read without an
        // algorithm.
        if (selector == S("sPFN")) {
            text = instance.info.compProcCodeDesc.GetProcessFuncName();
            return eNoErr;
        }
        // Needs a GUI but no algorithm. The reply of the GUI is passed on, so a path that could
        // not be found is reported as the GUI reports it.
        if (selector == S("icnf")) {
            CStandardGUI_X* gui = instance.GUI();
            return gui != nullptr ? gui->GetPathToIconFile(text) : eGUINotReady;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("algT"):
            text = alg->GetAlgType().Text();
            return eNoErr;
        case S("cost"): {
            // Only a starting value: text is written after a successful look-up, so the question
            // marks do not reach the caller on an error.
            ZCFourCC code("????");
            const int32_t result = alg->GetIndexedChunkID(int32_t(arg), code);
            if (result == eNoErr)
                text = code.Text();
            return result;
        }
        case S("FcPN"): {
            // The argument is the preset's index. A host gets the number of presets from 'FcPC' in
            // GetPluginInfo_size_t.
            Preset::CPresetsManager* manager = alg->GetPresetsManager();
            return manager != nullptr ? manager->GetFactoryPresetName(unsigned(arg), text) : eMemNullPointer;
        }
        case S("pcbk"):
            text = alg->GetProcessCodeBinaryKey();
            return eNoErr;
        case S("sAlL"):
            // The argument is the wanted length of the name; 'sAlN' gives the name without such a
            // limit.
            alg->GetAlgNameOfLength(int32_t(arg), text);
            return eNoErr;
        case S("sAlN"):
            text = alg->GetAlgName();
            return eNoErr;
        case S("smpn"):
            alg->GetMidiPortName(int32_t(arg), text);
            return eNoErr;
        case S("spsc"):
            text = alg->GetPreScanString();
            return eNoErr;
        case S("sPTP"): {
            // The path is built in a local and turned into native form only on success, so text
            // stays as it was when there is no path.
            FM::ZCStPath path;
            const int32_t result = alg->GetPathToNativeProcessDLL(path);
            if (result == eNoErr)
                text = path.GetNativePathString();
            return result;
        }
        case kPrivate:
            return alg->GetPluginInfo_ZCFixedString_Private(text, arg);
        default:
            return alg->GetPluginInfo_ZCFixedString(selector, text, arg);
        }
    });
}

// Reads the categories of one sub-type from the 'DAEFlags' resource. The XML is parsed into a
// tree, elements that list other sub-types are cut out, and the rest is turned into
// PlugInCategory_type records. These go into block back to back, so its size divided by the record
// size is their number. On an error block is not touched.
int GetPluginCategories(ZTResContainerType* container, ZCFourCC subType, Utils::ZCStMemObj& block)
{
    return Detail::NoThrowCode([&]() -> int {
        RM::ZCStRes resource(container, "DAEFlags", int16_t(1000));
        int code = eNoErr;
        // IsValid can fail without setting a code; eRMResNotFound then takes its place, so the
        // caller never gets eNoErr for a resource that was not there.
        if (!resource.IsValid(code))
            return code != eNoErr ? code : eRMResNotFound;
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        const int built =
            builder.BuildFromSingleBuffer(static_cast<const char*>(resource.GetResData()), resource.GetResSize());
        if (built != eNoErr)
            return built;
        // Only the first level is filtered by the sub-type.
        const ZCFixedString<4> wantedType = subType.Text();
        // A reference, so the cuts below change the tree itself and ReadCategoriesFromXML sees
        // only what is left.
        XML::CXMLElement::SubElementVec& subs = root.GetSubElements();
        // The index moves on only when an element is kept. After an erase the next one slides into
        // the same place: with A, B, C and B removed at 1, C is at 1 and is looked at next.
        // Advancing there too would skip it.
        for (size_t i = 0; i < subs.size();) {
            ZCFixedString<255> listed;
            // An element goes only when it has a SubComp list that lacks the wanted type. One
            // without the attribute stays, whatever the sub-type. The type may stand anywhere in
            // the list, as this is a plain text search.
            if (subs[i] != nullptr && subs[i]->GetAttrib("SubComp", listed) &&
                listed.find(wantedType.c_str()) == ZCFixedStringBase::npos) {
                // The vector holds bare pointers, so erasing the entry alone would leak the
                // element.
                delete subs[i];
                subs.erase(subs.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
        std::vector<PlugInCategory_type> categories;
        PlugInCategory_type::ReadCategoriesFromXML(root, categories);
        // No category left after the filter counts as an error, so a successful call yields at
        // least one record.
        if (categories.empty())
            return eGenericErr;
        block = Utils::ZCStMemObj(categories.data(), uint32_t(categories.size() * sizeof(PlugInCategory_type)));
        return eNoErr;
    });
}

// Finds the container for the other overload. The bundle is tried first and the module's own
// resources second; the sub-type comes from the instance's description, so no algorithm is needed.
int GetPluginCategories(PluginInstance& instance, Utils::ZCStMemObj& block)
{
    return Detail::NoThrowCode([&]() -> int {
        // The bundle around the module; a module outside a bundle carries its own resources.
        RM::ZCStResContainer bundle(instance.Module());
        if (bundle.IsValid())
            return GetPluginCategories(bundle.GetResContainerRef(), instance.info.componentSubType, block);
        RM::ZCStResContainer own(instance.Module(), ZCResContainerInfo::eNativeModuleOfBundle);
        // When both fail, the bundle's error is reported in preference, and eMemNullPointer stands
        // in if it has none. The caller thus gets an error code either way.
        if (!own.IsValid())
            return bundle.GetError() != eNoErr ? bundle.GetError() : eMemNullPointer;
        return GetPluginCategories(own.GetResContainerRef(), instance.info.componentSubType, block);
    });
}

int GetPluginInfo_ZCStMemObj(PluginInstance& instance, uint32_t selector, Utils::ZCStMemObj& block, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // Answered from the resources alone, before the test for an algorithm, so a host can ask
        // for categories on an instance without one.
        if (selector == S("pcat"))
            return GetPluginCategories(instance, block);
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("AlgR"):
            // The resource selectors differ just in name and number of the key. The look-up and
            // its error code come from the algorithm.
            return alg->GetPluginResource(ZCResKey("AlgXML", int16_t(1001)), block);
        case S("daef"):
            return alg->GetPluginResource(ZCResKey("DAEFlags", int16_t(1000)), block);
        case S("XPGT"):
            // The argument is added to the base number, so 2 asks for resource 1002. The sum is
            // cut to 16 bits, which leaves arguments from 0 to 31767 intact.
            return alg->GetPluginResource(ZCResKey("PageTable", int16_t(1000 + arg)), block);
        case S("pcmX"):
            return alg->GetProcessCodeManagerMemObj(block);
        case kPrivate:
            return alg->GetPluginInfo_ZCStMemObj_Private(block, arg);
        default:
            return alg->GetPluginInfo_ZCStMemObj(selector, block, arg);
        }
    });
}

// Works in three stages: GUI selectors are finished first, then the reply for a missing algorithm
// is settled, then the value is set. Past the second stage alg is not null, which the last switch
// relies on.
int SetPluginInfo_bool(PluginInstance& instance, uint32_t selector, bool value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        switch (selector) {
        case S("dsac"):
        case S("gemc"):
        case S("gerc"):
        case S("gued"):
        case S("stxt"): {
            CStandardGUI_X* gui = instance.GUI();
            if (gui == nullptr)
                return eGUINotReady;
            // Gives null when the GUI has no edit modes or has some of another class. The three
            // editor selectors then do nothing and still answer eNoErr. Of the five selectors here
            // only 'stxt' looks at value; for the others the call itself is the command.
            auto* modes = dynamic_cast<CTolvaEditModes_X*>(gui->GetEditModes());
            if (selector == S("dsac"))
                gui->DeSelectAllControls();
            else if (selector == S("stxt"))
                gui->SetIsDirectText(value);
            else if (modes != nullptr && selector == S("gemc"))
                modes->SetGUIEditorMode_Move();
            else if (modes != nullptr && selector == S("gerc"))
                modes->SetGUIEditorMode_Resize();
            else if (modes != nullptr && selector == S("gued"))
                modes->ExitGUIEditorMode();
            return eNoErr;
        }
        default:
            break;
        }
        cALGORITHM* alg = instance.Algorithm();
        // For these six a missing algorithm is no error: the setting is dropped and the reply is
        // eNoErr, so a host may send them early but has to repeat them once there is an algorithm.
        // A new case in the last switch gets eMemNullPointer unless it is added to this list.
        switch (selector) {
        case S("hufp"):
        case S("nlpc"):
        case S("ntrl"):
        case S("sofp"):
        case S("spcl"):
        case S("utfm"):
            if (alg == nullptr)
                return eNoErr;
            break;
        default:
            if (alg == nullptr)
                return eMemNullPointer;
        }
        switch (selector) {
        case S("hufp"):
            alg->SetHostUsesFirstPreset(value);
            return eNoErr;
        case S("nlpc"):
            alg->SetNotifyOnLinkedParams(value);
            return eNoErr;
        case S("ntrl"):
            alg->SetNotifyTouchReleaseOnPresetLoad(value);
            return eNoErr;
        case S("sofp"):
            alg->SetPluginInfo_bool_Private(value, arg);
            return eNoErr;
        case S("spcl"):
            alg->SetStartingPresetChunkLoad(value);
            return eNoErr;
        case S("utfm"):
            alg->SetPresetMenuFlag(value);
            return eNoErr;
        case kPrivate:
            return alg->SetPluginInfo_bool_Private(value, arg);
        default:
            // arg is not passed on; the algorithm's operation gets 0.
            return alg->SetPluginInfo_bool(selector, value, 0);
        }
    });
}

// Has no case for 'prvt', so that selector takes the default way with the unknown ones and reaches
// the algorithm together with its code and arg.
int SetPluginInfo_c_str(PluginInstance& instance, uint32_t selector, const char* text, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("dskn"):
            alg->SetDefaultSkin(text);
            return eNoErr;
        case S("lfps"):
        case S("rfcp"): {
            Preset::CPresetsManager* manager = alg->GetPresetsManager();
            if (manager == nullptr)
                return eMemNullPointer;
            // The manager works on the public face of an algorithm, so a wrapper is made for the
            // length of the call. It holds no algorithm of its own.
            const CPublicAlg pub(alg);
            if (selector == S("rfcp")) {
                // The argument is the address of a one-byte flag, not the flag itself, so false
                // has to be sent as a pointer to a zero byte. Null is refused.
                const unsigned char* flag = reinterpret_cast<const unsigned char*>(arg);
                if (flag == nullptr)
                    return eMemNullPointer;
                return manager->ReadFactoryPresetFromFile(pub, text, *flag != 0, false);
            }
            const int result = manager->LoadFactoryPresetToPluginByName(pub, text, false);
            // A loaded preset changes parameters, so the DSP coefficients are brought up to date
            // through UpdateAlg. After a failed load they are left alone, and the load's error
            // goes back to the caller.
            if (result == eNoErr)
                pub.UpdateAlg();
            return result;
        }
        case S("sacs"):
            return alg->SetAutomatableControlStr(text, int32_t(arg));
        default:
            return alg->SetPluginInfo_c_str(selector, text, arg);
        }
    });
}

int SetPluginInfo_double(PluginInstance& instance, uint32_t selector, double value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("raba"):
            alg->SetTrimModeRatio(value);
            return eNoErr;
        case S("temp"): {
            // Only the tempo is known here; the resolution and both parts of the time signature
            // are set to -1. A host that has the full set sends it with 'musp' through
            // SetPluginInfo_struct.
            ZCMusicInfo info;
            info.m_Resolution = -1.0f;
            info.m_Tempo = value;
            info.m_TimeSigDenominator = -1.0f;
            info.m_TimeSigNumerator = -1.0f;
            alg->SetMusicInfo(info);
            return eNoErr;
        }
        case kPrivate:
            return alg->SetPluginInfo_double_Private(value, arg);
        default:
            return alg->SetPluginInfo_double(selector, value, 0);
        }
    });
}

int SetPluginInfo_int32_t(PluginInstance& instance, uint32_t selector, int32_t value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        // Lower case throughout, unlike 'cOfs' and 'sOfs', which read offsets in
        // GetPluginInfo_int32_t. Mixing up the spelling leads to the default case, not to this
        // setter.
        case S("cofs"):
            alg->SetCoefsOfs(value);
            return eNoErr;
        case S("sofs"):
            alg->SetStatesOfs(value);
            return eNoErr;
        case S("ehip"):
            alg->SetEnableHostInterruptPtr(value);
            return eNoErr;
        case S("dhip"):
            alg->SetDisableHostInterruptPtr(value);
            return eNoErr;
        case S("sdly"):
            // The one named setting here whose setter reports a result; the four above answer
            // eNoErr once they have an algorithm.
            return alg->SetDelay(value);
        case kPrivate:
            return alg->SetPluginInfo_int32_t_Private(value, arg);
        default:
            return alg->SetPluginInfo_int32_t(selector, value, 0);
        }
    });
}

int SetPluginInfo_size_t(PluginInstance& instance, uint32_t selector, size_t value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("lfpi"): {
            Preset::CPresetsManager* manager = alg->GetPresetsManager();
            if (manager == nullptr)
                return eMemNullPointer;
            const CPublicAlg pub(alg);
            // Same steps as 'lfps' in SetPluginInfo_c_str, but the preset is chosen by index. The
            // index is cut to unsigned, and whether such a preset exists is left to the manager,
            // whose reply decides if the coefficients are updated.
            const int result = manager->LoadFactoryPresetToPluginByIndex(pub, unsigned(value));
            if (result == eNoErr)
                pub.UpdateAlg();
            return result;
        }
        case kPrivate:
            return alg->SetPluginInfo_size_t_Private(value, arg);
        default:
            return alg->SetPluginInfo_size_t(selector, value, 0);
        }
    });
}

int SetPluginInfo_struct(PluginInstance& instance, uint32_t selector, void* data, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        // These four read through data at once, so null is refused for them. Private and unknown
        // selectors get data as it came, null included. A new case that reads data belongs in this
        // list.
        const bool known =
            selector == S("exbf") || selector == S("musp") || selector == S("prss") || selector == S("tcda");
        if (known && data == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("exbf"):
            // data must be the address of a whole std::vector of sEXT_BUFF, not of its first
            // element. The cast cannot notice a wrong type, so host and library have to be built
            // with the same vector layout.
            return alg->SetExtBuffInfo(*static_cast<const std::vector<ProcessMemory::sEXT_BUFF>*>(data));
        case S("musp"):
            alg->SetMusicInfo(*static_cast<const ZCMusicInfo*>(data));
            return eNoErr;
        case S("prss"):
            return alg->SetCurrentProcessor(*static_cast<const SProcessorSpec*>(data));
        case S("tcda"):
            alg->SetTimeCodeData(*static_cast<sTolvaTimeCodeType*>(data));
            return eNoErr;
        case kPrivate:
            return alg->SetPluginInfo_struct_Private(data, arg);
        default:
            return alg->SetPluginInfo_struct(selector, data, 0);
        }
    });
}

int SetPluginInfo_uint32_t(PluginInstance& instance, uint32_t selector, uint32_t value, intptr_t arg)
{
    return Detail::NoThrowCode([&]() -> int {
        // Selecting a control concerns the GUI alone and is handled before the algorithm is asked
        // for. The GUI's reply is passed on.
        if (selector == S("sctr")) {
            CStandardGUI_X* gui = instance.GUI();
            return gui != nullptr ? gui->SelectControl(value) : eGUINotReady;
        }
        cALGORITHM* alg = instance.Algorithm();
        if (alg == nullptr)
            return eMemNullPointer;
        switch (selector) {
        case S("side"):
            return alg->SetSideChainNum(int32_t(value));
        case kPrivate:
            return alg->SetPluginInfo_uint32_t_Private(value, arg);
        default:
            return alg->SetPluginInfo_uint32_t(selector, value, 0);
        }
    });
}

// Knows a single question, 'size' with 'stat'. The selectors are tested before the pointers, so an
// unknown pair gives eGenericErr even without an algorithm. The answer is the number of states
// times the DSP word size: 10 states with a word size of 4 give 40.
int GetPluginInfo_deprecated(PluginInstance& instance, uint32_t selector, uint32_t sub, int* out)
{
    if (selector != S("size") || sub != S("stat"))
        return eGenericErr;
    cALGORITHM* alg = instance.Algorithm();
    if (alg == nullptr || out == nullptr)
        return eMemNullPointer;
    *out = alg->GetStatesNum() * alg->GetDSPWordSize();
    return eNoErr;
}

// Knows only 'mrge', and unknown selectors get eUnknownOldSetting before the GUI is looked at. The
// two unnamed arguments are ignored.
int SetPluginInfo_deprecated(PluginInstance& instance, uint32_t selector, uint32_t, int, char* data)
{
    if (selector != S("mrge"))
        return eUnknownOldSetting;
    CStandardGUI_X* gui = instance.GUI();
    if (gui == nullptr)
        return eGUINotReady;
    return Detail::NoThrowCode([&] {
        // data serves as a switch: a pointer that is not null turns the setting on and null turns
        // it off. What it points to is not read here.
        gui->SetEmbededGraphicManager(data != nullptr);
        return eNoErr;
    });
}

TOLVA_END_NAMESPACE
