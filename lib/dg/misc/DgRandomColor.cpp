#include "lib/dg/misc/DgRandomColor.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgRandomColor.cpp,v 1.1 2026/12/17 21:15:00 orelane Exp $");

namespace {

// The largest s with s^3 <= v: the truncated cube root, without rounding
// surprises at exact cubes.
int cubeRoot(int v)
{
    int s = 0;
    while (long(s + 1) * (s + 1) * (s + 1) <= v) s++;
    return s;
}

// The slots of the colours still to place: nextFree(i) is the first free
// slot at or after i, wrapping round; the runs of taken slots are skipped
// in one step (path halving), so filling every slot stays near linear.
class FreeSlots {
public:
    explicit FreeSlots(int n) : _next(size_t(n))
    {
        for (int i = 0; i < n; i++) _next[size_t(i)] = i;
    }
    //! Needs a free slot somewhere.
    int nextFree(int i)
    {
        while (_next[size_t(i)] != i) {
            int& link = _next[size_t(i)];
            link = _next[size_t(link)];
            i = link;
        }
        return i;
    }
    void take(int i) { _next[size_t(i)] = (i + 1) % int(_next.size()); }

private:
    std::vector<int> _next;
};

// The last colours made, for a few requests: a map re-read asks again for
// as many colours as each of its levels has rows.
struct LastColors {
    int n = 0, lowest = 0, seed = 0;
    std::vector<float> colors;
};

constexpr size_t kKeptColorLists = 4;

// The kept lists, the most recently made first.
std::vector<LastColors>& lastColors()
{
    static std::vector<LastColors> kept;
    return kept;
}

}  // namespace

DgRandomColor::DgRandomColor() : _nRandomColors(64), _column(nullptr), _lowest(30), _seed(33) {}

DgRandomColor::~DgRandomColor()
{
    DvRef::unrefIf(_column);
}

void DgRandomColor::setSaturation(float s)
{
    if (s < 0.0f) _lowest = 230;
    else if (s > 1.0f) _lowest = 0;
    else _lowest = int((1.0f - s) * 230.0f);
}

DvColumn* DgRandomColor::getColumn()
{
    if (_column == nullptr) {
        const unsigned n = _nRandomColors > 0 ? unsigned(_nRandomColors) : 0;
        float* colors = generateColors();
        _column = new DvColumn(DvName("%randomColors%"),
                               new DvArrayColumnStorage(new DvColorVectorType, n, colors));
        _column->ref();
    }
    return _column;
}

float* DgRandomColor::generateColors()
{
    const int n = _nRandomColors;
    // No colours asked for: an empty list rather than a modulus by zero.
    if (n <= 0) return static_cast<float*>(std::malloc(sizeof(float)));
    float* colors = static_cast<float*>(std::malloc(sizeof(float) * 3 * size_t(n)));
    FATAL_ASSERT(colors != nullptr);
    std::vector<LastColors>& kept = lastColors();
    for (const LastColors& last : kept) {
        if (last.n == n && last.lowest == _lowest && last.seed == _seed) {
            std::memcpy(colors, last.colors.data(), sizeof(float) * 3 * size_t(n));
            // The same draws as making them, so that later draws are the same.
            srandom(unsigned(_seed));
            for (int i = 0; i < n; i++) random();
            return colors;
        }
    }
    FreeSlots slots(n);
    srandom(unsigned(_seed));

    const int m = _lowest;
    const int steps = n < 7 ? 1 : cubeRoot(n + 1);
    const int d = (255 - m) / steps;
    int red = 255, green = 255, blue = 255 - d;
    for (int placed = 0;;) {
        const int i = slots.nextFree(int(random() % n));
        colors[3 * i] = float(red) / 255.0f;
        colors[3 * i + 1] = float(green) / 255.0f;
        colors[3 * i + 2] = float(blue) / 255.0f;
        slots.take(i);
        if (++placed == n) break;

        blue -= d;
        if (blue < m) {
            green -= d;
            blue = 255;
            if (green < m) {
                red -= d;
                green = 255;
                if (red < m) red = 255;
            }
        }
        if (red == green && green == blue) {
            if (blue < m + d) {
                red = green = 255;
                blue = 255 - d;
            } else {
                blue -= d;
            }
        }
    }
    if (kept.size() == kKeptColorLists) kept.pop_back();
    LastColors made;
    made.n = n;
    made.lowest = _lowest;
    made.seed = _seed;
    made.colors.assign(colors, colors + 3 * size_t(n));
    kept.insert(kept.begin(), std::move(made));
    return colors;
}
