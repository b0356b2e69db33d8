// The atom writers of a QuickTime movie atom, shared by the files that
// hold them. Each writes one whole atom at the write position.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTWRITEATOMS_H
#define MOVIE_FORMATS_QUICKTIME_MVQTWRITEATOMS_H

#include "movie/formats/quicktime/MVqtWriteContext.h"

struct MVdirList;
struct MVmovie;
struct MVtrack;

void WriteMoovAtom(MVqtWriteContext& out, MVmovie* movie);
void WriteStblAtom(MVqtWriteContext& out, MVtrack* track);
//! The directory list the tables describe: the track's, or in `scratch` an
//! empty view of it when the track shows none of its data.
MVdirList* __mvQT_WrittenDirList(MVtrack* track, MVdirList* scratch);
void WriteEdtsAtom(MVqtWriteContext& out, MVtrack* track);
//! Nine words from the library's matrix (the reader's conversion undone).
void WriteMatrix(MVqtWriteContext& out, const float matrix[3][3]);
//! `value` truncated, held within the signed 32-bit range.
int32_t __mvQT_Truncate(double value);

#endif
