// Holder of a source file's revision text: each file builds one from its RCS
// $Id line so the text is part of the program; the object keeps nothing.
#ifndef RCSID_H
#define RCSID_H

class RCSId {
public:
    //! Takes the revision text and ignores it.
    explicit RCSId(const char* revision);
};

#endif
