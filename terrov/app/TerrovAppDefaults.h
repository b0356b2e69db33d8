// The application defaults of class "Terrov2", compiled in: the texts of
// every message key the viewer posts, the menu labels, the components'
// colours and fonts. They sit below the user's X resources.
#ifndef TERROV_APP_TERROVAPPDEFAULTS_H
#define TERROV_APP_TERROVAPPDEFAULTS_H

#include <X11/Xlib.h>

//! The X application class of the viewer.
extern const char* const kTerrovAppClass;

//! Merges the defaults into the display's database without replacing
//! entries already there.
void terrovMergeAppDefaults(Display* display);

#endif
