// Which vector instructions the converters may use on this CPU.
#ifndef PLATFORM_CL_CLCPU_H
#define PLATFORM_CL_CLCPU_H

//! Which code a converter runs: the fastest the CPU has, or a slower one
//! (tests compare them).
enum class ClKernel { Best, Sse2, Plain };

//! Whether the CPU runs AVX2 (the converters' fastest kernels).
inline bool clCpuHasAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

#endif
