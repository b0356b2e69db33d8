/*
 * Runs two GLw drawing areas inside one form and sends the events of the one in use to virtual
 * hooks. _doubleBuffer selects that area through currentArea, on which the getNormal accessors,
 * glxMakeCurrent and glxSwapBuffers all rely. Widgets and visuals are made in buildWidget, but a
 * context comes only with the GLw init callback, so until then the context is null and
 * glxMakeCurrent returns FALSE. Contexts and visuals are released either by the destructor or by
 * glDestroyedCB, whichever comes first, and clearing the GLArea keeps the other from releasing
 * them again.
 */
#include "Inventor/Xt/SoXtGLWidget.h"

#include "Inventor/Xt/SoXt.h"
#include "Inventor/Xt/SoXtGLwDrawingArea.h"

#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Xm/Form.h>
#include <Xm/Xm.h>

#include <initializer_list>

namespace {
const EventMask kDefaultInput = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                KeyPressMask | KeyReleaseMask | EnterWindowMask |
                                LeaveWindowMask;
}

SoXtGLWidget::SoXtGLWidget(Widget parent, const char* name, SbBool buildInsideParent, int glModes,
                           SbBool buildNow)
    : SoXtComponent(parent, name, buildInsideParent),
      _glModes(glModes),
      _doubleBuffer((glModes & SO_GLX_DOUBLE) != 0),
      _eventMask(kDefaultInput)
{
    setClassName("SoXtGLWidget");
    // A subclass that passes FALSE for buildNow has to call buildWidget and setBaseWidget itself.
    if (buildNow)
        setBaseWidget(buildWidget(getParentWidget()));
}

SoXtGLWidget::~SoXtGLWidget()
{
    Display* dpy = SoXt::getDisplay();
    for (GLArea* area : {&_double, &_single}) {
        // The widgets still exist at this point, since the base class destructor destroys them
        // afterwards. Removing the callbacks now keeps that later destruction from calling back
        // into this object.
        if (area->widget) {
            XtRemoveCallback(area->widget, GLwNginitCallback, ginitCB, this);
            XtRemoveCallback(area->widget, GLwNexposeCallback, exposeCB, this);
            XtRemoveCallback(area->widget, GLwNresizeCallback, resizeCB, this);
            XtRemoveCallback(area->widget, XmNdestroyCallback, glDestroyedCB, this);
            // XtAllEvents with True removes the handler whatever mask setEventMask last installed.
            XtRemoveEventHandler(area->widget, XtAllEvents, True, inputEH, this);
        }
        if (area->context) {
            // Let Coin free its display lists and textures while the context lives.
            if (area->widget && XtIsRealized(area->widget))
                glXMakeCurrent(dpy, XtWindow(area->widget), area->context);
            SoContextHandler::destructingContext(area->cacheContext);
            // The context is released first because GLX puts off destroying one that is still
            // current.
            glXMakeCurrent(dpy, None, nullptr);
            glXDestroyContext(dpy, area->context);
        }
        if (area->visual)
            XFree(area->visual);
        *area = GLArea();
    }
}

Widget SoXtGLWidget::buildWidget(Widget parent)
{
    _glxMgr = XtVaCreateManagedWidget(getWidgetName()[0] ? getWidgetName() : "SoXtRenderArea",
                                      xmFormWidgetClass, parent, nullptr);
    // Both areas are built up front and only one is managed, so switching the buffering later
    // needs no new widget or context.
    _doubleWidget = makeGLWidget(_glxMgr, true);
    _singleWidget = makeGLWidget(_glxMgr, false);
    // Without a GLX visual there is no GL widget: an empty area, after the error dialog.
    if (Widget current = _doubleBuffer ? _doubleWidget : _singleWidget)
        XtManageChild(current);
    return _glxMgr;
}

Widget SoXtGLWidget::makeGLWidget(Widget parent, bool doubleBuffer)
{
    Display* dpy = XtDisplay(parent);
    int attrs[16];
    int n = 0;
    // At most 11 of the 16 slots are filled: seven for colour, two for depth, one for double
    // buffering and the closing None. A size of 1 is a minimum, and GLX prefers the deepest colour
    // buffer it has.
    attrs[n++] = GLX_RGBA;
    attrs[n++] = GLX_RED_SIZE;
    attrs[n++] = 1;
    attrs[n++] = GLX_GREEN_SIZE;
    attrs[n++] = 1;
    attrs[n++] = GLX_BLUE_SIZE;
    attrs[n++] = 1;
    if (_glModes & SO_GLX_ZBUFFER) {
        attrs[n++] = GLX_DEPTH_SIZE;
        attrs[n++] = 16;
    }
    // Leaving GLX_DOUBLEBUFFER out restricts the choice to single-buffered visuals.
    if (doubleBuffer)
        attrs[n++] = GLX_DOUBLEBUFFER;
    attrs[n] = None;
    XVisualInfo* vi = glXChooseVisual(dpy, XScreenNumberOfScreen(XtScreen(parent)), attrs);
    // Returning before the GLArea is touched leaves its widget null, which the other methods test
    // for. The two areas are tried separately, so one can exist without the other.
    if (!vi) {
        SoXt::createSimpleErrorDialog(parent, const_cast<char*>("GL Error"),
                                      const_cast<char*>("No GLX visual for the render area."));
        return nullptr;
    }
    GLArea& area = doubleBuffer ? _double : _single;
    // The visual is kept because ginitCB needs it to create the context. The GLArea owns it and
    // frees it with XFree.
    area.visual = vi;
    Widget w = XtVaCreateWidget(doubleBuffer ? "GlxDoubleBufferWidget" : "GlxSingleBufferWidget",
                                glwMDrawingAreaWidgetClass, parent, GLwNvisualInfo, vi,
                                XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
                                XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
                                XmNtraversalOn, False, XmNwidth, 400, XmNheight, 400, nullptr);
    area.widget = w;
    XtAddCallback(w, GLwNginitCallback, ginitCB, this);
    XtAddCallback(w, GLwNexposeCallback, exposeCB, this);
    XtAddCallback(w, GLwNresizeCallback, resizeCB, this);
    XtAddCallback(w, XmNdestroyCallback, glDestroyedCB, this);
    XtAddEventHandler(w, _eventMask, False, inputEH, this);
    return w;
}

SoXtGLWidget::GLArea* SoXtGLWidget::areaOf(Widget widget)
{
    // The null test matters: an area that was never built has a null widget and would otherwise
    // match a null argument.
    if (widget && widget == _double.widget)
        return &_double;
    if (widget && widget == _single.widget)
        return &_single;
    return nullptr;
}

SoXtGLWidget::GLArea* SoXtGLWidget::currentArea()
{
    return _doubleBuffer ? &_double : &_single;
}

void SoXtGLWidget::ginitCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtGLWidget*>(client);
    GLArea* area = self->areaOf(w);
    // An existing context is kept, so a repeated init callback cannot leak it or change its cache
    // id.
    if (!area || area->context)
        return;
    Display* dpy = XtDisplay(w);
    // Xvfb refuses indirect contexts; each widget gets its own direct one.
    area->context = glXCreateContext(dpy, area->visual, nullptr, True);
    if (!area->context)
        return;
    // The context shares no display lists with another, so it needs a cache id of its own to keep
    // Coin from using lists that belong to a different context.
    area->cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
    GLXContext oldContext = glXGetCurrentContext();
    GLXDrawable oldDrawable = glXGetCurrentDrawable();
    glXMakeCurrent(dpy, XtWindow(w), area->context);
    self->initGraphic();
    if (w == self->getNormalWidget())
        self->updateGlxSize();
    // Realizing a widget can happen while another context is drawing, so that one is made current
    // again. If there was none, the new context stays current.
    if (oldContext)
        glXMakeCurrent(dpy, oldDrawable, oldContext);
}

void SoXtGLWidget::exposeCB(Widget w, XtPointer client, XtPointer call)
{
    auto* self = static_cast<SoXtGLWidget*>(client);
    auto* data = static_cast<GLwDrawingAreaCallbackStruct*>(call);
    if (w != self->getNormalWidget())
        return;
    // X sends exposes in runs and count tells how many still follow. For counts 2, 1, 0 only the
    // last one redraws, and it redraws the whole area.
    if (data && data->event && data->event->type == Expose && data->event->xexpose.count > 0)
        return;
    // The size is refreshed first so that sizeChanged has run before redraw draws with it.
    self->updateGlxSize();
    self->_exposeRedraw = TRUE;
    self->redraw();
    self->_exposeRedraw = FALSE;
}

void SoXtGLWidget::resizeCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtGLWidget*>(client);
    if (w != self->getNormalWidget())
        return;
    self->updateGlxSize();
}

// GLw reports resizes but not the first size: every entry point checks.
void SoXtGLWidget::updateGlxSize()
{
    Widget w = getNormalWidget();
    if (!w)
        return;
    Dimension width = 0, height = 0;
    XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
    SbVec2s size(static_cast<short>(width), static_cast<short>(height));
    // _glxSize starts at 0 by 0, so the first real size always reaches sizeChanged and repeated
    // calls with the same size cost nothing.
    if (size == _glxSize)
        return;
    // Stored before the hook runs, so an override that calls getGlxSize sees the new size.
    _glxSize = size;
    sizeChanged(size);
}

void SoXtGLWidget::inputEH(Widget, XtPointer client, XEvent* event, Boolean*)
{
    static_cast<SoXtGLWidget*>(client)->processEvent(reinterpret_cast<XAnyEvent*>(event));
}

void SoXtGLWidget::glDestroyedCB(Widget w, XtPointer client, XtPointer)
{
    auto* self = static_cast<SoXtGLWidget*>(client);
    GLArea* area = self->areaOf(w);
    if (!area)
        return;
    // Xt runs destroy callbacks before it destroys the window, so the context can still be made
    // current for Coin's clean-up.
    if (area->context) {
        Display* dpy = XtDisplay(w);
        if (XtIsRealized(w))
            glXMakeCurrent(dpy, XtWindow(w), area->context);
        SoContextHandler::destructingContext(area->cacheContext);
        glXMakeCurrent(dpy, None, nullptr);
        glXDestroyContext(dpy, area->context);
    }
    if (area->visual)
        XFree(area->visual);
    *area = GLArea();
    if (w == self->_doubleWidget)
        self->_doubleWidget = nullptr;
    if (w == self->_singleWidget)
        self->_singleWidget = nullptr;
}

Window SoXtGLWidget::getNormalWindow()
{
    Widget w = getNormalWidget();
    return (w && XtIsRealized(w)) ? XtWindow(w) : 0;
}

GLXContext SoXtGLWidget::getNormalContext()
{
    return currentArea()->context;
}

Widget SoXtGLWidget::getNormalWidget()
{
    return currentArea()->widget;
}

XVisualInfo* SoXtGLWidget::getNormalVisual()
{
    return currentArea()->visual;
}

uint32_t SoXtGLWidget::getCacheContext()
{
    return currentArea()->cacheContext;
}

void SoXtGLWidget::setDoubleBuffer(SbBool onOrOff)
{
    // Any nonzero value is reduced to TRUE, so the comparison below cannot take 2 and TRUE for
    // different modes.
    onOrOff = onOrOff ? TRUE : FALSE;
    if (onOrOff == _doubleBuffer)
        return;
    Widget oldWidget = getNormalWidget();
    // The flag flips between the two lookups because getNormalWidget reads it: the first call
    // returns the old widget, the second the new one.
    _doubleBuffer = onOrOff;
    Widget newWidget = getNormalWidget();
    if (oldWidget)
        XtUnmanageChild(oldWidget);
    if (newWidget)
        XtManageChild(newWidget);
    // The argument is null when the area was not built or found no visual, so overrides must
    // accept that.
    widgetChanged(newWidget);
}

void SoXtGLWidget::setBorder(SbBool onOrOff)
{
    _border = onOrOff;
    int offset = onOrOff ? 3 : 0;
    // Both widgets get the offset, so the border survives a buffering switch. With the border on,
    // a form 400 pixels wide leaves 394 for GL.
    for (Widget w : {_doubleWidget, _singleWidget}) {
        if (w)
            XtVaSetValues(w, XmNtopOffset, offset, XmNbottomOffset, offset, XmNleftOffset, offset,
                          XmNrightOffset, offset, nullptr);
    }
}

void SoXtGLWidget::setEventMask(EventMask mask)
{
    for (Widget w : {_doubleWidget, _singleWidget}) {
        if (w) {
            // The old mask must go first, because Xt adds a second registration of the same
            // handler and data to the existing mask instead of replacing it.
            XtRemoveEventHandler(w, _eventMask, False, inputEH, this);
            XtAddEventHandler(w, mask, False, inputEH, this);
        }
    }
    // Updated last, since the removal above needs the old value. If nothing is built yet,
    // makeGLWidget uses the stored mask.
    _eventMask = mask;
}

SbBool SoXtGLWidget::glxMakeCurrent()
{
    GLArea* area = currentArea();
    if (!area->widget || !area->context || !XtIsRealized(area->widget))
        return FALSE;
    return glXMakeCurrent(XtDisplay(area->widget), XtWindow(area->widget), area->context);
}

void SoXtGLWidget::glxSwapBuffers()
{
    GLArea* area = currentArea();
    if (!area->widget || !XtIsRealized(area->widget))
        return;
    // Neither branch makes the context current. glFlush acts on whatever context is current, so
    // glxMakeCurrent has to come before the drawing.
    if (_doubleBuffer)
        glXSwapBuffers(XtDisplay(area->widget), XtWindow(area->widget));
    else
        glFlush();
}

// Depth testing is state of a single context, so this runs for each one. An override should call
// this version too or the test stays off.
void SoXtGLWidget::initGraphic()
{
    // Coin leaves the depth test to the window system binding.
    glEnable(GL_DEPTH_TEST);
}

void SoXtGLWidget::processEvent(XAnyEvent*) {}

void SoXtGLWidget::sizeChanged(const SbVec2s&) {}

void SoXtGLWidget::widgetChanged(Widget) {}
