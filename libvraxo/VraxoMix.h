// The mixing step of the server, kept apart so that it can be measured.
#ifndef LIBVRAXO_VRAXOMIX_H
#define LIBVRAXO_VRAXOMIX_H

#include "libvraxo/VraxoTypes.h"

namespace VraxoMix {

//! Ways the step can run; every one gives the same samples.
enum class Kernel {
    Portable,  //!< plain loop, divides each sample
    Avx2Fma,   //!< eight samples at once, the quotient through a reciprocal
};

//! out[i] += scale * in[i] / divisor in single precision, truncated toward
//! zero and saturated to 16 bits, for count samples; the fastest kernel the
//! CPU has.
void mixSaturating(Sample* out, const Sample* in, long count, float scale, float divisor);

//! True when the CPU runs the kernel.
bool hasKernel(Kernel kernel);
//! mixSaturating through one kernel (which the CPU must have).
void mixSaturatingWith(Kernel kernel, Sample* out, const Sample* in, long count, float scale,
                       float divisor);

//! The AVX2 kernel over whole groups of 16 samples; returns how many it mixed.
//! For a divisor that is a whole number from 1 to 2048 only.
long mixSaturatingAvx2Fma(Sample* out, const Sample* in, long count, float scale, float divisor);

}  // namespace VraxoMix

#endif
