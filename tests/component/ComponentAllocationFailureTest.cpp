#include "component/CProcessCodeManager.h"
#include "component/TolvaComponentInfo.h"
#include "files/ZCStRes.h"
#include "foundation/UtilsDLL.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZCDate.h"
#include "foundation/ZCRunCommandLine.h"
#include "foundation/ZCTimer.h"
#include "support/AllocationSweep.h"
#include "support/TestEnvironment.h"
#include "xml/CXMLElement.h"

#include "ComponentFixtures.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace TOLVA_NAMESPACE;
using tolva_test::FailAllocations;

namespace {

const char* const kFirst = R"(<ProcessXML>
  <SubComponent><SubComponentType>ab??</SubComponentType>
    <ProcessCodeMatch><thng>comp</thng>
      <ProcessCodeDescriptionID>Base</ProcessCodeDescriptionID>
      <ProcessCodeDescriptionID final="yes">Native</ProcessCodeDescriptionID>
    </ProcessCodeMatch>
  </SubComponent>
  <ProcessCodeDescription ID="Base">
    <ProcessorFamily>x86</ProcessorFamily>
    <CanRunOn><ProcessorSpecific>Generic</ProcessorSpecific><CycleCount>100</CycleCount></CanRunOn>
    <ExternalReq><memSpace>XMEM</memSpace><theSize>16</theSize><accessCount>2</accessCount></ExternalReq>
  </ProcessCodeDescription>
</ProcessXML>)";
const char* const kSecond = R"(<ProcessXML>
  <ProcessCodeDescription ID="Native"><ProcessFunctionName>NativeProcessWithALongName</ProcessFunctionName>
  </ProcessCodeDescription>
</ProcessXML>)";

} // namespace

TEST(ComponentAllocationFailure, EveryRefusedAllocationBecomesACode)
{
    const std::string bundle =
        tolva_test::MakeBundle("NoMemory", {{"ProcessXML/1000.xml", kFirst}, {"ProcessXML/1001.xml", kSecond}});
    TolvaComponentInfo info;
    info.componentType = ZCFourCC("comp");
    info.componentSubType = ZCFourCC("abcd");
    CProcessCodeManager loaded;
    {
        RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
        ASSERT_EQ(loaded.ReadProcCodeDescForComponent(info, container), eNoErr);
        ASSERT_EQ(loaded.ProcCodeDescs().size(), 1u);
    }

    const tolva_test::AllocationCase cases[] = {
        {"process code descriptions",
         [&](long n) {
             RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
             CProcessCodeManager manager;
             TolvaComponentInfo wanted(info);
             FailAllocations fail(n);
             return manager.ReadProcCodeDescForComponent(wanted, container);
         }},
        {"filtered resource",
         [&](long n) {
             RM::ZCStResContainer container(FM::ZCStPath(bundle.c_str()), 0);
             XML::CXMLElement* tree = nullptr;
             FailAllocations fail(n);
             return GetAndFilterXMLResourceByComponentInfo(container, ZCResKey("ProcessXML", "1000"), info, tree);
         }},
        {"writers",
         [&](long n) {
             XML::CXMLElement manager("Manager", ""), component("Component", "");
             FailAllocations fail(n);
             if (!loaded.WriteToXML(&manager))
                 return eMemNewFailed;
             return Write_TolvaComponentInfo_ToXML(info, &component) ? eNoErr : eMemNewFailed;
         }},
        {"child process",
         [&](long n) {
             Utils::ZCRunCommandLine run;
             const std::vector<std::string> arguments{"an_argument_long_enough_to_allocate"};
             FailAllocations fail(n);
             return run.RunWithOptions("/bin/echo", arguments, 5000, true, false);
         }},
        {"module",
         [&](long n) {
             FM::ZCStPath path(TOLVA_PROCESS_FULL), back;
             ZTNativeDLLRefType* module = nullptr;
             FailAllocations fail(n);
             int err = Utils::LoadDLL(path, module);
             if (err == eNoErr)
                 err = Utils::GetPathToOpenDLL(module, back);
             Utils::ReleaseDLL(module);
             return err;
         }},
        {"version text",
         [&](long n) {
             FM::ZCStPath path(TOLVA_PROCESS_FULL);
             ZCFixedString<63> text;
             FailAllocations fail(n);
             return Utils::GetVersionString(path, text, false);
         }},
        {"timer",
         [&](long n) {
             Utils::ZTTimerRef timer = 0;
             FailAllocations fail(n);
             const int err = Utils::StartTimer(
                 0.5, [](intptr_t) {}, 0, timer);
             Utils::StopTimer(timer);
             return err;
         }},
        {"date",
         [&](long n) {
             FailAllocations fail(n);
             Utils::ZCDate date(2024, 2, 29);
             date.add_months(1);
             return date.GetError();
         }},
    };
    for (const tolva_test::AllocationCase& c : cases)
        tolva_test::SweepAllocationFailures(c);
}

// A child started without waiting is either refused before it starts or kept
// for reaping: a refused run never leaves a started child behind.
TEST(ComponentAllocationFailure, RefusedForgottenRunStartsNoChild)
{
    const std::string marker = tolva_test::MakeTempDir("forget") + "/started";
    for (long n = 0; n < 200; ++n) {
        std::remove(marker.c_str());
        Utils::ZCRunCommandLine run;
        const std::vector<std::string> arguments{marker};
        int err = eNoErr;
        {
            FailAllocations fail(n);
            err = run.RunWithOptions("/usr/bin/touch", arguments, 0, false, false);
            if (!FailAllocations::Refused()) {
                EXPECT_EQ(err, eNoErr);
                break;
            }
        }
        if (err != eNoErr) {
            usleep(100 * 1000);
            EXPECT_FALSE(boost::filesystem::exists(marker)) << "a child ran after code " << err << " with " << n;
        }
    }
}
