// The atom readers of a QuickTime movie atom, shared by the files that
// hold them. Each takes the cursor of the atom just begun (and the record
// it fills) and leaves the atom read to its end; the caller ends it.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTATOMS_H
#define MOVIE_FORMATS_QUICKTIME_MVQTATOMS_H

#include <memory>

#include "movie/formats/quicktime/MVqtAtomCursor.h"
#include "movie/formats/quicktime/MVqtRecords.h"

//! Reads atoms until the storage ends and answers the last 'moov' met
//! (none: 2003). Other top-level atoms are skipped by seeking.
std::unique_ptr<MVqtMovieInfo> __mvQT_ReadTopLevel(MVqtReadContext& in);

void ReadHdlrAtom(MVqtReadContext& in, MVqtAtomCursor* atom, MVqtHandler* handler);
void ReadDinfAtom(MVqtReadContext& in, MVqtAtomCursor* atom, MVqtTrackInfo* track);
void ReadStblAtom(MVqtReadContext& in, MVqtAtomCursor* atom, MVqtTrackInfo* track);
//! The fields of an image description entry, whose header gave `format`.
void ReadVideoDescAtom(MVqtReadContext& in, MVqtAtomCursor* atom, uint32_t format,
                       MVqtImageDesc* desc);

//! Replaces every ':' by '/'.
void __mvQT_ColonsToSlashes(std::string* text);

#endif
