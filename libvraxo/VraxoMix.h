// The mixing step of the server, kept apart so that it can be measured.
#ifndef LIBVRAXO_VRAXOMIX_H
#define LIBVRAXO_VRAXOMIX_H

#include "libvraxo/VraxoTypes.h"

namespace VraxoMix {

//! out[i] += scale * in[i] / divisor in single precision, truncated toward
//! zero and saturated to 16 bits, for count samples.
void mixSaturating(Sample* out, const Sample* in, long count, float scale, float divisor);

}  // namespace VraxoMix

#endif
