// Characters to tokens: numbers, operators, single characters, quoted
// texts with escapes, comments, keywords and their lists.
#include <climits>
#include <string>
#include <vector>

#include "LexTestSupport.h"

namespace {

struct TokenCase {
    const char* text;
    std::vector<Tok> tokens;
};

class CfLexTokens : public LexTest {};

TEST_F(CfLexTokens, TextsGiveTheirTokens)
{
    const TokenCase cases[] = {
        // Numbers: octal, hexadecimal (an e is a hex digit there), floating.
        {"017", {num(15)}},
        {"0x1F 0X1F", {num(31), num(31)}},
        {"0x1e5", {num(485)}},
        {"1e5 1E+2 2.5e-1", {flt(100000), flt(100), flt(0.25)}},
        {".5 5.", {flt(0.5), flt(5.0)}},
        {"12xy", {num(12), str("xy")}},
        // Out of the 32-bit range clamps instead of wrapping.
        {"0xFFFFFFFF 99999999999", {num(INT_MAX), num(INT_MAX)}},
        // A sign is never part of a number.
        {"-3", {ch('-'), num(3)}},
        // Two-character operators only when adjacent.
        {"== != <= >= && ||", {tok(T_EQ), tok(T_NE), tok(T_LE), tok(T_GE), tok(T_ANDAND), tok(T_OROR)}},
        {"= = & |", {ch('='), ch('='), ch('&'), ch('|')}},
        {". ; ( ) < > !", {ch('.'), ch(';'), ch('('), ch(')'), ch('<'), ch('>'), ch('!')}},
        // An underscore never starts an identifier; inside one it belongs.
        {"_x a_1", {ch('_'), str("x"), str("a_1")}},
        // Bytes above 127 are single characters.
        {"\xE9", {tok(0xE9)}},
        // Escapes: octal, hexadecimal, named, anything else stands for itself.
        {R"("\101\x41\q")", {quoted("AAq")}},
        {R"("\n\t\r\b\v\f")", {quoted("\n\t\r\b\v\f")}},
        {R"("\\\"\'\`")", {quoted("\\\"'`")}},
        {R"("\1011" "\x414" "\xg" "\08")", {quoted("A1"), quoted("A4"), quoted(""), quoted("\b")}},
        // An escaped NUL ends the text copied out.
        {R"("ab\0cd")", {quoted("ab")}},
        {R"('a' '\n' '\x41')", {chr('a'), chr('\n'), chr('A')}},
        // Comments: outside quotes to the end of the line, inside they are text.
        {"a # b c\nd", {str("a"), str("d")}},
        {R"("a # b" c)", {quoted("a # b"), str("c")}},
        // Back quotes make any text a plain name, keywords included.
        {"`input` input `a b#c`", {str("input"), tok(K_INPUT), str("a b#c")}},
        // Keywords are matched case-sensitively.
        {"color Color COLOR", {tok(K_COLOR), str("Color"), str("COLOR")}},
        // Quoted strings of a string input may span lines.
        {"\"a\nb\"", {quoted("a\nb")}},
        {"", {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        newLexer();
        EXPECT_EQ(lexString(c.text), c.tokens);
    }
}

TEST_F(CfLexTokens, MalformedTextsReportTheirError)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"08", "bad integer"},
        {"12ab", "bad integer"},
        {"0x", "bad integer"},
        {"0xg", "bad integer"},
        {"1e", "bad float"},
        {"1..2", "bad float"},
        {"\"abc", "unterminated string"},
        {"\"abc\\", "unterminated string"},
        {"'ab'", "unterminated character"},
        {"'", "unterminated character"},
        {"`abc", "unterminated token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        newLexer();
        EXPECT_EQ(firstError(c.text), c.message);
    }
}

TEST_F(CfLexTokens, TextLengthLimit)
{
    const std::string longest(CfLex::MAX_TEXT, 'a');
    EXPECT_EQ(lexString("\"" + longest + "\""), std::vector<Tok>{quoted(longest.c_str())});
    EXPECT_EQ(lexString(longest), std::vector<Tok>{str(longest.c_str())});
    EXPECT_EQ(firstError("\"" + longest + "a\""), "string too long for parser");
    EXPECT_EQ(firstError("`" + longest + "a`"), "string too long for parser");
    EXPECT_EQ(firstError(longest + "a"), "string too long for parser");
}

// With a handler that returns, the lexer goes on as documented.
TEST_F(CfLexTokens, CarriesOnAfterAReturningHandler)
{
    recordErrors();
    const std::string tooLong(CfLex::MAX_TEXT + 1, 'a');
    const struct {
        std::string text;
        std::vector<Tok> tokens;
        std::vector<std::string> messages;
    } cases[] = {
        // Numbers: the value converted, then what follows the converted part.
        {"08 x", {num(0), num(8), str("x")}, {"bad integer"}},
        {"1..2", {flt(1.0), flt(0.2)}, {"bad float"}},
        // Unterminated texts: what was collected.
        {"\"abc", {quoted("abc")}, {"unterminated string"}},
        {"\"ab\\", {quoted("ab")}, {"unterminated string"}},
        {"'ab", {chr('a'), str("b")}, {"unterminated character"}},
        {"`ab", {str("ab")}, {"unterminated token"}},
        // Too long: the end of input.
        {"\"" + tooLong + "\" x", {}, {"string too long for parser"}},
        // A bad include goes on from the character after the keyword, or
        // after the opening quote.
        {"include x", {str("x")}, {"include syntax error"}},
        {"include \"x y", {str("x"), str("y")}, {"include syntax error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        newLexer();
        size_t before = messages().size();
        EXPECT_EQ(lexString(c.text), c.tokens);
        EXPECT_EQ(std::vector<std::string>(messages().begin() + long(before), messages().end()),
                  c.messages);
    }
}

TEST_F(CfLexTokens, LaterKeywordListsShadowEarlierOnes)
{
    __LexKeyword mapKeywords[] = {{"map", 400, nullptr}, {"scale", 401, nullptr}, {"scale", 402, nullptr}};
    EXPECT_EQ(lexer->pushKeywords(mapKeywords, 3), 1);
    // The first entry of a list decides between equal words.
    EXPECT_EQ(lexString("map scale view"), (std::vector<Tok>{tok(400), tok(401), tok(K_VIEW)}));
    lexer->popKeywords();
    EXPECT_EQ(lexString("map scale"), (std::vector<Tok>{tok(K_MAP), str("scale")}));
    // Pushed again: the keys filled in the first time are reused.
    const char* key = mapKeywords[0].key;
    EXPECT_EQ(key, CfLex::stringToKey("map"));
    EXPECT_EQ(lexer->pushKeywords(mapKeywords, 3), 1);
    EXPECT_EQ(mapKeywords[0].key, key);
    EXPECT_EQ(lexString("map"), std::vector<Tok>{tok(400)});
}

TEST_F(CfLexTokens, ManyDistinctIdentifiersKeepTheirTexts)
{
    std::string text;
    std::vector<Tok> expected;
    std::vector<std::string> words;
    for (int i = 0; i < 3000; i++) words.push_back("w" + std::to_string(i * 7919 % 100003));
    for (int round = 0; round < 2; round++) {
        for (const std::string& w : words) {
            text += w + " view ";
            expected.push_back(str(w.c_str()));
            expected.push_back(tok(K_VIEW));
        }
    }
    EXPECT_EQ(lexString(text), expected);
}

TEST_F(CfLexTokens, KeysAreInternedTexts)
{
    std::string a = "region", b = "region";
    EXPECT_EQ(CfLex::stringToKey(a.c_str()), CfLex::stringToKey(b.c_str()));
    EXPECT_NE(CfLex::stringToKey("region"), CfLex::stringToKey("Region"));
    EXPECT_STREQ(CfLex::stringToKey("region"), "region");
}

TEST_F(CfLexTokens, NoInputIsTheEnd)
{
    EXPECT_EQ(lexer->_yylex(), 0);
    lexer->pushString("a");
    EXPECT_EQ(readAll(), std::vector<Tok>{str("a")});
    EXPECT_EQ(lexer->_yylex(), 0);
}

using CfLexDeathTest = LexTest;

TEST_F(CfLexDeathTest, EveryStandardTokenMustBeSet)
{
    const char* fields[] = {"t_string", "t_quotedString", "t_char", "t_int", "t_float", "t_andAnd",
                            "t_orOr",   "t_eq",           "t_ne",   "t_le",  "t_ge"};
    for (int i = 0; i < 11; i++) {
        SCOPED_TRACE(fields[i]);
        __LexStdTokens tokens = testTokens;
        reinterpret_cast<int*>(&tokens)[i] = 0;
        std::string expected = std::string("_stdTokens->") + fields[i];
        EXPECT_DEATH(CfLex(&value, &tokens, nullptr, 0), expected);
    }
}

TEST_F(CfLexDeathTest, KeywordStackInvariants)
{
    __LexKeyword one[] = {{"one", 500, nullptr}};
    EXPECT_DEATH(lexer->pushKeywords(one, 0), "nKeywords > 0");
    // A list whose later entry was interned while its first was not.
    __LexKeyword odd[] = {{"a", 501, nullptr}, {"b", 502, "b"}};
    EXPECT_DEATH(lexer->pushKeywords(odd, 2), "!keywords\\[i\\].key");
    EXPECT_DEATH(
        {
            for (int i = 0; i < CfLex::_MAX_KEY_LISTS; i++) lexer->pushKeywords(one, 1);
        },
        "_nKeylists < _MAX_KEY_LISTS");
    EXPECT_DEATH(
        {
            lexer->popKeywords();
            lexer->popKeywords();
        },
        "_nKeylists >= 0");
}

}  // namespace
