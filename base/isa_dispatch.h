// One kernel body compiled for every vector path, and the one place that
// picks the path at run time. Kernels are written once as plain loops the
// compiler vectorises (an always_inline body); what differs between paths
// is only the target they are compiled for.
//
//   VELORN_ISA_KERNEL(relaxRow, relaxRowBody)   defines relaxRow(isa, args...)
//   VELORN_BEGIN_AVX512 ... VELORN_END_TARGET    a region compiled for a path
//   pickIsa(isa, avx512, avx2, plain)            one of three per-path values
#pragma once

#include "base/cpu_features.h"

// The features each path needs; isaSupported checks the same ones.
#define VELORN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
#define VELORN_TARGET_AVX2 __attribute__((target("avx2")))
// The same as regions, for code that is included once per path (GCC; clang
// ignores the pragma and builds those regions for the baseline target).
#define VELORN_BEGIN_AVX512 _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f,avx512bw,avx512vl,avx512dq\")")
#define VELORN_BEGIN_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define VELORN_END_TARGET _Pragma("GCC pop_options")

namespace velorn {

template <typename T>
T pickIsa(Isa isa, T avx512, T avx2, T plain)
{
    switch (isa) {
    case Isa::Avx512: return avx512;
    case Isa::Avx2: return avx2;
    case Isa::Plain: break;
    }
    return plain;
}

}  // namespace velorn

// name(isa, args...) runs body(args...) compiled for isa's path. The body
// must be always_inline, so that each copy is vectorised for its target.
#define VELORN_ISA_KERNEL(name, body)                                                                      \
    template <typename... Args>                                                                            \
    VELORN_TARGET_AVX512 auto name##Avx512(Args... args)                                                   \
    {                                                                                                      \
        return body(args...);                                                                              \
    }                                                                                                      \
    template <typename... Args>                                                                            \
    VELORN_TARGET_AVX2 auto name##Avx2(Args... args)                                                       \
    {                                                                                                      \
        return body(args...);                                                                              \
    }                                                                                                      \
    template <typename... Args>                                                                            \
    auto name##Plain(Args... args)                                                                         \
    {                                                                                                      \
        return body(args...);                                                                              \
    }                                                                                                      \
    template <typename... Args>                                                                            \
    auto name(::velorn::Isa isa, Args... args)                                                             \
    {                                                                                                      \
        return ::velorn::pickIsa(isa, &name##Avx512<Args...>, &name##Avx2<Args...>, &name##Plain<Args...>)( \
            args...);                                                                                      \
    }
