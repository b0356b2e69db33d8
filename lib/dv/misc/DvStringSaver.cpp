/*
 * Quotes and unquotes strings into one static buffer that both directions rewind and refill
 * through addChar. The two escape sets mirror each other, so a saved string reads back unchanged.
 */
#include "lib/dv/misc/DvStringSaver.h"

#include <cstdlib>

#include "platform/base/FatalAssert.h"

namespace {

// The one shared buffer; it grows in steps of 1000 and never shrinks.
char* buf = nullptr;
size_t buflen = 0;
char* ebuf = nullptr;
char* cp = nullptr;

constexpr size_t BUF_STEP = 1000;

void resetBuf()
{
    if (buf == nullptr) {
        FATAL_ASSERT(buflen == 0);
        buf = static_cast<char*>(std::malloc(BUF_STEP));
        FATAL_ASSERT(buf != nullptr);
        buflen = BUF_STEP;
        ebuf = buf + buflen;
    }
    cp = buf;
}

void addChar(char c)
{
    if (cp == ebuf) {
        // The buffer is full here, so the used size equals buflen. realloc may move the block,
        // which is why ebuf and cp are both recomputed.
        size_t used = buflen;
        char* grown = static_cast<char*>(std::realloc(buf, buflen + BUF_STEP));
        FATAL_ASSERT(grown != nullptr);
        buf = grown;
        buflen += BUF_STEP;
        ebuf = buf + buflen;
        cp = buf + used;
    }
    *cp++ = c;
}

}  // namespace

// The text must not be an earlier result of this class, since the opening quote would overwrite
// its first character. A tab between a and b is written as backslash and t, giving "a\tb".
const char* DvStringSaver::saveString(const char* text)
{
    resetBuf();
    addChar('"');
    for (const char* p = text; *p; p++) {
        switch (*p) {
        case '\\': addChar('\\'); addChar('\\'); break;
        case '"': addChar('\\'); addChar('"'); break;
        case '\t': addChar('\\'); addChar('t'); break;
        case '\n': addChar('\\'); addChar('n'); break;
        default: addChar(*p); break;
        }
    }
    addChar('"');
    addChar('\0');
    return buf;
}

const char* DvStringSaver::restoreString(char*& s)
{
    resetBuf();
    if (*s != '"') return nullptr;
    char* p = s + 1;
    for (;;) {
        char c = *p++;
        if (c == '\0') return nullptr;
        if (c == '"') break;
        // A backslash before a character other than t or n yields that character itself, which
        // covers the escaped quote and backslash.
        if (c == '\\') {
            c = *p++;
            if (c == '\0') return nullptr;
            if (c == 't') c = '\t';
            else if (c == 'n') c = '\n';
        }
        addChar(c);
    }
    addChar('\0');
    // s moves only on success; an unterminated string leaves it at the opening quote.
    s = p;
    return buf;
}
