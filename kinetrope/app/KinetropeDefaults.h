// The application defaults of the class "Kinetrope", built into the program.
#ifndef KINETROPE_APP_KINETROPEDEFAULTS_H
#define KINETROPE_APP_KINETROPEDEFAULTS_H

#include <X11/Xlib.h>

//! The text of kinetrope/Kinetrope.
extern const char* const kKinetropeDefaults;

//! Merges the built-in defaults below the display's resources when no
//! application-defaults file of the class is installed.
void mergeKinetropeDefaults(Display* display);

#endif
