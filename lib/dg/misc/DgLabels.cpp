/*
 * Works out how wide text labels are and where they are cut, taking a character to be two thirds
 * of the text size wide. cutting decides whether a limit applies, maxChars turns it into a count
 * and cut shortens the string. maxTextWidth uses the same ratio the other way, and box places a
 * width around the anchor.
 */
#include "lib/dg/misc/DgLabels.h"

#include <GL/gl.h>
#include <Inventor/fields/SoSFFloat.h>

#include <climits>
#include <cmath>

#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgLabels.cpp,v 1.1 $");

bool DgLabels::cutting(const SoSFFloat& maxWidth, bool strict)
{
    if (maxWidth.isIgnored()) return false;
    return strict ? maxWidth.getValue() > 0.0f : maxWidth.getValue() >= 0.0f;
}

int DgLabels::maxChars(float maxWidth, float size)
{
    // Width 10 at size 3 gives 30 / 6 = 5 characters; a negative width counts by its magnitude.
    const float n = std::fabs(maxWidth * 3.0f / (size * 2.0f));
    // Past what an int holds (or not a number) nothing is cut.
    return n < 2147483520.0f ? int(n) : INT_MAX;
}

void DgLabels::frame(int n)
{
    // Six units per character, so n = 3 draws a frame 18 units wide.
    glBegin(GL_LINE_STRIP);
    glVertex2i(0, 1);
    glVertex2i(6 * n, 1);
    glVertex2i(6 * n, 6);
    glVertex2i(0, 6);
    glVertex2i(0, 1);
    glEnd();
}

std::string DgLabels::cut(const char* text, int n, const char* mark)
{
    const size_t length = std::strlen(text);
    if (length <= size_t(n)) return text;
    // The mark takes the place of the last kept character: "Revenue" with n = 4 and mark "." gives
    // "Rev.", and n = 1 leaves the mark alone.
    std::string kept(text, n > 1 ? size_t(n - 1) : 0);
    return kept + mark;
}

const char* DgLabels::text(const DvColumn* column, unsigned r, StringValueFlag flag)
{
    return column->type()->stringValue(column->datap(r), flag, nullptr);
}

float DgLabels::maxTextWidth(const DvColumn* column, const DvTable* table, StringValueFlag flag, float size,
                             const SoSFFloat& maxWidth)
{
    // The set width is a floor here, not a limit: if the longest text needs 12, a set width of 5
    // gives 12 and one of 20 gives 20.
    const float fixed = !maxWidth.isIgnored() && maxWidth.getValue() > 0.0f ? maxWidth.getValue() : 0.0f;
    if (!column) return fixed;
    size_t longest = 0;
    const unsigned n = table->nRows();
    for (unsigned r = 0; r < n; r++) {
        const size_t length = std::strlen(text(column, r, flag));
        if (length > longest) longest = length;
    }
    const float widest = size * float(longest) * 2.0f / 3.0f;
    return widest > fixed ? widest : fixed;
}

SbBox3f DgLabels::box(float w, int justification, float size, const SbVec3f& offset)
{
    // Width 4 runs from 0 to 4, -2 to 2 or -4 to 0 for justification 0, 1 and 2; other values give
    // no width before the offset is added.
    float low = 0.0f, high = 0.0f;
    if (justification == 0) high = w;
    if (justification == 1) {
        low = -w / 2;
        high = w / 2;
    }
    if (justification == 2) low = -w;
    return SbBox3f(SbVec3f(low, -size, -size) - offset, SbVec3f(high, size, size) + offset);
}
