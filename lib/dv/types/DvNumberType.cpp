/*
 * Puts thousands separators into an already printed number in one pass, from source to a separate
 * target.
 */
#include "lib/dv/types/DvNumberType.h"

#include <cstring>

DV_BASE_SOURCE(DvNumberType, DvDataType, "number")

DvNumberType::~DvNumberType() {}

void DvNumberType::commafy(const char* source, char* target, const char* stopChars)
{
    // Blanks of a printf width stay in front of the number.
    while (*source == ' ') *target++ = *source++;
    if (*source == '-' || *source == '+') *target++ = *source++;
    size_t len = std::strcspn(source, stopChars);
    // The first group takes the leftover digits: 1234567 has len 7, so first is 1 and commas go
    // before indexes 1 and 4, giving 1,234,567.
    size_t first = len % 3 ? len % 3 : 3;
    for (size_t i = 0; i < len; i++) {
        if (i >= first && (i - first) % 3 == 0) *target++ = ',';
        *target++ = source[i];
    }
    std::strcpy(target, source + len);
}
