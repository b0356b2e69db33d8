// Steps the edit-list operations share; private to the edit list.
#ifndef MOVIE_MODEL_MVEDITLISTSTEPS_H
#define MOVIE_MODEL_MVEDITLISTSTEPS_H

#include "movie/internal/MVeditList.h"

//! A free segment with its three values; null with 2004.
MVeditSegment* __mvEL_NewSegment(int64_t duration, int64_t dirTime, float rate);
void __mvEL_FreeSegment(MVeditSegment* segment);
//! Moves the cursor to the segment that holds `time`; never fails.
void __mvEL_SeekToTime(MVeditList* list, int64_t time);
void __mvEL_SeekToHead(MVeditList* list);
void __mvEL_SeekToTail(MVeditList* list);
//! True when the cursor is the head/tail segment at the head position.
bool __mvEL_AtHead(const MVeditList* list);
//! Track time the cursor segment covers (the offset at the head, 0 at the tail).
int64_t __mvEL_CursorDuration(const MVeditList* list);
//! Links `segment` in front of `before`.
void __mvEL_LinkBefore(MVeditSegment* segment, MVeditSegment* before);
//! Unlinks and frees a segment; the total shrinks by its duration.
void __mvEL_RemoveSegment(MVeditList* list, MVeditSegment* segment);
//! Splits the cursor segment at `time` inside it; the cursor then starts
//! at `time`. 0, or -1 with 2004.
int __mvEL_SplitAtCursor(MVeditList* list, int64_t time);
//! Before an edit at a time inside the offset: the offset becomes a leading
//! empty edit, so nothing is linked behind the chain's end. 0 or -1.
int __mvEL_OffsetToEmptyEdit(MVeditList* list, int64_t time);
//! Directory time that `duration` track units at `rate` advance:
//! rate x duration x directory scale / track scale, in single precision.
float __mvEL_DirAdvance(const MVeditList* list, float rate, int64_t duration);

#endif
