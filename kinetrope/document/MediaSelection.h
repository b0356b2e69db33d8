// A selected stretch of a movie: a start and a duration counted in a time
// scale (units per second). The range is closed: start to start + duration.
#ifndef KINETROPE_DOCUMENT_MEDIASELECTION_H
#define KINETROPE_DOCUMENT_MEDIASELECTION_H

#include <cstdint>

//! An unchangeable selection value; always made on the heap.
class MediaSelection final {
public:
    //! A selection of start and duration in timeScale units per second.
    MediaSelection(int64_t start, int64_t duration, int64_t timeScale);
    //! A copy of other's range (its link is not copied).
    explicit MediaSelection(const MediaSelection* other);
    //! Frees this selection alone, never the ones it links to.
    ~MediaSelection() = default;

    MediaSelection(const MediaSelection&) = delete;
    MediaSelection& operator=(const MediaSelection&) = delete;

    //! The first time unit.
    virtual int64_t GetSelectionStart();
    //! The length in the same units.
    virtual int64_t GetSelectionDuration();
    //! Units per second.
    virtual int64_t GetSelectionTimeScale();
    //! Writes start and duration converted to timeScale (nearest values);
    //! answers 1 when they are exact, else 0.
    virtual int GetSelectionInTimeScale(int64_t timeScale, int64_t* start, int64_t* duration);
    //! 1 when time (in timeScale) lies in the closed range, else 0.
    virtual int IsTimeInSelection(int64_t time, int64_t timeScale);
    //! The following selection of a list (never linked: always null).
    virtual MediaSelection* GetNextMediaSelection();
    //! Not computed: always null.
    virtual MediaSelection* GetIntersection(MediaSelection* other);
    //! A new selection covering both (caller owns), or null when the scales
    //! differ or the ranges are apart; a copy of this one when other is null.
    virtual MediaSelection* GetUnion(MediaSelection* other);
    //! A new copy of this selection (caller owns).
    virtual MediaSelection* GetContainingMediaSelection();

private:
    int64_t _start;
    int64_t _duration;
    int64_t _timeScale;
    MediaSelection* _next = nullptr;
};

#endif
