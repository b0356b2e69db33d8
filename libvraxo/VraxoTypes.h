// Sample type and return codes shared by every class of libvraxo.
#ifndef LIBVRAXO_VRAXOTYPES_H
#define LIBVRAXO_VRAXOTYPES_H

#include <cstdint>

//! One 16-bit signed sample in native byte order; channels interleaved.
typedef int16_t Sample;

//! Failure result of the library's operations.
#define VRAXO_ERROR (-1)
//! Refused because of the connection state.
#define VRAXO_CONNECTION_STATE (-2)

#endif
