#include "libvraxo/VraxoMix.h"

namespace VraxoMix {

void mixSaturating(Sample* out, const Sample* in, long count, float scale, float divisor)
{
    // |out| <= 32768 and |scale * in / divisor| <= 32768 for the weights the
    // sources allow, so the sum fits an int before it is clamped; written as
    // plain selects so that the compiler vectorises the loop.
    for (long i = 0; i < count; ++i) {
        float v = static_cast<float>(out[i]) + (scale * static_cast<float>(in[i])) / divisor;
        int t = static_cast<int>(v);
        t = t < -32768 ? -32768 : t;
        t = t > 32767 ? 32767 : t;
        out[i] = static_cast<Sample>(t);
    }
}

}  // namespace VraxoMix
