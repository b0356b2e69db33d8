// The one way into the GLw Motif drawing area for the player. Mesa's gl.h
// defines GLAPI without "extern", which would make <GL/GLwMDrawA.h> define a
// null glwMDrawingAreaWidgetClass in every file that includes it.
#ifndef KINETROPE_WIDGETS_GLWDRAWINGAREA_H
#define KINETROPE_WIDGETS_GLWDRAWINGAREA_H

#include <GL/gl.h>
#include <GL/glx.h>
#undef GLAPI
#define GLAPI extern
#include <GL/GLwMDrawA.h>

#endif
