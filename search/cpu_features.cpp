/*
 * Picks the widest vector path the processor supports, using the compiler's CPU checks.
 */
#include "search/cpu_features.h"

namespace velorn {

bool isaSupported(Isa isa)
{
    __builtin_cpu_init();
    switch (isa) {
    case Isa::Plain: return true;
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    case Isa::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    }
    return false;
}

Isa bestIsa()
{
    // Worked out on the first call only; later calls, from any thread, read the stored value.
    static const Isa best = isaSupported(Isa::Avx512) ? Isa::Avx512 : isaSupported(Isa::Avx2) ? Isa::Avx2 : Isa::Plain;
    return best;
}

}  // namespace velorn
