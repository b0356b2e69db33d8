// Characters to tokens: identifiers and keywords, include directives,
// numbers, quoted texts and operators.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvCLocale.h"
#include "lib/parser/CfLex.h"
#include "lib/parser/LexInputInfo.h"

RCSID("$Id: CfLexScan.cpp,v 1.1 $");

namespace {

// Texts are collected here before they are copied out (shared by every
// lexer: one is inside _yylex at a time).
char resultbuf[CfLex::MAX_TEXT + 1];

// These tests compare plain ASCII ranges, so the program's locale does not change what counts as a
// letter or digit.
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// For characters isHexDigit accepts. Setting bit 0x20 folds capitals to small letters: 'B' becomes
// 'b' and gives 11.
inline int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool isWordChar(char c) { return isLetter(c) || isDigit(c) || c == '_'; }

// An integer the way a 32-bit conversion gives it: out of range clamps.
int clampToInt(long v)
{
    // Matters where long is wider than int: 5000000000 becomes INT_MAX instead of losing its upper
    // bits.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

}  // namespace

// Each pass handles what stands at the cursor: blanks, comments and includes start another pass,
// anything else returns a token. A text that is too long or cannot be copied also returns 0, like
// the end of input.
int CfLex::_yylex()
{
    if (!_input) return 0;
    for (;;) {
        __LexInputInfo* in = _input;
        // Marks where the token begins. Error locations point here, and scanNumber converts from
        // here.
        in->tokenStart = in->cur;
        char c = *in->cur;
        // A '#' is treated like the end of the text, which drops the rest as a comment. readMore
        // may change the top input, so the next pass fetches _input again.
        if (c == '\0' || c == '#') {
            if (!readMore()) return 0;
            continue;
        }
        if (isSpace(c)) {
            char* p = in->cur + 1;
            while (isSpace(*p)) p++;
            in->cur = p;
            continue;
        }
        if (isLetter(c)) {
            char* p = in->cur;
            uint32_t h = LexKeyCache::HASH_START;
            while (isWordChar(*p)) h = LexKeyCache::hashStep(h, *p++);
            int n = int(p - in->cur);
            char* word = in->cur;
            in->cur = p;
            if (n > MAX_TEXT) {
                _yyerror("string too long for parser");
                return 0;
            }
            LexKeyCache::Entry& e = _keyCache.find(word, unsigned(n), h, resultbuf, stringToKey);
            // Tested before bol is cleared, so the two words are directives only as the first
            // token of a line. Later in a line they are ordinary identifiers.
            if (in->bol && (e.key == _includeKey || e.key == _sincludeKey)) {
                includeDirective(e.key == _includeKey);
                continue;
            }
            in->bol = 0;
            // A lookup is remembered until the keyword lists change, including the result that the
            // word is no keyword.
            if (e.generation != _keyGeneration) {
                e.keyword = findKeyword(e.key);
                e.generation = _keyGeneration;
            }
            if (e.keyword) return e.keyword->token;
            return returnCopy(_stdTokens->t_string, e.key);
        }
        in->bol = 0;
        char d = in->cur[1];
        // A point starts a number only when a digit follows: .5 is a number, a lone point is a
        // token of its own.
        if (isDigit(c) || (c == '.' && isDigit(d))) return scanNumber();
        if (c == '"') return scanQuoted('"', _stdTokens->t_quotedString, "unterminated string");
        if (c == '\'') return scanCharacter();
        if (c == '`') return scanQuoted('`', _stdTokens->t_string, "unterminated token");
        int pair = 0;
        if (c == '=' && d == '=') pair = _stdTokens->t_eq;
        else if (c == '!' && d == '=') pair = _stdTokens->t_ne;
        else if (c == '<' && d == '=') pair = _stdTokens->t_le;
        else if (c == '>' && d == '=') pair = _stdTokens->t_ge;
        else if (c == '&' && d == '&') pair = _stdTokens->t_andAnd;
        else if (c == '|' && d == '|') pair = _stdTokens->t_orOr;
        if (pair) {
            in->cur += 2;
            return pair;
        }
        in->cur++;
        // The cast keeps bytes above 127 positive: 0xE9 becomes token 233, not a negative number.
        return static_cast<unsigned char>(c);
    }
}

// After include or sinclude at the start of a line: the quoted file name,
// then the rest of the line is dropped and the file pushed.
void CfLex::includeDirective(char complain)
{
    __LexInputInfo* in = _input;
    while (isSpace(*in->cur)) in->cur++;
    if (*in->cur != '"') {
        _yyerror("include syntax error");
        return;
    }
    char* open = ++in->cur;
    char* close = std::strchr(open, '"');
    if (close == nullptr) {
        _yyerror("include syntax error");
        return;
    }
    // The name is taken literally; backslashes in it are not decoded as in other quoted texts.
    std::string name(open, size_t(close - open));
    char* end = close + 1;
    while (*end != '\0' && *end != '\n') end++;
    // Must come before pushFile, which puts the new file on top. Once that file is used up,
    // reading resumes behind the directive.
    in->cur = end;
    pushFile(name.c_str(), complain);
}

// First finds where the number-like text ends and which kind it is, then lets a library conversion
// read it. If the conversion stops earlier, an error is reported, the token is still returned and
// scanning goes on from where it stopped.
int CfLex::scanNumber()
{
    __LexInputInfo* in = _input;
    enum { UNDECIDED, INTEGER, FLOATING } kind = UNDECIDED;
    char* p = in->cur;
    // Decided first because e is also a hex digit: 0x1e is the integer 30, while 1e5 is floating.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        kind = INTEGER;
        p += 2;
    }
    while (isHexDigit(*p) || *p == '.') {
        char c = *p++;
        if (kind == INTEGER) continue;
        if (c == '.' || c == 'e' || c == 'E') kind = FLOATING;
        // A sign belongs to the number only right after the exponent letter: 1e-3 is one number,
        // but 1-3 is not.
        if ((c == 'e' || c == 'E') && (*p == '+' || *p == '-')) p++;
    }
    char* end = nullptr;
    if (kind != FLOATING) {
        // Base 0 follows the prefix: 0x10 is 16 and 010 is 8. For 09 the conversion stops after
        // the 0, so the error is reported and 9 is read next.
        int value = clampToInt(std::strtol(in->tokenStart, &end, 0));
        // Copies the bytes because the cell's type is unknown here; it must have room for a double
        // or a pointer too.
        std::memcpy(_lval, &value, sizeof value);
        in->cur = end;
        if (end != p) _yyerror("bad integer");
        return _stdTokens->t_int;
    }
    double value = DvCLocale::toDouble(in->tokenStart, &end);
    std::memcpy(_lval, &value, sizeof value);
    in->cur = end;
    if (end != p) _yyerror("bad float");
    return _stdTokens->t_float;
}

// A double-quoted string or a back-quoted name, up to close or the end of
// the line (of the string input).
int CfLex::scanQuoted(char close, int token, const char* unterminated)
{
    __LexInputInfo* in = _input;
    in->cur++;
    int n = 0;
    bool reported = false;
    while (*in->cur != close && *in->cur != '\0') {
        // The buffer has one more byte than MAX_TEXT, kept for the terminator.
        if (n == MAX_TEXT) {
            _yyerror("string too long for parser");
            return 0;
        }
        // A backslash ending the line is reported by stringChar itself.
        reported = in->cur[0] == '\\' && in->cur[1] == '\0';
        resultbuf[n++] = stringChar();
    }
    resultbuf[n] = '\0';
    // Without the closing character the text collected so far is still returned as a token, after
    // the error.
    if (*in->cur == close) in->cur++;
    else if (!reported) _yyerror(unterminated);
    return returnText(token, n);
}

int CfLex::scanCharacter()
{
    __LexInputInfo* in = _input;
    in->cur++;
    char value = stringChar();
    std::memcpy(_lval, &value, 1);
    if (*in->cur == '\'') in->cur++;
    else _yyerror("unterminated character");
    return _stdTokens->t_char;
}

// A heap copy of the collected text (up to an escaped NUL) for the grammar.
int CfLex::returnText(int token, int length)
{
    resultbuf[length] = '\0';
    return returnCopy(token, resultbuf);
}

// The lexer keeps no pointer to the copy: whoever takes it from the value cell must release it
// with free.
int CfLex::returnCopy(int token, const char* text)
{
    char* copy = strdup(text);
    if (copy == nullptr) {
        _yyerror("out of memory parsing string");
        return 0;
    }
    std::memcpy(_lval, &copy, sizeof copy);
    return token;
}

char CfLex::stringChar()
{
    __LexInputInfo* in = _input;
    char c = *in->cur;
    if (c == '\0') return 0;  // never past the end of the line
    in->cur++;
    if (c != '\\') return c;
    char e = *in->cur;
    if (e == '\0') {
        _yyerror("unterminated string");
        return 0;
    }
    in->cur++;
    switch (e) {
    case 'n': return 10;
    case 't': return 9;
    case 'r': return 13;
    case 'b': return 8;
    case 'v': return 11;
    case 'f': return 12;
    case 'x': {
        unsigned value = 0;
        // Takes at most two digits: \x414 gives 'A' and leaves the 4 as the next character. With
        // no digit the result is 0.
        for (int i = 0; i < 2 && isHexDigit(*in->cur); i++) value = value * 16 + unsigned(hexValue(*in->cur++));
        return char(value & 0xFF);
    }
    default:
        break;
    }
    if (e >= '0' && e <= '7') {
        unsigned value = unsigned(e - '0');
        for (int i = 0; i < 2 && isDigit(*in->cur); i++) value = value * 8 + unsigned(*in->cur++ - '0');
        // Three digits can exceed a byte, so only the low eight bits are kept: \777 is 511 and
        // gives 255.
        return char(value & 0xFF);
    }
    // Any other escaped character stands for itself. This is how a quote or a backslash gets into
    // a quoted text without ending it.
    return e;
}
