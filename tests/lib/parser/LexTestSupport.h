// Shared by the lexer tests: the grammar's token numbers, a value cell,
// tokens read into comparable records, error handlers that throw or record
// (each giving the message its location through the lexer under test), and
// a scratch folder.
#ifndef TESTS_LIB_PARSER_LEXTESTSUPPORT_H
#define TESTS_LIB_PARSER_LEXTESTSUPPORT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/parser/CfLex.h"

//! The token numbers the map viewer's grammar uses.
enum {
    T_STRING = 257, T_QUOTED = 258, T_INT = 259, T_FLOAT = 260, T_CHAR = 261,
    T_OROR = 262, T_ANDAND = 263, T_EQ = 264, T_NE = 265, T_LE = 266, T_GE = 267
};
extern const __LexStdTokens testTokens;

//! The grammar's value cell.
union LexValue {
    char* text;
    int i;
    double d;
    char c;
};

//! One token as read: its number and the value it carried.
struct Tok {
    int code;
    std::string text;  //!< T_STRING, T_QUOTED
    double number;     //!< T_INT, T_FLOAT, T_CHAR

    bool operator==(const Tok& o) const { return code == o.code && text == o.text && number == o.number; }
};
std::ostream& operator<<(std::ostream& os, const Tok& t);

Tok str(const char* text);     //!< identifier or back-quoted name
Tok quoted(const char* text);  //!< double-quoted string
Tok num(int v);                //!< integer
Tok flt(double v);             //!< floating number
Tok chr(char c);               //!< character token
Tok ch(char c);                //!< single character code
Tok tok(int code);             //!< keyword or operator

//! What the throwing handler throws: the message, and the text the
//! lexer's expandError makes of it.
struct LexReported {
    std::string message;
    std::string located;
};

//! A lexer with handlers installed around each test.
class LexTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    //! Replaces the lexer by a new one with the base keywords.
    void newLexer();
    //! Reports are recorded in messages() and return (by default they
    //! throw LexReported).
    void recordErrors();
    //! Messages recorded.
    const std::vector<std::string>& messages() const;

    //! Every token until the end of input (at most limit).
    std::vector<Tok> readAll(size_t limit = 100000);
    //! The tokens of text pushed as a string input.
    std::vector<Tok> lexString(const std::string& text);
    //! The message of the first report while reading text, "" when none.
    std::string firstError(const std::string& text);
    //! The first report while fn runs, "" when none: the message, or the
    //! text with its location.
    std::string errorOf(const std::function<void()>& fn, bool located = false);

    //! Writes text to a file of the scratch folder; returns its path.
    std::string writeFile(const std::string& name, const std::string& text);
    //! The scratch folder (ending without '/').
    const std::string& dir() const { return _dir; }

    LexValue value{};
    std::unique_ptr<CfLex> lexer;

private:
    std::string _dir;
    DvErrorHandler _previous = nullptr;
};

//! The keyword list the tests push: input, color, view, map.
extern __LexKeyword baseKeywords[4];
enum { K_INPUT = 300, K_COLOR = 301, K_VIEW = 302, K_MAP = 303 };

#endif
