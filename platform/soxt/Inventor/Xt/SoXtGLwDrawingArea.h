// The one way into the GLw Motif drawing area. Mesa's gl.h defines GLAPI
// without "extern", which would make <GL/GLwMDrawA.h> define a null
// glwMDrawingAreaWidgetClass in every file that includes it.
#ifndef SOXT_GLW_DRAWING_AREA_H
#define SOXT_GLW_DRAWING_AREA_H

#include <GL/gl.h>
#include <GL/glx.h>
#undef GLAPI
#define GLAPI extern
#include <GL/GLwMDrawA.h>

#endif
