// The grid of summary colours, the data-point markers and the path, drawn
// in the form's own GL context, in grid units.
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"

#include <X11/Intrinsic.h>

#include "Inventor/Xt/SoXtGLwDrawingArea.h"
#include "platform/base/FatalAssert.h"

namespace {
// The whole path is drawn in kPathColor first, and drawPath() then paints the travelled part over
// it in kTravelledColor.
const float kPathColor[3] = {0.0f, 0.7f, 0.7f};
const float kTravelledColor[3] = {0.0f, 0.4f, 0.4f};
const float kDataPointColor[3] = {0.0f, 0.0f, 0.0f};

void vertex(float x, float y) { glVertex2f(x, y); }
}  // namespace

// Without dimensions there are no grid units to project, so no context is made here and draw()
// returns at once until one exists.
void OvkComplexTwoSliderForm::GLinitCallback(Widget, XtPointer)
{
    if (_nDimensions) initGL();
}

void OvkComplexTwoSliderForm::GLresizeCallback(Widget, XtPointer) {}

void OvkComplexTwoSliderForm::GLdrawCallback(Widget, XtPointer) { draw(); }

// Works once: with a context in place it returns, so glOrtho, which multiplies onto the current
// matrix, is applied a single time. The context must be current before the first gl call below.
void OvkComplexTwoSliderForm::initGL()
{
    if (_glxContext) return;
    FATAL_ASSERT(_nDimensions == 1 || _nDimensions == 2);
    // Dimension 1 needs two points, because _max[0] is the width of the projection and the pointer
    // code divides by it.
    if (!(_dimensions[0] > 1 && _dimensions[1] > 0))
        FATAL_ASSERT_TEXT("_dimensions && _dimensions[0] > 1 && _dimensions[1] > 0");
    XtVaGetValues(_ovkGlwidget, XmNwidth, &_glWidth, XmNheight, &_glHeight, nullptr);
    XVisualInfo* visual = nullptr;
    XtVaGetValues(_ovkGlwidget, GLwNvisualInfo, &visual, nullptr);
    if (!visual) return;
    Display* dpy = XtDisplay(_ovkGlwidget);
    // Direct: the X server may refuse indirect contexts.
    _glxContext = glXCreateContext(dpy, visual, nullptr, True);
    if (!_glxContext) return;
    _glDisplay = dpy;
    glXMakeCurrent(dpy, XtWindow(_ovkGlwidget), _glxContext);
    glViewport(0, 0, _glWidth, _glHeight);
    if (_nDimensions == 1) {
        // One dimension of 11 points gives x from 0 to 10 and y from -0.5 to 0.5, exactly the band
        // drawGrid() fills.
        glOrtho(0.0, _max[0], -0.5, 0.5, 0.0, 1.0);
    } else {
        glOrtho(0.0, _max[0], 0.0, _max[1], 0.0, 1.0);
    }
    // The half sizes are in grid units but scale with the grid, so markers keep their size on
    // screen. With 41 points _max[0] is 40 and a path marker reaches 1 unit to each side, a
    // fortieth of the width.
    _pathMarkerHalfWidth = _max[0] / 40.0f;
    _pathMarkerHalfHeight = _nDimensions == 1 ? 1.0f / 6.0f : _max[1] / 40.0f;
    _dataPointHalfWidth = static_cast<float>(_dimensions[0]) / 120.0f;
    _dataPointHalfHeight = _nDimensions == 1 ? 0.0625f : static_cast<float>(_dimensions[1]) / 120.0f;
    // glGenLists returns 0 when it fails, and draw() then draws the grid directly. Marked stale,
    // the lists are filled by the first draw().
    _gridLists = glGenLists(2);
    _gridListsStale = true;
}

// Needs the form's context current. The lists record the colours of this moment, so new summary
// data shows only after a recompile.
void OvkComplexTwoSliderForm::compileGridLists()
{
    glNewList(_gridLists, GL_COMPILE);
    drawGrid();
    glEndList();
    glNewList(_gridLists + 1, GL_COMPILE);
    drawDataPoints();
    glEndList();
    _gridListsStale = false;
}

void OvkComplexTwoSliderForm::draw()
{
    // The path can ask for a redraw before the window exists or after the widgets are gone, so
    // _baseWidget is tested before _ovkGlwidget is used.
    if (!_glxContext || !_baseWidget || !XtIsRealized(_ovkGlwidget)) return;
    Display* dpy = XtDisplay(_ovkGlwidget);
    Window window = XtWindow(_ovkGlwidget);
    glXMakeCurrent(dpy, window, _glxContext);
    glDrawBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (_gridLists) {
        if (_gridListsStale) compileGridLists();
        glCallList(_gridLists);
        if (_showDataPoints) glCallList(_gridLists + 1);
    } else {
        drawGrid();
        if (_showDataPoints) drawDataPoints();
    }
    // Comes after the grid and the markers, so that the path lies on top of them.
    drawPath();
    glFlush();
    glXSwapBuffers(dpy, window);
}

void OvkComplexTwoSliderForm::setPointColor(int index)
{
    float rgb[3];
    _summary.colorOf(index, rgb);
    glColor3fv(rgb);
}

// One quad strip: with one dimension a band from y -0.5 to 0.5, with two
// the rows of the grid, alternately left to right and right to left.
void OvkComplexTwoSliderForm::drawGrid()
{
    int size1 = _dimensions[0], size2 = _dimensions[1];
    glBegin(GL_QUAD_STRIP);
    if (_nDimensions == 1) {
        for (int i = 0; i < size1; ++i) {
            setPointColor(i);
            vertex(static_cast<float>(i), -0.5f);
            vertex(static_cast<float>(i), 0.5f);
        }
    } else if (_nDimensions == 2) {
        // With 3 x 3 points the strip visits i = 0, 1, 2 in row 0 and 2, 1, 0 in row 1. At the
        // turn the quad between the pairs (2,0)-(2,1) and (2,1)-(2,2) has no area, so a single
        // strip covers the grid.
        for (int j = 0; j + 1 < size2; ++j) {
            for (int k = 0; k < size1; ++k) {
                int i = (j % 2 == 0) ? k : size1 - 1 - k;
                setPointColor(i * size2 + j);
                vertex(static_cast<float>(i), static_cast<float>(j));
                setPointColor(i * size2 + j + 1);
                vertex(static_cast<float>(i), static_cast<float>(j + 1));
            }
        }
    } else {
        FATAL_ASSERT_TEXT("_nDimensions == 1 || _nDimensions == 2");
    }
    glEnd();
}

void OvkComplexTwoSliderForm::drawDataPoints()
{
    glColor3fv(kDataPointColor);
    glBegin(GL_QUADS);
    // One dimension has a single row of markers at y 0, the middle of the band. Markers on the
    // border are cut in half by the projection.
    int rows = _nDimensions == 1 ? 1 : _dimensions[1];
    for (int i = 0; i < _dimensions[0]; ++i) {
        for (int j = 0; j < rows; ++j) {
            float x = static_cast<float>(i), y = static_cast<float>(j);
            vertex(x - _dataPointHalfWidth, y - _dataPointHalfHeight);
            vertex(x + _dataPointHalfWidth, y - _dataPointHalfHeight);
            vertex(x + _dataPointHalfWidth, y + _dataPointHalfHeight);
            vertex(x - _dataPointHalfWidth, y + _dataPointHalfHeight);
        }
    }
    glEnd();
}

// Adds two lines to a glBegin(GL_LINES) the caller has open, in the colour the caller has set.
void OvkComplexTwoSliderForm::plus(float x, float y)
{
    vertex(x - _pathMarkerHalfWidth, y);
    vertex(x + _pathMarkerHalfWidth, y);
    vertex(x, y - _pathMarkerHalfHeight);
    vertex(x, y + _pathMarkerHalfHeight);
}

void OvkComplexTwoSliderForm::drawPath()
{
    const OvkSliderPath& p = _path;
    int n = p.numPoints();
    if (n < 1) return;
    glBegin(GL_LINES);
    if (n == 1) {
        glColor3fv(kPathColor);
        plus(p.lastX(), p.lastY());
        glEnd();
        return;
    }
    glColor3fv(kPathColor);
    plus(p.x(0), p.y(0));
    plus(p.x(n - 1), p.y(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        vertex(p.x(i), p.y(i));
        vertex(p.x(i + 1), p.y(i + 1));
    }
    glColor3fv(kTravelledColor);
    int curr = p.currentPoint();
    // With currentPoint() 2, segments 0-1 and 1-2 are travelled, then the piece from point 2 to
    // the position between the points. The tests on curr keep p.x(curr) inside the path.
    if (p.isRunning() && p.playsForward() && curr < n) {
        for (int i = 0; i < curr; ++i) {
            vertex(p.x(i), p.y(i));
            vertex(p.x(i + 1), p.y(i + 1));
        }
        vertex(p.x(curr), p.y(curr));
        vertex(p.lastX(), p.lastY());
        plus(p.x(0), p.y(0));
    } else if (p.isRunning() && !p.playsForward() && curr >= 0) {
        for (int i = curr; i + 1 < n; ++i) {
            vertex(p.x(i), p.y(i));
            vertex(p.x(i + 1), p.y(i + 1));
        }
        vertex(p.x(curr), p.y(curr));
        vertex(p.lastX(), p.lastY());
        plus(p.x(n - 1), p.y(n - 1));
    }
    plus(p.lastX(), p.lastY());
    glEnd();
}
