/*
 * Builds export text in a string; std::to_chars ignores the locale and writes no terminating null,
 * so its end pointer bounds each number appended.
 */
#include "lib/dg/misc/DgVrmlText.h"

#include <charconv>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgVrmlText.cpp,v 1.1 $");

DgVrmlText& DgVrmlText::operator<<(double value)
{
    // The same characters as %g in the C locale.
    char buffer[32];
    // 1234567.0 becomes 1.23457e+06 and 0.5 stays 0.5; even a long result such as -1.23457e-308
    // fits the buffer easily.
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                                   std::chars_format::general, 6);
    _text.append(buffer, end.ptr);
    return *this;
}

DgVrmlText& DgVrmlText::operator<<(long value)
{
    char buffer[24];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof(buffer), value);
    _text.append(buffer, end.ptr);
    return *this;
}

DgVrmlText& DgVrmlText::quoted(const char* text)
{
    _text += '"';
    for (const char* p = text; *p; p++) {
        // The backslash goes in front, so the three characters a"b are stored as a\"b.
        if (*p == '"' || *p == '\\') _text += '\\';
        _text += *p;
    }
    _text += '"';
    return *this;
}

void DgVrmlText::writeTo(std::ostream& out)
{
    out.write(_text.data(), std::streamsize(_text.size()));
    out.flush();
    _text.clear();
}
