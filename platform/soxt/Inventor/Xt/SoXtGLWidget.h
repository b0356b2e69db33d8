// A component holding two GLw drawing areas, one double- and one
// single-buffered, each with its own X window and direct GLX context; one of
// them is managed at a time.
#ifndef SOXT_GLWIDGET_H
#define SOXT_GLWIDGET_H

#include "Inventor/Xt/SoXtComponent.h"

#include <GL/glx.h>

//! Frame-buffer modes asked of the GL widget.
enum GLModes {
    SO_GLX_RGB = 0x01,
    SO_GLX_DOUBLE = 0x02,
    SO_GLX_ZBUFFER = 0x04,
    SO_GLX_OVERLAY = 0x08,
    SO_GLX_STEREO = 0x10
};

class SoXtGLWidget : public SoXtComponent {
public:
    ~SoXtGLWidget() override;

    //! The X window of the GL widget in use.
    Window getNormalWindow();
    //! The GLX context of the GL widget in use.
    GLXContext getNormalContext();
    //! The GL widget in use: the double-buffer widget when double-buffered, else the single one.
    Widget getNormalWidget();
    //! There are no overlay planes here: the overlay is drawn in the normal window.
    Window getOverlayWindow() { return 0; }
    GLXContext getOverlayContext() { return nullptr; }
    Widget getOverlayWidget() { return nullptr; }
    //! The visual of the GL widget in use.
    XVisualInfo* getNormalVisual();
    //! Switches between the double- and the single-buffer widget.
    virtual void setDoubleBuffer(SbBool onOrOff);
    SbBool isDoubleBuffer() const { return _doubleBuffer; }
    //! A 3-pixel border around the GL area.
    void setBorder(SbBool onOrOff);
    SbBool isBorder() const { return _border; }
    //! Whether expose redraws of a double-buffered window go straight to the front buffer.
    void setDrawToFrontBufferEnable(SbBool onOrOff) { _drawToFront = onOrOff; }
    SbBool isDrawToFrontBufferEnable() const { return _drawToFront; }
    //! The widget holding both GL widgets.
    Widget getGlxMgrWidget() const { return _glxMgr; }
    //! The double- and single-buffer widgets.
    Widget getDoubleBufferWidget() const { return _doubleWidget; }
    Widget getSingleBufferWidget() const { return _singleWidget; }
    //! Size of the GL area in pixels.
    SbVec2s getGlxSize() const { return _glxSize; }

protected:
    SoXtGLWidget(Widget parent = nullptr, const char* name = nullptr,
                 SbBool buildInsideParent = TRUE, int glModes = SO_GLX_RGB | SO_GLX_DOUBLE | SO_GLX_ZBUFFER,
                 SbBool buildNow = TRUE);
    //! Builds the manager form and both GL widgets under parent.
    Widget buildWidget(Widget parent);
    //! Draws the scene; the widget's context is current.
    virtual void redraw() = 0;
    //! Draws the overlay; nothing by default.
    virtual void redrawOverlay() {}
    //! Handles an input event of the GL widget.
    virtual void processEvent(XAnyEvent* event);
    //! Called once a context is made: enables the depth test.
    virtual void initGraphic();
    //! Called when the GL area changes size.
    virtual void sizeChanged(const SbVec2s& size) override;
    //! Called when the GL widget in use changes (buffering switched).
    virtual void widgetChanged(Widget newWidget);
    //! Makes the context of the GL widget in use current; false when it has no window yet.
    SbBool glxMakeCurrent();
    //! Ends a frame: swaps a double buffer, flushes a single one.
    void glxSwapBuffers();
    //! The Coin cache context id of the GL widget in use.
    uint32_t getCacheContext();
    //! Whether the redraw in progress was asked by an expose (front-buffer drawing applies).
    SbBool isExposeRedraw() const { return _exposeRedraw; }
    //! Takes the GL widget's size, calling sizeChanged when it differs.
    void updateGlxSize();
    //! Input events the GL widgets listen for.
    void setEventMask(EventMask mask);

private:
    struct GLArea;
    Widget makeGLWidget(Widget parent, bool doubleBuffer);
    GLArea* areaOf(Widget widget);
    GLArea* currentArea();
    static void ginitCB(Widget w, XtPointer client, XtPointer call);
    static void exposeCB(Widget w, XtPointer client, XtPointer call);
    static void resizeCB(Widget w, XtPointer client, XtPointer call);
    static void inputEH(Widget w, XtPointer client, XEvent* event, Boolean* cont);
    static void glDestroyedCB(Widget w, XtPointer client, XtPointer call);

    struct GLArea {
        Widget widget = nullptr;
        XVisualInfo* visual = nullptr;
        GLXContext context = nullptr;
        uint32_t cacheContext = 0;
    };
    int _glModes;
    SbBool _doubleBuffer;
    SbBool _border = FALSE;
    SbBool _drawToFront = TRUE;
    SbBool _exposeRedraw = FALSE;
    Widget _glxMgr = nullptr;
    Widget _doubleWidget = nullptr;
    Widget _singleWidget = nullptr;
    GLArea _double;
    GLArea _single;
    SbVec2s _glxSize = SbVec2s(0, 0);
    EventMask _eventMask;
};

#endif
