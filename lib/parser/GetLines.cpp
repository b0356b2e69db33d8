#include "lib/parser/GetLines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: GetLines.cpp,v 1.1 $");

GetLines::GetLines(int initialSize, void (*errorFunc_)())
    : data(nullptr), size(0), len(0), errorFunc(errorFunc_)
{
    size_t n = initialSize > 1 ? size_t(initialSize) : 1;
    data = static_cast<char*>(std::malloc(n));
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

char* GetLines::Get(FILE* file, int& length)
{
    len = 0;
    if (data == nullptr) return nullptr;
    // getline grows the buffer by doubling, as far as memory allows.
    errno = 0;
    ssize_t n = getline(&data, &size, file);
    if (n < 0) {
        if (errno == ENOMEM && errorFunc) errorFunc();
        data[0] = '\0';
        return nullptr;
    }
    if (n > 0 && data[n - 1] == '\n') data[--n] = '\0';
    if (n > INT_MAX) {
        // Longer than a length can say: as much as it can.
        n = INT_MAX;
        data[n] = '\0';
    }
    len = int(n);
    length = len;
    return data;
}

char* GetLines::Get(FILE* file)
{
    int length;
    return Get(file, length);
}
