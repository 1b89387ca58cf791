/*
 * Asks the processor which vector path it can run, lets the environment lower the answer, and
 * keeps the result for the whole process.
 */
#include "base/cpu_features.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace velorn {

bool isaSupported(Isa isa)
{
    __builtin_cpu_init();
    switch (isa) {
    case Isa::Plain: return true;
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    case Isa::Avx512:
        // Kernels built for this path may use instructions from all four sets, so a missing one
        // would fault.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    }
    return false;
}

const char* isaName(Isa isa)
{
    switch (isa) {
    case Isa::Avx512: return "avx512";
    case Isa::Avx2: return "avx2";
    case Isa::Plain: break;
    }
    return "plain";
}

namespace {

Isa detect()
{
    Isa best = isaSupported(Isa::Avx512) ? Isa::Avx512 : isaSupported(Isa::Avx2) ? Isa::Avx2 : Isa::Plain;
    if (const char* cap = std::getenv("VELORN_ISA")) {
        // Relies on Isa's ascending order: "avx2" on a Plain machine fails 1 < 0 and changes
        // nothing.
        for (const Isa lower : {Isa::Avx2, Isa::Plain})
            if (std::strcmp(cap, isaName(lower)) == 0 && static_cast<int>(lower) < static_cast<int>(best)) best = lower;
    }
    return best;
}

}  // namespace

Isa bestIsa()
{
    // Set once, on the first call, even when threads race; later changes to the variable go
    // unseen.
    static const Isa best = detect();
    return best;
}

}  // namespace velorn
