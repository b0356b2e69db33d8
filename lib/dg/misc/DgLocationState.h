// A viewpoint remembered in terms of the data: the camera's position and
// orientation, the data path of what the user was looking at and, for
// every prefix of that path, where the camera stood relative to the object
// the prefix names, so that the camera can be put back at the same place
// relative to the deepest object still there after the scene was rebuilt.
// It is written as one line of text and read back.
#ifndef DGLOCATIONSTATE_H
#define DGLOCATIONSTATE_H

#include <Inventor/SbLinear.h>

#include <cstdio>

class DvPath;
class DvPathEntry;
class DvSafePath;
class SoCamera;
class SoNode;
class SoPath;

//! A remembered viewpoint.
class DgLocationState {
public:
    //! The camera's position and orientation, and path (may be null)
    //! measured against the scene under root.
    DgLocationState(DvPath* path, SoNode* root, SoCamera* camera);
    virtual ~DgLocationState();
    DgLocationState(const DgLocationState&) = delete;
    DgLocationState& operator=(const DgLocationState&) = delete;

    //! Where the camera should go now: relative to the deepest object of
    //! the path resolved from top that has an offset. live (count 0, the
    //! caller's) and lost are set whatever the result; FALSE when no
    //! object of the path is found.
    SbBool getPositionInfo(DvPathEntry* top, SoNode* root, DvPath*& live, int& lost, SbVec3f& position,
                           SbRotation& orientation);
    //! The saved path resolved from top (null without one) and the number
    //! of its entries that no longer resolve.
    SbBool getDvPath(DvPathEntry* top, DvPath*& live, int& lost);

    //! Writes the text form (one line, no line end).
    void saveToFile(FILE* file) const;
    //! Reads the text form at s (advanced); a new state, or null.
    static DgLocationState* restoreFromString(char*& s);

    const SbVec3f& getPosition() const { return _position; }          //!< the camera position
    const SbRotation& getOrientation() const { return _orientation; }  //!< the camera orientation
    DvSafePath* getPath() const { return _path; }                      //!< the saved path, or null
    //! Offset i (camera minus object centre); valid tells whether it was measured.
    const SbVec3f& getOffset(unsigned i, bool& valid) const;

protected:
    //! An empty state, for the readers.
    DgLocationState();
    //! Reads the text at s into state (empty); FALSE when it is not acceptable.
    static SbBool restoreFromStringInternal(char*& s, DgLocationState* state);
    //! Adjusts an object centre found in the current scene before the
    //! saved offset is added; here unchanged.
    virtual void convertCenter(SbVec3f& center, SbVec3f savedPosition, SoPath* path);

    DvSafePath* _path;       //!< referenced, or null
    SbVec3f* _offsets;       //!< one per path entry, or null
    SbVec3f _position;       //!< camera position
    SbRotation _orientation; //!< camera orientation
    bool* _valid;            //!< one per path entry, or null

private:
    //! Makes the offset arrays for the path's entries.
    void allocateOffsets();
};

#endif
