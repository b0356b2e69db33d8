#include "lib/parser/GetLines.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: GetLines.cpp,v 1.1 $");

GetLines::GetLines(int initialSize, void (*errorFunc_)())
    : data(nullptr), size(0), len(0), errorFunc(errorFunc_)
{
    int n = initialSize > 1 ? initialSize : 1;
    data = static_cast<char*>(std::malloc(size_t(n)));
    if (data == nullptr) {
        if (errorFunc) errorFunc();
        return;
    }
    size = n;
    data[0] = '\0';
}

GetLines::~GetLines()
{
    std::free(data);
}

bool GetLines::Redouble()
{
    char* grown = size <= INT_MAX / 2 ? static_cast<char*>(std::malloc(size_t(size) * 2)) : nullptr;
    if (grown == nullptr) {
        if (errorFunc) errorFunc();
        return false;
    }
    std::memcpy(grown, data, size_t(size));
    std::free(data);
    data = grown;
    size *= 2;
    return true;
}

char* GetLines::Get(FILE* file, int& length)
{
    len = 0;
    if (data == nullptr) return nullptr;
    bool full = false;  // the buffer could not grow: skip to the newline
    int c;
    while ((c = getc_unlocked(file)) != EOF && c != '\n') {
        if (full) continue;
        if (len + 1 >= size && !Redouble()) {
            full = true;
            continue;
        }
        data[len++] = char(c);
    }
    data[len] = '\0';
    if (c == EOF && len == 0 && !full) return nullptr;
    length = len;
    return data;
}

char* GetLines::Get(FILE* file)
{
    int length;
    return Get(file, length);
}
