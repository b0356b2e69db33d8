#include "lib/parser/LexFileInfo.h"

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvError.h"

RCSID("$Id: LexFileInfo.cpp,v 1.1 $");

namespace {

char emptyLine[1] = {'\0'};

// Lines grow without a cap; only a failed allocation stops one.
void outOfMemory()
{
    dvReportError("out of memory reading a configuration line", nullptr);
}

}  // namespace

__LexFileInfo::__LexFileInfo(FILE* file_, const char* name_, char closeOnPop_)
    : file(file_), name(name_), lines(80, outOfMemory), closeOnPop(closeOnPop_)
{
    // The first token asks for the first line.
    line = cur = tokenStart = emptyLine;
}

__LexFileInfo::~__LexFileInfo()
{
    if (closeOnPop) std::fclose(file);
}

void __LexFileInfo::PrintErrLocation(std::string& buffer) const
{
    buffer += name;
    buffer += ": line ";
    buffer += std::to_string(lineNo);
    buffer += " (near ^):\n\n    ";
}

bool __LexFileInfo::readMore()
{
    char* next = lines.Get(file);
    if (next == nullptr) return false;
    line = next;
    return true;
}
