// Every node of a scene path. The toolkit counts a path only up to the
// first node whose children it takes for hidden (a chart's cells, a
// glyph's pick shape); its documented way to the whole path is to look at
// it as an SoFullPath, which adds no data or virtuals, though the
// sanitizer's type check cannot know that.
#ifndef DGFULLPATH_H
#define DGFULLPATH_H

#include <Inventor/SoFullPath.h>

//! The number of nodes of path, hidden children included.
__attribute__((no_sanitize("vptr"))) inline int dgFullLength(const SoPath* path)
{
    return static_cast<const SoFullPath*>(path)->getLength();
}

//! The last node of path, hidden children included.
__attribute__((no_sanitize("vptr"))) inline SoNode* dgFullTail(const SoPath* path)
{
    return static_cast<const SoFullPath*>(path)->getTail();
}

#endif
