// The movie player: reads its settings, leaves the terminal, opens the first
// movie named and shows one player window.
#include <X11/keysym.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Vk/VkErrorDialog.h"
#include "kinetrope/app/PlayApp.h"
#include "kinetrope/app/PlayArguments.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/moviecopy/ErrorPost.h"
#include "kinetrope/window/PlayWindow.h"
#include "movie/api/MVerrors.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// The height of the first image track, 0 without one.
int firstImageHeight(Composition* document)
{
    for (int i = 0; i < document->getNumTracks(); ++i) {
        MVid track = 0;
        if (mvFindTrackByIndex(document->getMovie(), i, &track) == 0 &&
            mvGetTrackMedium(track) == DM_IMAGE) {
            return mvGetImageHeight(track);
        }
    }
    return 0;
}

// False when the program is to exit: the movie did not open and -e was given.
bool openFirstMovie(PlayApp* app, Composition* document)
{
    const char* name = app->movieFile(0);
    const char* message = nullptr;
    mvClearErrno();
    if (document->openFile(name, static_cast<int>(app->openMode()), &message) == 0) return true;
    if (app->exitOnError()) return false;
    // With several names the library's text explains the failure; when the
    // library was never asked (no such file, a folder) it has none, and the
    // document's message says why.
    std::string detail = message ? message : "";
    if (app->numMovieFiles() > 1 && mvGetErrno() != 0) detail = mvGetErrorStr(mvGetErrno());
    const char* details[] = {name, detail.c_str()};
    getTheErrorDialog()->setTitle("cant_open_fileTitle");
    postErrorWithExtraText(getTheErrorDialog(), "cant_open_fileMsg",
                           "Unable to open the file \"%s\".\n\n%s", 2, details);
    // Later errors are not open failures.
    getTheErrorDialog()->setTitle(nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    auto* app = new PlayApp("Kinetrope", &argc, argv);
    if (!app->nofork()) {
        pid_t child = fork();
        // The parent shares the X connection with the child: it leaves
        // without touching it or flushing stdio a second time.
        if (child > 0) _exit(0);
    }
    auto* document = new Composition();
    if (app->numMovieFiles() > 0 && !openFirstMovie(app, document)) {
        delete document;  // removes its scratch file
        return 1;
    }

    Arg args[1];
    Cardinal count = 0;
    std::string geometry;
    if (std::string(app->screenLocation()) != "undefined") {
        geometry = windowGeometry(app->screenLocation(), firstImageHeight(document),
                                  app->shouldShowMenu());
        if (!geometry.empty()) {
            XtSetArg(args[0], XmNgeometry, geometry.c_str());
            count = 1;
        } else {
            std::fprintf(stderr, "%s: screen location \"%s\" is not x,y; ignored\n", app->name(),
                         app->screenLocation());
        }
    }
    auto* window = new PlayWindow("Kinetrope", document, count ? args : nullptr, count);
    window->show();

    Widget keyTarget = window->mainWindowWidget();
    while (!app->quitRequested()) {
        XEvent event;
        XtAppNextEvent(app->appContext(), &event);
        XtDispatchEvent(&event);
        // A quit deletes the window: nothing of it is touched after one.
        if (event.type != KeyPress || app->quitRequested()) continue;
        window->keyPressed(&event.xkey);
        if (app->quitRequested()) continue;
        Modifiers mods = 0;
        KeySym sym = NoSymbol;
        XtTranslateKeycode(event.xkey.display, static_cast<KeyCode>(event.xkey.keycode), 0, &mods,
                           &sym);
        if (sym == osfXK_Right) PlayApp::FramefwdKeyAction(keyTarget);
        if (sym == osfXK_Left) PlayApp::FramebackKeyAction(keyTarget);
    }
    delete document;
    delete app;
    return 0;
}
