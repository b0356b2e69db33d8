/*
 * Runs a CfLex on prepared texts and turns its tokens and error reports into values that tests can
 * compare. SetUp makes a temporary folder and a lexer, then installs a handler that throws;
 * errorOf catches the exception and returns its text. Tests that need the lexer to carry on switch
 * to the recording handler through recordErrors. TearDown puts the earlier handler back and
 * removes the folder.
 */
#include "LexTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

const __LexStdTokens testTokens = {T_STRING, T_QUOTED, T_CHAR, T_INT, T_FLOAT, T_ANDAND,
                                   T_OROR,   T_EQ,     T_NE,   T_LE,  T_GE};

// Not const, because pushing the list fills in the null keys.
__LexKeyword baseKeywords[4] = {
    {"input", K_INPUT, nullptr}, {"color", K_COLOR, nullptr}, {"view", K_VIEW, nullptr},
    {"map", K_MAP, nullptr}};

namespace {

CfLex* activeLexer = nullptr;
std::vector<std::string> recorded;

void throwingHandler(const char* message)
{
    // The location is worked out before the throw, while the lexer still stands at the faulty
    // token.
    throw LexReported{message, activeLexer ? activeLexer->expandError(message) : message};
}

void recordingHandler(const char* message)
{
    recorded.push_back(message);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    os << "{" << t.code;
    if (t.code == T_STRING || t.code == T_QUOTED) os << " \"" << t.text.substr(0, 40) << "\"";
    else if (t.code == T_INT || t.code == T_FLOAT || t.code == T_CHAR) os << " " << t.number;
    return os << "}";
}

Tok str(const char* text) { return {T_STRING, text, 0}; }
Tok quoted(const char* text) { return {T_QUOTED, text, 0}; }
Tok num(int v) { return {T_INT, "", double(v)}; }
Tok flt(double v) { return {T_FLOAT, "", v}; }
Tok chr(char c) { return {T_CHAR, "", double(c)}; }
// Through unsigned char a byte such as 0xE9 gives 233; a signed char would make it negative.
Tok ch(char c) { return {static_cast<unsigned char>(c), "", 0}; }
Tok tok(int code) { return {code, "", 0}; }

void LexTest::SetUp()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/lextestXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    newLexer();
    recorded.clear();
    _previous = dvSetErrorHandler(throwingHandler);
}

void LexTest::TearDown()
{
    lexer.reset();
    activeLexer = nullptr;
    dvSetErrorHandler(_previous);
    std::filesystem::remove_all(_dir);
}

void LexTest::newLexer()
{
    lexer.reset(new CfLex(&value, &testTokens, baseKeywords, 4));
    activeLexer = lexer.get();
}

// The replaced handler is not kept here, since TearDown restores the one saved in SetUp.
void LexTest::recordErrors() { dvSetErrorHandler(recordingHandler); }
const std::vector<std::string>& LexTest::messages() const { return recorded; }

std::vector<Tok> LexTest::readAll(size_t limit)
{
    std::vector<Tok> out;
    // The limit is tested before each call, so no token beyond it is consumed.
    while (out.size() < limit) {
        int code = lexer->_yylex();
        if (code == 0) break;
        Tok t{code, "", 0};
        if (code == T_STRING || code == T_QUOTED) {
            t.text = value.text;
            // The lexer hands over a text it allocated; t.text holds a copy by now.
            std::free(value.text);
        } else if (code == T_INT) {
            t.number = value.i;
        } else if (code == T_FLOAT) {
            t.number = value.d;
        } else if (code == T_CHAR) {
            t.number = value.c;
        }
        out.push_back(t);
    }
    return out;
}

std::vector<Tok> LexTest::lexString(const std::string& text)
{
    lexer->pushString(text.c_str());
    return readAll();
}

std::string LexTest::firstError(const std::string& text)
{
    return errorOf([&] { lexString(text); });
}

// Returns an empty string when fn reports nothing. It depends on the throwing handler, so it
// catches nothing after recordErrors.
std::string LexTest::errorOf(const std::function<void()>& fn, bool located)
{
    try {
        fn();
    } catch (const LexReported& r) {
        return located ? r.located : r.message;
    }
    return "";
}

std::string LexTest::writeFile(const std::string& name, const std::string& text)
{
    std::string path = _dir + "/" + name;
    std::filesystem::create_directories(path.substr(0, path.rfind('/')));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
