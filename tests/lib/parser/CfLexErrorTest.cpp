// Error texts: the location heading, the offending line with its caret
// (a window around the token on long lines), and the messages without one.
#include <string>

#include "LexTestSupport.h"

namespace {

class CfLexError : public LexTest {
protected:
    // The located text of an error reported right after the token that
    // ends text was read.
    std::string errorAfterLastToken(const std::string& name, const std::string& text, int tokens)
    {
        std::string path = writeFile(name, text);
        lexer->pushFile(path.c_str(), 1);
        EXPECT_EQ(readAll(size_t(tokens)).size(), size_t(tokens));
        return errorOf([&] { lexer->_yyerror("syntax error"); }, true);
    }
};

TEST_F(CfLexError, FileHeadingLineAndCaret)
{
    std::string text = errorAfterLastToken("a.terrov", "input\n\n  view mapp\n", 3);
    EXPECT_EQ(text, dir() + "/a.terrov: line 3 (near ^):\n\n      view ^mapp\n\nsyntax error");
}

TEST_F(CfLexError, LongLinesShowAWindowAroundTheToken)
{
    // The token at column 60 of a 100-character line.
    std::string line = std::string(58, 'w') + " " + std::string(41, 'z');
    ASSERT_EQ(line.size(), 100u);
    std::string text = errorAfterLastToken("w.terrov", line + "\n", 2);
    EXPECT_EQ(text, dir() + "/w.terrov: line 1 (near ^):\n\n    ..." + line.substr(19, 40) + "^" +
                        line.substr(59, 37) + "...\n\nsyntax error");
}

TEST_F(CfLexError, LongLineWithAnEarlyTokenIsCutAtTheEnd)
{
    std::string line = "x " + std::string(98, 'y') + "\n";
    std::string text = errorAfterLastToken("e.terrov", line, 1);
    EXPECT_EQ(text, dir() + "/e.terrov: line 1 (near ^):\n\n    ^x " + std::string(78, 'y') +
                        "...\n\nsyntax error");
}

TEST_F(CfLexError, StringInputHeadingShowsTheLineOfTheToken)
{
    lexer->pushString("first line\n  second bad");
    EXPECT_EQ(readAll(4).size(), 4u);
    EXPECT_EQ(errorOf([&] { lexer->_yyerror("m"); }, true), "In string, (near ^):\n\n      second ^bad\n\nm");
}

TEST_F(CfLexError, MessagesWithoutAnInput)
{
    // A lexer that never read anything leaves messages alone.
    EXPECT_STREQ(lexer->expandError("plain"), "plain");
    EXPECT_EQ(errorOf([&] { lexer->pushFile("missing.terrov", 1); }, true),
              "missing.terrov: No such file or directory");
    // Once every input is used up, the end of input is named.
    lexer->pushString("a");
    readAll();
    EXPECT_STREQ(lexer->expandError("late"), "End of input: late");
}

TEST_F(CfLexError, FormattedReports)
{
    std::string big(20000, 'q');
    EXPECT_EQ(errorOf([&] { lexer->_yyerror_printf("%s: %d", big.c_str(), 7); }), big + ": 7");
    // A long message keeps its location in front.
    lexer->pushString("tok");
    readAll(1);
    EXPECT_EQ(errorOf([&] { lexer->_yyerror(big.c_str()); }, true), "In string, (near ^):\n\n    ^tok\n\n" + big);
}

}  // namespace
