// Which vector path the kernels take on this processor. Every kernel has a
// plain path too; tests run each path the processor can execute.
#pragma once

namespace velorn {

enum class Isa { Plain, Avx2, Avx512 };

// Best path this processor supports (AVX-512 needs F, BW, VL and DQ),
// lowered by the environment variable VELORN_ISA ("avx2" or "plain"): a
// machine with AVX-512 then runs as one without, for measurements. A
// value naming a path the processor lacks, or anything else, is ignored.
Isa bestIsa();
bool isaSupported(Isa isa);
const char* isaName(Isa isa);

}  // namespace velorn
