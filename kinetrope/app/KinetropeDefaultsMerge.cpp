/*
 * Gives the display's resource database the built-in defaults, unless Xt resolves an installed
 * file first.
 */
#include <X11/Intrinsic.h>
#include <X11/Xresource.h>

#include "kinetrope/app/KinetropeDefaults.h"

void mergeKinetropeDefaults(Display* display)
{
    String installed = XtResolvePathname(display, "app-defaults", nullptr, nullptr, nullptr,
                                         nullptr, 0, nullptr);
    if (installed) {
        XtFree(installed);
        return;
    }
    XrmDatabase defaults = XrmGetStringDatabase(kKinetropeDefaults);
    XrmDatabase db = XrmGetDatabase(display);
    // False lets existing entries win; the merge also consumes defaults, so it is not destroyed
    // here.
    XrmCombineDatabase(defaults, &db, False);
    XrmSetDatabase(display, db);
}
