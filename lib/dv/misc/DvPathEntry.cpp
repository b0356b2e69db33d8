/*
 * Supplies the default behaviour of path entries: any place in a path is accepted, while
 * describing an entry or resolving a saved one fails an assertion unless the kind brings its own
 * version.
 */
#include "lib/dv/misc/DvPathEntry.h"

#include "lib/dv/misc/DvPath.h"

DV_BASE_SOURCE(DvPathEntry, DvBase, "PathEntry")

DvPathEntry::~DvPathEntry() {}

Boolean DvPathEntry::checkInPath(DvPath* path, unsigned index)
{
    FATAL_ASSERT(path->getEntry(index) == this);
    return true;
}

void DvPathEntry::getStringDescription(DvPath*, unsigned, char*&, char**&, unsigned&)
{
    // A kind without a description cannot be saved.
    FATAL_ASSERT_TEXT("FALSE");
}

Boolean DvPathEntry::checkParentInPath(DvPath* path, unsigned index, DvTypeId type)
{
    // Index 0 has no parent; testing it first keeps index-1 from wrapping around.
    return index > 0 && path->getEntry(index-1)->isSubClass(type);
}

Boolean DvPathEntry::convertDvSafePathEntry(DvSafePath*, DvPath*, DvPathEntry*)
{
    FATAL_ASSERT_TEXT("FALSE");
}

Boolean DvPathEntry::convertDvSafePathEntry(DvSafePath*, DvPath*, unsigned)
{
    FATAL_ASSERT_TEXT("FALSE");
}
