// libvraxo: sound sources mixed every 0.2 s by one server thread per
// process into the audio output, and sent to or received from other hosts.
// Include this header to use the library.
#ifndef LIBVRAXO_VRAXO_H
#define LIBVRAXO_VRAXO_H

#include "libvraxo/VraxoTypes.h"
#include "libvraxo/VraxoServer.h"
#include "libvraxo/VSound.h"
#include "libvraxo/VSoundBuffer.h"
#include "libvraxo/VSoundFile.h"
#include "libvraxo/VSoundInput.h"
#include "libvraxo/VSoundNetSource.h"
#include "libvraxo/VSoundCD.h"

#endif
