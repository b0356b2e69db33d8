// The time ruler: a bar standing for the whole movie, the document's global
// selection over it and a marker at the current time. A press moves the
// current time, a drag selects, Shift extends the selection. The static
// picture lives in a background pixmap so that moving the marker repaints
// only the columns that changed.
#ifndef KINETROPE_TIMELINE_TIMELINE_H
#define KINETROPE_TIMELINE_TIMELINE_H

#include <X11/Xlib.h>

#include <cstdint>

#include "kinetrope/timeline/TimelineUI.h"

class Composition;

//! The ruler of the transport panel.
class Timeline : public TimelineUI {
public:
    //! Builds the widgets on parent for the document (not owned).
    Timeline(const char* name, Widget parent, Composition* document);
    //! No widgets and no document.
    explicit Timeline(const char* name);
    ~Timeline() override;
    const char* className() override;

    void afterRealizeHook() override;
    //! Follows a time announced elsewhere (MediaTime_CBStruct*, may be null).
    virtual void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Repaints the whole ruler.
    virtual void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Repaints the background for a movie whose tracks or length changed.
    virtual void newTrackStructure_CB(VkCallbackObject* caller, void* clientData, void* callData);

    //! The column of time t (in scale) on a movie of duration in durationScale.
    virtual int timeToXValue(int64_t t, uint32_t scale, int64_t duration, uint32_t durationScale);
    //! The movie time (movie scale) at column x, snapped to a frame when
    //! the movie has images.
    virtual int64_t xValueToTime(int x);

    //! The column the marker was last drawn at (-1 before).
    int markerX() const { return _markerX; }
    int64_t currentTime() const { return _currentTime; }
    uint32_t currentTimeScale() const { return _currentTimeScale; }
    bool isReady() const { return _ready; }

    static const char* const currentTimeChangedCallback;
    static const char* const selectionChangedCallback;

protected:
    void expose(XEvent* event) override;
    void resize() override;
    void mouseDown(XEvent* event) override;
    void mouseDrag(XEvent* event) override;
    void mouseRelease(XEvent* event) override;
    virtual void allocBackgroundPixmap();
    virtual void buildBackgroundPixmap();
    virtual void showView(int x, int y, int width, int height);
    virtual void showCurrentTime();
    virtual void setupColors();
    virtual void setupFonts();
    virtual void setupGC();

private:
    //! The five colours the ruler looks up by resource name.
    enum ColorIndex {
        BASIC_BACKGROUND,
        CHECK_COLOR,
        RADIO_COLOR,
        FIELD_BACKGROUND,
        TEXT_FOREGROUND,
        COLOR_COUNT
    };

    Pixmap storedPixmap() const;
    void freeBackgroundPixmap();
    int columnOf(int64_t t, uint32_t scale);
    int64_t movieDuration();
    uint32_t movieScale();
    int64_t clampToMovie(int64_t t);
    void clearSelections();
    void setCurrent(int64_t t);
    void announceTime();

    GC _gc = nullptr;
    XColor _colors[COLOR_COUNT] = {};
    XFontStruct* _font = nullptr;
    uint16_t _width = 0;
    Composition* _document = nullptr;
    int64_t _anchor = 0;
    int64_t _currentTime = 0;
    uint32_t _currentTimeScale = 600;
    int _markerX = -1;
    bool _dragging = false;
    bool _ready = false;
};

#endif
