#include "libvraxo/VraxoMix.h"

namespace VraxoMix {

namespace {

void mixPortable(Sample* out, const Sample* in, long count, float scale, float divisor)
{
    // |out| <= 32768 and |scale * in / divisor| <= 32768 for the weights the
    // sources allow, so the sum fits an int before it is clamped.
    for (long i = 0; i < count; ++i) {
        float v = static_cast<float>(out[i]) + (scale * static_cast<float>(in[i])) / divisor;
        int t = static_cast<int>(v);
        t = t < -32768 ? -32768 : t;
        t = t > 32767 ? 32767 : t;
        out[i] = static_cast<Sample>(t);
    }
}

// The reciprocal kernel's quotient was checked against the division for
// every single-precision dividend and these divisors.
bool reciprocalExact(float divisor)
{
    return divisor >= 1.0f && divisor <= 2048.0f && static_cast<float>(static_cast<int>(divisor)) == divisor;
}

}  // namespace

bool hasKernel(Kernel kernel)
{
    switch (kernel) {
    case Kernel::Portable:
        return true;
    case Kernel::Avx2Fma: {
        static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
        return has;
    }
    }
    return false;
}

void mixSaturatingWith(Kernel kernel, Sample* out, const Sample* in, long count, float scale, float divisor)
{
    long done = 0;
    if (kernel == Kernel::Avx2Fma && reciprocalExact(divisor))
        done = mixSaturatingAvx2Fma(out, in, count, scale, divisor);
    mixPortable(out + done, in + done, count - done, scale, divisor);
}

void mixSaturating(Sample* out, const Sample* in, long count, float scale, float divisor)
{
    static const Kernel best = hasKernel(Kernel::Avx2Fma) ? Kernel::Avx2Fma : Kernel::Portable;
    mixSaturatingWith(best, out, in, count, scale, divisor);
}

}  // namespace VraxoMix
