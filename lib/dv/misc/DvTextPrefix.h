// The first eight bytes of a text as one big-endian number, zeros after
// its end: texts whose numbers differ order as strcmp orders them, and a
// number whose last byte is zero is that of one text only (shorter than
// eight bytes).
#ifndef LIB_DV_MISC_DVTEXTPREFIX_H
#define LIB_DV_MISC_DVTEXTPREFIX_H

#include <cstdint>

inline uint64_t dvTextPrefix(const char* text)
{
    uint64_t prefix = 0;
    for (int i = 0; i < 8 && text[i] != '\0'; i++)
        prefix |= uint64_t(static_cast<unsigned char>(text[i])) << (56 - 8 * i);
    return prefix;
}

//! True when a prefix is a whole text's (the text is shorter than eight bytes).
inline bool dvPrefixIsWholeText(uint64_t prefix)
{
    return (prefix & 0xFF) == 0;
}

#endif
