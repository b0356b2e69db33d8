// Where a camera must stand so that a box, narrowed in x as the artificial
// perspective narrows it, fills the view.
#include "lib/dg/nodes/DgArtificialPerspective.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <cmath>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgArtificialPerspectiveView.cpp,v 1.1 $");

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kLn2 = 0.69314718055994531;
// Newton's iteration stops when a step is no larger than this.
constexpr float kNewtonTolerance = 0.01f;

}  // namespace

void DgArtificialPerspective::getViewObjectPosition(const SbBox3f& box, SbVec3f& position, float aspect,
                                                    float slack)
{
    FATAL_ASSERT(slack >= 1.0);
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    const SbVec3f m((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    if (hi[0] < lo[0]) {
        position = m;
        return;
    }
    FATAL_ASSERT(_camera);
    FATAL_ASSERT(_camera->isOfType(SoPerspectiveCamera::getClassTypeId()));
    SbMatrix r;
    _camera->orientation.getValue().getValue(r);
    const float by = r[2][1];
    const float bz = r[2][2];
    const float l = std::sqrt(bz * bz + by * by);
    const float c = l > 0.0f ? bz / l : 0.0f;
    const float e = l > 0.0f ? by / l : 0.0f;
    const float f = factor(_camera->position.getValue()[2] - m[2]);
    const float width = float(double(f) * double(hi[0] - lo[0]) * kSqrt2);
    const float height = float(double(hi[1] - lo[1]) * kSqrt2 * double(c));
    const float depth = float(double(hi[2] - lo[2]) * kSqrt2 * double(e));
    const float heightAngle = static_cast<SoPerspectiveCamera*>(_camera)->heightAngle.getValue();
    const float distance = getViewSizeDistance(width, height, depth, heightAngle, aspect, c) * slack;
    SbVec3f back;
    r.multVecMatrix(SbVec3f(0.0f, 0.0f, distance), back);
    position = back + m;
}

float DgArtificialPerspective::getViewSizeDistance(float width, float height, float depth, float heightAngle,
                                                   float aspect, float c)
{
    float t = std::tan(float(double(heightAngle) / 2.0));
    if (aspect < 1.0f) t *= aspect;
    const float dh = height > 0.0f ? (height / 2) / t : 0.0f;
    const float dd = depth > 0.0f ? (depth / 2) / t : 0.0f;
    const float s = shrinkageDistance.getValue();
    float dw = 0.0f;
    if (width > 0.0f) {
        const float k = c * (width / 2) / t;
        // A camera whose back axis does not point along +z (an orbit before
        // a view-all) has no narrowing to solve for: frame it plainly.
        if (shrinkageDistance.isIgnored() || s == 0.0f || c <= 0.0f || !(k > 0.0f) || !std::isfinite(k)) {
            dw = (width / 2) / t;
        } else {
            // Solve x * 2^(x/s) = k for the camera's z distance x.
            float guess = s;
            if (2 * s < k) {
                while (guess * std::pow(2.0f, guess / s) < k) guess *= 2;
            }
            const float firstGuess = guess;
            const float lambda = float(kLn2 / s);
            for (;;) {
                const float p = std::pow(2.0f, guess / s);
                const float delta = (guess * p - k) / (p * (1 + guess * lambda));
                // The first guess solves it exactly.
                if (delta == 0.0f) break;
                guess -= delta;
                FATAL_ASSERT(guess > 0.0);
                FATAL_ASSERT(guess < firstGuess);
                if (std::fabs(delta) <= kNewtonTolerance) break;
            }
            dw = guess / c;
        }
    }
    float result = dw;
    if (result < dh) result = dh;
    if (result < dd) result = dd;
    return result;
}
