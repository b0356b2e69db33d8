#include "lib/dg/misc/DgQuilletFont.h"

#include <GL/gl.h>

#include <cstring>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgQuilletFont.cpp,v 1.1 $");

void DgQuilletFont::write(const char* text, justification j)
{
    const int n = int(std::strlen(text));
    int penX = j == CENTER ? -3 * n : j == RIGHT ? -6 * n : 0;
    int penY = 0;
    // The strokes of the whole label go out as one batch of segments, the
    // pen carried here instead of in the matrix: a begin/end pair per
    // stroke costs more than the drawing. The matrix moves once at the end
    // by what the characters' translations add up to.
    bool open = false;
    int lastX = 0, lastY = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p >= 128) continue;
        const int(*ops)[3] = chrtbl[*p];
        for (int k = 0; k < 18 && ops[k][0] != DG_QUILLET_END; k++) {
            const int x = ops[k][1], y = ops[k][2];
            switch (ops[k][0]) {
            case DG_QUILLET_TRANSLATE:
                penX += x;
                penY += y;
                break;
            case DG_QUILLET_BEGIN:
                lastX = penX + x;
                lastY = penY + y;
                break;
            case DG_QUILLET_VERTEX:
            case DG_QUILLET_END_STRIP:
                if (!open) {
                    glBegin(GL_LINES);
                    open = true;
                }
                glVertex2i(lastX, lastY);
                lastX = penX + x;
                lastY = penY + y;
                glVertex2i(lastX, lastY);
                break;
            default:
                break;
            }
        }
    }
    if (open) glEnd();
    glTranslatef(float(penX), float(penY), 0.0f);
}
