// Which vector path the kernels take on this processor. Every kernel has a
// plain path too; tests run each path the processor can execute.
#pragma once

namespace velorn {

enum class Isa { Plain, Avx2, Avx512 };

// Best path this processor supports (AVX-512 needs F, BW, VL and DQ).
Isa bestIsa();
bool isaSupported(Isa isa);

}  // namespace velorn
