// The input stack: include and sinclude, where included files are found,
// standard input, line delivery and string inputs.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LexTestSupport.h"

namespace {

class CfLexInput : public LexTest {
protected:
    // Runs fn with the working directory switched to folder.
    template <typename Fn>
    void inDirectory(const std::string& folder, Fn fn)
    {
        // With a null buffer getcwd allocates the result, which is freed below. fn has to catch
        // what it throws, as errorOf does, because the change back runs only after a normal
        // return.
        char* previous = getcwd(nullptr, 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        fn();
        EXPECT_EQ(chdir(previous), 0);
        free(previous);
    }
};

TEST_F(CfLexInput, IncludeIsADirectiveOnlyAtTheStartOfALine)
{
    writeFile("cfg/inc.terrov", "fromInclude\n");
    // Leading blanks still count as the start of the line, and the words after the file name are
    // dropped. On the second line x comes first, so include is an ordinary string there.
    std::string a = writeFile("cfg/a.terrov",
                              "   include \"inc.terrov\" ignored words\n"
                              "x include\n"
                              "view\n");
    lexer->pushFile(a.c_str(), 1);
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("fromInclude"), str("x"), str("include"), tok(K_VIEW)}));
}

TEST_F(CfLexInput, InputPushedMidLineGivesWayToTheRestOfThatLine)
{
    // As the grammar pushes its option files after "input {".
    std::string options = writeFile("cfg/options.terrov", "fromOptions\n");
    std::string a = writeFile("cfg/a.terrov", "first second # comment\nview\n");
    lexer->pushFile(a.c_str(), 1);
    EXPECT_EQ(readAll(1), std::vector<Tok>{str("first")});
    // One token of the line has been read, so "second" is still waiting. The pushed file is read
    // to its end before the lexer returns to it, and the comment after it yields nothing.
    lexer->pushFile(options.c_str(), 1);
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("fromOptions"), str("second"), tok(K_VIEW)}));
    lexer->pushString("one two");
    EXPECT_EQ(readAll(1), std::vector<Tok>{str("one")});
    // The same holds for strings: "three" is read out before the "two" left over from the first
    // string.
    lexer->pushString("three");
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("three"), str("two")}));
}

TEST_F(CfLexInput, IncludedFileIsLookedForBesideTheIncludingOne)
{
    // Both candidates exist with different contents, so the token read tells which file was
    // opened.
    writeFile("cfg/sub/b.terrov", "besideIt\n");
    writeFile("wd/sub/b.terrov", "inWorkingDirectory\n");
    std::string a = writeFile("cfg/a.terrov", "include \"sub/b.terrov\"\nend\n");
    inDirectory(dir() + "/wd", [&] {
        lexer->pushFile(a.c_str(), 1);
        EXPECT_EQ(readAll(), (std::vector<Tok>{str("besideIt"), str("end")}));
    });
}

TEST_F(CfLexInput, IncludedFileFallsBackToTheWorkingDirectoryAndShowsThatName)
{
    // Only the working directory has the file. The unclosed quote on its second line forces an
    // error, whose heading reveals the name under which the file was opened.
    writeFile("wd/sub/b.terrov", "one\n\"open\n");
    std::string a = writeFile("cfg/a.terrov", "include \"sub/b.terrov\"\n");
    inDirectory(dir() + "/wd", [&] {
        lexer->pushFile(a.c_str(), 1);
        EXPECT_EQ(errorOf([&] { readAll(); }, true),
                  "sub/b.terrov: line 2 (near ^):\n\n    ^\"open\n\nunterminated string");
    });
}

TEST_F(CfLexInput, BareNameIncludesInheritTheDirectory)
{
    // c.terrov is named without a directory inside a file that was itself included by bare name.
    // The working directory is the parent of cfg, which has no c.terrov, so the token "c" can come
    // only from cfg.
    writeFile("cfg/b.terrov", "b\ninclude \"c.terrov\"\n");
    writeFile("cfg/c.terrov", "c\n");
    std::string a = writeFile("cfg/a.terrov", "include \"b.terrov\"\na\n");
    inDirectory(dir(), [&] {
        lexer->pushFile(a.c_str(), 1);
        EXPECT_STREQ(lexer->getSearchDir(), (dir() + "/cfg/").c_str());
        EXPECT_EQ(readAll(), (std::vector<Tok>{str("b"), str("c"), str("a")}));
    });
}

TEST_F(CfLexInput, MissingFiles)
{
    // sinclude: silent, the next token from the next line.
    std::string a = writeFile("a.terrov", "sinclude \"nothere.terrov\" x\nnext\n");
    lexer->pushFile(a.c_str(), 1);
    EXPECT_EQ(readAll(), std::vector<Tok>{str("next")});

    // include: the name as written and the system's text.
    std::string b = writeFile("b.terrov", "include \"nothere.terrov\"\n");
    lexer->pushFile(b.c_str(), 1);
    EXPECT_EQ(errorOf([&] { readAll(); }), "nothere.terrov: No such file or directory");

    // A directory cannot be read as a configuration.
    lexer->closeAll();
    // The error thrown above cut the reading of b.terrov short, so the stack is emptied first; a
    // leftover input could give getSearchDir a directory below.
    EXPECT_EQ(errorOf([&] { lexer->pushFile(dir().c_str(), 1); }), dir() + ": Is a directory");
    // With 0 as the last argument a missing file is no error: a report would throw out of this
    // test. The null search directory shows that nothing was pushed.
    lexer->pushFile("nothere.terrov", 0);
    EXPECT_EQ(lexer->getSearchDir(), nullptr);
}

TEST_F(CfLexInput, LinesAndEmptyFiles)
{
    std::string empty = writeFile("empty.terrov", "");
    std::string noNewline = writeFile("last.terrov", "a\n\n\nb");
    // The empty file adds no token, and the unended last line "b" of the other must not run into
    // the "c" that follows in the including file.
    std::string a = writeFile("a.terrov", "include \"empty.terrov\"\ninclude \"last.terrov\"\nc\n");
    lexer->pushFile(a.c_str(), 1);
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("a"), str("b"), str("c")}));
    // Exhausted inputs were popped as they ran out.
    EXPECT_EQ(lexer->readMore(), 0);
    EXPECT_EQ(lexer->getSearchDir(), nullptr);
}

TEST_F(CfLexInput, DashReadsStandardInput)
{
    std::string data = writeFile("stdin.txt", "fromStdin 7\n");
    // The lexer reads the C stream stdin, so the stream itself is redirected to the prepared file.
    // The F_GETFD query at the end gives -1 if the descriptor has been closed.
    ASSERT_NE(std::freopen(data.c_str(), "r", stdin), nullptr);
    lexer->pushFile("-", 1);
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("fromStdin"), num(7)}));
    // Standard input is not closed when its entry goes.
    EXPECT_NE(fcntl(fileno(stdin), F_GETFD), -1);
}

TEST_F(CfLexInput, StringInputsStartALineOnlyAtTheStartAndAfterAComment)
{
    writeFile("inc.terrov", "inc\n");
    // The strings name inc.terrov without a directory, so it is looked up in the working
    // directory, which must be the test's own.
    inDirectory(dir(), [&] {
        EXPECT_EQ(lexString("include \"inc.terrov\"\nx"), (std::vector<Tok>{str("inc"), str("x")}));
        // The newline inside the string does not start a line for the lexer, so include comes out
        // as a string and the name as a quoted text.
        EXPECT_EQ(lexString("a\ninclude \"inc.terrov\""),
                  (std::vector<Tok>{str("a"), str("include"), quoted("inc.terrov")}));
        EXPECT_EQ(lexString("a # note\ninclude \"inc.terrov\" rest\nb"),
                  (std::vector<Tok>{str("a"), str("inc"), str("b")}));
    });
}

TEST_F(CfLexInput, PushedStringIsAPrivateCopy)
{
    char text[] = "abc def";
    char* copy = lexer->pushString(text);
    EXPECT_NE(copy, text);
    // Changing the caller's buffer after the push must not show: the first token is still "abc",
    // not "zbc".
    text[0] = 'z';
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("abc"), str("def")}));
}

TEST_F(CfLexInput, PushedStreamsAreClosedWhenTheyGoUnlessToldOtherwise)
{
    std::string path = writeFile("s.terrov", "a\n");
    FILE* kept = std::fopen(path.c_str(), "r");
    // Here the last argument decides about closing: 0 leaves the stream to the caller, 1 hands it
    // to the lexer. That is why the test closes kept and never owned.
    lexer->pushFile(kept, "kept", 0);
    FILE* owned = std::fopen(path.c_str(), "r");
    lexer->pushFile(owned, path.c_str(), 1);
    EXPECT_EQ(readAll(), (std::vector<Tok>{str("a"), str("a")}));
    EXPECT_EQ(std::fclose(kept), 0);
}

using CfLexInputDeathTest = LexTest;

// EXPECT_DEATH runs each call in a child process, so the fixture's lexer stays usable for the
// second one. The texts are patterns searched for in the child's error output.
TEST_F(CfLexInputDeathTest, NullInputs)
{
    EXPECT_DEATH(lexer->pushFile(static_cast<FILE*>(nullptr), "x", 0), "file");
    EXPECT_DEATH(lexer->pushString(nullptr), "str");
}

}  // namespace
