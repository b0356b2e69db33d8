/*
 * Measures a camera against the objects along a data path and later computes where it should stand
 * in a rebuilt scene. The constructor stores, for each path prefix found in the scene, the camera
 * position minus the object's centre. getPositionInfo resolves the saved path again, picks the
 * deepest usable prefix and adds its offset to the centre the object has now. Both go through
 * scenePath and centerOf, so the two centres are measured alike.
 */
#include "lib/dg/misc/DgLocationState.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCamera.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvSafePath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgLocationState.cpp,v 1.1 $");

namespace {

// The scene path (referenced, the caller's) of the first n entries of
// path under root, or null.
SoPath* scenePath(DvPath* path, unsigned n, SoNode* root)
{
    DvPath* prefix = new DvPath(n);
    prefix->ref();
    for (unsigned i = 0; i < n; i++) prefix->addEntry(path->getEntry(i));
    DgDvPathToSoPathAction action;
    action.setDvPath(prefix);
    action.apply(root);
    SoPath* result = action.getSoPath();
    // The action goes away on return, so the path needs a reference of its own to survive it; the
    // caller releases it.
    if (result) result->ref();
    prefix->unref();
    return result;
}

SbVec3f centerOf(SoPath* path)
{
    SoGetBoundingBoxAction action(SbViewportRegion{});
    action.apply(path);
    return action.getBoundingBox().getCenter();
}

}  // namespace

DgLocationState::DgLocationState()
    : _path(nullptr), _offsets(nullptr), _position(0.0f, 0.0f, 0.0f), _valid(nullptr)
{
}

DgLocationState::DgLocationState(DvPath* path, SoNode* root, SoCamera* camera) : DgLocationState()
{
    _position = camera->position.getValue();
    _orientation = camera->orientation.getValue();
    if (!path) return;
    _path = new DvSafePath(path);
    _path->ref();
    allocateOffsets();
    for (unsigned i = 0; i < _path->getLength(); i++) {
        SoPath* found = scenePath(path, i + 1, root);
        if (!found) continue;
        // For example, a camera at (0,0,10) and a centre at (0,0,2) give the offset (0,0,8); if
        // the centre is later at (5,0,2), the camera goes to (5,0,10).
        _offsets[i] = _position - centerOf(found);
        _valid[i] = true;
        found->unref();
    }
}

DgLocationState::~DgLocationState()
{
    if (_path) _path->unref();
    delete[] _offsets;
    delete[] _valid;
}

void DgLocationState::allocateOffsets()
{
    // The path must be set before this runs, since its length sizes both arrays; every entry
    // starts as not measured.
    const unsigned n = _path->getLength();
    _offsets = new SbVec3f[n];
    _valid = new bool[n];
    for (unsigned i = 0; i < n; i++) {
        _offsets[i].setValue(0.0f, 0.0f, 0.0f);
        _valid[i] = false;
    }
}

const SbVec3f& DgLocationState::getOffset(unsigned i, bool& valid) const
{
    FATAL_ASSERT(_path && i < _path->getLength());
    valid = _valid[i];
    return _offsets[i];
}

void DgLocationState::convertCenter(SbVec3f&, SbVec3f, SoPath*) {}

SbBool DgLocationState::getDvPath(DvPathEntry* top, DvPath*& live, int& lost)
{
    live = nullptr;
    lost = 0;
    if (!_path) return TRUE;
    live = _path->getDvPath(top);
    lost = int(_path->getLength()) - int(live->getLength());
    return TRUE;
}

SbBool DgLocationState::getPositionInfo(DvPathEntry* top, SoNode* root, DvPath*& live, int& lost,
                                        SbVec3f& position, SbRotation& orientation)
{
    if (!_path) {
        position = _position;
        orientation = _orientation;
        live = nullptr;
        lost = 0;
        return TRUE;
    }
    getDvPath(top, live, lost);
    // The search starts at the last entry that still resolves. With four saved entries of which
    // three resolve, lost is 1 and i starts at 2; if that entry has no offset, i drops to 1 and
    // the prefix of two entries is used.
    int i = int(live->getLength()) - 1;
    while (i >= 0 && !_valid[i]) i--;
    if (i < 0) return FALSE;
    SoPath* found = scenePath(live, unsigned(i) + 1, root);
    if (!found) return FALSE;
    SbVec3f center = centerOf(found);
    // This runs before the offset is added, so an override can move the centre that the camera is
    // placed against.
    convertCenter(center, _position, found);
    found->unref();
    position = _offsets[i] + center;
    orientation = _orientation;
    return TRUE;
}
