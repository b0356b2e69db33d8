// A track's edit list: the map from track time (when something plays) to
// directory time (where the stored media lies), as a circular chain of
// segments through a head/tail segment that holds the track's offset.
// Track and directory time share the list's time scale; every query moves
// the cursor, so nothing here is const.
#ifndef MOVIE_INTERNAL_MVEDITLIST_H
#define MOVIE_INTERNAL_MVEDITLIST_H

#include <cstdint>

struct MVtrack;

struct MVeditSegment {
    MVeditSegment* _next;
    MVeditSegment* _prev;
    int64_t _duration;  //!< track time covered
    int64_t _dirTime;   //!< directory time at its start; -1 an empty edit
    float _rate;        //!< directory units per track unit
};

struct MVeditList {
    MVtrack* _track;        //!< owner; not owned
    MVeditSegment _head;    //!< head/tail: its duration is the offset
    MVeditSegment* _cursor; //!< segment last visited
    int64_t _cursorTime;    //!< start of the cursor segment (0 or total at the head)
    int64_t _duration;      //!< offset plus every segment's duration
    int32_t _timeScale;
};

//! A new empty list; its scale is the track's preferred scale (0 for a list
//! made without a track). 0, or -1 (2004, or the track's error).
int __mvEL_Create(MVtrack* track, MVeditList** list);
//! Frees every segment and the list; a null list is ignored.
void __mvEL_Destroy(MVeditList* list);

int32_t __mvEL_GetTimeScale(const MVeditList* list);
//! Stores the scale; nothing is converted. 0.
int __mvEL_SetTimeScale(MVeditList* list, int32_t scale);
//! Total duration, offset included.
int64_t __mvEL_GetDuration(const MVeditList* list);
//! The empty stretch before the first segment; -1 with 2038 for a null list.
int64_t __mvEL_GetOffset(const MVeditList* list);
//! Sets the offset; the total changes by the difference. 0, or -1 with 2038.
int __mvEL_SetOffset(MVeditList* list, int64_t offset);
//! 1 when the list holds no segment (the offset does not count).
int __mvEL_IsEmpty(const MVeditList* list);
//! 1 when a segment is an empty edit.
int __mvEL_HasEmptyEdits(const MVeditList* list);

//! Directory time shown at `time`: -1 in an empty edit, the offset or past
//! the end; never more than the directory's duration.
int64_t __mvEL_GetDirTime(MVeditList* list, int64_t time);
//! Rate of the segment holding `time` (0.0 in the offset or past the end).
float __mvEL_GetScale(MVeditList* list, int64_t time);
//! Direction 1: start of the segment holding `time`; 0: its end. 0, or -1
//! with 2028 for another direction.
int __mvEL_GetAtomBoundary(MVeditList* list, int64_t time, int direction, int64_t* boundary);
//! The fields of the segment holding `time`. 0.
int __mvEL_GetAtomInfo(MVeditList* list, int64_t time, int64_t* duration, int64_t* dirTime,
                       float* rate);

//! Inserts a segment showing the directory from `dirTime` (-1: empty) at
//! `rate`; a gap before `time` becomes an empty edit, and a segment that
//! continues the one before it lengthens that one; a duration of 0 adds
//! nothing. 0, or -1 (2029 for a negative time or duration, 2004).
int __mvEL_Insert(MVeditList* list, int64_t time, int64_t duration, int64_t dirTime, float rate);
//! Removes [time, time + duration), cut at the end. 0, or -1 (2029 for a
//! negative time or duration).
int __mvEL_Delete(MVeditList* list, int64_t time, int64_t duration);
//! Stretches the segments of [time, time + duration) by `factor` (their rate
//! divides by it). 0, or -1 (2029 range, 2028 factor not above 0).
int __mvEL_Scale(MVeditList* list, int64_t time, int64_t duration, float factor);
//! Operation 1 multiplies, 2 divides every duration, the offset and the
//! total by `n`. 0, or -1 (2008 operation, 2045 division by 0).
int __mvEL_ScaleList(MVeditList* list, int operation, int32_t n);
//! Copies [source, source + duration) as it stands to `destination` in the
//! same list. 0, or -1 (2029 range).
int __mvEL_Copy(MVeditList* list, int64_t source, int64_t duration, int64_t destination);
//! Prints the list on standard error.
void __mvEL_Dump(const MVeditList* list);

#endif
