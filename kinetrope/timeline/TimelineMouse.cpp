// Presses and drags on the ruler: moving the current time and selecting.
#include <algorithm>

#include "kinetrope/document/Composition.h"
#include "kinetrope/timeline/Timeline.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "movie/api/MVtime.h"

void Timeline::clearSelections()
{
    // The callers have already checked that _document is set.
    _document->setGlobalSelection(nullptr);
    for (int i = 0; i < _document->getNumTracks(); ++i) _document->setTrackSelection(i, nullptr);
}

void Timeline::setCurrent(int64_t t)
{
    _currentTime = t;
    _currentTimeScale = movieScale();
}

void Timeline::announceTime()
{
    MediaTime_CBStruct payload{_currentTime, _currentTimeScale, false};
    callCallbacks(currentTimeChangedCallback, &payload);
}

void Timeline::mouseDown(XEvent* event)
{
    if (!_document) return;
    _dragging = true;
    int64_t t = clampToMovie(xValueToTime(event->xbutton.x));
    _anchor = t;
    uint32_t scale = movieScale();
    // The old time in the movie's scale: a selection from it must be comparable.
    int64_t old = _currentTimeScale == 0
                      ? 0
                      : mvConvertTime(_currentTime, static_cast<int32_t>(_currentTimeScale),
                                      static_cast<int32_t>(scale));
    bool changed = false;
    // Compared by column, so a press on the marker itself keeps the exact current time.
    if (columnOf(t, scale) != _markerX) {
        setCurrent(t);
        changed = true;
    }
    // With no selection both ends are the old current time, and Shift extends from there. The ends
    // must be read before clearSelections drops the selection.
    int64_t start = old, end = old;
    if (MediaSelection* s = _document->getGlobalSelection()) {
        start = s->GetSelectionStart();
        end = start + s->GetSelectionDuration();
    }
    clearSelections();
    if (event->xbutton.state & ShiftMask) {
        // The anchor is the end that stays put for the drag that may follow. With 100 to 200
        // selected, Shift at 50 gives 50 to 200 anchored at 200; Shift at 150 gives 100 to 150
        // anchored at 100.
        if (t <= start) {
            _document->setGlobalSelection(new MediaSelection(t, end - t, scale));
            _anchor = end;
        } else {
            _document->setGlobalSelection(new MediaSelection(start, t - start, scale));
            _anchor = start;
        }
    }
    // Sent after setCurrent, because newSelection_CB repaints the marker from _currentTime; the
    // ruler ignores the time announcement that follows while _dragging is set.
    callCallbacks(selectionChangedCallback, nullptr);
    if (changed) announceTime();
}

void Timeline::mouseDrag(XEvent* event)
{
    if (!_document || !_dragging) return;
    // Motion compression: only the latest position counts.
    XEvent later;
    int x = event->xmotion.x;
    unsigned state = event->xmotion.state;
    while (XCheckWindowEvent(event->xmotion.display, event->xmotion.window, Button1MotionMask,
                             &later)) {
        x = later.xmotion.x;
        state = later.xmotion.state;
    }
    uint32_t scale = movieScale();
    int64_t t = clampToMovie(xValueToTime(x));
    if (columnOf(t, scale) == _markerX) return;
    if (!(state & ShiftMask)) clearSelections();
    if (t == _anchor) {
        // Back at the anchor: nothing selected, and the views are told so.
        _document->clearAllSelections();
        callCallbacks(selectionChangedCallback, nullptr);
        return;
    }
    int64_t start, duration;
    if (t > _anchor) {
        t +=
            static_cast<int64_t>(scale / _document->getImageRate());  // the frame under the pointer
        start = _anchor;
        duration = t - _anchor;
    } else {
        // Swapping the ends keeps the duration positive: from anchor 300 back to 120 selects 180
        // units from 120.
        start = t;
        duration = _anchor - t;
    }
    auto* range = new MediaSelection(start, duration, scale);
    // With Shift held the earlier selection is still set and is joined to the range; otherwise
    // clearSelections has already removed it.
    _document->setGlobalSelection(range->GetUnion(_document->getGlobalSelection()));
    delete range;
    setCurrent(t);
    callCallbacks(selectionChangedCallback, nullptr);
    announceTime();
}

// From here mouseDrag does nothing and newCurrentTime_CB takes announced times again.
void Timeline::mouseRelease(XEvent*) { _dragging = false; }
