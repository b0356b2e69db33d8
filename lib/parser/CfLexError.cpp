// Error reports and the location text put in front of a message: the
// input's heading, then the line of the offending token with a caret
// before it (long lines shown as a window around the token), then the
// message.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvError.h"
#include "lib/parser/CfLex.h"
#include "lib/parser/LexInputInfo.h"

RCSID("$Id: CfLexError.cpp,v 1.1 $");

namespace {

// Lines longer than this are shown as a window around the token.
constexpr int SHORT_LINE = 80;
// The window starts this many characters before the token.
constexpr int BEFORE_TOKEN = 40;
// The window ends once this many characters are written.
constexpr int WINDOW = 81;

}  // namespace

void CfLex::_yyerror(const char* message)
{
    dvReportError(message, nullptr);
}

void CfLex::_yyerror_printf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::vector<char> text(n > 0 ? size_t(n) + 1 : 1, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    _yyerror(text.data());
}

const char* CfLex::expandError(const char* message)
{
    if (!_input) {
        if (!_hadInput) return message;
        _errorText = "End of input: ";
        _errorText += message;
        return _errorText.c_str();
    }
    _errorText.clear();
    _input->PrintErrLocation(_errorText);
    appendLocationLine(_errorText);
    _errorText += "\n\n";
    _errorText += message;
    return _errorText.c_str();
}

// The line holding the token, with '^' before the token. In a string input
// the current stretch may span several lines: the one holding the token is
// shown.
void CfLex::appendLocationLine(std::string& out) const
{
    const char* token = _input->tokenStart;
    const char* line = _input->line;
    for (const char* p = line; p < token; p++)
        if (*p == '\n') line = p + 1;
    int length = 0;
    while (line[length] != '\0' && line[length] != '\n') length++;
    int tokenAt = int(token - line);
    bool window = length > SHORT_LINE;
    int start = 0;
    int written = 0;
    if (window && tokenAt > BEFORE_TOKEN) {
        out += "...";
        written = 3;
        start = tokenAt - BEFORE_TOKEN;
    }
    int i = start;
    for (;;) {
        if (i == tokenAt) {
            out += '^';
            written++;
        }
        if (i >= length) break;
        if (window && written >= WINDOW) {
            out += "...";
            break;
        }
        out += line[i++];
        written++;
    }
}
