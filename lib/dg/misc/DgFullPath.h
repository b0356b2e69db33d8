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

//! Node i of path, hidden children included.
__attribute__((no_sanitize("vptr"))) inline SoNode* dgFullNode(const SoPath* path, int i)
{
    return static_cast<const SoFullPath*>(path)->getNode(i);
}

//! The child index of node i of path, hidden children included.
__attribute__((no_sanitize("vptr"))) inline int dgFullIndex(const SoPath* path, int i)
{
    return static_cast<const SoFullPath*>(path)->getIndex(i);
}

//! A new path (count 0) with every node of path, hidden children included.
inline SoPath* dgCopyFullPath(const SoPath* path)
{
    SoPath* copy = new SoPath(dgFullNode(path, 0));
    for (int i = 1; i < dgFullLength(path); i++) copy->append(dgFullIndex(path, i));
    return copy;
}

#endif
