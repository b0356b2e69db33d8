/*
 * Walks through an owned text in place, without copying lines out.
 */
#include "lib/parser/LexStringInfo.h"

#include <cstdlib>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: LexStringInfo.cpp,v 1.1 $");

__LexStringInfo::__LexStringInfo(char* text_) : text(text_)
{
    line = cur = tokenStart = text;
    bol = 1;
}

__LexStringInfo::~__LexStringInfo()
{
    std::free(text);
}

void __LexStringInfo::PrintErrLocation(std::string& buffer) const
{
    buffer += "In string, (near ^):\n\n    ";
}

bool __LexStringInfo::readMore()
{
    char* p = cur;
    while (*p != '\0' && *p != '\n') p++;
    // Leaves cur and line untouched at the terminator, so a repeated call returns false again.
    if (*p == '\0') return false;
    line = cur = p + 1;
    return true;
}
