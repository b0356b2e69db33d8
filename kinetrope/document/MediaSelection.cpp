/*
 * Holds a closed time range and answers questions about it, converting between time scales where
 * the caller's scale differs. Its values are set at construction and not changed afterwards, so
 * combining or copying gives a new object that the caller must delete. Conversions go through
 * convert(), which can round.
 */
#include "kinetrope/document/MediaSelection.h"

#include <algorithm>

#include "movie/api/MVtime.h"

namespace {
// The movie library converts in 32-bit scales: the low 32 bits are handed on.
// A zero source scale has no conversion; the time then stays as it is.
int64_t convert(int64_t time, int64_t from, int64_t to)
{
    if (static_cast<int32_t>(from) == 0) return time;
    return mvConvertTime(time, static_cast<int32_t>(from), static_cast<int32_t>(to));
}
}  // namespace

MediaSelection::MediaSelection(int64_t start, int64_t duration, int64_t timeScale)
    : _start(start), _duration(duration), _timeScale(timeScale)
{
}

MediaSelection::MediaSelection(const MediaSelection* other)
    : _start(other->_start), _duration(other->_duration), _timeScale(other->_timeScale)
{
}

int64_t MediaSelection::GetSelectionStart() { return _start; }

int64_t MediaSelection::GetSelectionDuration() { return _duration; }

int64_t MediaSelection::GetSelectionTimeScale() { return _timeScale; }

int MediaSelection::GetSelectionInTimeScale(int64_t timeScale, int64_t* start, int64_t* duration)
{
    if (timeScale == _timeScale) {
        *start = _start;
        *duration = _duration;
        return 1;
    }
    *start = convert(_start, _timeScale, timeScale);
    *duration = convert(_duration, _timeScale, timeScale);
    // Converting back shows whether anything was lost. From scale 600 to 30, 40 becomes 2 and
    // returns as 40, which is exact; 7 becomes 0 and returns as 0, so the answer is 0.
    if (convert(*start, timeScale, _timeScale) != _start) return 0;
    return convert(*duration, timeScale, _timeScale) == _duration ? 1 : 0;
}

int MediaSelection::IsTimeInSelection(int64_t time, int64_t timeScale)
{
    int64_t t = convert(time, timeScale, _timeScale);
    // Both ends count: start 10 with duration 5 includes 15.
    return (_start <= t && t <= _start + _duration) ? 1 : 0;
}

MediaSelection* MediaSelection::GetNextMediaSelection() { return _next; }

MediaSelection* MediaSelection::GetIntersection(MediaSelection*) { return nullptr; }

MediaSelection* MediaSelection::GetUnion(MediaSelection* other)
{
    if (!other) return new MediaSelection(this);
    if (other->_timeScale != _timeScale) return nullptr;
    MediaSelection* first = this;
    MediaSelection* second = other;
    if (other->_start <= _start) std::swap(first, second);
    int64_t firstEnd = first->_start + first->_duration;
    int64_t secondEnd = second->_start + second->_duration;
    // Ranges that just touch are joined: 0 to 10 and 10 to 20 give 0 to 20. With 11 as the second
    // start the answer is null.
    if (firstEnd < second->_start) return nullptr;
    // A second range inside the first keeps the first's end.
    int64_t end = std::max(firstEnd, secondEnd);
    return new MediaSelection(first->_start, end - first->_start, _timeScale);
}

MediaSelection* MediaSelection::GetContainingMediaSelection() { return new MediaSelection(this); }
