// The text form of a location state: written with "%f" numbers and read
// with strtod, both in the C locale whatever the process locale is.
//   location([path(...), ]position(x,y,z), orientation(ax,ay,az,angle)
//            [, offsets(offset(x,y,z)|none, ...)])
// Items come in any order (offsets after the path), commas between them
// are optional and keywords may be shortened.
#include "lib/dg/misc/DgLocationState.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvSafePath.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgLocationStateText.cpp,v 1.1 $");

namespace {

void skipBlanks(char*& s)
{
    while (*s && std::isspace(static_cast<unsigned char>(*s))) s++;
}

// Skips blanks, then c when it is there.
void skipOptional(char*& s, char c)
{
    skipBlanks(s);
    if (*s == c) s++;
}

// The run of letters at s (s is left after it), matched against names in
// order over its own length: the index of the first name it begins, or -1.
int keyword(char*& s, const char* const* names, int count)
{
    char* start = s;
    while (std::isalpha(static_cast<unsigned char>(*s))) s++;
    const size_t length = size_t(s - start);
    if (length == 0) return -1;
    for (int i = 0; i < count; i++) {
        if (length <= std::strlen(names[i]) && std::strncmp(start, names[i], length) == 0) return i;
    }
    return -1;
}

// A number (0 where none can be read) followed, after blanks, by separator.
// A number that is not finite would put the camera nowhere.
bool number(char*& s, float& value, char separator)
{
    char* end = s;
    const double read = DvCLocale::toDouble(s, &end);
    value = 0.0f;
    if (end != s) {
        value = float(read);
        if (!std::isfinite(value)) return false;
        s = end;
    }
    skipBlanks(s);
    if (*s != separator) return false;
    s++;
    return true;
}

// "(" then count numbers separated by "," then ")".
bool numbers(char*& s, float* values, int count)
{
    skipBlanks(s);
    if (*s != '(') return false;
    s++;
    for (int i = 0; i < count; i++) {
        if (!number(s, values[i], i + 1 < count ? ',' : ')')) return false;
    }
    return true;
}

}  // namespace

void DgLocationState::saveToFile(FILE* file) const
{
    DvCLocale cLocale;
    std::fputs("location(", file);
    if (_path) {
        _path->saveToFile(file);
        std::fputs(", ", file);
    }
    SbVec3f axis;
    float angle;
    _orientation.getValue(axis, angle);
    std::fprintf(file, "position(%f,%f,%f), orientation(%f,%f,%f,%f)", double(_position[0]),
                 double(_position[1]), double(_position[2]), double(axis[0]), double(axis[1]),
                 double(axis[2]), double(angle));
    if (_offsets) {
        FATAL_ASSERT(_valid);
        std::fputs(", offsets(", file);
        const unsigned n = _path->getLength();
        for (unsigned i = 0; i < n; i++) {
            if (_valid[i]) {
                std::fprintf(file, "offset(%f,%f,%f)", double(_offsets[i][0]), double(_offsets[i][1]),
                             double(_offsets[i][2]));
            } else {
                std::fputs("none", file);
            }
            std::fputs(i + 1 < n ? ", " : ")", file);
        }
    }
    std::fputs(")", file);
}

DgLocationState* DgLocationState::restoreFromString(char*& s)
{
    DgLocationState* state = new DgLocationState;
    if (restoreFromStringInternal(s, state)) return state;
    delete state;
    return nullptr;
}

SbBool DgLocationState::restoreFromStringInternal(char*& s, DgLocationState* state)
{
    static const char* const items[] = {"path", "offsets", "position", "orientation"};
    static const char* const entries[] = {"offset", "none"};
    if (std::strncmp(s, "location", 8) != 0) return FALSE;
    s += 8;
    skipBlanks(s);
    if (*s != '(') return FALSE;
    s++;
    bool havePosition = false, haveOrientation = false, haveOffsets = false;
    for (;;) {
        skipBlanks(s);
        if (*s == '\0') return FALSE;
        if (*s == ')') break;
        char* start = s;
        switch (keyword(s, items, 4)) {
        case 0: {
            if (state->_path) return FALSE;
            s = start;
            DvSafePath* path = DvSafePath::restoreFromString(s);
            if (!path) return FALSE;
            path->ref();
            state->_path = path;
            // A saved path names at least one object.
            if (path->getLength() == 0) return FALSE;
            break;
        }
        case 1: {
            if (!state->_path || haveOffsets) return FALSE;
            haveOffsets = true;
            state->allocateOffsets();
            skipBlanks(s);
            if (*s != '(') return FALSE;
            s++;
            for (unsigned i = 0; i < state->_path->getLength(); i++) {
                skipBlanks(s);
                const int entry = keyword(s, entries, 2);
                if (entry == 0) {
                    float v[3];
                    if (!numbers(s, v, 3)) return FALSE;
                    state->_offsets[i].setValue(v);
                    state->_valid[i] = true;
                } else if (entry != 1) {
                    return FALSE;
                }
                skipOptional(s, ',');
            }
            skipBlanks(s);
            if (*s != ')') return FALSE;
            s++;
            break;
        }
        case 2: {
            float v[3];
            if (havePosition || !numbers(s, v, 3)) return FALSE;
            havePosition = true;
            state->_position.setValue(v);
            break;
        }
        case 3: {
            float v[4];
            if (haveOrientation || !numbers(s, v, 4)) return FALSE;
            haveOrientation = true;
            state->_orientation.setValue(SbVec3f(v[0], v[1], v[2]), v[3]);
            break;
        }
        default:
            return FALSE;
        }
        skipOptional(s, ',');
        skipBlanks(s);
    }
    s++;
    return havePosition && haveOrientation && (!state->_path || haveOffsets);
}
