/*
 * Sorts rows into distance bands while keeping a GL batch open. The constructor opens the batch,
 * enter may replace it, and finish must close it, so only calls allowed between glBegin and glEnd
 * may come in between.
 */
#include "lib/dg/misc/DgBandWalk.h"

#include <GL/gl.h>
#include <Inventor/fields/SoMFFloat.h>

#include <limits>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgBandWalk.cpp,v 1.1 $");

void DgBandWalk::thresholds(const SoMFFloat& field, double factor, float& nearThreshold, float& farThreshold)
{
    const int n = field.getNum();
    if (n == 0) {
        // No distance is greater than infinity, so enter never leaves the near band.
        nearThreshold = farThreshold = std::numeric_limits<float>::infinity();
        return;
    }
    nearThreshold = float(field[0] * factor);
    // Values 10 and 40 with factor 0.5 give thresholds 5 and 20.
    farThreshold = float(field[n >= 2 ? 1 : 0] * factor);
}

DgBandWalk::DgBandWalk(float nearThreshold, float farThreshold)
    : _t0(nearThreshold), _t1(farThreshold), _band(NEAR)
{
    glBegin(GL_QUADS);
}

DgBandWalk::Band DgBandWalk::enter(float d)
{
    // Each move needs a strict comparison, and no distance satisfies the
    // conditions of a move and of its way back at once: the loop ends.
    for (;;) {
        // With thresholds 5 and 20, a row at 30 after a near row passes through MIDDLE to FAR, and
        // the third pass returns.
        switch (_band) {
        case NEAR:
            if (!(_t0 < d)) return NEAR;
            _band = MIDDLE;
            break;
        case MIDDLE:
            if (_t1 < d) {
                glEnd();
                glBegin(GL_LINES);
                _band = FAR;
            } else if (d < _t0) {
                _band = NEAR;
            } else {
                return MIDDLE;
            }
            break;
        case FAR:
            if (!(d < _t1)) return FAR;
            glEnd();
            glBegin(GL_QUADS);
            _band = MIDDLE;
            break;
        }
    }
}

void DgBandWalk::finish()
{
    glEnd();
}
