// The reader's error reports. Each goes to the installed error handler,
// which in this system unwinds to the caller's recovery point or ends the
// program; should a handler return, the report ends the program, since the
// reader has already dropped the table it was filling.
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileTableReader.h"

namespace {

// Longest shown line, and how much of it comes before the caret.
constexpr size_t SHOWN_MAX = 80;
constexpr size_t BEFORE_CARET = 40;

// The line with TABs as four spaces, a caret before the character at
// charpos, shortened around the caret with "..." when it is too long.
std::string caretDisplay(const char* line, size_t charpos)
{
    size_t length = std::strlen(line);
    if (charpos > length) charpos = length;
    std::string display;
    display.reserve(length + 16);
    size_t caretColumn = 0;
    for (size_t k = 0; k <= length; k++) {
        if (k == charpos) {
            caretColumn = display.size();
            display += '^';
        }
        if (k == length) break;
        if (line[k] == '\t') display += "    ";
        else display += line[k];
    }
    if (display.size() <= SHOWN_MAX) return display;
    std::string shown = display;
    if (caretColumn > BEFORE_CARET) {
        shown = display.substr(caretColumn - BEFORE_CARET);
        shown.replace(0, 3, "...");
    }
    if (shown.size() > SHOWN_MAX) {
        shown.resize(SHOWN_MAX);
        shown.replace(SHOWN_MAX - 3, 3, "...");
    }
    return shown;
}

}  // namespace

void DvFileTableReader::reportError(int code, const char* column)
{
    const char* text = dvErrorString(code);
    if (column != nullptr) dvReportErrorPrintf("%s: %s column %s\n", displayName(), text, column);
    else dvReportErrorPrintf("%s: %s\n", displayName(), text);
    std::exit(1);
}

void DvFileTableReader::reportError(int code, int lineno)
{
    FATAL_ASSERT(lineno > 0);
    dvReportErrorPrintf("%s: line %d %s\n", displayName(), lineno, dvErrorString(code));
    std::exit(1);
}

void DvFileTableReader::reportError(int code, int lineno, int charpos, const char* line,
                                    const char* column)
{
    FATAL_ASSERT(lineno > 0);
    std::string shown = caretDisplay(line, charpos < 0 ? 0 : size_t(charpos));
    const char* text = dvErrorString(code);
    if (column != nullptr)
        dvReportErrorPrintf("%s: line %d around character %d %s column %s (near ^)\n%s",
                            displayName(), lineno, charpos + 1, text, column, shown.c_str());
    else
        dvReportErrorPrintf("%s: line %d around character %d %s (near ^)\n%s", displayName(),
                            lineno, charpos + 1, text, shown.c_str());
    std::exit(1);
}
