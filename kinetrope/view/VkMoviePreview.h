// The player's movie view: binds the document's movie to an OpenGL drawing
// area through the preview front end, turns playback events into time
// announcements, follows the transports' times, and lets a click play or
// stop and a drag jog through the movie.
#ifndef KINETROPE_VIEW_VKMOVIEPREVIEW_H
#define KINETROPE_VIEW_VKMOVIEPREVIEW_H

#include <GL/glx.h>

#include "kinetrope/view/MovieCursors.h"
#include "kinetrope/view/VkTimeBasedMediaPreview.h"
#include "movie/api/MVtypes.h"

struct MV2player;

//! The movie view.
class VkMoviePreview : public VkTimeBasedMediaPreview {
public:
    VkMoviePreview(const char* name, Widget parent, Composition* document, double zoom,
                   bool useHardware);
    VkMoviePreview(const char* name, Widget parent, const char* fileName, double zoom,
                   bool useHardware);
    ~VkMoviePreview() override;
    const char* className() override;

    void show() override;
    void hide() override;
    void afterRealizeHook() override;

    void getZoomBounds(double* minimum, double* maximum) override;
    void setZoom(double zoom) override;
    double getZoom() override;
    void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newSpeed_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newMediaContent_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void resize(Widget w, XtPointer callData) override;
    void gotoTimecode(const DMtimecode& timecode) override;
    void play(VkCallbackObject* caller, void* clientData, void* callData) override;
    void stop(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newTrackStructure_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newVolume_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData) override;

    //! Largest image width and displayed height, at least 160 x 120.
    virtual void getMovieSize(int* width, int* height);
    virtual void setPlaySpeed(double speed);
    virtual double getPlaySpeed();
    virtual void enableJogCursor(bool on);

    void setPlaySelectionOnly(bool on);
    void setPlayEveryFrame(bool on);
    void setPlayLoopMode(__MVloopmode mode);
    __MVloopmode getPlayLoopMode();
    void setPlayLoopLimit(int count);
    //! Unbinds and drops the drawing area; with rebind, makes both again.
    void destroyPlaybackInstance(bool rebind);

    // State the controller and tests read.
    bool isBound() const { return _bound; }
    bool isPlaying() const { return _playing; }
    MV2player* player() const { return _player; }
    //! The engine kind of the binding (0 software, 1 board, 2 no images), -1 unbound.
    int engineKind() const;
    bool watchesEvents() const { return _eventInput != 0; }
    Widget glWidget() const { return _glWidget; }
    const MovieCursors& cursors() const { return _cursors; }
    Cursor shownCursor() const { return _shownCursor; }
    //! The frame time scale: the image rate times 100.
    uint32_t frameTimeScale() const;

protected:
    virtual void create(Widget parent);
    virtual void createPlayer(bool useHardware, bool showVideo);
    virtual void createGlWidget(bool initNow);
    virtual void destroyGlWidget();
    virtual void updateTime(int64_t time, uint32_t scale);
    virtual void updateStop(int64_t time, uint32_t scale);
    virtual void expose(Widget w, XtPointer callData);
    virtual void ginit(Widget w, XtPointer callData);
    virtual void move(XEvent* event);
    virtual void mouseDown(XEvent* event);
    virtual void mouseDrag(XEvent* event);
    virtual void mouseRelease(XEvent* event);

private:
    static void exposeCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void resizeCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void ginitCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void moveCallback(Widget w, XtPointer clientData, XEvent* event, Boolean*);
    static void viewConfiguredCallback(Widget w, XtPointer clientData, XEvent* event, Boolean*);
    static void downCallback(Widget w, XtPointer clientData, XEvent* event, Boolean*);
    static void releaseCallback(Widget w, XtPointer clientData, XEvent* event, Boolean*);
    static void dragCallback(Widget w, XtPointer clientData, XEvent* event, Boolean*);
    static void handleMovieEvents(XtPointer clientData, int* fd, XtInputId* id);

    void init();
    void readEvents();
    //! Shows frame while stopped; the frames earlier seeks show meanwhile are
    //! not announced, so a time asked for is never taken back.
    void seek(int frame);
    void sizeDrawingArea();
    //! The largest image width and displayed height, 0 x 0 without images.
    void imageSize(int* width, int* height);
    void addMouseHandlers(Widget w);
    //! Centres the drawing area in the view.
    void centreDrawingArea();
    void showCursor(Cursor cursor);
    void removeEventInput();
    Widget shell() const;
    int64_t frameToDocumentTime(int frame);
    void showFrameError(int frame, int error);

    bool _playSelectionOnly;
    Widget _glWidget;
    GLXContext _glxContext;
    bool _softwareWhileHidden;
    MV2player* _player;
    bool _playing;
    bool _bound;
    double _minZoom;
    double _maxZoom;
    int _lastFrame;
    int _seekFrame;  //!< the frame a seek while stopped waits for, else -1
    XtInputId _eventInput;
    bool _useHardware;
    int _pendingFrame;
    short _downX;
    int _downFrame;
    bool _dragging;
    float _jogFramesPerPixel;
    int _jogEnabled;
    MovieCursors _cursors;
    Cursor _shownCursor;
    bool _cursorsMade;
    bool _frameErrorShown;  //!< an unreadable frame was told of since play started
};

#endif
