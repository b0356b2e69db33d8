#include "lib/dv/misc/DvCLocale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale()
{
    // Created on first use and then shared by all callers, so it is not freed.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

}  // namespace

DvCLocale::DvCLocale() : _previous(uselocale(cLocale())) {}

DvCLocale::~DvCLocale()
{
    uselocale(static_cast<locale_t>(_previous));
}

int DvCLocale::format(char* buf, size_t size, const char* fmt, ...)
{
    DvCLocale c;
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, size, fmt, ap);
    va_end(ap);
    return n;
}

double DvCLocale::toDouble(const char* text, char** end)
{
    return strtod_l(text, end, cLocale());
}
