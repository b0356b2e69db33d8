// The input stack: files found beside the including file or in the working
// directory, strings, and moving on to the next line or input.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvError.h"
#include "lib/parser/CfLex.h"
#include "lib/parser/LexFileInfo.h"
#include "lib/parser/LexStringInfo.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: CfLexInput.cpp,v 1.1 $");

namespace {

// Opens a file to read; a directory counts as not openable (it would read
// as an empty file).
FILE* openForReading(const char* path, int& lastErrno)
{
    FILE* file = std::fopen(path, "re");
    if (!file) {
        lastErrno = errno;
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        lastErrno = EISDIR;
        return nullptr;
    }
    return file;
}

// Whether file is one of the files the stack is reading.
bool isBeingRead(FILE* file, const __LexInputInfo* input)
{
    struct stat st;
    if (fstat(fileno(file), &st) != 0) return false;
    for (; input; input = input->next) {
        const __LexFileInfo* entry = dynamic_cast<const __LexFileInfo*>(input);
        struct stat other;
        if (entry && fstat(fileno(entry->file), &other) == 0 && other.st_dev == st.st_dev &&
            other.st_ino == st.st_ino)
            return true;
    }
    return false;
}

}  // namespace

void CfLex::pushFile(const char* name, char complain)
{
    if (std::strcmp(name, "-") == 0) {
        pushFile(stdin, "stdin", 0);
        return;
    }
    FILE* file = nullptr;
    std::string opened;
    int lastErrno = 0;
    if (_input && !_input->dir.empty() && name[0] != '/') {
        opened = _input->dir;
        if (opened.back() != '/') opened += '/';
        opened += name;
        file = openForReading(opened.c_str(), lastErrno);
    }
    if (!file) {
        opened = name;
        file = openForReading(name, lastErrno);
    }
    if (file && isBeingRead(file, _input)) {
        // Reading it again would include it again, without end.
        std::fclose(file);
        _yyerror_printf("'%s' includes itself (it is already being read).", opened.c_str());
        return;
    }
    if (file) {
        pushFile(file, opened.c_str(), 1);
        return;
    }
    if (complain) _yyerror_printf("%s: %s", name, std::strerror(lastErrno));
}

void CfLex::pushFile(FILE* file, const char* name, char closeOnPop)
{
    FATAL_ASSERT(file);
    // A name without a directory inherits the including input's.
    std::string dir;
    __LexFileInfo* entry;
    try {
        const char* slash = std::strrchr(name, '/');
        if (slash) dir.assign(name, size_t(slash - name + 1));
        else if (_input) dir = _input->dir;
        entry = new __LexFileInfo(file, name, closeOnPop);
    } catch (...) {
        if (closeOnPop) std::fclose(file);
        throw;
    }
    entry->dir = std::move(dir);
    pushInput(entry);
}

char* CfLex::pushString(const char* str)
{
    FATAL_ASSERT(str);
    char* copy = strdup(str);
    if (!copy) {
        dvReportError("out of memory parsing string", nullptr);
        return nullptr;
    }
    __LexStringInfo* entry;
    try {
        entry = new __LexStringInfo(copy);
    } catch (...) {
        std::free(copy);
        throw;
    }
    pushInput(entry);
    return copy;
}

void CfLex::pushInput(__LexInputInfo* entry)
{
    entry->next = _input;
    _input = entry;
    _hadInput = 1;
}

void CfLex::popInput()
{
    if (!_input) return;
    __LexInputInfo* top = _input;
    _input = top->next;
    delete top;
}

void CfLex::closeAll()
{
    while (_input) popInput();
}

int CfLex::readMore()
{
    while (_input && !_input->readMore()) {
        popInput();
        // An input pushed in the middle of a line (the grammar's option
        // files after "input {") gives way to the rest of that line. An
        // include left nothing after its directive.
        if (_input && *_input->cur != '\0') {
            _input->tokenStart = _input->cur;
            return 1;
        }
    }
    if (!_input) return 0;
    _input->lineNo++;
    _input->bol = 1;
    _input->cur = _input->tokenStart = _input->line;
    return 1;
}

const char* CfLex::getSearchDir() const
{
    return _input && !_input->dir.empty() ? _input->dir.c_str() : nullptr;
}
