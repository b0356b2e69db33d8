#include "lib/dv/misc/DvName.h"

#include "lib/dv/misc/DvQuarkTable.h"
#include "platform/base/FatalAssert.h"

DvQuarkTable& DvName::table()
{
    // Built on first use, so that names made by other modules' static
    // initialisers find it; destroyed at normal exit.
    static DvQuarkTable names;
    return names;
}

const char* DvName::getUniqueString(const char* text)
{
    const char* unique = table().add(text);
    FATAL_ASSERT(unique != nullptr);
    return unique;
}

// Build the table before main, as the library's start-up expects.
static const DvName startupName("?");
