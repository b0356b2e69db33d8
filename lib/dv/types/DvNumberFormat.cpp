/*
 * Splits a printf-style format into a prefix, one conversion and a suffix, then prints integers,
 * doubles or text through it. The constructor sets the kind only once the whole format has been
 * accepted, and the print methods write "***" when the kind does not suit the value. Integers and
 * doubles are converted to each other as the format demands.
 */
#include "lib/dv/types/DvNumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/types/DvNumberType.h"

namespace {

// Appends literal text up to the next lone '%' and returns where it stopped
// (at the '%' or the end); "%%" becomes '%'.
const char* literal(const char* p, std::string& out)
{
    while (*p) {
        if (p[0] == '%') {
            // A '%' at the very end also stops here, since the terminator is not a second '%'.
            if (p[1] != '%') break;
            out += '%';
            p += 2;
        } else {
            out += *p++;
        }
    }
    return p;
}

// Reads at most three digits; false when there are more.
bool digits(const char*& p, std::string& spec)
{
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        if (++n > 3) return false;
        spec += *p++;
    }
    return true;
}

int truncateToInt(double v)
{
    // Casting NaN or an out-of-range double to int is undefined, so these cases are settled first.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

// "~%,8.2lf%%" gives prefix "~", grouping on, spec "%8.2f" and suffix "%". Each early return
// leaves the kind INVALID, even if prefix or spec is already partly filled.
DvNumberFormat::DvNumberFormat(const char* format) : _kind(INVALID), _comma(false)
{
    if (format == nullptr) return;
    const char* p = literal(format, _prefix);
    if (*p != '%') return;  // no conversion at all
    p++;
    _spec = "%";
    for (;; p++) {
        // The comma is kept out of the spec because commafy does the grouping after printing.
        if (*p == ',') _comma = true;
        else if (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') _spec += *p;
        else break;
    }
    if (!digits(p, _spec)) return;
    if (*p == '.') {
        _spec += *p++;
        if (!digits(p, _spec)) return;
    }
    // Length letters are dropped: the value is always passed as int or double.
    while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' ||
           *p == 'z' || *p == 't')
        p++;
    Kind kind = INVALID;
    switch (*p) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        kind = INTEGER;
        break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        kind = FLOATING;
        break;
    case 's': case 'S':
        kind = TEXT;
        break;
    // A '*' width ends up here too, so no format can ask for an argument that isn't passed.
    default:
        return;
    }
    // Text is passed as plain char, whereas 'S' would make printf expect wide characters.
    _spec += (*p == 'S') ? 's' : *p;
    p++;
    const char* end = literal(p, _suffix);
    if (*end != '\0') return;  // a second conversion
    _kind = kind;
}

void DvNumberFormat::wrap(char* buf, size_t size, const char* number) const
{
    std::snprintf(buf, size, "%s%s%s", _prefix.c_str(), number, _suffix.c_str());
}

void DvNumberFormat::printInt(char* buf, size_t size, int v) const
{
    if (_kind == FLOATING) {
        // The two number printers call each other, but the kind is fixed, so the second call
        // always does the printing.
        printDouble(buf, size, v, ".eE");
        return;
    }
    if (_kind != INTEGER) {
        std::snprintf(buf, size, "***");
        return;
    }
    char number[512], grouped[1024];
    DvCLocale::format(number, sizeof number, _spec.c_str(), v);
    if (_comma) {
        DvNumberType::commafy(number, grouped, "");
        wrap(buf, size, grouped);
    } else {
        wrap(buf, size, number);
    }
}

void DvNumberFormat::printDouble(char* buf, size_t size, double v, const char* stopChars) const
{
    if (_kind == INTEGER) {
        printInt(buf, size, truncateToInt(v));
        return;
    }
    if (_kind != FLOATING) {
        std::snprintf(buf, size, "***");
        return;
    }
    char number[512], grouped[1024];
    DvCLocale::format(number, sizeof number, _spec.c_str(), v);
    if (_comma) {
        DvNumberType::commafy(number, grouped, stopChars);
        wrap(buf, size, grouped);
    } else {
        wrap(buf, size, number);
    }
}

void DvNumberFormat::printText(std::string& out, const char* text) const
{
    if (_kind != TEXT) {
        out = "***";
        return;
    }
    // The first call only measures. The second writes n characters plus the terminator, which
    // lands on the string's own.
    int n = std::snprintf(nullptr, 0, _spec.c_str(), text);
    std::string body(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::snprintf(&body[0], size_t(n) + 1, _spec.c_str(), text);
    // Since out is assigned last, text may point into it.
    out = _prefix + body + _suffix;
}
