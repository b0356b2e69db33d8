// Until the QuickTime format is part of the library, its image check
// accepts every setting the generic checks passed.
#include "movie/internal/MVquickTime.h"

int __mvCheckImageParamsQT(DMparams*)
{
    return 0;
}
