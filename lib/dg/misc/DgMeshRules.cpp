/*
 * Works out where a mesh axis has its lines and which shared circle points an arc draws.
 * dgMeshPositions fills a list whose last two entries are the axis ends; dgMeshArc turns two
 * angles into runs of indexes into the table that dgMeshUnitCircle builds once, and
 * dgMeshArcPoints walks those runs between the exact ends.
 */
#include "lib/dg/misc/DgMeshRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgMeshRules.cpp,v 1.1 $");

bool dgMeshPositions(float f0, float f1, float n, bool angle, std::vector<float>& out)
{
    // An empty list with true means nothing to draw; false is kept for too many positions.
    out.clear();
    if (!std::isfinite(f0) || !std::isfinite(f1) || !std::isfinite(n)) return true;
    const bool crossing = f0 * f1 < 0.0f;
    float h = 1.0f;
    if (n > 0.0f) {
        if (angle || !crossing) {
            // The sign of h leads from f0 towards f1, which is why the other branch takes -f0 when
            // f0 is farther from zero.
            h = (f1 - f0) / n;
        } else {
            // From zero to the farther end.
            const float m = std::fabs(f1) < std::fabs(f0) ? -f0 : f1;
            h = m / n;
        }
    }
    // Across zero the first interior position is the next whole multiple of h after f0. From -2 to
    // 4 with n = 4, h is 1, s is -1 and count is 7, giving -1, 0, 1, 2, 3, 4, -2.
    const float s = crossing ? float((std::floor(double(f0) / double(h)) + 1.0) * double(h)) : f0 + h;
    const float count = crossing ? std::ceil((f1 - s) / h) + 2.0f : std::ceil(n) + 1.0f;
    // Negated so that a NaN count is refused too, before the conversion to int.
    if (!(count <= float(kDgMeshMaxPositions))) return false;
    const int c = int(count);
    if (c <= 0) return true;
    out.resize(size_t(c));
    float v = s;
    for (int i = 0; i < c - 2; i++, v += h) out[size_t(i)] = v;
    if (c >= 2) out[size_t(c - 2)] = f1;
    out[size_t(c - 1)] = f0;
    return true;
}

DgMeshArc dgMeshArc(float a0, float a1)
{
    DgMeshArc arc;
    if (std::fabs(a1 - a0) >= kDgMeshTwoPi) {
        arc.start = arc.end = 0.0;
        arc.runs[0][0] = 0;
        arc.runs[0][1] = 144;
        arc.nRuns = 1;
        return arc;
    }
    // Table indexes, the remainder keeping the dividend's sign.
    int k0 = int(double(a0) * 144.0 / double(kDgMeshTwoPi)) % 144;
    int k1 = int(double(a1) * 144.0 / double(kDgMeshTwoPi)) % 144;
    if (k0 * k1 > 0 && k0 != k1) {
        // The index nearer zero moves one step away from it.
        int& nearer = std::abs(k1) < std::abs(k0) ? k1 : k0;
        nearer += nearer > 0 ? 1 : -1;
    }
    // Indexes on both sides of zero need two runs, as entry 144 repeats entry 0: -2 and 22 become
    // 142 to 144, then 1 to 22.
    const bool wraps = k0 * k1 < 0 || (k0 * k1 == 0 && k0 + k1 < 0);
    if (wraps) {
        if (k0 < 0) k0 += 144;
        if (k1 < 0) k1 += 144;
    }
    const int low = std::min(k0, k1), high = std::max(k0, k1);
    const bool sameTurn = int(a1 / kDgMeshTwoPi) == int(a0 / kDgMeshTwoPi);
    if (!wraps && sameTurn) {
        arc.runs[0][0] = low;
        arc.runs[0][1] = high;
        arc.nRuns = 1;
    } else {
        arc.runs[0][0] = high;
        arc.runs[0][1] = 144;
        arc.runs[1][0] = 1;
        arc.runs[1][1] = low;
        arc.nRuns = 2;
    }
    // The first vertex must be the end beside the first run, so an arc may be drawn from a1 back
    // to a0.
    const bool fromA0 = arc.runs[0][0] == k0;
    arc.start = fromA0 ? a0 : a1;
    arc.end = fromA0 ? a1 : a0;
    return arc;
}

const double (*dgMeshUnitCircle())[2]
{
    static double table[145][2];
    static const bool made = [] {
        for (int k = 0; k < 144; k++) {
            const double a = double(k) * double(kDgMeshTwoPi) / 144.0;
            table[k][0] = std::cos(a);
            table[k][1] = std::sin(a);
        }
        // Copied, not computed, so that a full circle closes exactly.
        table[144][0] = table[0][0];
        table[144][1] = table[0][1];
        return true;
    }();
    (void)made;
    return table;
}
