/*
 * Converts between text and doubles for the float and double cells, and cuts doubles down to int.
 * parseField builds on parseDouble, which leaves the pointer unmoved when it finds no number, so
 * the same place can then be tested for "?". readableText prints first and shortens the text
 * afterwards, which is why digits are cut and not rounded there.
 */
#include "lib/dv/types/DvFloatingImpl.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"

namespace dvfloating {

namespace {

// A fixed set, independent of the process locale and usable with negative char values.
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int truncateToInt(double v)
{
    // The limits are tested before the cast, which is undefined outside the int range. NaN gives
    // INT32_MIN, 3e9 gives INT32_MAX and -2.9 gives -2.
    if (std::isnan(v)) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

bool parseDouble(const char*& p, double& value)
{
    const char* s = p;
    while (isSpace(*s)) s++;
    const char* numberStart = s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    bool plainDecimal = (*s >= '0' && *s <= '9') || *s == '.';
    // from_chars takes no plus sign and would read "0x10" as 0, so the sign is handled above and
    // hexadecimal goes to the slower path.
    if (plainDecimal && !(s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))) {
        double v;
        auto res = std::from_chars(s, s + std::strlen(s), v, std::chars_format::general);
        if (res.ec == std::errc()) {
            value = negative ? -v : v;
            p = res.ptr;
            return true;
        }
        if (res.ec == std::errc::invalid_argument) return false;
        // Out of range: strtod's infinity or denormal result.
    }
    // Hexadecimal, infinity, not-a-number and out-of-range texts.
    char* end = nullptr;
    // Starts again at the sign, so the result must not be negated here.
    double v = DvCLocale::toDouble(numberStart, &end);
    if (end == numberStart) return false;
    value = v;
    p = end;
    return true;
}

dvError parseField(const char* text, double& value, bool& isNull)
{
    const char* p = text;
    isNull = false;
    if (!parseDouble(p, value)) {
        while (isSpace(*p)) p++;
        // value is not set for "?", so callers must look at isNull first.
        if (*p != '?') return DVE_BAD_FLOAT_FORMAT;
        isNull = true;
        p++;
    }
    while (isSpace(*p)) p++;
    return *p == '\0' ? DVE_NO_ERROR : DVE_BAD_FLOAT_FORMAT;
}

void readableText(double v, char* buf, size_t size)
{
    if (!std::isfinite(v)) {
        DvCLocale::format(buf, size, "%g", v);
        return;
    }
    if (v > 100000 || v < -100000) {
        DvCLocale::format(buf, size, "%.16g", v);
        char* dot = std::strchr(buf, '.');
        // An exponent must survive, so only plain decimals are cut: 123456.789 becomes 123456.78.
        if (std::strchr(buf, 'e') == nullptr && dot != nullptr && dot[1] >= '0' && dot[1] <= '9') {
            // Two decimals at most, cut rather than rounded.
            if (dot[2] >= '0' && dot[2] <= '9') dot[3] = '\0';
        }
    } else if (v == 0 || v >= 0.0001 || v <= -0.0001) {
        DvCLocale::format(buf, size, "%g", v);
    } else {
        // %g would switch to an exponent here. 0.0000123456 becomes 0.00001234.
        DvCLocale::format(buf, size, "%.16f", v);
        char* dot = std::strchr(buf, '.');
        char* first = dot ? dot + std::strspn(dot + 1, "0") + 1 : nullptr;
        // Nothing but zeros within 16 decimals, as for 1e-17, prints as 0.
        if (first == nullptr || *first < '1' || *first > '9') {
            std::snprintf(buf, size, "0");
        } else {
            // Four significant digits, cut rather than rounded.
            int keep = 0;
            while (keep < 4 && first[keep] >= '0' && first[keep] <= '9') keep++;
            first[keep] = '\0';
        }
    }
    // Without a point the zeros are significant, as in 100.
    if (std::strchr(buf, 'e') == nullptr && std::strchr(buf, '.') != nullptr) {
        size_t n = std::strlen(buf);
        while (n > 0 && buf[n - 1] == '0') buf[--n] = '\0';
        if (n > 0 && buf[n - 1] == '.') buf[--n] = '\0';
    }
}

const char* compactFormat(double v)
{
    // Larger values get fewer decimals; exactly 999 still gets one.
    if (v > 999 || v < -999) return "%,.0f";
    if (v > 99 || v < -99) return "%,.1f";
    return "%,.2f";
}

}  // namespace dvfloating
