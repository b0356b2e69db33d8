// The map viewer: one top-level window, with the configuration file named
// on the command line (if any) open in it.
#include <GL/glx.h>
#include <Xm/RepType.h>

#include <cstdlib>

#include <Inventor/Xt/SoXt.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkMsgApp.h>

#include "lib/dg/misc/Dg.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/version/Version.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/TerrovAppDefaults.h"

namespace {

void usage(int, char**)
{
    getTheErrorDialog()->post("usage");
}

}  // namespace

int main(int argc, char** argv)
{
    // The toolkit takes its own options out of argc and argv; the program
    // has none of its own.
    VkMsgApp* app = new VkMsgApp(kTerrovAppClass, &argc, argv);
    terrovMergeAppDefaults(app->display());
    XmRepTypeInstallTearOffModelConverter();
    app->setVersionString(getVersionAndCopyright());

    int errorBase, eventBase;
    if (!glXQueryExtension(app->display(), &errorBase, &eventBase)) {
        getTheErrorDialog()->postAndWait("noGLX");
        std::exit(1);
    }

    // The 3-D toolkit before any node; then the scene-node library's
    // classes, which the viewer's scene is made of.
    SoXt::init(app->baseWidget());
    Dg::init();
    DgInit::init();

    AppHolder* holder = new AppHolder("appHolder");
    holder->show();
    if (argc == 2) holder->parseFile(argv[1]);
    else if (argc > 2) usage(argc, argv);

    app->run();
    int status = app->exitStatus();
    delete app;
    return status;
}
