// The baseline of the start-up benchmark: the movie library alone opens a
// movie and draws its first picture in a Motif shell's GLw drawing area,
// then waits to be stopped. The shell is titled with the movie's file name,
// as the player titles its window.
// Usage: kinetrope_first_frame_baseline MOVIE
#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/Xm.h>
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "kinetrope/widgets/GLwDrawingArea.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaParams.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // R, G, B, X bytes, bottom row first
    GLXContext context = nullptr;
};

bool renderFirstFrame(MVid movie, Picture* picture)
{
    MVid track = 0;
    if (mvFindTrackByMedium(movie, DM_IMAGE, &track) != 0) return false;
    picture->width = mvGetImageWidth(track);
    picture->height = mvGetImageHeight(track);
    picture->pixels.resize(std::size_t(picture->width) * picture->height);
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    dmParamsSetInt(params, DM_IMAGE_WIDTH, picture->width);
    dmParamsSetInt(params, DM_IMAGE_HEIGHT, picture->height);
    dmParamsSetEnum(params, DM_IMAGE_PACKING, DM_PACKING_RGBX_BYTES);
    dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    bool ok = mvRenderMovieToImageBuffer(movie, 0, mvGetMovieTimeScale(movie),
                                         picture->pixels.data(), params) == DM_SUCCESS;
    dmParamsDestroy(params);
    return ok;
}

void ginit(Widget w, XtPointer clientData, XtPointer)
{
    auto* picture = static_cast<Picture*>(clientData);
    XVisualInfo* visual = nullptr;
    XtVaGetValues(w, GLwNvisualInfo, &visual, nullptr);
    if (visual) picture->context = glXCreateContext(XtDisplay(w), visual, nullptr, True);
}

void expose(Widget w, XtPointer clientData, XtPointer)
{
    auto* picture = static_cast<Picture*>(clientData);
    if (!picture->context) return;
    glXMakeCurrent(XtDisplay(w), XtWindow(w), picture->context);
    glViewport(0, 0, picture->width, picture->height);
    glRasterPos2i(-1, -1);
    glDrawPixels(picture->width, picture->height, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->pixels.data());
    glFlush();
}

}  // namespace

int main(int argc, char** argv)
{
    XtAppContext app = nullptr;
    Widget shell = XtVaOpenApplication(&app, "FirstFrame", nullptr, 0, &argc, argv, nullptr,
                                       applicationShellWidgetClass, nullptr);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s movie\n", argv[0]);
        return 2;
    }
    MVid movie = 0;
    Picture picture;
    if (mvOpenFile(argv[1], O_RDONLY, &movie) != DM_SUCCESS || !renderFirstFrame(movie, &picture)) {
        std::fprintf(stderr, "%s: cannot draw the first picture of %s\n", argv[0], argv[1]);
        return 1;
    }
    const char* slash = std::strrchr(argv[1], '/');
    XtVaSetValues(shell, XmNtitle, slash ? slash + 1 : argv[1], nullptr);
    // A Motif form holds the area, as in the player (and links Motif's
    // shells in place of the toolkit's plain ones).
    Widget form = XtVaCreateManagedWidget("view", xmFormWidgetClass, shell, nullptr);
    Widget area = XtVaCreateManagedWidget(
        "glwidget", glwMDrawingAreaWidgetClass, form, GLwNrgba, True, GLwNallocateBackground,
        True, GLwNdoublebuffer, False, XmNwidth, Dimension(picture.width), XmNheight,
        Dimension(picture.height), nullptr);
    XtAddCallback(area, GLwNginitCallback, ginit, &picture);
    XtAddCallback(area, GLwNexposeCallback, expose, &picture);
    XtRealizeWidget(shell);
    XtAppMainLoop(app);
    return 0;
}
