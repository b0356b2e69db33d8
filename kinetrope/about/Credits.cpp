/*
 * Scrolls text lines upward in an OpenGL drawing area, one timer step at a time. ginit creates the
 * context and the font lists, an expose leads to draw, and draw starts the timer chain: creditsWP
 * runs credits_CB and schedules the next step. AboutWorkProdId and scrollingView are shared by all
 * views, so one scroll runs at a time. Drawing depends on makeCurrent succeeding, and release ends
 * both scroll and context.
 */
#include "kinetrope/about/Credits.h"

#include <X11/Xlib.h>
#include <Xm/Xm.h>

#include <cstdio>

#include "kinetrope/widgets/GLwDrawingArea.h"

XtIntervalId AboutWorkProdId = 0;

namespace {

const char* const kFontName = "-adobe-helvetica-medium-r-normal--17-120-100-100-p-88-iso8859-1";
// Steps come from a timer at the display's usual refresh rate: a swap here
// does not wait for the refresh, and an idle procedure would spin a core.
constexpr unsigned long kStepMs = 1000 / 60;

Credits* scrollingView = nullptr;

}  // namespace

// Clearing scrollingView matters as much as removing the timer: creditsWP checks it before
// scheduling another step.
void stopCreditsScroll()
{
    if (AboutWorkProdId) XtRemoveTimeOut(AboutWorkProdId);
    AboutWorkProdId = 0;
    scrollingView = nullptr;
}

Credits::Credits(const char* name, Widget parent)
    : CreditsUI(name, parent), _context(nullptr), _fontBase(0), _scroll(0), _height(0)
{
}

Credits::Credits(const char* name)
    : CreditsUI(name), _context(nullptr), _fontBase(0), _scroll(0), _height(0)
{
}

Credits::~Credits() { release(); }

// Releases before the base class handles the destruction. The pointers are null afterwards, so the
// destructor's second release does nothing.
void Credits::widgetDestroyed()
{
    release();
    CreditsUI::widgetDestroyed();
}

// Stops the scroll and frees the context while the drawing area still exists.
void Credits::release()
{
    if (scrollingView == this) stopCreditsScroll();
    if (_context && _glwidget) {
        Display* display = XtDisplay(_glwidget);
        // GLX delays destroying a context that is still current, so it is unbound first.
        if (glXGetCurrentContext() == _context) glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, _context);
    }
    _context = nullptr;
    _glwidget = nullptr;
}

const char* Credits::className() { return "Credits"; }

Credits* Credits::CreateCredits(const char* name, Widget parent)
{
    auto* credits = new Credits(name, parent);
    credits->show();
    return credits;
}

const VkInterfaceEntry* Credits::RegisterCreditsInterface()
{
    static const VkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}

void Credits::add(const char* text)
{
    if (lineCount() >= kMaxLines) return;
    _lines.emplace_back(text ? text : "");
}

bool Credits::makeCurrent()
{
    // The context test comes first: without a context, as after release, the widget may be null
    // and must not reach XtIsRealized.
    return _context && XtIsRealized(_glwidget) &&
           glXMakeCurrent(XtDisplay(_glwidget), XtWindow(_glwidget), _context);
}

void Credits::setProjection(int width, int height)
{
    _height = height;
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left, so raster positions are pixel
    // positions.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Credits::ginit(Widget w, XtPointer callData)
{
    auto* cb = static_cast<GLwDrawingAreaCallbackStruct*>(callData);
    XVisualInfo* visual = nullptr;
    XtVaGetValues(w, GLwNvisualInfo, &visual, nullptr);
    if (!visual) return;
    _context = glXCreateContext(XtDisplay(w), visual, nullptr, True);
    if (!makeCurrent()) return;
    setProjection(cb ? cb->width : 0, cb ? cb->height : 0);
    glFlush();
    makeCurrent();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Needs the context made current above, since the glyph lists are created in it.
    makeRasterFont();
}

void Credits::resize(Widget, XtPointer callData)
{
    auto* cb = static_cast<GLwDrawingAreaCallbackStruct*>(callData);
    if (!cb || !makeCurrent()) return;
    setProjection(cb->width, cb->height);
    glFlush();
}

void Credits::input(Widget, XtPointer) {}

void Credits::expose(Widget, XtPointer) { draw(); }

void Credits::draw()
{
    if (!makeCurrent()) return;
    // The area's size as it stands now: a resize may not have been reported yet.
    Dimension width = 0, height = 0;
    XtVaGetValues(_glwidget, XmNwidth, &width, XmNheight, &height, nullptr);
    setProjection(width, height);
    glRasterPos2i(kLeftMargin, 0);
    _scroll = 0;
    // An expose still queued when the box closed must not start it again.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(XtDisplay(_glwidget), XtWindow(_glwidget), &attributes) ||
        attributes.map_state != IsViewable) {
        return;
    }
    // A running scroll just continues from the reset position; scheduling again would start a
    // second timer chain and lose the first one's id.
    if (scrollingView != this) schedule();
}

void Credits::schedule()
{
    if (scrollingView && scrollingView != this) stopCreditsScroll();
    scrollingView = this;
    AboutWorkProdId =
        XtAppAddTimeOut(XtWidgetToApplicationContext(_glwidget), kStepMs, creditsWP, this);
}

void Credits::creditsWP(XtPointer clientData, XtIntervalId*)
{
    auto* self = static_cast<Credits*>(clientData);
    // Xt has already dropped a timer that fired, so its id must not reach XtRemoveTimeOut.
    AboutWorkProdId = 0;
    self->credits_CB();
    if (scrollingView == self) self->schedule();
}

void Credits::credits_CB()
{
    if (!makeCurrent()) return;
    glClear(GL_COLOR_BUFFER_BIT);
    int y = _scroll++;
    for (const std::string& line : _lines) {
        y -= kLineSpacing;
        // A raster position below the bottom edge is invalid: the line is
        // not drawn until it enters.
        glRasterPos2i(kLeftMargin, y);
        printString(line);
    }
    // y is now the last line's baseline. With 17 lines and a height of 300 it is the scroll
    // position minus 374, so the restart comes at position 675.
    if (y > _height) _scroll = 0;
    glFlush();
    glXSwapBuffers(XtDisplay(_glwidget), XtWindow(_glwidget));
}

void Credits::makeRasterFont()
{
    Display* display = XtDisplay(_glwidget);
    XFontStruct* font = XLoadQueryFont(display, kFontName);
    if (!font) {
        std::fprintf(stderr, "Credits: no font found\n");
        // The server's one font that always exists keeps the credits legible.
        font = XLoadQueryFont(display, "fixed");
        if (!font) return;
    }
    unsigned first = font->min_char_or_byte2;
    unsigned last = font->max_char_or_byte2;
    // Lists are reserved from code 0 so that a character's list is _fontBase plus its code. For
    // codes 32 to 255 that makes 256 lists, of which glXUseXFont fills 224.
    _fontBase = glGenLists(static_cast<GLsizei>(last + 1));
    if (_fontBase == 0) {
        std::fprintf(stderr, "Credits: out of display lists\n");
    } else {
        glXUseXFont(font->fid, static_cast<int>(first), static_cast<int>(last - first + 1),
                    static_cast<int>(_fontBase + first));
    }
    // The lists hold their own glyph bitmaps, so the font can go.
    XFreeFont(display, font);
}

void Credits::printString(const std::string& text)
{
    if (_fontBase == 0) return;
    // Saves the list base that the next call changes.
    glPushAttrib(GL_LIST_BIT);
    glListBase(_fontBase);
    // Each byte selects a glyph list, which also advances the raster position for the next.
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}
