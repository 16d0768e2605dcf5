// A drag request through a parameter registration ("MouseVertical",
// OffsetParamValue) against the algorithm's UpdateParamRequestState with the
// same state called directly, the stand-in's log off; both free the chain.
#include "algorithm/cALGORITHM.h"
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"
#include "files/ZCStPath.h"
#include "files/ZCStRes.h"
#include "gui/ZCParamRegistrationData.h"
#include "platform/PlatformHostShell.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

struct Fixture : tolva_bench::ParamBundle {
    Fixture() : ParamBundle("tolva-bench-reg-") {}
};

Fixture& Shared()
{
    // Built on the first call and shared by both benchmarks, so the state of parameter 0 carries
    // over from one to the other; each therefore sets it to 400 before timing.
    static Fixture fixture;
    return fixture;
}

void RegistrationOffset(benchmark::State& state)
{
    Fixture& f = Shared();
    tl::ZCRegisterInfo info(tl::eRegisterMouseVertical, nullptr);
    tl::ZCParamRegistrationData r(f.alg.get(), 0, true, info);
    // Negated before use, so the first offset is -300 and the next +300: from 400 the request goes
    // to 100 and back, and never drifts however many iterations run.
    double delta = 300.0;
    f.alg->UpdateParamRequestState(0, 400.0);
    for (auto _ : state) {
        delta = -delta;
        tl::ZTBufferChain* chain = r.OffsetParamValue(delta, tl::eRegisterMouseVertical, nullptr);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

void DirectRequestAnchor(benchmark::State& state)
{
    Fixture& f = Shared();
    f.alg->UpdateParamRequestState(0, 400.0);
    double next = 400.0;
    for (auto _ : state) {
        // Starting from 400, the first request is 100, the same sequence the offsets above
        // produce. Alternating means each request differs from the one before it.
        next = next == 100.0 ? 400.0 : 100.0;
        tl::ZTBufferChain* chain = f.alg->UpdateParamRequestState(0, next);
        benchmark::DoNotOptimize(chain);
        f.alg->FreeBuffers(chain);
    }
}

} // namespace

BENCHMARK(RegistrationOffset);
BENCHMARK(DirectRequestAnchor);

int main(int argc, char** argv)
{
    return tolva_bench::RunWithRatios(argc, argv, {{"RegistrationOffset", "DirectRequestAnchor"}});
}
