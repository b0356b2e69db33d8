/*
 * Draws a blob that fades outwards in steps, as a fan inside three quad strips. The first
 * constructor computes the octagons and their opacity factors, which all instances share, and
 * drawSplat scales them by the radius and the splat's own alpha.
 */
#include "lib/dg/nodes/DgSplatGaussian.h"

#include <GL/gl.h>

#include <cmath>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSplatGaussian.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSplatGaussian);

float DgSplatGaussian::_pt[36][2];
float DgSplatGaussian::_radop[4];

void DgSplatGaussian::initClass()
{
    DG_NODE_INIT_CLASS(DgSplatGaussian, DgSplat, "DgSplat");
}

DgSplatGaussian::DgSplatGaussian()
{
    SO_NODE_CONSTRUCTOR(DgSplatGaussian);
    static bool filled = false;
    if (filled) return;
    filled = true;
    for (int k = 0; k < 4; k++) {
        const float r = float(k + 1) / 4.0f;
        for (int j = 0; j < 9; j++) {
            // The remainder makes the ninth point repeat the first exactly, so each octagon closes
            // without a gap.
            const double a = 2.0 * M_PI * (j % 8) / 8.0;
            _pt[9 * k + j][0] = float(r * std::cos(a));
            _pt[9 * k + j][1] = float(r * std::sin(a));
        }
        const float x = 2.0f * r;
        // The factors are exp(-4r²): about 0.779, 0.368, 0.105 and 0.018, so the rim stays faintly
        // visible.
        _radop[k] = float(std::exp(-double(x) * double(x)));
    }
}

DgSplatGaussian::~DgSplatGaussian() {}

void DgSplatGaussian::drawSplat(SoGLRenderAction*)
{
    const float* c = _color;
    glPushMatrix();
    centerSplat(position.getValue(), radius.getValue());
    // An opacity out of range is taken as 0.8, and kept so.
    if (_alpha < 0.0f || _alpha > 1.0f) _alpha = 0.8f;
    const float a = _alpha;
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(c[0], c[1], c[2], a);
    glVertex2f(0.0f, 0.0f);
    glColor4f(c[0], c[1], c[2], a * _radop[0]);
    for (int j = 0; j < 9; j++) glVertex2fv(_pt[j]);
    glEnd();
    // Strip i joins octagons i - 1 and i, and GL blends the opacity between their two factors.
    for (int i = 1; i < 4; i++) {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j < 9; j++) {
            glColor4f(c[0], c[1], c[2], a * _radop[i - 1]);
            glVertex2fv(_pt[9 * (i - 1) + j]);
            glColor4f(c[0], c[1], c[2], a * _radop[i]);
            glVertex2fv(_pt[9 * i + j]);
        }
        glEnd();
    }
    glPopMatrix();
}
