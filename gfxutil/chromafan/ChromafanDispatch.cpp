// Picks the kernels for this CPU. The probe runs once: cpuid can trap to the
// hypervisor on virtual machines, too slow to repeat for every video line.
#include "gfxutil/chromafan/ChromafanKernels.h"

#include <cpuid.h>

namespace gfxutil {

namespace {

// -1 until probed; every thread that races to probe stores the same value.
int gBestLevel = -1;

// Register state the OS saves (XCR0); needs OSXSAVE, which the caller checks.
unsigned long long readXcr0()
{
    unsigned eax, edx;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<unsigned long long>(edx) << 32) | eax;
}

ChromafanLevel probeLevel()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_SSSE3)) {
        return ChromafanLevel::Scalar;
    }
    const bool osSavesYmm = (ecx & bit_OSXSAVE) && (ecx & bit_AVX) && (readXcr0() & 6) == 6;
    if (osSavesYmm && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2)) {
        return ChromafanLevel::Avx2;
    }
    return ChromafanLevel::Ssse3;
}

} // namespace

ChromafanLevel chromafanBestLevel()
{
    int level = __atomic_load_n(&gBestLevel, __ATOMIC_RELAXED);
    if (level < 0) {
        level = static_cast<int>(probeLevel());
        __atomic_store_n(&gBestLevel, level, __ATOMIC_RELAXED);
    }
    return static_cast<ChromafanLevel>(level);
}

ChromafanKernel chromafanKernel4(ChromafanLevel level)
{
    switch (level) {
    case ChromafanLevel::Avx2: return chromafanExpand4Avx2;
    case ChromafanLevel::Ssse3: return chromafanExpand4Ssse3;
    case ChromafanLevel::Scalar: break;
    }
    return chromafanExpand4Scalar;
}

ChromafanKernel chromafanKernel3(ChromafanLevel level)
{
    switch (level) {
    case ChromafanLevel::Avx2: return chromafanExpand3Avx2;
    case ChromafanLevel::Ssse3: return chromafanExpand3Ssse3;
    case ChromafanLevel::Scalar: break;
    }
    return chromafanExpand3Scalar;
}

} // namespace gfxutil
